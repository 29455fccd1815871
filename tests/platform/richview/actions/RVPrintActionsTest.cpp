#include "platform/richview/actions/RVPrintActions.h"

#include "ActionTestSupport.h"
#include "common/QtPrinters.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Pages of a PDF file: its page objects.
int PdfPageCount(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray bytes = file.readAll();
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return int(QString::fromLatin1(bytes).count(page));
}

// A document of three pages (two page breaks). The editor shows its header: a plain
// QTextEdit showing the body would lay it out without pages, which only the paged editor
// avoids; with no paged editor the print lays the document out on its own.
struct PrintFixture : ActionFixture
{
    QTemporaryDir dir;
    QObject owner;

    PrintFixture()
    {
        editor->setDocument(document.TextDocument(rvdpHeader));
        document.Body().Clear();
        for (int page = 0; page < 3; ++page) {
            document.Body().AddText(QStringLiteral("Page %1").arg(page + 1), 0, 0);
            if (page > 0) {
                document.Body().SetPageBreakBefore(document.Body().ItemCount() - 1, true);
            }
        }
        ui.PrintFile = dir.filePath(QStringLiteral("out.pdf"));
    }
};

} // namespace

TEST(TrvActionPrint, PrintsTheChosenPagesAndNothingWhenCancelled)
{
    PrintFixture f;
    TrvActionPrint print(&f.owner);
    print.SetTitle(QStringLiteral("Report"));
    ASSERT_EQ(TrvCustomPrintAction::PageCountOf(f.editor.get()), 3);
    f.panel.UpdateActions();
    ASSERT_TRUE(print.Execute());
    EXPECT_EQ(f.ui.PrintDialogs, 1);
    EXPECT_EQ(PdfPageCount(f.ui.PrintFile), 3);

    QFile::remove(f.ui.PrintFile);
    const QString file = f.ui.PrintFile;
    f.ui.PrintFile.clear(); // the dialog is cancelled
    print.Execute();
    EXPECT_FALSE(QFile::exists(file));
}

TEST(TrvActionPrint, QuickPrintAndPreviewPrintEveryPage)
{
    PrintFixture f;
    TrvActionQuickPrint quick(&f.owner);
    TrvActionPrintPreview preview(&f.owner);
    f.panel.UpdateActions();
    ASSERT_TRUE(quick.Execute());
    EXPECT_EQ(f.ui.PrintDialogs, 0);
    EXPECT_EQ(PdfPageCount(f.ui.PrintFile), 3);
    QFile::remove(f.ui.PrintFile);
    ASSERT_TRUE(preview.Execute());
    EXPECT_EQ(f.ui.Previews, 1);
    EXPECT_EQ(PdfPageCount(f.ui.PrintFile), 3);

    // Printing a page range through the action's own call.
    QPrinter printer;
    f.ui.PrepareQuickPrinter(printer);
    ASSERT_TRUE(quick.PrintDocument(f.editor.get(), printer, 2, 3));
    EXPECT_EQ(PdfPageCount(f.ui.PrintFile), 2);
}

TEST(TsrvActionPageSetup, DialogHookChangesThePageProperties)
{
    PrintFixture f;
    TsrvActionPageSetup setup(&f.owner);
    f.panel.UpdateActions();
    EXPECT_FALSE(setup.isEnabled());
    setup.SetOnDialog([](TrvAction *action, QTextEdit *) {
        auto *pageSetup = static_cast<TsrvActionPageSetup *>(action);
        EXPECT_FALSE(pageSetup->PageProperties().Landscape);
        pageSetup->PageProperties().Landscape = true;
        return true;
    });
    f.panel.UpdateActions();
    ASSERT_TRUE(setup.Execute());
    EXPECT_TRUE(f.document.PageProperties().Landscape);
}
