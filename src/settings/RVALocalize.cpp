#include "settings/RVALocalize.h"

#include "platform/os/IniFile.h"
#include "platform/os/PathHelper.h"
#include "platform/os/TextFill.h"
#include "settings/internal/SettingsLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <iterator>

namespace {

constexpr QLatin1String kControls("CONTROLS");
constexpr QLatin1String kLanguage("LANGUAGE");
constexpr QLatin1String kPreferredLanguage("English (US)");
// The English language file and both message lists, built into the program.
constexpr QLatin1String kBuiltInFolder(":/builtin");
constexpr QLatin1String kMessageList("TRVAMessageID.msg");
constexpr QLatin1String kSRVMessageList("SRVAMessageID.msg");

// Message numbers of the document editor's pack used by the composed texts.
constexpr int kMsgUnitFirst = 1;  // rvam_unit_Inches ... rvam_unit_Points
constexpr int kMsgUnitNFirst = 7; // rvam_unitN_Inches ... rvam_unitN_Points
constexpr int kUnitCount = 6;
constexpr int kMsgPrintStart = 1219; // rvam_msg_PrintStart
constexpr int kMsgPrinting = 1220;   // rvam_msg_Printing

struct TMathMessageKey
{
    int number;
    const char *key;
};

// The equation editor's message numbers known to this program, in ascending order of number
// (the search depends on it). The pack numbers "ScriptScript" 6033, below its three siblings.
constexpr TMathMessageKey kMathMessageKeys[] = {
    {1, "aditmath_Empty"},
    {1000, "aditmath_btn_OK"},
    {1001, "aditmath_btn_Cancel"},
    {1002, "aditmath_btn_Help"},
    {1020, "aditmath_menu_File"},
    {6033, "aditmath_matrixStyle_ScriptScript"},
    {6040, "aditmath_matrixStyle_Display"},
    {6041, "aditmath_matrixStyle_Text"},
    {6042, "aditmath_matrixStyle_Script"},
    {12046, "aditmath_meOMMLInvalidRoot"},
};

// A stored text holds a line break as the two characters "\n".
QString UnescapeLineBreaks(QString text)
{
    return text.replace(QLatin1String("\\n"), QLatin1String("\r\n"));
}

// The reverse, for texts written back: a raw line break would cut the file's line in two.
QString EscapeLineBreaks(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    text.replace(QLatin1Char('\r'), QLatin1String("\\n"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return text;
}

bool IsResource(const QString &path)
{
    return path.startsWith(QLatin1Char(':'));
}

QString SameFolderKey(const QString &folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

std::unique_ptr<TRVALocalizer> &InstalledLocalizer()
{
    static std::unique_ptr<TRVALocalizer> localizer;
    return localizer;
}

} // namespace

QString DerivedTextOfKey(const QString &key)
{
    const QString part = key.mid(key.lastIndexOf(QLatin1Char('_')) + 1);
    QString result;
    bool inDigits = false;
    for (const QChar c : part) {
        if (!result.isEmpty()) {
            if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
                result += QLatin1Char(' ');
                inDigits = false;
            } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
                if (!inDigits) {
                    result += QLatin1Char(' ');
                }
                inDigits = true;
            }
        }
        result += c;
    }
    return result;
}

QString StripAccelerator(const QString &text)
{
    const QChar amp = QLatin1Char('&');
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != amp) {
            continue;
        }
        const bool afterAmp = i > 0 && text.at(i - 1) == amp;
        const bool beforeAmp = i + 1 < text.size() && text.at(i + 1) == amp;
        if (!afterAmp && !beforeAmp) {
            QString stripped = text;
            stripped.remove(i, 1);
            return stripped;
        }
    }
    return text;
}

QString StrLowerCase(const QString &text)
{
    return QLocale().toLower(text);
}

// ---------------------------------------------------------------------------------------------

TRVALocalizer::TRVALocalizer(const QString &programFolder)
    : fProgramFolder(programFolder)
    , fLanguageFile(std::make_unique<TIniFile>())
{}

TRVALocalizer::~TRVALocalizer()
{
    if (!SaveLanguageFile()) {
        qCWarning(lcSettings) << "language file not written back:" << fError;
    }
}

std::unique_ptr<TRVALocalizer> TRVALocalizer::CreateBuiltIn()
{
    auto localizer = std::make_unique<TRVALocalizer>(kBuiltInFolder);
    localizer->fBuiltInOnly = true;
    localizer->Initialize();
    localizer->SelectUILanguage(kPreferredLanguage);
    return localizer;
}

bool TRVALocalizer::Initialize()
{
    fError.clear();
    fErrorCode = NoError;
    LoadMessageList(kMessageList, fMessageIdNames);
    LoadMessageList(kSRVMessageList, fSRVMessageIdNames);
    LoadLanguageList();
    return fErrorCode == NoError;
}

bool TRVALocalizer::LoadMessageList(const QString &fileName, QStringList &names)
{
    names.clear();
    QString path = JoinPath(fProgramFolder, fileName);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        AddError(MessageListMissing,
                 FillText(GetLocalizedText(QStringLiteral("tvam_msg_MessageListMissing"),
                                           QStringLiteral("The message list %s is missing. "
                                                          "The built-in English texts are "
                                                          "used instead.")),
                          {QDir::toNativeSeparators(path)}));
        file.setFileName(JoinPath(kBuiltInFolder, fileName));
        if (!file.open(QIODevice::ReadOnly)) {
            return false;
        }
    }
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes.remove(0, 3);
    }
    // Each name is made once, without the blanks and the line break around it.
    const QString text = QString::fromUtf8(bytes);
    names.reserve(text.count(QLatin1Char('\n')) + 1);
    bool lastEmpty = false;
    for (const QStringView line : QStringView(text).tokenize(u'\n')) {
        names.append(line.trimmed().toString());
        lastEmpty = line.isEmpty();
    }
    if (!names.isEmpty() && lastEmpty) {
        names.removeLast(); // what follows the break that ends the last line
    }
    return true;
}

void TRVALocalizer::SetOverlayFolder(const QString &folder)
{
    if (folder == fOverlayFolder) {
        return;
    }
    SaveLanguageFile();
    fOverlayFolder = folder;
    if (CurrentLanguage()) {
        OpenLanguage(fCurrentLanguageIndex);
    }
}

QString TRVALocalizer::LanguagePath(const TRVALanguageInfo &language) const
{
    return IsResource(language.LangFile) ? language.LangFile
                                         : ResolvePath(language.LangFile, fProgramFolder);
}

QString TRVALocalizer::OverlayPath(const TRVALanguageInfo &language) const
{
    if (fOverlayFolder.isEmpty() || fBuiltInOnly) {
        return QString();
    }
    const QString shipped = LanguagePath(language);
    const QString overlayLang = JoinPath(fOverlayFolder, QStringLiteral("Lang"));
    // In a portable run the data folder is the program folder: write into the shipped file.
    if (!IsResource(shipped)
        && SameFolderKey(overlayLang) == SameFolderKey(QFileInfo(shipped).absolutePath())) {
        return QString();
    }
    return JoinPath(overlayLang, QFileInfo(shipped).fileName());
}

void TRVALocalizer::OpenLanguage(int index)
{
    const TRVALanguageInfo &language = fLanguageList.at(index);
    auto file = std::make_unique<TIniFile>();
    if (!file->Load(LanguagePath(language))) {
        qCWarning(lcSettings) << "language file not readable:" << file->Error();
    }
    std::unique_ptr<TIniFile> overlay;
    const QString overlayPath = OverlayPath(language);
    if (!overlayPath.isEmpty()) {
        overlay = std::make_unique<TIniFile>();
        const bool existed = QFileInfo::exists(overlayPath);
        if (!overlay->Load(overlayPath)) {
            qCWarning(lcSettings) << "language overlay not readable:" << overlay->Error();
        }
        if (!existed) {
            overlay->SetEncoding(file->Encoding());
            overlay->SetLineBreak(file->LineBreak());
        }
    }
    if (IsResource(file->FileName()) && !overlay) {
        // The built-in texts cannot be written: additions live in memory only.
        file->SetFileName(QString());
    }
    fLanguageFile = std::move(file);
    fOverlay = std::move(overlay);
    fCurrentLanguageIndex = index;
}

bool TRVALocalizer::SaveLanguageFile()
{
    TIniFile *target = fOverlay ? fOverlay.get() : fLanguageFile.get();
    if (!target || !target->Modified() || target->FileName().isEmpty()) {
        return true;
    }
    if (fOverlay) {
        QDir().mkpath(QFileInfo(target->FileName()).absolutePath());
    }
    if (!target->Save()) {
        AddError(WriteFailed, target->Error());
        return false;
    }
    return true;
}

std::optional<QString> TRVALocalizer::StoredText(const QString &key) const
{
    if (fOverlay) {
        const QString text = fOverlay->ReadString(kControls, key);
        if (!text.isEmpty()) {
            return UnescapeLineBreaks(text);
        }
    }
    const QString text = fLanguageFile->ReadString(kControls, key);
    if (!text.isEmpty()) {
        return UnescapeLineBreaks(text);
    }
    return std::nullopt;
}

void TRVALocalizer::WriteBack(const QString &key, const QString &text)
{
    TIniFile *target = fOverlay ? fOverlay.get() : fLanguageFile.get();
    target->WriteString(kControls, key, EscapeLineBreaks(text));
}

QString TRVALocalizer::GetLocalizedText(const QString &key, const QString &defaultText)
{
    if (key.isEmpty()) {
        return defaultText;
    }
    if (std::optional<QString> text = StoredText(key)) {
        return *text;
    }
    const QString result = defaultText.isEmpty() ? DerivedTextOfKey(key) : defaultText;
    WriteBack(key, result);
    return result;
}

QString TRVALocalizer::MessageText(const QStringList &names, int messageNumber)
{
    // A number outside the list, or an empty line of it, has no key: nothing to write back.
    if (messageNumber < 0 || messageNumber >= names.size() || names.at(messageNumber).isEmpty()) {
        return QString::fromLatin1(kUntranslated);
    }
    const QString &key = names.at(messageNumber);
    if (std::optional<QString> text = StoredText(key)) {
        return *text;
    }
    const QString untranslated = QString::fromLatin1(kUntranslated);
    WriteBack(key, untranslated);
    return untranslated;
}

QString TRVALocalizer::GetLocalizedMessage(int messageNumber)
{
    return MessageText(fMessageIdNames, messageNumber);
}

QString TRVALocalizer::GetLocalizedSRVMessage(int messageNumber)
{
    return MessageText(fSRVMessageIdNames, messageNumber);
}

QString TRVALocalizer::GetLocalizedMathMessage(int messageNumber)
{
    return GetLocalizedText(MathMessageKey(messageNumber));
}

void TRVALocalizer::LoadLanguageList()
{
    const QString currentFile = CurrentLanguage() ? CurrentLanguage()->LangFile : QString();
    fLanguageList.clear();
    fCurrentLanguageIndex = -1;

    const QDir folder(JoinPath(fProgramFolder, QStringLiteral("Lang")));
    const QStringList names
        = folder.entryList({QStringLiteral("TVB.*")}, QDir::Files | QDir::Hidden | QDir::System,
                           QDir::Name | QDir::IgnoreCase);
    auto addLanguage = [this](const QString &path, const QString &langFile) {
        TIniFile ini;
        ini.LoadSection(path, kLanguage);
        TRVALanguageInfo info;
        info.LanguageNameEnglish = ini.ReadString(kLanguage, QStringLiteral("EnglishLanguageName"));
        info.LanguageNameNative = ini.ReadString(kLanguage, QStringLiteral("NativeLanguageName"));
        info.Charset = quint8(ini.ReadInteger(kLanguage, QStringLiteral("Charset"), 0) & 0xFF);
        info.BidiMode = quint8(ini.ReadInteger(kLanguage, QStringLiteral("BidiMode"), 0) & 0xFF);
        info.HelpFile = ini.ReadString(kLanguage, QStringLiteral("HelpFile"));
        info.LangFile = langFile;
        fLanguageList.push_back(std::move(info));
    };
    for (const QString &name : names) {
        addLanguage(folder.filePath(name), QStringLiteral(".\\Lang\\") + name);
    }
    // Languages downloaded into the data folder's "Lang" join the shipped ones; a file there
    // with a shipped language's name only holds that language's written-back texts.
    const QString overlayLang
        = fOverlayFolder.isEmpty() ? QString() : JoinPath(fOverlayFolder, QStringLiteral("Lang"));
    if (!overlayLang.isEmpty()
        && SameFolderKey(overlayLang) != SameFolderKey(folder.absolutePath())) {
        const QDir downloaded(overlayLang);
        for (const QString &name : downloaded.entryList({QStringLiteral("TVB.*")}, QDir::Files,
                                                        QDir::Name | QDir::IgnoreCase)) {
            if (!names.contains(name, Qt::CaseInsensitive)) {
                addLanguage(downloaded.filePath(name), downloaded.absoluteFilePath(name));
            }
        }
    }
    if (fLanguageList.empty()) {
        const QString builtIn = JoinPath(kBuiltInFolder, QStringLiteral("Lang/TVB.English"));
        AddError(LanguageFolderEmpty,
                 FillText(GetLocalizedText(QStringLiteral("tvam_msg_NoLanguageFiles"),
                                           QStringLiteral("No language file was found in "
                                                          "%s. The built-in English texts "
                                                          "are used instead.")),
                          {QDir::toNativeSeparators(folder.absolutePath())}));
        addLanguage(builtIn, builtIn);
    }

    // The list may have changed under the current language: find it again by its file.
    for (size_t i = 0; i < fLanguageList.size(); ++i) {
        if (!currentFile.isEmpty() && fLanguageList[i].LangFile == currentFile) {
            fCurrentLanguageIndex = int(i);
            break;
        }
    }
}

bool TRVALocalizer::SelectUILanguage(const QString &name)
{
    fError.clear();
    fErrorCode = NoError;
    int chosen = -1;
    int preferred = -1;
    for (size_t i = 0; i < fLanguageList.size(); ++i) {
        const TRVALanguageInfo &language = fLanguageList[i];
        if (language.LanguageNameEnglish == kPreferredLanguage) {
            preferred = int(i);
        }
        if (language.LanguageNameEnglish == name || language.LanguageNameNative == name) {
            chosen = int(i);
            break;
        }
    }
    if (chosen < 0) {
        chosen = preferred >= 0 ? preferred : (fLanguageList.empty() ? -1 : 0);
    }
    if (chosen < 0) {
        AddError(InvalidLanguage,
                 FillText(GetLocalizedText(QStringLiteral("tvam_msg_InvalidLanguage"),
                                           QStringLiteral("Invalid language: %s")),
                          {name}));
        return false;
    }
    SaveLanguageFile();
    OpenLanguage(chosen);
    return true;
}

QStringList TRVALocalizer::GetLanguageNames(bool english, bool native) const
{
    QStringList names;
    for (const TRVALanguageInfo &language : fLanguageList) {
        if (english && native) {
            names.append(language.LanguageNameEnglish == language.LanguageNameNative
                             ? language.LanguageNameEnglish
                             : language.LanguageNameEnglish + QStringLiteral(" - ")
                                   + language.LanguageNameNative);
        } else if (native) {
            names.append(language.LanguageNameNative);
        } else {
            names.append(language.LanguageNameEnglish);
        }
    }
    return names;
}

bool TRVALocalizer::DeleteLanguage(const QString &englishName)
{
    fError.clear();
    fErrorCode = NoError;
    const auto it = std::find_if(fLanguageList.begin(), fLanguageList.end(),
                                 [&](const TRVALanguageInfo &language) {
                                     return language.LanguageNameEnglish == englishName;
                                 });
    if (it == fLanguageList.end()) {
        AddError(InvalidLanguage,
                 FillText(GetLocalizedText(QStringLiteral("tvam_msg_InvalidLanguage"),
                                           QStringLiteral("Invalid language: %s")),
                          {englishName}));
        return false;
    }
    const int index = int(std::distance(fLanguageList.begin(), it));
    const QString shipped = LanguagePath(*it);
    const QString overlay = OverlayPath(*it);

    if (index == fCurrentLanguageIndex) {
        // Its texts stay in use, but a write-back must not bring the deleted file back.
        fLanguageFile->SetFileName(QString());
        if (fOverlay) {
            fOverlay->SetFileName(QString());
        }
        fCurrentLanguageIndex = -1;
    } else if (index < fCurrentLanguageIndex) {
        --fCurrentLanguageIndex;
    }
    fLanguageList.erase(it);

    bool removed = true;
    for (const QString &path : {shipped, overlay}) {
        if (!path.isEmpty() && !IsResource(path) && QFileInfo::exists(path)
            && !QFile::remove(path)) {
            removed = false;
            AddError(LanguageNotDeleted,
                     FillText(GetLocalizedText(QStringLiteral("tvam_msg_FileNotDeleted"),
                                               QStringLiteral("The file %s could not be "
                                                              "deleted.")),
                              {QDir::toNativeSeparators(path)}));
        }
    }
    return removed;
}

const TRVALanguageInfo *TRVALocalizer::CurrentLanguage() const
{
    if (fCurrentLanguageIndex < 0 || fCurrentLanguageIndex >= int(fLanguageList.size())) {
        return nullptr;
    }
    return &fLanguageList[fCurrentLanguageIndex];
}

QString TRVALocalizer::GetLanguageEnglishName() const
{
    const TRVALanguageInfo *language = CurrentLanguage();
    return language ? language->LanguageNameEnglish : QString();
}

QString TRVALocalizer::GetLanguageHelpFile() const
{
    const TRVALanguageInfo *language = CurrentLanguage();
    return language ? language->HelpFile : QString();
}

int TRVALocalizer::GetLanguageCharset() const
{
    const TRVALanguageInfo *language = CurrentLanguage();
    return language ? language->Charset : kCharsetDefault;
}

int TRVALocalizer::GetLanguageBiDiMode() const
{
    const TRVALanguageInfo *language = CurrentLanguage();
    return language ? language->BidiMode : 1;
}

void TRVALocalizer::SetLanguageBiDiMode(int mode)
{
    if (CurrentLanguage()) {
        fLanguageList[fCurrentLanguageIndex].BidiMode = quint8(mode & 0xFF);
    }
}

QString TRVALocalizer::GetLanguageComma() const
{
    const TRVALanguageInfo *language = CurrentLanguage();
    if (!language) {
        return QStringLiteral(",");
    }
    switch (language->Charset) {
    case kCharsetDefault:
        return language->LanguageNameEnglish == QLatin1String("Armenian") ? QString(QChar(0x055D))
                                                                          : QStringLiteral(",");
    case kCharsetChineseSimplified:
    case kCharsetChineseTraditional:
        return QString(QChar(0xFF0C));
    case kCharsetArabic:
        return QString(QChar(0x060C));
    default:
        return QStringLiteral(",");
    }
}

void TRVALocalizer::AddError(int code, const QString &text)
{
    fErrorCode = code;
    fError = fError.isEmpty() ? text : fError + QLatin1Char('\n') + text;
    qCDebug(lcSettings) << text;
}

// ---------------------------------------------------------------------------------------------

TRVALocalizer &Localizer()
{
    if (auto &installed = InstalledLocalizer()) {
        return *installed;
    }
    static std::unique_ptr<TRVALocalizer> builtIn = TRVALocalizer::CreateBuiltIn();
    return *builtIn;
}

std::unique_ptr<TRVALocalizer> InstallLocalizer(std::unique_ptr<TRVALocalizer> localizer)
{
    std::unique_ptr<TRVALocalizer> previous = std::move(InstalledLocalizer());
    InstalledLocalizer() = std::move(localizer);
    return previous;
}

bool StartLocalization(const QString &programFolder, const QString &overlayFolder, QString *error)
{
    if (!QDir::setCurrent(programFolder)) {
        qCWarning(lcSettings) << "cannot enter the program folder" << programFolder;
    }
    auto localizer = std::make_unique<TRVALocalizer>(programFolder);
    localizer->SetOverlayFolder(overlayFolder);
    const bool ok = localizer->Initialize();
    if (error) {
        *error = localizer->Error();
    }
    InstallLocalizer(std::move(localizer));
    return ok;
}

void StopLocalization()
{
    InstallLocalizer(nullptr);
}

void SetLanguageOverlayFolder(const QString &folder)
{
    Localizer().SetOverlayFolder(folder);
}

QString GetLocalizedText(const QString &key, const QString &defaultText)
{
    return Localizer().GetLocalizedText(key, defaultText);
}

QString GetLocalizedText(const char *key, const char *english)
{
    return Localizer().GetLocalizedText(QLatin1String(key), QString::fromUtf8(english));
}

QString GetLocalizedText(const char *key, const char *english, const QStringList &args)
{
    return FillText(GetLocalizedText(key, english), args);
}

QString GetLocalizedMessage(int messageNumber)
{
    return Localizer().GetLocalizedMessage(messageNumber);
}

QString GetLocalizedSRVMessage(int messageNumber)
{
    return Localizer().GetLocalizedSRVMessage(messageNumber);
}

QString MathMessageKey(int messageNumber)
{
    const auto *begin = std::begin(kMathMessageKeys);
    const auto *end = std::end(kMathMessageKeys);
    const auto *it
        = std::lower_bound(begin, end, messageNumber, [](const TMathMessageKey &entry, int number) {
              return entry.number < number;
          });
    return it != end && it->number == messageNumber ? QString::fromLatin1(it->key) : QString();
}

QString GetLocalizedMathMessage(int messageNumber)
{
    return Localizer().GetLocalizedMathMessage(messageNumber);
}

QString CountText(const QString &key, const QString &defaultText, const QString &defaultOne,
                  int count)
{
    const QString pattern = count == 1 ? GetLocalizedText(key + QStringLiteral("One"), defaultOne)
                                       : GetLocalizedText(key, defaultText);
    return FillText(pattern, {QString::number(count)});
}

QString SpacedMessage(int messageNumber)
{
    return QLatin1Char(' ') + GetLocalizedMessage(messageNumber) + QLatin1Char(' ');
}

QString UnitsCaption(int units, bool alternative)
{
    if (units < 0 || units >= kUnitCount) {
        return QString();
    }
    return GetLocalizedMessage((alternative ? kMsgUnitNFirst : kMsgUnitFirst) + units);
}

QString TextWithUnits(const QString &text, int units)
{
    return QLatin1Char(' ') + text + GetLanguageComma() + QLatin1Char(' ') + UnitsCaption(units)
           + QLatin1Char(' ');
}

QString MessageWithUnits(int messageNumber, int units)
{
    return TextWithUnits(GetLocalizedMessage(messageNumber), units);
}

QString SRVMessageWithUnits(int messageNumber, int units)
{
    return TextWithUnits(GetLocalizedSRVMessage(messageNumber), units);
}

QString PrintingProgressText(int pageNumber, int step)
{
    switch (step) {
    case 0:
        return GetLocalizedMessage(kMsgPrintStart);
    case 1:
        return FillText(GetLocalizedMessage(kMsgPrinting), {QString::number(pageNumber)});
    default:
        return QString();
    }
}

void LoadLanguageList()
{
    Localizer().LoadLanguageList();
}

bool SelectUILanguage(const QString &name)
{
    return Localizer().SelectUILanguage(name);
}

QStringList GetLanguageNames(bool english, bool native)
{
    return Localizer().GetLanguageNames(english, native);
}

bool DeleteLanguage(const QString &englishName)
{
    return Localizer().DeleteLanguage(englishName);
}

QString GetLanguageEnglishName()
{
    return Localizer().GetLanguageEnglishName();
}

QString GetLanguageHelpFile()
{
    return Localizer().GetLanguageHelpFile();
}

int GetLanguageCharset()
{
    return Localizer().GetLanguageCharset();
}

int GetLanguageBiDiMode()
{
    return Localizer().GetLanguageBiDiMode();
}

void SetLanguageBiDiMode(int mode)
{
    Localizer().SetLanguageBiDiMode(mode);
}

QString GetLanguageComma()
{
    return Localizer().GetLanguageComma();
}
