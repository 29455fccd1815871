#include "app/window/OptionsCommand.h"

#include "options/OptionsDialog.h"
#include "platform/os/PathHelper.h"
#include "settings/AppConfig.h"
#include "translation/QtgGraphic.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr QLatin1String kShippedMusicProfile("Music.profile");
constexpr QLatin1String kFallbackLanguage("English (US)");

// Runs `convert` over every Braille-valued setting.
void ForEachSymbol(TAppConfig &config, const std::function<void(QString &)> &convert)
{
    convert(config.GeneralOptions().HyphenChar);
    for (const auto &symbol : config.FontSymbols()) {
        convert(symbol->Letter);
        convert(symbol->Word);
        convert(symbol->Phrase);
        convert(symbol->Symbol);
    }
    for (const auto &style : config.ParaStyles()) {
        convert(style->BeginSymbol);
        convert(style->EndSymbol);
    }
    TTOCOptions &toc = config.TOCOptions();
    convert(toc.GuideDot);
    convert(toc.PrintPrefix);
    convert(toc.BraillePrefix);
    TTableOptions &table = config.TableOptions();
    convert(table.BlankCellDot);
    convert(table.TopLine);
    convert(table.MidLine);
    convert(table.BottomLine);
    convert(table.RowListOptions.FirstCellDot);
    convert(table.RowListOptions.SecondCellDot);
    convert(table.CellListOptions.HeaderRowDot);
    convert(table.PrintTableOptions.HeaderLine);
    convert(table.PrintTableOptions.GuideDot);
}

// The setting names the shipped profile by a path relative to the program folder, in either
// form the settings file has held ("Music.profile", ".\\Music.profile").
bool NamesShippedProfile(const QString &profile)
{
    const QFileInfo path(ToNativeSeparators(profile));
    return path.isRelative() && path.fileName() == kShippedMusicProfile;
}

} // namespace

void SymbolsToDots(TAppConfig &config)
{
    ForEachSymbol(config, [](QString &symbol) { symbol = BrailleToDots(symbol); });
}

void SymbolsToBraille(TAppConfig &config, bool unicode)
{
    ForEachSymbol(config, [unicode](QString &symbol) { symbol = DotsToBraille(symbol, unicode); });
    QString &header = config.TableOptions().PrintTableOptions.HeaderLine;
    if (header.size() == 1) {
        header += DotsToBraille(QStringLiteral("25"), unicode);
    } else if (header.size() > 2) {
        header.truncate(2);
    }
}

QString UserMusicProfilePath(const QString &dataFolder, const QString &userName)
{
    return QDir(dataFolder).filePath(userName + QLatin1Char('_') + kShippedMusicProfile);
}

bool RunOptionsCommand(TAppConfig &settings, IOptionsDialog &dialog, const QStringList &languages,
                       const TOptionsCommandSteps &steps)
{
    dialog.Config().Assign(settings);
    dialog.SetUILanguages(languages, settings.GeneralOptions().UILanguage);
    SymbolsToDots(dialog.Config());

    const bool ok = dialog.Execute();
    if (dialog.GotLanguages() && steps.ReloadLanguages) {
        steps.ReloadLanguages();
    }
    if (ok) {
        settings.Assign(dialog.Config());
        SymbolsToBraille(settings, settings.BrailleOptions().OutputCode == 1);
        if (steps.ApplySettings) {
            steps.ApplySettings(dialog.GraphicRes());
        }
        // The shipped profile is never written to: the user gets a copy of it, made once.
        QString &profile = settings.MusicOptions().Profile;
        if (NamesShippedProfile(profile)) {
            profile = UserMusicProfilePath(steps.DataFolder, steps.UserName);
        }
        const QString shipped = QDir(steps.ProgramFolder).filePath(kShippedMusicProfile);
        if (!profile.isEmpty()) {
            if (!QFileInfo::exists(profile) && QFileInfo::exists(shipped)) {
                QFile::copy(shipped, profile);
            }
            dialog.SaveProfileTo(profile);
        }
        if (steps.SaveSettings) {
            steps.SaveSettings();
        }
        if (steps.AfterSave) {
            steps.AfterSave();
        }
    }

    const QString language = dialog.SelectedUILanguage();
    if (!language.isEmpty()) {
        settings.GeneralOptions().UILanguage = language;
        if (steps.SelectLanguage && !steps.SelectLanguage(language)) {
            settings.GeneralOptions().UILanguage = kFallbackLanguage;
            steps.SelectLanguage(kFallbackLanguage);
        }
    }
    if (steps.Localize) {
        steps.Localize();
    }
    return ok;
}
