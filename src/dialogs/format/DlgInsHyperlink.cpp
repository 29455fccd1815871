#include "dialogs/format/DlgInsHyperlink.h"

#include "dialogs/format/BookmarkList.h"
#include "dialogs/format/FormatControls.h"
#include "platform/richview/model/RVDocument.h"
#include "settings/RVALocalize.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {} // namespace

void TInsHyperlinkState::Fill(TRVDocument &document)
{
    Targets = TBookmarkList(&document).LinkTargets();
    Styles.clear();
    for (const TRVStyleTemplate &templ : document.Style().StyleTemplates.Items()) {
        if (templ.Kind == rvstkText) {
            Styles.append(templ.DisplayName());
        }
    }
    std::sort(Styles.begin(), Styles.end(),
              [](const QString &a, const QString &b) { return a.localeAwareCompare(b) < 0; });
}

TfrmInsHyperlink::TfrmInsHyperlink(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmInsHyperlink"));
    lblText = MakeNamed<QLabel>(this, "lblText");
    txtText = MakeNamed<QLineEdit>(this, "txtText");
    lblTarget = MakeNamed<QLabel>(this, "lblTarget");
    cboTarget = MakeNamed<QComboBox>(this, "cboTarget");
    cboTarget->setEditable(true);
    cboTarget->setInsertPolicy(QComboBox::NoInsert);
    lblStyle = MakeNamed<QLabel>(this, "lblStyle");
    cboStyle = MakeNamed<QComboBox>(this, "cboStyle");
    btnOk = MakeNamed<QPushButton>(this, "btnOk");
    btnOk->setDefault(true);
    btnCancel = MakeNamed<QPushButton>(this, "btnCancel");
    connect(btnOk, &QPushButton::clicked, this, [this] {
        TakeControls();
        done(mrOK);
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });

    auto *fields = new QGridLayout;
    fields->addWidget(lblText, 0, 0);
    fields->addWidget(txtText, 0, 1);
    fields->addWidget(lblTarget, 1, 0);
    fields->addWidget(cboTarget, 1, 1);
    fields->addWidget(lblStyle, 2, 0);
    fields->addWidget(cboStyle, 2, 1);
    fields->setColumnStretch(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    setMinimumWidth(420);
    ApplyLanguageDirection(this);
}

void TfrmInsHyperlink::ShowState()
{
    setWindowTitle(GetLocalizedText("rvam_hl_Title", "Hyperlink"));
    lblText->setText(GetLocalizedText("rvam_hl_Text", "&Text:"));
    lblTarget->setText(GetLocalizedText("rvam_hl_Target", "T&arget:"));
    lblStyle->setText(GetLocalizedText("rvam_hl_HypStyle", "&Style:"));
    btnOk->setText(Msg(kMsgOK));
    btnCancel->setText(Msg(kMsgCancel));
    BindLabel(lblText, txtText);
    BindLabel(lblTarget, cboTarget);
    BindLabel(lblStyle, cboStyle);

    txtText->setText(fState.Text);
    txtText->setEnabled(fState.TextEditable);
    cboTarget->clear();
    cboTarget->addItems(fState.Targets);
    cboTarget->setCurrentIndex(-1);
    cboTarget->setEditText(fState.Target);
    cboStyle->clear();
    cboStyle->addItems(fState.Styles);
    cboStyle->setCurrentIndex(int(fState.Styles.indexOf(fState.Style)));
    lblStyle->setVisible(!fState.Styles.isEmpty());
    cboStyle->setVisible(!fState.Styles.isEmpty());
    (fState.TextEditable ? static_cast<QWidget *>(txtText) : cboTarget)->setFocus();
}

void TfrmInsHyperlink::TakeControls()
{
    if (fState.TextEditable) {
        fState.Text = txtText->text();
    }
    fState.Target = cboTarget->currentText().trimmed();
    fState.Style = cboStyle->currentIndex() >= 0 ? cboStyle->currentText() : QString();
}
