#pragma once

#include <QString>
#include <QStringList>

class TAppConfig;

// What the options command needs of the options dialog: the dialog itself in the program, a
// fake in tests of the command.
class IOptionsDialog
{
public:
    virtual ~IOptionsDialog() = default;

    // The settings copy the dialog edits; the command assigns into it before the show.
    virtual TAppConfig &Config() = 0;
    // The installed user-interface languages by English name, and the one in use.
    virtual void SetUILanguages(const QStringList &names, const QString &current) = 0;
    // Shows the dialog modally; true when it closed with OK (the pages have written back).
    virtual bool Execute() = 0;
    // Language files were downloaded while the dialog was open.
    virtual bool GotLanguages() const = 0;
    // The language chosen on the General page; empty when none is selected.
    virtual QString SelectedUILanguage() const = 0;
    // The tactile resolution index of the embosser profile chosen (0, 1, 2).
    virtual int GraphicRes() const = 0;
    // Writes the music transcription pages into the profile file; false when it failed.
    virtual bool SaveProfileTo(const QString &fileName) = 0;
};
