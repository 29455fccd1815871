/*
 * Saves documents as HTML, reads HTML into documents, and compares the two sides by item dumps,
 * paragraph texts, style templates and single properties. The helpers pass data along: a document
 * becomes bytes, the bytes become a file in a temporary folder, and the reader fills a document
 * from that path. Pages written by hand cover reading alone, where the expected templates, list
 * numbers and pictures follow from the markup. Where a load has to fail, a dump taken beforehand
 * shows that the target document did not change. Pages given as strings are tested apart from
 * files, because a string has no folder of its own.
 */
#include "platform/richview/formats/HtmlFormat.h"

#include "FormatFixture.h"
#include "common/QtPrinters.h"
#include "common/TestPaths.h"
#include "platform/richview/formats/RVHtmlFile.h"
#include "platform/richview/model/RVDocument.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// A failed save is recorded with the writer's error text, but the function still returns what it
// has, so the caller's own checks go on. It uses EXPECT because gtest's ASSERT macros need a
// function that returns void.
QByteArray WriteHtml(TRVDocument &doc)
{
    TRVHtmlWriter writer;
    // The angle brackets make the title a test of escaping: they have to appear in the page as
    // &lt;test&gt;, or the title would hold a tag.
    writer.SetTitle("Feature <test>");
    QByteArray data;
    EXPECT_TRUE(writer.SaveToData(doc, data)) << writer.Error().toStdString();
    return data;
}

// Names come out in the order of the collection, so comparing two of these lists checks the order
// as well as the names.
QStringList TemplateNames(const TRVDocument &doc)
{
    QStringList names;
    for (const TRVStyleTemplate &t : doc.Style().StyleTemplates.Items()) {
        names.append(t.Name);
    }
    return names;
}

// Returns the path so that the call can stand inside a call to ReadHtml. The QFile closes when the
// function returns, which flushes its buffer before a reader opens the same path.
QString WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    return path;
}

// Records the reader's error text and also hands back the result. Callers wrap it in ASSERT_TRUE,
// so a page that did not load ends the test before its items are looked at.
bool ReadHtml(const QString &fileName, TRVDocument &doc)
{
    TRVHtmlReader reader;
    const bool ok = reader.LoadFromFile(fileName, doc);
    EXPECT_TRUE(ok) << reader.Error().toStdString();
    return ok;
}

} // namespace

// Goes through three documents: the original is written and read as `first`, then `first` is
// written and read as `second`. Text, structure and templates of `first` are held against the
// original. `second` is held against `first`, which shows that a page once read loses no further
// items or text styles on another trip.
TEST(HtmlFormat, WritesStylesAsClassesAndReadsTheSameDocumentBack)
{
    TRVDocument original;
    BuildFeatureDocument(original);
    const QByteArray html = WriteHtml(original);
    const QString text = QString::fromUtf8(html);
    EXPECT_TRUE(text.contains("<title>Feature &lt;test&gt;</title>"));
    // The expected text stops after the font size, so further properties of the style may follow
    // in the rule.
    EXPECT_TRUE(text.contains(".rvts0 { font-family: 'Arial'; font-size: 10pt;"));
    // Templates are classes of their own, carried beside the style classes.
    EXPECT_TRUE(text.contains("p.heading_1 { "));
    // Here the closing brace is part of the match, so italic has to be the whole rule.
    EXPECT_TRUE(text.contains("span.Emphasis { font-style: italic }"));
    // The paragraph class carries the style number of item 0, taken from the document. The text
    // class two lines on has its number written out, so it depends on the order in which the
    // fixture adds its text styles.
    EXPECT_TRUE(text.contains(
        QStringLiteral("<h1 class=\"rvps%1 heading_1\">").arg(original.Body().GetItemPara(0))));
    EXPECT_TRUE(text.contains("class=\"rvts5 Emphasis\">emphasis</span>"));
    EXPECT_TRUE(text.contains("<a href=\"#chapter1\">"));
    // The tag is left open in the match because more attributes may follow the colspan.
    EXPECT_TRUE(text.contains("<thead><tr><th colspan=\"2\""));
    EXPECT_TRUE(text.contains("rowspan=\"2\""));
    EXPECT_TRUE(text.contains("alt=\"A black square\" width=\"48\" height=\"32\""));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TRVDocument first;
    ASSERT_TRUE(ReadHtml(WriteFile(dir.filePath("first.html"), html), first));
    TRVDocument second;
    ASSERT_TRUE(ReadHtml(WriteFile(dir.filePath("second.html"), WriteHtml(first)), second));
    // A page keeps the items and their text styles; paragraph layout goes through Qt's
    // reading of the classes, which keeps less of it.
    auto withoutParaStyles = [](TRVDocument &doc) {
        QStringList lines;
        DumpItems(doc.Body(), lines);
        // Takes a blank, the letter p and the digits after it, such as " p3", out of the dump
        // lines. It works on the whole line, so an item text with the same pattern loses it on
        // both sides alike.
        lines.replaceInStrings(QRegularExpression(QStringLiteral(" p\\d+")), QString());
        return lines;
    };
    EXPECT_EQ(withoutParaStyles(second), withoutParaStyles(first));

    // What the page shows: every paragraph's text, and the structure around it.
    QStringList want;
    QStringList got;
    CollectParagraphs(original.Body(), want);
    CollectParagraphs(first.Body(), got);
    EXPECT_EQ(got, want);
    EXPECT_EQ(TemplateNames(first), TemplateNames(original));
    // A page's classes have no parents or following styles.
    for (int i = 0; i < original.Style().StyleTemplates.Count(); ++i) {
        // This is a copy, so clearing its links leaves the original's template alone. Inside the
        // loop it hides the list of the same name above.
        TRVStyleTemplate want = original.Style().StyleTemplates.Item(i);
        want.ParentId = -1;
        want.NextId = -1;
        EXPECT_EQ(first.Style().StyleTemplates.Item(i), want) << want.Name.toStdString();
    }
    TRVData body = first.Body();
    // Item 0 carries the name that the link to #chapter1 in the page points at.
    EXPECT_EQ(body.GetItemCheckpoint(0)->Name, "chapter1");
    EXPECT_EQ(first.Style().ParaStyle(body.GetItemPara(0)).OutlineLevel, 1);
    // HTML escapes an ampersand in an attribute, so this shows that the target comes back with a
    // plain one.
    EXPECT_EQ(body.GetItemTag(9), "https://example.com/page?a=1&b=2");
    EXPECT_TRUE(first.Style().TextStyle(body.GetItemStyle(9)).Jump);
    const TFontInfo &fancy = first.Style().TextStyle(body.GetItemStyle(4));
    EXPECT_EQ(fancy.FontName, "Liberation Mono");
    // The half point shows that sizes are not rounded to whole points.
    EXPECT_EQ(fancy.Size, 10.5);
    EXPECT_TRUE(fancy.Italic && fancy.Underline && fancy.StrikeOut);
    // The three channels differ, so a swap of red and blue would be noticed.
    EXPECT_EQ(fancy.Color, QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(fancy.BackColor, QColor(Qt::yellow));
    int markers = 0;
    int tables = 0;
    int pictures = 0;
    for (int i = 0; i < body.ItemCount(); ++i) {
        // Markers are items of their own beside the text of their paragraph, so the five counted
        // below stand for five numbered or bulleted paragraphs.
        markers += body.GetItemStyle(i) == rvsListMarker ? 1 : 0;
        pictures += body.GetItemStyle(i) == rvsPicture ? 1 : 0;
        if (body.GetItemStyle(i) == rvsTable) {
            ++tables;
            const TRVTable table = body.GetTable(i);
            // These are the spans seen in the page text above: the cell at row 0, column 0 covers
            // two columns, and the one at row 1, column 2 covers two rows.
            EXPECT_EQ(table.ColSpan(0, 0), 2);
            EXPECT_EQ(table.RowSpan(1, 2), 2);
        }
    }
    EXPECT_EQ(markers, 5);
    EXPECT_EQ(tables, 1);
    EXPECT_EQ(pictures, 1);
}

// Four templates are expected from the sheet, in the order of their rules. The two heading
// selectors share a class and give one template. The rule for body, the numbered class rvts0, the
// rule with a child selector and the rule inside @media give none.
TEST(HtmlFormat, StyleTemplatesComeFromClassRules)
{
    const QByteArray html = "<html><head><style>\n"
                            "/* a comment */ body { margin: 0 }\n"
                            "p.heading_1, h1.heading_1 { font-size: 18pt; font-weight: bold; "
                            "margin-top: 12px }\n"
                            ".Quote { font-style: italic; margin-left: 2em; text-align: center }\n"
                            "span.Strong { font-weight: 700 }\n"
                            "p.Body_Text { color: rgb(255, 0, 0); line-height: 150% }\n"
                            ".rvts0 { font-weight: bold }\n"
                            "div > p.child { color: red }\n"
                            "@media print { .Printed { color: blue } }\n"
                            "</style></head><body><p class=\"Quote\">Quoted</p></body></html>";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TRVDocument doc;
    ASSERT_TRUE(ReadHtml(WriteFile(dir.filePath("page.html"), html), doc));
    EXPECT_EQ(TemplateNames(doc), (QStringList{"heading 1", "Quote", "Strong", "Body Text"}));
    const TRVStyleTemplateCollection &t = doc.Style().StyleTemplates;
    const TRVStyleTemplate *heading = t.FindByName("heading 1");
    // The rule sets font and paragraph properties on paragraph elements, so the template is for
    // both. The class bound to span further down gives a template for text alone.
    EXPECT_EQ(heading->Kind, rvstkParaText);
    EXPECT_EQ(heading->TextStyle.Size, 18);
    EXPECT_TRUE(heading->TextStyle.Bold);
    EXPECT_EQ(heading->ParaStyle.SpaceBefore, 12);
    // No property in the rule sets a level, so it can only come from the selector.
    EXPECT_EQ(heading->ParaStyle.OutlineLevel, 1);
    const TRVStyleTemplate *quote = t.FindByName("Quote");
    // The rule gives 2em and the indent comes out as 32, so one em counts as 16 here. The 12px
    // above the heading came through as 12.
    EXPECT_EQ(quote->ParaStyle.LeftIndent, 32);
    EXPECT_EQ(quote->ParaStyle.Alignment, rvaCenter);
    EXPECT_TRUE(quote->TextStyle.Italic);
    EXPECT_EQ(t.FindByName("Strong")->Kind, rvstkText);
    // A numeric weight of 700 counts as bold, just as the keyword does.
    EXPECT_TRUE(t.FindByName("Strong")->TextStyle.Bold);
    EXPECT_EQ(t.FindByName("Body Text")->TextStyle.Color, QColor(Qt::red));
    EXPECT_EQ(t.FindByName("Body Text")->ParaStyle.LineSpacing, 150);
    // Qt's reader applies the rules to the text.
    EXPECT_EQ(doc.Body().GetItemText(0), "Quoted");
    EXPECT_TRUE(doc.Style().TextStyle(doc.Body().GetItemStyle(0)).Italic);
}

// One pair of names, used in both directions. `name` becomes part of the test's name, so it has to
// be unique among the rows and made of letters, digits or underscores.
struct ClassNameCase
{
    const char *name;
    const char *templateName;
    const char *className;
    // gtest finds this by argument lookup and prints the row's name in messages, where it would
    // otherwise show the raw bytes of the struct.
    friend void PrintTo(const ClassNameCase &c, std::ostream *os) { *os << c.name; }
};

class HtmlClassNames : public testing::TestWithParam<ClassNameCase>
{
};

// Checking both directions on one pair shows that the class name loses nothing: the template name
// can be rebuilt from it.
TEST_P(HtmlClassNames, AreValidAndReadBack)
{
    EXPECT_EQ(StyleTemplateClassName(GetParam().templateName), QString(GetParam().className));
    EXPECT_EQ(StyleTemplateNameOfClass(GetParam().className), QString(GetParam().templateName));
}

// A blank becomes "_", and other characters that need it become "_" with four hex digits, so the
// underscore itself is _005f and a leading 1 is _0031. In "Body CAFE" the blank is written as
// _0020, because "_CAFE" would read back as one character. In "Citation é" the blank can stay "_",
// since another underscore follows it, which gives "__00e9".
INSTANTIATE_TEST_SUITE_P(
    Names, HtmlClassNames,
    testing::Values(ClassNameCase{"plain", "Normal", "Normal"},
                    ClassNameCase{"blank", "heading 1", "heading_1"},
                    ClassNameCase{"blankBeforeHexLetters", "Body CAFE", "Body_0020CAFE"},
                    ClassNameCase{"underscore", "my_style", "my_005fstyle"},
                    ClassNameCase{"leadingDigit", "1st", "_0031st"},
                    ClassNameCase{"accent", "Citation \u00e9", "Citation__00e9"}),
    [](const auto &info) { return std::string(info.param.name); });

// The page lies in `site`, so near.css in a folder below it may be read. The other three links
// lead elsewhere: up by a relative path, to the same outside file by an absolute file address, and
// to a web address.
TEST(HtmlFormat, LinkedStyleSheetsAreReadOnlyFromThePagesFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir root(dir.path());
    // Creates both levels at once; WriteFile opens files but makes no folders.
    ASSERT_TRUE(root.mkpath("site/css"));
    WriteFile(root.filePath("site/css/near.css"), "p.Near { font-weight: bold }");
    WriteFile(root.filePath("outside.css"), "p.Outside { font-weight: bold }");
    const QByteArray html = "<html><head>"
                            "<link rel=\"stylesheet\" href=\"css/near.css\">"
                            "<link rel=\"stylesheet\" href=\"../outside.css\">"
                            "<link rel=\"stylesheet\" href=\""
                            + QUrl::fromLocalFile(root.filePath("outside.css")).toEncoded()
                            + "\"><link rel=\"stylesheet\" href=\"http://example.com/x.css\">"
                              "</head><body><p>Text</p></body></html>";
    TRVDocument doc;
    ASSERT_TRUE(ReadHtml(WriteFile(root.filePath("site/page.html"), html), doc));
    EXPECT_EQ(TemplateNames(doc), QStringList{"Near"});
}

TEST(HtmlFormat, ReadsFilesAndReportsWhatItCannotOpen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TRVDocument doc;
    BuildFeatureDocument(doc);
    const QStringList before = DumpDocument(doc);
    TRVHtmlReader reader;
    // The target is a filled document on purpose: a reader that cleared it before opening the file
    // would show up in the dump.
    EXPECT_FALSE(reader.LoadFromFile(dir.filePath("missing.html"), doc));
    EXPECT_EQ(reader.ErrorCode(), rvfeCannotOpen);
    EXPECT_EQ(DumpDocument(doc), before);

    TRVHtmlWriter writer;
    const QString file = dir.filePath("saved.html");
    ASSERT_TRUE(writer.SaveToFile(file, doc));
    TRVDocument read;
    // The reader is the one that has just failed, so an earlier error must not spoil the next
    // load.
    ASSERT_TRUE(reader.LoadFromFile(file, read)) << reader.Error().toStdString();
    EXPECT_FALSE(read.IsModified());
    EXPECT_EQ(read.Body().GetItemText(0), "Chapter One");
    // The writer does not create missing folders, and it reports a code of its own for this.
    EXPECT_FALSE(writer.SaveToFile(dir.filePath("no/such/folder/x.html"), doc));
    EXPECT_EQ(writer.ErrorCode(), rvfeCannotWrite);
}

// Qt's importer takes hours over elements nested this deep: the page is refused before it
// gets there, and the document stays as it was.
TEST(HtmlFormat, APageNestedTooDeepIsRefusedAndChangesNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Two elements are opened in each of the 100000 repeats and none is closed, so the page would
    // nest 200000 levels deep inside its body.
    const QByteArray deep = "<html><body>" + QByteArray("<div><span>").repeated(100000) + "x";
    TRVDocument doc;
    BuildFeatureDocument(doc);
    const QStringList before = DumpDocument(doc);

    TRVHtmlReader reader;
    EXPECT_FALSE(reader.LoadFromFile(WriteFile(dir.filePath("deep.html"), deep), doc));
    EXPECT_EQ(reader.ErrorCode(), rvfeTooDeep);
    EXPECT_FALSE(reader.Error().isEmpty());
    EXPECT_EQ(DumpDocument(doc), before);

    // Loading from a string has to refuse the page in the same way as loading from a file.
    TRVHtmlFile page;
    EXPECT_FALSE(page.LoadFromString(QString::fromLatin1(deep), doc));
    EXPECT_EQ(page.ErrorCode(), rvfeTooDeep);
    EXPECT_EQ(DumpDocument(doc), before);

    // The same nesting inside a script is no markup: the page reads, without the script.
    const QByteArray scripted = "<html><body><p>before</p><script>"
                                + QByteArray("<div>").repeated(100000)
                                + "</script><p>after</p></body></html>";
    TRVDocument read;
    ASSERT_TRUE(ReadHtml(WriteFile(dir.filePath("scripted.html"), scripted), read));
    TRVData body = read.Body();
    // An ASSERT, because the next lines read items 0 and 1. The count also shows that the script
    // left no item behind.
    ASSERT_EQ(body.ItemCount(), 2);
    EXPECT_EQ(body.GetItemText(0), "before");
    EXPECT_EQ(body.GetItemText(1), "after");
}

// Each list numbers from 1 unless it says where to start; a picture keeps its alternative
// text.
TEST(HtmlFormat, ListsRestartAndPicturesKeepTheirAltText)
{
    QTemporaryDir dir;
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::black);
    // The picture is saved beside the page, so the relative address in the markup resolves to it.
    ASSERT_TRUE(image.save(dir.filePath("dot.png")));
    const QByteArray html = "<html><body><ol><li>one</li><li>two</li></ol><p>between</p>"
                            "<ol><li>again</li></ol><ol start=\"7\"><li>seven</li><li>eight</li>"
                            "</ol><p><img src=\"dot.png\" alt=\"A black dot\"></p></body></html>";
    TRVDocument doc;
    ASSERT_TRUE(ReadHtml(WriteFile(dir.filePath("page.html"), html), doc));
    // Gives a line per paragraph with its list number in front. The first six are compared; the
    // paragraph with the picture comes after them.
    const QStringList paragraphs = ParagraphRuns(doc.Body());
    EXPECT_EQ(paragraphs.mid(0, 6),
              QStringList({"1. one", "2. two", "between", "1. again", "7. seven", "8. eight"}));
    QStringList alts;
    for (int i = 0; i < doc.Body().ItemCount(); ++i) {
        const auto item = doc.Body().GetItem(i);
        // The cast gives null for other kinds of item, so text and markers are passed over. `item`
        // keeps the object alive while `picture` points to it.
        if (const auto *picture = dynamic_cast<const TRVGraphicItemInfo *>(item.get())) {
            alts << picture->AltText;
        }
    }
    EXPECT_EQ(alts, QStringList{"A black dot"});
}

// Three pictures are offered: an existing file by its full address, the same file by a relative
// name, and one with its bytes inside the page. Only the last may end up with an image.
TEST(HtmlFormat, APageFromTheClipboardFetchesNothingButKeepsItsOwnPictures)
{
    QTemporaryDir dir;
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::black);
    // The file really exists, so following the address would load a picture and put "file" into
    // the list below.
    const QString local = dir.filePath("secret.png");
    ASSERT_TRUE(image.save(local));
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(image.save(&buffer, "PNG"));
    }
    // All three values go into one arg call, which replaces the markers in a single pass. With
    // chained calls, a percent sign and digit in the path could be taken for the next marker.
    const QString html
        = QStringLiteral("<p>a<img src=\"%1\" alt=\"file\">b<img src=\"%2\" alt=\"relative\">"
                         "<img src=\"data:image/png;base64,%3\" alt=\"inline\"></p>")
              .arg(QUrl::fromLocalFile(local).toString(), QStringLiteral("secret.png"),
                   QString::fromLatin1(png.toBase64()));
    TRVDocument doc;
    TRVHtmlFile reader;
    ASSERT_TRUE(reader.LoadFromString(html, doc));
    QStringList loaded;
    for (int i = 0; i < doc.Body().ItemCount(); ++i) {
        const auto item = doc.Body().GetItem(i);
        if (const auto *picture = dynamic_cast<const TRVGraphicItemInfo *>(item.get())) {
            // A picture that was not fetched may still stand in the document as an item without an
            // image, so the image decides what counts as loaded.
            if (!picture->Image.isNull()) {
                loaded << picture->AltText;
                // The embedded bytes are kept as they came and are not encoded again.
                EXPECT_EQ(picture->ImageBytes, png);
            }
        }
    }
    EXPECT_EQ(loaded, QStringList{"inline"});
}

// The newer text and paragraph properties that CSS has fields for travel in the page's style
// sheet and come back as the templates defined them.
TEST(HtmlFormat, NewerPropertiesTravelInTheStyleSheet)
{
    TRVDocument doc;
    doc.Reset();
    TRVStyleTemplate text;
    text.Name = "Marked";
    text.Kind = rvstkText;
    // A reference into the template, so the lines below fill the template itself. It serves again
    // at the end as the expected look.
    TFontInfo &f = text.TextStyle;
    f.Underline = true;
    f.UnderlineType = rvutThickDotted;
    f.UnderlineColor = QColor(255, 0, 0);
    f.Overline = true;
    f.AllCaps = true;
    f.VShift = 50;
    f.CharScale = 150;
    f.CharSpacing = 2;
    f.BiDiMode = rvbdRightToLeft;
    // A template defines just the properties whose bits are set here; a value without its bit does
    // not count. Strikeout has its bit but was not switched on above, so "defined as off" has to
    // travel too.
    for (TRVFontInfoProperty p :
         {rvfiUnderline, rvfiStrikeout, rvfiOverline, rvfiUnderlineType, rvfiUnderlineColor,
          rvfiAllCaps, rvfiVShift, rvfiCharScale, rvfiCharSpacing, rvfiBiDiMode}) {
        text.ValidTextProperties |= PropertyBit(p);
    }
    TRVStyleTemplate para;
    para.Name = "Boxed";
    para.Kind = rvstkPara;
    TParaInfo &p = para.ParaStyle;
    p.LastLineAlignment = rvllaCenter;
    p.NoWrap = true;
    p.WidowOrphanControl = true;
    p.BiDiMode = rvbdRightToLeft;
    p.BackColor = QColor(0, 255, 0);
    p.BackOpacity = 50000;
    p.Border.Style = rvbDouble;
    p.Border.Width = 2;
    p.Border.Color = QColor(0, 0, 255);
    p.Border.Offsets = {4, 2, 4, 8};
    p.Border.VisibleTop = false;
    para.ValidParaProperties = PropertyBit(rvpiLastLineAlignment) | PropertyBit(rvpiNoWrap)
                               | PropertyBit(rvpiWidowOrphanControl) | PropertyBit(rvpiBiDiMode)
                               | PropertyBit(rvpiBackground_Color)
                               | PropertyBit(rvpiBackground_Opacity);
    // Walks the border properties by number, so it relies on them standing together in the
    // enumeration. The one left out stays undefined and is skipped by the comparison at the end.
    for (int b = rvpiBorder_Color; b <= rvpiBorder_Vis_Bottom; ++b) {
        if (b != rvpiBorder_InternalWidth) { // CSS has no gap between double lines
            para.ValidParaProperties |= PropertyBit(b);
        }
    }
    doc.Style().StyleTemplates.Add(text);
    doc.Style().StyleTemplates.Add(para);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TRVDocument read;
    ASSERT_TRUE(ReadHtml(WriteFile(dir.filePath("page.html"), WriteHtml(doc)), read));
    const TRVStyleTemplate *marked = read.Style().StyleTemplates.FindByName("Marked");
    const TRVStyleTemplate *boxed = read.Style().StyleTemplates.FindByName("Boxed");
    ASSERT_NE(marked, nullptr);
    ASSERT_NE(boxed, nullptr);
    // Goes through the property numbers but compares those the template defined. Further
    // properties that the page's rule may bring along do not fail the test.
    for (int b = 0; b < kTextPropertyCount; ++b) {
        if (text.DefinesText(TRVFontInfoProperty(b))) {
            EXPECT_TRUE(marked->DefinesText(TRVFontInfoProperty(b))) << "text property " << b;
            EXPECT_TRUE(SameTextProperty(marked->TextStyle, f, TRVFontInfoProperty(b)))
                << "text property " << b;
        }
    }
    for (int b = 0; b < kParaPropertyCount; ++b) {
        if (para.DefinesPara(TRVParaInfoProperty(b))) {
            EXPECT_TRUE(boxed->DefinesPara(TRVParaInfoProperty(b))) << "paragraph property " << b;
            EXPECT_TRUE(SameParaProperty(boxed->ParaStyle, p, TRVParaInfoProperty(b)))
                << "paragraph property " << b;
        }
    }
}
