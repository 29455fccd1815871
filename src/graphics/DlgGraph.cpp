/*
 * Lets the user build an expression by typing or with template buttons, and asks TGraph to plot it
 * over the given ranges. The buttons come from one table, and a button's place in it, its tag,
 * decides its position, its tab order and the text it inserts. The number edits share a key filter
 * that limits which characters can be typed, while NumberOr() settles their values on OK. The
 * expression itself is not examined before OK; DrawGraph() reports an error text, and the dialog
 * then stays open for correction.
 */
#include "graphics/DlgGraph.h"

#include "graphics/GraphicMessages.h"
#include "graphics/Graphs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct TFunctionButton
{
    const char *name;
    const char *caption;
    const char *function;  // inserted at the caret
    bool caretBeforeClose; // the caret stops before ")" so that the 2 can be typed over
};

// The index is the tag used by the grid, FunctionButtons and btnPowerXClick(), so moving a row
// moves its button as well.
constexpr TFunctionButton FunctionButtonList[] = {
    {"btnPowerX", "x^y", "Power(x,2)", true},
    {"btnRoot", "Root n", "Root(x,2)", true},
    {"btnPi", "Pi", "Pi", false},
    {"btnEx", "e^x", "Exp(x)", false},
    {"btnLog", "Log_y", "Log(x,2)", true},
    {"btnLn", "ln", "Ln(x)", false},
    {"btnSin", "Sin", "Sin(x)", false},
    {"btnCos", "Cos", "Cos(x)", false},
    {"btnTan", "Tan", "Tan(x)", false},
    {"btnCotan", "Cotan", "Cotan(x)", false},
    {"btnArcSin", "ArcSin", "ArcSin(x)", false},
    {"btnArcCos", "ArcCos", "ArcCos(x)", false},
    {"btnArcTan", "ArcTan", "ArcTan(x)", false},
    {"btnArcCotan", "ArcCotan", "ArcCotan(x)", false},
};

// The key filter looks at characters and not at their order, so text such as "1-2" can be typed.
// That, empty text, and a number too large for an int all give the fallback.
int NumberOr(const QLineEdit *edit, int fallback)
{
    bool ok = false;
    const int value = edit->text().toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

TfrmGraph::TfrmGraph(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Equation"));
    txtFunction = new QPlainTextEdit(this);
    txtFunction->setObjectName("txtFunction");
    // Without this, Tab would be typed into the expression and the keyboard could not move on to
    // the buttons.
    txtFunction->setTabChangesFocus(true);
    auto *lblFunction = new QLabel(QStringLiteral("Function"), this);
    lblFunction->setObjectName("lblFunction");
    lblFunction->setBuddy(txtFunction);
    txtFunction->setAccessibleName(QStringLiteral("Function"));

    auto *functions = new QGridLayout;
    // Four columns; the tall "C" fills the fourth beside the first two rows.
    for (int tag = 0; tag < int(std::size(FunctionButtonList)); ++tag) {
        const TFunctionButton &b = FunctionButtonList[tag];
        auto *button = new QPushButton(QLatin1String(b.caption), this);
        button->setObjectName(QLatin1String(b.name));
        button->setAutoDefault(false);
        FunctionButtons.append(button);
        // The tag is captured by value, because the loop variable is gone when the button is
        // clicked.
        connect(button, &QPushButton::clicked, this, [this, tag] { btnPowerXClick(tag); });
        // The first six tags go three to a row, the rest four to a row from row 2. Tag 4 lands in
        // row 1, column 1; tag 6 in row 2, column 0; tag 13 in row 2 + 7 / 4 = 3, column 3.
        const int row = tag < 6 ? tag / 3 : 2 + (tag - 6) / 4;
        const int column = tag < 6 ? tag % 3 : (tag - 6) % 4;
        functions->addWidget(button, row, column);
    }
    btnClear = new QPushButton(QStringLiteral("C"), this);
    btnClear->setObjectName("btnClear");
    btnClear->setAccessibleName(QStringLiteral("Clear"));
    btnClear->setAutoDefault(false);
    // A push button keeps a fixed height by default and would not fill the two rows it spans.
    btnClear->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    functions->addWidget(btnClear, 0, 3, 2, 1);

    // The filter has to be installed on each edit, as eventFilter() sees only objects it was
    // installed on.
    auto numberBox = [this](const char *name, const QString &text) {
        auto *edit = new QLineEdit(text, this);
        edit->setObjectName(QLatin1String(name));
        edit->installEventFilter(this);
        return edit;
    };
    edtFromX = numberBox("edtFromX", QStringLiteral("-10"));
    edtToX = numberBox("edtToX", QStringLiteral("10"));
    edtDx = numberBox("edtDx", QStringLiteral("4"));
    edtFromY = numberBox("edtFromY", QStringLiteral("-10"));
    edtToY = numberBox("edtToY", QStringLiteral("10"));
    edtDy = numberBox("edtDy", QStringLiteral("4"));
    auto *ranges = new QGridLayout;
    const struct
    {
        const char *name;
        const char *caption;
        QLineEdit *edit;
    } labelled[]
        = {{"lblFromX", "From &X", edtFromX}, {"lblToX", "To X", edtToX}, {"lblDx", "Dx", edtDx},
           {"lblFromY", "From &Y", edtFromY}, {"lblToY", "To Y", edtToY}, {"lblDy", "Dy", edtDy}};
    // Each group of three takes two grid rows, labels above edits. For i = 4, "To Y" goes to row
    // 2, column 1 and its edit to row 3.
    for (int i = 0; i < 6; ++i) {
        auto *label = new QLabel(QLatin1String(labelled[i].caption), this);
        label->setObjectName(QLatin1String(labelled[i].name));
        // The buddy receives the focus for the caption's "&" key, so Alt+X goes to edtFromX.
        label->setBuddy(labelled[i].edit);
        ranges->addWidget(label, (i / 3) * 2, i % 3);
        ranges->addWidget(labelled[i].edit, (i / 3) * 2 + 1, i % 3);
    }

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    // The expression starts empty; txtFunctionChange() enables OK with the first text.
    btnOK->setEnabled(false);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName("btnCancel");
    btnCancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto *main = new QVBoxLayout(this);
    main->addWidget(lblFunction);
    main->addWidget(txtFunction);
    main->addLayout(functions);
    main->addLayout(ranges);
    main->addLayout(buttons);

    QList<QWidget *> order{txtFunction};
    for (QPushButton *button : FunctionButtons) {
        order.append(button);
    }
    order << btnClear << edtFromX << edtToX << edtDx << edtFromY << edtToY << edtDy << btnOK
          << btnCancel;
    for (qsizetype i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }

    connect(btnClear, &QPushButton::clicked, this, [this] { btnClearClick(); });
    connect(txtFunction, &QPlainTextEdit::textChanged, this, [this] { txtFunctionChange(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TfrmGraph::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !qobject_cast<QLineEdit *>(watched)) {
        return QDialog::eventFilter(watched, event);
    }
    const auto *key = static_cast<QKeyEvent *>(event);
    const QString text = key->text();
    if (text.isEmpty() || !text[0].isPrint()) {
        return false; // Enter reaches the default button; moving and deleting keys pass
    }
    // One key event can carry several characters, and a single wrong one swallows them all.
    for (QChar c : text) {
        if (!(c >= u'0' && c <= u'9') && c != u'.' && c != u'-') {
            return true;
        }
    }
    return false;
}

void TfrmGraph::btnPowerXClick(int tag)
{
    const TFunctionButton &b = FunctionButtonList[tag];
    // textCursor() returns a copy, so nothing moves on screen until setTextCursor() gives it back.
    QTextCursor cursor = txtFunction->textCursor();
    // The template goes in at the start of a selection, which stays after it.
    cursor.setPosition(std::min(cursor.anchor(), cursor.position()));
    const QString function = QLatin1String(b.function);
    cursor.insertText(function);
    // In an empty box "Power(x,2)" leaves the caret at 10, and one step back puts it at 9, between
    // the 2 and the bracket.
    if (b.caretBeforeClose) {
        cursor.movePosition(QTextCursor::PreviousCharacter);
    }
    txtFunction->setTextCursor(cursor);
    // The click may have moved the focus to the button; this brings it back so that typing
    // continues in the expression.
    txtFunction->setFocus();
}

void TfrmGraph::btnClearClick()
{
    // Clearing sends textChanged, which disables OK through txtFunctionChange().
    txtFunction->clear();
}

void TfrmGraph::txtFunctionChange()
{
    // Blanks count as text here, so OK can be enabled for an expression that DrawGraph() then
    // rejects.
    btnOK->setEnabled(!txtFunction->toPlainText().isEmpty());
}

void TfrmGraph::btnOKClick()
{
    TGraph graph;
    QString error;
    // DrawGraph() takes both ranges first and the two steps last, unlike the order on screen. All
    // six are ints, so the compiler would not notice a swap. The fallbacks repeat the start texts
    // set in the constructor and should change together with them.
    if (graph.DrawGraph(NumberOr(edtFromX, -10), NumberOr(edtToX, 10), NumberOr(edtFromY, -10),
                        NumberOr(edtToY, 10), NumberOr(edtDx, 4), NumberOr(edtDy, 4),
                        txtFunction->toPlainText(), Bitmap, error)) {
        accept();
        return;
    }
    ShowGraphicMessage(this, QMessageBox::Critical, QStringLiteral("Syntax error"),
                       QStringLiteral("Encountered error in expression:\r\n") + error);
}
