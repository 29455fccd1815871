#pragma once

#include "platform/math/MathAtoms.h"

#include <QString>
#include <QWidget>
#include <functional>

class QLineEdit;
class TMathControl;

// The math editor's equation: a one-line LaTeX source field whose caret moves atom by atom
// (Left and Right), above the drawn equation with the caret's atom in the highlight colour.
// Structural edits are LaTeX edits of the source. It only edits; speech is its owner's.
class TMathEditControl : public QWidget
{
    Q_OBJECT

public:
    enum TCopyFormat { cfText, cfLatex, cfMathML, cfSvg, cfBitmap };

    explicit TMathEditControl(QWidget *parent = nullptr);

    // Replaces the equation; the caret goes to the start and the editor counts as unchanged.
    void LoadLatex(const QString &latex);
    // The LaTeX as written, or on one line (the inline form).
    QString Latex(bool inlineForm = false) const;
    // The MathML of the equation; empty when the math service cannot make it.
    QString MathML() const;
    bool Modified() const { return fModified; }
    void SetModified(bool modified) { fModified = modified; }

    int Caret() const;
    void SetCaret(int position);
    void CaretToStart() { SetCaret(0); }
    // Moves the caret to the next atom; false when it is at the end already.
    bool StepRight();
    bool StepLeft();
    // The atom at the caret (starting there, or holding it); false when there is none.
    bool AtomAtCaret(TMathAtom &atom) const;

    qreal Zoom() const;
    void SetZoom(qreal zoom);
    bool Display() const;
    void SetDisplay(bool display);
    void SetHighlightColor(const QColor &color);

    // Edits of the source, each one step of its undo.
    void InsertLatex(const QString &text);                  // replaces the selection
    void Wrap(const QString &before, const QString &after); // around the selection
    void Group();                                           // braces around the selection
    void Ungroup(); // removes the braces of the group at the caret
    void InsertMatrix(int rows, int columns);
    void Undo();
    void Redo();
    void Cut();
    void Copy();
    void Paste();
    void SelectAll();
    // Puts the equation on the clipboard in one format.
    void CopyAs(TCopyFormat format) const;

    // The source field (its accessible name is the editor's caption) and the drawing.
    QLineEdit *Source() const { return fSource; }
    TMathControl *View() const { return fView; }
    void SetCaption(const QString &caption);

    void SetOnChange(std::function<void()> handler) { fOnChange = std::move(handler); }
    // After a key is released in the source field, with its Qt key code.
    void SetOnKeyUp(std::function<void(int key)> handler) { fOnKeyUp = std::move(handler); }
    void SetOnEnter(std::function<void()> handler) { fOnEnter = std::move(handler); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SourceChanged();
    void UpdateView();

    QLineEdit *fSource = nullptr;
    TMathControl *fView = nullptr;
    bool fModified = false;
    bool fLoading = false;
    QColor fHighlight = Qt::blue;
    std::function<void()> fOnChange;
    std::function<void(int key)> fOnKeyUp;
    std::function<void()> fOnEnter;
};
