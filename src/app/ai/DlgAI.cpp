#include "app/ai/DlgAI.h"

#include "app/window/MessageBoxes.h"
#include "settings/RVALocalize.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QUrl>
#include <QVBoxLayout>

namespace {

template <typename T> T *Named(QWidget *parent, const char *name)
{
    auto *widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

TfrmAI::TfrmAI(const QString &address, bool keyStored, QWidget *parent)
    : QDialog(parent)
    , fKeyStored(keyStored)
{
    setObjectName(QStringLiteral("frmAI"));
    cboModel = Named<QComboBox>(this, "cboModel");
    cboModel->addItems(
        {QStringLiteral("gpt-3.5-turbo"), QStringLiteral("gpt-4o-mini"), QStringLiteral("gpt-4o")});
    cboModel->setCurrentIndex(1);
    chkRemoveBkgImages = Named<QCheckBox>(this, "chkRemoveBkgImages");
    chkSpellCheck = Named<QCheckBox>(this, "chkSpellCheck");
    chkDescImages = Named<QCheckBox>(this, "chkDescImages");
    chkDescImages->setChecked(true);
    edtRequest = Named<QLineEdit>(this, "edtRequest");
    // The request the command has always proposed: describe the picture in detail but
    // briefly, in at most 30 words (in Vietnamese).
    edtRequest->setText(QStringLiteral(
        "Vui l\u00f2ng m\u00f4 t\u1ea3 h\u00ecnh chi ti\u1ebft nh\u01b0ng ng\u1eafn g\u1ecdn "
        "trong v\u00f2ng t\u1ed1i \u0111a 30 t\u1eeb"));
    cboLanguage = Named<QComboBox>(this, "cboLanguage");
    cboLanguage->addItems({QStringLiteral("English"), QStringLiteral("French"),
                           QStringLiteral("German"), QStringLiteral("Russia"),
                           QStringLiteral("Vietnamese")});
    cboLanguage->setCurrentIndex(4);
    auto *grpPages = Named<QGroupBox>(this, "grpPages");
    radAllPages = Named<QRadioButton>(grpPages, "radAllPages");
    radCurrentPage = Named<QRadioButton>(grpPages, "radCurrentPage");
    radPages = Named<QRadioButton>(grpPages, "radPages");
    radCurrentPage->setChecked(true);
    edtPages = Named<QLineEdit>(this, "edtPages");
    edtPages->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9,\\-]*")), edtPages));
    edtServiceAddress = Named<QLineEdit>(this, "edtServiceAddress");
    edtServiceAddress->setText(address);
    edtServiceAddress->setPlaceholderText(QStringLiteral("https://"));
    edtApiKey = Named<QLineEdit>(this, "edtApiKey");
    edtApiKey->setEchoMode(QLineEdit::Password);
    edtApiKey->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);

    lblAIModel = Named<QLabel>(this, "lblAIModel");
    lblRequest = Named<QLabel>(this, "lblRequest");
    lblLanguage = Named<QLabel>(this, "lblLanguage");
    lblPages = Named<QLabel>(this, "lblPages");
    lblServiceAddress = Named<QLabel>(this, "lblServiceAddress");
    lblApiKey = Named<QLabel>(this, "lblApiKey");
    lblAIModel->setBuddy(cboModel);
    lblRequest->setBuddy(edtRequest);
    lblLanguage->setBuddy(cboLanguage);
    lblPages->setBuddy(edtPages);
    lblServiceAddress->setBuddy(edtServiceAddress);
    lblApiKey->setBuddy(edtApiKey);

    auto *pagesLayout = new QVBoxLayout(grpPages);
    pagesLayout->addWidget(radAllPages);
    pagesLayout->addWidget(radCurrentPage);
    pagesLayout->addWidget(radPages);

    auto *grid = new QGridLayout;
    int row = 0;
    grid->addWidget(lblAIModel, row, 0);
    grid->addWidget(cboModel, row++, 1);
    grid->addWidget(chkRemoveBkgImages, row++, 1);
    grid->addWidget(chkSpellCheck, row++, 1);
    grid->addWidget(chkDescImages, row++, 1);
    grid->addWidget(lblRequest, row, 0);
    grid->addWidget(edtRequest, row++, 1);
    grid->addWidget(lblLanguage, row, 0);
    grid->addWidget(cboLanguage, row++, 1);
    grid->addWidget(grpPages, row++, 0, 1, 2);
    grid->addWidget(lblPages, row, 0);
    grid->addWidget(edtPages, row++, 1);
    grid->addWidget(lblServiceAddress, row, 0);
    grid->addWidget(edtServiceAddress, row++, 1);
    grid->addWidget(lblApiKey, row, 0);
    grid->addWidget(edtApiKey, row++, 1);
    grid->setColumnStretch(1, 1);

    btnOk = Named<QPushButton>(this, "btnOk");
    btnOk->setDefault(true);
    btnCancel = Named<QPushButton>(this, "btnCancel");
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(btnOk, QDialogButtonBox::AcceptRole);
    buttons->addButton(btnCancel, QDialogButtonBox::RejectRole);
    connect(btnOk, &QPushButton::clicked, this, &TfrmAI::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    // Tab enters the page group at its first button in the chain and leaves it from there
    // (arrows move within it), so the chain starts the group at the button ticked on opening.
    const QList<QWidget *> order{cboModel,   chkRemoveBkgImages, chkSpellCheck,     chkDescImages,
                                 edtRequest, cboLanguage,        radCurrentPage,    radAllPages,
                                 radPages,   edtPages,           edtServiceAddress, edtApiKey,
                                 btnOk,      btnCancel};
    for (int i = 1; i < order.size(); ++i) {
        setTabOrder(order.at(i - 1), order.at(i));
    }
    FormShow();
}

void TfrmAI::FormShow()
{
    setWindowTitle(GetLocalizedText("tvam_ai_Caption", "Work with AI"));
    lblAIModel->setText(GetLocalizedText("tvam_ai_Model", "AI &Model:"));
    chkRemoveBkgImages->setText(GetLocalizedText("tvam_ai_RemoveBkg", "Remove &background images"));
    chkSpellCheck->setText(GetLocalizedText("tvam_ai_SpellCheck", "&Spell check"));
    chkDescImages->setText(GetLocalizedText("tvam_ai_DescImages", "&Describe images"));
    lblRequest->setText(GetLocalizedText("tvam_ai_Request", "&Request:"));
    lblLanguage->setText(GetLocalizedText("tvam_ai_Language", "&Language:"));
    if (auto *group = findChild<QGroupBox *>(QStringLiteral("grpPages"))) {
        group->setTitle(GetLocalizedText("tvam_ai_Pages", "Pages"));
    }
    radAllPages->setText(GetLocalizedText("tvam_ai_PagesAll", "&All"));
    radCurrentPage->setText(GetLocalizedText("tvam_ai_PagesCurrent", "&Current page"));
    radPages->setText(GetLocalizedText("tvam_ai_PagesList", "&Pages"));
    lblPages->setText(GetLocalizedText("tvam_ai_PageList", "Pa&ge list:"));
    lblServiceAddress->setText(GetLocalizedText("tvam_ai_ServiceAddress", "Ser&vice address:"));
    lblApiKey->setText(GetLocalizedText("tvam_ai_ApiKey", "API &key:"));
    // The accessible description tells a screen-reader user whether a key is kept already.
    edtApiKey->setAccessibleDescription(
        fKeyStored
            ? GetLocalizedText("tvam_ai_KeyStored", "A key is stored; leave this empty to keep it.")
            : GetLocalizedText("tvam_ai_KeyNeeded",
                               "No key is stored yet; type the service's key."));
    edtApiKey->setPlaceholderText(edtApiKey->accessibleDescription());
    btnOk->setText(GetLocalizedMessage(kMsgOK));
    btnCancel->setText(GetLocalizedMessage(kMsgCancel));
}

QString TfrmAI::CheckServiceAddress(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0
        || url.host().isEmpty()) {
        return GetLocalizedText("tvam_ai_HttpsOnly",
                                "The AI service address must begin with https:// and name a host.");
    }
    return QString();
}

void TfrmAI::btnOkClick()
{
    const QString addressError = CheckServiceAddress(ServiceAddress());
    if (!addressError.isEmpty()) {
        ShowUserMessage(this, {TUserMessage::umError, addressError, ErrorCaption()});
        edtServiceAddress->setFocus();
        return;
    }
    if (!fKeyStored && ApiKey().isEmpty()) {
        ShowUserMessage(this, {TUserMessage::umError,
                               GetLocalizedText("tvam_ai_KeyNeeded",
                                                "No key is stored yet; type the service's key."),
                               ErrorCaption()});
        edtApiKey->setFocus();
        return;
    }
    accept();
}

QString TfrmAI::Model() const
{
    return cboModel->currentText();
}

bool TfrmAI::RemoveBackgrounds() const
{
    return chkRemoveBkgImages->isChecked();
}

bool TfrmAI::SpellCheck() const
{
    return chkSpellCheck->isChecked();
}

bool TfrmAI::DescribeImages() const
{
    return chkDescImages->isChecked();
}

QString TfrmAI::Request() const
{
    return edtRequest->text();
}

QString TfrmAI::Language() const
{
    return cboLanguage->currentText();
}

QString TfrmAI::ServiceAddress() const
{
    return edtServiceAddress->text().trimmed();
}

QString TfrmAI::ApiKey() const
{
    return edtApiKey->text();
}
