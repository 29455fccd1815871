#pragma once

#include "platform/richview/actions/RVActions.h"
#include "platform/richview/model/RVDocument.h"

#include <memory>

class QPrinter;
class TRVPageLayout;

// Printing through the page renderer: the print dialog, printing without a dialog, the print
// preview, and page setup through the program's dialog. Pages are laid out by the layout
// the editor shows the document with (the document's paginator); a document without one is
// laid out for the print alone.

// The base of the print actions: Title names the print job.
class TrvCustomPrintAction : public TrvAction
{
    Q_OBJECT
public:
    using TrvAction::TrvAction;

    const QString &Title() const { return fTitle; }
    void SetTitle(const QString &title) { fTitle = title; }

    // Prints the editor's document, pages fromPage to toPage (0 and 0: all), on the
    // printer (Title as the job's name). False when nothing was printed.
    bool PrintDocument(QTextEdit *editor, QPrinter &printer, int fromPage = 0, int toPage = 0);
    // The number of pages the document prints on (0 without a document).
    static int PageCountOf(QTextEdit *editor);

    void UpdateTarget(QTextEdit *target) override;

private:
    QString fTitle;
};

// Shows the print dialog and prints the chosen pages.
class TrvActionPrint : public TrvCustomPrintAction
{
    Q_OBJECT
public:
    explicit TrvActionPrint(QObject *parent, TRVAControlPanel *panel = nullptr);
    void ExecuteTarget(QTextEdit *target) override;
};

// Prints the whole document on the default printer without a dialog.
class TrvActionQuickPrint : public TrvCustomPrintAction
{
    Q_OBJECT
public:
    explicit TrvActionQuickPrint(QObject *parent, TRVAControlPanel *panel = nullptr);
    void ExecuteTarget(QTextEdit *target) override;
};

// Shows the pages as they print.
class TrvActionPrintPreview : public TrvCustomPrintAction
{
    Q_OBJECT
public:
    explicit TrvActionPrintPreview(QObject *parent, TRVAControlPanel *panel = nullptr);
    void ExecuteTarget(QTextEdit *target) override;
};

// Page setup through the program's dialog (the dialog hook edits PageProperties(), which is
// filled from the document before and applied, as one undo step, after OK).
class TsrvActionPageSetup : public TrvDialogAction
{
    Q_OBJECT
public:
    explicit TsrvActionPageSetup(QObject *parent, TRVAControlPanel *panel = nullptr);

    TRVPageProperties &PageProperties() { return fPageProperties; }
    // Gives the editor's document the page properties (through its layout when it has one).
    static void ApplyPageProperties(QTextEdit *editor, const TRVPageProperties &properties);

    void ExecuteTarget(QTextEdit *target) override;

private:
    TRVPageProperties fPageProperties;
};
