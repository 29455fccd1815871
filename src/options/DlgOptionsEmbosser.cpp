// The Embosser page of the options dialog: embosser profiles, paper and page size.

#include "editor/embossing/EmbosserProfile.h"
#include "options/DlgOptions.h"
#include "options/internal/OptionsWidgets.h"
#include "platform/os/TextFill.h"
#include "settings/AppConfig.h"
#include "settings/JNSpeaker.h"
#include "settings/RVALocalize.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

QWidget *TfrmOptions::CreateEmbosserPage()
{
    auto *page = MakeControl<QWidget>(pagOptions, "tabEmbosser");
    cboProfileName = MakeControl<QComboBox>(page, "cboProfileName");
    edtPrinterProfileName = MakeControl<QLineEdit>(page, "edtPrinterProfileName");
    edtPrinterProfileName->hide();
    cboEmbosserName = MakeControl<QComboBox>(page, "cboEmbosserName");
    cboDriverName = MakeControl<QComboBox>(page, "cboDriverName");
    cboPaperSize = MakeControl<QComboBox>(page, "cboPaperSize");
    cboPaperSize->installEventFilter(this);
    spnPaperCPL = MakeControl<QSpinBox>(page, "spnPaperCPL");
    spnPaperLPP = MakeControl<QSpinBox>(page, "spnPaperLPP");
    spnPaperTopMargin = MakeControl<QSpinBox>(page, "spnPaperTopMargin");
    spnPaperLeftMargin = MakeControl<QSpinBox>(page, "spnPaperLeftMargin");
    spnPaperTopMargin->setRange(0, 10);
    spnPaperLeftMargin->setRange(0, 10);
    btnSetAsDefault = MakeControl<QPushButton>(page, "btnSetAsDefault");
    chkPrintBothSide = MakeControl<QCheckBox>(page, "chkPrintBothSide");
    chkInkPrinting = MakeControl<QCheckBox>(page, "chkInkPrinting");
    cboGraphicRes = MakeControl<QComboBox>(page, "cboGraphicRes");
    cboGraphicRes->addItems(
        {QStringLiteral("1.6 mm"), QStringLiteral("2.0 mm"), QStringLiteral("2.5 mm")});
    btnNewEmbosserProfile = MakeControl<QPushButton>(page, "btnNewEmbosserProfile");
    btnSaveEmbosserProfile = MakeControl<QPushButton>(page, "btnSaveEmbosserProfile");
    btnSaveEmbosserProfile->setEnabled(false);
    btnRemoveEmbosserProfile = MakeControl<QPushButton>(page, "btnRemoveEmbosserProfile");

    // The profile name edit takes the list's place (and its label) while a name is typed.
    auto *profileStack = new QStackedWidget(page);
    profileStack->addWidget(cboProfileName);
    profileStack->addWidget(edtPrinterProfileName);
    auto *lblProfileName = MakeLabel(page, "lblProfileName", cboProfileName);

    auto *grid = new QGridLayout;
    int row = 0;
    grid->addWidget(lblProfileName, row, 0);
    grid->addWidget(profileStack, row++, 1, 1, 3);
    auto addRow = [&](const char *label, QWidget *control) {
        grid->addWidget(MakeLabel(page, label, control), row, 0);
        grid->addWidget(control, row++, 1, 1, 3);
    };
    addRow("lblEmbosserName", cboEmbosserName);
    addRow("lblDriverName", cboDriverName);
    addRow("lblPaperSize", cboPaperSize);
    grid->addWidget(MakeLabel(page, "lblPaperCPL", spnPaperCPL), row, 0);
    grid->addWidget(spnPaperCPL, row, 1);
    grid->addWidget(MakeLabel(page, "lblPaperLPP", spnPaperLPP), row, 2);
    grid->addWidget(spnPaperLPP, row++, 3);
    grid->addWidget(btnSetAsDefault, row++, 1, 1, 3, Qt::AlignLeft);
    grid->addWidget(MakeLabel(page, "lblPaperTopMargin", spnPaperTopMargin), row, 0);
    grid->addWidget(spnPaperTopMargin, row, 1);
    grid->addWidget(MakeLabel(page, "lblPaperLeftMargin", spnPaperLeftMargin), row, 2);
    grid->addWidget(spnPaperLeftMargin, row++, 3);
    grid->addWidget(chkPrintBothSide, row++, 1, 1, 3);
    grid->addWidget(chkInkPrinting, row++, 1, 1, 3);
    addRow("lblGraphicRes", cboGraphicRes);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnNewEmbosserProfile);
    buttons->addWidget(btnSaveEmbosserProfile);
    buttons->addWidget(btnRemoveEmbosserProfile);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->addStretch(1);

    connect(cboProfileName, &QComboBox::activated, this, [this] {
        if (!fShowingEmbosser && fEmbosser) {
            fEmbosser->ChooseProfile(cboProfileName->currentText());
            ShowEmbosserModel();
        }
    });
    connect(cboEmbosserName, &QComboBox::currentIndexChanged, this, [this] {
        if (!fShowingEmbosser) {
            UpdateEmbosserFeatures();
        }
    });
    connect(cboPaperSize, &QComboBox::currentIndexChanged, this, [this] {
        if (!fShowingEmbosser) {
            cboPaperSizeChange();
        }
    });
    connect(spnPaperCPL, &QSpinBox::valueChanged, this, [this](int cells) {
        if (!fShowingEmbosser) {
            AdjustListIndentLimits(cells);
        }
    });
    connect(btnSetAsDefault, &QPushButton::clicked, this, [this] {
        if (fEmbosser) {
            ReadEmbosserControls();
            fEmbosser->MakeDefault();
        }
    });
    connect(btnNewEmbosserProfile, &QPushButton::clicked, this,
            [this] { btnNewEmbosserProfileClick(); });
    connect(edtPrinterProfileName, &QLineEdit::textChanged, this, [this](const QString &text) {
        btnSaveEmbosserProfile->setEnabled(!text.trimmed().isEmpty());
    });
    connect(btnSaveEmbosserProfile, &QPushButton::clicked, this,
            [this] { btnSaveEmbosserProfileClick(); });
    connect(btnRemoveEmbosserProfile, &QPushButton::clicked, this,
            [this] { btnRemoveEmbosserProfileClick(); });
    return page;
}

void TfrmOptions::FillEmbosserPage()
{
    emb = std::make_unique<TEmbosserProfile>(fContext.EmbosserProfileFile);
    fEmbosser = std::make_unique<TEmbosserPageModel>(*emb, fContext.PrinterNames);
    if (!fEmbosser->Load()) {
        // The page reports what it could not read and keeps out of the write-back.
        lblHelp->setText(fEmbosser->Error());
        ScreenReader().SpeakText(fEmbosser->Error());
        if (fEmbosser->ProfileNames.isEmpty()) {
            fEmbosser.reset();
            pagOptions->widget(int(TOptionsPage::Embosser))->setEnabled(false);
            return;
        }
    }
    ShowEmbosserModel();
}

void TfrmOptions::ShowEmbosserModel()
{
    const TEmbosserPageModel &model = *fEmbosser;
    fShowingEmbosser = true;
    cboProfileName->clear();
    cboProfileName->addItems(model.ProfileNames);
    cboProfileName->setCurrentIndex(int(model.ProfileNames.indexOf(model.ProfileName)));
    cboEmbosserName->clear();
    for (const TModelItem &item : model.Models) {
        cboEmbosserName->addItem(item.Text, item.StoreIndex);
    }
    cboEmbosserName->setCurrentIndex(cboEmbosserName->findData(model.ModelStoreIndex));
    cboDriverName->clear();
    cboDriverName->addItems(model.Printers);
    cboDriverName->setCurrentIndex(int(model.Printers.indexOf(model.Printer)));
    cboPaperSize->clear();
    cboPaperSize->addItems(model.PaperTexts);
    cboPaperSize->setCurrentIndex(model.PaperIndex);
    ShowPaperRanges();
    spnPaperTopMargin->setValue(model.TopMargin);
    spnPaperLeftMargin->setValue(model.LeftMargin);
    chkPrintBothSide->setChecked(model.DoubleSide);
    chkInkPrinting->setChecked(model.InkPrinting);
    cboGraphicRes->setCurrentIndex(std::clamp(model.GraphicRes, 0, 2));
    btnRemoveEmbosserProfile->setEnabled(model.ProfileNames.size() > 1);
    UpdateEmbosserFeatures();
    fShowingEmbosser = false;
}

void TfrmOptions::ShowPaperRanges()
{
    const TEmbosserPageModel &model = *fEmbosser;
    const bool showing = fShowingEmbosser;
    fShowingEmbosser = true;
    spnPaperCPL->setRange(1, model.MaxCPL);
    spnPaperLPP->setRange(1, model.MaxLPP);
    spnPaperCPL->setValue(model.CPL);
    spnPaperLPP->setValue(model.LPP);
    fShowingEmbosser = showing;
    AdjustListIndentLimits(spnPaperCPL->value());
}

void TfrmOptions::UpdateEmbosserFeatures()
{
    if (!fEmbosser) {
        return;
    }
    const TSupported features = fEmbosser->Features(cboEmbosserName->currentData().toInt());
    chkPrintBothSide->setEnabled(features.Contains(pfDoubleSide));
    chkInkPrinting->setEnabled(features.Contains(pfInkPrinting));
    cboGraphicRes->setEnabled(features.Contains(pfGraphicRes));
}

void TfrmOptions::ReadEmbosserControls()
{
    TEmbosserPageModel &model = *fEmbosser;
    model.ProfileName = cboProfileName->currentText();
    if (cboEmbosserName->currentIndex() >= 0) {
        model.ModelStoreIndex = cboEmbosserName->currentData().toInt();
    }
    model.Printer = cboDriverName->currentText();
    model.PaperIndex = cboPaperSize->currentIndex();
    model.CPL = spnPaperCPL->value();
    model.LPP = spnPaperLPP->value();
    model.TopMargin = spnPaperTopMargin->value();
    model.LeftMargin = spnPaperLeftMargin->value();
    model.DoubleSide = chkPrintBothSide->isChecked();
    model.InkPrinting = chkInkPrinting->isChecked();
    model.GraphicRes = std::max(0, cboGraphicRes->currentIndex());
}

void TfrmOptions::cboPaperSizeChange()
{
    const int index = cboPaperSize->currentIndex();
    if (fEmbosser->IsNewCustomItem(index)) {
        // Enter in the list then opens the custom size dialog instead of closing this one.
        btnOK->setDefault(false);
        return;
    }
    btnOK->setDefault(true);
    fEmbosser->ChoosePaper(index);
    ShowPaperRanges();
    spnPaperTopMargin->setValue(fEmbosser->TopMargin);
    spnPaperLeftMargin->setValue(fEmbosser->LeftMargin);
}

void TfrmOptions::AskCustomPaperSize()
{
    TCustomSize size;
    if (!fContext.AskCustomSize || !fContext.AskCustomSize(this, size)) {
        return;
    }
    ReadEmbosserControls();
    if (!fEmbosser->SetCustomSize(size.Width, size.Height, size.CPL, size.LPP)) {
        QApplication::beep();
        return;
    }
    fShowingEmbosser = true;
    cboPaperSize->clear();
    cboPaperSize->addItems(fEmbosser->PaperTexts);
    cboPaperSize->setCurrentIndex(fEmbosser->PaperIndex);
    fShowingEmbosser = false;
    btnOK->setDefault(true);
    ShowPaperRanges();
    spnPaperTopMargin->setValue(0);
    spnPaperLeftMargin->setValue(0);
}

void TfrmOptions::btnNewEmbosserProfileClick()
{
    auto *stack = qobject_cast<QStackedWidget *>(cboProfileName->parentWidget());
    if (!btnNewEmbosserProfile->property("typing").toBool()) {
        edtPrinterProfileName->clear();
        stack->setCurrentWidget(edtPrinterProfileName);
        edtPrinterProfileName->setFocus();
        btnNewEmbosserProfile->setProperty("typing", true);
        btnNewEmbosserProfile->setText(
            GetLocalizedText(QStringLiteral("tvam_options_Cancel"), QStringLiteral("Cancel")));
        return;
    }
    EndNewProfile();
    fEmbosser->ChooseProfile(fEmbosser->ProfileName);
    ShowEmbosserModel();
}

void TfrmOptions::EndNewProfile()
{
    auto *stack = qobject_cast<QStackedWidget *>(cboProfileName->parentWidget());
    stack->setCurrentWidget(cboProfileName);
    edtPrinterProfileName->clear();
    btnNewEmbosserProfile->setProperty("typing", false);
    btnNewEmbosserProfile->setText(GetLocalizedText(QStringLiteral("tvam_options_NewEmbProfile"),
                                                    QStringLiteral("New profile")));
}

void TfrmOptions::btnSaveEmbosserProfileClick()
{
    const QString name = edtPrinterProfileName->text().trimmed();
    if (name.isEmpty()) {
        return;
    }
    ReadEmbosserControls();
    const bool added = fEmbosser->AddProfile(name);
    EndNewProfile();
    ShowEmbosserModel();
    if (!added) {
        lblHelp->setText(fEmbosser->Error());
    }
    cboProfileName->setFocus();
}

void TfrmOptions::btnRemoveEmbosserProfileClick()
{
    if (!fEmbosser || fEmbosser->ProfileNames.size() < 2) {
        return;
    }
    const QString question
        = FillText(GetLocalizedText(QStringLiteral("tvam_options_RemoveEmbProfileQ"),
                                    QStringLiteral("Remove the profile %s?")),
                   {fEmbosser->ProfileName});
    if (!fContext.Confirm || !fContext.Confirm(question)) {
        return;
    }
    if (!fEmbosser->RemoveProfile()) {
        lblHelp->setText(fEmbosser->Error());
    }
    ShowEmbosserModel();
    cboProfileName->setFocus();
}

void TfrmOptions::StoreEmbosserPage()
{
    if (!fEmbosser) {
        return;
    }
    ReadEmbosserControls();
    fEmbosser->Store(*dlgConfig);
}

int TfrmOptions::GraphicRes() const
{
    return emb ? emb->GraphicRes() : 1;
}
