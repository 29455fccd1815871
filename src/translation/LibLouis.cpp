#include "translation/LibLouis.h"

#include "platform/os/PathHelper.h"
#include "platform/os/TextFill.h"
#include "settings/RVALocalize.h"
#include "translation/internal/TranslationLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <climits>
#include <liblouis/liblouis.h>
#include <vector>

// Debian's liblouis is built with four-byte widechar; QString::toUcs4() gives the same units.
static_assert(sizeof(widechar) == sizeof(uint), "liblouis must use four-byte characters");

#ifndef TVB_LOUIS_TABLES_DIR
#define TVB_LOUIS_TABLES_DIR "/usr/share/liblouis/tables"
#endif

namespace {

// liblouis itself is process-global (its table cache and its one log callback), so the
// bridge's state is too: the table folders, the table lists already resolved, and the outcome
// of the last call together with the messages liblouis logged during it.
struct TBridgeState
{
    QStringList folders;
    bool foldersSet = false;
    QHash<QString, QByteArray> resolvedLists;
    TLouisErrorCode errorCode = louisOk;
    QString error;
    QStringList messages;
};

TBridgeState &State()
{
    static TBridgeState state;
    return state;
}

void LogCallback(logLevels level, const char *message)
{
    const QString text = QString::fromLocal8Bit(message);
    if (level >= LOU_LOG_ERROR) {
        State().messages.append(text);
    }
    qCDebug(lcTranslation).noquote() << "liblouis:" << text;
}

// Keeps liblouis's table errors for the caller instead of letting them go to stderr.
void EnsureLogCallback()
{
    static const bool registered = [] {
        lou_registerLogCallback(LogCallback);
        lou_setLogLevel(LOU_LOG_WARN);
        return true;
    }();
    Q_UNUSED(registered);
}

void SetError(TLouisErrorCode code, const QString &text)
{
    TBridgeState &state = State();
    state.errorCode = code;
    state.error = text;
    if (!state.messages.isEmpty()) {
        state.error += QLatin1Char('\n') + state.messages.join(QLatin1Char('\n'));
    }
    qCDebug(lcTranslation).noquote() << state.error;
}

// The file a table name stands for, or empty. A name is either bare ("unicode.dis") or in the
// stored form of the program's tables folder (".\tables\en-us-g2.ctb"); anything that would
// leave the table folders (other folders, "..", absolute paths) names no table.
QString ResolveTableName(const QString &name, const QStringList &folders)
{
    QString path = QDir::cleanPath(ToNativeSeparators(name));
    const qsizetype slash = path.indexOf(QLatin1Char('/'));
    if (slash > 0 && path.left(slash).compare(QLatin1String("tables"), Qt::CaseInsensitive) == 0) {
        path = path.mid(slash + 1);
    }
    if (path.isEmpty() || path.contains(QLatin1Char('/')) || path == QLatin1String(".")
        || path == QLatin1String("..")) {
        return {};
    }
    for (const QString &folder : folders) {
        const QFileInfo file(ResolvePath(path, folder));
        if (file.isFile()) {
            const QString found = file.absoluteFilePath();
            // liblouis splits its table list at commas: such a path cannot be handed over.
            return found.contains(QLatin1Char(',')) ? QString() : found;
        }
    }
    return {};
}

QString Translate(const QString &tableList, const QString &text, bool back, int mode = 0)
{
    TBridgeState &state = State();
    state.errorCode = louisOk;
    state.error.clear();
    state.messages.clear();
    if (tableList.isEmpty() || text.isEmpty()) {
        return {};
    }
    EnsureLogCallback();

    QByteArray tables;
    QString missing;
    if (!ResolveLouisTableList(tableList, tables, &missing)) {
        SetError(
            louisTableNotFound,
            FillText(GetLocalizedText(QStringLiteral("tvam_msg_LouisTableNotFound"),
                                      QStringLiteral("The Braille table \"%s\" was not found.")),
                     {missing}));
        return {};
    }

    // liblouis stops when its output buffer is full and reports success with the text cut
    // off, so a translation that did not take all input, or filled the buffer, runs again
    // with a larger one.
    const QList<uint> input = text.toUcs4();
    const qsizetype units = text.size();
    const qsizetype bound = 32 * units + 1024;
    if (bound > INT_MAX) {
        SetError(
            louisOutputTooLong,
            GetLocalizedText(QStringLiteral("tvam_msg_LouisOutputTooLong"),
                             QStringLiteral("The text is too long to translate into Braille.")));
        return {};
    }
    const int inputLength = int(input.size());
    // liblouis also drops the escape of an untranslatable character that does not fit and
    // still reports all input taken: forwards, the first buffer holds an escape for every
    // character.
    qsizetype capacity = back ? 5 * units : 10 * units + 16;
    std::vector<widechar> output;
    int outLength = 0;
    for (;;) {
        output.assign(size_t(capacity), 0);
        int inLength = inputLength;
        outLength = int(capacity);
        state.messages.clear();
        const int done
            = back ? lou_backTranslateString(tables.constData(), input.constData(), &inLength,
                                             output.data(), &outLength, nullptr, nullptr, 0)
                   : lou_translateString(tables.constData(), input.constData(), &inLength,
                                         output.data(), &outLength, nullptr, nullptr, mode);
        if (!done) {
            SetError(louisTranslationFailed,
                     FillText(GetLocalizedText(
                                  QStringLiteral("tvam_msg_LouisTranslationFailed"),
                                  QStringLiteral(
                                      "The Braille translation with the tables \"%s\" failed.")),
                              {tableList}));
            return {};
        }
        if (inLength >= inputLength && outLength < capacity) {
            break;
        }
        if (capacity >= bound) {
            SetError(louisOutputTooLong,
                     GetLocalizedText(
                         QStringLiteral("tvam_msg_LouisOutputTooLong"),
                         QStringLiteral("The text is too long to translate into Braille.")));
            return {};
        }
        capacity = std::min(capacity * 2, bound);
    }
    state.messages.clear();
    if (outLength <= 0) {
        return {};
    }
    return UCS4ToUnicodeString(output.data(), outLength);
}

} // namespace

QString LouisTranslate(const QString &tableList, const QString &text, bool withoutUndefined)
{
    return Translate(tableList, text, false, withoutUndefined ? noUndefined : 0);
}

QString LouisBackTranslate(const QString &tableList, const QString &text)
{
    return Translate(tableList, text, true);
}

QString LouisVersion()
{
    EnsureLogCallback();
    return QString::fromLatin1(lou_version());
}

void LouisFree()
{
    lou_free();
    State().resolvedLists.clear();
}

QString UCS4ToUnicodeString(const uint *codePoints, qsizetype count)
{
    QString text;
    text.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const uint c = codePoints[i];
        if (c < 0x10000) {
            text.append(QChar(char16_t(c)));
        } else {
            text.append(QChar(char16_t((((c - 0x10000) >> 10) & 0x3FF) | 0xD800)));
            text.append(QChar(char16_t((c & 0x3FF) | 0xDC00)));
        }
    }
    return text;
}

QString UCS4ToUnicodeString(const QList<uint> &codePoints)
{
    return UCS4ToUnicodeString(codePoints.constData(), codePoints.size());
}

TLouisErrorCode LouisLastErrorCode()
{
    return State().errorCode;
}

QString LouisLastError()
{
    return State().error;
}

QStringList LouisTableFolders()
{
    TBridgeState &state = State();
    if (!state.foldersSet) {
        state.folders
            = {JoinPath(ProgramFolder(), QStringLiteral("tables")), LouisSystemTableFolder()};
        state.foldersSet = true;
    }
    return state.folders;
}

QString LouisSystemTableFolder()
{
    return QStringLiteral(TVB_LOUIS_TABLES_DIR);
}

void SetLouisTableFolders(const QStringList &folders)
{
    TBridgeState &state = State();
    state.folders = folders;
    state.foldersSet = true;
    state.resolvedLists.clear();
}

bool ResolveLouisTableList(const QString &tableList, QByteArray &resolved, QString *missing)
{
    TBridgeState &state = State();
    const auto cached = state.resolvedLists.constFind(tableList);
    if (cached != state.resolvedLists.constEnd()) {
        resolved = cached.value();
        return true;
    }
    const QStringList folders = LouisTableFolders();
    QStringList files;
    for (const QString &name : tableList.split(QLatin1Char(','))) {
        const QString file = ResolveTableName(name, folders);
        if (file.isEmpty()) {
            if (missing) {
                *missing = name;
            }
            return false;
        }
        files.append(file);
    }
    resolved = QFile::encodeName(files.join(QLatin1Char(',')));
    state.resolvedLists.insert(tableList, resolved);
    return true;
}
