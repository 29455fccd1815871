#include "app/start/ProgramStart.h"

#include "app/internal/AppLog.h"
#include "app/internal/FileCopy.h"
#include "app/start/LegacyImport.h"
#include "app/start/UserName.h"
#include "editor/embossing/EmbosserProfile.h"
#include "platform/math/EquationRenderer.h"
#include "platform/mathcat/MathService.h"
#include "platform/mathcat/MathTexts.h"
#include "platform/os/PathHelper.h"
#include "platform/os/TextFill.h"
#include "platform/richview/model/EquationDrawing.h"
#include "settings/AppConfig.h"
#include "settings/JNSpeaker.h"
#include "settings/RVALocalize.h"
#include "settings/XMLConfig.h"
#include "translation/BrailleConverter.h"
#include "translation/LibLouis.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

const QString kSettingsFile = QStringLiteral("TVB.config");
const QString kMathFavourites = QStringLiteral("Math.custom");
const QString kShippedMusicProfile = QStringLiteral("Music.profile");
const QString kPreferredLanguage = QStringLiteral("English (US)");

} // namespace

TProgramEnvironment TProgramEnvironment::FromSystem()
{
    TProgramEnvironment environment;
    environment.ProgramFile = QCoreApplication::applicationFilePath();
    environment.ProgramFolder = ::ProgramFolder();
    environment.HomeFolder = GetHomeFolder();
    environment.UserName = GetWindowsUserName();
    return environment;
}

TProgramStart::TProgramStart(TProgramEnvironment environment, TSpeakerFactory speakerFactory,
                             TUserMessageSink messages)
    : fEnvironment(std::move(environment))
    , fSpeakerFactory(std::move(speakerFactory))
    , fMessages(std::move(messages))
{}

TProgramStart::~TProgramStart()
{
    if (fUnitsRunning) {
        StopUnits();
    }
}

void TProgramStart::Report(TUserMessage::TKind kind, const QString &text, const QString &caption)
{
    qCWarning(lcApp).noquote() << text;
    if (fMessages) {
        fMessages({kind, text, caption});
    }
}

void TProgramStart::StartUnits()
{
    QString error;
    if (!InitializeAppConfig({fEnvironment.ProgramFile, fEnvironment.HomeFolder}, &error)) {
        // Named all the same: the copies below fail and the settings fall back to defaults.
        Report(TUserMessage::umError, error, ErrorCaption());
    }
    InitEmbosserProfileFile(DataFolder(), fEnvironment.ProgramFolder);
    if (!StartLocalization(fEnvironment.ProgramFolder, DataPath(), &error)) {
        // The built-in English texts stand in; nothing the user has to act on now.
        qCWarning(lcApp).noquote() << error;
    }
    InstallScreenReader(fSpeakerFactory ? fSpeakerFactory() : nullptr);
    SetMathTextLookup([](const QString &key, const QString &defaultText) {
        return GetLocalizedText(key, defaultText);
    });
    // Equations are drawn by the math service, which starts when the first one is shown.
    RegisterEquationDrawing();
    fUnitsRunning = true;
}

void TProgramStart::StopUnits()
{
    if (!fUnitsRunning) {
        return;
    }
    InstallScreenReader(nullptr);
    SetEquationDrawing({}, {});
    TEquationRenderer::ReleaseShared();
    TMathService::ReleaseShared();
    SetMathTextLookup({});
    StopLocalization();
    DoneEmbosserProfileFile();
    LouisFree();
    QString error;
    if (!FinalizeAppConfig(&error)) {
        qCWarning(lcApp).noquote() << error;
    }
    fUnitsRunning = false;
}

bool TProgramStart::Portable() const
{
    return DataFolder() == QLatin1String(".");
}

QString TProgramStart::DataPath() const
{
    return Portable() ? fEnvironment.ProgramFolder : DataFolder();
}

QString TProgramStart::SettingsFile() const
{
    return JoinPath(Portable() ? fEnvironment.ProgramFolder : DataFolder(), kSettingsFile);
}

QString TProgramStart::UserMusicProfile() const
{
    return JoinPath(DataPath(), fEnvironment.UserName + QLatin1Char('_') + kShippedMusicProfile);
}

void TProgramStart::PrepareSettings()
{
    if (!AppConfig) {
        qCWarning(lcApp) << "settings prepared before the units started";
        return;
    }
    CopyFirstRunFolders();
    CopyShippedFiles();
    LoadSettingsFile();
    AppConfig->AppendRunTimeParaStyles();
    ApplyForcedDefaults();
    // The profile is brought up to date before the music options use it; a profile that is
    // missing or cannot be written is left as it is.
    UpgradeMusicProfile(ResolvePath(AppConfig->MusicOptions().Profile, fEnvironment.ProgramFolder));
    SelectLanguage();

    TBrailleOptions &braille = AppConfig->BrailleOptions();
    if (braille.DefaultCode.isEmpty()) {
        braille.DefaultCode = DefaultBrailleTable;
    }
    TMathOptions &math = AppConfig->MathOptions();
    if (math.BrailleCode.isEmpty()) {
        math.BrailleCode = QStringLiteral("Nemeth");
    }
    FillRecentFolders();
}

void TProgramStart::CopyFirstRunFolders()
{
    // The first run of an installed copy: the data folder has no music profiles yet. Once
    // it has them, none of the three folders is copied again, whatever the user removed.
    const QString musicProfiles = QStringLiteral("MusicProfiles");
    if (Portable() || QFileInfo::exists(JoinPath(DataFolder(), musicProfiles))
        || !QFileInfo(JoinPath(fEnvironment.ProgramFolder, musicProfiles)).isDir()) {
        return;
    }
    for (const QString &folder :
         {musicProfiles, QStringLiteral("HunSpell"), QStringLiteral("OCR")}) {
        const QString source = JoinPath(fEnvironment.ProgramFolder, folder);
        if (QFileInfo(source).isDir() && !CopyFolder(source, JoinPath(DataFolder(), folder))) {
            qCWarning(lcApp) << "first-run copy incomplete:" << folder;
        }
    }
}

void TProgramStart::CopyShippedFiles()
{
    // Missing shipped files are skipped without a word: the settings step reports what
    // matters when the settings file is still missing.
    // Files of earlier versions are imported once, into the files this version reads.
    if (!Portable()) {
        CopyFileIfMissing(JoinPath(fEnvironment.ProgramFolder, kSettingsFile), SettingsFile());
        const QString legacySettings = JoinPath(DataFolder(), QStringLiteral("tvb.ini"));
        if (QFileInfo(legacySettings).isFile()) {
            MigrateIniConfig(legacySettings, SettingsFile(), fEnvironment.UserName);
        }
        const QString favourites = JoinPath(DataFolder(), kMathFavourites);
        CopyFileIfMissing(JoinPath(fEnvironment.ProgramFolder, kMathFavourites), favourites);
        const QString legacyMath = JoinPath(DataFolder(), QStringLiteral("Math.ini"));
        if (QFileInfo(legacyMath).isFile()) {
            MigrateMathIni(legacyMath, favourites);
        }
    }
    CopyFileIfMissing(JoinPath(fEnvironment.ProgramFolder, kShippedMusicProfile),
                      UserMusicProfile());
    const QString legacyProfile
        = JoinPath(DataFolder(), fEnvironment.UserName + QStringLiteral(".prf"));
    if (QFileInfo(legacyProfile).isFile()) {
        MigrateMusicPrf(legacyProfile, UserMusicProfile());
    }
}

void TProgramStart::LoadSettingsFile()
{
    AppConfig->SetProgramFolder(fEnvironment.ProgramFolder);
    // The file becomes the settings file as it is read: it is parsed once.
    if (AppConfig->LoadSettings(SettingsFile(), true)) {
        AppConfig->SortLouisLanguages();
        if (!AppConfig->UpdateTo2504() && AppConfig->ErrorCode() != TAppConfig::ceNone) {
            // The settings stay at their older version and are used as they are.
            Report(TUserMessage::umWarning, AppConfig->Error(), WarningCaption());
        }
        fUsingDefaults = false;
        return;
    }

    // The file is missing or damaged: start with the shipped defaults and leave the file
    // alone, so that nothing the user may still want is written over.
    const QString reason = AppConfig->Error();
    fUsingDefaults = true;
    const QString shipped = JoinPath(fEnvironment.ProgramFolder, kSettingsFile);
    if (QFileInfo::exists(shipped) && AppConfig->LoadSettings(shipped)) {
        AppConfig->SortLouisLanguages();
    }
    AppConfig->SetLoaded(false);
    Report(TUserMessage::umWarning,
           FillText(GetLocalizedText(QStringLiteral("tvam_msg_SettingsNotLoaded"),
                                     QStringLiteral("The settings could not be read. %s "
                                                    "The program starts with its default "
                                                    "settings and does not save them over "
                                                    "the settings file.")),
                    {reason}),
           WarningCaption());
}

void TProgramStart::ApplyForcedDefaults()
{
    TMusicOptions &music = AppConfig->MusicOptions();
    if (music.Profile.isEmpty()) {
        music.Profile = kShippedMusicProfile;
    } else if (!QFileInfo::exists(ResolvePath(music.Profile, fEnvironment.ProgramFolder))) {
        music.Profile = JoinPath(DataFolder(),
                                 fEnvironment.UserName + QLatin1Char('_') + kShippedMusicProfile);
    }
    TGeneralOptions &general = AppConfig->GeneralOptions();
    if (general.UILanguage.isEmpty()) {
        general.UILanguage = kPreferredLanguage;
    }
    TBrailleOptions &braille = AppConfig->BrailleOptions();
    if (braille.DisFile.isEmpty() && braille.OutputCode == 1) {
        braille.DisFile = QStringLiteral(".\\tables\\unicode-without-blank.dis");
    }
}

void TProgramStart::SelectLanguage()
{
    TGeneralOptions &general = AppConfig->GeneralOptions();
    const QString requested = general.UILanguage;
    SelectUILanguage(requested);
    const TRVALanguageInfo *used = Localizer().CurrentLanguage();
    if (!used || used->LanguageNameEnglish == requested || used->LanguageNameNative == requested) {
        return;
    }
    Report(TUserMessage::umWarning,
           FillText(GetLocalizedText(QStringLiteral("tvam_msg_UILanguageNotFound"),
                                     QStringLiteral("The user-interface language %s is not "
                                                    "installed. %s is used instead.")),
                    {requested, used->LanguageNameEnglish}),
           WarningCaption());
    general.UILanguage = used->LanguageNameEnglish;
}

void TProgramStart::FillRecentFolders()
{
    TRecentFolders &folders = AppConfig->RecentFolders();
    if (folders.LastFolder.isEmpty()) {
        const QStringList &recent = AppConfig->RecentFiles();
        folders.LastFolder
            = recent.isEmpty() ? QStringLiteral(".\\") : ExtractFileFolder(recent.first());
    }
    if (folders.PicFolder.isEmpty()) {
        folders.PicFolder = folders.LastFolder;
    }
    if (folders.MusicFolder.isEmpty()) {
        folders.MusicFolder = folders.LastFolder;
    }
}

bool TProgramStart::SaveSettings()
{
    if (!AppConfig || !AppConfig->Loaded()) {
        return true;
    }
    const bool saved = AppConfig->SaveSettings();
    if (!saved) {
        Report(TUserMessage::umError,
               FillText(GetLocalizedText(QStringLiteral("tvam_msg_SettingsNotSaved"),
                                         QStringLiteral("The settings could not be saved. %s")),
                        {AppConfig->Error()}),
               ErrorCaption());
    }
    // Written (or reported) once: the settings unit's end must not try again.
    AppConfig->SetLoaded(false);
    return saved;
}
