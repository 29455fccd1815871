/*
 * Carries documents through DOCX, RTF and HTML and checks what is left of them at the other end.
 * The first test reads a Word fixture, saves it in two formats, reads both back and compares them
 * by a Survey of their contents, then lets pandoc judge the same bytes as an independent reader.
 * The other tests go through temporary files and the format registry, which has to be filled by
 * RegisterDocumentFormats before a loader or saver is asked for. Two parameterised tests there
 * follow single text and paragraph properties.
 */
#include "FormatFixture.h"
#include "common/QtPrinters.h"
#include "common/TestPaths.h"
#include "platform/richview/actions/RVFileFormatRegistry.h"
#include "platform/richview/formats/DocxReader.h"
#include "platform/richview/formats/DocxWriter.h"
#include "platform/richview/formats/RVDocumentFormats.h"
#include "platform/richview/formats/RtfReader.h"
#include "platform/richview/formats/RtfWriter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// What the document has, by kind of content.
struct TContents
{
    int Headings = 0;
    int ListItems = 0;
    int MergedCells = 0;
    int Pictures = 0;
    QStringList Links;
    QString Header;
};

// Adds to the counts already in contents and calls itself for table cells, so a list or picture
// inside a table counts like one in the body. The caller passes in a fresh TContents.
void Survey(TRVDocument &doc, const TRVData &data, TContents &contents)
{
    for (int i = 0; i < data.ItemCount(); ++i) {
        const int style = data.GetItemStyle(i);
        // Only the item that starts a paragraph is looked at, so a heading made of several runs
        // counts once.
        if (data.IsParaStart(i) && doc.Style().ParaStyle(data.GetItemPara(i)).OutlineLevel > 0) {
            ++contents.Headings;
        }
        if (style == rvsListMarker) {
            ++contents.ListItems;
        }
        if (style == rvsPicture) {
            ++contents.Pictures;
        }
        // Each tagged text run adds an entry, so a link split into two runs by its formatting
        // would be listed twice.
        if (!data.GetItemTag(i).isEmpty() && style >= 0) {
            contents.Links.append(data.GetItemTag(i));
        }
        if (style == rvsTable) {
            const TRVTable table = data.GetTable(i);
            for (int r = 0; r < table.RowCount(); ++r) {
                for (int c = 0; c < table.ColCount(); ++c) {
                    if (table.HasCell(r, c)) {
                        // Positions covered by a merged cell have no cell of their own, so the
                        // merged cell is counted once, where its spans are stored.
                        contents.MergedCells
                            += table.RowSpan(r, c) > 1 || table.ColSpan(r, c) > 1 ? 1 : 0;
                        Survey(doc, table.Cell(r, c), contents);
                    }
                }
            }
        }
    }
}

TContents Survey(TRVDocument &doc)
{
    TContents contents;
    Survey(doc, doc.Body(), contents);
    QStringList header;
    // CollectParagraphs takes only texts and tabs from a header without tables, so a page number
    // adds nothing. That is why the header expected below ends in the blank after "page".
    CollectParagraphs(doc.Part(rvdpHeader), header);
    contents.Header = header.join(u'|');
    return contents;
}

} // namespace

// A Word document with headings, a list, a table with merged cells, a picture, a link and a
// header opens with all of them, and is saved as DOCX and RTF that pandoc reads with the
// same text.
TEST(FormatInterchange, WordReportOpensAndSavesAsWordAndRtf)
{
    TRVDocument doc;
    TRVDocxReader reader;
    ASSERT_TRUE(reader.LoadFromData(ZipFolder(FixturePath("word-report")), doc))
        << reader.Error().toStdString();
    const TContents contents = Survey(doc);
    EXPECT_EQ(contents.Headings, 1);
    EXPECT_EQ(contents.ListItems, 3);
    EXPECT_EQ(contents.MergedCells, 2);
    EXPECT_EQ(contents.Pictures, 1);
    EXPECT_EQ(contents.Links, QStringList{"https://example.org/docs"});
    EXPECT_EQ(contents.Header, "Running head, page ");

    QByteArray docx;
    QByteArray rtf;
    TRVDocxWriter docxWriter;
    TRVRtfWriter rtfWriter;
    ASSERT_TRUE(docxWriter.SaveToData(doc, docx));
    ASSERT_TRUE(rtfWriter.SaveToData(doc, rtf));
    for (const QByteArray &saved : {docx, rtf}) {
        TRVDocument again;
        // A DOCX is a ZIP archive and begins with "PK", while RTF begins with a brace, so the
        // bytes themselves tell which reader to use.
        if (saved.startsWith("PK")) {
            ASSERT_TRUE(TRVDocxReader().LoadFromData(saved, again));
        } else {
            ASSERT_TRUE(TRVRtfReader().LoadFromData(saved, again));
        }
        // The comparison is with the first reading and not with fixed numbers, so it measures just
        // what saving and reading again has changed.
        const TContents back = Survey(again);
        EXPECT_EQ(back.Headings, contents.Headings);
        EXPECT_EQ(back.ListItems, contents.ListItems);
        EXPECT_EQ(back.MergedCells, contents.MergedCells);
        EXPECT_EQ(back.Pictures, contents.Pictures);
        EXPECT_EQ(back.Links, contents.Links);
        EXPECT_EQ(back.Header, contents.Header);
    }

    // GTEST_SKIP leaves the test at once, so checks that do not need pandoc have to stand above it
    // to run on every machine.
    if (PandocProgram().isEmpty()) {
        GTEST_SKIP() << "pandoc is not installed";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList want;
    // Only the body is gathered, because pandoc leaves running headers and footers out of its
    // plain text.
    DocumentWords(doc.Body(), want);
    for (const auto &[name, bytes] :
         {std::pair{"report.docx", docx}, std::pair{"report.rtf", rtf}}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing writes out the buffered bytes before pandoc, a separate process, opens the file
        // by name.
        file.close();
        QString text;
        // Standalone, pandoc shows the title paragraph, which it takes for the title.
        ASSERT_TRUE(RunPandoc({"-s", "-t", "plain", "--wrap=none", file.fileName()}, {}, &text))
            << name;
        QStringList got = Words(text);
        QStringList expected = want;
        if (QString(name).endsWith(".rtf")) {
            // Pandoc's RTF reader shows a picture as the word "image" and orders merged
            // cells its own way: the words are compared as a set there.
            expected.clear();
            DocumentWords(doc.Body(), expected, QStringLiteral("image"));
            // Sorting takes the order out of the comparison but keeps repeated words, so a word
            // that is lost or doubled still makes the lists differ.
            got.sort();
            expected.sort();
        }
        EXPECT_EQ(got, expected) << name;
    }
}

TEST(FormatInterchange, RegisteredFormatsReadAndWriteThroughTheRegistry)
{
    TRVFileFormatRegistry registry;
    RegisterDocumentFormats(registry);
    // A format that is not registered tests as false here. The loop further down dereferences the
    // same results, so it relies on these formats being present.
    for (const TrvFileImportFilter format : {ffiDocX, ffiRTF, ffiHTML}) {
        EXPECT_TRUE(registry.Loader(format)) << format;
    }
    for (const TrvFileSaveFilter format : {ffeDocX, ffeRTF, ffeHTMLCSS}) {
        EXPECT_TRUE(registry.Saver(format)) << format;
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TRVDocument doc;
    BuildFeatureDocument(doc);
    const struct
    {
        TrvFileSaveFilter Save;
        TrvFileImportFilter Load;
        const char *Name;
    } formats[] = {
        {ffeDocX, ffiDocX, "x.docx"}, {ffeRTF, ffiRTF, "x.rtf"}, {ffeHTMLCSS, ffiHTML, "x.html"}};
    for (const auto &f : formats) {
        QString error;
        const QString file = dir.filePath(f.Name);
        ASSERT_TRUE((*registry.Saver(f.Save))(doc, file, error)) << error.toStdString();
        TRVDocument read;
        ASSERT_TRUE((*registry.Loader(f.Load))(read, file, error)) << error.toStdString();
        EXPECT_EQ(read.Body().GetItemText(0), "Chapter One") << f.Name;
        // The failing load reuses the document just read, so it has to come after the check of its
        // text. It must both return false and leave a message.
        EXPECT_FALSE((*registry.Loader(f.Load))(read, dir.filePath("missing"), error));
        EXPECT_FALSE(error.isEmpty());
    }
}

namespace {

struct CarriedParaCase
{
    const char *name;
    TrvFileSaveFilter save;
    TrvFileImportFilter load;
    TRVLineSpacingType spacingType;
    int spacing; // per cent, or pixels for a line height
};

// This has to stay in the namespace of the type, where argument-dependent lookup finds it;
// otherwise the parameter would be printed as bytes.
void PrintTo(const CarriedParaCase &c, std::ostream *os)
{
    *os << c.name;
}

class FormatInterchangeParagraph : public testing::TestWithParam<CarriedParaCase>
{
};

} // namespace

// The kind of line spacing and its amount, and a decimal tab stop, go through DOCX and RTF.
TEST_P(FormatInterchangeParagraph, LineSpacingAndDecimalTabsSurvive)
{
    const CarriedParaCase &c = GetParam();
    TRVFileFormatRegistry registry;
    RegisterDocumentFormats(registry);
    TRVDocument doc;
    TParaInfo para;
    para.LineSpacingType = c.spacingType;
    para.LineSpacing = c.spacing;
    // The tab stop is followed by its number and alignment only; its position of 96 is not
    // compared after reading.
    para.Tabs = {{96, rvtaDecimal, {}}};
    TRVData body = doc.Body();
    body.Clear();
    body.AddText("spaced", 0, doc.Style().FindOrAddParaStyle(para));

    QTemporaryDir dir;
    // The file name has no extension, so the format comes from the registry key alone. The case
    // name must therefore be usable as a file name.
    const QString file = dir.filePath(QString::fromLatin1(c.name));
    QString error;
    ASSERT_TRUE((*registry.Saver(c.save))(doc, file, error)) << error.toStdString();
    TRVDocument read;
    ASSERT_TRUE((*registry.Loader(c.load))(read, file, error)) << error.toStdString();
    const TParaInfo &back = read.Style().ParaStyle(read.Body().GetItemPara(0));
    EXPECT_EQ(back.LineSpacingType, c.spacingType);
    EXPECT_EQ(back.LineSpacing, c.spacing);
    // This must stop the test on failure, since first() may not be called on an empty list.
    ASSERT_EQ(back.Tabs.size(), 1);
    EXPECT_EQ(back.Tabs.first().Align, rvtaDecimal);
}

// Both formats get the same three kinds of spacing with the same amounts, so a failure in one of
// them points at that format and not at the value.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FormatInterchangeParagraph,
    testing::Values(CarriedParaCase{"docxPercent", ffeDocX, ffiDocX, rvlsPercent, 150},
                    CarriedParaCase{"docxAtLeast", ffeDocX, ffiDocX, rvlsLineHeightAtLeast, 20},
                    CarriedParaCase{"docxExactly", ffeDocX, ffiDocX, rvlsLineHeightExact, 24},
                    CarriedParaCase{"rtfPercent", ffeRTF, ffiRTF, rvlsPercent, 150},
                    CarriedParaCase{"rtfAtLeast", ffeRTF, ffiRTF, rvlsLineHeightAtLeast, 20},
                    CarriedParaCase{"rtfExactly", ffeRTF, ffiRTF, rvlsLineHeightExact, 24}),
    [](const auto &info) { return std::string(info.param.name); });

namespace {

struct CarriedPropertiesCase
{
    const char *name;
    TrvFileSaveFilter save;
    TrvFileImportFilter load;
    bool borders;      // the format keeps paragraph borders
    bool widowControl; // it reads widow control back
};

void PrintTo(const CarriedPropertiesCase &c, std::ostream *os)
{
    *os << c.name;
}

class FormatInterchangeProperties : public testing::TestWithParam<CarriedPropertiesCase>
{
};

} // namespace

// The text and paragraph properties a format has fields for come back as they were.
TEST_P(FormatInterchangeProperties, TextAndParagraphPropertiesSurvive)
{
    const CarriedPropertiesCase &c = GetParam();
    TRVFileFormatRegistry registry;
    RegisterDocumentFormats(registry);
    TRVDocument doc;
    TFontInfo font;
    font.AllCaps = true;
    font.Underline = true;
    font.UnderlineType = rvutThickDashed;
    font.UnderlineColor = QColor(255, 0, 0);
    font.SubSuperScriptType = rvsssSuperScript;
    font.VShift = 50; // 5 points of a 10-point font
    font.CharSpacing = 2;
    font.CharScale = 150;
    font.BiDiMode = rvbdRightToLeft;
    TParaInfo para;
    para.WidowOrphanControl = true;
    para.BiDiMode = rvbdRightToLeft;
    // The second offset belongs to the top side, which is hidden below. It is zero because another
    // value would not come back from Word, and the border is compared as a whole at the end.
    para.Border.Style = rvbDouble;
    para.Border.Width = 2;
    para.Border.Color = QColor(0, 0, 255);
    para.Border.Offsets = {4, 0, 4, 8}; // a hidden side has no offset in Word
    para.Border.VisibleTop = false;
    TRVData body = doc.Body();
    body.Clear();
    body.AddText("styled", doc.Style().FindOrAddTextStyle(font),
                 doc.Style().FindOrAddParaStyle(para));

    QTemporaryDir dir;
    const QString file = dir.filePath(QString::fromLatin1(c.name));
    QString error;
    ASSERT_TRUE((*registry.Saver(c.save))(doc, file, error)) << error.toStdString();
    TRVDocument read;
    ASSERT_TRUE((*registry.Loader(c.load))(read, file, error)) << error.toStdString();
    // The style is looked up by the number the read item carries, in the table of the document
    // read, since numbers need not match those of the document that was saved.
    const TFontInfo &text = read.Style().TextStyle(read.Body().GetItemStyle(0));
    EXPECT_TRUE(text.AllCaps);
    EXPECT_TRUE(text.Underline);
    EXPECT_EQ(text.UnderlineType, rvutThickDashed);
    EXPECT_EQ(text.UnderlineColor, QColor(255, 0, 0));
    EXPECT_EQ(text.SubSuperScriptType, rvsssSuperScript);
    EXPECT_EQ(text.VShift, 50);
    EXPECT_EQ(text.CharSpacing, 2);
    EXPECT_EQ(text.CharScale, 150);
    EXPECT_EQ(text.BiDiMode, rvbdRightToLeft);
    const TParaInfo &back = read.Style().ParaStyle(read.Body().GetItemPara(0));
    EXPECT_EQ(back.BiDiMode, rvbdRightToLeft);
    // A false flag only leaves the check out; it does not demand that the property is lost.
    if (c.widowControl) {
        EXPECT_TRUE(back.WidowOrphanControl);
    }
    if (c.borders) {
        EXPECT_EQ(back.Border, para.Border);
    }
}

// RTF is run without the widow control check, while borders are compared for both formats.
INSTANTIATE_TEST_SUITE_P(Formats, FormatInterchangeProperties,
                         testing::Values(CarriedPropertiesCase{"docx", ffeDocX, ffiDocX, true,
                                                               true},
                                         CarriedPropertiesCase{"rtf", ffeRTF, ffiRTF, true, false}),
                         [](const auto &info) { return std::string(info.param.name); });
