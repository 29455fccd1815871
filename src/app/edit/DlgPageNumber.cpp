#include "app/edit/DlgPageNumber.h"

#include "dialogs/format/FormatControls.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/view/SRichViewEdit.h"
#include "settings/RVALocalize.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {} // namespace

TfrmPageNumber::TfrmPageNumber(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPageNumber"));
    lblPageNumberType = MakeNamed<QLabel>(this, "lblPageNumberType");
    cboPageNumberType = MakeNamed<QComboBox>(this, "cboPageNumberType");
    cboPageNumberType->addItems(
        {QStringLiteral("1, 2, 3, ..."), QStringLiteral("-1-, -2-, -3-, ..."),
         QStringLiteral("a, b, c, ..."), QStringLiteral("A, B, C, ..."),
         QStringLiteral("i, ii, iii, ..."), QStringLiteral("I, II, III, ...")});
    lblStartFrom = MakeNamed<QLabel>(this, "lblStartFrom");
    spnStartFrom = MakeNamed<QSpinBox>(this, "spnStartFrom");
    spnStartFrom->setRange(TPageNumberProps::MinStart, TPageNumberProps::MaxStart);
    spnStartFrom->setValue(1);
    btnOK = MakeNamed<QPushButton>(this, "btnOK");
    btnOK->setDefault(true);
    btnCancel = MakeNamed<QPushButton>(this, "btnCancel");
    connect(btnOK, &QPushButton::clicked, this, [this] {
        TakeControls();
        done(mrOK);
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });

    auto *fields = new QGridLayout;
    fields->addWidget(lblPageNumberType, 0, 0);
    fields->addWidget(cboPageNumberType, 0, 1);
    fields->addWidget(lblStartFrom, 1, 0);
    fields->addWidget(spnStartFrom, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    setWindowTitle(GetLocalizedText("tvam_pagenumber_Caption", "Page number"));
    lblPageNumberType->setText(GetLocalizedText("tvam_pagenumber_PageNumberType", "Number &type:"));
    lblStartFrom->setText(GetLocalizedText("tvam_pagenumber_StartFrom", "&Start from:"));
    BindLabel(lblPageNumberType, cboPageNumberType);
    BindLabel(lblStartFrom, spnStartFrom);
    btnOK->setText(Msg(kMsgOK));
    btnCancel->setText(Msg(kMsgCancel));
    ApplyLanguageDirection(this);
}

bool TfrmPageNumber::SetItem(const TRVData &data, int itemNo)
{
    const std::unique_ptr<TCustomRVItemInfo> item = data.GetItem(itemNo);
    const auto *field = dynamic_cast<const TRVPageNumberItemInfo *>(item.get());
    if (!field || !data.Document()) {
        return false;
    }
    fState.Load(*field, data.Document()->PageProperties().PageNumbersStart);
    ShowState();
    return true;
}

void TfrmPageNumber::ShowState()
{
    cboPageNumberType->setCurrentIndex(fState.TypeEntry);
    spnStartFrom->setValue(fState.StartFrom);
    lblStartFrom->setVisible(!fState.PageCount);
    spnStartFrom->setVisible(!fState.PageCount);
    if (fState.PageCount) {
        setWindowTitle(GetLocalizedText("tvam_pagecount_Caption", "Page count"));
    }
}

void TfrmPageNumber::TakeControls()
{
    fState.TypeEntry = cboPageNumberType->currentIndex();
    fState.StartFrom = spnStartFrom->value();
}

void TfrmPageNumber::GetItem(TSRichViewEdit *editor, const TRVData &data, int itemNo)
{
    TRVDocument *document = data.Document();
    if (!document) {
        return;
    }
    const std::unique_ptr<TCustomRVItemInfo> item = data.GetItem(itemNo);
    auto *field = dynamic_cast<TRVPageNumberItemInfo *>(item.get());
    if (!field) {
        return;
    }
    fState.Store(*field);
    {
        TRVUndoGroup undo(data, itemNo);
        TRVData place = data;
        place.SetItem(itemNo, *field);
        if (!fState.PageCount && editor) {
            TRVPageProperties properties = document->PageProperties();
            properties.PageNumbersStart = fState.StartFrom;
            editor->ChangePageProperties(properties);
        }
    }
    if (editor) {
        editor->Format();
        editor->SetModified(true);
    }
}

// Compiled here so that builds made before this file had its Q_OBJECT class pick it up too.
#include "moc_DlgPageNumber.cpp"
