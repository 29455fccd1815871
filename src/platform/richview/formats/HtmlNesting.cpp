#include "platform/richview/formats/HtmlNesting.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <vector>

namespace {

// Elements as the importer tells them apart when it finds their parent; every other name
// simply nests.
enum class TElementKind {
    Other,
    Void,         // br, img, hr, meta: never a parent
    Paragraph,    // p: a paragraph right inside a paragraph ends it
    ListItem,     // li: likewise
    Cell,         // td, th: only in a row
    Row,          // tr: only in a table or a table section
    TableSection, // thead, tbody, tfoot, caption: only in a table
    Table,
    DefinitionList,
    DefinitionPart, // dd, dt: only in a definition list
    Head,
    Body, // body, qt: anywhere but in the head
    Script,
    Count
};

TElementKind KindOf(const QString &name)
{
    static const std::pair<const char *, TElementKind> kinds[] = {
        {"br", TElementKind::Void},
        {"img", TElementKind::Void},
        {"hr", TElementKind::Void},
        {"meta", TElementKind::Void},
        {"p", TElementKind::Paragraph},
        {"li", TElementKind::ListItem},
        {"td", TElementKind::Cell},
        {"th", TElementKind::Cell},
        {"tr", TElementKind::Row},
        {"thead", TElementKind::TableSection},
        {"tbody", TElementKind::TableSection},
        {"tfoot", TElementKind::TableSection},
        {"caption", TElementKind::TableSection},
        {"table", TElementKind::Table},
        {"dl", TElementKind::DefinitionList},
        {"dd", TElementKind::DefinitionPart},
        {"dt", TElementKind::DefinitionPart},
        {"head", TElementKind::Head},
        {"body", TElementKind::Body},
        {"qt", TElementKind::Body},
        {"script", TElementKind::Script},
    };
    for (const auto &[text, kind] : kinds) {
        if (name == QLatin1String(text)) {
            return kind;
        }
    }
    return TElementKind::Other;
}

// Whether an element of `kind` may be a child of one of `parent`.
bool AllowedIn(TElementKind kind, TElementKind parent)
{
    switch (kind) {
    case TElementKind::Cell:
        return parent == TElementKind::Row;
    case TElementKind::Row:
        return parent == TElementKind::Table || parent == TElementKind::TableSection;
    case TElementKind::TableSection:
        return parent == TElementKind::Table;
    case TElementKind::DefinitionPart:
        return parent == TElementKind::DefinitionList;
    case TElementKind::Body:
        return parent != TElementKind::Head;
    default:
        return true;
    }
}

struct TOpenElement
{
    QString Name;
    TElementKind Kind;
};

// Reads HTML the way the importer splits it into tags: every "<" opens a tag, names and
// attribute values may be quoted, and a tag runs to the next ">" after its attributes.
class THtmlNestingScan
{
public:
    THtmlNestingScan(QStringView html, int limit, QString *importable)
        : fHtml(html)
        , fLimit(limit)
        , fImportable(importable)
    {}

    int Run()
    {
        const qsizetype n = fHtml.size();
        while (fDeepest <= fLimit) {
            const qsizetype lt = fHtml.indexOf(u'<', fPos);
            if (lt < 0) {
                break;
            }
            fPos = lt + 1;
            SkipSpace();
            if (fPos < n && fHtml[fPos] == u'!') {
                SkipDeclaration();
            } else if (fPos < n && fHtml[fPos] == u'/') {
                ++fPos;
                Close(Word().toString().toLower().trimmed());
                SkipPast(u'>');
            } else {
                Open();
            }
        }
        if (fDeepest > fLimit) {
            return fLimit + 1;
        }
        if (fImportable && fCopied > 0) {
            fImportable->append(fHtml.mid(fCopied));
        }
        return fDeepest;
    }

private:
    bool At(QChar c) const { return fPos < fHtml.size() && fHtml[fPos] == c; }

    void SkipSpace()
    {
        while (fPos < fHtml.size() && fHtml[fPos].isSpace()
               && fHtml[fPos] != QChar::ParagraphSeparator) {
            ++fPos;
        }
    }

    void SkipPast(QChar c)
    {
        const qsizetype at = fHtml.indexOf(c, fPos);
        fPos = at < 0 ? fHtml.size() : at + 1;
    }

    // "<!-- ... -->" or "<!DOCTYPE ...>" (a CDATA section too ends at its first ">").
    void SkipDeclaration()
    {
        ++fPos;
        if (fHtml.mid(fPos).startsWith(u"--")) {
            const qsizetype end = fHtml.indexOf(u"-->", fPos + 2);
            fPos = end < 0 ? fHtml.size() : end + 3;
        } else {
            SkipPast(u'>');
        }
    }

    // A name or value: quoted, or up to a blank, "<", "=", ">" or "/>".
    QStringView Word()
    {
        const qsizetype n = fHtml.size();
        if (At(u'"')) {
            const qsizetype start = ++fPos;
            const qsizetype end = fHtml.indexOf(u'"', start);
            fPos = end < 0 ? n : end + 1;
            return fHtml.mid(start, (end < 0 ? n : end) - start);
        }
        if (At(u'\'')) {
            const qsizetype start = ++fPos;
            // A quote after a backslash belongs to the value.
            while (fPos < n && !(fHtml[fPos] == u'\'' && fHtml[fPos - 1] != u'\\')) {
                ++fPos;
            }
            const qsizetype end = fPos;
            fPos = std::min(n, fPos + 1);
            return fHtml.mid(start, end - start);
        }
        const qsizetype start = fPos;
        while (fPos < n) {
            const QChar c = fHtml[fPos];
            if (c == u'>' || c == u'<' || c == u'=' || c.isSpace()
                || (c == u'/' && fPos + 1 < n && fHtml[fPos + 1] == u'>')) {
                break;
            }
            ++fPos;
        }
        return fHtml.mid(start, fPos - start);
    }

    void SkipAttributes()
    {
        while (fPos < fHtml.size()) {
            SkipSpace();
            if (At(u'>') || At(u'/') || Word().isEmpty()) {
                return;
            }
            SkipSpace();
            if (At(u'=')) {
                ++fPos;
                SkipSpace();
                Word();
            }
        }
    }

    void Open()
    {
        const QString name = Word().toString().toLower();
        if (fPos < fHtml.size() && fHtml[fPos].isSpace()) {
            SkipAttributes();
        }
        bool closed = false;
        while (fPos < fHtml.size() && fHtml[fPos] != u'>') {
            closed = closed || fHtml[fPos] == u'/';
            ++fPos;
        }
        ++fPos;
        if (name.isEmpty()) {
            return; // text to the importer
        }
        const TElementKind kind = KindOf(name);
        // A cell outside a row gets a table and a row of its own, a row outside a table a
        // table.
        if (kind == TElementKind::Cell && !Inside(TElementKind::Row)) {
            Push({QStringLiteral("table"), TElementKind::Table});
            Push({QStringLiteral("tr"), TElementKind::Row});
        } else if (kind == TElementKind::Row && !Inside(TElementKind::Table)) {
            Push({QStringLiteral("table"), TElementKind::Table});
        }
        qsizetype parent = qsizetype(fOpen.size()) - 1;
        // The importer also ends a paragraph at a paragraph behind inline elements, unless
        // a style sheet makes one of those a block; counted from above, only a paragraph
        // right inside a paragraph ends.
        if (parent >= 0 && fOpen[parent].Kind == kind
            && (kind == TElementKind::Paragraph || kind == TElementKind::ListItem)) {
            --parent;
        }
        while (parent >= 0 && !AllowedIn(kind, fOpen[parent].Kind)) {
            --parent;
        }
        PopTo(parent + 1);
        if (kind == TElementKind::Void || closed) {
            return;
        }
        Push({name, kind});
        if (kind == TElementKind::Script) {
            SkipScript();
        }
    }

    // The script's content up to its end tag is neither counted nor imported.
    void SkipScript()
    {
        static const QString end = QStringLiteral("</script");
        qsizetype at = fHtml.indexOf(end, fPos, Qt::CaseInsensitive);
        if (at < 0) {
            at = fHtml.size();
        }
        if (fImportable) {
            fImportable->append(fHtml.mid(fCopied, fPos - fCopied));
            fCopied = at;
        }
        fPos = at;
    }

    void Close(const QString &name)
    {
        // An end tag of nothing open is ignored; looked up first, so that each costs no
        // more than the elements it ends.
        if (name.isEmpty() || fOpenNames.value(name) == 0) {
            return;
        }
        qsizetype i = qsizetype(fOpen.size()) - 1;
        while (fOpen[i].Name != name) {
            --i;
        }
        PopTo(i);
    }

    void Push(TOpenElement element)
    {
        fOpen.push_back(std::move(element));
        ++fOpenKinds[size_t(fOpen.back().Kind)];
        ++fOpenNames[fOpen.back().Name];
        fDeepest = std::max(fDeepest, int(fOpen.size()));
    }

    // Ends the elements from `size` on.
    void PopTo(qsizetype size)
    {
        while (qsizetype(fOpen.size()) > size) {
            --fOpenKinds[size_t(fOpen.back().Kind)];
            --fOpenNames[fOpen.back().Name];
            fOpen.pop_back();
        }
    }

    bool Inside(TElementKind kind) const { return fOpenKinds[size_t(kind)] > 0; }

    QStringView fHtml;
    int fLimit;
    QString *fImportable; // receives the text without script content, once there is any
    qsizetype fPos = 0;
    qsizetype fCopied = 0; // the end of what went to fImportable
    std::vector<TOpenElement> fOpen;
    std::array<int, size_t(TElementKind::Count)> fOpenKinds{}; // open elements of each kind
    QHash<QString, int> fOpenNames;                            // open elements of each name
    int fDeepest = 0;
};

} // namespace

int HtmlNestingDepth(QStringView html, int limit)
{
    return THtmlNestingScan(html, limit, nullptr).Run();
}

std::optional<QString> HtmlForImporter(const QString &html)
{
    // Receives the text only when a script's content is dropped; else the page goes as it is.
    QString importable;
    if (THtmlNestingScan(html, kHtmlNestingLimit, &importable).Run() > kHtmlNestingLimit) {
        return std::nullopt;
    }
    return importable.isEmpty() ? html : importable;
}
