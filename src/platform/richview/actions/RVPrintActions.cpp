/*
 * Prints, previews and sets up the pages of the document behind an editor. The print actions all
 * go through PrintDocument, which finds the root editor's document, takes the layout it is shown
 * with or builds a temporary one, and hands that to a page renderer. Page setup works on a copy of
 * the document's page properties and writes it back only once the dialog is accepted.
 */
#include "platform/richview/actions/RVPrintActions.h"

#include "platform/richview/actions/RVActionTexts.h"
#include "platform/richview/actions/RVActionUI.h"
#include "platform/richview/actions/RVControlPanel.h"
#include "platform/richview/model/internal/RichViewLog.h"
#include "platform/richview/view/RVPageLayout.h"
#include "platform/richview/view/RVPageRenderer.h"

#include <QPrinter>
#include <QTextEdit>

namespace {

// The layout the document is shown with, else one made for this use (kept in `own`).
TRVPageLayout *LayoutFor(TRVDocument *document, std::unique_ptr<TRVPageLayout> &own)
{
    if (!document) {
        return nullptr;
    }
    // The cast gives null both for a document without a paginator and for one whose paginator is
    // of another type, so either case gets a temporary layout.
    if (auto *layout = dynamic_cast<TRVPageLayout *>(document->Paginator())) {
        return layout;
    }
    // The caller's pointer owns this layout, so the returned address is good only as long as `own`
    // lives.
    own = std::make_unique<TRVPageLayout>(document);
    return own.get();
}

} // namespace

// ----- TrvCustomPrintAction

int TrvCustomPrintAction::PageCountOf(QTextEdit *editor)
{
    // Counts the document of exactly the editor it is given; a caller that wants the whole
    // document from a nested editor passes the root editor.
    std::unique_ptr<TRVPageLayout> own;
    TRVPageLayout *layout = LayoutFor(DocumentOf(editor), own);
    return layout ? layout->PageCount() : 0;
}

bool TrvCustomPrintAction::PrintDocument(QTextEdit *editor, QPrinter &printer, int fromPage,
                                         int toPage)
{
    std::unique_ptr<TRVPageLayout> own;
    // The root editor is looked up here, so callers may pass the target as it is. `own` is
    // declared before the renderer and therefore outlives it.
    TRVPageLayout *layout = LayoutFor(DocumentOf(ControlPanel()->RootEditor(editor)), own);
    if (!layout) {
        return false;
    }
    printer.setDocName(fTitle);
    TRVPageRenderer renderer(*layout);
    if (!renderer.Print(printer, fromPage, toPage)) {
        // The reason for a failure goes only to the log; callers just get false.
        qCInfo(lcRichView) << "printing failed:" << renderer.Error();
        return false;
    }
    return true;
}

void TrvCustomPrintAction::UpdateTarget(QTextEdit *target)
{
    setEnabled(BaseEnabled() && DocumentOf(target));
}

// ----- TrvActionPrint

TrvActionPrint::TrvActionPrint(QObject *parent, TRVAControlPanel *panel)
    : TrvCustomPrintAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_Print"), QStringLiteral("&Print..."),
                  QStringLiteral("Print|Prints the document"));
}

void TrvActionPrint::ExecuteTarget(QTextEdit *target)
{
    // Counted on the root editor, because PrintDocument prints that one and the dialog's range of
    // 1 to `pages` has to match it.
    const int pages = PageCountOf(ControlPanel()->RootEditor(target));
    if (pages < 1) {
        ControlPanel()->UI().Beep();
        return;
    }
    QPrinter printer;
    if (!ControlPanel()->UI().SetUpPrinter(DialogOwner(target), printer, 1, pages)) {
        return;
    }
    // Choosing pages 2 to 4 passes 2 and 4 on; without a page range the defaults 0 and 0 print
    // everything.
    if (printer.printRange() == QPrinter::PageRange) {
        PrintDocument(target, printer, printer.fromPage(), printer.toPage());
    } else {
        PrintDocument(target, printer);
    }
}

// ----- TrvActionQuickPrint

TrvActionQuickPrint::TrvActionQuickPrint(QObject *parent, TRVAControlPanel *panel)
    : TrvCustomPrintAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_QuickPrint"), QStringLiteral("&Quick Print"),
                  QStringLiteral("Quick Print|Prints the whole document on the default printer"));
}

void TrvActionQuickPrint::ExecuteTarget(QTextEdit *target)
{
    QPrinter printer;
    ControlPanel()->UI().PrepareQuickPrinter(printer);
    // The beep covers a missing document as well as a renderer failure.
    if (!PrintDocument(target, printer)) {
        ControlPanel()->UI().Beep();
    }
}

// ----- TrvActionPrintPreview

TrvActionPrintPreview::TrvActionPrintPreview(QObject *parent, TRVAControlPanel *panel)
    : TrvCustomPrintAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_PrintPreview"), QStringLiteral("Print Pre&view"),
                  QStringLiteral("Print Preview|Shows the pages as they print"));
}

void TrvActionPrintPreview::ExecuteTarget(QTextEdit *target)
{
    // The callback holds plain pointers to the action and the editor, so both must exist whenever
    // it is called.
    ControlPanel()->UI().ShowPrintPreview(
        DialogOwner(target), [this, target](QPrinter &printer) { PrintDocument(target, printer); });
}

// ----- TsrvActionPageSetup

TsrvActionPageSetup::TsrvActionPageSetup(QObject *parent, TRVAControlPanel *panel)
    : TrvDialogAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_PageSetup"), QStringLiteral("Pa&ge Setup..."),
                  QStringLiteral("Page Setup|Changes the paper, margins and orientation"));
}

void TsrvActionPageSetup::ApplyPageProperties(QTextEdit *editor,
                                              const TRVPageProperties &properties)
{
    TRVDocument *document = DocumentOf(editor);
    if (!document) {
        return;
    }
    // A document with a page layout is changed through that layout; otherwise the properties are
    // simply stored in the document.
    if (auto *layout = dynamic_cast<TRVPageLayout *>(document->Paginator())) {
        layout->ChangePageProperties(properties);
    } else {
        document->PageProperties() = properties;
    }
}

void TsrvActionPageSetup::ExecuteTarget(QTextEdit *target)
{
    QTextEdit *root = ControlPanel()->RootEditor(target);
    TRVDocument *document = DocumentOf(root);
    if (!document) {
        return;
    }
    // Refilled on each run, so values left from a cancelled dialog never carry over into the next
    // one.
    fPageProperties = document->PageProperties();
    if (ShowDialog(root)) {
        ApplyPageProperties(root, fPageProperties);
    }
}

// Compiled with this file, so build trees configured before the file existed link it.
#include "moc_RVPrintActions.cpp"
