#include "editor/print/DlgPageSetup.h"

#include "editor/print/PaperSources.h"
#include "platform/richview/actions/RVActions.h"
#include "platform/richview/actions/RVPrintActions.h"
#include "platform/richview/view/SRichViewEdit.h"
#include "settings/RVALocalize.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QDoubleSpinBox *NewSpin(QWidget *parent, const char *name)
{
    auto *spin = new QDoubleSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setMinimum(0);
    return spin;
}

QLabel *NewLabel(QWidget *parent, const char *name, QWidget *buddy)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setBuddy(buddy);
    return label;
}

// A field the user emptied holds no value.
std::optional<double> FieldValue(const QDoubleSpinBox *spin)
{
    if (spin->cleanText().trimmed().isEmpty()) {
        return std::nullopt;
    }
    return spin->value();
}

} // namespace

TfrmPageSetup::TfrmPageSetup(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPageSetup"));
    auto *layout = new QVBoxLayout(this);

    grpMargins = new QGroupBox(this);
    grpMargins->setObjectName(QStringLiteral("grpMargins"));
    auto *margins = new QGridLayout(grpMargins);
    spnLeft = NewSpin(grpMargins, "spnLeft");
    spnTop = NewSpin(grpMargins, "spnTop");
    spnRight = NewSpin(grpMargins, "spnRight");
    spnBottom = NewSpin(grpMargins, "spnBottom");
    lblLeft = NewLabel(grpMargins, "lblLeft", spnLeft);
    lblTop = NewLabel(grpMargins, "lblTop", spnTop);
    lblRight = NewLabel(grpMargins, "lblRight", spnRight);
    lblBottom = NewLabel(grpMargins, "lblBottom", spnBottom);
    margins->addWidget(lblLeft, 0, 0);
    margins->addWidget(spnLeft, 0, 1);
    margins->addWidget(lblTop, 0, 2);
    margins->addWidget(spnTop, 0, 3);
    margins->addWidget(lblRight, 1, 0);
    margins->addWidget(spnRight, 1, 1);
    margins->addWidget(lblBottom, 1, 2);
    margins->addWidget(spnBottom, 1, 3);
    chkMirrorMargins = new QCheckBox(grpMargins);
    chkMirrorMargins->setObjectName(QStringLiteral("chkMirrorMargins"));
    margins->addWidget(chkMirrorMargins, 2, 0, 1, 4);
    layout->addWidget(grpMargins);

    grpPaper = new QGroupBox(this);
    grpPaper->setObjectName(QStringLiteral("grpPaper"));
    auto *paper = new QGridLayout(grpPaper);
    cboSize = new QComboBox(grpPaper);
    cboSize->setObjectName(QStringLiteral("cboSize"));
    cboSize->setMaxVisibleItems(20);
    btnAdd = new QPushButton(grpPaper);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnAdd->setText(QStringLiteral("+"));
    mnuAdd = new QMenu(this);
    mnuAdd->setObjectName(QStringLiteral("mnuAdd"));
    cboSource = new QComboBox(grpPaper);
    cboSource->setObjectName(QStringLiteral("cboSource"));
    cboSource->setMaxVisibleItems(20);
    lblSize = NewLabel(grpPaper, "lblSize", cboSize);
    lblSource = NewLabel(grpPaper, "lblSource", cboSource);
    paper->addWidget(lblSize, 0, 0);
    paper->addWidget(cboSize, 0, 1);
    paper->addWidget(btnAdd, 0, 2);
    paper->addWidget(lblSource, 1, 0);
    paper->addWidget(cboSource, 1, 1, 1, 2);
    layout->addWidget(grpPaper);

    grpHeaderFooter = new QGroupBox(this);
    grpHeaderFooter->setObjectName(QStringLiteral("grpHeaderFooter"));
    auto *headerFooter = new QGridLayout(grpHeaderFooter);
    spnHeaderY = NewSpin(grpHeaderFooter, "spnHeaderY");
    spnFooterY = NewSpin(grpHeaderFooter, "spnFooterY");
    lblHeader = NewLabel(grpHeaderFooter, "lblHeader", spnHeaderY);
    lblFooter = NewLabel(grpHeaderFooter, "lblFooter", spnFooterY);
    headerFooter->addWidget(lblHeader, 0, 0);
    headerFooter->addWidget(spnHeaderY, 0, 1);
    headerFooter->addWidget(lblFooter, 0, 2);
    headerFooter->addWidget(spnFooterY, 0, 3);
    layout->addWidget(grpHeaderFooter);

    grpOrientation = new QGroupBox(this);
    grpOrientation->setObjectName(QStringLiteral("grpOrientation"));
    auto *orientation = new QHBoxLayout(grpOrientation);
    radPortrait = new QRadioButton(grpOrientation);
    radPortrait->setObjectName(QStringLiteral("radPortrait"));
    radPortrait->setChecked(true);
    radLandscape = new QRadioButton(grpOrientation);
    radLandscape->setObjectName(QStringLiteral("radLandscape"));
    orientation->addWidget(radPortrait);
    orientation->addWidget(radLandscape);
    layout->addWidget(grpOrientation);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOk = new QPushButton(this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmPageSetup::btnAddClick);
    connect(mnuAdd, &QMenu::aboutToShow, this, &TfrmPageSetup::mnuAddPopup);

    setTabOrder(spnLeft, spnTop);
    setTabOrder(spnTop, spnRight);
    setTabOrder(spnRight, spnBottom);
    setTabOrder(spnBottom, chkMirrorMargins);
    setTabOrder(chkMirrorMargins, cboSize);
    setTabOrder(cboSize, btnAdd);
    setTabOrder(btnAdd, cboSource);
    setTabOrder(cboSource, spnHeaderY);
    setTabOrder(spnHeaderY, spnFooterY);
    setTabOrder(spnFooterY, radPortrait);
    setTabOrder(radPortrait, radLandscape);
    setTabOrder(radLandscape, btnOk);
    setTabOrder(btnOk, btnCancel);
}

void TfrmPageSetup::Init(TSRichViewEdit *edit, const QSet<int> &formats)
{
    controlPanel = TRVAControlPanel::MainControlPanel();
    const TRVPageProperties page
        = edit && edit->Document() ? edit->Document()->PageProperties() : TRVPageProperties();
    const TPaperSources sources = CurrentPrinterPaperSources();
    cboSource->clear();
    for (const QString &source : sources.Sources) {
        cboSource->addItem(source, source);
    }
    const QString chosen = InkPrinterSettings().PaperSource.isEmpty()
                               ? sources.Default
                               : InkPrinterSettings().PaperSource;
    cboSource->setCurrentIndex(cboSource->findData(chosen));

    const int current = PageFormatOf(page);
    pageFormats = formats;
    pageFormats.insert(current);
    cboSize->clear();
    for (int format : OfferedPageFormats(pageFormats, current)) {
        cboSize->addItem(PageFormatName(format), format);
    }
    cboSize->setCurrentIndex(cboSize->findData(current));
    radPortrait->setChecked(!page.Landscape);
    radLandscape->setChecked(page.Landscape);

    const TRVUnits units = controlPanel ? controlPanel->UnitsDisplay() : rvuMillimeters;
    const TPageSpinSettings settings = PageSpinSettings(units);
    const TPageSetupValues values = PageSetupValuesOf(page, units, fPixelsPerInch);
    const std::pair<QDoubleSpinBox *, std::optional<double>> fields[]
        = {{spnLeft, values.Left},     {spnTop, values.Top},         {spnRight, values.Right},
           {spnBottom, values.Bottom}, {spnHeaderY, values.HeaderY}, {spnFooterY, values.FooterY}};
    for (const auto &[spin, value] : fields) {
        spin->setDecimals(settings.Decimals);
        spin->setSingleStep(settings.Step);
        spin->setMaximum(settings.Maximum);
        spin->setValue(value.value_or(0));
    }
    chkMirrorMargins->setChecked(values.MirrorMargins);
}

TPageSetupValues TfrmPageSetup::Values() const
{
    TPageSetupValues values;
    values.Left = FieldValue(spnLeft);
    values.Top = FieldValue(spnTop);
    values.Right = FieldValue(spnRight);
    values.Bottom = FieldValue(spnBottom);
    values.HeaderY = FieldValue(spnHeaderY);
    values.FooterY = FieldValue(spnFooterY);
    values.Format = cboSize->currentIndex() >= 0 ? cboSize->currentData().toInt() : -1;
    values.Landscape = !radPortrait->isChecked();
    values.MirrorMargins = chkMirrorMargins->isChecked();
    return values;
}

void TfrmPageSetup::Apply(TSRichViewEdit *edit)
{
    if (cboSource->currentIndex() >= 0) {
        InkPrinterSettings().PaperSource = cboSource->currentData().toString();
    }
    if (!edit || !edit->Document()) {
        return;
    }
    const TRVUnits units = controlPanel ? controlPanel->UnitsDisplay() : rvuMillimeters;
    const TRVPageProperties page
        = ApplyPageSetupValues(edit->Document()->PageProperties(), Values(), units, fPixelsPerInch);
    // The page layout records the whole change as one undo step.
    TsrvActionPageSetup::ApplyPageProperties(edit, page);
    edit->Format();
}

void TfrmPageSetup::btnAddClick()
{
    mnuAdd->popup(btnAdd->mapToGlobal(QPoint(0, btnAdd->height())));
}

void TfrmPageSetup::mnuAddPopup()
{
    mnuAdd->clear();
    for (const TPageFormatMenuEntry &entry : PageFormatMenuEntries(pageFormats)) {
        // A menu here has no columns: a new column shows as a separator line too.
        if (entry.Format < 0 || entry.NewColumn) {
            mnuAdd->addSeparator();
            if (entry.Format < 0) {
                continue;
            }
        }
        QAction *item = mnuAdd->addAction(PageFormatName(entry.Format));
        const int format = entry.Format;
        connect(item, &QAction::triggered, this, [this, format] { FormatMenuItemClick(format); });
    }
}

void TfrmPageSetup::FormatMenuItemClick(int format)
{
    AddFormat(format);
    cboSize->setCurrentIndex(cboSize->findData(format));
    cboSize->setFocus();
}

void TfrmPageSetup::AddFormat(int format)
{
    if (pageFormats.contains(format)) {
        return;
    }
    pageFormats.insert(format);
    cboSize->addItem(PageFormatName(format), format);
}

void TfrmPageSetup::Localize()
{
    btnOk->setText(GetLocalizedMessage(323));
    btnCancel->setText(GetLocalizedMessage(324));
    setWindowTitle(GetLocalizedMessage(902));
    const int units = controlPanel ? int(controlPanel->UnitsDisplay()) : int(rvuMillimeters);
    QString margins = GetLocalizedMessage(905);
    const qsizetype bracket = margins.indexOf(u'(');
    if (bracket >= 0) {
        margins = margins.left(bracket);
    }
    while (margins.endsWith(u' ')) {
        margins.chop(1);
    }
    grpMargins->setTitle(TextWithUnits(margins, units));
    lblLeft->setText(GetLocalizedMessage(907));
    lblTop->setText(GetLocalizedMessage(908));
    lblRight->setText(GetLocalizedMessage(909));
    lblBottom->setText(GetLocalizedMessage(910));
    chkMirrorMargins->setText(GetLocalizedMessage(911));
    grpOrientation->setTitle(GetLocalizedMessage(912));
    radPortrait->setText(GetLocalizedMessage(913));
    radLandscape->setText(GetLocalizedMessage(914));
    grpPaper->setTitle(GetLocalizedMessage(915));
    lblSize->setText(GetLocalizedMessage(916));
    lblSource->setText(GetLocalizedMessage(917));
    grpHeaderFooter->setTitle(SRVMessageWithUnits(58, units));
    lblHeader->setText(GetLocalizedSRVMessage(60));
    lblFooter->setText(GetLocalizedSRVMessage(61));
    btnAdd->setAccessibleName(GetLocalizedText(QStringLiteral("tvam_msg_AddPaperSize"),
                                               QStringLiteral("Add a paper size")));
}

void TfrmPageSetup::showEvent(QShowEvent *event)
{
    Localize();
    QDialog::showEvent(event);
}

// Compiled with this file, so build trees configured before the file existed link it.
#include "moc_DlgPageSetup.cpp"
