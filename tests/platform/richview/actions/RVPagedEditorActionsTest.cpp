/*
 * Runs print, save, font-size and equation actions against a paged editor whose document has three
 * body pages and a separate header. A shared fixture ties the control panel to the fake UI and the
 * editor. Each test sets its scene, calls UpdateActions so that the actions see it, executes an
 * action, and then reads the result back from the document or the printed PDF.
 */
#include "ActionTestSupport.h"
#include "common/QtPrinters.h"
#include "platform/richview/actions/RVFileActions.h"
#include "platform/richview/actions/RVFormatActions.h"
#include "platform/richview/actions/RVInsertActions.h"
#include "platform/richview/actions/RVPrintActions.h"
#include "platform/richview/view/SRichViewEdit.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The actions over the paged editor the program's document tabs use.
struct PagedFixture
{
    // Members are destroyed in reverse order, so the editor goes before the document it shows, and
    // the panel goes last.
    TRVAControlPanel panel;
    FakeActionUI ui;
    TRVDocument document;
    TSRichViewEdit editor;
    QObject owner;

    PagedFixture()
    {
        panel.MakeMainControlPanel();
        panel.SetUI(&ui);
        document.Body().Clear();
        for (int page = 0; page < 3; ++page) {
            document.Body().AddText(QStringLiteral("Page %1").arg(page + 1), 0, 0);
            // The page number doubles as the item index, which holds because the body was just
            // cleared. Items 1 and 2 get a break and item 0 gets none, hence three pages.
            document.Body().SetPageBreakBefore(page, page > 0);
        }
        document.Part(rvdpHeader).Clear();
        document.Part(rvdpHeader).AddText(QStringLiteral("Head"), 0, 0);
        editor.SetDocument(&document);
        // Building the content must not count as an edit: the save test starts from an unmodified
        // document.
        document.SetModified(false);
        panel.SetDefaultControl(&editor);
    }
};

} // namespace

TEST(PagedEditorActions, PrintUsesTheEditorsPageLayout)
{
    PagedFixture f;
    ASSERT_EQ(f.editor.PageCount(), 3);
    TrvActionPrint print(&f.owner);
    QTemporaryDir dir;
    f.ui.PrintFile = dir.filePath(QStringLiteral("out.pdf"));
    f.panel.UpdateActions();
    ASSERT_TRUE(print.Execute());
    QFile pdf(f.ui.PrintFile);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    // The character after "/Page" matters: it keeps the page tree's "/Type /Pages" object out of
    // the count.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r")
                  + bytes.count("/Type /Page "),
              3);
    // Printing leaves the editor's pages as they were.
    EXPECT_EQ(f.editor.PageCount(), 3);
    // The document must still be paginated by the editor's own layout, not by one set up for
    // printing.
    EXPECT_EQ(f.document.Paginator(), f.editor.Layout());
}

TEST(PagedEditorActions, ActionsFollowThePartBeingEditedAndTheWholeDocumentsModifiedState)
{
    PagedFixture f;
    TrvActionSave save(&f.owner);
    save.SetDisableWhenUnmodified(true);
    TrvActionFontGrowOnePoint grow(&f.owner);
    f.panel.UpdateActions();
    EXPECT_FALSE(save.isEnabled());

    f.editor.StartEditing(rvdpHeader);
    f.editor.selectAll();
    f.panel.UpdateActions();
    ASSERT_TRUE(grow.Execute());
    TRVData header = f.document.Part(rvdpHeader);
    // Only the header's text was selected, so it grows from 10 to 11 while the body keeps 10.
    EXPECT_EQ(f.document.Style().TextStyle(header.GetItemStyle(0)).Size, 11.0);
    EXPECT_EQ(f.document.Style().TextStyle(f.document.Body().GetItemStyle(0)).Size, 10.0);

    // An edit in the header makes the document modified: saving is offered.
    QCoreApplication::processEvents();
    // UpdateActions is not called again after the edit, so the save action has to be refreshed by
    // the edit itself or by the events just processed.
    EXPECT_TRUE(f.document.IsModified());
    EXPECT_TRUE(save.isEnabled());
}

TEST(PagedEditorActions, InsertionsGoThroughTheEditorAsOneUndoStep)
{
    PagedFixture f;
    TrvActionInsertEquation equation(&f.owner);
    equation.SetUserInterface(false);
    equation.SetExpression(QStringLiteral("a+b"));
    f.editor.SetFocusSilent();
    QTextCursor cursor = f.editor.textCursor();
    // At the end of "Page 1" the equation becomes a new item at index 1. In the middle of the text
    // it would split that item, and the count would grow by more than one.
    cursor.movePosition(QTextCursor::EndOfBlock);
    f.editor.setTextCursor(cursor);
    f.panel.UpdateActions();
    const int before = f.document.Body().ItemCount();
    ASSERT_TRUE(equation.Execute());
    TRVData body = f.document.Body();
    ASSERT_EQ(body.ItemCount(), before + 1);
    EXPECT_EQ(body.GetItemStyle(1), rvsEquation);
    f.editor.undo();
    EXPECT_EQ(f.document.Body().ItemCount(), before);
}
