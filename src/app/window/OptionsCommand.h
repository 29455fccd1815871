#pragma once

#include <QString>
#include <functional>

class IOptionsDialog;
class TAppConfig;

// The Tools > Options command without the window: the settings copy, the Braille symbols
// turned into dot numbers and back, OK and Cancel, the music profile and the language. The
// main window supplies what it pushes into its running objects.

// Every Braille symbol of the settings as dot-number groups ("36", cells joined by "-").
void SymbolsToDots(TAppConfig &config);
// Back into Braille: Unicode Braille when `unicode`, else Braille ASCII. The print-table header
// line becomes two cells: one cell gets the cell of dots 2-5 added in the same form, a longer
// line keeps its first two.
void SymbolsToBraille(TAppConfig &config, bool unicode);

// The user's music profile path for the shipped name "Music.profile":
// "<data>/<user>_Music.profile".
QString UserMusicProfilePath(const QString &dataFolder, const QString &userName);

struct TOptionsCommandSteps
{
    QString DataFolder;
    QString ProgramFolder; // holds the shipped "Music.profile"
    QString UserName;
    // After OK, with the new settings in place: push them into the running window (Braille
    // output, page size, tactile resolution, six-key typing, spelling, translation bar).
    std::function<void(int graphicRes)> ApplySettings;
    // Saves the settings file; runs once, after ApplySettings.
    std::function<bool()> SaveSettings;
    // After the save: the tables menu and what follows the saved settings.
    std::function<void()> AfterSave;
    // Reloads the installed user-interface languages (after a download).
    std::function<void()> ReloadLanguages;
    // Makes a language current; false when that failed.
    std::function<bool(const QString &englishName)> SelectLanguage;
    // Localizes the window again (after OK and Cancel alike).
    std::function<void()> Localize;
};

// Runs the command: `settings` is the global settings object, `dialog` the options dialog
// (not yet shown), `languages` the installed languages by English name. True when the user
// chose OK.
bool RunOptionsCommand(TAppConfig &settings, IOptionsDialog &dialog, const QStringList &languages,
                       const TOptionsCommandSteps &steps);
