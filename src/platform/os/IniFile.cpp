#include "platform/os/IniFile.h"

#include "platform/os/CodePage.h"
#include "platform/os/internal/OsLog.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

enum TIniError { NoFileName = 1, ReadFailed = 2, WriteFailed = 3 };

QString Decode(const QByteArray &bytes, TIniEncoding &encoding)
{
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        encoding = TIniEncoding::Utf8;
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    }
    if (bytes.startsWith("\xFF\xFE")) {
        encoding = TIniEncoding::Utf16LE;
        QStringDecoder decoder(QStringConverter::Utf16LE);
        return decoder.decode(QByteArrayView(bytes).sliced(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        encoding = TIniEncoding::Utf16BE;
        QStringDecoder decoder(QStringConverter::Utf16BE);
        return decoder.decode(QByteArrayView(bytes).sliced(2));
    }
    encoding = TIniEncoding::Ansi;
    return AnsiToUnicode(bytes);
}

// The text of an open file. A file in UTF-8 or ANSI is decoded in pieces of whole lines as it
// is read (a line break is one byte there, never part of a character), so that a large file is
// not held as bytes and as text at once.
QString ReadText(QFile &file, TIniEncoding &encoding)
{
    constexpr qint64 kPiece = 16384;
    QByteArray chunk = file.read(kPiece);
    if (chunk.size() < kPiece || chunk.startsWith("\xFF\xFE") || chunk.startsWith("\xFE\xFF")) {
        return Decode(chunk + file.readAll(), encoding);
    }
    const bool utf8 = chunk.startsWith("\xEF\xBB\xBF");
    encoding = utf8 ? TIniEncoding::Utf8 : TIniEncoding::Ansi;
    qsizetype skip = utf8 ? 3 : 0; // the byte-order mark
    QString text;
    text.reserve(file.size()); // a byte gives at most one character
    for (;;) {
        const QByteArray piece = file.read(kPiece);
        chunk += piece;
        const bool atEnd = piece.isEmpty() || file.atEnd();
        const qsizetype cut = atEnd ? chunk.size() : chunk.lastIndexOf('\n') + 1;
        if (cut > skip) {
            const QByteArrayView lines = QByteArrayView(chunk).sliced(skip, cut - skip);
            text += utf8 ? QString::fromUtf8(lines) : AnsiToUnicode(lines);
            chunk.remove(0, cut);
            skip = 0;
        }
        if (atEnd) {
            return text;
        }
    }
}

bool SameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString Folded(const QString &key)
{
    return key.trimmed().toCaseFolded();
}

// Calls `take` with each line of `text` without its break ("\r\n" or "\n"), up to the break
// that ends the last line.
template <typename F> void ForEachLine(QStringView text, F &&take)
{
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = text.indexOf(u'\n', at);
        if (end < 0) {
            end = text.size();
        }
        QStringView line = text.sliced(at, end - at);
        at = end + 1;
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
        take(line);
    }
}

bool IsSectionHeader(QStringView trimmed)
{
    return trimmed.startsWith(u'[') && trimmed.endsWith(u']');
}

// The name a section header gives, without its brackets and blanks.
QStringView SectionName(QStringView trimmedHeader)
{
    return trimmedHeader.sliced(1, trimmedHeader.size() - 2).trimmed();
}

// Splits a trimmed line that holds a key, "key = value", into both; false for any other line
// (a comment, a section header, a line without a key).
bool SplitEntry(QStringView trimmed, QStringView &key, QStringView &value)
{
    const qsizetype eq = trimmed.indexOf(u'=');
    if (eq <= 0 || trimmed.startsWith(u';') || IsSectionHeader(trimmed)) {
        return false;
    }
    key = trimmed.first(eq).trimmed();
    value = trimmed.sliced(eq + 1).trimmed();
    return true;
}

// The lines of the first section whose folded name is `folded`, its header included; empty
// when there is none. `ended` tells whether a later section header ends it. Lines are looked
// at without copying them.
QString SectionText(const QString &text, const QString &folded, bool &ended)
{
    ended = false;
    qsizetype start = -1;
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), at);
        if (end < 0) {
            end = text.size();
        }
        const QStringView line = QStringView(text).mid(at, end - at).trimmed();
        if (IsSectionHeader(line)) {
            if (start >= 0) {
                ended = true;
                return text.mid(start, at - start);
            }
            if (SectionName(line).toString().toCaseFolded() == folded) {
                start = at;
            }
        }
        at = end + 1;
    }
    return start >= 0 ? text.mid(start) : QString();
}

} // namespace

size_t TIniFile::TNameKey::Hash(QStringView name)
{
    // Made of the characters that fold to ASCII (nearly every one in a key name), so that
    // names equal without regard to case hash alike.
    size_t hash = 0xcbf29ce484222325ULL;
    for (const QChar c : name) {
        char32_t folded = c.unicode();
        if (folded >= 0x80) {
            folded = QChar::toCaseFolded(folded);
            if (folded >= 0x80) {
                continue;
            }
        }
        // ASCII letters to lower case without a branch.
        folded |= char32_t(folded - u'A' < 26u) << 5;
        hash = (hash ^ folded) * 0x100000001b3ULL;
    }
    return hash;
}

TIniFile::TLine TIniFile::OwnLine(const QString &key, const QString &value)
{
    TLine line;
    line.own = key + QLatin1Char('=') + value;
    line.text = line.own;
    line.key = line.text.first(key.size());
    line.value = line.text.sliced(key.size() + 1);
    return line;
}

TIniFile::~TIniFile()
{
    if (fAutoSave && fModified && !Save()) {
        qCWarning(lcOs) << "could not write back" << fFileName << ":" << fError;
    }
}

bool TIniFile::Load(const QString &fileName)
{
    return Load(fileName, QString());
}

bool TIniFile::LoadSection(const QString &fileName, const QString &section)
{
    return Load(fileName, section);
}

bool TIniFile::Load(const QString &fileName, const QString &onlySection)
{
    fFileName = fileName;
    fError.clear();
    fErrorCode = 0;
    QFile file(fileName);
    if (!file.exists()) {
        Clear();
        fModified = false;
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        Clear();
        fModified = false;
        SetError(ReadFailed, file.errorString());
        return false;
    }
    if (onlySection.isEmpty()) {
        TIniEncoding encoding = fEncoding;
        QString text = ReadText(file, encoding);
        fEncoding = encoding;
        LoadText(std::move(text));
        return true;
    }
    // The section sought is usually near the top of a large file: the file is read and
    // decoded in growing pieces of whole lines until the section is complete.
    const QString folded = Folded(onlySection);
    QByteArray bytes;
    for (qint64 head = 4096;; head *= 8) {
        const QByteArray piece = file.read(head - bytes.size());
        bytes += piece;
        const bool whole = piece.isEmpty() || file.atEnd();
        QString text = Decode(bytes, fEncoding);
        if (!whole) {
            text.truncate(text.lastIndexOf(QLatin1Char('\n')) + 1);
        }
        bool ended = false;
        QString section = SectionText(text, folded, ended);
        if (ended || whole) {
            LoadText(std::move(section));
            return true;
        }
    }
}

void TIniFile::LoadFromBytes(const QByteArray &bytes)
{
    LoadText(Decode(bytes, fEncoding));
}

void TIniFile::LoadText(QString text)
{
    fSections.clear();
    fModified = false;
    fText = std::move(text);
    Parse();
}

void TIniFile::Parse()
{
    const QStringView text(fText);
    const qsizetype firstBreak = text.indexOf(u'\n');
    const bool crlf = firstBreak < 0 || (firstBreak > 0 && text.at(firstBreak - 1) == u'\r');
    fLineBreak = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");

    // The lines of each section are counted first, so that the key table of a file of
    // thousands of lines is laid out in memory once rather than copied as it grows.
    std::vector<qsizetype> lineCounts(1, 0);
    ForEachLine(text, [&](QStringView line) {
        if (IsSectionHeader(line.trimmed())) {
            lineCounts.push_back(1);
        } else {
            ++lineCounts.back();
        }
    });
    fSections.reserve(lineCounts.size());
    // Where the current section's text starts in fText.
    qsizetype sectionStart = 0;
    const auto endSection = [&](const QChar *end) {
        TSection &section = fSections.back();
        section.loaded = text.sliced(sectionStart, end - text.data() - sectionStart);
        section.laidOut = section.loaded.isEmpty();
    };
    const auto startSection = [&](TSection section) {
        if (const qsizetype count = lineCounts.at(fSections.size()); count > 0) {
            section.values.reserve(count);
        }
        fSections.push_back(std::move(section));
    };
    startSection(TSection());
    ForEachLine(text, [&](QStringView line) {
        const QStringView trimmed = line.trimmed();
        if (IsSectionHeader(trimmed)) {
            endSection(line.data());
            sectionStart = line.data() - text.data();
            TSection section;
            section.name = SectionName(trimmed).toString();
            section.hasHeader = true;
            startSection(std::move(section));
            return;
        }
        QStringView key;
        QStringView value;
        if (SplitEntry(trimmed, key, value)) {
            const TNameKey name(key);
            QHash<TNameKey, QStringView> &values = fSections.back().values;
            if (!values.contains(name)) {
                values.insert(name, value);
            }
        }
    });
    endSection(text.data() + text.size());
}

void TIniFile::LayOut(const TSection &section)
{
    if (section.laidOut) {
        return;
    }
    section.laidOut = true;
    ForEachLine(section.loaded, [&](QStringView line) {
        TLine entry{line, {}, {}, {}};
        SplitEntry(line.trimmed(), entry.key, entry.value);
        section.lines.push_back(std::move(entry));
    });
}

QByteArray TIniFile::ToBytes() const
{
    QString text;
    for (const TSection &section : fSections) {
        if (!section.laidOut) {
            ForEachLine(section.loaded, [&](QStringView line) {
                text += line;
                text += fLineBreak;
            });
            continue;
        }
        for (const TLine &line : section.lines) {
            text += line.text;
            text += fLineBreak;
        }
    }
    switch (fEncoding) {
    case TIniEncoding::Ansi: {
        bool lossless = true;
        QByteArray bytes = UnicodeToAnsi(text, &lossless);
        if (lossless) {
            return bytes;
        }
        // A text the code page cannot hold would be lost: keep it as UTF-8 instead.
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    }
    case TIniEncoding::Utf8:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case TIniEncoding::Utf16LE: {
        QStringEncoder encoder(QStringConverter::Utf16LE);
        return QByteArray("\xFF\xFE") + QByteArray(encoder.encode(text));
    }
    case TIniEncoding::Utf16BE: {
        QStringEncoder encoder(QStringConverter::Utf16BE);
        return QByteArray("\xFE\xFF") + QByteArray(encoder.encode(text));
    }
    }
    return QByteArray();
}

bool TIniFile::Save()
{
    fError.clear();
    fErrorCode = 0;
    if (fFileName.isEmpty()) {
        SetError(NoFileName, QStringLiteral("no file name"));
        return false;
    }
    QSaveFile file(fFileName);
    if (!file.open(QIODevice::WriteOnly)) {
        SetError(WriteFailed, file.errorString());
        return false;
    }
    const QByteArray bytes = ToBytes();
    if (bytes.startsWith("\xEF\xBB\xBF") && fEncoding == TIniEncoding::Ansi) {
        fEncoding = TIniEncoding::Utf8;
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        SetError(WriteFailed, file.errorString());
        return false;
    }
    fModified = false;
    return true;
}

void TIniFile::SetEncoding(TIniEncoding encoding)
{
    if (encoding != fEncoding) {
        fEncoding = encoding;
        fModified = true;
    }
}

QStringList TIniFile::Sections() const
{
    QStringList names;
    for (const TSection &section : fSections) {
        if (section.hasHeader) {
            names.append(section.name);
        }
    }
    return names;
}

QStringList TIniFile::Keys(const QString &sectionName) const
{
    QStringList keys;
    const TSection *section = FindSection(sectionName);
    if (!section) {
        return keys;
    }
    LayOut(*section);
    for (const TLine &line : section->lines) {
        if (!line.key.isEmpty() && !keys.contains(line.key, Qt::CaseInsensitive)) {
            keys.append(line.key.toString());
        }
    }
    return keys;
}

bool TIniFile::SectionExists(const QString &section) const
{
    return FindSection(section) != nullptr;
}

bool TIniFile::ValueExists(const QString &sectionName, const QString &key) const
{
    const TSection *section = FindSection(sectionName);
    return section && section->values.contains(TNameKey{QStringView(key).trimmed()});
}

QString TIniFile::ReadString(const QString &sectionName, const QString &key,
                             const QString &defaultValue) const
{
    const TSection *section = FindSection(sectionName);
    if (!section) {
        return defaultValue;
    }
    const auto it = section->values.constFind(TNameKey{QStringView(key).trimmed()});
    return it == section->values.cend() ? defaultValue : it->toString();
}

int TIniFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    bool ok = false;
    const int value = ReadString(section, key).toInt(&ok);
    return ok ? value : defaultValue;
}

void TIniFile::WriteString(const QString &sectionName, const QString &key, const QString &value)
{
    if (key.trimmed().isEmpty()) {
        return;
    }
    QString oneLine = value;
    oneLine.replace(QLatin1String("\r\n"), QLatin1String(" "));
    oneLine.replace(QLatin1Char('\r'), QLatin1Char(' '));
    oneLine.replace(QLatin1Char('\n'), QLatin1Char(' '));

    TSection *section = FindSection(sectionName);
    if (!section) {
        // A new section starts after a blank line, as a person would write it.
        TSection &last = fSections.back();
        LayOut(last);
        if (!last.lines.empty() && !last.lines.back().text.trimmed().isEmpty()) {
            last.lines.push_back(TLine());
        }
        TSection added;
        added.name = sectionName.trimmed();
        added.hasHeader = true;
        TLine header;
        header.own = QLatin1Char('[') + added.name + QLatin1Char(']');
        header.text = header.own;
        added.lines.push_back(std::move(header));
        fSections.push_back(std::move(added));
        section = &fSections.back();
    }
    LayOut(*section);
    for (TLine &line : section->lines) {
        if (!line.key.isEmpty() && SameName(line.key, key)) {
            if (line.value != oneLine) {
                // The entry views the line's old text: it goes before that text does.
                section->values.remove(TNameKey{line.key});
                line = OwnLine(line.key.toString(), oneLine);
                section->values.insert(TNameKey{line.key}, line.value);
                fModified = true;
            }
            return;
        }
    }
    // After the section's last key, before the blank lines and comments that close it.
    auto insertAt = section->lines.end();
    for (auto it = section->lines.begin(); it != section->lines.end(); ++it) {
        if (!it->key.isEmpty() || it == section->lines.begin()) {
            insertAt = it + 1;
        }
    }
    const auto added = section->lines.insert(insertAt, OwnLine(key.trimmed(), oneLine));
    section->values.insert(TNameKey{added->key}, added->value);
    fModified = true;
}

void TIniFile::DeleteKey(const QString &sectionName, const QString &key)
{
    TSection *section = FindSection(sectionName);
    if (!section) {
        return;
    }
    // The entry views a line's text: it goes before the line does.
    section->values.remove(TNameKey{QStringView(key).trimmed()});
    LayOut(*section);
    std::erase_if(section->lines, [&](const TLine &line) {
        const bool match = !line.key.isEmpty() && SameName(line.key, key);
        fModified = fModified || match;
        return match;
    });
}

void TIniFile::EraseSection(const QString &sectionName)
{
    std::erase_if(fSections, [&](const TSection &section) {
        const bool match = section.hasHeader && SameName(section.name, sectionName);
        fModified = fModified || match;
        return match;
    });
}

void TIniFile::Clear()
{
    if (fSections.size() > 1
        || (!fSections.empty()
            && !(fSections.front().lines.empty() && fSections.front().loaded.isEmpty()))) {
        fModified = true;
    }
    fSections.clear();
    fSections.push_back(TSection());
    fText.clear();
}

TIniFile::TSection *TIniFile::FindSection(const QString &name)
{
    for (TSection &section : fSections) {
        if (section.hasHeader && SameName(section.name, name)) {
            return &section;
        }
    }
    return nullptr;
}

const TIniFile::TSection *TIniFile::FindSection(const QString &name) const
{
    return const_cast<TIniFile *>(this)->FindSection(name);
}

void TIniFile::SetError(int code, const QString &text)
{
    fErrorCode = code;
    fError = text;
}
