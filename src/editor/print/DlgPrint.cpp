#include "editor/print/DlgPrint.h"

#include "platform/printing/CupsRawSink.h"
#include "settings/RVALocalize.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <climits>

namespace {

// Sheets as they leave the printer: three stacks of numbered sheets, 1 2 3 twice for collated
// copies, 1 1, 2 2, 3 3 for uncollated ones.
QPixmap CollatePicture(bool collate)
{
    constexpr int kSheetWidth = 18;
    constexpr int kSheetHeight = 24;
    constexpr int kShift = 5;
    QPixmap picture(3 * (kSheetWidth + 2 * kShift) + 8, kSheetHeight + 2 * kShift + 2);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    const QList<QList<int>> stacks = collate ? QList<QList<int>>{{1, 2, 3}, {1, 2, 3}}
                                             : QList<QList<int>>{{1, 1}, {2, 2}, {3, 3}};
    int x = 1;
    for (const QList<int> &stack : stacks) {
        for (qsizetype i = 0; i < stack.size(); ++i) {
            const QRect sheet(x + int(i) * kShift, 1 + int(i) * kShift, kSheetWidth, kSheetHeight);
            painter.setPen(Qt::black);
            painter.setBrush(Qt::white);
            painter.drawRect(sheet);
            painter.drawText(sheet, Qt::AlignCenter, QString::number(stack[i]));
        }
        x += kSheetWidth + int(stack.size()) * kShift + 4;
    }
    return picture;
}

} // namespace

QString SpokenCaption(QString caption)
{
    caption.remove(QLatin1Char('&'));
    if (caption.endsWith(QLatin1Char(':'))) {
        caption.chop(1);
    }
    return caption.trimmed();
}

// ----- page number boxes

QValidator::State TPageSpinBox::validate(QString &input, int &pos) const
{
    Q_UNUSED(pos);
    if (input.isEmpty()) {
        return QValidator::Intermediate;
    }
    for (const QChar c : input) {
        if (!c.isDigit()) {
            return QValidator::Invalid; // "+", "-" and "." among them
        }
    }
    return QValidator::Acceptable;
}

int TPageSpinBox::valueFromText(const QString &text) const
{
    bool ok = false;
    const qlonglong typed = text.toLongLong(&ok);
    if (!ok) {
        return text.isEmpty() ? minimum() : maximum(); // digits beyond any page number
    }
    return int(qBound(qlonglong(minimum()), typed, qlonglong(maximum())));
}

// ----- what both dialogs share

TfrmPrintBase::TfrmPrintBase(QWidget *parent)
    : QDialog(parent)
{
    grpPrintRange = new QGroupBox(this);
    grpPrintRange->setObjectName(QStringLiteral("grpPrintRange"));
    radAll = new QRadioButton(grpPrintRange);
    radAll->setObjectName(QStringLiteral("radAll"));
    radAll->setChecked(true);
    radPages = new QRadioButton(grpPrintRange);
    radPages->setObjectName(QStringLiteral("radPages"));
    radSelection = new QRadioButton(grpPrintRange);
    radSelection->setObjectName(QStringLiteral("radSelection"));
    radSelection->hide();
    lblFromPage = new QLabel(grpPrintRange);
    lblFromPage->setObjectName(QStringLiteral("lblFromPage"));
    spnFromPage = new TPageSpinBox(grpPrintRange);
    spnFromPage->setObjectName(QStringLiteral("spnFromPage"));
    lblToPage = new QLabel(grpPrintRange);
    lblToPage->setObjectName(QStringLiteral("lblToPage"));
    spnToPage = new TPageSpinBox(grpPrintRange);
    spnToPage->setObjectName(QStringLiteral("spnToPage"));
    for (TPageSpinBox *spin : {spnFromPage, spnToPage}) {
        spin->setRange(1, 1);
        spin->setValue(1);
        spin->setEnabled(false);
    }
    auto *range = new QGridLayout(grpPrintRange);
    range->addWidget(radAll, 0, 0, 1, 4);
    range->addWidget(radPages, 1, 0);
    range->addWidget(lblFromPage, 1, 1);
    range->addWidget(spnFromPage, 1, 2);
    range->addWidget(lblToPage, 1, 3);
    range->addWidget(spnToPage, 1, 4);
    range->addWidget(radSelection, 2, 0, 1, 4);

    grpOptions = new QGroupBox(this);
    grpOptions->setObjectName(QStringLiteral("grpOptions"));
    lblCopies = new QLabel(grpOptions);
    lblCopies->setObjectName(QStringLiteral("lblCopies"));
    spnCopies = new QSpinBox(grpOptions);
    spnCopies->setObjectName(QStringLiteral("spnCopies"));
    spnCopies->setRange(1, INT_MAX);
    spnCopies->setValue(1);
    chkCollate = new QCheckBox(grpOptions);
    chkCollate->setObjectName(QStringLiteral("chkCollate"));
    chkCollate->setChecked(true);
    chkCollate->setEnabled(false);
    imgCollate = new QLabel(grpOptions);
    imgCollate->setObjectName(QStringLiteral("imgCollate"));
    auto *options = new QGridLayout(grpOptions);
    options->addWidget(lblCopies, 0, 0);
    options->addWidget(spnCopies, 0, 1);
    options->addWidget(imgCollate, 1, 0);
    options->addWidget(chkCollate, 1, 1);

    btnOK = new QPushButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });

    for (QRadioButton *button : {radAll, radPages, radSelection}) {
        connect(button, &QRadioButton::toggled, this, [this] { radAllClick(); });
    }
    connect(spnCopies, &QSpinBox::valueChanged, this, [this] { spnCopiesChange(); });
    connect(chkCollate, &QCheckBox::toggled, this, [this] { chkCollateClick(); });
    chkCollateClick();

    auto *body = new QVBoxLayout;
    auto *boxes = new QHBoxLayout;
    boxes->addWidget(grpPrintRange);
    boxes->addWidget(grpOptions);
    body->addLayout(boxes);
    fBody = body;
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    fButtons = buttons;
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);
}

void TfrmPrintBase::Label(QLabel *label, QWidget *control, const char *key, const char *english)
{
    label->setText(GetLocalizedText(key, english));
    label->setBuddy(control);
    control->setAccessibleName(SpokenCaption(label->text()));
}

void TfrmPrintBase::SetCaptions()
{
    setWindowTitle(SpokenCaption(GetLocalizedText("tvam_printdlg_Print", "Print")));
    grpPrintRange->setTitle(GetLocalizedText("tvam_printdlg_PrintRange", "Print range"));
    grpOptions->setTitle(GetLocalizedText("tvam_printdlg_Options", "Options"));
    radAll->setText(GetLocalizedText("tvam_printdlg_PrintAll", "&All"));
    radPages->setText(GetLocalizedText("tvam_printdlg_PrintPages", "Pa&ges"));
    radSelection->setText(GetLocalizedText("tvam_printdlg_PrintSelection", "&Selection"));
    Label(lblFromPage, spnFromPage, "tvam_printdlg_PrintFrom", "&from:");
    Label(lblToPage, spnToPage, "tvam_printdlg_PrintTo", "&to:");
    Label(lblCopies, spnCopies, "tvam_printdlg_Copies", "&Copies:");
    chkCollate->setText(GetLocalizedText("tvam_printdlg_Collate", "C&ollate"));
    btnOK->setText(GetLocalizedMessage(kMsgOK));
    btnCancel->setText(GetLocalizedMessage(kMsgCancel));
}

TPrintRange TfrmPrintBase::PrintRange() const
{
    if (radPages->isChecked()) {
        return prPageNums;
    }
    if (radSelection->isChecked()) {
        return prSelection;
    }
    return prAllPages;
}

void TfrmPrintBase::SetPrintRange(TPrintRange range)
{
    switch (range) {
    case prPageNums:
        radPages->setChecked(true);
        break;
    case prSelection:
        radSelection->setChecked(true);
        break;
    case prAllPages:
        radAll->setChecked(true);
        break;
    }
}

void TfrmPrintBase::SetFirstPage(int page)
{
    fFirstPage = page;
    spnFromPage->setMinimum(page);
    spnToPage->setMinimum(page);
}

void TfrmPrintBase::SetLastPage(int page)
{
    fLastPage = page;
    spnFromPage->setMaximum(page);
    spnToPage->setMaximum(page);
}

int TfrmPrintBase::FromPage() const
{
    return spnFromPage->value();
}

void TfrmPrintBase::SetFromPage(int page)
{
    spnFromPage->setValue(page);
}

int TfrmPrintBase::ToPage() const
{
    return spnToPage->value();
}

void TfrmPrintBase::SetToPage(int page)
{
    spnToPage->setValue(page);
}

int TfrmPrintBase::Copies() const
{
    return spnCopies->value();
}

void TfrmPrintBase::SetCopies(int copies)
{
    spnCopies->setValue(copies);
}

bool TfrmPrintBase::Collate() const
{
    return chkCollate->isChecked();
}

void TfrmPrintBase::radAllClick()
{
    const bool pages = radPages->isChecked();
    spnFromPage->setEnabled(pages);
    spnToPage->setEnabled(pages);
}

void TfrmPrintBase::spnCopiesChange()
{
    // One copy has nothing to collate; it is shown ticked.
    const bool several = spnCopies->value() > 1;
    chkCollate->setEnabled(several);
    if (!several) {
        chkCollate->setChecked(true);
    }
}

void TfrmPrintBase::chkCollateClick()
{
    imgCollate->clear();
    imgCollate->setPixmap(CollatePicture(chkCollate->isChecked()));
}

// ----- the ink print dialog

TfrmPrint::TfrmPrint(QWidget *parent)
    : TfrmPrintBase(parent)
{
    setObjectName(QStringLiteral("frmPrint"));
    lblPrinter = new QLabel(this);
    lblPrinter->setObjectName(QStringLiteral("lblPrinter"));
    cboPrinters = new QComboBox(this);
    cboPrinters->setObjectName(QStringLiteral("cboPrinters"));
    lblPrinterError = new QLabel(this);
    lblPrinterError->setObjectName(QStringLiteral("lblPrinterError"));
    lblPrinterError->setWordWrap(true);
    lblPrinterError->hide();
    auto *printer = new QGridLayout;
    printer->addWidget(lblPrinter, 0, 0);
    printer->addWidget(cboPrinters, 0, 1);
    printer->addWidget(lblPrinterError, 1, 0, 1, 2);
    printer->setColumnStretch(1, 1);
    static_cast<QVBoxLayout *>(fBody)->insertLayout(0, printer);

    setTabOrder(cboPrinters, radAll);
    setTabOrder(radAll, radPages);
    setTabOrder(radPages, spnFromPage);
    setTabOrder(spnFromPage, spnToPage);
    setTabOrder(spnToPage, radSelection);
    setTabOrder(radSelection, spnCopies);
    setTabOrder(spnCopies, chkCollate);
    setTabOrder(chkCollate, btnOK);
    setTabOrder(btnOK, btnCancel);

    SetCaptions();
    Label(lblPrinter, cboPrinters, "tvam_printdlg_Printer", "&Printer:");

    TRawPrintError error = rpeNone;
    const QStringList names = CupsDestinations(&error);
    FillPrinters(names, QString(),
                 error == rpeNone
                     ? QString()
                     : GetLocalizedText("tvam_msg_NoPrintService",
                                        "No print service is running, so no printer can "
                                        "be reached."));
}

bool TfrmPrint::Execute()
{
    return exec() == QDialog::Accepted;
}

void TfrmPrint::FillPrinters(const QStringList &names, const QString &current, const QString &error)
{
    cboPrinters->clear();
    cboPrinters->addItems(names);
    const qsizetype at = names.indexOf(current);
    cboPrinters->setCurrentIndex(at >= 0 ? int(at) : 0);
    const bool none = names.isEmpty();
    const QString why
        = error.isEmpty() ? GetLocalizedText("tvam_printdlg_NoPrinter", "No printer is installed.")
                          : error;
    lblPrinterError->setText(none ? why : QString());
    lblPrinterError->setVisible(none);
    cboPrinters->setAccessibleDescription(none ? why : QString());
    cboPrinters->setEnabled(!none);
    btnOK->setEnabled(!none);
}

void TfrmPrint::SelectPrinter(const QString &name)
{
    const int at = cboPrinters->findText(name);
    if (at >= 0) {
        cboPrinters->setCurrentIndex(at);
    }
}

QString TfrmPrint::PrinterName() const
{
    return cboPrinters->currentText();
}

// Compiled here so that builds made before this file had its Q_OBJECT classes pick them up too.
#include "moc_DlgPrint.cpp"
