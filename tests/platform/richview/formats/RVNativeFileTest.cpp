/*
 * Saves documents in the program's own format, a zip archive with XML parts, loads them again and
 * compares both sides by item dumps, style tables and single fields. The round-trip tests share
 * one path: build a document, save it in a temporary folder, load it into another document,
 * compare. The tests of bad files go around saving: they pack archives with libzip or write raw
 * bytes, then check the error code and that the target document is unchanged. The two property
 * suites send one look per row along the round-trip path, so a failure names what was lost.
 */
#include "platform/richview/formats/RVNativeFile.h"

#include "ItemDump.h"
#include "common/QtPrinters.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/TVBItemInfo.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

// White with one odd pixel at (1, 1), whose channels all differ, so a lossless copy can be told
// from a blank picture or one with swapped colours. Width and height have to be at least 2 for
// that pixel to lie inside.
QImage TestImage(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(1, 1, qRgb(10, 20, 30));
    return image;
}

// A document that uses every feature of the model.
void BuildFullDocument(TRVDocument &doc)
{
    // A reference to the document's own styles: what is added here gets the numbers that the items
    // below refer to.
    TRVStyle &style = doc.Style();
    TFontInfo bold;
    bold.Bold = true;
    bold.Color = QColor(200, 0, 0);
    bold.BackColor = QColor(255, 255, 0);
    const int boldNo = style.FindOrAddTextStyle(bold);
    TFontInfo link;
    link.Underline = true;
    link.Jump = true;
    const int linkNo = style.FindOrAddTextStyle(link);
    TParaInfo heading;
    heading.OutlineLevel = 1;
    heading.Alignment = rvaDistribute;
    heading.Tabs.append({200, rvtaRight, "."});
    heading.Standard = false;
    const int headingNo = style.FindOrAddParaStyle(heading);
    // The template defines one property, the outline level. The bit in ValidParaProperties is what
    // makes it count, so the file has to keep the bits as well as the values.
    TRVStyleTemplate templ;
    templ.Name = "heading 1";
    templ.ParaStyle.OutlineLevel = 1;
    templ.ValidParaProperties = PropertyBit(rvpiOutlineLevel);
    style.StyleTemplates.Add(templ);
    TRVListInfo list;
    TRVListLevel level;
    level.ListType = rvlstUpperRoman;
    level.FormatString = "%0:s)";
    level.Font.FontName = "Courier New";
    list.Levels.append(level);
    const int listNo = style.FindOrAddListStyle(list, "Numbering");

    // Also a reference, so these settings go straight into the document. The width has a fraction
    // to show that it is not cut to a whole number.
    TRVPageProperties &page = doc.PageProperties();
    page.PaperFormat = rvpfCustom;
    page.PageWidth = 280.5;
    page.Landscape = true;
    page.TitlePage = true;
    page.FacingPages = true;
    page.PageNumbersStart = 3;
    page.HeaderVisible = false;

    // `body` is a handle on the document's content and not a copy, so items added through it are
    // what gets saved.
    TRVData body = doc.Body();
    // Starts from no items, so the heading becomes item 0 and the special text run item 1, which
    // the round-trip test looks up by number.
    body.Clear();
    body.AddText("Heading", boldNo, headingNo);
    body.SetItemCheckpoint(0, {"tvbToc1", "cptag"});
    TTVBTextItemInfo run(0);
    // Text that is hard to keep in XML: blanks at the start, markup characters, two Braille
    // patterns, a character outside the 16-bit range that takes two QChars, and a form feed, which
    // XML 1.0 does not allow in a document.
    run.ItemText = "  lead <&> \u2801\u2803 \U0001D11E \f";
    run.LouisTable.Init(".\\tables\\en-us-g2.ctb", "a,b", "x y");
    run.PrintPageNo = 12;
    run.GraphicRes = 1;
    run.NewTag = "2";
    // Quotes in a tag would end an XML attribute value early if they were not escaped.
    run.Tag = "tag \"quoted\"";
    body.AddItem(run, 0);
    body.AddTab(boldNo);
    body.AddText("link", linkNo);
    // The item just added is the last one, hence ItemCount() - 1 here and below. The tag names the
    // checkpoint set on item 0.
    body.SetItemTag(body.ItemCount() - 1, "#tvbToc1");
    // Turned off for the one text that follows and on again right after it, so that the later
    // items are added in the usual mode.
    body.SetAddParagraphMode(false);
    body.AddText("second line", 0, 0);
    body.SetAddParagraphMode(true);
    body.AddText("hidden", boldNo);
    body.SetItemHidden(body.ItemCount() - 1, true);

    TTVBPageNumberItemInfo number;
    number.NumberType = rvpntLowerRoman;
    number.PrintPageNo = 4;
    number.LouisTable.Init("t.ctb", "", "");
    number.TextStyleNo = boldNo;
    body.AddItem(number, 0);
    body.SetPageBreakBefore(body.ItemCount() - 1, true);
    body.AddItem(TTVBPageCountItemInfo());
    TTVBMusicItemInfo music;
    music.Text = "Score";
    // The text holds XML of its own with CR LF line ends. XML parsers turn a plain CR LF into LF,
    // so the carriage returns survive only if they are written in a protected form. The round-trip
    // test looks for them.
    music.ItemText
        = "<?xml version=\"1.0\"?>\r\n<score-partwise>\r\n  <part/>\r\n</score-partwise>\r\n";
    music.Profile = "jazz.profile";
    music.Hidden = true;
    music.Tag = "m";
    body.AddItem(music);
    TTVBGraphicItemInfo graphic(TestImage(6, 5), rvvaMiddle);
    graphic.GraphicRes = 2;
    graphic.AltText = "map";
    body.AddItem(graphic);
    TRVGraphicItemInfo picture;
    picture.Image = TestImage(3, 2);
    // The shown size differs from the 3 by 2 pixels of the image, so both have to be stored.
    picture.Width = 30;
    picture.Height = 20;
    body.AddItem(picture);
    TRVMathItemInfo math;
    math.LaTeX = "\\frac{a}{b}";
    body.AddItem(math);
    // A checkpoint name with angle brackets; further down another has just the opening one, which
    // would break the XML if it were not escaped.
    body.SetItemCheckpoint(body.ItemCount() - 1, {"<tvbMath>", QString()});

    // Three list paragraphs, each a marker followed by its text. The first marker has a tag, the
    // second has a checkpoint and an empty text behind it, and the third restarts the numbering.
    // StartFrom is 7 in all three, though Reset is set in the last alone, so both fields have to
    // be kept apart.
    for (int i = 0; i < 3; ++i) {
        TRVMarkerItemInfo marker;
        marker.ListNo = listNo;
        marker.Reset = i == 2;
        marker.StartFrom = 7;
        marker.Tag = i == 0 ? "firstListItem" : QString();
        body.AddItem(marker, 0);
        if (i == 1) {
            body.SetItemCheckpoint(body.ItemCount() - 1, {"<tvbMusic", "x"});
        }
        body.AddText(i == 1 ? QString() : QStringLiteral("item %1").arg(i), 0);
    }
    TRVBreakItemInfo rule;
    rule.Color = Qt::blue;
    rule.LineWidth = 3;
    rule.Tag = "rule";
    body.AddItem(rule, 0);
    // An empty text with a style of its own: a blank paragraph has to keep its look.
    body.AddText(QString(), boldNo, 0);

    TRVTable table = body.AddTable(3, 3, headingNo);
    // Taken straight after adding, while the table is still the last item. The calls that follow
    // need its number.
    const int tableNo = body.ItemCount() - 1;
    body.SetItemCheckpoint(tableNo, {"tbl", QString()});
    body.SetPageBreakBefore(tableNo, true);
    table.SetTag("2");
    TRVTable::Properties props;
    props.BorderWidth = 2;
    props.CellPadding = 5;
    props.BestWidth = -80;
    props.Color = Qt::gray;
    props.HeadingRowCount = 1;
    table.SetProperties(props);
    // The arguments are row, column, number of rows and number of columns: this joins the first
    // two cells of row 0, the next call joins rows 1 and 2 of the last column.
    table.MergeCells(0, 0, 1, 2);
    table.MergeCells(1, 2, 2, 1);
    TRVTable::RowProperties row;
    row.KeepTogether = true;
    row.MinHeight = 40;
    table.SetRowProperties(2, row);
    TRVTable::CellProperties cell;
    cell.BestWidth = 150;
    cell.Color = Qt::green;
    cell.VAlign = 1;
    // The value 5 has bits 0 and 2 set, so some sides are shown and others are not.
    cell.VisibleBorders = 5;
    table.SetCellProperties(1, 2, cell);
    // The cell is emptied before its own text goes in, so its content is exactly what is added
    // here.
    table.Cell(0, 0).Clear();
    table.Cell(0, 0).AddText("head", boldNo, 0);
    table.Cell(0, 0).AddText("more", 0, headingNo);
    table.Cell(1, 0).Clear();
    // A table inside a cell, with text in its second cell, so saving, loading and dumping have to
    // go down more than one level.
    TRVTable inner = table.Cell(1, 0).AddTable(1, 2);
    inner.Cell(0, 1).Clear();
    inner.Cell(0, 1).AddText("deep", 0, 0);
    // Emptied and left so: a cell without items has to come back without items.
    table.Cell(2, 1).Clear();
    body.AddText("after table", 0, 0);

    // Headers and footers are parts of the document beside the body. Two of them are filled here;
    // the others stay as the new document made them, and DumpAll covers them too.
    TRVData header = doc.Part(rvdpHeader);
    header.Clear();
    header.AddText("Header ", 0, 0);
    header.AddItem(TTVBPageNumberItemInfo());
    TRVData footer = doc.Part(rvdpEvenPageFooter);
    footer.Clear();
    footer.AddItem(TTVBPageCountItemInfo(), 0);
}

// Walks the parts by number, from 0 up to rvdpCount, and puts a line with the number before each.
// An item that moved from one part to another therefore shows as a difference, even if its own
// line is the same.
QStringList DumpAll(TRVDocument &doc)
{
    QStringList lines;
    for (int part = 0; part < rvdpCount; ++part) {
        lines.append(QStringLiteral("== part %1").arg(part));
        DumpItems(doc.Part(TRVDocPart(part)), lines);
    }
    return lines;
}

// Packs the given entries into a new archive, so a test can make files that saving would not
// produce. The ASSERT macros inside leave this function and not the test that called it.
void WriteZip(const QString &path, const QList<QPair<QString, QByteArray>> &entries)
{
    int code = 0;
    // ZIP_TRUNCATE makes libzip ignore what an existing file holds, so one path can be written
    // again and again.
    zip_t *archive
        = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr);
    // libzip does not copy the buffers; it reads them when the archive is closed. This list keeps
    // the bytes alive until then. When it grows, the QByteArray objects may move but the bytes
    // they share stay where they are.
    QList<QByteArray> keep;
    for (const auto &[name, data] : entries) {
        keep.append(data);
        zip_source_t *source
            = zip_source_buffer(archive, keep.last().constData(), keep.last().size(), 0);
        // With this flag a second entry of the same name replaces the first instead of failing.
        zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_OVERWRITE);
    }
    // The file is written at this point and not before, so the buffers above are needed up to
    // here.
    ASSERT_EQ(zip_close(archive), 0);
}

} // namespace

// Saves the full document, loads it, and then does the same with the loaded one. Differences that
// appear only on a second save, such as styles added or renumbered while loading, would show in
// the last dump.
TEST(RVNativeFile, RoundTripKeepsEveryItemStyleAndSetting)
{
    TRVDocument doc;
    BuildFullDocument(doc);
    // Taken before saving, so the loaded document is held against what was built.
    const QStringList before = DumpAll(doc);
    QTemporaryDir dir;
    const QString path = dir.filePath("full.tvb");
    TRVNativeFile file;
    ASSERT_TRUE(file.Save(path, doc)) << file.Error().toStdString();

    TRVDocument loaded;
    ASSERT_TRUE(file.Load(path, loaded)) << file.Error().toStdString();
    EXPECT_EQ(DumpAll(loaded), before);
    // The tables are compared as a whole, order included, because items refer to their styles by
    // number.
    EXPECT_EQ(loaded.Style().TextStyles, doc.Style().TextStyles);
    EXPECT_EQ(loaded.Style().ParaStyles, doc.Style().ParaStyles);
    EXPECT_EQ(loaded.Style().ListStyles, doc.Style().ListStyles);
    EXPECT_EQ(loaded.Style().StyleTemplates, doc.Style().StyleTemplates);
    EXPECT_EQ(loaded.PageProperties(), doc.PageProperties());
    EXPECT_FALSE(loaded.IsModified());

    // Spot checks of data the dump shows only in part.
    TRVData body = loaded.Body();
    auto run = body.GetItem(1);
    EXPECT_EQ(run->Tag, "tag \"quoted\"");
    // The cast is unchecked and relies on item 1 being the text run the builder added second.
    // `run` holds the item while the reference is in use.
    EXPECT_EQ(static_cast<TTVBTextItemInfo &>(*run).GraphicRes, 1);
    for (int i = 0; i < body.ItemCount(); ++i) {
        auto item = body.GetItem(i);
        if (auto *music = dynamic_cast<TTVBMusicItemInfo *>(item.get())) {
            EXPECT_TRUE(music->ItemText.contains("\r\n  <part/>\r\n"));
        }
        // The style number narrows the match to plain pictures, in this document the 3 by 2 one
        // with a shown width of 30.
        if (auto *picture = dynamic_cast<TRVGraphicItemInfo *>(item.get());
            picture && picture->StyleNo == rvsPicture) {
            EXPECT_EQ(picture->Image.pixel(1, 1), qRgb(10, 20, 30));
            EXPECT_EQ(picture->Width, 30);
        }
        if (auto *field = dynamic_cast<TTVBPageNumberItemInfo *>(item.get());
            field && field->StyleNo == rvsPageNumber) {
            EXPECT_EQ(field->NumberType, rvpntLowerRoman) << "the roman number type is kept";
        }
    }
    // Looked up by the checkpoint name the builder gave it, so the test does not depend on the
    // table's item number.
    const TRVTable table = body.GetTable(body.FindCheckpointByName("tbl"));
    ASSERT_TRUE(table.IsValid());
    EXPECT_EQ(table.GetProperties().BestWidth, -80);
    EXPECT_EQ(table.GetProperties().HeadingRowCount, 1);
    EXPECT_EQ(table.GetRowProperties(2).MinHeight, 40);
    EXPECT_EQ(table.GetCellProperties(1, 2).VisibleBorders, 5);

    // Saving the loaded document again gives the same document.
    const QString again = dir.filePath("again.tvb");
    ASSERT_TRUE(file.Save(again, loaded));
    TRVDocument third;
    ASSERT_TRUE(file.Load(again, third));
    EXPECT_EQ(DumpAll(third), before);
}

// A picture is saved as the file it came from, so a JPEG is not stored again as PNG and
// loses nothing; pictures made in memory are stored as PNG. The frame and placement travel
// with it.
TEST(RVNativeFile, PicturesKeepTheFileTheyCameFrom)
{
    QByteArray jpeg;
    {
        // The block ends the buffer's life once the JPEG is written, before the bytes are used.
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(TestImage(8, 6).save(&buffer, "JPEG"));
    }
    TRVDocument doc;
    TRVData body = doc.Body();
    body.Clear();
    TRVGraphicItemInfo photo;
    // Image, bytes and format have to describe the same picture. Here the image is decoded from
    // the very bytes that are stored beside it.
    photo.Image = QImage::fromData(jpeg);
    photo.ImageBytes = jpeg;
    photo.ImageFormat = "jpeg";
    photo.FillColor = TRVColor::Window();
    photo.BorderColor = TRVColor::WindowText();
    body.AddItem(photo);
    TRVGraphicItemInfo drawn;
    // No bytes or format are set for this one, so saving has to encode the image itself.
    drawn.Image = TestImage(3, 2);
    drawn.VAlign = rvvaRight;
    // A negative shift, which has to keep its sign.
    drawn.VShift = -12;
    drawn.VShiftAbs = true;
    drawn.Spacing = 4;
    drawn.FillColor = QColor(0, 128, 0);
    drawn.BorderWidth = 1.0;
    drawn.BorderEntry = 3;
    drawn.Hint = QStringLiteral("hint");
    drawn.SmoothScaling = true;
    body.AddItem(drawn);

    QTemporaryDir dir;
    const QString path = dir.filePath("pictures.tvd");
    TRVNativeFile file;
    ASSERT_TRUE(file.Save(path, doc)) << file.Error().toStdString();
    TRVDocument loaded;
    ASSERT_TRUE(file.Load(path, loaded)) << file.Error().toStdString();

    const auto first = loaded.Body().GetItem(0);
    // A cast to a reference throws if the item is of another kind, which gtest reports as a
    // failure. `first` keeps the item alive for the reference.
    const auto &loadedPhoto = dynamic_cast<const TRVGraphicItemInfo &>(*first);
    // Byte for byte the same. JPEG is lossy, so decoding and encoding again could not be relied on
    // to give these bytes.
    EXPECT_EQ(loadedPhoto.ImageBytes, jpeg);
    EXPECT_EQ(loadedPhoto.ImageFormat, QByteArray("jpeg"));
    EXPECT_EQ(loadedPhoto.Image.size(), QSize(8, 6));
    // System colours are kept by name, apart from the values they show.
    EXPECT_EQ(loadedPhoto.FillColor, TRVColor::Window());
    EXPECT_EQ(loadedPhoto.BorderColor, TRVColor::WindowText());
    const auto second = loaded.Body().GetItem(1);
    const auto &loadedDrawn = dynamic_cast<const TRVGraphicItemInfo &>(*second);
    EXPECT_EQ(loadedDrawn.ImageFormat, QByteArray("png"));
    // PNG is lossless, so the marked pixel can be compared exactly.
    EXPECT_EQ(loadedDrawn.Image.pixel(1, 1), qRgb(10, 20, 30));
    EXPECT_EQ(loadedDrawn.VAlign, rvvaRight);
    EXPECT_EQ(loadedDrawn.VShift, -12);
    EXPECT_TRUE(loadedDrawn.VShiftAbs);
    EXPECT_EQ(loadedDrawn.Spacing, 4);
    EXPECT_EQ(loadedDrawn.FillColor, QColor(0, 128, 0));
    EXPECT_EQ(loadedDrawn.BorderEntry, 3);
    EXPECT_DOUBLE_EQ(loadedDrawn.BorderWidth, 1.0);
    EXPECT_EQ(loadedDrawn.Hint, QStringLiteral("hint"));
    EXPECT_TRUE(loadedDrawn.SmoothScaling);
    // The photo was given no entry, so this is the value of a fresh item and not the 3 of its
    // neighbour.
    EXPECT_EQ(loadedPhoto.BorderEntry, -1) << "none stored";

    // A changed picture drops the bytes that no longer match it.
    TRVGraphicItemInfo changed = loadedPhoto;
    // Goes through SetImage, which clears the bytes and the format. Assigning to Image directly,
    // as when the pictures above were built, changes that one field.
    changed.SetImage(TestImage(4, 4));
    EXPECT_TRUE(changed.ImageBytes.isEmpty());
    EXPECT_TRUE(changed.ImageFormat.isEmpty());
}

// Saves and loads three backgrounds in turn: a colour with a JPEG, none at all, and a system
// colour. The path is shared, so each save replaces the file before.
TEST(RVNativeFile, BackgroundKeepsColourPositionAndPictureFile)
{
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(TestImage(8, 6).save(&buffer, "JPEG"));
    }
    TRVBackground background;
    background.Color = QColor(0xCC, 0xFF, 0xCC);
    background.Image = QImage::fromData(jpeg);
    background.ImageBytes = jpeg;
    background.ImageFormat = "jpeg";
    background.Style = rvbgBottomRight;
    TRVDocument doc;
    doc.SetBackground(background);

    QTemporaryDir dir;
    TRVNativeFile file;
    const QString path = dir.filePath("background.tvd");
    ASSERT_TRUE(file.Save(path, doc)) << file.Error().toStdString();
    TRVDocument loaded;
    ASSERT_TRUE(file.Load(path, loaded)) << file.Error().toStdString();
    EXPECT_EQ(loaded.Background().Color, background.Color);
    EXPECT_EQ(loaded.Background().Style, rvbgBottomRight);
    EXPECT_EQ(loaded.Background().ImageBytes, jpeg);
    EXPECT_EQ(loaded.Background().Image.size(), QSize(8, 6));

    // A document without a background of its own reads back without one.
    TRVDocument plain;
    ASSERT_TRUE(file.Save(path, plain));
    // `loaded` still holds the colour and picture of the first round. Loading has to take them
    // away; adding what the file contains would not be enough.
    ASSERT_TRUE(file.Load(path, loaded));
    EXPECT_FALSE(loaded.Background().Color.isValid());
    EXPECT_FALSE(loaded.Background().HasPicture());

    // The window colour is kept by name, apart from the white it shows.
    plain.SetBackground(TRVBackground{TRVColor::Window()});
    ASSERT_TRUE(file.Save(path, plain));
    ASSERT_TRUE(file.Load(path, loaded));
    EXPECT_EQ(loaded.Background().Color, TRVColor::Window());
    EXPECT_EQ(loaded.Background().Style, rvbgNoBitmap);
}

// A line keeps its style and width entry in attributes of their own; a line without an
// entry (an older file) reads as none, so its tag stays the only place of that number.
TEST(RVNativeFile, HorizontalLinesKeepStyleAndWidthEntry)
{
    TRVDocument doc;
    TRVData body = doc.Body();
    body.Clear();
    TRVBreakItemInfo dashed;
    // Style and width entry are set while the tag holds a link target, so neither could be
    // recovered from the tag.
    dashed.Style = rvbsDashed;
    dashed.WidthIndex = 4;
    dashed.LineWidth = 2;
    dashed.Color = Qt::red;
    dashed.Tag = QStringLiteral("#target");
    body.AddItem(dashed);
    TRVBreakItemInfo older;
    // This line has no width entry, and its tag happens to be a number. After loading, the entry
    // has to be -1 and the tag "3": the number must not move from one to the other.
    older.Tag = QStringLiteral("3");
    body.AddItem(older);

    QTemporaryDir dir;
    const QString path = dir.filePath("lines.tvd");
    TRVNativeFile file;
    ASSERT_TRUE(file.Save(path, doc)) << file.Error().toStdString();
    TRVDocument loaded;
    ASSERT_TRUE(file.Load(path, loaded)) << file.Error().toStdString();
    // An ASSERT, since items 0 and 1 are read next.
    ASSERT_EQ(loaded.Body().ItemCount(), 2);
    const auto first = loaded.Body().GetItem(0);
    const auto &line = dynamic_cast<const TRVBreakItemInfo &>(*first);
    EXPECT_EQ(line.Style, rvbsDashed);
    EXPECT_EQ(line.WidthIndex, 4);
    EXPECT_EQ(line.LineWidth, 2);
    EXPECT_EQ(line.Color, QColor(Qt::red));
    EXPECT_EQ(line.Tag, QStringLiteral("#target"));
    const auto second = loaded.Body().GetItem(1);
    const auto &plain = dynamic_cast<const TRVBreakItemInfo &>(*second);
    EXPECT_EQ(plain.Style, rvbsLine);
    EXPECT_EQ(plain.WidthIndex, -1);
    EXPECT_EQ(plain.Tag, QStringLiteral("3"));
}

// Caption numbers keep their sequence and numbering; their numbers come from their order.
TEST(RVNativeFile, SequenceItemsKeepNameAndNumbering)
{
    TRVDocument doc;
    TRVData body = doc.Body();
    body.Clear();
    // Each round adds a text and then a number, which makes six items: texts at 0, 2 and 4,
    // numbers at 1, 3 and 5. The second round uses another sequence and another number type.
    for (const auto &[name, type] : {std::pair{QStringLiteral("Figure"), rvpntDecimal},
                                     std::pair{QStringLiteral("Table"), rvpntLowerRoman},
                                     std::pair{QStringLiteral("Figure"), rvpntDecimal}}) {
        body.AddText(name + u' ', 0, 0);
        TRVSeqItemInfo seq;
        seq.SeqName = name;
        seq.NumberType = type;
        body.AddItem(seq);
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("captions.tvd");
    TRVNativeFile file;
    ASSERT_TRUE(file.Save(path, doc)) << file.Error().toStdString();
    TRVDocument loaded;
    ASSERT_TRUE(file.Load(path, loaded)) << file.Error().toStdString();
    TRVData read = loaded.Body();
    ASSERT_EQ(read.ItemCount(), 6);
    const auto table = read.GetItem(3);
    // Item 3 is the number from the second round, the one in the Table sequence.
    const auto &seq = dynamic_cast<const TRVSeqItemInfo &>(*table);
    EXPECT_EQ(seq.SeqName, QStringLiteral("Table"));
    EXPECT_EQ(seq.NumberType, rvpntLowerRoman);
    // No number is set on the items; it is counted over the items of the same name. Figure, Table,
    // Figure therefore gives 1, 1 and 2.
    EXPECT_EQ(read.GetSeqNumber(1), 1);
    EXPECT_EQ(read.GetSeqNumber(3), 1) << "each sequence counts its own items";
    EXPECT_EQ(read.GetSeqNumber(5), 2);
}

// Two equations go through one file: the first with its look set field by field, the second with
// none. Document-wide defaults are set as well, to show that they stay apart from the second
// equation.
TEST(RVNativeFile, EquationKeepsItsLookThroughSaving)
{
    TRVDocument doc;
    TRVData body = doc.Body();
    TRVMathItemInfo math;
    math.LaTeX = "\\sqrt{x}";
    math.TextColor = Qt::red;
    math.DisplayInline = true;
    math.FontSizeDouble = 22;
    math.FontName = "Latin Modern Math";
    math.BackgroundColor = Qt::yellow;
    // This spacing and the two further down are 3, 5 and 7, so values read into the wrong field
    // would be noticed.
    math.Spacing = 3;
    math.BorderColor = Qt::blue;
    math.BorderWidth = 2;
    math.HSpacing = 5;
    math.VSpacing = 7;
    math.Tag = "4";
    body.AddItem(math);
    body.AddItem(TRVMathItemInfo{}); // one with every default
    // Belongs to the document and not to its equations. After loading, the second equation still
    // has size 0 and not 24, so the defaults are not copied into it.
    doc.MathDefaults() = {QStringLiteral("STIX Two Math"), 24, Qt::darkGreen};

    QTemporaryDir dir;
    const QString path = dir.filePath("math.tvb");
    TRVNativeFile file;
    ASSERT_TRUE(file.Save(path, doc)) << file.Error().toStdString();
    TRVDocument loaded;
    ASSERT_TRUE(file.Load(path, loaded)) << file.Error().toStdString();
    TRVData again = loaded.Body();
    ASSERT_EQ(again.ItemCount(), 2);
    auto item = again.GetItem(0);
    const auto &read = dynamic_cast<const TRVMathItemInfo &>(*item);
    EXPECT_EQ(read.LaTeX, math.LaTeX);
    EXPECT_EQ(read.TextColor, QColor(Qt::red));
    EXPECT_TRUE(read.DisplayInline);
    EXPECT_EQ(read.FontSizeDouble, 22);
    EXPECT_EQ(read.FontName, "Latin Modern Math");
    EXPECT_EQ(read.BackgroundColor, QColor(Qt::yellow));
    EXPECT_EQ(read.Spacing, 3);
    EXPECT_EQ(read.BorderColor, QColor(Qt::blue));
    EXPECT_EQ(read.BorderWidth, 2);
    EXPECT_EQ(read.HSpacing, 5);
    EXPECT_EQ(read.VSpacing, 7);
    EXPECT_EQ(read.Tag, "4");
    auto plain = again.GetItem(1);
    const auto &defaults = dynamic_cast<const TRVMathItemInfo &>(*plain);
    // An invalid colour means the equation has none of its own.
    EXPECT_FALSE(defaults.TextColor.isValid());
    EXPECT_FALSE(defaults.DisplayInline);
    EXPECT_EQ(defaults.FontSizeDouble, 0);
    EXPECT_FALSE(defaults.BackgroundColor.isValid());
    EXPECT_EQ(loaded.MathDefaults(), doc.MathDefaults());
}

// Saves twice to one path. The second text has to be the one read back, and the folder has to hold
// a single file afterwards.
TEST(RVNativeFile, SavingReplacesTheOldFileAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("doc.tvd");
    TRVDocument doc;
    doc.Body().AddText("first", 0);
    TRVNativeFile file;
    ASSERT_TRUE(file.Save(path, doc));
    doc.Body().Clear();
    doc.Body().AddText("second", 0, 0);
    ASSERT_TRUE(file.Save(path, doc));
    // Hidden files are listed too, so a leftover whose name starts with a dot would be found as
    // well.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"doc.tvd"});
    TRVDocument loaded;
    ASSERT_TRUE(file.Load(path, loaded));
    EXPECT_EQ(loaded.Body().GetItemText(0), "second");

    // Saving does not create the missing folder; it fails with the code for a file that cannot be
    // written.
    EXPECT_FALSE(file.Save(dir.filePath("missing-folder/doc.tvd"), doc));
    EXPECT_EQ(file.ErrorCode(), rvfeCannotWrite);
}

// A bad file and the error it has to give. The file comes from `entries` packed as an archive or,
// if that list is empty, from `raw`; the other one is ignored.
struct BadFileCase
{
    const char *name;
    QList<QPair<QString, QByteArray>> entries; // empty: the raw bytes below are the file
    QByteArray raw;
    TRVFileError code;
    friend void PrintTo(const BadFileCase &c, std::ostream *os) { *os << c.name; }
};

class RVNativeFileErrors : public testing::TestWithParam<BadFileCase>
{
};

namespace {

// The smallest styles part the bad files need: one text style and one paragraph style, both number
// 0. In the rows below style="0" and para="0" are therefore valid, and style="5" is out of range.
const QByteArray GoodStyles = "<tvbStyles version=\"1\"><textStyles><font/></textStyles>"
                              "<paraStyles><para/></paraStyles></tvbStyles>";

// An archive that is complete apart from what is wrong in the given document part, so a row's
// error comes from that part. The entries can be extended, as the row with the large picture does.
QList<QPair<QString, QByteArray>> Entries(const QByteArray &document,
                                          const QByteArray &styles = GoodStyles)
{
    return {{"mimetype", "application/x-tvb-document"},
            {"styles.xml", styles},
            {"document.xml", document}};
}

} // namespace

// Loads a bad file into a full document and expects the right code, a message and an unchanged
// dump. Some rows break inside the body, after earlier parts could already be read, so nothing may
// reach the document before the whole file has proved good.
TEST_P(RVNativeFileErrors, AreRejectedAndLeaveTheDocumentAlone)
{
    const BadFileCase &c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("bad.tvd");
    // The QFile closes at the end of this branch, so the bytes are on disk before the load.
    if (c.entries.isEmpty()) {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.raw);
    } else {
        WriteZip(path, c.entries);
    }
    TRVDocument doc;
    BuildFullDocument(doc);
    const QStringList before = DumpAll(doc);
    TRVNativeFile file;
    EXPECT_FALSE(file.Load(path, doc));
    EXPECT_EQ(file.ErrorCode(), c.code) << file.Error().toStdString();
    EXPECT_FALSE(file.Error().isEmpty());
    EXPECT_EQ(DumpAll(doc), before);
}

// The short zip row gives its length of 8, because QByteArray would otherwise stop at the first
// zero byte. Version 2 is refused as newer, with a code apart from damage. The picture above the
// size limit is a tiny SVG that asks for a width of 20000, so the limit applies to the picture's
// size and not to the length of its file. In the last row a cell spans three columns of a table
// that has one.
INSTANTIATE_TEST_SUITE_P(
    Files, RVNativeFileErrors,
    testing::Values(
        BadFileCase{"plainText", {}, "just some text", rvfeNotOurFormat},
        BadFileCase{"otherZip", {{"word/document.xml", "<w/>"}}, {}, rvfeNotOurFormat},
        BadFileCase{
            "truncatedZip", {}, QByteArray("PK\x03\x04\x14\x00\x00\x00", 8), rvfeNotOurFormat},
        BadFileCase{"newerVersion", Entries("<tvbDocument version=\"2\"/>"), {}, rvfeNewerVersion},
        BadFileCase{"brokenXml", Entries("<tvbDocument version=\"1\"><part"), {}, rvfeDamaged},
        BadFileCase{
            "noBody", Entries("<tvbDocument version=\"1\"><page/></tvbDocument>"), {}, rvfeDamaged},
        BadFileCase{"styleOutOfRange",
                    Entries("<tvbDocument version=\"1\"><page/><part name=\"body\"><p para=\"0\">"
                            "<t style=\"5\">x</t></p></part></tvbDocument>"),
                    {},
                    rvfeDamaged},
        BadFileCase{
            "badExtraProperty",
            Entries("<tvbDocument version=\"1\"><page/><part name=\"body\"><p para=\"0\">"
                    "<obj kind=\"-401\" style=\"0\"><extra name=\"GraphicRes\" value=\"x\"/>"
                    "</obj></p></part></tvbDocument>"),
            {},
            rvfeDamaged},
        BadFileCase{"unknownItemKind",
                    Entries("<tvbDocument version=\"1\"><page/><part name=\"body\"><p para=\"0\">"
                            "<obj kind=\"-77\" style=\"0\"/></p></part></tvbDocument>"),
                    {},
                    rvfeDamaged},
        BadFileCase{"missingPicture",
                    Entries("<tvbDocument version=\"1\"><page/><part name=\"body\"><p para=\"0\">"
                            "<obj kind=\"-3\" style=\"0\" media=\"media/none.png\"/></p></part>"
                            "</tvbDocument>"),
                    {},
                    rvfeDamaged},
        BadFileCase{
            "pictureAboveTheSizeLimit",
            Entries("<tvbDocument version=\"1\"><page/><part name=\"body\"><p para=\"0\">"
                    "<obj kind=\"-3\" style=\"0\" media=\"media/image1.svg\"/></p></part>"
                    "</tvbDocument>")
                << QPair<QString, QByteArray>(
                       "media/image1.svg",
                       "<svg xmlns='http://www.w3.org/2000/svg' width='20000' height='9'/>"),
            {},
            rvfeDamaged},
        BadFileCase{
            "badTableSpan",
            Entries("<tvbDocument version=\"1\"><page/><part name=\"body\"><table para=\"0\" "
                    "rows=\"1\" cols=\"1\"><row><cell col=\"0\" colSpan=\"3\"/></row></table>"
                    "</part></tvbDocument>"),
            {},
            rvfeDamaged}),
    [](const auto &info) { return std::string(info.param.name); });

// Each row is loaded, saved and loaded again. The old attribute paperFormat="3" means A5, which
// the full table numbers 8, so the number has to be translated while reading and must not be
// translated a second time after saving. The attribute pageFormat already uses the full table, so
// 19 stays 19. A page without either is A4.
TEST(RVNativeFile, PaperFormatsOfOlderFilesKeepTheirMeaning)
{
    // Older files numbered five formats 0 to 4; the full table numbers them 7, 36, 37, 8, 0.
    const struct
    {
        const char *page;
        int format;
    } cases[] = {{"paperFormat=\"0\"", rvpfA4},
                 {"paperFormat=\"1\"", rvpfLetter},
                 {"paperFormat=\"2\"", rvpfLegal},
                 {"paperFormat=\"3\"", rvpfA5},
                 {"paperFormat=\"4\"", rvpfCustom},
                 {"pageFormat=\"19\"", 19},
                 {"", rvpfA4}};
    QTemporaryDir dir;
    TRVNativeFile file;
    for (const auto &c : cases) {
        const QString path = dir.filePath("page.tvd");
        // Writes over the file of the round before, so one path serves every row.
        WriteZip(path, Entries(QByteArray("<tvbDocument version=\"1\"><page ") + c.page
                               + "/><part name=\"body\"/></tvbDocument>"));
        TRVDocument doc;
        ASSERT_TRUE(file.Load(path, doc)) << c.page << file.Error().toStdString();
        EXPECT_EQ(int(doc.PageProperties().PaperFormat), c.format) << c.page;

        ASSERT_TRUE(file.Save(path, doc));
        TRVDocument again;
        ASSERT_TRUE(file.Load(path, again));
        EXPECT_EQ(int(again.PageProperties().PaperFormat), c.format) << c.page;
    }
    // One past the old range of 0 to 4: the number has no meaning there, so the load fails and no
    // default is put in its place.
    WriteZip(dir.filePath("bad.tvd"), Entries("<tvbDocument version=\"1\"><page "
                                              "paperFormat=\"5\"/><part name=\"body\"/>"
                                              "</tvbDocument>"));
    TRVDocument doc;
    EXPECT_FALSE(file.Load(dir.filePath("bad.tvd"), doc));
}

// The failure to open a file has a code of its own, apart from the codes for a file that opens but
// is in a wrong format or damaged.
TEST(RVNativeFile, MissingFileIsReported)
{
    TRVDocument doc;
    TRVNativeFile file;
    EXPECT_FALSE(file.Load("/nonexistent/folder/doc.tvd", doc));
    EXPECT_EQ(file.ErrorCode(), rvfeCannotOpen);
}

// One change to a default font. `set` is a plain function pointer, so the lambdas in the table
// cannot capture anything.
struct TextPropertyCase
{
    const char *name;
    void (*set)(TFontInfo &font);
};

// Makes gtest show the row's name in place of the struct's bytes.
void PrintTo(const TextPropertyCase &c, std::ostream *os)
{
    *os << c.name;
}

class RVNativeFileTextProperty : public testing::TestWithParam<TextPropertyCase>
{
};

// Each text property survives the document's own formats and a save and load.
TEST_P(RVNativeFileTextProperty, SurvivesFormatsAndSaving)
{
    TFontInfo font;
    GetParam().set(font);
    // Guards the table: a row that leaves the font at its defaults would pass the rest of the test
    // without proving anything.
    ASSERT_NE(font, TFontInfo()) << "the row changes nothing";
    TRVDocument doc;
    const int styleNo = doc.Style().FindOrAddTextStyle(font);
    TRVData body = doc.Body();
    body.Clear();
    body.AddText("styled", styleNo, 0);
    // Read back through the text's format: the style number it gives has the same font.
    ASSERT_EQ(doc.Style().TextStyle(body.GetItemStyle(0)), font);

    QTemporaryDir dir;
    const QString path = dir.filePath("font.tvd");
    TRVNativeFile file;
    ASSERT_TRUE(file.Save(path, doc)) << file.Error().toStdString();
    TRVDocument loaded;
    ASSERT_TRUE(file.Load(path, loaded)) << file.Error().toStdString();
    // The font is looked up through the item's own style number. The test asks that the text looks
    // the same, not that the style keeps its number.
    EXPECT_EQ(loaded.Style().TextStyle(loaded.Body().GetItemStyle(0)), font);
}

// Rows about a detail also switch on what the detail belongs to: the underline type and colour
// come with Underline, and the hover colours with Jump. Offset and spacing use negative values to
// check the sign. The comparison is of whole fonts, so a row also fails if loading changes a
// property it did not set.
INSTANTIATE_TEST_SUITE_P(
    Properties, RVNativeFileTextProperty,
    testing::Values(
        TextPropertyCase{"overline", [](TFontInfo &f) { f.Overline = true; }},
        TextPropertyCase{"allCaps", [](TFontInfo &f) { f.AllCaps = true; }},
        TextPropertyCase{"underlineType",
                         [](TFontInfo &f) {
                             f.Underline = true;
                             f.UnderlineType = rvutThickDashDotDotted;
                         }},
        TextPropertyCase{"underlineColor",
                         [](TFontInfo &f) {
                             f.Underline = true;
                             f.UnderlineColor = QColor(0, 128, 0);
                         }},
        TextPropertyCase{"subscript", [](TFontInfo &f) { f.SubSuperScriptType = rvsssSubscript; }},
        TextPropertyCase{"superscript",
                         [](TFontInfo &f) { f.SubSuperScriptType = rvsssSuperScript; }},
        TextPropertyCase{"verticalOffset", [](TFontInfo &f) { f.VShift = -25; }},
        TextPropertyCase{"characterScale", [](TFontInfo &f) { f.CharScale = 150; }},
        TextPropertyCase{"condensedSpacing", [](TFontInfo &f) { f.CharSpacing = -2; }},
        TextPropertyCase{"rightToLeft", [](TFontInfo &f) { f.BiDiMode = rvbdRightToLeft; }},
        // System colours are kept by name, apart from the values they show.
        TextPropertyCase{"windowTextColour",
                         [](TFontInfo &f) { f.Color = TRVColor::WindowText(); }},
        TextPropertyCase{"windowBackground",
                         [](TFontInfo &f) { f.BackColor = TRVColor::Window(); }},
        TextPropertyCase{"protection", [](TFontInfo &f) { f.Protection = rvprDoNotAutoSwitch; }},
        TextPropertyCase{"hoverLook",
                         [](TFontInfo &f) {
                             f.Jump = true;
                             f.HoverColor = QColor(255, 0, 0);
                             f.HoverBackColor = QColor(255, 255, 0);
                             f.HoverUnderline = true;
                             f.HoverUnderlineColor = QColor(0, 0, 255);
                         }}),
    [](const auto &info) { return std::string(info.param.name); });

// The same scheme as for text: a name and a change to default paragraph settings.
struct ParaPropertyCase
{
    const char *name;
    void (*set)(TParaInfo &para);
};

void PrintTo(const ParaPropertyCase &c, std::ostream *os)
{
    *os << c.name;
}

class RVNativeFileParaProperty : public testing::TestWithParam<ParaPropertyCase>
{
};

// Each paragraph property survives the document's own formats and a save and load.
TEST_P(RVNativeFileParaProperty, SurvivesFormatsAndSaving)
{
    TParaInfo para;
    GetParam().set(para);
    // As with fonts, a row that changes nothing would test nothing.
    ASSERT_NE(para, TParaInfo()) << "the row changes nothing";
    TRVDocument doc;
    const int paraNo = doc.Style().FindOrAddParaStyle(para);
    TRVData body = doc.Body();
    body.Clear();
    body.AddText("styled", 0, paraNo);
    ASSERT_EQ(doc.Style().ParaStyle(body.GetItemPara(0)), para);

    QTemporaryDir dir;
    const QString path = dir.filePath("para.tvd");
    TRVNativeFile file;
    ASSERT_TRUE(file.Save(path, doc)) << file.Error().toStdString();
    TRVDocument loaded;
    ASSERT_TRUE(file.Load(path, loaded)) << file.Error().toStdString();
    // Compares the whole paragraph style, so a property that appears without having been set fails
    // the row too.
    EXPECT_EQ(loaded.Style().ParaStyle(loaded.Body().GetItemPara(0)), para);
}

// LineSpacing means something different for each LineSpacingType, so the line height rows set
// both. The four border offsets are 1 to 4 and the four paddings 5 to 8, so two sides swapped on
// the way would be noticed.
INSTANTIATE_TEST_SUITE_P(
    Properties, RVNativeFileParaProperty,
    testing::Values(
        ParaPropertyCase{"lastLineAlignment",
                         [](TParaInfo &p) {
                             p.Alignment = rvaJustify;
                             p.LastLineAlignment = rvllaCenter;
                         }},
        ParaPropertyCase{"lineHeightAtLeast",
                         [](TParaInfo &p) {
                             p.LineSpacingType = rvlsLineHeightAtLeast;
                             p.LineSpacing = 17;
                         }},
        ParaPropertyCase{"lineHeightExact",
                         [](TParaInfo &p) {
                             p.LineSpacingType = rvlsLineHeightExact;
                             p.LineSpacing = 20;
                         }},
        ParaPropertyCase{"spaceBetween",
                         [](TParaInfo &p) {
                             p.LineSpacingType = rvlsSpaceBetween;
                             p.LineSpacing = 4;
                         }},
        ParaPropertyCase{"noWrap", [](TParaInfo &p) { p.NoWrap = true; }},
        ParaPropertyCase{"readOnly", [](TParaInfo &p) { p.ReadOnly = true; }},
        ParaPropertyCase{"widowOrphan", [](TParaInfo &p) { p.WidowOrphanControl = true; }},
        ParaPropertyCase{"rightToLeft", [](TParaInfo &p) { p.BiDiMode = rvbdRightToLeft; }},
        ParaPropertyCase{"border",
                         [](TParaInfo &p) {
                             p.Border.Style = rvbThickOutside;
                             p.Border.Color = QColor(0, 0, 128);
                             p.Border.Width = 3;
                             p.Border.InternalWidth = 2;
                             p.Border.Offsets = {1, 2, 3, 4};
                             p.Border.VisibleTop = false;
                         }},
        ParaPropertyCase{"systemColours",
                         [](TParaInfo &p) {
                             p.BackColor = TRVColor::Window();
                             p.Border.Style = rvbSingle;
                             p.Border.Color = TRVColor::ButtonHighlight();
                         }},
        ParaPropertyCase{"background",
                         [](TParaInfo &p) {
                             p.BackColor = QColor(255, 255, 0);
                             p.BackOpacity = 50000;
                             p.BackPadding = {5, 6, 7, 8};
                         }}),
    [](const auto &info) { return std::string(info.param.name); });

// Sets properties of a table, one row and one cell, mostly to values that differ from their
// neighbours, so a value stored under the wrong name is noticed. The structures are then compared
// as a whole.
TEST(RVNativeFile, TableKeepsEveryPropertyThroughSaving)
{
    TRVDocument doc;
    doc.Body().Clear();
    TRVTable table = doc.Body().AddTable(2, 2);
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(Qt::green);
    TRVTable::Properties p;
    p.BorderWidth = 3;
    p.CellBorderWidth = 2;
    p.CellPadding = 4;
    p.CellVPadding = 5;
    p.CellSpacing = 6;
    p.CellVSpacing = 7;
    p.BorderHSpacing = 8;
    p.BorderVSpacing = 9;
    p.BestWidth = -50;
    p.Color = QColor(10, 20, 30);
    p.Opacity = 40500;
    p.BorderColor = QColor(1, 1, 1);
    p.BorderLightColor = QColor(2, 2, 2);
    p.BorderStyle = TRVTable::rvtbRaisedColor;
    // Bits 0 and 2 here, and bits 1 and 3 for the cell below: the two sets complement each other,
    // so mixing up table and cell would show.
    p.VisibleBorders = 0x5;
    p.CellBorderColor = QColor(3, 3, 3);
    p.CellBorderLightColor = QColor(4, 4, 4);
    p.CellBorderStyle = TRVTable::rvtbLowered;
    p.BackgroundImage = picture;
    p.BackgroundStyle = TRVTable::rvbsTiled;
    p.HAlign = 2;
    p.HeadingRowCount = 1;
    p.RowsSplit = false;
    p.HeadingRowColor = QColor(5, 0, 0);
    p.LastRowColor = QColor(6, 0, 0);
    p.OddRowsColor = QColor(7, 0, 0);
    p.EvenRowsColor = QColor(8, 0, 0);
    p.FirstColumnColor = QColor(0, 5, 0);
    p.LastColumnColor = QColor(0, 6, 0);
    p.OddColumnsColor = QColor(0, 7, 0);
    p.EvenColumnsColor = QColor(0, 8, 0);
    p.RowBandSize = 2;
    p.ColBandSize = 3;
    ASSERT_TRUE(table.SetProperties(p));
    TRVTable::RowProperties row;
    row.KeepTogether = true;
    row.VAlign = 2;
    table.SetRowProperties(1, row);
    TRVTable::CellProperties cell;
    cell.BestWidth = -25;
    cell.BestHeight = 30;
    cell.IgnoreContentHeight = true;
    cell.Color = QColor(9, 9, 9);
    cell.Opacity = 70000;
    cell.BorderColor = QColor(11, 0, 0);
    cell.BorderLightColor = QColor(12, 0, 0);
    cell.VAlign = TRVTable::rvcVDefault;
    cell.VisibleBorders = 0xA;
    cell.Rotation = 270;
    cell.BackgroundImage = picture;
    cell.BackgroundStyle = TRVTable::rvbsCentered;
    table.SetCellProperties(1, 0, cell);
    // Checked before saving, so a value lost while setting it is told apart from one lost in the
    // file.
    ASSERT_EQ(table.GetProperties(), p);
    ASSERT_EQ(table.GetCellProperties(1, 0), cell);

    QTemporaryDir dir;
    const QString path = dir.filePath("table.tvd");
    TRVNativeFile file;
    ASSERT_TRUE(file.Save(path, doc)) << file.Error().toStdString();
    TRVDocument loaded;
    ASSERT_TRUE(file.Load(path, loaded)) << file.Error().toStdString();
    const TRVTable again = loaded.Body().GetTable(0);
    ASSERT_TRUE(again.IsValid());
    TRVTable::Properties read = again.GetProperties();
    // Pictures come back as PNG: compare their pixels.
    EXPECT_EQ(read.BackgroundImage.convertToFormat(QImage::Format_ARGB32), picture);
    // The picture has been compared on its own. Putting the original in its place lets the whole
    // structure be compared in one go, without the pixel format getting in the way.
    read.BackgroundImage = picture;
    EXPECT_EQ(read, p);
    EXPECT_EQ(again.GetRowProperties(1), row);
    TRVTable::CellProperties readCell = again.GetCellProperties(1, 0);
    EXPECT_EQ(readCell.BackgroundImage.convertToFormat(QImage::Format_ARGB32), picture);
    readCell.BackgroundImage = picture;
    EXPECT_EQ(readCell, cell);
    // A cell that was not touched has to come back with plain defaults, so nothing of the table or
    // the other cell spills into it.
    EXPECT_EQ(again.GetCellProperties(0, 0), TRVTable::CellProperties());
}
