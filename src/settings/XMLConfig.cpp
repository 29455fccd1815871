#include "settings/XMLConfig.h"

#include "settings/internal/SettingsLog.h"
#include "settings/internal/SettingsText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <cstring>

namespace {

// White space, comments and line ends are kept as nodes so that a saved file keeps its
// layout. Line ends are not normalized: a CR LF file stays CR LF. The fragment mode keeps the
// white space outside the root element (after the declaration, at the end of the file); the
// single root element is checked after parsing.
constexpr unsigned kParseOptions
    = (pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration | pugi::parse_doctype
       | pugi::parse_pi | pugi::parse_comments | pugi::parse_fragment)
      & ~pugi::parse_eol;

// Raw output writes the nodes as they are, without indentation of its own; the declaration
// node read from the file is written back by itself.
constexpr unsigned kSaveOptions = pugi::format_raw | pugi::format_no_declaration;

class TByteWriter : public pugi::xml_writer
{
public:
    void write(const void *data, size_t size) override
    {
        fBytes.append(static_cast<const char *>(data), static_cast<qsizetype>(size));
    }
    QByteArray fBytes;
};

bool IsBlank(const char *text)
{
    for (const char *p = text; *p; ++p) {
        if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') {
            return false;
        }
    }
    return true;
}

bool IsIndentText(pugi::xml_node node)
{
    return node && node.type() == pugi::node_pcdata && IsBlank(node.value());
}

// The indentation of a node: the white space after the last line break before it.
QString IndentOf(pugi::xml_node node)
{
    const pugi::xml_node before = node.previous_sibling();
    if (!IsIndentText(before)) {
        return {};
    }
    const QString text = QString::fromUtf8(before.value());
    const qsizetype lineEnd
        = std::max(text.lastIndexOf(QLatin1Char('\n')), text.lastIndexOf(QLatin1Char('\r')));
    return text.mid(lineEnd + 1);
}

bool AttributeMatches(pugi::xml_node child, const QString &value, const QString &attr)
{
    if (attr.isEmpty()) {
        for (pugi::xml_attribute a = child.first_attribute(); a; a = a.next_attribute()) {
            if (EqualsIgnoringAsciiCase(QString::fromUtf8(a.value()), value)) {
                return true;
            }
        }
        return false;
    }
    const pugi::xml_attribute a = child.attribute(attr.toUtf8().constData());
    return a && EqualsIgnoringAsciiCase(QString::fromUtf8(a.value()), value);
}

int PositionOf(pugi::xml_node node)
{
    int index = 0;
    for (pugi::xml_node n = node.previous_sibling(); n; n = n.previous_sibling()) {
        ++index;
    }
    return index;
}

bool HasBom(const QByteArray &bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE")
           || bytes.startsWith("\xFE\xFF");
}

bool IsNameStartChar(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool IsNameChar(QChar c)
{
    return IsNameStartChar(c) || c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.')
           || c.isMark() || c.unicode() == 0x00B7;
}

bool IsHex(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
           || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
           || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

} // namespace

TXMLConfig::TXMLConfig() = default;

TXMLConfig::~TXMLConfig()
{
    if (fAutoSave && fModified && fLoaded && !SaveToFile()) {
        qCWarning(lcSettings) << "auto-save failed:" << fError;
    }
}

void TXMLConfig::Reset()
{
    fChildIndex.clear();
    fDocument.reset();
    fFileName.clear();
    fLoaded = false;
    fModified = false;
    fBom = false;
    fEncoding = pugi::encoding_utf8;
}

void TXMLConfig::SetError(TErrorCode code, const QString &text)
{
    fErrorCode = code;
    fError = text;
    if (code != xeNone) {
        qCInfo(lcSettings) << text;
    }
}

bool TXMLConfig::LoadFromFile(const QString &fileName)
{
    Reset();
    SetError(xeNone, {});
    const QFileInfo info(fileName);
    if (fileName.isEmpty() || !info.exists() || info.isDir()) {
        SetError(xeFileNotFound,
                 LocalizedError("tvam_msg_XmlFileNotFound", "The file %s does not exist.",
                                {QDir::toNativeSeparators(fileName)}));
        return false;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        SetError(xeReadFailed,
                 LocalizedError("tvam_msg_XmlFileNotRead", "The file %s could not be read: %s",
                                {QDir::toNativeSeparators(fileName), file.errorString()}));
        return false;
    }
    const QByteArray bytes = file.readAll();
    const pugi::xml_parse_result result = fDocument.load_buffer(
        bytes.constData(), static_cast<size_t>(bytes.size()), kParseOptions, pugi::encoding_auto);
    QString reason;
    if (!result) {
        reason = QStringLiteral("%1 (offset %2)")
                     .arg(QString::fromUtf8(result.description()))
                     .arg(result.offset);
    } else {
        int elements = 0;
        for (pugi::xml_node n = fDocument.first_child(); n; n = n.next_sibling()) {
            if (n.type() == pugi::node_element) {
                ++elements;
            } else if ((n.type() == pugi::node_pcdata && !IsBlank(n.value()))
                       || n.type() == pugi::node_cdata) {
                reason = QStringLiteral("text outside the root element");
            }
        }
        if (elements != 1 && reason.isEmpty()) {
            reason = elements == 0 ? QStringLiteral("no root element")
                                   : QStringLiteral("more than one root element");
        }
    }
    if (!reason.isEmpty()) {
        fDocument.reset();
        SetError(xeMalformed, LocalizedError("tvam_msg_XmlFileMalformed",
                                             "The file %s is not well-formed XML: %s",
                                             {QDir::toNativeSeparators(fileName), reason}));
        return false;
    }
    fFileName = fileName;
    fLoaded = true;
    fBom = HasBom(bytes);
    fEncoding = result.encoding;
    return true;
}

bool TXMLConfig::SaveToFile(const QString &fileName)
{
    SetError(xeNone, {});
    if (!fLoaded) {
        SetError(xeNothingLoaded,
                 LocalizedError("tvam_msg_XmlNothingLoaded", "No XML file is loaded."));
        return false;
    }
    const QString target = fileName.isEmpty() ? fFileName : fileName;
    TByteWriter writer;
    fDocument.save(writer, "", kSaveOptions | (fBom ? pugi::format_write_bom : 0u), fEncoding);

    // Written beside the old file and renamed over it, so a failed write leaves it intact.
    QSaveFile file(target);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly) || file.write(writer.fBytes) != writer.fBytes.size()
        || !file.commit()) {
        SetError(xeWriteFailed,
                 LocalizedError("tvam_msg_XmlFileNotWritten",
                                "The file %s could not be written: %s",
                                {QDir::toNativeSeparators(target), file.errorString()}));
        return false;
    }
    if (QFileInfo(target) == QFileInfo(fFileName)) {
        fModified = false;
    }
    return true;
}

pugi::xml_node TXMLConfig::FindNode(const QString &path, bool createNode)
{
    if (!fLoaded || path.isEmpty()) {
        return {};
    }
    pugi::xml_node node = fDocument.document_element();
    if (!node) {
        return {};
    }
    // The steps are looked at where they stand: the settings are read through thousands of
    // paths at start-up.
    const auto steps = QStringView(path).tokenize(u'/');
    // A path with a step that can't be an element name creates nothing, not even its head.
    if (createNode) {
        for (const QStringView step : steps) {
            if (!IsValidXmlName(step.toString())) {
                qCWarning(lcSettings) << "not an XML element name:" << step << "in" << path;
                createNode = false;
                break;
            }
        }
    }
    for (const QStringView step : steps) {
        const QByteArray name = step.toUtf8();
        pugi::xml_node found;
        if (!name.isEmpty()) {
            found = ChildNamed(node, name);
        }
        if (!found) {
            if (!createNode) {
                return {};
            }
            found = AppendElement(node, step.toString());
            if (!found) {
                return {};
            }
        }
        node = found;
    }
    return node;
}

QString TXMLConfig::GetAttribute(const QString &path, const QString &attr, const QString &def)
{
    const pugi::xml_node node = FindNode(path);
    if (!node) {
        return def;
    }
    const pugi::xml_attribute a = node.attribute(attr.toUtf8().constData());
    return a ? QString::fromUtf8(a.value()) : QString();
}

int TXMLConfig::GetAttribute(const QString &path, const QString &attr, int def)
{
    const QString text = GetAttribute(path, attr, QString());
    if (EqualsIgnoringAsciiCase(text, QStringLiteral("true"))) {
        return 1;
    }
    if (EqualsIgnoringAsciiCase(text, QStringLiteral("false"))) {
        return 0;
    }
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : def;
}

bool TXMLConfig::GetAttribute(const QString &path, const QString &attr, bool def)
{
    const QString text = GetAttribute(path, attr, QString());
    if (EqualsIgnoringAsciiCase(text, QStringLiteral("true"))) {
        return true;
    }
    if (EqualsIgnoringAsciiCase(text, QStringLiteral("false"))) {
        return false;
    }
    return def;
}

void TXMLConfig::SetAttribute(const QString &path, const QString &attr, const QString &value)
{
    if (!fLoaded || attr.isEmpty()) {
        return;
    }
    pugi::xml_node node = FindNode(path, true);
    if (!node) {
        return;
    }
    const QByteArray name = attr.toUtf8();
    const QByteArray text = value.toUtf8();
    pugi::xml_attribute a = node.attribute(name.constData());
    if (!a) {
        a = node.append_attribute(name.constData());
    } else if (std::strcmp(a.value(), text.constData()) == 0) {
        return;
    }
    a.set_value(text.constData());
    fModified = true;
}

void TXMLConfig::SetAttribute(const QString &path, const QString &attr, int value)
{
    SetAttribute(path, attr, QString::number(value));
}

void TXMLConfig::SetAttribute(const QString &path, const QString &attr, bool value)
{
    SetAttribute(path, attr, value ? QStringLiteral("True") : QStringLiteral("False"));
}

int TXMLConfig::DeleteKey(const QString &path)
{
    pugi::xml_node node = FindNode(path);
    if (!node) {
        return -1;
    }
    const int index = PositionOf(node);
    fChildIndex.clear();
    node.parent().remove_child(node);
    fModified = true;
    return index;
}

int TXMLConfig::DeleteKey(const QString &path, const QString &value, const QString &attr)
{
    pugi::xml_node list = FindNode(path);
    if (!list) {
        return -1;
    }
    int index = 0;
    for (pugi::xml_node c = list.first_child(); c; c = c.next_sibling(), ++index) {
        if (c.type() == pugi::node_element && AttributeMatches(c, value, attr)) {
            fChildIndex.clear();
            list.remove_child(c);
            fModified = true;
            return index;
        }
    }
    return -1;
}

pugi::xml_node TXMLConfig::FindAttribute(const QString &path, const QString &value,
                                         const QString &attr)
{
    const pugi::xml_node list = FindNode(path, true);
    for (pugi::xml_node c = list.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element && AttributeMatches(c, value, attr)) {
            return c;
        }
    }
    return {};
}

QList<pugi::xml_node> TXMLConfig::ChildElements(pugi::xml_node node)
{
    QList<pugi::xml_node> result;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element) {
            result.append(c);
        }
    }
    return result;
}

QString TXMLConfig::NodeName(pugi::xml_node node)
{
    return QString::fromUtf8(node.name());
}

QString TXMLConfig::NodeAttribute(pugi::xml_node node, const QString &attr)
{
    return QString::fromUtf8(node.attribute(attr.toUtf8().constData()).value());
}

QString TXMLConfig::LineBreak() const
{
    // The first line break inside the root element tells the file's convention; else the
    // one after the declaration. No line break at all: the file is written on one line.
    const auto hasBreak = [](pugi::xml_node n) {
        return n.type() == pugi::node_pcdata && std::strchr(n.value(), '\n');
    };
    pugi::xml_node found = fDocument.document_element().find_node(hasBreak);
    for (pugi::xml_node n = fDocument.first_child(); !found && n; n = n.next_sibling()) {
        if (hasBreak(n)) {
            found = n;
        }
    }
    if (!found) {
        return {};
    }
    return std::strstr(found.value(), "\r\n") ? QStringLiteral("\r\n") : QStringLiteral("\n");
}

QString TXMLConfig::IndentUnit() const
{
    // The step between the root element and its children; two spaces when it can't be told.
    const pugi::xml_node root = fDocument.document_element();
    for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element) {
            const QString indent = IndentOf(c).mid(IndentOf(root).size());
            if (!indent.isEmpty()) {
                return indent;
            }
            break;
        }
    }
    return QStringLiteral("  ");
}

pugi::xml_node TXMLConfig::ChildNamed(pugi::xml_node parent, const QByteArray &name)
{
    auto indexed = fChildIndex.find(parent.internal_object());
    if (indexed == fChildIndex.end()) {
        QHash<QByteArray, pugi::xml_node> children;
        for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
            if (c.type() == pugi::node_element && !children.contains(QByteArray(c.name()))) {
                children.insert(QByteArray(c.name()), c);
            }
        }
        indexed = fChildIndex.emplace(parent.internal_object(), std::move(children)).first;
    }
    return indexed->second.value(name);
}

pugi::xml_node TXMLConfig::AppendElement(pugi::xml_node parent, const QString &name)
{
    if (!parent || !IsValidXmlName(name)) {
        return {};
    }
    fModified = true;
    const QByteArray utf8 = name.toUtf8();
    const pugi::xml_node element = InsertElement(parent, utf8);
    if (const auto indexed = fChildIndex.find(parent.internal_object());
        indexed != fChildIndex.end() && !indexed->second.contains(utf8)) {
        indexed->second.insert(utf8, element);
    }
    return element;
}

pugi::xml_node TXMLConfig::InsertElement(pugi::xml_node parent, const QByteArray &utf8)
{
    const QString lineBreak = fAutoIndent ? LineBreak() : QString();
    if (lineBreak.isEmpty()) {
        return parent.append_child(utf8.constData());
    }

    pugi::xml_node lastElement;
    for (pugi::xml_node c = parent.last_child(); c; c = c.previous_sibling()) {
        if (c.type() == pugi::node_element) {
            lastElement = c;
            break;
        }
    }
    if (lastElement) {
        // Indented like the last sibling, right after it; a parent whose children stand on
        // one line gets the new child on that line too.
        const pugi::xml_node before = lastElement.previous_sibling();
        if (!IsIndentText(before)) {
            return parent.append_child(utf8.constData());
        }
        pugi::xml_node space = parent.insert_child_after(pugi::node_pcdata, lastElement);
        space.set_value(before.value());
        return parent.insert_child_after(utf8.constData(), space);
    }

    // The first child: one step deeper than the parent, and the closing tag on a line of its own.
    const QString parentIndent = IndentOf(parent);
    bool onlySpace = true;
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
        onlySpace = onlySpace && IsIndentText(c);
    }
    if (onlySpace) {
        while (parent.first_child()) {
            parent.remove_child(parent.first_child());
        }
    } else if (IsIndentText(parent.last_child())) {
        parent.remove_child(parent.last_child());
    }
    const QByteArray open = (lineBreak + parentIndent + IndentUnit()).toUtf8();
    const QByteArray close = (lineBreak + parentIndent).toUtf8();
    parent.append_child(pugi::node_pcdata).set_value(open.constData());
    pugi::xml_node element = parent.append_child(utf8.constData());
    parent.append_child(pugi::node_pcdata).set_value(close.constData());
    return element;
}

void TXMLConfig::RemoveNode(pugi::xml_node node)
{
    pugi::xml_node parent = node.parent();
    if (!node || !parent || node == fDocument.document_element()) {
        return;
    }
    // The white space that indents the node goes with it; for a first child that is the
    // space before the next sibling, for an only child the space before it, so the closing
    // tag keeps its own indentation.
    const pugi::xml_node before = node.previous_sibling();
    const pugi::xml_node after = node.next_sibling();
    if (IsIndentText(before) && before.previous_sibling()) {
        parent.remove_child(before);
    } else if (IsIndentText(before) && IsIndentText(after) && after.next_sibling()) {
        parent.remove_child(after);
    } else if (IsIndentText(before)) {
        parent.remove_child(before);
    }
    fChildIndex.clear();
    parent.remove_child(node);
    fModified = true;
}

void TXMLConfig::RemoveAllChildren(pugi::xml_node node)
{
    if (!node || !node.first_child()) {
        return;
    }
    fChildIndex.clear();
    while (node.first_child()) {
        node.remove_child(node.first_child());
    }
    fModified = true;
}

QString EncodeXmlName(const QString &name)
{
    QString result;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        const bool escapeUnderscore
            = c == QLatin1Char('_') && i + 1 < name.size() && name.at(i + 1) == QLatin1Char('x');
        const bool valid = i == 0 ? IsNameStartChar(c) : IsNameChar(c);
        if (valid && !escapeUnderscore) {
            result += c;
        } else {
            result
                += QLatin1String("_x")
                   + QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0'))
                   + QLatin1Char('_');
        }
    }
    return result;
}

QString DecodeXmlName(const QString &elementName)
{
    QString result;
    for (qsizetype i = 0; i < elementName.size(); ++i) {
        if (elementName.at(i) == QLatin1Char('_') && i + 6 < elementName.size()
            && elementName.at(i + 1) == QLatin1Char('x')
            && elementName.at(i + 6) == QLatin1Char('_') && IsHex(elementName.at(i + 2))
            && IsHex(elementName.at(i + 3)) && IsHex(elementName.at(i + 4))
            && IsHex(elementName.at(i + 5))) {
            result += QChar(static_cast<char16_t>(elementName.mid(i + 2, 4).toUInt(nullptr, 16)));
            i += 6;
        } else {
            result += elementName.at(i);
        }
    }
    return result;
}

bool IsValidXmlName(const QString &name)
{
    if (name.isEmpty() || !IsNameStartChar(name.at(0))) {
        return false;
    }
    for (const QChar c : name) {
        if (!IsNameChar(c)) {
            return false;
        }
    }
    return true;
}

QString GetHomeFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) {
        folder.chop(1);
    }
    return folder;
}

QString GetTempFolder()
{
    QString folder = QDir::tempPath();
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    return folder;
}

QString TempFilePath(const QString &name, QString *error)
{
    if (!name.isEmpty()) {
        return GetTempFolder() + name;
    }
    QTemporaryFile file(GetTempFolder() + QStringLiteral("tvb-XXXXXX.tmp"));
    file.setAutoRemove(false);
    if (!file.open()) {
        if (error) {
            *error = LocalizedError("tvam_msg_TempFileNotCreated",
                                    "No temporary file could be made: %s", {file.errorString()});
        }
        return {};
    }
    return file.fileName();
}
