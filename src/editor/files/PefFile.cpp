#include "editor/files/PefFile.h"

#include "platform/os/TextFill.h"
#include "settings/RVALocalize.h"

#include <QFile>
#include <QSaveFile>
#include <array>
#include <pugixml.hpp>

namespace {

const char PefNamespace[] = "http://www.daisy.org/ns/2008/pef";
const char DcNamespace[] = "http://purl.org/dc/elements/1.1/";
const char PefFormat[] = "application/x-pef+xml";
const char PefIdentifier[] = "org.pef-format.00001";

constexpr char16_t FormFeed = 0x000C;
constexpr char16_t EmptyCell = 0x2800;
constexpr char16_t LastCell = 0x28FF;

// One Dublin Core element of the head: its name in the file, the field it carries, and the
// text written when that field is empty (none for the date, which is today's).
struct TDcAccess
{
    const char *name;
    const QString &(TPEFDocInfo::*get)() const;
    void (TPEFDocInfo::*set)(const QString &);
    const char *defaultText;
};

const char DefaultDescription[]
    = "This Braille was transcribed and laid out on pages with Tavren Braille.";

const std::array<TDcAccess, 13> &DcElements()
{
    static const std::array<TDcAccess, 13> elements{{
        {"dc:subject", &TPEFDocInfo::Subject, &TPEFDocInfo::SetSubject, "General"},
        {"dc:title", &TPEFDocInfo::Title, &TPEFDocInfo::SetTitle,
         "PEF doc exported by Tavren Braille"},
        {"dc:creator", &TPEFDocInfo::Author, &TPEFDocInfo::SetAuthor, "Tavren"},
        {"dc:date", &TPEFDocInfo::ModifiedDate, &TPEFDocInfo::SetModifiedDate, nullptr},
        {"dc:description", &TPEFDocInfo::Comments, &TPEFDocInfo::SetComments, DefaultDescription},
        {"dc:publisher", &TPEFDocInfo::Publisher, &TPEFDocInfo::SetPublisher,
         "Tavren Works (TVWK)"},
        {"dc:contributor", &TPEFDocInfo::Contributor, &TPEFDocInfo::SetContributor,
         "Tavren Works (TVWK)"},
        {"dc:type", &TPEFDocInfo::DocType, &TPEFDocInfo::SetDocType, "Braille"},
        {"dc:source", &TPEFDocInfo::Source, &TPEFDocInfo::SetSource, "Public"},
        {"dc:rights", &TPEFDocInfo::Rights, &TPEFDocInfo::SetRights, "TVWK"},
        {"dc:language", &TPEFDocInfo::Language, &TPEFDocInfo::SetLanguage, "en-us"},
        {"dc:relation", &TPEFDocInfo::Relation, &TPEFDocInfo::SetRelation, "NA"},
        {"dc:coverage", &TPEFDocInfo::Coverage, &TPEFDocInfo::SetCoverage, "NA"},
    }};
    return elements;
}

bool IsXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
           || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Element text for the file: the three predefined entities for "&", "<" and ">", every line
// end as CR LF like the file's own lines, and no character XML does not allow (they could
// not be read back).
QString EscapeText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const QList<uint> chars = text.toUcs4();
    for (qsizetype i = 0; i < chars.size(); ++i) {
        const char32_t c = chars.at(i);
        switch (c) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '\r':
            if (i + 1 < chars.size() && chars.at(i + 1) == '\n') {
                ++i;
            }
            out += QLatin1String("\r\n");
            break;
        case '\n':
            out += QLatin1String("\r\n");
            break;
        default:
            if (IsXmlChar(c)) {
                const char32_t one[1] = {c};
                out += QString::fromUcs4(one, 1);
            }
        }
    }
    return out;
}

bool IsBlankOrControl(QChar c)
{
    return c.unicode() <= 0x20;
}

std::string_view LocalName(const char *name)
{
    const std::string_view full(name);
    const auto colon = full.find(':');
    return colon == std::string_view::npos ? full : full.substr(colon + 1);
}

// The line (from 1) of a byte offset into the parsed buffer.
int LineAt(const QByteArray &bytes, qptrdiff offset)
{
    if (offset < 0) {
        return 0;
    }
    const qsizetype end = std::min<qsizetype>(offset, bytes.size());
    return int(QByteArrayView(bytes.constData(), end).count('\n')) + 1;
}

// The node after `node` in document order, stopping at the end of `top`'s content; its
// children are skipped when `enter` is false. A loop rather than recursion: a hostile file
// may nest elements as deep as its size allows, deeper than any stack.
pugi::xml_node NextNode(pugi::xml_node node, const pugi::xml_node &top, bool enter)
{
    if (enter && node.first_child()) {
        return node.first_child();
    }
    for (; node && node != top; node = node.parent()) {
        if (const pugi::xml_node sibling = node.next_sibling()) {
            return sibling;
        }
    }
    return pugi::xml_node();
}

// All character data inside an element, comments and processing instructions left out.
void CollectText(const pugi::xml_node &element, std::string &text)
{
    for (pugi::xml_node node = element.first_child(); node;
         node = NextNode(node, element, node.type() == pugi::node_element)) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            text += node.value();
        }
    }
}

QString NodeText(const pugi::xml_node &node)
{
    std::string text;
    CollectText(node, text);
    return NormalizePefText(QString::fromUtf8(text));
}

bool ReadCount(const pugi::xml_node &volume, const char *name, int &value)
{
    bool ok = false;
    value = QString::fromUtf8(volume.attribute(name).value()).trimmed().toInt(&ok, 10);
    return ok && value > 0;
}

// What one pass over the tree finds; applied to the caller's records only when whole.
struct TPefContent
{
    TPEFDocInfo info;
    QStringList rows;
    bool hasVolume = false;
    pugi::xml_node badVolume;
};

void Walk(const pugi::xml_node &top, TPefContent &content)
{
    for (pugi::xml_node node = top.first_child(); node;) {
        if (node.type() != pugi::node_element) {
            node = NextNode(node, top, false);
            continue;
        }
        const std::string_view name(node.name());
        const std::string_view local = LocalName(node.name());
        if (local == "row") {
            content.rows.append(NodeText(node));
            node = NextNode(node, top, false);
            continue;
        }
        if (local == "volume") {
            TBraillePaper paper;
            if (!ReadCount(node, "cols", paper.cpl) || !ReadCount(node, "rows", paper.lpp)) {
                content.badVolume = node;
                return;
            }
            content.info.SetPaperSize(paper);
            content.hasVolume = true;
        } else if (name.starts_with("dc:")) {
            for (const TDcAccess &element : DcElements()) {
                if (name == element.name) {
                    (content.info.*element.set)(NodeText(node));
                    break;
                }
            }
        }
        node = NextNode(node, top, true);
    }
}

} // namespace

QString NormalizePefText(const QString &text)
{
    auto isSpace = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    QString out;
    out.reserve(text.size());
    bool pendingBlank = false;
    for (const QChar c : text) {
        if (isSpace(c)) {
            pendingBlank = !out.isEmpty();
            continue;
        }
        if (pendingBlank) {
            out += u' ';
            pendingBlank = false;
        }
        out += c;
    }
    return out;
}

void TPefFile::FillDefaults(TPEFDocInfo &info) const
{
    for (const TDcAccess &element : DcElements()) {
        if (!(info.*element.get)().isEmpty()) {
            continue;
        }
        if (element.defaultText) {
            (info.*element.set)(QString::fromUtf8(element.defaultText));
        } else {
            const QDate today = fToday.isValid() ? fToday : QDate::currentDate();
            (info.*element.set)(today.toString(QStringLiteral("yyyy-MM-dd")));
        }
    }
}

QString TPefFile::RowCells(const QString &text) const
{
    if (std::all_of(text.begin(), text.end(), IsBlankOrControl)) {
        return QString();
    }
    QString row = text.startsWith(QChar(FormFeed)) ? text.mid(1) : text;
    for (QChar &c : row) {
        if (IsBlankOrControl(c)) {
            c = u' ';
        }
    }
    if (fCellConverter) {
        row = fCellConverter(row);
    }
    QString cells;
    cells.reserve(row.size());
    for (qsizetype i = 0; i < row.size(); ++i) {
        const char16_t c = row.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < row.size() && row.at(i + 1).isLowSurrogate()) {
            ++i; // one character outside the Braille block: one empty cell
        }
        cells += QChar(c >= EmptyCell && c <= LastCell ? c : EmptyCell);
    }
    return cells;
}

QByteArray TPefFile::Build(const TPEFDocInfo &docInfo, const QStringList &rows)
{
    fError.clear();
    TPEFDocInfo info = docInfo;
    FillDefaults(info);
    const TBraillePaper paper = info.PaperSize();
    if (paper.cpl < 1) {
        fError = GetLocalizedText("tvam_msg_CellsPerLineTooSmall",
                                  "Cells per line must be at least 1.");
        return QByteArray();
    }
    if (paper.lpp < 1) {
        fError = GetLocalizedText("tvam_msg_LinesPerPageTooSmall",
                                  "Lines per page must be at least 1.");
        return QByteArray();
    }

    QString out;
    auto line = [&out](int indent, const QString &text) {
        out += QString(indent, u' ');
        out += text;
        out += QLatin1String("\r\n");
    };
    line(0, QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    line(0,
         QStringLiteral("<pef version=\"2008-1\" xmlns=\"%1\">").arg(QLatin1String(PefNamespace)));
    line(2, QStringLiteral("<head>"));
    line(4, QStringLiteral("<meta xmlns:dc=\"%1\">").arg(QLatin1String(DcNamespace)));
    auto element = [&line](const char *name, const QString &text) {
        const QString tag = QLatin1String(name);
        line(6, QLatin1Char('<') + tag + QLatin1Char('>') + EscapeText(text) + QLatin1String("</")
                    + tag + QLatin1Char('>'));
    };
    for (const TDcAccess &dc : DcElements()) {
        element(dc.name, (info.*dc.get)());
    }
    element("dc:format", QLatin1String(PefFormat));
    element("dc:identifier", QLatin1String(PefIdentifier));
    line(4, QStringLiteral("</meta>"));
    line(2, QStringLiteral("</head>"));
    line(2, QStringLiteral("<body>"));
    line(4, QStringLiteral("<volume cols=\"%1\" rows=\"%2\" rowgap=\"0\" duplex=\"true\">")
                .arg(paper.cpl)
                .arg(paper.lpp));
    line(6, QStringLiteral("<section>"));
    // A section holds at least one page, and a page at least one row.
    const QStringList pageRows = rows.isEmpty() ? QStringList{QString()} : rows;
    for (qsizetype i = 0; i < pageRows.size(); ++i) {
        if (i % paper.lpp == 0) {
            line(8, QStringLiteral("<page>"));
        }
        const QString cells = RowCells(pageRows.at(i));
        line(10, cells.isEmpty() ? QStringLiteral("<row/>")
                                 : QStringLiteral("<row>") + cells + QStringLiteral("</row>"));
        if ((i + 1) % paper.lpp == 0) {
            line(8, QStringLiteral("</page>"));
        }
    }
    if (pageRows.size() % paper.lpp != 0) {
        line(8, QStringLiteral("</page>"));
    }
    line(6, QStringLiteral("</section>"));
    line(4, QStringLiteral("</volume>"));
    line(2, QStringLiteral("</body>"));
    line(0, QStringLiteral("</pef>"));
    return out.toUtf8();
}

bool TPefFile::Save(const QString &fileName, const TPEFDocInfo &info, const QStringList &rows)
{
    const QByteArray bytes = Build(info, rows);
    return !bytes.isEmpty() && WriteFile(fileName, bytes);
}

bool TPefFile::WriteFile(const QString &fileName, const QByteArray &bytes)
{
    fError.clear();
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        fError
            = GetLocalizedText("tvam_msg_XmlFileNotWritten", "The file %s could not be written: %s",
                               {fileName, file.errorString()});
        return false;
    }
    return true;
}

bool TPefFile::Load(const QString &fileName, TPEFDocInfo &info, QStringList &rows)
{
    fError.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        fError = GetLocalizedText("tvam_msg_XmlFileNotRead", "The file %s could not be read: %s",
                                  {fileName, file.errorString()});
        return false;
    }
    if (file.size() > MaxFileSize) {
        fError = GetLocalizedText(
            "tvam_msg_XmlFileNotRead", "The file %s could not be read: %s",
            {fileName, GetLocalizedText("tvam_msg_FileTooLarge", "it is larger than %s MiB",
                                        {QString::number(MaxFileSize / (1024 * 1024))})});
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        fError = GetLocalizedText("tvam_msg_XmlFileNotRead", "The file %s could not be read: %s",
                                  {fileName, file.errorString()});
        return false;
    }
    return Parse(bytes, fileName, info, rows);
}

bool TPefFile::Parse(const QByteArray &bytes, const QString &fileName, TPEFDocInfo &info,
                     QStringList &rows)
{
    fError.clear();
    auto fail = [&](const QString &reason) {
        fError = GetLocalizedText("tvam_msg_XmlFileNotRead", "The file %s could not be read: %s",
                                  {fileName, reason});
        return false;
    };
    if (bytes.size() > MaxFileSize) {
        return fail(GetLocalizedText("tvam_msg_FileTooLarge", "it is larger than %s MiB",
                                     {QString::number(MaxFileSize / (1024 * 1024))}));
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(bytes.constData(), size_t(bytes.size()));
    if (!parsed) {
        fError = GetLocalizedText(
            "tvam_msg_XmlFileMalformed", "The file %s is not well-formed XML: %s",
            {fileName, GetLocalizedText("tvam_msg_XmlErrorAtLine", "line %s: %s",
                                        {QString::number(LineAt(bytes, parsed.offset)),
                                         QString::fromUtf8(parsed.description())})});
        return false;
    }
    const pugi::xml_node root = doc.document_element();
    if (LocalName(root.name()) != "pef") {
        return fail(GetLocalizedText("tvam_msg_PefNotPef", "it is not a PEF file"));
    }
    TPefContent content;
    content.info = info;
    Walk(doc, content);
    if (content.badVolume) {
        return fail(
            GetLocalizedText("tvam_msg_PefBadVolume",
                             "line %s: the volume's cells per line (cols) or lines per page "
                             "(rows) are missing or not a whole number above 0",
                             {QString::number(LineAt(bytes, content.badVolume.offset_debug()))}));
    }
    if (!content.hasVolume) {
        return fail(GetLocalizedText("tvam_msg_PefNoVolume", "it holds no volume"));
    }
    info = content.info;
    rows = content.rows;
    return true;
}
