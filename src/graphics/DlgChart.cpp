/*
 * Gathers typed numbers in a list and hands them to TGraph to be drawn. A value goes from the edit
 * through the key filter and btnInsertClick() into a list item, which also carries its fill style.
 * The fill box and the current item mirror each other: choosing an item loads its style into the
 * box, and changing the box writes to the item. OK copies the items into a value list, calls the
 * drawing method for the chosen type, and accepts the dialog only if that succeeds.
 */
#include "graphics/DlgChart.h"

#include "graphics/GraphicMessages.h"
#include "graphics/Graphs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The item data slot that holds the index of the value's fill style in cboFillStyle, so the style
// moves and dies with its item.
constexpr int FillStyleRole = Qt::UserRole;

// The range is set before the value because a new spin box stops at 99 and would cut a start value
// of 100.
QSpinBox *NewSpin(QWidget *parent, const char *name, int low, int high, int value)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(QLatin1String(name));
    spin->setRange(low, high);
    spin->setValue(value);
    return spin;
}

QLabel *NewLabel(QWidget *parent, const char *name, const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setBuddy(buddy);
    return label;
}

} // namespace

TfrmChart::TfrmChart(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Chart"));
    edtValue = new QLineEdit(this);
    edtValue->setObjectName("edtValue");
    lstValues = new QListWidget(this);
    lstValues->setObjectName("lstValues");
    lstValues->setAccessibleName(QStringLiteral("Values"));
    btnInsert = new QPushButton(QStringLiteral("Insert"), this);
    btnInsert->setObjectName("btnInsert");
    btnInsert->setEnabled(false);
    // All four buttons give up auto-default, so the dialog has no button to press when Enter is
    // typed in a field. That leaves Enter in edtValue free to mean Insert.
    btnInsert->setAutoDefault(false);
    btnDelete = new QPushButton(QStringLiteral("Delete"), this);
    btnDelete->setObjectName("btnDelete");
    btnDelete->setEnabled(false);
    btnDelete->setAutoDefault(false);
    cboType = new QComboBox(this);
    cboType->setObjectName("cboType");
    cboType->addItems({QStringLiteral("Line"), QStringLiteral("Bar"), QStringLiteral("Pie")});
    // Bar is chosen before the signals are connected, so cboTypeChange() does not run for it; the
    // fill box is enabled from the start, which is right for Bar.
    cboType->setCurrentIndex(1);
    spnChartWidth = NewSpin(this, "spnChartWidth", 20, 100, 70);
    spnChartHeight = NewSpin(this, "spnChartHeight", 20, 100, 70);
    spnBarWidth = NewSpin(this, "spnBarWidth", 8, 16, 10);
    cboFillStyle = new QComboBox(this);
    cboFillStyle->setObjectName("cboFillStyle");
    cboFillStyle->addItems({"Solid", "Clear", "Horizontal", "Vertical", "FDiagonal", "BDiagonal",
                            "Cross", "DiagCross"});
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName("btnOK");
    btnOK->setAutoDefault(false);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName("btnCancel");
    btnCancel->setAutoDefault(false);
    for (QPushButton *button : {btnInsert, btnDelete, btnOK, btnCancel}) {
        button->installEventFilter(this);
    }
    cboType->setAccessibleName(QStringLiteral("Type"));
    cboFillStyle->setAccessibleName(QStringLiteral("Fill"));

    auto *left = new QVBoxLayout;
    left->addWidget(NewLabel(this, "lblValue", QStringLiteral("Value"), edtValue));
    left->addWidget(edtValue);
    left->addWidget(lstValues);
    auto *listButtons = new QHBoxLayout;
    listButtons->addWidget(btnInsert);
    listButtons->addWidget(btnDelete);
    left->addLayout(listButtons);
    auto *right = new QGridLayout;
    right->addWidget(NewLabel(this, "lblType", QStringLiteral("Type"), cboType), 0, 0);
    right->addWidget(cboType, 0, 1);
    right->addWidget(NewLabel(this, "lblChartWidth", QStringLiteral("Chart Width"), spnChartWidth),
                     1, 0);
    right->addWidget(spnChartWidth, 1, 1);
    right->addWidget(
        NewLabel(this, "lblChartHeight", QStringLiteral("Chart Height"), spnChartHeight), 2, 0);
    right->addWidget(spnChartHeight, 2, 1);
    right->addWidget(NewLabel(this, "lblBarWidth", QStringLiteral("Bar Width"), spnBarWidth), 3, 0);
    right->addWidget(spnBarWidth, 3, 1);
    right->addWidget(NewLabel(this, "lblFillStyle", QStringLiteral("Fill"), cboFillStyle), 4, 0);
    right->addWidget(cboFillStyle, 4, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    right->addLayout(buttons, 5, 0, 1, 2);
    auto *main = new QHBoxLayout(this);
    main->addLayout(left);
    main->addLayout(right);
    const QList<QWidget *> order{edtValue,     lstValues,     btnInsert,      btnDelete,
                                 cboType,      spnChartWidth, spnChartHeight, spnBarWidth,
                                 cboFillStyle, btnOK,         btnCancel};
    // Each call links one neighbouring pair, so the pairs must be set from first to last to form a
    // chain.
    for (qsizetype i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }

    edtValue->installEventFilter(this);
    lstValues->installEventFilter(this);
    connect(edtValue, &QLineEdit::textChanged, this, [this] { edtValueChange(); });
    connect(btnInsert, &QPushButton::clicked, this, [this] { btnInsertClick(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    connect(lstValues, &QListWidget::itemDoubleClicked, this, [this] { btnDeleteClick(); });
    // Following the current row instead of clicks makes arrow keys, inserting and deleting update
    // the fill box too. The two-way link with cboFillStyle ends by itself, since setting a combo
    // box to the index it already has sends no signal.
    connect(lstValues, &QListWidget::currentRowChanged, this, [this] { lstValuesClick(); });
    connect(cboFillStyle, &QComboBox::currentIndexChanged, this, [this] { cboFillStyleChange(); });
    connect(cboType, &QComboBox::currentIndexChanged, this, [this] { cboTypeChange(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Sees key presses before the buttons, the list and the value edit do. True swallows the key,
// false lets the control handle it as usual.
bool TfrmChart::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress) {
        return QDialog::eventFilter(watched, event);
    }
    auto *key = static_cast<QKeyEvent *>(event);
    // With no default button, Enter on a focused button presses it, as Space does.
    if (auto *button = qobject_cast<QPushButton *>(watched);
        button && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        // On a disabled button Enter is swallowed without effect.
        if (button->isEnabled()) {
            button->click();
        }
        return true;
    }
    if (watched == lstValues) {
        if (key->key() == Qt::Key_Delete) {
            btnDeleteClick();
            return true;
        }
        return false;
    }
    if (watched != edtValue) {
        return false;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // The next value typed replaces this one.
        edtValue->selectAll();
        btnInsertClick();
        return true;
    }
    const QString text = key->text();
    if (text.isEmpty() || !text[0].isPrint() || key->key() == Qt::Key_Backspace) {
        return false; // keys that type nothing: moving, deleting, Tab
    }
    // Input that carries several characters at once is swallowed whole, as the tests below judge a
    // single one.
    if (text.size() != 1) {
        return true;
    }
    const QChar c = text[0];
    if (c == u'-') {
        // Only as the first character, and only once.
        const int caret
            = edtValue->hasSelectedText() ? edtValue->selectionStart() : edtValue->cursorPosition();
        return caret != 0 || edtValue->text().startsWith(u'-');
    }
    // isDigit() is also true for digits of other scripts; the limit of 128 keeps the ASCII ones.
    // The result is inverted because true means swallow.
    return !(c.isDigit() && c.unicode() < 128) && c != u'.';
}

void TfrmChart::edtValueChange()
{
    const QString text = edtValue->text();
    // A lone minus is a number still being typed, so it cannot be inserted yet.
    btnInsert->setEnabled(!text.isEmpty() && text != QLatin1String("-"));
}

void TfrmChart::btnInsertClick()
{
    const QString text = edtValue->text();
    // The Enter key calls this directly, past the disabled button, so the test is repeated here.
    if (text.isEmpty() || text == QLatin1String("-")) {
        return;
    }
    // Consecutive values get consecutive fill styles.
    const int style = lstValues->count() == 0 ? cboFillStyle->currentIndex()
                                              : (cboFillStyle->currentIndex() + 1) % ChartFillCount;
    auto *item = new QListWidgetItem(text);
    item->setData(FillStyleRole, style);
    lstValues->addItem(item);
    // This runs lstValuesClick(), which loads the item's style into the fill box, so the style
    // must already be stored in the item.
    lstValues->setCurrentItem(item);
    btnDelete->setEnabled(true);
    // Must come after the new item is current: cboFillStyleChange() writes to the current item,
    // and would otherwise give the new style to the one inserted before.
    cboFillStyle->setCurrentIndex(style);
}

void TfrmChart::btnDeleteClick()
{
    const int row = lstValues->currentRow();
    // A current item need not be selected, for example after Ctrl+click takes the selection away;
    // then nothing is deleted.
    if (row < 0 || !lstValues->currentItem() || !lstValues->currentItem()->isSelected()) {
        return;
    }
    // takeItem() hands ownership to the caller, so the item has to be deleted here.
    delete lstValues->takeItem(row);
    if (lstValues->count() > 0) {
        // The value that moves up into the gap becomes current, or the new last one. Of three
        // rows, deleting row 0 selects row 0 again, and deleting row 2 selects min(2, 1) = 1.
        lstValues->setCurrentRow(std::min(row, lstValues->count() - 1));
    }
    btnDelete->setEnabled(lstValues->count() > 0);
}

void TfrmChart::lstValuesClick()
{
    if (QListWidgetItem *item = lstValues->currentItem()) {
        cboFillStyle->setCurrentIndex(item->data(FillStyleRole).toInt());
    }
}

void TfrmChart::cboFillStyleChange()
{
    // With no current item the box just holds the style that the first inserted value will take.
    if (QListWidgetItem *item = lstValues->currentItem()) {
        item->setData(FillStyleRole, cboFillStyle->currentIndex());
    }
}

void TfrmChart::cboTypeChange()
{
    // Index 0 is Line. The styles stay in the items while the box is disabled and count again when
    // another type is chosen.
    cboFillStyle->setEnabled(cboType->currentIndex() != 0);
}

void TfrmChart::btnOKClick()
{
    TChartValues values;
    // Entry i of values is row i of the list; the pie case relies on this when it copies texts
    // back. An empty list is passed on as it is, and TGraph's result decides.
    for (int i = 0; i < lstValues->count(); ++i) {
        values.append(
            {lstValues->item(i)->text(), lstValues->item(i)->data(FillStyleRole).toInt()});
    }
    TGraph graph;
    bool drawn = false;
    switch (cboType->currentIndex()) {
    case 0:
        drawn = graph.LineChart(spnChartWidth->value(), spnChartHeight->value(), Bitmap, values);
        break;
    case 1:
        drawn = graph.BarChart(spnChartWidth->value(), spnChartHeight->value(), Bitmap,
                               spnBarWidth->value(), 0, values);
        break;
    // Pie takes one size, the chart width; the height and bar width are not passed.
    default:
        drawn = graph.PieChart(spnChartWidth->value(), Bitmap, values);
        if (drawn) {
            for (int i = 0; i < lstValues->count(); ++i) {
                // The list takes over the texts as they stand in values after drawing. After a
                // failure it keeps what the user entered.
                lstValues->item(i)->setText(values[i].Text);
            }
        }
        break;
    }
    if (!drawn) {
        ShowGraphicMessage(this, QMessageBox::Critical, QStringLiteral("Chart"), graph.Error());
        return;
    }
    accept();
}
