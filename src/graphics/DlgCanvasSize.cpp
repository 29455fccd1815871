/*
 * Lets the user type two sizes and pick a resolution, and turns the raw control contents into
 * usable numbers when they are asked for. Every text change in either edit runs one handler, which
 * keeps OK disabled while one of them is empty. The getters read the controls directly, so they
 * work after the dialog has closed, as long as the object lives.
 */
#include "graphics/DlgCanvasSize.h"

#include "platform/imaging/LayeredImage.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

int CanvasSizeValue(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok) {
        return 100;
    }
    // A number above MaxSide that still fits an int becomes MaxSide; one too long for an int has
    // already left with 100.
    return std::clamp(value, 1, TLayeredImage::MaxSide);
}

TfrmCanvasSize::TfrmCanvasSize(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Canvas size"));
    // The pattern also matches empty text, so emptiness is left to edtWidthChange(). A validator
    // checks typing, not setText(), which is why CanvasSizeValue() makes no assumption about the
    // text.
    auto *digits
        = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    edtWidth = new QLineEdit(this);
    edtWidth->setObjectName("edtWidth");
    edtWidth->setValidator(digits);
    edtHeight = new QLineEdit(this);
    edtHeight->setObjectName("edtHeight");
    edtHeight->setValidator(digits);
    cboResolution = new QComboBox(this);
    cboResolution->setObjectName("cboResolution");
    cboResolution->addItems(
        {QStringLiteral("1.6 mm"), QStringLiteral("2.0 mm"), QStringLiteral("2.5 mm")});
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    // Both edits start empty. textChanged is also sent for setText(), so a caller that fills both
    // enables OK.
    btnOK->setEnabled(false);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName("btnCancel");
    btnCancel->setAutoDefault(false);

    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("Width"), edtWidth);
    form->addRow(QStringLiteral("Height"), edtHeight);
    form->addRow(QStringLiteral("Resolution"), cboResolution);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    form->addRow(buttons);

    connect(edtWidth, &QLineEdit::textChanged, this, [this] { edtWidthChange(); });
    connect(edtHeight, &QLineEdit::textChanged, this, [this] { edtWidthChange(); });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmCanvasSize::edtWidthChange()
{
    btnOK->setEnabled(!edtWidth->text().isEmpty() && !edtHeight->text().isEmpty());
}

int TfrmCanvasSize::CanvasWidth() const
{
    return CanvasSizeValue(edtWidth->text());
}

int TfrmCanvasSize::CanvasHeight() const
{
    return CanvasSizeValue(edtHeight->text());
}

int TfrmCanvasSize::Resolution() const
{
    // This is the row, not the distance: "2.0 mm" gives 1. An empty choice is -1 in Qt and is
    // raised to 0.
    return std::max(cboResolution->currentIndex(), 0);
}
