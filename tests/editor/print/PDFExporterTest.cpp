#include "editor/print/PDFExporter.h"

#include "common/QtPrinters.h"
#include "editor/tabs/TabEditor.h"
#include "platform/richview/model/RVDocument.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <poppler/qt6/poppler-qt6.h>

namespace {

// Builds documents paragraph by paragraph with headings of given levels.
class TDocBuilder
{
public:
    TDocBuilder()
        : TDocBuilder(fOwn)
    {}
    // Builds into a document someone else owns, such as a tab's.
    explicit TDocBuilder(TRVDocument &document)
        : fDocument(document)
    {
        fBody = fDocument.Body();
        fBody.Clear();
    }

    TDocBuilder &Para(const QString &text, int level = 0)
    {
        fBody.AddText(text, 0, ParaOf(level));
        return *this;
    }
    // A paragraph that starts a new page.
    TDocBuilder &PageBreak()
    {
        fBody.SetPageBreakBefore(fBody.ItemCount() - 1, true);
        return *this;
    }
    TDocBuilder &Link(const QString &text, const QString &target)
    {
        TFontInfo link = fDocument.Style().TextStyle(0);
        link.Jump = true;
        fBody.AddText(text, fDocument.Style().FindOrAddTextStyle(link), ParaOf(0));
        fBody.SetItemTag(fBody.ItemCount() - 1, target);
        return *this;
    }
    TDocBuilder &Checkpoint(const QString &name)
    {
        fBody.SetItemCheckpoint(fBody.ItemCount() - 1, TRVCheckpointInfo{name, {}});
        return *this;
    }
    TDocBuilder &CellHeading(const QString &text, int level)
    {
        TRVTable table = fBody.AddTable(1, 2, 0);
        table.Cell(0, 0).Clear();
        table.Cell(0, 0).AddText(QStringLiteral("cell"), 0, 0);
        table.Cell(0, 1).Clear();
        table.Cell(0, 1).AddText(text, 0, ParaOf(level));
        return *this;
    }

    TRVDocument &Document() { return fDocument; }

private:
    int ParaOf(int level)
    {
        TParaInfo para;
        para.OutlineLevel = level;
        return fDocument.Style().FindOrAddParaStyle(para);
    }

    TRVDocument fOwn;
    TRVDocument &fDocument;
    TRVData fBody;
};

struct TExported
{
    bool ok = false;
    QString error;
    std::unique_ptr<Poppler::Document> pdf;
};

TExported Export(TRVDocument &document, const QString &fileName,
                 const std::function<void(TPDFExporter &)> &setup = {})
{
    TPDFExporter exporter;
    exporter.SetDocument(&document);
    if (setup) {
        setup(exporter);
    }
    TExported result;
    result.ok = exporter.ExportToPDF(fileName);
    result.error = exporter.Error();
    if (result.ok) {
        result.pdf = Poppler::Document::load(fileName);
    }
    return result;
}

// The outline as "title(child, child)" lines, one top entry each.
QStringList OutlineShape(const QVector<Poppler::OutlineItem> &items)
{
    QStringList shape;
    for (const Poppler::OutlineItem &item : items) {
        QString line = item.name();
        if (item.hasChildren()) {
            line += QLatin1Char('(') + OutlineShape(item.children()).join(QStringLiteral(", "))
                    + QLatin1Char(')');
        }
        shape.append(line);
    }
    return shape;
}

QStringList AllCheckpointNames(TRVData data)
{
    QStringList names;
    for (int i = 0; i < data.ItemCount(); ++i) {
        if (data.GetItemStyle(i) == rvsTable) {
            const TRVTable table = data.GetTable(i);
            for (int r = 0; r < table.RowCount(); ++r) {
                for (int c = 0; c < table.ColCount(); ++c) {
                    names += AllCheckpointNames(table.Cell(r, c));
                }
            }
        } else if (const auto checkpoint = data.GetItemCheckpoint(i)) {
            names.append(checkpoint->Name);
        }
    }
    return names;
}

TEST(PDFExporter, WritesTheDocumentInformation)
{
    QTemporaryDir dir;
    TDocBuilder doc;
    doc.Para(QStringLiteral("Some text"));
    const TExported out
        = Export(doc.Document(), dir.filePath(QStringLiteral("info.pdf")), [](TPDFExporter &e) {
              e.SetTitle(QStringLiteral("Grüße aus Köln"));
              e.SetAuthor(QStringLiteral("Ann Author"));
              e.SetSubject(QStringLiteral("Subject"));
              e.SetKeywords(QStringLiteral("one, two"));
              e.SetCreator(QStringLiteral("Publisher"));
          });
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    ASSERT_TRUE(out.pdf);
    EXPECT_EQ(out.pdf->info(QStringLiteral("Title")), QStringLiteral("Grüße aus Köln"));
    EXPECT_EQ(out.pdf->info(QStringLiteral("Author")), QStringLiteral("Ann Author"));
    EXPECT_EQ(out.pdf->info(QStringLiteral("Subject")), QStringLiteral("Subject"));
    EXPECT_EQ(out.pdf->info(QStringLiteral("Keywords")), QStringLiteral("one, two"));
    EXPECT_EQ(out.pdf->info(QStringLiteral("Creator")), QStringLiteral("Publisher"));
    EXPECT_EQ(out.pdf->numPages(), 1);
    EXPECT_TRUE(out.pdf->outline().isEmpty());
}

struct OutlineCase
{
    const char *name;
    std::vector<std::pair<const char *, int>> paragraphs; // text and outline level
    QStringList shape;
};

void PrintTo(const OutlineCase &c, std::ostream *os)
{
    *os << c.name;
}

class PdfOutlineTest : public testing::TestWithParam<OutlineCase>
{
};

TEST_P(PdfOutlineTest, ListsTheHeadingsByLevel)
{
    const OutlineCase &c = GetParam();
    QTemporaryDir dir;
    TDocBuilder doc;
    for (const auto &[text, level] : c.paragraphs) {
        doc.Para(QString::fromUtf8(text), level);
    }
    const TExported out = Export(doc.Document(), dir.filePath(QStringLiteral("outline.pdf")));
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(OutlineShape(out.pdf->outline()), c.shape);
    EXPECT_TRUE(AllCheckpointNames(doc.Document().Body()).isEmpty())
        << "the document itself gets no checkpoint";
}

INSTANTIATE_TEST_SUITE_P(
    Headings, PdfOutlineTest,
    testing::Values(
        OutlineCase{"levels1221",
                    {{"One", 1}, {"A", 2}, {"text", 0}, {"B", 2}, {"text", 0}, {"Two", 1}},
                    {"One(A, B)", "Two"}},
        OutlineCase{
            "startsAtLevel2", {{"Sub", 2}, {"Main", 1}, {"Deep", 3}}, {"Sub", "Main(Deep)"}},
        OutlineCase{"twoParagraphsOneHeading",
                    {{"Chapter 1", 1}, {"The Beginning", 1}, {"text", 0}},
                    {"Chapter 1: The Beginning"}},
        OutlineCase{"noHeadings", {{"just text", 0}}, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PDFExporter, HeadingsInTableCellsAreInDocumentOrder)
{
    QTemporaryDir dir;
    TDocBuilder doc;
    doc.Para(QStringLiteral("First"), 1).CellHeading(QStringLiteral("In a cell"), 2);
    doc.Para(QStringLiteral("Last"), 1);
    const TExported out = Export(doc.Document(), dir.filePath(QStringLiteral("cells.pdf")));
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_EQ(OutlineShape(out.pdf->outline()), (QStringList{"First(In a cell)", "Last"}));
}

// Headings are placed from the layout, not drawn as checkpoints: their places must be the
// ones the drawing gives the same headings once they carry checkpoints, on any page and in
// a table cell.
TEST(PDFExporter, HeadingPlacesMatchWhereTheirCheckpointsAreDrawn)
{
    QTemporaryDir dir;
    TDocBuilder doc;
    doc.Para(QStringLiteral("One"), 1).Para(QStringLiteral("text"));
    doc.Para(QStringLiteral("Two"), 2).PageBreak();
    doc.CellHeading(QStringLiteral("In a cell"), 2);
    doc.Para(QStringLiteral("Three"), 1).PageBreak();
    auto placesOf = [&](const QString &name) {
        TPDFExporter exporter;
        exporter.SetDocument(&doc.Document());
        EXPECT_TRUE(exporter.ExportToPDF(dir.filePath(name))) << exporter.Error().toStdString();
        QMap<QString, QString> places;
        for (const TCheckpointLocation &place : exporter.Checkpoints()) {
            places.insert(
                place.Name,
                QStringLiteral("page %1 top %2").arg(place.PageIndex).arg(place.Top, 0, 'f', 1));
        }
        return places;
    };
    const QMap<QString, QString> placed = placesOf(QStringLiteral("placed.pdf"));
    EXPECT_TRUE(AllCheckpointNames(doc.Document().Body()).isEmpty());
    MarkHeadingCheckpoints(doc.Document().Body(), 0);
    const QMap<QString, QString> drawn = placesOf(QStringLiteral("drawn.pdf"));
    EXPECT_EQ(placed.size(), 4);
    EXPECT_EQ(placed, drawn);
    EXPECT_TRUE(placed.value(QStringLiteral("@rvheading@3")).startsWith(QStringLiteral("page 2")))
        << placed.value(QStringLiteral("@rvheading@3")).toStdString();
}

// A tab's export draws through the pages its view has laid out (at the view's zoom) and
// leaves the view's layout and the document's history as they were.
TEST(PDFExporter, TabExportDrawsThroughItsViewAndLeavesTheDocumentAsItWas)
{
    QTemporaryDir dir;
    auto fill = [](TDocBuilder &doc) {
        doc.Para(QStringLiteral("One"), 1).Para(QStringLiteral("text"));
        doc.Para(QStringLiteral("Two"), 2).PageBreak();
    };
    TDocBuilder alone;
    fill(alone);
    const TExported reference = Export(alone.Document(), dir.filePath(QStringLiteral("a.pdf")));
    ASSERT_TRUE(reference.ok) << reference.error.toStdString();

    TSRichViewEditor editor;
    ASSERT_NE(editor.Zoom(), 100);
    TDocBuilder doc(*editor.Document());
    fill(doc);
    editor.Format();
    TRVPageLayout *view = editor.Layout();
    ASSERT_EQ(editor.Document()->Paginator(), view);
    const bool undo = editor.Document()->TextDocument(rvdpBody)->isUndoAvailable();
    const bool modified = editor.Modified();
    const QString file = dir.filePath(QStringLiteral("tab.pdf"));
    ASSERT_TRUE(editor.ExportToPDF(file));

    EXPECT_EQ(editor.Document()->Paginator(), view);
    EXPECT_EQ(editor.Document()->TextDocument(rvdpBody)->isUndoAvailable(), undo);
    EXPECT_EQ(editor.Modified(), modified);
    EXPECT_TRUE(AllCheckpointNames(editor.Document()->Body()).isEmpty());
    const auto pdf = Poppler::Document::load(file);
    ASSERT_TRUE(pdf);
    EXPECT_EQ(pdf->numPages(), 2);
    const QVector<Poppler::OutlineItem> outline = pdf->outline();
    const QVector<Poppler::OutlineItem> expected = reference.pdf->outline();
    ASSERT_EQ(OutlineShape(outline), OutlineShape(expected));
    ASSERT_EQ(outline.size(), 1);
    const auto two = outline.at(0).children().at(0).destination();
    const auto twoAlone = expected.at(0).children().at(0).destination();
    ASSERT_TRUE(two && twoAlone);
    EXPECT_EQ(two->pageNumber(), 2);
    EXPECT_NEAR(two->top(), twoAlone->top(), 0.005) << "the view's zoom changes no place";
}

TEST(PDFExporter, InternalLinkJumpsToTheCheckpointAndWebLinkOpensItsAddress)
{
    QTemporaryDir dir;
    TDocBuilder doc;
    doc.Link(QStringLiteral("Go to the introduction"), QStringLiteral("#intro"));
    doc.Link(QStringLiteral("Our site"), QStringLiteral("https://example.org/straße?q=ä"));
    doc.Link(QStringLiteral("Not active"), QStringLiteral("javascript:alert(1)"));
    doc.Link(QStringLiteral("Nowhere"), QStringLiteral("#missing"));
    doc.Para(QStringLiteral("filler")).Para(QStringLiteral("Introduction")).PageBreak();
    doc.Checkpoint(QStringLiteral("intro"));
    const QString file = dir.filePath(QStringLiteral("links.pdf"));
    TPDFExporter exporter;
    exporter.SetDocument(&doc.Document());
    ASSERT_TRUE(exporter.ExportToPDF(file)) << exporter.Error().toStdString();
    const auto pdf = Poppler::Document::load(file);
    ASSERT_TRUE(pdf);
    ASSERT_EQ(pdf->numPages(), 2);

    const auto intro = std::find_if(exporter.Checkpoints().cbegin(), exporter.Checkpoints().cend(),
                                    [](const auto &c) { return c.Name == "intro"; });
    ASSERT_NE(intro, exporter.Checkpoints().cend());
    EXPECT_EQ(intro->PageIndex, 1);

    const std::unique_ptr<Poppler::Page> first = pdf->page(0);
    const std::vector<std::unique_ptr<Poppler::Link>> links = first->links();
    QStringList kinds;
    for (const auto &link : links) {
        if (link->linkType() == Poppler::Link::Goto) {
            const auto *go = static_cast<const Poppler::LinkGoto *>(link.get());
            kinds.append(QStringLiteral("goto"));
            EXPECT_EQ(go->destination().pageNumber(), 2);
            // Poppler gives the top as a fraction of the page height from the top edge.
            const double pageHeight = pdf->page(1)->pageSizeF().height() * 96.0 / 72.0;
            EXPECT_NEAR(go->destination().top() * pageHeight, intro->Top, 2.0);
        } else if (link->linkType() == Poppler::Link::Browse) {
            kinds.append(static_cast<const Poppler::LinkBrowse *>(link.get())->url());
        } else {
            kinds.append(QStringLiteral("other"));
        }
    }
    kinds.sort();
    EXPECT_EQ(kinds, (QStringList{"goto", "https://example.org/stra%C3%9Fe?q=%C3%A4"}))
        << "one link each: the drawing's own are gone, and only safe schemes are active";
}

// The export appends its links, outline and information to the drawn file. A reader that
// meets a wrong offset quietly rebuilds the file's index, so the appended index is checked
// here byte by byte: every entry a 20-byte line whose offset starts its object, and the
// trailer chaining back to the drawn file's own index.
TEST(PDFExporter, AppendedIndexPointsAtEachObjectAndChainsToTheDrawnOne)
{
    QTemporaryDir dir;
    TDocBuilder doc;
    doc.Para(QStringLiteral("Heading"), 1).Checkpoint(QStringLiteral("top"));
    doc.Link(QStringLiteral("back to the top"), QStringLiteral("#top"));
    doc.Link(QStringLiteral("Our site"), QStringLiteral("https://example.org/"));
    const QString file = dir.filePath(QStringLiteral("index.pdf"));
    const TExported out = Export(doc.Document(), file);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    QFile read(file);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    const QByteArray bytes = read.readAll();

    auto numberAfter = [&](const QByteArray &key, qsizetype from) {
        const qsizetype at = bytes.indexOf(key, from);
        return at < 0 ? -1
                      : bytes.mid(at + key.size())
                            .trimmed()
                            .split('\n')
                            .first()
                            .split(' ')
                            .first()
                            .toLongLong();
    };
    const qsizetype lastStart = bytes.lastIndexOf("startxref");
    ASSERT_GT(lastStart, 0);
    const qint64 xref = numberAfter("startxref", lastStart);
    ASSERT_TRUE(bytes.mid(xref).startsWith("xref\n")) << "startxref " << xref;
    const qsizetype trailer = bytes.indexOf("trailer", xref);
    ASSERT_GT(trailer, xref);
    const QList<QByteArray> lines = bytes.mid(xref, trailer - xref).split('\n');
    int entries = 0;
    for (qsizetype i = 1; i < lines.size() && !lines.at(i).isEmpty();) {
        const QList<QByteArray> head = lines.at(i).split(' ');
        ASSERT_EQ(head.size(), 2) << lines.at(i).constData();
        const int first = head.at(0).toInt();
        const int count = head.at(1).toInt();
        for (int k = 0; k < count; ++k) {
            const QByteArray &entry = lines.at(i + 1 + k);
            ASSERT_EQ(entry.size() + 1, 20) << entry.constData();
            const qint64 offset = entry.left(10).toLongLong();
            const QByteArray object = QByteArray::number(first + k) + ' '
                                      + QByteArray::number(entry.mid(11, 5).toInt()) + " obj";
            EXPECT_TRUE(bytes.mid(offset).startsWith(object)) << object.constData();
            ++entries;
        }
        i += 1 + count;
    }
    EXPECT_GE(entries, 4) << "information, catalogue, page, links and outline";
    const qint64 previous = numberAfter("/Prev", trailer);
    EXPECT_LT(previous, xref);
    EXPECT_TRUE(bytes.mid(previous).startsWith("xref")) << "/Prev " << previous;
    EXPECT_EQ(OutlineShape(out.pdf->outline()), QStringList{"Heading"});
}

TEST(PDFExporter, EmptyDocumentOrUnwritableFileIsReportedAndNoFileLeft)
{
    QTemporaryDir dir;
    TDocBuilder empty;
    empty.Para(QString());
    const QString file = dir.filePath(QStringLiteral("empty.pdf"));
    TPDFExporter exporter;
    exporter.SetDocument(&empty.Document());
    EXPECT_FALSE(exporter.ExportToPDF(file));
    EXPECT_EQ(exporter.ErrorCode(), TPDFExporter::ecNothingToExport);
    EXPECT_FALSE(QFile::exists(file));

    TDocBuilder doc;
    doc.Para(QStringLiteral("text"));
    exporter.SetDocument(&doc.Document());
    EXPECT_FALSE(exporter.ExportToPDF(dir.filePath(QStringLiteral("no/such/folder/x.pdf"))));
    EXPECT_EQ(exporter.ErrorCode(), TPDFExporter::ecWriting);
    EXPECT_FALSE(exporter.Error().isEmpty());
}

TEST(PDFExporter, HeadingWhoseCheckpointWasNotDrawnIsSkippedAlone)
{
    TDocBuilder doc;
    doc.Para(QStringLiteral("One"), 1).Para(QStringLiteral("Two"), 2);
    doc.Para(QStringLiteral("text")).Para(QStringLiteral("Three"), 2);
    TRVData body = doc.Document().Body();
    EXPECT_EQ(MarkHeadingCheckpoints(body, 0), 3);
    const QList<TCheckpointLocation> drawn{{QStringLiteral("@rvheading@0"), 0, 10},
                                           {QStringLiteral("@rvheading@2"), 0, 50}};
    const QList<TPdfOutlineEntry> outline = BuildPdfOutline(body, drawn);
    ASSERT_EQ(outline.size(), 2);
    EXPECT_EQ(outline.at(1).Title, QStringLiteral("Three"));
    EXPECT_EQ(outline.at(1).Parent, 0);
}

} // namespace
