#include "platform/louis/LouisBridge.h"

#include "platform/louis/internal/LouisLog.h"
#include "platform/os/PathHelper.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <climits>
#include <liblouis/liblouis.h>
#include <mutex>
#include <vector>

// Debian's liblouis is built with four-byte widechar; QString::toUcs4() gives the same units.
static_assert(sizeof(widechar) == sizeof(uint), "liblouis must use four-byte characters");

#ifndef TVB_LOUIS_TABLES_DIR
#define TVB_LOUIS_TABLES_DIR "/usr/share/liblouis/tables"
#endif

namespace {

// liblouis itself is process-global (its table cache and its one log callback), so the
// bridge's state is too: the table folders, the table lists already resolved and the messages
// liblouis logs during a call. Everything here, and every liblouis call, is under `lock`.
struct TBridgeState
{
    std::mutex lock;
    QStringList folders;
    bool foldersSet = false;
    QHash<QString, QByteArray> resolvedLists;
    QStringList messages;
    bool callbackRegistered = false;
};

TBridgeState &State()
{
    static TBridgeState state;
    return state;
}

// Called by liblouis inside a call made under the lock.
void LogCallback(logLevels level, const char *message)
{
    const QString text = QString::fromLocal8Bit(message);
    if (level >= LOU_LOG_ERROR) {
        State().messages.append(text);
    }
    qCDebug(lcLouis).noquote() << "liblouis:" << text;
}

// Keeps liblouis's table errors for the caller instead of letting them go to stderr. Needs
// the lock.
void EnsureLogCallback(TBridgeState &state)
{
    if (!state.callbackRegistered) {
        lou_registerLogCallback(LogCallback);
        lou_setLogLevel(LOU_LOG_WARN);
        state.callbackRegistered = true;
    }
}

// Needs the lock.
QStringList FoldersLocked(TBridgeState &state)
{
    if (!state.foldersSet) {
        state.folders
            = {JoinPath(ProgramFolder(), QStringLiteral("tables")), LouisSystemTableFolder()};
        state.foldersSet = true;
    }
    return state.folders;
}

// Needs the lock.
bool ResolveLocked(TBridgeState &state, const QString &tableList, QByteArray &resolved,
                   QString *missing)
{
    const auto cached = state.resolvedLists.constFind(tableList);
    if (cached != state.resolvedLists.constEnd()) {
        resolved = cached.value();
        return true;
    }
    const QStringList folders = FoldersLocked(state);
    QStringList files;
    for (const QString &name : tableList.split(QLatin1Char(','))) {
        const QString file = LouisFindTable(name, folders);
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

// Needs the lock.
TLouisResult TranslateLocked(TBridgeState &state, const QByteArray &tables, const QString &text,
                             bool back, int mode = 0)
{
    TLouisResult result;
    EnsureLogCallback(state);
    // liblouis stops when its output buffer is full and reports success with the text cut
    // off, so a translation that did not take all input, or filled the buffer, runs again
    // with a larger one.
    const QList<uint> input = text.toUcs4();
    const qsizetype units = text.size();
    const qsizetype bound = 32 * units + 1024;
    if (bound > INT_MAX) {
        result.code = louisOutputTooLong;
        return result;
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
            result.code = louisTranslationFailed;
            result.messages = state.messages;
            state.messages.clear();
            return result;
        }
        if (inLength >= inputLength && outLength < capacity) {
            break;
        }
        if (capacity >= bound) {
            result.code = louisOutputTooLong;
            result.messages = state.messages;
            state.messages.clear();
            return result;
        }
        capacity = std::min(capacity * 2, bound);
    }
    state.messages.clear();
    if (outLength > 0) {
        result.text = UCS4ToUnicodeString(output.data(), outLength);
    }
    return result;
}

} // namespace

TLouisResult LouisBridgeTranslate(const QString &tableList, const QString &text, bool back,
                                  bool withoutUndefined)
{
    if (tableList.isEmpty() || text.isEmpty()) {
        return {};
    }
    TBridgeState &state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    QByteArray tables;
    QString missing;
    if (!ResolveLocked(state, tableList, tables, &missing)) {
        TLouisResult result;
        result.code = louisTableNotFound;
        result.missingTable = missing;
        return result;
    }
    return TranslateLocked(state, tables, text, back, withoutUndefined ? noUndefined : 0);
}

TLouisResult LouisBridgeTranslateFiles(const QByteArray &tables, const QString &text, bool back)
{
    if (tables.isEmpty() || text.isEmpty()) {
        return {};
    }
    TBridgeState &state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    return TranslateLocked(state, tables, text, back);
}

bool LouisBridgeAddRule(const QByteArray &tables, const QByteArray &rule)
{
    TBridgeState &state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    EnsureLogCallback(state);
    return lou_compileString(tables.constData(), rule.constData()) != 0;
}

QString LouisVersion()
{
    TBridgeState &state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    EnsureLogCallback(state);
    return QString::fromLatin1(lou_version());
}

void LouisFree()
{
    TBridgeState &state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    lou_free();
    state.resolvedLists.clear();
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

QStringList LouisTableFolders()
{
    TBridgeState &state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    return FoldersLocked(state);
}

QString LouisSystemTableFolder()
{
    return QStringLiteral(TVB_LOUIS_TABLES_DIR);
}

void SetLouisTableFolders(const QStringList &folders)
{
    TBridgeState &state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    state.folders = folders;
    state.foldersSet = true;
    state.resolvedLists.clear();
}

QString LouisFindTable(const QString &name, const QStringList &folders)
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

bool ResolveLouisTableList(const QString &tableList, QByteArray &resolved, QString *missing)
{
    TBridgeState &state = State();
    std::lock_guard<std::mutex> guard(state.lock);
    return ResolveLocked(state, tableList, resolved, missing);
}
