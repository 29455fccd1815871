#include "options/DlgCustomPaperSize.h"

#include "options/internal/OptionsWidgets.h"
#include "settings/RVALocalize.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>

namespace {

// Digits and at most one decimal point; a typed "," becomes ".".
class TDecimalValidator : public QValidator
{
public:
    using QValidator::QValidator;
    void fixup(QString &input) const override { input.replace(QLatin1Char(','), QLatin1Char('.')); }
    State validate(QString &input, int &) const override
    {
        input.replace(QLatin1Char(','), QLatin1Char('.'));
        if (input.count(QLatin1Char('.')) > 1) {
            return Invalid;
        }
        for (const QChar c : std::as_const(input)) {
            if (!c.isDigit() && c != QLatin1Char('.')) {
                return Invalid;
            }
        }
        return Acceptable;
    }
};

QString Text(const char *key, const char *english)
{
    return GetLocalizedText(QLatin1String(key), QLatin1String(english));
}

} // namespace

TfrmCustomSize::TfrmCustomSize(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmCustomSize"));
    setWindowTitle(Text("tvam_customsizedlg_Title", "Custom paper size"));
    edtWidth = MakeControl<QLineEdit>(this, "edtWidth");
    edtWidth->setValidator(new TDecimalValidator(edtWidth));
    edtHeight = MakeControl<QLineEdit>(this, "edtHeight");
    edtHeight->setValidator(new TDecimalValidator(edtHeight));
    edtCPL = MakeControl<QLineEdit>(this, "edtCPL");
    edtCPL->setValidator(new QIntValidator(0, 999, edtCPL));
    edtLPP = MakeControl<QLineEdit>(this, "edtLPP");
    edtLPP->setValidator(new QIntValidator(0, 999, edtLPP));
    btnOK = MakeControl<QPushButton>(this, "btnOK");
    btnOK->setText(Text("tvam_options_OK", "OK"));
    btnOK->setDefault(true);
    btnCancel = MakeControl<QPushButton>(this, "btnCancel");
    btnCancel->setText(Text("tvam_options_Cancel", "Cancel"));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *form = new QFormLayout;
    const struct
    {
        QLineEdit *Edit;
        const char *Key;
        const char *English;
    } rows[] = {{edtWidth, "tvam_customsizedlg_Width", "Width (inch)"},
                {edtHeight, "tvam_customsizedlg_Height", "Height (inch)"},
                {edtCPL, "tvam_customsizedlg_CPL", "Max chars per line"},
                {edtLPP, "tvam_customsizedlg_LPP", "Max lines per page"}};
    for (const auto &row : rows) {
        const QString caption = Text(row.Key, row.English);
        row.Edit->setAccessibleName(caption);
        form->addRow(caption, row.Edit);
        connect(row.Edit, &QLineEdit::textChanged, this, &TfrmCustomSize::UpdateOK);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    UpdateOK();
}

void TfrmCustomSize::UpdateOK()
{
    btnOK->setEnabled(!edtWidth->text().isEmpty() && !edtHeight->text().isEmpty()
                      && edtCPL->text().toInt() > 0 && edtLPP->text().toInt() > 0);
}

QString TfrmCustomSize::PaperWidth() const
{
    return edtWidth->text();
}

QString TfrmCustomSize::PaperHeight() const
{
    return edtHeight->text();
}

int TfrmCustomSize::CPL() const
{
    return edtCPL->text().toInt();
}

int TfrmCustomSize::LPP() const
{
    return edtLPP->text().toInt();
}
