#pragma once

#include "platform/richview/actions/RVFileFormatRegistry.h"

#include <QColor>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QPrinter;
class QWidget;

// Message-box flags and answers, with the numbers the program's message boxes use.
enum TRVMessageFlags {
    rvmbOK = 0,
    rvmbYesNoCancel = 3,
    rvmbYesNo = 4,
    rvmbIconError = 16,
    rvmbIconQuestion = 32,
    rvmbIconWarning = 48,
    rvmbIconInformation = 64
};
enum TRVMessageAnswer { rvmrOK = 1, rvmrCancel = 2, rvmrYes = 6, rvmrNo = 7 };

// What a file dialog is asked to show.
struct TRVFileDialogRequest
{
    bool Save = false;
    QWidget *Owner = nullptr; // the window the dialog belongs to (may be null)
    QString Title;
    QList<TRVFileFilterLine> Filters;
    int FilterIndex = 1; // 1-based line of Filters selected at the start
    QString InitialDir;
    QString FileName;   // the name proposed at the start (save) or selected (open)
    QString DefaultExt; // with or without the dot; added to a typed name without extension
};

// Everything the rich-text actions show: file dialogs, message boxes, the colour choice and
// the beep. The control panel holds one; the program may install its own (speaking, with
// its accessible dialogs) and tests install fakes that answer at once.
class IRVActionUI
{
public:
    virtual ~IRVActionUI() = default;

    // False when the user cancels; otherwise the chosen file and the 1-based filter line.
    virtual bool ChooseFile(const TRVFileDialogRequest &request, QString &fileName,
                            int &filterIndex)
        = 0;
    // A message box: `flags` is a TRVMessageFlags button value plus an icon value; returns a
    // TRVMessageAnswer.
    virtual int MessageBox(QWidget *owner, const QString &text, const QString &caption, int flags)
        = 0;
    // No value when the user cancels.
    virtual std::optional<QColor> ChooseColor(QWidget *owner, const QColor &initial,
                                              const QString &title)
        = 0;
    virtual void Beep() = 0;

    // The print dialog over `printer`, whose pages run from firstPage to lastPage: false when
    // cancelled; otherwise the printer holds the choice (printer, range, copies).
    virtual bool SetUpPrinter(QWidget *owner, QPrinter &printer, int firstPage, int lastPage) = 0;
    // Quick printing uses no dialog: the printer is the default one, as prepared here.
    virtual void PrepareQuickPrinter(QPrinter &printer) = 0;
    // Shows the preview of a print; `paint` draws the pages on the printer it is given.
    virtual void ShowPrintPreview(QWidget *owner, const std::function<void(QPrinter &)> &paint) = 0;
};
