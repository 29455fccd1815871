#pragma once

#include "platform/math/MathControl.h"
#include "platform/math/MathEquation.h"

#include <QColor>
#include <QString>
#include <functional>
#include <pugixml.hpp>

class TMathCat;

// The speech and the Braille of a place reached in an equation.
using TGetItemEvent
    = std::function<void(QObject *sender, const QString &spokenText, const QString &brailleText)>;

// One equation of a document, walked part by part with the math reader's navigation keys: the
// part reached is drawn in the highlight colour, and its speech and Braille are handed to
// OnGetItem. The highlight lives only in the view's copy of the reader's MathML (every
// element with an "id"); the document's equation is never changed. Without a reader, keys do
// nothing.
class TMathView : public TMathControl
{
    Q_OBJECT

public:
    explicit TMathView(QWidget *parent = nullptr);

    // Loads a LaTeX equation: the same text as now loaded does nothing; otherwise it is read
    // (`index`, `error` and `position` are the reader's error code, text and place) and given
    // to the math reader, whose first reading goes to OnGetItem. Returns whether it read.
    bool LoadFromLatex(const QString &text, int &index, QString &error, int &position);
    bool LoadFromMathML(const QString &mathML, QString &error);

    const QColor &HighLightColor() const { return fHighLightColor; }
    void SetHighLightColor(const QColor &color) { fHighLightColor = color; }
    TMathCat *MathCatEngine() const { return fMathCatEngine; }
    void SetMathCatEngine(TMathCat *engine) { fMathCatEngine = engine; } // not owned
    const TGetItemEvent &OnGetItem() const { return fOnGetItem; }
    void SetOnGetItem(TGetItemEvent handler) { fOnGetItem = std::move(handler); }

    // The id of the element that carries the highlight; empty before the first key.
    const QString &SelectedId() const { return selID; }
    // The reader's MathML with the highlight, as drawn.
    QString HighlightedMathML() const;
    // The element below the root whose "id" is `id`, depth first; null when none.
    pugi::xml_node FindNodeById(const QString &id) const;
    // The highlight colour as the MathML names it: "Red", "Blue", else its #rrggbb.
    static QString ColorName(const QColor &color);

protected:
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void AfterLoad(const QString &mathML);

    pugi::xml_document xmlDoc;
    QString selID;
    QColor fHighLightColor = Qt::blue;
    TMathCat *fMathCatEngine = nullptr;
    TGetItemEvent fOnGetItem;
    TMathEquation fEquation;
    QString fLoadedLatex;
};
