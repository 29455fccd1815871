#include "app/documents/DlgDocProperties.h"

#include "app/documents/DocumentProperties.h"
#include "settings/RVALocalize.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>

namespace {

QLineEdit *LineEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

} // namespace

TfrmDocProp::TfrmDocProp(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDocProp"));
    edtTitle = LineEdit(this, "edtTitle");
    edtAuthor = LineEdit(this, "edtAuthor");
    txtDescription = new QPlainTextEdit(this);
    txtDescription->setObjectName(QStringLiteral("txtDescription"));
    // Tab leaves the comments, as it leaves every other field.
    txtDescription->setTabChangesFocus(true);
    txtDescription->setFixedHeight(txtDescription->fontMetrics().lineSpacing() * 4 + 12);
    edtPublisher = LineEdit(this, "edtPublisher");
    edtDate = LineEdit(this, "edtDate");
    edtDate->setReadOnly(true);
    edtSubject = LineEdit(this, "edtSubject");
    edtContributor = LineEdit(this, "edtContributor");
    edtType = LineEdit(this, "edtType");
    edtSource = LineEdit(this, "edtSource");
    edtLanguage = LineEdit(this, "edtLanguage");
    edtRelation = LineEdit(this, "edtRelation");
    edtCoverage = LineEdit(this, "edtCoverage");
    edtRights = LineEdit(this, "edtRights");

    const QList<std::tuple<QWidget *, const char *, const char *>> fields = {
        {edtTitle, "tvam_docprop_Title", "&Title:"},
        {edtAuthor, "tvam_docprop_Author", "A&uthor:"},
        {txtDescription, "tvam_docprop_Comments", "&Comments:"},
        {edtPublisher, "tvam_docprop_Publisher", "&Publisher:"},
        {edtDate, "tvam_docprop_ModDate", "Date &modified:"},
        {edtSubject, "tvam_docprop_Subject", "&Subject:"},
        {edtContributor, "tvam_docprop_Contributor", "Co&ntributor:"},
        {edtType, "tvam_docprop_Type", "T&ype:"},
        {edtSource, "tvam_docprop_Source", "S&ource:"},
        {edtLanguage, "tvam_docprop_Language", "&Language:"},
        {edtRelation, "tvam_docprop_Relation", "&Relation:"},
        {edtCoverage, "tvam_docprop_Coverage", "Co&verage:"},
        {edtRights, "tvam_docprop_Rights", "Ri&ghts:"},
    };
    auto *grid = new QGridLayout;
    for (const auto &[edit, key, english] : fields) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("lbl") + edit->objectName().mid(3));
        label->setBuddy(edit);
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0, edit == txtDescription ? Qt::AlignTop : Qt::Alignment());
        grid->addWidget(edit, row, 1);
        fRows.append({label, edit, key, english});
    }
    grid->setColumnStretch(1, 1);

    btnSaveDefault = new QPushButton(this);
    btnSaveDefault->setObjectName(QStringLiteral("btnSaveDefault"));
    btnOK = new QPushButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(btnSaveDefault, QDialogButtonBox::ResetRole);
    buttons->addButton(btnOK, QDialogButtonBox::AcceptRole);
    buttons->addButton(btnCancel, QDialogButtonBox::RejectRole);
    connect(btnSaveDefault, &QPushButton::clicked, this, [this] { done(SaveAsDefaultResult); });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    resize(460, sizeHint().height());
    FormShow();
}

void TfrmDocProp::FormShow()
{
    setWindowTitle(GetLocalizedText(QStringLiteral("tvam_docprop_Caption"),
                                    QStringLiteral("Document properties")));
    for (const TFieldRow &row : std::as_const(fRows)) {
        row.Label->setText(
            GetLocalizedText(QLatin1String(row.Key), QString::fromLatin1(row.English)));
    }
    btnSaveDefault->setText(GetLocalizedText(QStringLiteral("tvam_docprop_SaveAsDefault"),
                                             QStringLiteral("Save as &default")));
    btnOK->setText(GetLocalizedMessage(kMsgOK));
    btnCancel->setText(GetLocalizedMessage(kMsgCancel));
}

void TfrmDocProp::LoadFrom(const TDocPropertiesModel &model)
{
    const TDocPropertyFields &f = model.Fields();
    edtTitle->setText(f.Title);
    edtAuthor->setText(f.Author);
    txtDescription->setPlainText(f.Comments);
    const QList<std::pair<QLineEdit *, QString>> further
        = {{edtPublisher, f.Publisher}, {edtDate, f.ModifiedDate},
           {edtSubject, f.Subject},     {edtContributor, f.Contributor},
           {edtType, f.Type},           {edtSource, f.Source},
           {edtLanguage, f.Language},   {edtRelation, f.Relation},
           {edtCoverage, f.Coverage},   {edtRights, f.Rights}};
    for (const auto &[edit, value] : further) {
        edit->setText(value);
        edit->setEnabled(model.FullSet());
    }
    // A disabled field's label goes grey with it.
    for (const TFieldRow &row : std::as_const(fRows)) {
        row.Label->setEnabled(row.Edit->isEnabled());
    }
}

void TfrmDocProp::StoreTo(TDocPropertiesModel &model) const
{
    TDocPropertyFields &f = model.Fields();
    f.Title = edtTitle->text();
    f.Author = edtAuthor->text();
    f.Comments = txtDescription->toPlainText();
    if (!model.FullSet()) {
        return;
    }
    f.Publisher = edtPublisher->text();
    f.Subject = edtSubject->text();
    f.Contributor = edtContributor->text();
    f.Type = edtType->text();
    f.Source = edtSource->text();
    f.Language = edtLanguage->text();
    f.Relation = edtRelation->text();
    f.Coverage = edtCoverage->text();
    f.Rights = edtRights->text();
}

// Compiled with this file, so build trees configured before the file existed link it.
#include "moc_DlgDocProperties.cpp"
