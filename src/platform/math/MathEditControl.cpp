/*
 * Edits an equation as LaTeX in a line edit and shows it drawn below. The line edit holds the
 * text, the caret and the undo history; commands change it there, and its signals lead through
 * SourceChanged and UpdateView to the view and the owner's handler. The atoms of the text set
 * where the arrow keys stop and which leaf is highlighted. The highlight exists only in the text
 * given to the view, so the source never contains it.
 */
#include "platform/math/MathEditControl.h"

#include "platform/math/EquationRenderer.h"
#include "platform/math/MathControl.h"
#include "platform/math/MathEquation.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QVBoxLayout>

TMathEditControl::TMathEditControl(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    fSource = new QLineEdit(this);
    fSource->setObjectName(QStringLiteral("edtSource"));
    // The filter sees keys before the line edit does, which lets the arrow keys step by atoms.
    fSource->installEventFilter(this);
    layout->addWidget(fSource);
    fView = new TMathControl(this);
    fView->setObjectName(QStringLiteral("mecView"));
    // Overrides the focus policy the view gives itself, so that a click or Tab does not take the
    // keyboard from the line edit.
    fView->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(fView, 1);
    setFocusProxy(fSource);
    // Connected after both children exist, because the handlers use the line edit and the view.
    connect(fSource, &QLineEdit::textChanged, this, [this] { SourceChanged(); });
    connect(fSource, &QLineEdit::cursorPositionChanged, this, [this] { UpdateView(); });
}

// The line edit takes the focus, so it needs the name as well as the view.
void TMathEditControl::SetCaption(const QString &caption)
{
    fSource->setAccessibleName(caption);
    fView->SetCaption(caption);
}

void TMathEditControl::LoadLatex(const QString &latex)
{
    // textChanged arrives while setText runs; the flag keeps that from marking the text as
    // modified and from calling fOnChange. The handler is then called once below, even if the same
    // text is loaded again and no signal comes.
    fLoading = true;
    fSource->setText(latex);
    fLoading = false;
    fSource->setCursorPosition(0);
    fModified = false;
    UpdateView();
    if (fOnChange) {
        fOnChange();
    }
}

// The inline form puts everything on one line: a carriage return is dropped and a line feed
// becomes a blank, so the two together give one blank.
QString TMathEditControl::Latex(bool inlineForm) const
{
    QString latex = fSource->text();
    if (inlineForm) {
        latex.remove(QLatin1Char('\r'));
        latex.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    return latex;
}

// Gives an empty text when the LaTeX cannot be converted.
QString TMathEditControl::MathML() const
{
    TMathEquation equation;
    return equation.FromLatex(Latex(true)) ? equation.AsMathML() : QString();
}

int TMathEditControl::Caret() const
{
    return fSource->cursorPosition();
}

void TMathEditControl::SetCaret(int position)
{
    fSource->setCursorPosition(std::clamp<int>(position, 0, int(fSource->text().size())));
}

// Goes to the next atom's start, or to the end of the text after the last one. In \frac{a}{b} the
// caret goes from 0 to 5, 6, 8, 9 and then 11. False means it was already at the end.
bool TMathEditControl::StepRight()
{
    const int caret = Caret();
    for (const TMathAtom &atom : MathAtoms(fSource->text())) {
        if (atom.Start > caret) {
            SetCaret(atom.Start);
            return true;
        }
    }
    if (caret < fSource->text().size()) {
        SetCaret(int(fSource->text().size()));
        return true;
    }
    return false;
}

bool TMathEditControl::StepLeft()
{
    const int caret = Caret();
    const QList<TMathAtom> atoms = MathAtoms(fSource->text());
    // Walks the atoms backwards, so the first start before the caret is the nearest. From inside
    // \alpha this leads to its backslash.
    for (auto it = atoms.crbegin(); it != atoms.crend(); ++it) {
        if (it->Start < caret) {
            SetCaret(it->Start);
            return true;
        }
    }
    if (caret > 0) {
        SetCaret(0);
        return true;
    }
    return false;
}

// Finds the atom that starts at the caret or that has the caret within its source: at 3 in \alpha
// the atom is the whole command. At the end of the text there is none, and `atom` is left as it
// was.
bool TMathEditControl::AtomAtCaret(TMathAtom &atom) const
{
    const int caret = Caret();
    const QList<TMathAtom> atoms = MathAtoms(fSource->text());
    for (const TMathAtom &candidate : atoms) {
        if (candidate.Start == caret) {
            atom = candidate;
            return true;
        }
    }
    for (const TMathAtom &candidate : atoms) {
        if (candidate.Start < caret && caret < candidate.Start + candidate.Length) {
            atom = candidate;
            return true;
        }
    }
    return false;
}

qreal TMathEditControl::Zoom() const
{
    return fView->Zoom();
}

void TMathEditControl::SetZoom(qreal zoom)
{
    fView->SetZoom(zoom);
}

bool TMathEditControl::Display() const
{
    return fView->Display();
}

void TMathEditControl::SetDisplay(bool display)
{
    fView->SetDisplay(display);
}

void TMathEditControl::SetHighlightColor(const QColor &color)
{
    fHighlight = color;
    UpdateView();
}

void TMathEditControl::InsertLatex(const QString &text)
{
    // Replaces a selection if there is one, and reaches the view through the line edit's signals.
    fSource->insert(text);
}

// With "ab" selected, braces give {ab} with the caret behind it. With nothing selected the caret
// moves back over `after`, to stand between the two parts ready for typing.
void TMathEditControl::Wrap(const QString &before, const QString &after)
{
    const QString selected = fSource->selectedText();
    fSource->insert(before + selected + after);
    if (selected.isEmpty()) {
        SetCaret(Caret() - int(after.size()));
    }
}

void TMathEditControl::Group()
{
    Wrap(QStringLiteral("{"), QStringLiteral("}"));
}

void TMathEditControl::Ungroup()
{
    const QString text = fSource->text();
    const int caret = Caret();
    // The innermost braces around the caret.
    int open = -1;
    // Counts closing braces on the way back, so that a group already closed before the caret is
    // passed over with its opening brace.
    int depth = 0;
    for (int i = caret - 1; i >= 0; --i) {
        if (text.at(i) == QLatin1Char('}')) {
            ++depth;
        } else if (text.at(i) == QLatin1Char('{')) {
            if (depth == 0) {
                open = i;
                break;
            }
            --depth;
        }
    }
    // Nothing encloses the caret, or the brace found belongs to the sign \{ and is no group; the
    // text stays as it is.
    if (open < 0 || (open > 0 && text.at(open - 1) == QLatin1Char('\\'))) {
        return;
    }
    depth = 0;
    for (int i = open; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('{')) {
            ++depth;
        } else if (text.at(i) == QLatin1Char('}') && --depth == 0) {
            // Replacing a selection keeps the undo history, which setText would clear. In x{ab}y
            // with the caret at 3, the four characters from 1 become "ab", and the caret goes to
            // 2, still between a and b. A group without its closing brace never gets here.
            fSource->setSelection(open, i - open + 1);
            fSource->insert(text.mid(open + 1, i - open - 1));
            SetCaret(caret - 1);
            return;
        }
    }
}

void TMathEditControl::InsertMatrix(int rows, int columns)
{
    // A count of 0 or less still gives one row or column, and 20 is the upper limit.
    rows = std::clamp(rows, 1, 20);
    columns = std::clamp(columns, 1, 20);
    QStringList lines;
    for (int r = 0; r < rows; ++r) {
        QStringList cells;
        for (int c = 0; c < columns; ++c) {
            // Empty slots are atoms while the separators are not, so the arrow keys go from cell
            // to cell.
            cells.append(QStringLiteral("\\placeholder{}"));
        }
        lines.append(cells.join(QStringLiteral(" & ")));
    }
    InsertLatex(QStringLiteral("\\begin{matrix}") + lines.join(QStringLiteral(" \\\\ "))
                + QStringLiteral("\\end{matrix}"));
}

// The change comes back through SourceChanged, so undoing to the text that was loaded still sets
// fModified.
void TMathEditControl::Undo()
{
    fSource->undo();
}

void TMathEditControl::Redo()
{
    fSource->redo();
}

void TMathEditControl::Cut()
{
    fSource->cut();
}

void TMathEditControl::Copy()
{
    fSource->copy();
}

void TMathEditControl::Paste()
{
    fSource->paste();
}

void TMathEditControl::SelectAll()
{
    fSource->selectAll();
}

// Puts the equation on the clipboard in one format. The MathML and SVG forms also add plain text,
// for programs that take no other kind.
void TMathEditControl::CopyAs(TCopyFormat format) const
{
    auto *data = new QMimeData;
    const QString latex = Latex(true);
    TMathEquation equation;
    equation.FromLatex(latex);
    switch (format) {
    case cfText:
        data->setText(equation.GetText());
        break;
    case cfLatex:
        data->setText(latex);
        break;
    case cfMathML:
        data->setData(QStringLiteral("application/mathml+xml"), equation.AsMathML(true).toUtf8());
        data->setText(equation.AsMathML(false));
        break;
    case cfSvg: {
        const QByteArray svg = TEquationRenderer::Shared().SvgOf(latex, Display());
        data->setData(QStringLiteral("image/svg+xml"), svg);
        data->setText(QString::fromUtf8(svg));
        break;
    }
    case cfBitmap: {
        QFont font = this->font();
        font.setPointSizeF(24 * Zoom());
        TEquationRenderer::TMetrics metrics;
        if (TEquationRenderer::Shared().Measure(latex, font, metrics, Display())) {
            // The 8 extra pixels leave a margin of 4 on each side, matching the offset used for
            // drawing.
            QImage image(QSize(int(metrics.Width) + 8, int(metrics.Height + metrics.Depth) + 8),
                         QImage::Format_ARGB32);
            // A new QImage has undefined pixels, so it has to be filled before anything is drawn
            // on it.
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            TEquationRenderer::Shared().Draw(
                &painter, QRectF(4, 4, metrics.Width, metrics.Height + metrics.Depth), latex,
                Qt::black, Display());
            // Painting has to be finished before the image is handed to the clipboard data.
            painter.end();
            data->setImageData(image);
        }
        break;
    }
    }
    // The clipboard takes ownership of the data and drops what it held. A bitmap that could not be
    // measured therefore leaves it without content.
    QApplication::clipboard()->setMimeData(data);
}

void TMathEditControl::SourceChanged()
{
    if (!fLoading) {
        fModified = true;
    }
    UpdateView();
    if (!fLoading && fOnChange) {
        fOnChange();
    }
}

void TMathEditControl::UpdateView()
{
    const QString latex = Latex(true);
    TMathAtom atom;
    const QList<TMathAtom> atoms = MathAtoms(latex);
    // The caret's leaf drawn in the highlight colour; a fence's sign keeps its own colour,
    // since \left and \right take no group.
    bool afterFence = false;
    if (AtomAtCaret(atom) && atom.IsLeaf()) {
        // In \left( the fence covers 0 to 5 and the leaf "(" starts at 5, so the two meet. Braces
        // put around that sign would separate it from its command.
        for (const TMathAtom &other : atoms) {
            if (other.Kind == TMathAtom::akFence && other.Start + other.Length == atom.Start) {
                afterFence = true;
            }
        }
    }
    if (AtomAtCaret(atom) && atom.IsLeaf() && !afterFence) {
        // With the caret at 1 in a+b, the view gets a, then a group holding the colour command and
        // the +, then b. The group keeps the colour from running on into b.
        fView->ShowLatex(latex.left(atom.Start)
                         + QStringLiteral("{\\color{%1}").arg(fHighlight.name()) + atom.Text
                         + QLatin1Char('}') + latex.mid(atom.Start + atom.Length));
    } else {
        fView->ShowLatex(latex);
    }
}

bool TMathEditControl::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == fSource) {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Arrow keys can carry the keypad modifier, so it counts as unmodified. With Shift or
            // Ctrl the key goes on to the line edit, which selects or moves in its own way.
            if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier) {
                if (key->key() == Qt::Key_Right) {
                    StepRight();
                    // The key is consumed even when the caret could not move.
                    return true;
                }
                if (key->key() == Qt::Key_Left) {
                    StepLeft();
                    return true;
                }
            }
        } else if (event->type() == QEvent::KeyRelease && fOnKeyUp) {
            // Key releases and focus changes are only reported; the line edit still gets them. By
            // the release, the caret has already taken the step made on the press.
            fOnKeyUp(static_cast<QKeyEvent *>(event)->key());
        } else if (event->type() == QEvent::FocusIn && fOnEnter) {
            fOnEnter();
        }
    }
    return QWidget::eventFilter(watched, event);
}
