/*
 * Tests DOCX reading and writing from several sides: documents written and read back, fixture
 * packages, files exchanged with pandoc, and archives built by hand to break a limit. Most tests
 * load into a fresh document and compare a textual dump, a list of paragraphs or a list of words
 * with what is expected, then look closer at styles and properties by item index. The small
 * helpers report a failed save or load with the text of the writer or reader, and their callers
 * decide whether to go on. Tests of refused input also compare the document before and after,
 * since a failed load must leave it as it was.
 */
#include "FormatFixture.h"
#include "PandocRunner.h"
#include "common/QtPrinters.h"
#include "common/TestPaths.h"
#include "platform/richview/formats/DocxReader.h"
#include "platform/richview/formats/DocxWriter.h"
#include "platform/richview/formats/internal/MemoryZip.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A failed save is recorded but does not stop the caller, which then gets whatever the writer left
// in the array. The properties are set before saving because they go into the same package.
QByteArray WriteDocx(TRVDocument &doc, const TRVDocProperties &properties = {})
{
    TRVDocxWriter writer;
    writer.SetProperties(properties);
    QByteArray data;
    EXPECT_TRUE(writer.SaveToData(doc, data)) << writer.Error().toStdString();
    return data;
}

// Pass a reader to look at its properties or error afterwards; otherwise a local one is used and
// lost on return. The result is returned as well as checked, so that callers can stop with
// ASSERT_TRUE.
bool ReadDocx(const QByteArray &data, TRVDocument &doc, TRVDocxReader *reader = nullptr)
{
    TRVDocxReader own;
    TRVDocxReader &r = reader ? *reader : own;
    const bool ok = r.LoadFromData(data, doc);
    EXPECT_TRUE(ok) << r.Error().toStdString();
    return ok;
}

// Follows the item to its paragraph style and that style to its template. The callers dereference
// the result at once, so it suits paragraphs that are known to have a template.
const TRVStyleTemplate *TemplateOfPara(TRVDocument &doc, TRVData data, int itemNo)
{
    return doc.Style().StyleTemplates.FindById(
        doc.Style().ParaStyle(data.GetItemPara(itemNo)).StyleTemplateId);
}

} // namespace

// Works in two passes. The original is written and read into one document, and that is written and
// read into another. The two readings must agree in full, while the first is compared with the
// original part by part, because reading may change details such as the template of unstyled
// paragraphs.
TEST(DocxFormat, RoundTripKeepsEveryFeature)
{
    TRVDocument original;
    BuildFeatureDocument(original);
    TRVDocProperties properties;
    properties.Title = "Feature test";
    properties.Author = "Ann Author";
    properties.Subject = "Formats";
    properties.Keywords = "docx, round trip";
    // The ampersand in the publisher below must be escaped in XML, so this set of properties also
    // tests the escaping.
    properties.Comments = "Made by the tests";
    properties.Publisher = "Tests & Co";
    properties.Created = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC);

    TRVDocument first;
    TRVDocxReader reader;
    ASSERT_TRUE(ReadDocx(WriteDocx(original, properties), first, &reader));
    EXPECT_EQ(reader.Properties(), properties);
    TRVDocument second;
    // Written without properties, which is why they are compared after the first reading alone.
    ASSERT_TRUE(ReadDocx(WriteDocx(first), second));

    EXPECT_EQ(DumpDocument(second), DumpDocument(first));
    EXPECT_EQ(second.PageProperties(), first.PageProperties());
    EXPECT_EQ(first.PageProperties(), original.PageProperties());
    EXPECT_EQ(second.Style().StyleTemplates, first.Style().StyleTemplates);
    EXPECT_EQ(second.Style().ListStyles, first.Style().ListStyles);
    EXPECT_EQ(second.Style().TextStyles, first.Style().TextStyles);
    EXPECT_EQ(second.Style().ParaStyles, first.Style().ParaStyles);

    // The first reading holds what the original held, paragraph by paragraph, and the
    // formatting, templates and lists the original defined.
    QStringList want;
    // Text is compared by paragraph here and not by full dump, since style numbers may differ
    // between the original and its reading.
    QStringList got;
    CollectParagraphs(original.Body(), want);
    CollectParagraphs(first.Body(), got);
    EXPECT_EQ(got, want);
    QStringList names;
    for (const TRVStyleTemplate &t : first.Style().StyleTemplates.Items()) {
        names.append(t.Name);
    }
    // The order counts as well as the names.
    EXPECT_EQ(names, (QStringList{"Normal", "heading 1", "Emphasis"}));
    EXPECT_EQ(first.Style().ListStyles.size(), 2);
    EXPECT_EQ(first.Style().ListStyles.at(0).Levels, original.Style().ListStyles.at(0).Levels);
    TRVData body = first.Body();
    // Index 4 counts the items of the body, not its paragraphs; the item is a run that carries
    // many kinds of formatting at once.
    const TFontInfo &fancy = first.Style().TextStyle(body.GetItemStyle(4));
    EXPECT_EQ(fancy.FontName, "Liberation Mono");
    // The format stores sizes in half points, so 10.5 is written as 21; a reader that rounded to
    // whole points would fail here.
    EXPECT_EQ(fancy.Size, 10.5);
    EXPECT_TRUE(fancy.Italic && fancy.Underline && fancy.StrikeOut);
    // The three channels differ, so a swap of red and blue would be noticed.
    EXPECT_EQ(fancy.Color, QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(fancy.BackColor, QColor(Qt::yellow));
    const TParaInfo &layout = first.Style().ParaStyle(body.GetItemPara(13));
    TParaInfo wantLayout = original.Style().ParaStyle(original.Body().GetItemPara(13));
    wantLayout.StyleTemplateId = layout.StyleTemplateId; // unstyled paragraphs become Normal
    EXPECT_EQ(layout, wantLayout);
    EXPECT_EQ(TemplateOfPara(first, body, 0)->Name, "heading 1");
}

TEST(DocxFormat, ReadsAWordDocumentWithEveryKindOfContent)
{
    TRVDocument doc;
    TRVDocxReader reader;
    ASSERT_TRUE(ReadDocx(ZipFolder(FixturePath("word-features")), doc, &reader));
    // In the dump, P opens a paragraph, a dash continues it, L follows a line break and P! a page
    // break. The number after s is a text style when it is zero or more and a kind of item when
    // negative, such as -11 for a list marker and -60 for a table. The number after p is the
    // paragraph style. Indented lines belong to table cells.
    const QStringList want{
        "== part 0",
        "P  s1 p1 'Word features'",
        // The table of contents: links to the headings' bookmarks, page numbers as text.
        "P  s2 p2 'Introduction' tag='#_Toc100'",
        "-  s-12 p2 ts2 tag='#_Toc100'",
        "-  s2 p2 '2' tag='#_Toc100'",
        "P! s3 p3 'Introduction' cp='_Toc100'/''",
        "P  s4 p4 'Bold '",
        "-  s5 p4 'strong italic'",
        // Smart tags and insertions keep their text, deletions go; a symbol-font letter
        // is the character that font shows.
        "-  s6 p4 ' in Oslo inserted well\u2011known\u03B1'",
        "-  s-12 p4 ts6",
        "-  s6 p4 'after tab'",
        "L  s6 p4 'next line'",
        "-  s7 p4 '1'", // a footnote's number, raised
        "P  s6 p2 'See '",
        "-  s8 p2 'the field link' tag='https://example.com/a'",
        "-  s6 p2 ' and '",
        "-  s8 p2 'the docs' tag='https://example.org/docs'",
        "-  s6 p2 '.'",
        "P  s-11 p2 ts6 list0 level0 '1.'",
        "-  s6 p2 'One'",
        "P  s-11 p2 ts6 list0 level1 '1.a)'",
        "-  s6 p2 'One a'",
        "P  s-11 p2 ts6 list0 level0 '2.'",
        "-  s6 p2 'Two'",
        "P  s6 p2 'Between lists'",
        // A second numbering of the same list that restarts.
        "P  s-11 p2 ts6 list0 level0 '1.'",
        "-  s6 p2 'Again one'",
        "P  s-11 p2 ts6 list1 level0 '\u2022'",
        "-  s6 p2 'Dot'",
        "P  s-60 p0 ts0",
        "  [0,0] span 1x2",
        "    P  s6 p2 'Spans two'",
        "  [0,1] covered",
        "  [0,2] span 1x1",
        "    P  s6 p2 'C'",
        "  [1,0] span 2x1",
        "    P  s6 p2 'Spans down'",
        "  [1,1] span 1x1",
        "    P  s6 p2 'B2'",
        "  [1,2] span 1x1",
        "    P  s6 p2 'C2'",
        "  [2,0] covered",
        "  [2,1] span 1x1",
        "    P  s-60 p0 ts0",
        "      [0,0] span 1x1",
        "        P  s6 p2 'Nested'",
        "  [2,2] span 1x1",
        "    P  s6 p2 'C3'",
        "P  s6 p2 ''",
        // The floating picture is read; the linked one is never fetched; the text box
        // follows its paragraph.
        "P  s6 p2 'Figure: '",
        "-  s-3 p2 ts6 image=5x4 alt='A blue box'",
        "P  s6 p2 'Boxed text'",
        "P  s6 p2 'Before the break'",
        "P! s6 p2 'After the break'",
        "P  s6 p2 'End of section one'",
        "P! s6 p2 'Section two'",
        "P  s6 p2 '1 A footnote.'", // notes follow the body
        "== part 1",
        "P  s6 p5 'Running head, page '",
        "-  s-208 p5 ts6 NumberType=0",
        "== part 2",
        "P  s6 p2 'Of '",
        "-  s-209 p2 ts6 NumberType=3",
        "-  s6 p2 ' pages'",
        "== part 3",
        "P  s6 p2 'First page only'",
        "== part 4",
        "== part 5",
        "== part 6",
    };
    // An exact comparison: a new style or one item more shifts the numbers on the lines after it,
    // so a change in reading can touch many lines of the list.
    EXPECT_EQ(DumpDocument(doc), want);

    TRVData body = doc.Body();
    QStringList names;
    for (const TRVStyleTemplate &t : doc.Style().StyleTemplates.Items()) {
        names.append(t.Name);
    }
    EXPECT_EQ(names, (QStringList{"Normal", "Title", "heading 1", "Strong", "Hyperlink"}));
    EXPECT_EQ(doc.Style().ParaStyle(body.GetItemPara(4)).OutlineLevel, 1);
    EXPECT_EQ(TemplateOfPara(doc, body, 4)->Name, "heading 1");
    const TFontInfo &heading = doc.Style().TextStyle(body.GetItemStyle(4));
    EXPECT_TRUE(heading.Bold);
    EXPECT_EQ(heading.Size, 16);
    EXPECT_EQ(heading.FontName, "Calibri");
    const TFontInfo &strong = doc.Style().TextStyle(body.GetItemStyle(6));
    EXPECT_TRUE(strong.Bold && strong.Italic);
    // The run has direct formatting too, and must still keep the link to its character template.
    EXPECT_EQ(doc.Style().StyleTemplates.FindById(strong.StyleTemplateId)->Name, "Strong");
    EXPECT_EQ(doc.Style().TextStyle(body.GetItemStyle(11)).SubSuperScriptType, rvsssSuperScript);
    EXPECT_TRUE(doc.Style().TextStyle(body.GetItemStyle(13)).Jump);
    const TParaInfo &indented = doc.Style().ParaStyle(body.GetItemPara(5));
    EXPECT_EQ(indented.Alignment, rvaJustify);
    EXPECT_EQ(indented.LeftIndent, 48);
    EXPECT_EQ(indented.FirstIndent, 24);
    EXPECT_EQ(indented.SpaceAfter, 11);

    // Index 28 is the outer table: the dump has 28 unindented lines before it, and the contents of
    // cells are not counted in the body.
    const TRVTable table = body.GetTable(28);
    // Stops here if the index no longer points to a table, as the checks below would mean nothing.
    ASSERT_TRUE(table.IsValid());
    EXPECT_EQ(table.GetProperties().BorderWidth, 1) << "borders from the table style";
    EXPECT_EQ(table.GetProperties().BestWidth, -100);
    EXPECT_EQ(table.GetProperties().HeadingRowCount, 1);
    EXPECT_TRUE(table.GetRowProperties(1).KeepTogether);
    EXPECT_EQ(table.GetCellProperties(0, 0).Color, QColor(0xD9, 0xE2, 0xF3));
    EXPECT_EQ(table.GetCellProperties(0, 0).BestWidth, 267);
    EXPECT_EQ(table.GetCellProperties(1, 0).VAlign, 1);
    // 0xB is 1011 in binary, so of the four low bits just the one worth 4 is clear: one side of
    // this cell has no visible border.
    EXPECT_EQ(table.GetCellProperties(1, 2).VisibleBorders, 0xB);

    const TRVPageProperties &page = doc.PageProperties();
    EXPECT_EQ(page.PaperFormat, rvpfA4);
    EXPECT_FALSE(page.Landscape);
    EXPECT_EQ(page.LeftMargin, 20.0);
    EXPECT_EQ(page.TopMargin, 25.4);
    EXPECT_EQ(page.HeaderY, 12.5);
    // A start other than 1 shows that the number was taken from the file.
    EXPECT_EQ(page.PageNumbersStart, 5);
    EXPECT_TRUE(page.TitlePage);
    EXPECT_FALSE(page.FacingPages);
    EXPECT_EQ(reader.Properties().Title, "Word features");
    EXPECT_EQ(reader.Properties().Author, "Wendy Writer");
    EXPECT_EQ(reader.Properties().Created, QDateTime(QDate(2023, 1, 2), QTime(3, 4, 5), Qt::UTC));
    // Loading fills the document through many changes, yet the result must not count as edited by
    // the user.
    EXPECT_FALSE(doc.IsModified());
}

// Checks the reader against files from an independent writer, so that an error shared by this
// reader and its own writer cannot hide.
TEST(DocxFormat, ReadsWhatPandocWrites)
{
    if (PandocProgram().isEmpty()) {
        GTEST_SKIP() << "pandoc is not installed";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The picture must be on disk before pandoc runs, because the markdown refers to it by name
    // and pandoc looks for it in the resource path.
    ASSERT_TRUE(image.save(dir.filePath("pic.png")));
    const QByteArray markdown = "---\ntitle: The Title\nauthor: Ann Author\n---\n\n"
                                "# Heading One {#first}\n\n"
                                "Some *italic* and **bold** text with a "
                                "[link](https://example.com/) and [back](#second).\n\n"
                                "1. one\n2. two\n    - nested bullet\n3. three\n\n"
                                "| A | B |\n|---|---|\n| 1 | 2 |\n\n"
                                "![Alt text here](pic.png){width=2cm}\n\n"
                                "## Second {#second}\n\n"
                                "Line one  \nLine two\n";
    const QString docx = dir.filePath("made.docx");
    ASSERT_TRUE(RunPandoc({"-f", "markdown", "-o", docx, "--resource-path", dir.path()}, markdown));
    TRVDocument doc;
    TRVDocxReader reader;
    ASSERT_TRUE(reader.LoadFromFile(docx, doc)) << reader.Error().toStdString();
    EXPECT_EQ(reader.Properties().Title, "The Title");
    EXPECT_EQ(reader.Properties().Author, "Ann Author");

    TRVData body = doc.Body();
    QStringList paragraphs;
    CollectParagraphs(body, paragraphs);
    // Cell texts appear row by row between the paragraphs around the table. The two spaces that
    // end "Line one" in the markdown are a line break within a paragraph, so both lines come back
    // as one string.
    EXPECT_EQ(paragraphs, (QStringList{"The Title", "Ann Author", "Heading One",
                                       "Some italic and bold text with a link and back.", "one",
                                       "two", "nested bullet", "three", "", "A", "B", "1", "2", "",
                                       "Alt text here", "Second", "Line one Line two"}));
    QStringList markers;
    // -1 stands for not found and is tested before either index is used.
    int heading = -1;
    int picture = -1;
    QStringList tags;
    // One pass gathers the markers, the link targets and the positions of the heading and the
    // picture.
    for (int i = 0; i < body.ItemCount(); ++i) {
        if (body.GetItemStyle(i) == rvsListMarker) {
            markers.append(body.GetMarkerText(i));
        }
        if (body.GetItemText(i) == "Heading One") {
            heading = i;
        }
        if (body.GetItemStyle(i) == rvsPicture) {
            picture = i;
        }
        if (!body.GetItemTag(i).isEmpty()) {
            tags.append(body.GetItemTag(i));
        }
    }
    // The four markers are 1., 2., the nested bullet and 3., so the outer list has to go on
    // counting after the nested one. The bullet at index 2 is counted, but its character is not
    // compared.
    EXPECT_EQ(markers.size(), 4);
    EXPECT_EQ(markers.value(0), "1.");
    EXPECT_EQ(markers.value(1), "2.");
    EXPECT_EQ(markers.value(3), "3.");
    // A link to the web keeps its address, and a link within the document becomes # and the name
    // of the target's checkpoint.
    EXPECT_EQ(tags, (QStringList{"https://example.com/", "#second"}));
    ASSERT_GE(heading, 0);
    EXPECT_EQ(body.GetItemCheckpoint(heading)->Name, "first");
    EXPECT_EQ(doc.Style().ParaStyle(body.GetItemPara(heading)).OutlineLevel, 1);
    EXPECT_EQ(TemplateOfPara(doc, body, heading)->Name, "heading 1");
    EXPECT_GE(body.FindCheckpointByName("second"), 0);
    ASSERT_GE(picture, 0);
    // The variable keeps the item alive for as long as the reference below is used. The cast
    // relies on the picture style that the loop checked at this index.
    auto item = body.GetItem(picture);
    const auto &pic = static_cast<const TRVGraphicItemInfo &>(*item);
    EXPECT_EQ(pic.AltText, "Alt text here");
    EXPECT_EQ(pic.Image.size(), QSize(40, 30));
    // 2 / 2.54 inches at 96 pixels per inch is 75.6, so the width is in pixels and one pixel of
    // rounding is allowed.
    EXPECT_NEAR(pic.Width, 76, 1) << "2 cm";
    // The checks in the loop would pass unnoticed if there were no table, so the flag proves that
    // they ran.
    bool foundTable = false;
    for (int i = 0; i < body.ItemCount(); ++i) {
        if (body.GetItemStyle(i) == rvsTable) {
            const TRVTable table = body.GetTable(i);
            EXPECT_EQ(table.RowCount(), 2);
            EXPECT_EQ(table.ColCount(), 2);
            // Rows and columns count from 0, so this is the last cell of the second row.
            EXPECT_EQ(table.Cell(1, 1).GetItemText(0), "2");
            foundTable = true;
        }
    }
    EXPECT_TRUE(foundTable);
}

// The writer's output is judged by a foreign reader. Words are compared, not lines, because
// pandoc's plain output lays out lists and tables in its own way.
TEST(DocxFormat, PandocReadsOurFileWithTheSameText)
{
    if (PandocProgram().isEmpty()) {
        GTEST_SKIP() << "pandoc is not installed";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TRVDocument doc;
    BuildFeatureDocument(doc);
    const QString file = dir.filePath("ours.docx");
    TRVDocxWriter writer;
    ASSERT_TRUE(writer.SaveToFile(file, doc)) << writer.Error().toStdString();
    QString text;
    // The input is empty because pandoc is given the file by name; its output is collected in the
    // last argument.
    ASSERT_TRUE(RunPandoc({"-f", "docx", "-t", "plain", "--wrap=none", file}, {}, &text))
        << "pandoc could not read the file";
    QStringList want;
    DocumentWords(doc.Body(), want);
    EXPECT_EQ(Words(text), want);
}

// A file that cannot be opened has its own code, distinct from those for damaged or foreign
// content.
TEST(DocxFormat, MissingFileCannotBeOpened)
{
    QTemporaryDir dir;
    TRVDocument doc;
    TRVDocxReader reader;
    EXPECT_FALSE(reader.LoadFromFile(dir.filePath("missing.docx"), doc));
    EXPECT_EQ(reader.ErrorCode(), rvfeCannotOpen);
}

// The current directory is moved two levels down inside a temporary folder, so that the relative
// entry names would land within that folder if they were ever used as paths. The load must also
// succeed, since odd names alone are no reason to refuse a document.
TEST(DocxFormat, EntriesNamedOutsideTheArchiveAreNeverWritten)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir inner(dir.path());
    ASSERT_TRUE(inner.mkpath("a/b"));
    // Borrowing the temporary folder's own name keeps the absolute path in the shared temp
    // directory from clashing with another run.
    const QString unique = QFileInfo(dir.path()).fileName();
    const QString absolute = QDir::tempPath() + "/" + unique + "-absolute.txt";
    // Relationships that climb out of the archive resolve inside it, and entries whose names
    // climb out are only ever read into memory.
    const QByteArray rels
        = "<?xml version=\"1.0\"?><Relationships "
          "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" "
          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
          "Target=\"../../../../styles.xml\"/></Relationships>";
    // The styles target climbs four levels from the word folder, which is more than there are, so
    // it resolves to styles.xml at the root of the archive.
    const QByteArray data
        = ZipFolder(FixturePath("word-features"), {{"../escaped.txt", "escaped"},
                                                   {"../../a/b/escaped.txt", "escaped"},
                                                   {absolute, "absolute"},
                                                   {"word/_rels/document.xml.rels", rels}});
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(inner.filePath("a/b")));
    TRVDocument doc;
    TRVDocxReader reader;
    const bool ok = reader.LoadFromData(data, doc);
    // Restored before the checks, so that later tests start in the usual directory and the
    // temporary folder is not the current one when it is removed.
    QDir::setCurrent(previous);
    EXPECT_TRUE(ok) << reader.Error().toStdString();
    // Seen from a/b, "../escaped.txt" would be this file. The path after it covers one step
    // further up, and the third covers the longer name taken without its leading dots.
    EXPECT_FALSE(QFile::exists(inner.filePath("a/escaped.txt")));
    EXPECT_FALSE(QFile::exists(inner.filePath("escaped.txt")));
    EXPECT_FALSE(QFile::exists(inner.filePath("a/b/a/b/escaped.txt")));
    EXPECT_FALSE(QFile::exists(absolute));
    // An empty listing also rules out "../../a/b/escaped.txt", which leads back to this very
    // folder.
    EXPECT_EQ(QDir(inner.filePath("a/b")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList());
    EXPECT_EQ(doc.Body().GetItemText(0), "Word features");
}

// The base is the folder that a target is relative to. The resolved name has no leading slash, as
// in the entry names of a zip.
struct ZipPathCase
{
    const char *name;
    const char *base;
    const char *target;
    const char *resolved;
    friend void PrintTo(const ZipPathCase &c, std::ostream *os) { *os << c.name; }
};

class ZipPaths : public testing::TestWithParam<ZipPathCase>
{
};

// Resolving works on names alone and touches no disk. For "dots" the steps are word, then a, then
// b, which the double dot takes away again, then c.xml, giving word/a/c.xml. A double dot at the
// root has nothing to take away and is dropped.
TEST_P(ZipPaths, StayInsideTheArchive)
{
    EXPECT_EQ(ResolveZipPath(GetParam().base, GetParam().target), QString(GetParam().resolved));
}

INSTANTIATE_TEST_SUITE_P(
    Targets, ZipPaths,
    testing::Values(ZipPathCase{"relative", "word", "media/a.png", "word/media/a.png"},
                    ZipPathCase{"fromRoot", "word", "/customXml/item.xml", "customXml/item.xml"},
                    ZipPathCase{"upOne", "word/sub", "../styles.xml", "word/styles.xml"},
                    ZipPathCase{"neverAboveTheRoot", "word", "../../../../etc/passwd",
                                "etc/passwd"},
                    ZipPathCase{"dots", "word", "./a/./b/../c.xml", "word/a/c.xml"}),
    [](const auto &info) { return std::string(info.param.name); });

// The document is loaded with a paragraph already in it, and the refusal has to name the part and
// its size and leave that paragraph in place.
TEST(DocxFormat, APartThatUnpacksBeyondTheMemoryBudgetIsRefusedUnread)
{
    // 200 MiB of paragraphs that pack into well under a megabyte.
    constexpr qsizetype kUnpacked = qsizetype(200) << 20;
    const QByteArray paragraph = "<w:p><w:r><w:t>x</w:t></w:r></w:p>";
    QByteArray xml = "<w:document "
                     "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                     "<w:body>";
    // The last paragraph, 34 bytes long, can overshoot the limit by at most 33 bytes and the
    // closing tags add 22, so 64 spare bytes are enough and the big buffer is never moved while it
    // grows.
    xml.reserve(kUnpacked + 64);
    while (xml.size() < kUnpacked) {
        xml += paragraph;
    }
    xml += "</w:body></w:document>";
    TZipWriter zip;
    ASSERT_TRUE(zip.Add("word/document.xml", xml));
    // Lets go of the long text, so that the test does not hold on to it during the load.
    xml = QByteArray();
    const std::optional<QByteArray> data = zip.Finish();
    ASSERT_TRUE(data) << zip.Error().toStdString();

    TRVDocument doc;
    // An empty document would look the same before and after even if the reader had cleared it.
    doc.Body().AddText("kept", 0, 0);
    const QStringList before = DumpDocument(doc);
    TRVDocxReader reader;
    EXPECT_FALSE(reader.LoadFromData(*data, doc));
    EXPECT_EQ(reader.ErrorCode(), rvfeTooLarge);
    EXPECT_TRUE(reader.Error().contains("word/document.xml")) << reader.Error().toStdString();
    // The part is at most 55 bytes longer than 200 MiB, so the size in the message still reads as
    // 200.
    EXPECT_TRUE(reader.Error().contains("200 MiB")) << reader.Error().toStdString();
    EXPECT_EQ(DumpDocument(doc), before);
}

// A packed document whose directory and local header state an unpacked size for its main
// part other than what it holds: the refusal must come from the stated size, and a part
// that holds more than it states must not be read past it.
struct StatedSizeCase
{
    const char *name;
    // Four bytes wide, like the size field in the zip headers that it replaces.
    quint32 statedSize;
    TRVFileError code;
    // Text that the error must contain, either a size or the name of the part.
    const char *errorPart;
};

class DocxStatedSize : public testing::TestWithParam<StatedSizeCase>
{
};

// Packs a small valid document, then overwrites its stated size in the finished bytes. The packed
// data is left alone, so the stated size is the sole fault.
TEST_P(DocxStatedSize, IsCheckedBeforeAndWhileTheMainPartIsUnpacked)
{
    const QByteArray xml = "<w:document "
                           "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/"
                           "main\"><w:body><w:p><w:r><w:t>new</w:t></w:r></w:p></w:body>"
                           "</w:document>";
    TZipWriter zip;
    ASSERT_TRUE(zip.Add("word/document.xml", xml));
    QByteArray data = zip.Finish().value();
    // The unpacked size: 22 bytes into the local header, 24 into the directory's entry.
    const auto state = [&](const char *signature, qsizetype offset) {
        // The archive has one entry, so the first match is the header wanted.
        const qsizetype header = data.indexOf(QByteArray(signature, 4));
        // A failed ASSERT leaves just the lambda, not the test; the checks after the load would
        // still run.
        ASSERT_GE(header, 0);
        const quint32 size = GetParam().statedSize;
        for (int i = 0; i < 4; ++i) {
            // Zip numbers are stored with the low byte first: 10 becomes 0A 00 00 00 and
            // 0xFFFFFFFE becomes FE FF FF FF.
            data[header + offset + i] = char((size >> (8 * i)) & 0xFF);
        }
    };
    // Both copies are changed so that they agree, and the outcome does not depend on which of them
    // the reader believes.
    state("PK\x03\x04", 22);
    state("PK\x01\x02", 24);

    TRVDocument doc;
    doc.Body().AddText("kept", 0, 0);
    const QStringList before = DumpDocument(doc);
    TRVDocxReader reader;
    EXPECT_FALSE(reader.LoadFromData(data, doc));
    EXPECT_EQ(reader.ErrorCode(), GetParam().code);
    EXPECT_TRUE(reader.Error().contains(GetParam().errorPart)) << reader.Error().toStdString();
    EXPECT_EQ(DumpDocument(doc), before);
}

// Two cases state too much and one too little. 0xFFFFFFFE is two bytes short of 4 GiB, which the
// message rounds to 4096 MiB. The 10 bytes of the last case are fewer than the XML really has, so
// unpacking runs past the stated end and counts as damage, not as a part that is too large.
INSTANTIATE_TEST_SUITE_P(
    Parts, DocxStatedSize,
    testing::Values(
        // Reading 4 GiB would take 80 GiB, far over the 2 GiB a part may need (0xFFFFFFFF
        // would mean that the size is stated elsewhere).
        StatedSizeCase{"beyondTheBudget", 0xFFFFFFFEu, rvfeTooLarge, "4096 MiB"},
        StatedSizeCase{"justOverTheCap", quint32(kMaxPartSize + 1), rvfeTooLarge,
                       "word/document.xml"},
        StatedSizeCase{"lessThanItHolds", 10, rvfeDamaged, "word/document.xml"}),
    [](const auto &info) { return std::string(info.param.name); });

// Long work has to report steps between its start and its end, while a short load reports the two
// ends alone. The exact number of steps is left open.
TEST(DocxFormat, LargeFilesReportTheirProgress)
{
    TRVDocument doc;
    // Starts from a body with no items, so that the count after reading can be compared with
    // exactly 3000.
    doc.Body().Clear();
    for (int i = 0; i < 3000; ++i) {
        doc.Body().AddText(QStringLiteral("Paragraph number %1 with some words in it to make the "
                                          "file large enough.")
                               .arg(i),
                           0, 0);
    }
    ProgressLog writing;
    TRVDocxWriter writer;
    writer.SetOnProgress(writing.Event());
    QByteArray data;
    ASSERT_TRUE(writer.SaveToData(doc, data));
    EXPECT_TRUE(writing.RisesFromStartToEnd(rvloDocXWrite));
    // A lower bound, not a fixed number, so the step size can change without breaking the test.
    EXPECT_GT(writing.Running(), 10);

    // The compressed file is small; the reader measures the document part it unpacks.
    ProgressLog reading;
    TRVDocxReader reader;
    reader.SetOnProgress(reading.Event());
    TRVDocument read;
    ASSERT_TRUE(reader.LoadFromData(data, read));
    // Shows that the reports came from a load that brought back the whole document.
    EXPECT_EQ(read.Body().ItemCount(), 3000);
    EXPECT_TRUE(reading.RisesFromStartToEnd(rvloDocXRead));
    EXPECT_GT(reading.Running(), 10);

    // A small file says only that it starts and ends.
    TRVDocument small;
    BuildFeatureDocument(small);
    ProgressLog brief;
    // The same reader is used again, so it needs the new log here; otherwise its reports would be
    // added to the log of the large file.
    reader.SetOnProgress(brief.Event());
    ASSERT_TRUE(reader.LoadFromData(WriteDocx(small), read));
    // One report for the start and one for the end, with none between.
    EXPECT_EQ(brief.Reports.size(), 2);
    EXPECT_TRUE(brief.RisesFromStartToEnd(rvloDocXRead));
}

// Uses the file functions, where other tests mostly work in memory. The same writer succeeds first
// and fails afterwards, so the code read at the end must belong to the last call.
TEST(DocxFormat, SavesToAFileAndRefusesAnUnwritablePlace)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TRVDocument doc;
    BuildFeatureDocument(doc);
    TRVDocxWriter writer;
    const QString file = dir.filePath("saved.docx");
    ASSERT_TRUE(writer.SaveToFile(file, doc)) << writer.Error().toStdString();
    TRVDocument read;
    TRVDocxReader reader;
    ASSERT_TRUE(reader.LoadFromFile(file, read)) << reader.Error().toStdString();
    EXPECT_EQ(read.Body().GetItemText(0), "Chapter One");
    // The folders do not exist and the writer is not expected to create them.
    EXPECT_FALSE(writer.SaveToFile(dir.filePath("no/such/folder/x.docx"), doc));
    EXPECT_EQ(writer.ErrorCode(), rvfeCannotWrite);
}

// Handling each nested table by a recursive call could exhaust the stack at this depth. The test
// passes if the load returns normally and the innermost word is still there; how many levels of
// table survive is not checked.
TEST(DocxFormat, TablesNestedBeyondReasonKeepTheirTextWithoutOverflowing)
{
    QByteArray body;
    const int depth = 5000;
    for (int i = 0; i < depth; ++i) {
        body += "<w:tbl><w:tr><w:tc>";
    }
    body += "<w:p><w:r><w:t>deep</w:t></w:r></w:p>";
    // Closes the levels from the inside out. The empty paragraph is there because a cell in this
    // format has to end with one, even after a nested table.
    for (int i = 0; i < depth; ++i) {
        body += "<w:p/></w:tc></w:tr></w:tbl>";
    }
    const QByteArray document = "<w:document xmlns:w=\"http://schemas.openxmlformats.org/"
                                "wordprocessingml/2006/main\"><w:body>"
                                + body + "</w:body></w:document>";
    TRVDocument doc;
    ASSERT_TRUE(
        ReadDocx(ZipFolder(FixturePath("word-features"), {{"word/document.xml", document}}), doc));
    QStringList words;
    DocumentWords(doc.Body(), words);
    // The empty paragraphs add no words, so the single word is the whole text.
    EXPECT_EQ(words, QStringList{"deep"});
}

// Word files as other programs write them: content controls around rows, cells, paragraphs
// and runs, symbol-font characters, list levels a numbering replaces, note marks and
// equations.
TEST(DocxFormat, ReadsTheConstructsOtherProgramsWrite)
{
    TRVDocument doc;
    ASSERT_TRUE(ReadDocx(ZipFolder(FixturePath("word-real")), doc));
    // A slash separates the cells of a table row, and the mark ^( ) holds the raised number of a
    // note. The text of the note itself follows the body as the last string.
    const QStringList want{
        "Rows",
        "r1a/r1b",
        "r2a/r2b",
        "r3a/r3b",
        "In a block control",
        "Before inside after",
        // Symbol's "Ú" is the logical or; a font without a table keeps its code.
        "p \u2228 q \u03B1\u2022\u2714A",
        // A numbering that replaces its level's format, and one that restarts it.
        "A. Alpha",
        "B. Beta",
        "5. Fifth",
        "ouch|^(1)| said he",
        "y_{tij}=\\frac{a}{b}",
        "1 That hurt.",
    };
    EXPECT_EQ(ParagraphRuns(doc.Body()), want);
}

// A package whose entries carry data descriptors and whose relationships name a main part
// other than the usual one, beside a part of that usual name.
TEST(DocxFormat, ReadsTheMainPartThePackageNamesFromAStreamedArchive)
{
    // With data descriptors the sizes of an entry follow its data instead of standing in its local
    // header, so the reader has to take them from the directory at the end.
    QFile file(FixturePath("word-streamed.docx"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TRVDocument doc;
    ASSERT_TRUE(ReadDocx(file.readAll(), doc));
    // The part with the usual name holds other text, so a reader that went by the name alone would
    // fail here.
    EXPECT_EQ(ParagraphRuns(doc.Body()), QStringList{"The main part, named by the package"});
}

// A package updated by appending holds its main part twice: the later entry is the current one.
TEST(DocxFormat, ReadsTheLaterOfTwoEntriesOfTheMainPart)
{
    QFile file(FixturePath("word-appended.docx"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TRVDocument doc;
    ASSERT_TRUE(ReadDocx(file.readAll(), doc));
    // One paragraph is expected: the later entry replaces the earlier one and is not joined to it.
    EXPECT_EQ(ParagraphRuns(doc.Body()), QStringList{"The part as appended later"});
}

// Caption numbers are written as SEQ fields showing their numbers, and read back as sequence
// items of the same name and numbering.
TEST(DocxFormat, CaptionNumbersTravelAsSequenceFields)
{
    TRVDocument doc;
    TRVData body = doc.Body();
    // Two kinds of numbering are used, so a reader that gave each field the same default would
    // fail on one of them.
    for (const auto type : {rvpntDecimal, rvpntUpperAlpha}) {
        body.AddText(QStringLiteral("Figure "), 0, 0);
        TRVSeqItemInfo seq;
        seq.SeqName = QStringLiteral("Figure");
        seq.NumberType = type;
        body.AddItem(seq);
        body.AddText(QStringLiteral(". caption"), 0);
    }
    const QByteArray written = WriteDocx(doc);
    TRVDocument read;
    ASSERT_TRUE(ReadDocx(written, read));
    QList<std::pair<QString, TRVPageNumberType>> sequences;
    TRVData readBody = read.Body();
    for (int i = 0; i < readBody.ItemCount(); ++i) {
        const auto item = readBody.GetItem(i);
        // Picks the sequence items out of the texts around them; for other kinds of item the cast
        // gives null.
        if (const auto *seq = dynamic_cast<const TRVSeqItemInfo *>(item.get())) {
            sequences.append({seq->SeqName, seq->NumberType});
            // The label must stand right before its number, which shows that the field came back
            // in its own place in the caption.
            EXPECT_EQ(readBody.GetItemText(i - 1), QStringLiteral("Figure "));
        }
    }
    const QList<std::pair<QString, TRVPageNumberType>> expected{
        {QStringLiteral("Figure"), rvpntDecimal}, {QStringLiteral("Figure"), rvpntUpperAlpha}};
    // Compares name and numbering in document order, and also fails if a field was lost or read
    // twice.
    EXPECT_EQ(sequences, expected);
}
