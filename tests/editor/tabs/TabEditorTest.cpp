#include "editor/tabs/TabEditor.h"

#include "common/QtPrinters.h"
#include "editor/tabs/BrailleSixKeys.h"
#include "platform/richview/formats/RVStyleSheetFile.h"
#include "platform/richview/model/RVDocument.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

void Key(QWidget *w, QEvent::Type type, int key, const QString &text)
{
    QKeyEvent e(type, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &e);
}

void Chord(QWidget *w, std::initializer_list<std::pair<int, const char *>> keys)
{
    for (const auto &[key, text] : keys) {
        Key(w, QEvent::KeyPress, key, text);
    }
    for (const auto &[key, text] : keys) {
        Key(w, QEvent::KeyRelease, key, text);
    }
}

TEST(TabEditor, KeyCharIsWhatTheKeyTypes)
{
    EXPECT_EQ(KeyChar(QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, "A")), QChar('A'));
    EXPECT_EQ(KeyChar(QKeyEvent(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier)), QChar());
    EXPECT_EQ(KeyChar(QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, "\x1b")),
              QChar());
}

TEST(TabEditor, CreatedAsAnEmptyPrintDocument)
{
    TSRichViewEditor editor;
    EXPECT_EQ(editor.DocType(), dtPrintRich);
    EXPECT_EQ(editor.SixKeyMode(), 0);
    EXPECT_EQ(editor.BraillePaper(), TBraillePaper{});
    EXPECT_EQ(editor.Zoom(), 125);
    EXPECT_FALSE(editor.BrailleUnicode());
    EXPECT_FALSE(editor.UseReader());
    EXPECT_TRUE(editor.Empty());
    EXPECT_FALSE(editor.Document()->PageProperties().PageNoVisible);
}

TEST(TabEditor, BraillePaperIsKeptOnlyForBrailleKinds)
{
    TSRichViewEditor editor;
    editor.SetBraillePaper({40, 25});
    EXPECT_EQ(editor.BraillePaper(), TBraillePaper{});
    editor.SetDocType(dtBrailleRich);
    EXPECT_EQ(editor.BraillePaper(), TBraillePaper{}) << "the kind alone changes no paper";
    editor.SetBraillePaper({40, 25});
    EXPECT_EQ(editor.BraillePaper(), (TBraillePaper{40, 25}));
    editor.SetDocType(dtPrintText);
    editor.SetBraillePaper({32, 27});
    EXPECT_EQ(editor.BraillePaper(), TBraillePaper{});
}

TEST(TabEditor, EmptyLooksAtTheHeaderAndFooterToo)
{
    TSRichViewEditor editor;
    editor.Document()->Part(rvdpHeader).AddText("Title", 0);
    EXPECT_FALSE(editor.Empty());
}

TEST(TabEditor, SixKeyTypingInTheEditorFollowsModeAndOutputForm)
{
    TSRichViewEditor editor;
    editor.SetDocType(dtBrailleRich);
    editor.SetSixKeyMode(1);
    editor.SetSixKeyMode(1);
    EXPECT_EQ(editor.SixKeyFilter()->WatchCount(), 1) << "hooked once";
    Chord(&editor, {{Qt::Key_F, "f"}, {Qt::Key_D, "d"}});
    Key(&editor, QEvent::KeyPress, Qt::Key_Q, "q");
    Key(&editor, QEvent::KeyRelease, Qt::Key_Q, "q");
    editor.SetBrailleUnicode(true);
    Chord(&editor, {{Qt::Key_F, "f"}, {Qt::Key_D, "d"}});
    EXPECT_EQ(editor.Document()->TextDocument(rvdpBody)->toPlainText(),
              QString("b") + QChar(0x2803));

    editor.SetSixKeyMode(0);
    EXPECT_FALSE(editor.UseSixKey());
    EXPECT_EQ(editor.SixKeyFilter()->WatchCount(), 0);
    Chord(&editor, {{Qt::Key_Q, "q"}});
    EXPECT_TRUE(editor.Document()->TextDocument(rvdpBody)->toPlainText().endsWith('q'));
}

TEST(TabEditor, SixKeyTypingFollowsTheCaretIntoHeadersAndTableCells)
{
    TSRichViewEditor editor;
    editor.SetDocType(dtBraillePlain);
    TRVData body = editor.Document()->Body();
    body.Clear();
    TRVTable table = body.AddTable(1, 2, 0);
    editor.SetSixKeyMode(2);

    ASSERT_TRUE(editor.EditCell(table, 0, 1));
    Chord(&editor, {{Qt::Key_V, "v"}, {Qt::Key_C, "c"}, {Qt::Key_Comma, ","}});
    EXPECT_EQ(table.Cell(0, 1).GetItemText(0), QString("h"));

    editor.StartEditing(rvdpHeader);
    Chord(&editor, {{Qt::Key_V, "v"}});
    EXPECT_EQ(editor.Document()->TextDocument(rvdpHeader)->toPlainText(), QString("a"));
}

TEST(TabEditor, MergeStylesFromIsQuietAndReportsAnUnreadableSheet)
{
    QTemporaryDir dir;
    TRVStyleTemplateCollection sheet;
    TRVStyleTemplate normal;
    normal.Name = "Normal";
    sheet.Add(normal);
    const QString file = dir.filePath("Default.rvst");
    ASSERT_TRUE(TRVStyleSheetFile().Save(file, sheet));

    TSRichViewEditor editor;
    editor.SetDocType(dtBraillePlain);
    int changes = 0;
    editor.SetOnChange([&] { ++changes; });
    editor.Document()->Body().AddText("text", 0);
    editor.SetModified(true);
    changes = 0;
    ASSERT_TRUE(editor.MergeStylesFrom(file)) << editor.Error().toStdString();
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(editor.Modified());
    EXPECT_EQ(editor.Document()->Style().StyleTemplates.Item(0).TextStyle.FontName,
              QString("TVBraille 6 dots"));

    EXPECT_FALSE(editor.MergeStylesFrom(dir.filePath("none.rvst")));
    EXPECT_FALSE(editor.Error().isEmpty());
}

TEST(TabEditor, TocCommandsWorkOnTheBody)
{
    TSRichViewEditor editor;
    TRVData body = editor.Document()->Body();
    body.Clear();
    body.AddText("Intro", 0, 0);
    body.AddText("Contents", 0, 0);
    body.AddText("Entry", 0, 0);
    body.AddText("After", 0, 0);
    body.SetItemCheckpoint(1, {"<tvbToc", ""});
    body.SetItemCheckpoint(2, {"tvbToc>", ""});
    int first = -1, last = -1;
    ASSERT_TRUE(editor.TocExists(first, last));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 2);
    ASSERT_TRUE(editor.SelectToc());
    EXPECT_EQ(editor.RichViewEdit()->SelectedText(), QString("Contents\r\nEntry"));
    ASSERT_TRUE(editor.DeleteTOC());
    EXPECT_FALSE(editor.TocExists());
    EXPECT_FALSE(editor.DeleteTOC());
    EXPECT_FALSE(editor.MSWTocExists());
}

// A document with one heading inside a table cell and body text around it.
TSRichViewEditor *HeadingInACell(TSRichViewEditor &editor, TEditorDocType kind)
{
    editor.SetDocType(kind);
    TRVDocument &doc = *editor.Document();
    TParaInfo h1;
    h1.OutlineLevel = 1;
    const int heading = doc.Style().FindOrAddParaStyle(h1);
    TRVData body = doc.Body();
    body.Clear();
    body.AddText("Before", 0, 0);
    TRVTable table = body.AddTable(1, 1, 0);
    table.Cell(0, 0).Clear();
    table.Cell(0, 0).AddText("Chapter in a cell", 0, heading);
    body.AddText("After", 0, 0);
    return &editor;
}

TEST(TabEditor, InsertTocClampsLevelsAndRefusesPlainTextAndCellOnlyHeadings)
{
    TSRichViewEditor print;
    HeadingInACell(print, dtPrintRich);
    TRVData body = print.Document()->Body();
    TParaInfo h1;
    h1.OutlineLevel = 1;
    body.AddText("Chapter", 0, print.Document()->Style().FindOrAddParaStyle(h1));
    ASSERT_TRUE(print.InsertTOC("Contents", 0, 0, QChar('.'))) << "levels 0 count as 1";
    int first = -1, last = -1;
    ASSERT_TRUE(print.TocExists(first, last));
    EXPECT_EQ(first, 0) << "at the start for position 0";

    TSRichViewEditor text;
    HeadingInACell(text, dtPrintText);
    const int items = text.Document()->Body().ItemCount();
    EXPECT_FALSE(text.InsertTOC("Contents", 1, 0, QChar('.')));
    EXPECT_EQ(text.Document()->Body().ItemCount(), items) << "nothing changed";

    // The table-of-contents builder lists the body's own headings only: nothing to build.
    TSRichViewEditor cellOnly;
    HeadingInACell(cellOnly, dtBrailleRich);
    const int cellItems = cellOnly.Document()->Body().ItemCount();
    EXPECT_FALSE(cellOnly.InsertTOC("Contents", 1, 1, QChar()));
    EXPECT_EQ(cellOnly.Document()->Body().ItemCount(), cellItems);
    EXPECT_FALSE(cellOnly.Document()->Body().PageBreakBefore(cellItems - 1));

    TSRichViewEditor none;
    none.Document()->Body().AddText("No heading", 0);
    EXPECT_FALSE(none.InsertTOC("Contents", 3, 1, QChar()));
    EXPECT_FALSE(none.TocExists());
}

} // namespace
