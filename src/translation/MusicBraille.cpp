#include "translation/MusicBraille.h"

#include "platform/musiclib/MusicLibrary.h"
#include "platform/musiclib/MusicOptions.h"
#include "platform/os/PathHelper.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "settings/AppConfig.h"
#include "settings/RVALocalize.h"
#include "settings/XMLConfig.h"
#include "translation/LibLouis.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

namespace {

TMusicBraille *&GlobalMusicBraille()
{
    static TMusicBraille *instance = nullptr;
    return instance;
}

// The file name of a table given with or without its folder, in either separator.
QString TableFileName(const QString &table)
{
    QString name = table;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return name.section(QLatin1Char('/'), -1);
}

bool PlainTableName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char(';')) && !name.contains(QLatin1Char('='));
}

// The literary table passed to the library: the item's table when it is a table file of the
// table folders, else the default table. Only such a name may reach the option text, whose
// ";" and "=" separate options.
QString LiteraryTableName(const QString &table)
{
    const QString name = TableFileName(table);
    if (PlainTableName(name) && !LouisFindTable(name, LouisTableFolders()).isEmpty()) {
        return name;
    }
    const QString fallback
        = AppConfig ? TableFileName(AppConfig->BrailleOptions().DefaultCode) : QString();
    return PlainTableName(fallback) ? fallback : QString::fromLatin1(kDefaultBrailleTable);
}

} // namespace

TMusicBraille::TMusicBraille(IMusicLibrary &library, QObject *parent)
    : QObject(parent)
    , fLibrary(library)
{}

void TMusicBraille::Wait()
{
    if (fOnPoll) {
        fOnPoll();
        return;
    }
    QCoreApplication::processEvents();
    QThread::msleep(10);
}

int TMusicBraille::FetchResult(int status)
{
    if (status < 0) {
        fBuffer.clear();
        return status;
    }
    fBuffer = QByteArray(status, '\0');
    const int fetched = fLibrary.tv_mxl_get_translated_text(fBuffer.data(), 0, status);
    if (fetched >= 0 && fetched < status) {
        fBuffer.truncate(fetched);
    }
    return fetched;
}

QString TMusicBraille::TextTranslate(const QByteArray &textIn, bool freeBuffer, const QString &part)
{
    if (fIsRunning) {
        return QString();
    }
    QByteArray text = textIn;
    const qsizetype zero = text.indexOf('\0');
    if (zero >= 0) {
        text.truncate(zero);
    }
    const QByteArray partBytes = part.toUtf8();
    const int started
        = fLibrary.tv_mxl_translate_text(text.constData(), int(text.size()), partBytes.constData());
    if (started != 0) {
        fErrorCode = started > 0 ? 0 : started;
        return QString();
    }
    const QString message
        = GetLocalizedText(QStringLiteral("tvam_msg_Translating"), QStringLiteral("Translating"));
    if (fOnTranslating) {
        fOnTranslating(this, message, 0, 100);
    }
    fIsRunning = true;
    int reported = 0;
    int status = fLibrary.tv_mxl_translate_status();
    while (status >= -1) {
        if (fOnTranslating) {
            const int percent = fLibrary.tv_mxl_translate_progress();
            if (percent - reported > 20) {
                fOnTranslating(this, message, percent, 100);
                reported = percent;
            }
        }
        if (status != -1) {
            break;
        }
        Wait();
        status = fLibrary.tv_mxl_translate_status();
    }
    if (fOnTranslating) {
        fOnTranslating(this, message, 100, 100);
    }
    QString result;
    int code = status;
    if (status >= 0) {
        code = FetchResult(status);
        result = QString::fromUtf8(fBuffer);
    } else {
        fBuffer.clear();
    }
    if (freeBuffer) {
        fLibrary.tv_mxl_free();
    }
    fIsRunning = false;
    fErrorCode = code > 0 ? 0 : code;
    return result;
}

QString TMusicBraille::ProfileOptions(const QString &optionFile, bool *ok)
{
    TXMLConfig profile;
    const bool loaded = profile.LoadFromFile(optionFile);
    if (ok) {
        *ok = loaded;
    }
    if (!loaded) {
        return QString();
    }
    QStringList pairs;
    for (const TMusicOptionInfo &info : MusicOptionTable()) {
        const QString key = QString::fromLatin1(info.ProfileKey);
        const QString value
            = info.IsText
                  ? profile.GetValue(key, QString::fromUtf8(info.Default))
                  : QString::number(profile.GetValue(key, QByteArray(info.Default).toInt()));
        pairs.append(QString::fromLatin1(info.Name) + QLatin1Char('=') + value);
    }
    return pairs.join(QLatin1Char(';'));
}

void TMusicBraille::ReportProfileError(const QString &optionFile)
{
    fProfileError = optionFile;
    if (fOnProfileError) {
        fOnProfileError(this, optionFile);
    }
}

bool TMusicBraille::LoadOptions(const QString &optionFile)
{
    bool ok = false;
    const QString options = ProfileOptions(optionFile, &ok);
    if (!ok) {
        return false;
    }
    fProfileError.clear();
    SetOptions(options);
    return true;
}

void TMusicBraille::SetOptions(const QString &options)
{
    if (fIsRunning) {
        return;
    }
    fOptions = options.toUtf8();
    fLibrary.tv_mxl_options(fOptions.constData());
}

QString TMusicBraille::Version() const
{
    char buffer[11] = {};
    const int length = fLibrary.tv_mxl_get_version(buffer, int(sizeof buffer));
    return QString::fromUtf8(buffer, qBound(0, length, int(sizeof buffer) - 1));
}

QString TMusicBraille::Error() const
{
    if (fOnError) {
        const QString text = fOnError(const_cast<TMusicBraille *>(this), fErrorCode);
        if (!text.isEmpty()) {
            return text;
        }
    }
    switch (fErrorCode) {
    case 0:
        return QStringLiteral("OK");
    case -1:
        return QStringLiteral("translate in progress");
    case -10:
        return QStringLiteral("braille table not found");
    case -11:
        return QStringLiteral("translate file not found");
    case -12:
        return QStringLiteral("xml parser error");
    case -13:
        return QStringLiteral("part id not found");
    default:
        return QString();
    }
}

int TMusicBraille::Poll()
{
    int status = fLibrary.tv_mxl_translate_status();
    while (status == -1) {
        Wait();
        status = fLibrary.tv_mxl_translate_status();
    }
    return status;
}

int TMusicBraille::FileTranslate(const QString &inFile, const QString &outFile, const QString &part)
{
    if (fIsRunning) {
        return -1;
    }
    const QByteArray partBytes = part.toUtf8();
    const int started = fLibrary.tv_mxl_translate_wfile_to_wfile(
        reinterpret_cast<const char16_t *>(inFile.utf16()), partBytes.constData(),
        reinterpret_cast<const char16_t *>(outFile.utf16()));
    if (started != 0) {
        fErrorCode = started;
        return started;
    }
    const int status = Poll();
    fErrorCode = status > 0 ? 0 : status;
    return status;
}

int TMusicBraille::LoadFromFile(const QString &fromFile, const QString &part)
{
    if (fIsRunning) {
        return -1;
    }
    const QByteArray partBytes = part.toUtf8();
    int result = fLibrary.tv_mxl_translate_wfile(
        reinterpret_cast<const char16_t *>(fromFile.utf16()), partBytes.constData());
    if (result == 0) {
        result = FetchResult(Poll());
    }
    fErrorCode = result > 0 ? 0 : result;
    return result;
}

bool TMusicBraille::SaveToFile(const QString &toFile) const
{
    if (fBuffer.isEmpty()) {
        return false;
    }
    QFile file(toFile);
    return file.open(QIODevice::WriteOnly) && file.write(fBuffer) == fBuffer.size();
}

TMusicBraille *MusicBraille()
{
    return GlobalMusicBraille();
}

void SetMusicBraille(TMusicBraille *musicBraille)
{
    GlobalMusicBraille() = musicBraille;
}

QString ResolveMusicProfile(const QString &stored, const QString &programFolder,
                            const QString &dataFolder)
{
    if (stored.trimmed().isEmpty()) {
        return QString();
    }
    const QString fromProgram = ResolvePath(stored, programFolder);
    if (QFileInfo(fromProgram).isFile()) {
        return fromProgram;
    }
    if (!dataFolder.isEmpty()) {
        const QString fromData = ResolvePath(stored, dataFolder);
        if (QFileInfo(fromData).isFile()) {
            return fromData;
        }
    }
    return fromProgram;
}

QString MusicItemToBraille(const TTVBMusicItemInfo &item, const QString &table, int brailleOutput)
{
    Q_UNUSED(brailleOutput)
    TMusicBraille *music = MusicBraille();
    if (!music) {
        return QString();
    }
    const QString stored = !item.Profile.isEmpty()
                               ? item.Profile
                               : (AppConfig ? AppConfig->MusicOptions().Profile : QString());
    const QString programFolder
        = music->ProgramFolder().isEmpty() ? ProgramFolder() : music->ProgramFolder();
    const QString profile = ResolveMusicProfile(stored, programFolder, DataFolder());
    if (!profile.isEmpty() && !music->LoadOptions(profile)) {
        // The library keeps the options it had; the user is told which profile was not used.
        music->ReportProfileError(profile);
    }
    const int cells = AppConfig ? AppConfig->BrailleOptions().CPL : 0;
    music->SetOptions(QStringLiteral("table_dir=Tables;braille_table_for_literature_text=%1;"
                                     "opt_braille_line_width=%2;opt_hyphen_folder=HyphenDic")
                          .arg(LiteraryTableName(table))
                          .arg(cells > 0 ? cells : 40));
    QString braille = music->TextTranslate(item.ItemText.toUtf8(), true, QStringLiteral("all"));
    braille.remove(QLatin1Char('\n'));
    return braille;
}
