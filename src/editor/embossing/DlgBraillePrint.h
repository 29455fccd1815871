#pragma once

#include "editor/print/DlgPrint.h"

#include <memory>

class QLineEdit;
class QPlainTextEdit;
class TEmbosserProfile;

// The emboss dialog: what the selected embosser profile will do, the page range, copies,
// collation and whether the job goes into a file. "To printer..." hands the job to ink
// printing. Owns the profile from its creation until Execute returns; Execute runs once.
class TfrmBraillePrint : public TfrmPrintBase
{
    Q_OBJECT
public:
    // Result of Execute for "To printer...".
    static constexpr int mrToPrinter = 6;

    // Loads the selected profile of the profile file `profileFile`.
    explicit TfrmBraillePrint(const QString &profileFile, QWidget *parent = nullptr);
    ~TfrmBraillePrint() override;

    // Shows the form modally: 1 (OK), 2 (Cancel) or 6 ("To printer..."). OK stores the
    // print-to-file box and the file name in the profile and saves it; false of that save
    // leaves SaveError() set.
    int Execute();

    // The profile's printer (driver) name.
    const QString &PrinterDriver() const { return fPrinterDriver; }
    // The selected embosser is driven through its printer driver.
    bool UsePrinterDriver() const { return fUsePrinterDriver; }
    bool PrintToFile() const;
    QString FileToPrint() const;
    // Why OK could not save the profile; empty otherwise.
    const QString &SaveError() const { return fSaveError; }

    QLabel *lblEmbosserInfo = nullptr;
    QPlainTextEdit *txtEmbosserInfo = nullptr;
    QCheckBox *chkPrintToFile = nullptr;
    QLabel *lblFileToPrint = nullptr;
    QLineEdit *edtFileToPrint = nullptr;
    QLabel *StaticText1 = nullptr;
    QPushButton *btnToPrinter = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void chkPrintToFileClick();

    std::unique_ptr<TEmbosserProfile> emb;
    bool fFound = false; // the file holds a profile
    QString fPrinterDriver;
    bool fUsePrinterDriver = false;
    QString fSaveError;
};

// The options text of the embosser information: both sides, then ink printing, joined by
// ", "; empty with neither.
QString EmbosserOptionsText(bool doubleSide, bool inkPrinting);
