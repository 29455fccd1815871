#include "dialogs/format/DlgPasteSpecial.h"

#include "dialogs/format/FormatControls.h"
#include "platform/richview/actions/RVInsertActions.h"
#include "settings/RVALocalize.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

void TPasteSpecialState::Init(const QList<int> &kinds)
{
    fKinds = kinds;
    fSelected = -1;
    fStyleOption = -1;
    fLastStyleOption = 0;
    fStylesEnabled = false;
    Select(0);
}

bool TPasteSpecialState::KindUsesStyles(int kind)
{
    return kind == rvpkDocument || kind == rvpkRTF || kind == rvpkHTML;
}

void TPasteSpecialState::Select(int entry)
{
    if (entry < 0 || entry >= fKinds.size()) {
        return;
    }
    fSelected = entry;
    if (KindUsesStyles(SelectedKind())) {
        fStylesEnabled = true;
        fStyleOption = fLastStyleOption;
    } else {
        if (fStyleOption >= 0) {
            fLastStyleOption = fStyleOption;
        }
        fStyleOption = -1;
        fStylesEnabled = false;
    }
}

void TPasteSpecialState::SetStyleOption(int option)
{
    if (fStylesEnabled && option >= 0 && option < StyleOptions) {
        fStyleOption = option;
    }
}

TfrmPasteSpecial::TfrmPasteSpecial(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmPasteSpecial"));
    lblPasteAs = MakeNamed<QLabel>(this, "lblPasteAs");
    lstPasteAs = MakeNamed<QListWidget>(this, "lstPasteAs");
    grpOptions = MakeNamed<QGroupBox>(this, "grpOptions");
    lblStyles = MakeNamed<QLabel>(grpOptions, "lblStyles");
    cboStyles = MakeNamed<QComboBox>(grpOptions, "cboStyles");
    btnOK = MakeNamed<QPushButton>(this, "btnOK");
    btnCancel = MakeNamed<QPushButton>(this, "btnCancel");
    btnOK->setDefault(true);

    auto *options = new QVBoxLayout(grpOptions);
    options->addWidget(lblStyles);
    options->addWidget(cboStyles);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblPasteAs);
    layout->addWidget(lstPasteAs, 1);
    layout->addWidget(grpOptions);
    layout->addLayout(buttons);

    setWindowTitle(GetLocalizedText("rvam_ps_Title", "Paste Special"));
    lblPasteAs->setText(GetLocalizedText("rvam_ps_Label", "&Paste as:"));
    grpOptions->setTitle(GetLocalizedText("rvam_ps_Options", "Options"));
    lblStyles->setText(GetLocalizedText("rvam_ps_Styles", "&Styles:"));
    cboStyles->addItem(GetLocalizedText("rvam_ps_Styles1", "Apply the styles of this document"));
    cboStyles->addItem(GetLocalizedText("rvam_ps_Styles2", "Keep styles and appearance"));
    cboStyles->addItem(GetLocalizedText("rvam_ps_Styles3", "Keep appearance, ignore styles"));
    btnOK->setText(GetLocalizedText("rvam_btn_OK", "OK"));
    btnCancel->setText(GetLocalizedText("rvam_btn_Cancel", "Cancel"));
    BindLabel(lblPasteAs, lstPasteAs);
    BindLabel(lblStyles, cboStyles);
    ApplyLanguageDirection(this);

    connect(lstPasteAs, &QListWidget::currentRowChanged, this, [this](int row) {
        fState.Select(row);
        ShowStyles();
    });
    connect(lstPasteAs, &QListWidget::itemDoubleClicked, btnOK, &QPushButton::click);
    connect(cboStyles, &QComboBox::activated, this,
            [this](int option) { fState.SetStyleOption(option); });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TfrmPasteSpecial::KindText(int kind, const QString &documentCaption)
{
    switch (kind) {
    case rvpkDocument:
        return documentCaption;
    case rvpkRTF:
        return GetLocalizedText("rvam_ps_RTF", "RTF");
    case rvpkHTML:
        return GetLocalizedText("rvam_ps_HTML", "HTML");
    case rvpkText:
        return GetLocalizedText("rvam_ps_Text", "Text");
    case rvpkUnicodeText:
        return GetLocalizedText("rvam_ps_UnicodeText", "Unicode text");
    case rvpkBitmap:
        return GetLocalizedText("rvam_ps_BMP", "Picture");
    case rvpkMetafile:
        return GetLocalizedText("rvam_ps_WMF", "Metafile");
    case rvpkGraphicFiles:
        return GetLocalizedText("rvam_ps_GraphicFiles", "Picture files");
    case rvpkURL:
        return GetLocalizedText("rvam_ps_URL", "Web address");
    case rvpkEquation:
        // The name of the format, the same in every language.
        return QStringLiteral("Math");
    default:
        return QString();
    }
}

void TfrmPasteSpecial::Init(const QString &documentCaption, const QList<int> &kinds,
                            bool useStyleTemplates)
{
    grpOptions->setVisible(useStyleTemplates);
    lstPasteAs->clear();
    for (const int kind : kinds) {
        auto *item = new QListWidgetItem(KindText(kind, documentCaption), lstPasteAs);
        item->setData(Qt::UserRole, kind);
    }
    fState.Init(kinds);
    lstPasteAs->setCurrentRow(fState.Selected());
    ShowStyles();
}

void TfrmPasteSpecial::ShowStyles()
{
    cboStyles->setEnabled(fState.StylesEnabled());
    cboStyles->setCurrentIndex(fState.StyleOption());
}
