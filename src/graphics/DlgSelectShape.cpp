/*
 * Lists the shapes with a drawn preview and keeps the chosen one's number in SelectedShape. Rows
 * follow the shape numbers from shapeFirstPicked on, so a row is turned into a shape by adding
 * that offset. SelectedShape follows the current row at once, even if the dialog is then
 * cancelled, so it counts as a choice only after Accepted.
 */
#include "graphics/DlgSelectShape.h"

#include "platform/imaging/ShapeList.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QIcon ShapePreview(int shape)
{
    QPixmap pixmap(32, 32);
    // A new pixmap has undefined contents, so it is cleared before drawing. The shape's box runs
    // from 2 to 30, leaving a margin of 2 pixels on each side.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(ShapePath(shape, 0, QRectF(2, 2, 28, 28)), QColor(0xff, 0x00, 0xff));
    return QIcon(pixmap);
}

} // namespace

TfrmSelectShape::TfrmSelectShape(QWidget *parent)
    : QDialog(parent)
    , SelectedShape(shapeFirstPicked)
{
    setWindowTitle(QStringLiteral("Select a shape"));
    lstShapes = new QListWidget(this);
    lstShapes->setObjectName("lstShapes");
    lstShapes->setIconSize(QSize(32, 32));
    // Adding in number order without gaps is what keeps the row offset right; a skipped or sorted
    // shape would shift the rows after it.
    for (int shape = shapeFirstPicked; shape < ShapeCount; ++shape) {
        auto *item = new QListWidgetItem(ShapePreview(shape), ShapeName(shape), lstShapes);
        item->setSizeHint(QSize(0, 40));
    }
    // Row 0 is chosen before the signal is connected. SelectedShape already matches it from the
    // initializer.
    lstShapes->setCurrentRow(0);
    auto *label = new QLabel(QStringLiteral("Shape List"), this);
    label->setObjectName("lblShapes");
    label->setBuddy(lstShapes);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName("btnCancel");
    btnCancel->setAutoDefault(false);
    auto *main = new QVBoxLayout(this);
    main->addWidget(label);
    main->addWidget(lstShapes);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    main->addLayout(buttons);
    resize(352, 523);

    connect(lstShapes, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 means no current row, and the last choice is kept.
        if (row >= 0) {
            SelectedShape = shapeFirstPicked + row;
        }
    });
    // Goes through the OK button, so a double click ends the dialog the same way.
    connect(lstShapes, &QListWidget::itemDoubleClicked, btnOK, &QPushButton::click);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}
