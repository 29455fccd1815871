#include "dialogs/format/DlgImportStyles.h"

#include "dialogs/format/FormatControls.h"
#include "dialogs/format/StyleFuncs.h"
#include "platform/richview/actions/RVControlPanel.h"
#include "platform/richview/model/RVItem.h"
#include "settings/RVALocalize.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>

namespace {

enum : int {
    kMsgDescr = 1180,
    kMsgTitle = 1199,
    kMsgGB = 1200,
    kMsgList = 1201,
    kMsgRG = 1202,
    kMsgOverride = 1203,
    kMsgRename = 1204,
    kMsgSelect = 1205,
    kMsgUnselect = 1206,
    kMsgInvert = 1207,
    kMsgSelectAll = 1208,
    kMsgSelectNew = 1209,
    kMsgSelectOld = 1210,
};

constexpr int kClientWidth = 633;
constexpr int kClientHeight = 529;

} // namespace

void TImportStylesState::Init(const TRVStyleTemplateCollection &imported,
                              const TRVStyleTemplateCollection &existing)
{
    Items.clear();
    for (const TRVStyleTemplate &t : imported.Items()) {
        Items.append({GetStyleTemplateDisplayName(t.Name, true), t.Name, true,
                      existing.FindByName(t.Name) == nullptr});
    }
    std::stable_sort(Items.begin(), Items.end(),
                     [](const TImportStyleItem &a, const TImportStyleItem &b) {
                         return QString::localeAwareCompare(a.Text, b.Text) < 0;
                     });
}

void TImportStylesState::SetChecked(TGroup group, bool checked)
{
    for (TImportStyleItem &item : Items) {
        if (group == AllStyles || (group == NewStyles) == item.New) {
            item.Checked = checked;
        }
    }
}

void TImportStylesState::Invert()
{
    for (TImportStyleItem &item : Items) {
        item.Checked = !item.Checked;
    }
}

QStringList TImportStylesState::CheckedNames() const
{
    QStringList names;
    for (const TImportStyleItem &item : Items) {
        if (item.Checked) {
            names.append(item.Name);
        }
    }
    return names;
}

TfrmImportStyle::TfrmImportStyle(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmImportStyle"));
    grpImport = MakeNamed<QGroupBox>(this, "grpImport");
    lblImportStyle = MakeNamed<QLabel>(grpImport, "lblImportStyle");
    lvwImportStyles = MakeNamed<QListWidget>(grpImport, "lvwImportStyles");
    lblDescr = MakeNamed<QLabel>(grpImport, "lblDescr");
    rvSample = MakeNamed<QTextBrowser>(grpImport, "rvSample");
    rvSample->setOpenLinks(false);
    btnSelect = MakeNamed<QPushButton>(grpImport, "btnSelect");
    btnUnselect = MakeNamed<QPushButton>(grpImport, "btnUnselect");
    btnInvert = MakeNamed<QPushButton>(grpImport, "btnInvert");
    mnuPopup = new QMenu(this);
    mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    mnuAll = mnuPopup->addAction(QString());
    mnuAll->setObjectName(QStringLiteral("mnuAll"));
    mnuNew = mnuPopup->addAction(QString());
    mnuNew->setObjectName(QStringLiteral("mnuNew"));
    mnuOld = mnuPopup->addAction(QString());
    mnuOld->setObjectName(QStringLiteral("mnuOld"));
    grpExistingStyles = MakeNamed<QGroupBox>(grpImport, "grpExistingStyles");
    radOverride = MakeNamed<QRadioButton>(grpExistingStyles, "radOverride");
    radAddRenamed = MakeNamed<QRadioButton>(grpExistingStyles, "radAddRenamed");
    radOverride->setChecked(true);
    btnOk = MakeNamed<QPushButton>(this, "btnOk");
    btnOk->setDefault(true);
    btnCancel = MakeNamed<QPushButton>(this, "btnCancel");

    auto *tools = new QHBoxLayout;
    tools->addWidget(btnSelect);
    tools->addWidget(btnUnselect);
    tools->addWidget(btnInvert);
    tools->addStretch(1);
    auto *existing = new QVBoxLayout(grpExistingStyles);
    existing->addWidget(radOverride);
    existing->addWidget(radAddRenamed);
    auto *list = new QVBoxLayout;
    list->addWidget(lblImportStyle);
    list->addWidget(lvwImportStyles, 1);
    list->addLayout(tools);
    auto *description = new QVBoxLayout;
    description->addWidget(lblDescr);
    description->addWidget(rvSample, 1);
    description->addWidget(grpExistingStyles);
    auto *inner = new QHBoxLayout(grpImport);
    inner->addLayout(list, 1);
    inner->addLayout(description, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *main = new QVBoxLayout(this);
    main->addWidget(grpImport, 1);
    main->addLayout(buttons);
    resize(kClientWidth, kClientHeight);

    setWindowTitle(Msg(kMsgTitle));
    btnOk->setText(Msg(kMsgOK));
    btnCancel->setText(Msg(kMsgCancel));
    btnSelect->setText(Msg(kMsgSelect));
    btnUnselect->setText(Msg(kMsgUnselect));
    btnInvert->setText(Msg(kMsgInvert));
    mnuAll->setText(Msg(kMsgSelectAll));
    mnuNew->setText(Msg(kMsgSelectNew));
    mnuOld->setText(Msg(kMsgSelectOld));
    grpImport->setTitle(Msg(kMsgGB));
    lblImportStyle->setText(Msg(kMsgList));
    lblDescr->setText(Msg(kMsgDescr));
    grpExistingStyles->setTitle(Msg(kMsgRG));
    radOverride->setText(Msg(kMsgOverride));
    radAddRenamed->setText(Msg(kMsgRename));
    BindLabel(lblImportStyle, lvwImportStyles);
    BindLabel(lblDescr, rvSample);
    ApplyLanguageDirection(this);

    rvSample->setDocument(fSample.TextDocument(rvdpBody));

    connect(lvwImportStyles, &QListWidget::currentRowChanged, this,
            [this] { lvwImportStylesSelectItem(); });
    connect(btnSelect, &QPushButton::clicked, this, [this] { btnSelectClick(true); });
    connect(btnUnselect, &QPushButton::clicked, this, [this] { btnSelectClick(false); });
    connect(btnInvert, &QPushButton::clicked, this, [this] {
        TakeChecks();
        fState.Invert();
        ShowChecks();
    });
    auto group = [this](TImportStylesState::TGroup which) {
        TakeChecks();
        fState.SetChecked(which, fCheckValue);
        ShowChecks();
    };
    connect(mnuAll, &QAction::triggered, this, [group] { group(TImportStylesState::AllStyles); });
    connect(mnuNew, &QAction::triggered, this, [group] { group(TImportStylesState::NewStyles); });
    connect(mnuOld, &QAction::triggered, this,
            [group] { group(TImportStylesState::ExistingStyles); });
    connect(btnOk, &QPushButton::clicked, this, &TfrmImportStyle::accept);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmImportStyle::reject);
}

TfrmImportStyle::~TfrmImportStyle()
{
    rvSample->setDocument(nullptr);
}

void TfrmImportStyle::Init(const TRVStyleTemplateCollection &imported, TRVStyleUnits units,
                           const TRVStyleTemplateCollection &existing, const TRVDocument &preview)
{
    fSample.Body().Clear();
    fSample.Style().TextStyles = preview.Style().TextStyles;
    fSample.Style().ParaStyles = preview.Style().ParaStyles;
    fSample.Style().StyleTemplates = imported;
    fSample.Style().Units = units;
    fState.Init(imported, existing);
    const QSignalBlocker blocker(lvwImportStyles);
    lvwImportStyles->clear();
    for (const TImportStyleItem &item : fState.Items) {
        auto *row = new QListWidgetItem(item.Text, lvwImportStyles);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    }
    ShowChecks();
    if (lvwImportStyles->count() > 0) {
        lvwImportStyles->setCurrentRow(0);
    }
    lvwImportStylesSelectItem();
}

void TfrmImportStyle::ShowChecks()
{
    for (int i = 0; i < fState.Items.size() && i < lvwImportStyles->count(); ++i) {
        lvwImportStyles->item(i)->setCheckState(fState.Items.at(i).Checked ? Qt::Checked
                                                                           : Qt::Unchecked);
    }
    radOverride->setChecked(fState.Override);
    radAddRenamed->setChecked(!fState.Override);
}

void TfrmImportStyle::TakeChecks()
{
    for (int i = 0; i < fState.Items.size() && i < lvwImportStyles->count(); ++i) {
        fState.Items[i].Checked = lvwImportStyles->item(i)->checkState() == Qt::Checked;
    }
    fState.Override = radOverride->isChecked();
}

void TfrmImportStyle::lvwImportStylesSelectItem()
{
    fSample.Body().Clear();
    const int row = lvwImportStyles->currentRow();
    if (row < 0 || row >= fState.Items.size()) {
        return;
    }
    const TRVStyleTemplate *templ
        = fSample.Style().StyleTemplates.FindByName(fState.Items.at(row).Name);
    if (!templ) {
        return;
    }
    const TRVAControlPanel *panel = TRVAControlPanel::MainControlPanel();
    const TStyleDescriptionContext context = CurrentDescriptionContext(
        panel ? panel->UnitsDisplay() : rvuMillimeters, panel && panel->PixelBorders());
    DescribeStyleTemplateHeader(*templ, fSample, context);
    fSample.Body().AddItem(TRVBreakItemInfo());
    DescribeStyleTemplate(*templ, fSample, false, context);
}

void TfrmImportStyle::btnSelectClick(bool checkValue)
{
    fCheckValue = checkValue;
    QPushButton *button = checkValue ? btnSelect : btnUnselect;
    mnuPopup->exec(button->mapToGlobal(button->rect().bottomLeft()));
}

void TfrmImportStyle::accept()
{
    TakeChecks();
    QDialog::accept();
}
