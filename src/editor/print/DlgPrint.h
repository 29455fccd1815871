#pragma once

#include <QDialog>
#include <QSpinBox>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// Which part of a document a print or emboss job takes.
enum TPrintRange { prAllPages = 0, prSelection = 1, prPageNums = 2 };

// A page number box that takes digits only and puts the nearest limit in place of a number
// typed outside its limits, as soon as it is typed.
class TPageSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    using QSpinBox::QSpinBox;

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    int valueFromText(const QString &text) const override;
};

// What the print and the emboss dialog share: the page range, the copies and their
// collation, OK and Cancel. Captions come from the language file; every control is named for
// a screen reader by its label. The caller sets FirstPage and LastPage before showing it and
// reads the values back after.
class TfrmPrintBase : public QDialog
{
    Q_OBJECT
public:
    TPrintRange PrintRange() const;
    void SetPrintRange(TPrintRange range);
    int FirstPage() const { return fFirstPage; }
    // Also the lowest value of both page boxes.
    void SetFirstPage(int page);
    int LastPage() const { return fLastPage; }
    // Also the highest value of both page boxes.
    void SetLastPage(int page);
    int FromPage() const;
    void SetFromPage(int page);
    int ToPage() const;
    void SetToPage(int page);
    int Copies() const;
    void SetCopies(int copies);
    bool Collate() const;

    QGroupBox *grpPrintRange = nullptr;
    QRadioButton *radAll = nullptr;
    QRadioButton *radPages = nullptr;
    QRadioButton *radSelection = nullptr; // hidden; shown by the caller for a selection
    QLabel *lblFromPage = nullptr;
    TPageSpinBox *spnFromPage = nullptr;
    QLabel *lblToPage = nullptr;
    TPageSpinBox *spnToPage = nullptr;
    QGroupBox *grpOptions = nullptr;
    QLabel *lblCopies = nullptr;
    QSpinBox *spnCopies = nullptr;
    QCheckBox *chkCollate = nullptr;
    QLabel *imgCollate = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    explicit TfrmPrintBase(QWidget *parent);

    // The captions both forms share, by key.
    void SetCaptions();
    // A caption from the language file on `label`, and the label's text (without "&" and ":")
    // as the accessible name of the control it labels.
    static void Label(QLabel *label, QWidget *control, const char *key, const char *english);
    // The form's own controls go between the range and options boxes and the buttons.
    QLayout *fBody = nullptr;
    QLayout *fButtons = nullptr;

private:
    void radAllClick();
    void spnCopiesChange();
    void chkCollateClick();

    int fFirstPage = 1;
    int fLastPage = 1;
};

// The ink print dialog: printer, page range, copies and collation. The printer list holds the
// print service's queues; with none (or no service) it says why and OK stays disabled.
class TfrmPrint : public TfrmPrintBase
{
    Q_OBJECT
public:
    explicit TfrmPrint(QWidget *parent = nullptr);

    // Shows the form modally; true when it closed with OK.
    bool Execute();
    // Fills the printer list, choosing `current` when it is there; an empty list shows
    // `error` (or that no printer is installed) and disables OK.
    void FillPrinters(const QStringList &names, const QString &current, const QString &error);
    // Chooses the queue `name` when the list holds it (the caller's current printer).
    void SelectPrinter(const QString &name);
    // The queue chosen in the printer list; empty when there is none.
    QString PrinterName() const;

    QLabel *lblPrinter = nullptr;
    QComboBox *cboPrinters = nullptr;
    QLabel *lblPrinterError = nullptr;
};

// The text of a caption without its "&" and closing ":", as a screen reader names a control.
QString SpokenCaption(QString caption);
