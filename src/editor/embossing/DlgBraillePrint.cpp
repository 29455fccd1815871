#include "editor/embossing/DlgBraillePrint.h"

#include "editor/embossing/EmbosserProfile.h"
#include "platform/os/TextFill.h"
#include "settings/RVALocalize.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const char *const kDetailsText = "Model: %s\nDriver: %s\nPaper size: %s\ncpl: %d, lpp: %d, top: "
                                 "%d, left: %d\n%s\nPrinter driver: %s";

} // namespace

QString EmbosserOptionsText(bool doubleSide, bool inkPrinting)
{
    QString text;
    if (doubleSide) {
        text = GetLocalizedText("tvam_options_PrintBothSide", "Print both sides");
    }
    if (inkPrinting) {
        if (!text.isEmpty()) {
            text += QLatin1String(", ");
        }
        text += GetLocalizedText("tvam_options_InkPrinting", "Braille and text");
    }
    return text;
}

TfrmBraillePrint::TfrmBraillePrint(const QString &profileFile, QWidget *parent)
    : TfrmPrintBase(parent)
    , emb(std::make_unique<TEmbosserProfile>(profileFile))
{
    setObjectName(QStringLiteral("frmBraillePrint"));
    lblEmbosserInfo = new QLabel(this);
    lblEmbosserInfo->setObjectName(QStringLiteral("lblEmbosserInfo"));
    txtEmbosserInfo = new QPlainTextEdit(this);
    txtEmbosserInfo->setObjectName(QStringLiteral("txtEmbosserInfo"));
    txtEmbosserInfo->setReadOnly(true);
    // Read-only, yet the caret moves through it so that a screen reader reads it line by line.
    txtEmbosserInfo->setTextInteractionFlags(Qt::TextSelectableByKeyboard
                                             | Qt::TextSelectableByMouse);
    txtEmbosserInfo->setTabChangesFocus(true);
    txtEmbosserInfo->setFixedHeight(txtEmbosserInfo->fontMetrics().lineSpacing() * 7 + 12);
    txtEmbosserInfo->setPlainText(QString::fromUtf8(kDetailsText));
    txtEmbosserInfo->installEventFilter(this);
    chkPrintToFile = new QCheckBox(this);
    chkPrintToFile->setObjectName(QStringLiteral("chkPrintToFile"));
    lblFileToPrint = new QLabel(this);
    lblFileToPrint->setObjectName(QStringLiteral("lblFileToPrint"));
    edtFileToPrint = new QLineEdit(this);
    edtFileToPrint->setObjectName(QStringLiteral("edtFileToPrint"));
    StaticText1 = new QLabel(this);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    btnToPrinter = new QPushButton(this);
    btnToPrinter->setObjectName(QStringLiteral("btnToPrinter"));
    btnToPrinter->setAutoDefault(false);
    connect(btnToPrinter, &QPushButton::clicked, this, [this] { done(mrToPrinter); });
    connect(chkPrintToFile, &QCheckBox::toggled, this, [this] { chkPrintToFileClick(); });

    auto *info = new QVBoxLayout;
    info->addWidget(lblEmbosserInfo);
    info->addWidget(txtEmbosserInfo);
    static_cast<QVBoxLayout *>(fBody)->insertLayout(0, info);
    auto *file = new QGridLayout;
    file->addWidget(chkPrintToFile, 0, 0, 1, 2);
    file->addWidget(lblFileToPrint, 1, 0);
    file->addWidget(edtFileToPrint, 1, 1);
    file->addWidget(StaticText1, 2, 0, 1, 2);
    static_cast<QVBoxLayout *>(fBody)->addLayout(file);
    static_cast<QHBoxLayout *>(fButtons)->insertWidget(1, btnToPrinter);

    setTabOrder(txtEmbosserInfo, radAll);
    setTabOrder(radAll, radPages);
    setTabOrder(radPages, spnFromPage);
    setTabOrder(spnFromPage, spnToPage);
    setTabOrder(spnToPage, radSelection);
    setTabOrder(radSelection, spnCopies);
    setTabOrder(spnCopies, chkCollate);
    setTabOrder(chkCollate, chkPrintToFile);
    setTabOrder(chkPrintToFile, edtFileToPrint);
    setTabOrder(edtFileToPrint, btnToPrinter);
    setTabOrder(btnToPrinter, btnOK);
    setTabOrder(btnOK, btnCancel);

    FormCreate();
}

TfrmBraillePrint::~TfrmBraillePrint() = default;

void TfrmBraillePrint::FormCreate()
{
    chkPrintToFileClick();
    // A profile that names no embosser or paper still carries its file settings.
    fFound = emb->LoadProfile(QString()) || emb->ErrorCode() > TEmbosserProfile::epNoProfile;
    if (fFound) {
        chkPrintToFile->setChecked(emb->PrintToFile());
        edtFileToPrint->setText(emb->FileToPrint());
        fPrinterDriver = emb->DriverName();
        const TEmbosser *embosser = emb->SelectedEmbosser();
        fUsePrinterDriver = embosser && embosser->UsePrinterDriver();
        const TPaper *paper = emb->SelectedPaper();
        const QString yesNo = fUsePrinterDriver ? GetLocalizedText("tvam_msg_Yes", "Yes")
                                                : GetLocalizedText("tvam_msg_No", "No");
        txtEmbosserInfo->setPlainText(
            FillText(GetLocalizedText("tvam_printdlg_EmbosserDetails", kDetailsText),
                     {embosser ? embosser->EmbosserName() : QString(), emb->DriverName(),
                      paper ? paper->PaperSize() : QString(), QString::number(emb->CPL()),
                      QString::number(emb->LPP()), QString::number(emb->TopMargin()),
                      QString::number(emb->LeftMargin()),
                      EmbosserOptionsText(emb->DoubleSide(), emb->InkPrinting()), yesNo}));
    }
    SetCaptions();
    Label(lblEmbosserInfo, txtEmbosserInfo, "tvam_printdlg_EmbosserInfo", "&Embosser information:");
    chkPrintToFile->setText(GetLocalizedText("tvam_printdlg_PrintToFile", "Print to &file"));
    Label(lblFileToPrint, edtFileToPrint, "tvam_printdlg_FileName", "File &name:");
    btnToPrinter->setText(GetLocalizedText("tvam_printdlg_ToPrinter", "To &printer..."));
}

int TfrmBraillePrint::Execute()
{
    const int result = exec();
    // Without a profile there is nothing to store: the file stays as it is.
    if (result == QDialog::Accepted && fFound) {
        emb->SetPrintToFile(chkPrintToFile->isChecked());
        emb->SetFileToPrint(edtFileToPrint->text());
        if (!emb->SaveProfile()) {
            fSaveError = emb->Error();
        }
    }
    emb.reset();
    return result == QDialog::Accepted ? 1 : result == mrToPrinter ? mrToPrinter : 2;
}

bool TfrmBraillePrint::PrintToFile() const
{
    return chkPrintToFile->isChecked();
}

QString TfrmBraillePrint::FileToPrint() const
{
    return edtFileToPrint->text();
}

void TfrmBraillePrint::chkPrintToFileClick()
{
    edtFileToPrint->setEnabled(chkPrintToFile->isChecked());
}

bool TfrmBraillePrint::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtEmbosserInfo && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnOK->click();
            return true;
        }
        if (key == Qt::Key_Escape) {
            btnCancel->click();
            return true;
        }
    }
    return TfrmPrintBase::eventFilter(watched, event);
}

// Compiled here so that builds made before this file had its Q_OBJECT class pick it up too.
#include "moc_DlgBraillePrint.cpp"
