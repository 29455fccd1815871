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

bool SameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString Folded(const QString &key)
{
    return key.trimmed().toCaseFolded();
}

// The lines of the first section whose folded name is `folded`, its header included; empty
// when there is none. Lines are looked at without copying them.
QString SectionText(const QString &text, const QString &folded)
{
    qsizetype start = -1;
    qsizetype at = 0;
    while (at < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), at);
        if (end < 0) {
            end = text.size();
        }
        const QStringView line = QStringView(text).mid(at, end - at).trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            if (start >= 0) {
                return text.mid(start, at - start);
            }
            if (line.mid(1, line.size() - 2).trimmed().toString().toCaseFolded() == folded) {
                start = at;
            }
        }
        at = end + 1;
    }
    return start >= 0 ? text.mid(start) : QString();
}

} // namespace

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
    LoadFromBytes(file.readAll(), onlySection);
    return true;
}

void TIniFile::LoadFromBytes(const QByteArray &bytes)
{
    LoadFromBytes(bytes, QString());
}

void TIniFile::LoadFromBytes(const QByteArray &bytes, const QString &onlySection)
{
    fSections.clear();
    fModified = false;
    QString text = Decode(bytes, fEncoding);
    if (!onlySection.isEmpty()) {
        text = SectionText(text, Folded(onlySection));
    }

    const qsizetype firstBreak = text.indexOf(QLatin1Char('\n'));
    const bool crlf
        = firstBreak < 0 || (firstBreak > 0 && text.at(firstBreak - 1) == QLatin1Char('\r'));
    fLineBreak = crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");

    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast(); // the break that ends the last line
    }
    fSections.push_back(TSection());
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            TSection section;
            section.name = trimmed.mid(1, trimmed.size() - 2).trimmed();
            section.hasHeader = true;
            section.lines.push_back({line, QString(), QString()});
            fSections.push_back(std::move(section));
            continue;
        }
        TLine entry{line, QString(), QString()};
        const qsizetype eq = trimmed.indexOf(QLatin1Char('='));
        if (eq > 0 && !trimmed.startsWith(QLatin1Char(';'))) {
            entry.key = trimmed.left(eq).trimmed();
            entry.value = trimmed.mid(eq + 1).trimmed();
            QHash<QString, QString> &values = fSections.back().values;
            const QString folded = Folded(entry.key);
            if (!values.contains(folded)) {
                values.insert(folded, entry.value);
            }
        }
        fSections.back().lines.push_back(std::move(entry));
    }
}

QByteArray TIniFile::ToBytes() const
{
    QString text;
    for (const TSection &section : fSections) {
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
    for (const TLine &line : section->lines) {
        if (!line.key.isEmpty() && !keys.contains(line.key, Qt::CaseInsensitive)) {
            keys.append(line.key);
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
    return section && section->values.contains(Folded(key));
}

QString TIniFile::ReadString(const QString &sectionName, const QString &key,
                             const QString &defaultValue) const
{
    const TSection *section = FindSection(sectionName);
    if (!section) {
        return defaultValue;
    }
    const auto it = section->values.constFind(Folded(key));
    return it == section->values.cend() ? defaultValue : *it;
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
        if (!last.lines.empty() && !last.lines.back().text.trimmed().isEmpty()) {
            last.lines.push_back(TLine());
        }
        TSection added;
        added.name = sectionName.trimmed();
        added.hasHeader = true;
        added.lines.push_back({QLatin1Char('[') + added.name + QLatin1Char(']'), {}, {}});
        fSections.push_back(std::move(added));
        section = &fSections.back();
    }
    for (TLine &line : section->lines) {
        if (!line.key.isEmpty() && SameName(line.key, key)) {
            if (line.value != oneLine) {
                line.value = oneLine;
                line.text = line.key + QLatin1Char('=') + oneLine;
                section->values.insert(Folded(key), oneLine);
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
    const QString name = key.trimmed();
    section->lines.insert(insertAt, {name + QLatin1Char('=') + oneLine, name, oneLine});
    section->values.insert(Folded(name), oneLine);
    fModified = true;
}

void TIniFile::DeleteKey(const QString &sectionName, const QString &key)
{
    TSection *section = FindSection(sectionName);
    if (!section) {
        return;
    }
    std::erase_if(section->lines, [&](const TLine &line) {
        const bool match = !line.key.isEmpty() && SameName(line.key, key);
        fModified = fModified || match;
        return match;
    });
    section->values.remove(Folded(key));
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
    if (fSections.size() > 1 || (!fSections.empty() && !fSections.front().lines.empty())) {
        fModified = true;
    }
    fSections.clear();
    fSections.push_back(TSection());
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
