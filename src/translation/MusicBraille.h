#pragma once

#include "settings/Events.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

class IMusicLibrary;
class TTVBMusicItemInfo;

// The program's side of the music library: starts a translation, waits for it while the user
// interface keeps running, reports progress, fetches the result and keeps the last error.
// Does not own the library. One global instance (MusicBraille()) is made by the main window.
class TMusicBraille : public QObject
{
public:
    explicit TMusicBraille(IMusicLibrary &library, QObject *parent = nullptr);

    // The music Braille of MusicXML (UTF-8) for `part` ("all"); empty on failure or while
    // another translation runs. Lets events run while it waits.
    QString TextTranslate(const QByteArray &textIn, bool freeBuffer, const QString &part);
    // Reads a transcription profile and passes its 181 options to the library. False, with
    // the library's options unchanged, when the profile cannot be read.
    bool LoadOptions(const QString &optionFile);
    // Tells the profile error handler that `optionFile` could not be read; ProfileError()
    // keeps its path until a profile is loaded.
    void ReportProfileError(const QString &optionFile);
    const QString &ProfileError() const { return fProfileError; }
    // The folder of the shipped data, where relative profile paths are looked up first; the
    // executable's data folder unless the program runs from another one.
    const QString &ProgramFolder() const { return fProgramFolder; }
    void SetProgramFolder(const QString &folder) { fProgramFolder = folder; }
    void SetOnProfileError(TSpeakTextEvent handler) { fOnProfileError = std::move(handler); }
    // Passes "name=value;..." to the library; ignored while a translation runs.
    void SetOptions(const QString &options);
    const QByteArray &Options() const { return fOptions; }
    QString Version() const;
    QString Error() const;
    int ErrorCode() const { return fErrorCode; }
    bool IsRunning() const { return fIsRunning; }

    int FileTranslate(const QString &inFile, const QString &outFile, const QString &part);
    int LoadFromFile(const QString &fromFile, const QString &part);
    bool SaveToFile(const QString &toFile) const;

    const TErrorEvent &OnError() const { return fOnError; }
    void SetOnError(TErrorEvent handler) { fOnError = std::move(handler); }
    const TProgressEvent &OnTranslating() const { return fOnTranslating; }
    void SetOnTranslating(TProgressEvent handler) { fOnTranslating = std::move(handler); }
    // What runs between two polls; by default events are processed and 10 ms pass.
    void SetOnPoll(std::function<void()> poll) { fOnPoll = std::move(poll); }

    // The option text LoadOptions passes for a profile; empty with `ok` false when unreadable.
    static QString ProfileOptions(const QString &optionFile, bool *ok = nullptr);

private:
    int Poll();
    void Wait();
    int FetchResult(int status);

    IMusicLibrary &fLibrary;
    QByteArray fBuffer;
    bool fIsRunning = false;
    int fErrorCode = 0;
    TErrorEvent fOnError;
    QByteArray fOptions;
    TProgressEvent fOnTranslating;
    std::function<void()> fOnPoll;
    QString fProfileError;
    QString fProgramFolder;
    TSpeakTextEvent fOnProfileError; // (sender, path of the profile that could not be read)
};

// The global music object; null when none is made.
TMusicBraille *MusicBraille();
void SetMusicBraille(TMusicBraille *musicBraille);

// The file of a music profile as stored in the settings or an item: a relative path is looked
// up in the program folder, then in the data folder; an absolute one is taken as it is. The
// path that does not exist is returned as taken from the program folder, for the error.
QString ResolveMusicProfile(const QString &stored, const QString &programFolder,
                            const QString &dataFolder);

// The music Braille of a music item for the document translator: lines end with CR alone.
// `table` is the item's liblouis table (only its file name reaches the library); empty
// without the global object.
QString MusicItemToBraille(const TTVBMusicItemInfo &item, const QString &table, int brailleOutput);
