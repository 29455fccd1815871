/*
 * Makes input for the readers and writers under test and boils documents down to lists of strings
 * that can be compared. ZipFolder packs a folder of parts into DOCX bytes, and
 * BuildFeatureDocument fills a document in code, so a test can start from either side.
 * CollectParagraphs, DocumentWords and ParagraphRuns walk the items in order and call themselves
 * for table cells, each with its own choice of what counts as text. ProgressLog stands apart and
 * records the reports of a long operation through a callback.
 */
#pragma once

#include "ItemDump.h"
#include "PandocRunner.h"
#include "platform/richview/formats/RVFileFormats.h"
#include "platform/richview/formats/internal/MemoryZip.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/TVBItemInfo.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <gtest/gtest.h>

// A DOCX made from the parts in a fixture folder, with entries added or replaced.
inline QByteArray ZipFolder(const QString &folder,
                            const QList<QPair<QString, QByteArray>> &extra = {},
                            const QStringList &leaveOut = {})
{
    TZipWriter zip;
    const QDir dir(folder);
    // Hidden is needed because a DOCX keeps its root relationships in _rels/.rels, and the leading
    // dot makes that a hidden file on Unix; without the flag the package would lack them.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = dir.relativeFilePath(path);
        if (leaveOut.contains(name)) {
            continue;
        }
        // This is an EXPECT because an ASSERT can only return from a void function. A file that
        // cannot be opened fails the test but still goes in as an empty entry.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        zip.Add(name, file.readAll());
    }
    // Nothing here looks for a name already packed from the folder, so to replace a part, name it
    // in leaveOut as well as in extra.
    for (const auto &[name, bytes] : extra) {
        zip.Add(name, bytes);
    }
    return zip.Finish().value_or(QByteArray());
}

// A document that uses every feature the Word and RTF files carry: style templates,
// character formatting, paragraph layout, lists, tables with merged and nested cells,
// pictures, links, checkpoints, page fields, headers, footers and the page setup.
inline void BuildFeatureDocument(TRVDocument &doc)
{
    doc.Reset();
    TRVStyle &style = doc.Style();

    TRVStyleTemplate normal;
    normal.Name = "Normal";
    normal.Kind = rvstkPara;
    normal.ParaStyle.SpaceAfter = 8;
    // The Valid sets mark which fields of a template count. Each field given a value here has its
    // bit set, and the two have to be kept in step.
    normal.ValidParaProperties = PropertyBit(rvpiSpaceAfter);
    const int normalId = style.StyleTemplates.Add(normal);
    TRVStyleTemplate heading;
    heading.Name = "heading 1";
    heading.Kind = rvstkParaText;
    heading.ParentId = normalId;
    heading.NextId = normalId;
    heading.TextStyle.Size = 16;
    heading.TextStyle.Bold = true;
    heading.ParaStyle.OutlineLevel = 1;
    heading.ParaStyle.KeepWithNext = true;
    heading.ValidTextProperties = PropertyBit(rvfiSize) | PropertyBit(rvfiBold);
    heading.ValidParaProperties = PropertyBit(rvpiOutlineLevel) | PropertyBit(rvpiKeepWithNext);
    const int headingId = style.StyleTemplates.Add(heading);
    TRVStyleTemplate emphasis;
    emphasis.Name = "Emphasis";
    emphasis.Kind = rvstkText;
    emphasis.TextStyle.Italic = true;
    emphasis.ValidTextProperties = PropertyBit(rvfiItalic);
    const int emphasisId = style.StyleTemplates.Add(emphasis);

    // Each call starts from the same 12-point serif font, so a style below differs from plain just
    // where its lambda says so. The result is the style number that text items refer to.
    auto font = [&](auto change) {
        TFontInfo f;
        f.FontName = "Liberation Serif";
        f.Size = 12;
        change(f);
        return style.FindOrAddTextStyle(f);
    };
    auto para = [&](auto change) {
        TParaInfo p;
        change(p);
        return style.FindOrAddParaStyle(p);
    };
    const int plain = font([](TFontInfo &) {});
    const int bold = font([](TFontInfo &f) { f.Bold = true; });
    const int fancy = font([](TFontInfo &f) {
        f.FontName = "Liberation Mono";
        f.Size = 10.5;
        f.Italic = true;
        f.Underline = true;
        f.StrikeOut = true;
        f.Color = QColor(0x11, 0x22, 0x33);
        f.BackColor = QColor(Qt::yellow);
    });
    const int link = font([](TFontInfo &f) {
        f.Jump = true;
        f.Underline = true;
        f.Color = QColor(Qt::blue);
    });
    // Giving a template id does not apply the template here, so the italic is repeated. The
    // heading styles do the same: 16 points and bold repeat their own template, and the space of 8
    // after the paragraph repeats Normal, its parent.
    const int emphasised = font([&](TFontInfo &f) {
        f.Italic = true;
        f.StyleTemplateId = emphasisId;
    });
    const int headingText = font([&](TFontInfo &f) {
        f.Size = 16;
        f.Bold = true;
        f.ParaStyleTemplateId = headingId;
    });
    const int body = para([&](TParaInfo &p) {
        p.SpaceAfter = 8;
        p.StyleTemplateId = normalId;
    });
    const int headingPara = para([&](TParaInfo &p) {
        p.SpaceAfter = 8;
        p.OutlineLevel = 1;
        p.KeepWithNext = true;
        p.StyleTemplateId = headingId;
    });
    const int layout = para([](TParaInfo &p) {
        p.Alignment = rvaJustify;
        p.LeftIndent = 48;
        p.RightIndent = 24;
        p.FirstIndent = -16;
        p.SpaceBefore = 6;
        p.SpaceAfter = 12;
        p.LineSpacing = 150;
        p.KeepLinesTogether = true;
        p.BackColor = QColor(0xEE, 0xEE, 0xEE);
        p.Tabs = {{200, rvtaRight, "."}, {300, rvtaCenter, ""}};
    });
    const int centred = para([](TParaInfo &p) { p.Alignment = rvaCenter; });

    TRVListInfo numbered;
    TRVListLevel level;
    level.ListType = rvlstDecimal;
    level.FormatString = "%0:s.";
    level.LeftIndent = 48;
    level.FirstIndent = -24;
    // MarkerIndent equals LeftIndent plus FirstIndent: 48 - 24 = 24 here and 96 - 24 = 72 on the
    // next level, which keeps FirstIndent because the variable is reused.
    level.MarkerIndent = 24;
    numbered.Levels.append(level);
    level.ListType = rvlstLowerAlpha;
    level.FormatString = "%1:s)";
    level.LeftIndent = 96;
    level.MarkerIndent = 72;
    numbered.Levels.append(level);
    const int numberedNo = style.FindOrAddListStyle(numbered, "Numbers");
    TRVListInfo bullets;
    // Starting afresh keeps the number format and indents of the second level out of the bullet
    // list.
    level = TRVListLevel();
    bullets.Levels.append(level);
    const int bulletNo = style.FindOrAddListStyle(bullets, "Bullets");

    TRVData b = doc.Body();
    b.Clear();
    b.AddText("Chapter One", headingText, headingPara);
    // Item 0 is the heading just added, because the body was cleared first. The checkpoint is the
    // target of the #chapter1 link below.
    b.SetItemCheckpoint(0, {"chapter1", QString()});
    // A call with a paragraph style opens a paragraph and one without it adds to the current one,
    // so the next seven runs form a single paragraph.
    b.AddText("Plain ", plain, body);
    b.AddText("bold", bold);
    b.AddText(" and ", plain);
    b.AddText("fancy", fancy);
    b.AddText(" with ", plain);
    b.AddText("emphasis", emphasised);
    b.AddText(".", plain);
    b.AddText("Visit ", plain, body);
    TTVBTextItemInfo web(link);
    web.ItemText = "the site";
    web.Tag = "https://example.com/page?a=1&b=2";
    b.AddItem(web);
    b.AddText(" or ", plain);
    TTVBTextItemInfo inside(link);
    inside.ItemText = "chapter one";
    inside.Tag = "#chapter1";
    b.AddItem(inside);
    b.AddText(".", plain);
    b.AddText("Left\tright\tcentre", plain, layout);
    // With the mode off, an added text starts a new line but not a new paragraph. It has to be
    // switched on again, or later paragraphs would become line breaks too.
    b.SetAddParagraphMode(false);
    b.AddText("second line", plain, layout);
    b.SetAddParagraphMode(true);
    TTVBTextItemInfo hidden(plain);
    hidden.ItemText = " hidden words";
    hidden.Hidden = true;
    b.AddItem(hidden);

    // A list entry is two items: the marker opens the paragraph, and the text follows in it
    // without a paragraph style.
    auto listItem = [&](int listNo, int lvl, bool reset, int start, const QString &text) {
        TRVMarkerItemInfo marker;
        marker.ListNo = listNo;
        marker.Level = lvl;
        marker.Reset = reset;
        marker.StartFrom = start;
        marker.TextStyleNo = plain;
        b.AddItem(marker, body);
        b.AddText(text, plain);
    };
    // The markers run 1., a), 2., a bullet and then 7.: only the last entry sets Reset and so
    // starts over from StartFrom.
    listItem(numberedNo, 0, false, 1, "first");
    listItem(numberedNo, 1, false, 1, "first a");
    listItem(numberedNo, 0, false, 1, "second");
    listItem(bulletNo, 0, false, 1, "bullet");
    listItem(numberedNo, 0, true, 7, "seventh");

    TRVTable table = b.AddTable(3, 3);
    TRVTable::Properties tp = table.GetProperties();
    tp.BorderWidth = 2;
    tp.CellBorderWidth = 1;
    tp.BorderColor = QColor(Qt::red);
    tp.HeadingRowCount = 1;
    tp.BestWidth = 480;
    tp.HAlign = 1;
    tp.CellPadding = 4;
    table.SetProperties(tp);
    // The last two arguments are the rows and columns to cover. Positions (0, 1) and (2, 2) vanish
    // under their neighbours, which leaves 7 of the 9 cells, and the texts below go only to those.
    table.MergeCells(0, 0, 1, 2); // across
    table.MergeCells(1, 2, 2, 1); // down
    auto cellText = [&](int r, int c, const QString &text) {
        TRVData cell = table.Cell(r, c);
        cell.Clear();
        cell.AddText(text, plain, 0);
    };
    cellText(0, 0, "wide head");
    cellText(0, 2, "head 3");
    cellText(1, 0, "r1c0");
    cellText(1, 1, "r1c1");
    cellText(1, 2, "tall");
    cellText(2, 0, "r2c0");
    TRVTable::CellProperties shaded;
    shaded.Color = QColor(0xCC, 0xEE, 0xFF);
    shaded.VAlign = 1;
    shaded.BestWidth = 160;
    table.SetCellProperties(1, 0, shaded);
    TRVTable::RowProperties keep;
    keep.KeepTogether = true;
    table.SetRowProperties(1, keep);
    TRVData nestedCell = table.Cell(2, 1);
    nestedCell.Clear();
    nestedCell.AddText("outer", plain, 0);
    TRVTable nested = nestedCell.AddTable(1, 2);
    nested.Cell(0, 0).Clear();
    nested.Cell(0, 0).AddText("in1", bold, 0);
    nested.Cell(0, 1).Clear();
    nested.Cell(0, 1).AddText("in2", plain, 0);

    QImage image(12, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(2, 2, 4, 4, Qt::black);
    painter.end();
    TRVGraphicItemInfo picture;
    picture.Image = image;
    // The picture is shown at 48 by 32, four times its 12 by 8 pixels, so a display size lost on
    // the way can be told from the image's own.
    picture.Width = 48;
    picture.Height = 32;
    picture.AltText = "A black square";
    picture.TextStyleNo = plain;
    b.AddText("Picture: ", plain, centred);
    b.AddItem(picture);

    TRVBreakItemInfo rule;
    rule.TextStyleNo = plain;
    b.AddItem(rule, centred);
    b.AddText("After the page break", plain, body);
    b.SetPageBreakBefore(b.ItemCount() - 1, true);
    // This paragraph has no text to carry its bold style, so it shows whether a format keeps the
    // formatting of an empty paragraph.
    b.AddText(QString(), bold, body);

    TRVData header = doc.Part(rvdpHeader);
    header.Clear();
    header.AddText("Page ", plain, centred);
    TTVBPageNumberItemInfo number;
    number.TextStyleNo = plain;
    header.AddItem(number);
    header.AddText(" of ", plain);
    TTVBPageCountItemInfo count;
    count.TextStyleNo = plain;
    count.NumberType = rvpntUpperRoman;
    header.AddItem(count);
    TRVData footer = doc.Part(rvdpFooter);
    footer.Clear();
    footer.AddText("The footer", plain, body);
    TRVData first = doc.Part(rvdpFirstPageHeader);
    first.Clear();
    first.AddText("Title page header", bold, centred);
    TRVData even = doc.Part(rvdpEvenPageFooter);
    even.Clear();
    even.AddText("Even footer", plain, body);

    TRVPageProperties &page = doc.PageProperties();
    page.PaperFormat = rvpfLetter;
    // These are the upright Letter measures in millimetres, 8.5 x 25.4 = 215.9 and 11 x 25.4 =
    // 279.4. Landscape is a flag of its own, and the two sizes are not swapped for it.
    page.PageWidth = 215.9;
    page.PageHeight = 279.4;
    page.Landscape = true;
    page.LeftMargin = 25.4;
    page.RightMargin = 19.1;
    page.TopMargin = 30;
    page.BottomMargin = 15;
    page.HeaderY = 12.7;
    page.FooterY = 8;
    page.TitlePage = true;
    page.FacingPages = true;
    page.PageNumbersStart = 3;
    doc.SetModified(false);
}

// Every part's item view, headed by the part number.
inline QStringList DumpDocument(TRVDocument &doc)
{
    QStringList lines;
    for (int part = 0; part < rvdpCount; ++part) {
        lines.append(QStringLiteral("== part %1").arg(part));
        DumpItems(doc.Part(TRVDocPart(part)), lines);
    }
    return lines;
}

// The text of every item list in document order, tables cell by cell, one entry per
// paragraph: what another program should find in a file written from the document.
inline void CollectParagraphs(const TRVData &data, QStringList &paragraphs)
{
    QString current;
    // This tells an empty paragraph, which gives an empty entry, from no paragraph at all, which
    // gives none.
    bool open = false;
    for (int i = 0; i < data.ItemCount(); ++i) {
        const int style = data.GetItemStyle(i);
        if (data.IsParaStart(i) && open) {
            paragraphs.append(current);
            current.clear();
        }
        open = true;
        if (style == rvsTable) {
            // The table puts in an entry of its own, empty if the table starts a paragraph, before
            // its cells add theirs.
            paragraphs.append(current);
            current.clear();
            open = false;
            const TRVTable table = data.GetTable(i);
            for (int r = 0; r < table.RowCount(); ++r) {
                for (int c = 0; c < table.ColCount(); ++c) {
                    if (table.HasCell(r, c)) {
                        CollectParagraphs(table.Cell(r, c), paragraphs);
                    }
                }
            }
        } else if (style >= 0 && !data.IsItemHidden(i)) {
            // A line break inside a paragraph becomes a blank, while a paragraph start needs none
            // because its text begins a new entry.
            if (data.IsFromNewLine(i) && !data.IsParaStart(i)) {
                current += u' ';
            }
            current += data.GetItemText(i);
        } else if (style == rvsTab) {
            current += u' ';
        }
    }
    if (open) {
        paragraphs.append(current);
    }
}

// The words another program should find in the body: texts (hidden ones too), list
// numbers and the pictures' alternative texts, tables cell by cell.
inline void DocumentWords(const TRVData &data, QStringList &words, const QString &pictureWord = {})
{
    for (int i = 0; i < data.ItemCount(); ++i) {
        const int style = data.GetItemStyle(i);
        if (style >= 0) {
            words += Words(data.GetItemText(i));
        } else if (style == rvsListMarker) {
            words += Words(data.GetMarkerText(i));
        } else if (style == rvsTable) {
            const TRVTable table = data.GetTable(i);
            for (int r = 0; r < table.RowCount(); ++r) {
                for (int c = 0; c < table.ColCount(); ++c) {
                    if (table.HasCell(r, c)) {
                        DocumentWords(table.Cell(r, c), words, pictureWord);
                    }
                }
            }
        } else if (auto item = data.GetItem(i)) {
            if (auto *picture = dynamic_cast<TRVGraphicItemInfo *>(item.get())) {
                // A given pictureWord is added once per picture in place of the alternative text,
                // to match a program that prints a fixed word there.
                words += pictureWord.isEmpty() ? Words(picture->AltText) : QStringList{pictureWord};
            }
        }
    }
}

// The paragraphs of an item list as their text runs joined by "|": a list marker as its text
// and a space, a superscript run as "^(text)", an equation as its LaTeX, a table as one line
// per row with its cells' text joined by "/".
inline QStringList ParagraphRuns(const TRVData &data)
{
    QStringList lines;
    bool afterMarker = false;
    for (int i = 0; i < data.ItemCount(); ++i) {
        const int style = data.GetItemStyle(i);
        if (style == rvsTable) {
            const TRVTable table = data.GetTable(i);
            for (int r = 0; r < table.RowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < table.ColCount(); ++c) {
                    // A covered position gives an empty string to keep the columns in place: the
                    // first row of the feature table reads "wide head//head 3". Several paragraphs
                    // in one cell are joined by blanks.
                    cells << (table.HasCell(r, c) ? ParagraphRuns(table.Cell(r, c)).join(u' ')
                                                  : QString());
                }
                lines << cells.join(u'/');
            }
            continue;
        }
        if (data.IsParaStart(i) || lines.isEmpty()) {
            lines << QString();
        } else if (!afterMarker) {
            // The bar goes in front of a further item, as in "Plain |bold| and |fancy| with
            // |emphasis|." An item without text here, such as a picture, still leaves its bar:
            // "Picture: |".
            lines.last() += u'|';
        }
        // This is set after the test above, which asks about the item before this one. A marker
        // and its text then read "1. first" with no bar between them.
        afterMarker = style == rvsListMarker;
        if (style == rvsListMarker) {
            lines.last() += data.GetMarkerText(i) + u' ';
        } else if (style >= 0) {
            const TFontInfo &font = data.Document()->Style().TextStyle(style);
            const QString text = data.GetItemText(i);
            lines.last() += font.SubSuperScriptType == rvsssSuperScript
                                ? QStringLiteral("^(%1)").arg(text)
                                : text;
        } else if (const auto item = data.GetItem(i)) {
            if (const auto *math = dynamic_cast<const TRVMathItemInfo *>(item.get())) {
                lines.last() += math->LaTeX;
            }
        }
    }
    return lines;
}

// Records the progress reports of a reader or writer.
struct ProgressLog
{
    QList<std::tuple<TRVLongOperation, TRVProgressStage, int>> Reports;
    TRVFileProgressEvent Event()
    {
        // The callback holds a pointer to this log, so the log must outlive it and must not be
        // moved or copied away in the meantime.
        return [this](TRVLongOperation operation, TRVProgressStage stage, int percent) {
            Reports.append({operation, stage, percent});
        };
    }
    int Running() const
    {
        return int(std::count_if(Reports.begin(), Reports.end(),
                                 [](const auto &r) { return std::get<1>(r) == rvpstgRunning; }));
    }
    bool RisesFromStartToEnd(TRVLongOperation operation) const
    {
        // The size is tested first, so an empty log never reaches first() or last(), and a single
        // report cannot stand for both ends.
        if (Reports.size() < 2 || Reports.first() != std::tuple(operation, rvpstgStarting, 0)
            || Reports.last() != std::tuple(operation, rvpstgEnding, 100)) {
            return false;
        }
        // Starting at -1 lets the first running report be 0 percent. Running reports of 0, 40 and
        // 90 between start and end pass, 40 twice fails, and having none at all passes as well.
        int last = -1;
        for (int i = 1; i + 1 < Reports.size(); ++i) {
            if (std::get<1>(Reports.at(i)) != rvpstgRunning || std::get<2>(Reports.at(i)) <= last) {
                return false;
            }
            last = std::get<2>(Reports.at(i));
        }
        return true;
    }
};
