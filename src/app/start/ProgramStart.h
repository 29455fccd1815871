#pragma once

#include "app/window/UserMessages.h"

#include <QString>
#include <functional>
#include <memory>

class TJawsNVDASpeaker;

// Where the program runs and for whom: the system's values in a normal run, temporary
// folders in tests.
struct TProgramEnvironment
{
    QString ProgramFile;   // the executable; a file "portable" beside it makes a portable run
    QString ProgramFolder; // the shipped data: settings template, Lang, tables, profiles
    QString HomeFolder;    // the user's data home, below which the data folder is made
    QString UserName;      // names the user's music profile

    static TProgramEnvironment FromSystem();
};

using TSpeakerFactory = std::function<std::unique_ptr<TJawsNVDASpeaker>()>;

// The program's start-up and shutdown apart from the window: the units in their order, the
// data steps of the main window's creation (first-run copies, loading and mending the
// settings, the user-interface language) and their mirror at the end. It owns nothing
// visible; what the user must be told goes to the message sink.
//
// Order: StartUnits, PrepareSettings (from the main window's creation), then at the end
// SaveSettings (after the window is gone, while the language texts are still there) and
// StopUnits. The destructor stops units that are still running.
class TProgramStart
{
public:
    TProgramStart(TProgramEnvironment environment, TSpeakerFactory speakerFactory,
                  TUserMessageSink messages);
    ~TProgramStart();
    TProgramStart(const TProgramStart &) = delete;
    TProgramStart &operator=(const TProgramStart &) = delete;

    // The units in their order: the settings object and the data folder; the embosser
    // profile file (copied into the data folder when missing there); localization, which
    // makes the program folder the current directory; the speaker. A data folder that cannot
    // be made is reported; the program goes on.
    void StartUnits();
    bool UnitsRunning() const { return fUnitsRunning; }

    // The data steps of the main window's creation: first-run copies of the shipped folders,
    // the settings file and the music profile into the data folder; loading, sorting and
    // migrating the settings (a settings file that cannot be read is reported and the shipped
    // defaults are used, without saving over the file); the run-time styles; the forced
    // defaults; the user-interface language (a language that is not installed is reported and
    // replaced by the one in use); the recent folders.
    void PrepareSettings();

    // At shutdown: writes the settings back when they were loaded from the settings file.
    // A failed save is reported. True when nothing failed.
    bool SaveSettings();

    // The units' ends in reverse order; the settings are not saved again here.
    void StopUnits();

    const TProgramEnvironment &Environment() const { return fEnvironment; }
    // The data folder as a path to use: the program folder for a portable run.
    QString DataPath() const;
    bool Portable() const;
    QString SettingsFile() const;
    // The user's music profile: "<user name>_Music.profile" in the data folder.
    QString UserMusicProfile() const;
    // The settings came from the shipped defaults because the settings file could not be read.
    bool UsingDefaultSettings() const { return fUsingDefaults; }

private:
    void Report(TUserMessage::TKind kind, const QString &text, const QString &caption);
    void CopyFirstRunFolders();
    void CopyShippedFiles();
    void LoadSettingsFile();
    void ApplyForcedDefaults();
    void SelectLanguage();
    void FillRecentFolders();

    TProgramEnvironment fEnvironment;
    TSpeakerFactory fSpeakerFactory;
    TUserMessageSink fMessages;
    bool fUnitsRunning = false;
    bool fUsingDefaults = false;
};
