#include "FormatFixture.h"
#include "common/QtPrinters.h"
#include "common/TestPaths.h"
#include "platform/os/UnitScale.h"
#include "platform/richview/formats/RtfReader.h"
#include "platform/richview/formats/RtfWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray WriteRtf(TRVDocument &doc, const TRVDocProperties &properties = {})
{
    TRVRtfWriter writer;
    writer.SetProperties(properties);
    QByteArray data;
    EXPECT_TRUE(writer.SaveToData(doc, data)) << writer.Error().toStdString();
    return data;
}

bool ReadRtf(const QByteArray &data, TRVDocument &doc, TRVRtfReader *reader = nullptr)
{
    TRVRtfReader own;
    TRVRtfReader &r = reader ? *reader : own;
    const bool ok = r.LoadFromData(data, doc);
    EXPECT_TRUE(ok) << r.Error().toStdString();
    return ok;
}

QByteArray Fixture(const QString &name)
{
    QFile file(FixturePath(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

} // namespace

TEST(RtfFormat, RoundTripKeepsEveryFeature)
{
    TRVDocument original;
    BuildFeatureDocument(original);
    TRVDocProperties properties;
    properties.Title = "Feature test";
    properties.Author = "Ann {Author}";
    properties.Subject = "Formats";
    properties.Keywords = "rtf, round trip";
    properties.Comments = "Caf\u00e9 \u20ac \u4e2d";
    properties.Publisher = "Tests & Co";
    properties.Created = QDateTime(QDate(2024, 5, 6), QTime(7, 8), Qt::UTC);
    properties.Modified = QDateTime(QDate(2024, 6, 7), QTime(8, 9), Qt::UTC);

    TRVDocument first;
    TRVRtfReader reader;
    ASSERT_TRUE(ReadRtf(WriteRtf(original, properties), first, &reader));
    EXPECT_EQ(reader.DocProperties(), properties);
    TRVDocument second;
    ASSERT_TRUE(ReadRtf(WriteRtf(first), second));

    EXPECT_EQ(DumpDocument(second), DumpDocument(first));
    EXPECT_EQ(second.PageProperties(), first.PageProperties());
    EXPECT_EQ(first.PageProperties(), original.PageProperties());
    EXPECT_EQ(second.Style().StyleTemplates, first.Style().StyleTemplates);
    EXPECT_EQ(second.Style().ListStyles, first.Style().ListStyles);
    EXPECT_EQ(second.Style().TextStyles, first.Style().TextStyles);
    EXPECT_EQ(second.Style().ParaStyles, first.Style().ParaStyles);

    QStringList want;
    QStringList got;
    CollectParagraphs(original.Body(), want);
    CollectParagraphs(first.Body(), got);
    EXPECT_EQ(got, want);
    QStringList names;
    for (const TRVStyleTemplate &t : first.Style().StyleTemplates.Items()) {
        names.append(t.Name);
    }
    EXPECT_EQ(names, (QStringList{"Normal", "heading 1", "Emphasis"}));
    EXPECT_EQ(first.Style().StyleTemplates.Items(), original.Style().StyleTemplates.Items());
    EXPECT_EQ(first.Style().ListStyles.at(0).Levels, original.Style().ListStyles.at(0).Levels);
    TRVData body = first.Body();
    TRVData source = original.Body();
    for (int i = 0; i < source.ItemCount(); ++i) {
        if (source.GetItemStyle(i) >= 0 && body.GetItemStyle(i) >= 0) {
            TFontInfo want = original.Style().TextStyle(source.GetItemStyle(i));
            TFontInfo got = first.Style().TextStyle(body.GetItemStyle(i));
            // Paragraphs without a template read as Normal; only that may differ.
            want.ParaStyleTemplateId = got.ParaStyleTemplateId;
            EXPECT_EQ(got, want) << "item " << i;
        }
    }
    const TParaInfo &layout = first.Style().ParaStyle(body.GetItemPara(13));
    TParaInfo wantLayout = original.Style().ParaStyle(source.GetItemPara(13));
    wantLayout.StyleTemplateId = layout.StyleTemplateId;
    EXPECT_EQ(layout, wantLayout);
}

TEST(RtfFormat, ReadsAWordProcessorsRtf)
{
    TRVDocument doc;
    TRVRtfReader reader;
    ASSERT_TRUE(ReadRtf(Fixture("word-features.rtf"), doc, &reader));
    const QStringList want{
        "== part 0",
        "P  s2 p3 'Introduction' cp='_Toc100'/''",
        "P  s3 p4 'Bold '",
        "-  s4 p4 'strong italic'",
        // \u with its ANSI stand-in skipped; a Cyrillic font's bytes in its own code page.
        "-  s1 p4 ' caf\u00e9 \u20ac '",
        "-  s5 p4 '\u041f\u0440\u0438'",
        "-  s1 p4 ' well\u2011known'",
        "-  s-12 p4 ts1",
        "-  s1 p4 'after tab'",
        "L  s1 p4 'next line'",
        // Links from fields; a footnote's number.
        "P  s1 p5 'See '",
        "-  s6 p5 'the heading' tag='#_Toc100'",
        "-  s1 p5 ' and '",
        "-  s6 p5 'the docs' tag='https://example.org/docs'",
        "-  s1 p5 '.'",
        "-  s7 p5 '1'",
        "P  s-11 p6 ts1 list0 level0 '1.'",
        "-  s1 p6 'One'",
        "P  s-11 p7 ts1 list0 level1 '1.a)'",
        "-  s1 p7 'One a'",
        "P  s-11 p6 ts1 list0 level0 '2.'",
        "-  s1 p6 'Two'",
        "P  s1 p5 'Between lists'",
        "P  s-11 p6 ts1 list0 level0 '1.'",
        "-  s1 p6 'Again one'",
        "P  s-11 p6 ts1 list1 level0 '\u2022'",
        "-  s1 p6 'Dot'",
        // Numbering of the old kind keeps its number as text.
        "P  s1 p5 '4)'",
        "-  s-12 p5 ts1",
        "-  s1 p5 'Legacy numbered'",
        "P  s-60 p0 ts0",
        "  [0,0] span 1x2",
        "    P  s1 p2 'Spans two'",
        "  [0,1] covered",
        "  [0,2] span 1x1",
        "    P  s1 p2 'C'",
        "  [1,0] span 2x1",
        "    P  s1 p2 'Spans down'",
        "  [1,1] span 1x1",
        "    P  s1 p2 'B2'",
        "  [1,2] span 1x1",
        "    P  s1 p2 'C2'",
        "  [2,0] covered",
        "  [2,1] span 1x1",
        "    P  s-60 p0 ts0",
        "      [0,0] span 1x1",
        "        P  s1 p2 'Nested'",
        "  [2,2] span 1x1",
        "    P  s1 p2 'C3'",
        "P  s1 p5 'Figure: '",
        "-  s-3 p5 ts1 image=5x4 alt='A red box'",
        "-  s1 p5 'hidden words' hidden",
        "P  s1 p5 'Before the break'",
        "P! s1 p5 'After the break'",
        "P  s1 p5 'End of section one'",
        "P  s1 p2 'Same page'",
        "P! s1 p2 'Section three'",
        "P  s8 p2 '1'",
        "-  s9 p2 ' A footnote.'", // notes follow the body
        "== part 1",
        "P  s1 p1 'Running head, page '",
        "-  s-208 p1 ts1 NumberType=0",
        "== part 2",
        "P  s1 p2 'Of '",
        "-  s-209 p2 ts1 NumberType=3",
        "-  s1 p2 ' pages'",
        "== part 3",
        "P  s1 p2 'First page only'",
        "== part 4",
        "== part 5",
        "== part 6",
    };
    EXPECT_EQ(DumpDocument(doc), want);

    QStringList names;
    for (const TRVStyleTemplate &t : doc.Style().StyleTemplates.Items()) {
        names.append(t.Name);
    }
    EXPECT_EQ(names, (QStringList{"Normal", "heading 1", "Strong"}));
    TRVData body = doc.Body();
    const TRVStyleTemplate *heading = doc.Style().StyleTemplates.FindByName("heading 1");
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->ParaStyle.OutlineLevel, 1);
    EXPECT_TRUE(heading->DefinesText(rvfiBold));
    EXPECT_EQ(doc.Style().ParaStyle(body.GetItemPara(0)).StyleTemplateId, heading->Id);
    EXPECT_EQ(doc.Style().ParaStyle(body.GetItemPara(0)).OutlineLevel, 1);
    const TFontInfo &strong = doc.Style().TextStyle(body.GetItemStyle(2));
    EXPECT_TRUE(strong.Bold && strong.Italic);
    EXPECT_EQ(strong.FontName, "Calibri");
    EXPECT_EQ(strong.Size, 11);
    EXPECT_EQ(doc.Style().StyleTemplates.FindById(strong.StyleTemplateId)->Name, "Strong");
    EXPECT_EQ(doc.Style().TextStyle(body.GetItemStyle(4)).FontName, "Times New Roman Cyr");
    EXPECT_TRUE(doc.Style().TextStyle(body.GetItemStyle(10)).Jump);
    const TParaInfo &indented = doc.Style().ParaStyle(body.GetItemPara(1));
    EXPECT_EQ(indented.Alignment, rvaJustify);
    EXPECT_EQ(indented.LeftIndent, 48);
    EXPECT_EQ(indented.FirstIndent, 24);
    EXPECT_EQ(indented.LineSpacing, 108);

    const TRVTable table = body.GetTable(29);
    ASSERT_TRUE(table.IsValid());
    EXPECT_EQ(table.GetProperties().BorderWidth, 1);
    EXPECT_EQ(table.GetProperties().BestWidth, -100);
    EXPECT_EQ(table.GetProperties().HeadingRowCount, 1);
    EXPECT_TRUE(table.GetRowProperties(1).KeepTogether);
    EXPECT_EQ(table.GetCellProperties(0, 0).Color, QColor(217, 226, 243));
    EXPECT_EQ(table.GetCellProperties(0, 0).BestWidth, 133);
    EXPECT_EQ(table.GetCellProperties(1, 0).VAlign, 1);
    EXPECT_EQ(table.GetCellProperties(1, 2).VisibleBorders, 0xB);

    const TRVPageProperties &page = doc.PageProperties();
    EXPECT_EQ(page.PaperFormat, rvpfA4);
    EXPECT_EQ(page.LeftMargin, 20.0);
    EXPECT_EQ(page.TopMargin, 25.4);
    EXPECT_EQ(page.HeaderY, 12.5);
    EXPECT_EQ(page.PageNumbersStart, 5);
    EXPECT_TRUE(page.TitlePage);
    EXPECT_EQ(reader.DocProperties().Title, "Word features");
    EXPECT_EQ(reader.DocProperties().Author, "Wendy Writer");
    EXPECT_EQ(reader.DocProperties().Created, QDateTime(QDate(2023, 1, 2), QTime(3, 4), Qt::UTC));
    EXPECT_FALSE(doc.IsModified());
}

TEST(RtfFormat, ReaderOptionsDropHiddenTextAndPageSetup)
{
    TRVDocument doc;
    TRVRtfReader reader;
    reader.Properties().ReadHiddenText = false;
    reader.Properties().ReadDocParameters = false;
    ASSERT_TRUE(ReadRtf(Fixture("word-features.rtf"), doc, &reader));
    EXPECT_EQ(doc.PageProperties(), TRVPageProperties());
    for (int i = 0; i < doc.Body().ItemCount(); ++i) {
        EXPECT_FALSE(doc.Body().IsItemHidden(i)) << doc.Body().GetItemText(i).toStdString();
        EXPECT_NE(doc.Body().GetItemText(i), "hidden words");
    }
}

TEST(RtfFormat, MusicAndTactileItemsWriteTheirItemTextAfterLabelOrPicture)
{
    TRVDocument doc;
    doc.Body().Clear();
    doc.Body().AddText("Score: ", 0, 0);
    TTVBMusicItemInfo music;
    music.Text = "Minuet";
    music.ItemText = "<score-partwise>\r\n<part id=\"P1\"/>\r\n</score-partwise>";
    doc.Body().AddItem(music);
    QImage dots(8, 8, QImage::Format_RGB32);
    dots.fill(Qt::white);
    TTVBGraphicItemInfo graphic(dots, rvvaBaseline);
    doc.Body().AddItem(graphic, 0);
    doc.Body().AddText("after", 0);

    const QByteArray rtf = WriteRtf(doc);
    EXPECT_TRUE(rtf.contains("Minuet}{")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("\\line <score-partwise>\\line <part id=\"P1\"/>\\line "
                             "</score-partwise>"))
        << rtf.constData();
    const qsizetype picture = rtf.indexOf("\\pngblip");
    ASSERT_GE(picture, 0);
    EXPECT_LT(rtf.indexOf("\\line", picture), rtf.indexOf("after", picture))
        << "the picture's item text follows it after a line break";

    // Read back, the score is its label and its MusicXML as lines of text.
    TRVDocument read;
    ASSERT_TRUE(ReadRtf(rtf, read));
    QStringList paragraphs;
    CollectParagraphs(read.Body(), paragraphs);
    EXPECT_EQ(paragraphs, (QStringList{"Score: Minuet <score-partwise> <part id=\"P1\"/> "
                                       "</score-partwise>",
                                       " after"}));
    EXPECT_EQ(read.Body().GetItemStyle(read.Body().ItemCount() - 2), rvsPicture);
}

TEST(RtfFormat, PandocReadsOurFileWithTheSameText)
{
    if (PandocProgram().isEmpty()) {
        GTEST_SKIP() << "pandoc is not installed";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Pandoc's RTF reader keeps no nested tables and takes a list paragraph right before a
    // table into the table; the document leaves both out.
    TRVDocument doc;
    BuildFeatureDocument(doc);
    TRVData body = doc.Body();
    TRVDocument between;
    between.Body().Clear();
    between.Body().AddText("The table follows.", 0, 0);
    for (int i = 0; i < body.ItemCount(); ++i) {
        if (body.GetItemStyle(i) == rvsTable) {
            TRVTable table = body.GetTable(i);
            table.Cell(2, 1).Clear();
            table.Cell(2, 1).AddText("outer", 0, 0);
            body.InsertItemsFrom(between.Body(), 0, 0, i);
            break;
        }
    }
    const QString file = dir.filePath("ours.rtf");
    TRVRtfWriter writer;
    ASSERT_TRUE(writer.SaveToFile(file, doc)) << writer.Error().toStdString();
    QString text;
    ASSERT_TRUE(RunPandoc({"-f", "rtf", "-t", "plain", "--wrap=none", file}, {}, &text));
    // Pandoc numbers lists its own way, orders merged cells its own way and leaves hidden
    // text out: the words are compared as a set of words, numbers aside.
    auto comparable = [](QStringList words) {
        words.erase(std::remove_if(words.begin(), words.end(),
                                   [](const QString &w) {
                                       bool number = false;
                                       w.toInt(&number);
                                       return number || w.size() == 1;
                                   }),
                    words.end());
        words.sort();
        return words;
    };
    QStringList want;
    DocumentWords(doc.Body(), want, "image");
    want.removeAll("hidden");
    want.removeAll("words");
    EXPECT_EQ(comparable(Words(text)), comparable(want));
}

TEST(RtfFormat, LargeFilesReportTheirProgress)
{
    TRVDocument doc;
    doc.Body().Clear();
    for (int i = 0; i < 3000; ++i) {
        doc.Body().AddText(
            QStringLiteral("Paragraph number %1 with some words in it to make the file large.")
                .arg(i),
            0, 0);
    }
    ProgressLog writing;
    TRVRtfWriter writer;
    writer.SetOnProgress(writing.Event());
    QByteArray data;
    ASSERT_TRUE(writer.SaveToData(doc, data));
    EXPECT_TRUE(writing.RisesFromStartToEnd(rvloRTFWrite));
    EXPECT_GT(writing.Running(), 10);

    ProgressLog reading;
    TRVRtfReader reader;
    reader.SetOnProgress(reading.Event());
    TRVDocument read;
    ASSERT_TRUE(reader.LoadFromData(data, read));
    EXPECT_EQ(read.Body().ItemCount(), 3000);
    EXPECT_TRUE(reading.RisesFromStartToEnd(rvloRTFRead));
    EXPECT_GT(reading.Running(), 10);
}

TEST(RtfFormat, SavesToAFileAndRefusesAnUnwritablePlace)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TRVDocument doc;
    BuildFeatureDocument(doc);
    TRVRtfWriter writer;
    const QString file = dir.filePath("saved.rtf");
    ASSERT_TRUE(writer.SaveToFile(file, doc)) << writer.Error().toStdString();
    TRVDocument read;
    TRVRtfReader reader;
    ASSERT_TRUE(reader.LoadFromFile(file, read)) << reader.Error().toStdString();
    EXPECT_EQ(read.Body().GetItemText(0), "Chapter One");
    EXPECT_FALSE(reader.LoadFromFile(dir.filePath("missing.rtf"), read));
    EXPECT_EQ(reader.ErrorCode(), rvfeCannotOpen);
    EXPECT_FALSE(writer.SaveToFile(dir.filePath("no/such/folder/x.rtf"), doc));
    EXPECT_EQ(writer.ErrorCode(), rvfeCannotWrite);
}

TEST(RtfFormat, GroupsNestedBeyondReasonAreRefused)
{
    const QByteArray rtf
        = "{\\rtf1 " + QByteArray(50000, '{') + "deep" + QByteArray(50000, '}') + "}";
    TRVDocument doc;
    TRVRtfReader reader;
    EXPECT_FALSE(reader.LoadFromData(rtf, doc));
    EXPECT_EQ(reader.ErrorCode(), rvfeDamaged);
    // Deeply nested tables stay within what the document holds.
    QByteArray nested = "{\\rtf1 ";
    for (int level = 1; level <= 100; ++level) {
        nested += "\\pard\\intbl\\itap" + QByteArray::number(level) + " cell"
                  + QByteArray::number(level) + "\\nestcell{\\*\\nesttableprops\\trowd\\cellx1000"
                  + "\\nestrow}";
    }
    nested += "}";
    ASSERT_TRUE(reader.LoadFromData(nested, doc)) << reader.Error().toStdString();
    QStringList words;
    DocumentWords(doc.Body(), words);
    EXPECT_EQ(words.size(), 100);
}

namespace {

struct ExtremeCase
{
    const char *name;
    QByteArray rtf;
    int TParaInfo::*field;
    int expected;
};

void PrintTo(const ExtremeCase &c, std::ostream *os)
{
    *os << c.name;
}

class RtfExtremeValues : public testing::TestWithParam<ExtremeCase>
{
};

// Lengths at and beyond both ends of int are clamped to the model's range; the reader
// neither overflows nor reports a wrapped value, and the text still reads.
TEST_P(RtfExtremeValues, AreClampedAndTheDocumentOpens)
{
    const ExtremeCase &c = GetParam();
    TRVDocument doc;
    TRVRtfReader reader;
    ASSERT_TRUE(reader.LoadFromData("{\\rtf1\\ansi " + c.rtf + " x\\par}", doc))
        << reader.Error().toStdString();
    EXPECT_EQ(doc.Style().ParaStyle(doc.Body().GetItemPara(0)).*c.field, c.expected);
    EXPECT_EQ(doc.Body().GetItemText(0), "x");
}

INSTANTIATE_TEST_SUITE_P(Paragraphs, RtfExtremeValues,
                         testing::Values(ExtremeCase{"spaceAfterIntMax", "\\sa2147483647",
                                                     &TParaInfo::SpaceAfter, kModelLengths.Max},
                                         ExtremeCase{"spaceAfterIntMin", "\\sa-2147483648",
                                                     &TParaInfo::SpaceAfter, kModelLengths.Min},
                                         ExtremeCase{"spaceBeforeIntMax", "\\sb2147483647",
                                                     &TParaInfo::SpaceBefore, kModelLengths.Max},
                                         ExtremeCase{"leftIndentBeyondInt", "\\li-9999999999",
                                                     &TParaInfo::LeftIndent, kModelLengths.Min},
                                         ExtremeCase{"rightIndentBeyondInt", "\\ri9999999999",
                                                     &TParaInfo::RightIndent, kModelLengths.Max},
                                         ExtremeCase{"firstIndentIntMin", "\\fi-2147483648",
                                                     &TParaInfo::FirstIndent, kModelLengths.Min},
                                         ExtremeCase{"lineSpacingIntMax", "\\sl2147483647\\slmult1",
                                                     &TParaInfo::LineSpacing, kModelPercents.Max},
                                         ExtremeCase{"ordinaryIndent", "\\li720",
                                                     &TParaInfo::LeftIndent, 48}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

// A note mark stays a superscript run of its own, also when only a character style says so;
// a link field whose target has no scheme, or whose instruction carries form data, shows its
// result and links to its target.
TEST(RtfFormat, NoteMarksAndLinkFieldsAsOtherProgramsWriteThem)
{
    TRVDocument doc;
    ASSERT_TRUE(ReadRtf(Fixture("notes-and-links.rtf"), doc));
    EXPECT_EQ(ParagraphRuns(doc.Body()),
              QStringList({"ouch|^(1)| said he", "Search |the ducks| now", "Or |here|.",
                           "^(1)| That hurt."}));
    QStringList tags;
    for (int i = 0; i < doc.Body().ItemCount(); ++i) {
        if (!doc.Body().GetItemTag(i).isEmpty()) {
            tags << doc.Body().GetItemTag(i);
        }
    }
    EXPECT_EQ(tags, QStringList({"duckduckgo.com/", "www.example.org/a?b=1"}));
}

// Caption numbers are written as SEQ fields showing their numbers, and read back as sequence
// items of the same name and numbering.
TEST(RtfFormat, CaptionNumbersTravelAsSequenceFields)
{
    TRVDocument doc;
    TRVData body = doc.Body();
    for (const auto type : {rvpntDecimal, rvpntUpperAlpha}) {
        body.AddText(QStringLiteral("Figure "), 0, 0);
        TRVSeqItemInfo seq;
        seq.SeqName = QStringLiteral("Figure");
        seq.NumberType = type;
        body.AddItem(seq);
        body.AddText(QStringLiteral(". caption"), 0);
    }
    const QByteArray written = WriteRtf(doc);
    TRVDocument read;
    ASSERT_TRUE(ReadRtf(written, read));
    QList<std::pair<QString, TRVPageNumberType>> sequences;
    TRVData readBody = read.Body();
    for (int i = 0; i < readBody.ItemCount(); ++i) {
        const auto item = readBody.GetItem(i);
        if (const auto *seq = dynamic_cast<const TRVSeqItemInfo *>(item.get())) {
            sequences.append({seq->SeqName, seq->NumberType});
            EXPECT_EQ(readBody.GetItemText(i - 1), QStringLiteral("Figure "));
        }
    }
    const QList<std::pair<QString, TRVPageNumberType>> expected{
        {QStringLiteral("Figure"), rvpntDecimal}, {QStringLiteral("Figure"), rvpntUpperAlpha}};
    EXPECT_EQ(sequences, expected);
}

// Paragraph borders as word processors write them: a box names every side at once, a thick
// line shows as a single one, and an empty paragraph with a bottom border alone stays a rule
// with that border's width and colour.
TEST(RtfFormat, ParagraphBordersAsOtherProgramsWriteThem)
{
    TRVDocument doc;
    ASSERT_TRUE(ReadRtf("{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}"
                        "\\pard\\box\\brdrth\\brdrw30\\brsp60\\brdrcf1 boxed\\par"
                        "\\pard\\brdrt\\brdrs\\brdrb\\brdrdb\\brdrw15 under\\par"
                        "\\pard\\brdrb\\brdrs\\brdrw45\\brdrcf1\\par}",
                        doc));
    const TRVData body = doc.Body();
    ASSERT_EQ(body.ItemCount(), 3);

    const TRVBorder &boxed = doc.Style().ParaStyle(body.GetItemPara(0)).Border;
    TRVBorder expected;
    expected.Style = rvbSingle;
    expected.Width = 2;
    expected.Color = QColor(255, 0, 0);
    expected.Offsets = {4, 4, 4, 4};
    EXPECT_EQ(boxed, expected);

    // The style, width and colour given last are the paragraph's.
    const TRVBorder &under = doc.Style().ParaStyle(body.GetItemPara(1)).Border;
    EXPECT_EQ(under.Style, rvbDouble);
    EXPECT_TRUE(under.VisibleTop && under.VisibleBottom);
    EXPECT_FALSE(under.VisibleLeft || under.VisibleRight);

    ASSERT_EQ(body.GetItemStyle(2), rvsBreak);
    const std::unique_ptr<TCustomRVItemInfo> item = body.GetItem(2);
    const auto *rule = dynamic_cast<const TRVBreakItemInfo *>(item.get());
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->LineWidth, 3);
    EXPECT_EQ(rule->Color, QColor(255, 0, 0));
    EXPECT_EQ(doc.Style().ParaStyle(body.GetItemPara(2)).Border.Style, rvbNone);
}
