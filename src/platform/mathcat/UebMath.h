#pragma once

#include <QHash>
#include <QPair>
#include <QString>

namespace pugi {
class xml_node;
}

// Unified English Braille of an equation from its canonical MathML (every element with an
// "id"), written from the technical rules of the code: the numeric indicator and where it
// ends, grade 1 and capital indicators, Greek letters, operation and comparison signs,
// numeric and general fractions, indices and subscripts with grouping, roots, brackets and
// function names, limits, pre-scripts and the spacing of print. The print symbols of leaves
// come from liblouis (en-ueb-g1). Unicode Braille out; the cells of every element are recorded
// by its id.
class TUebMathTranslator
{
public:
    struct TResult
    {
        QString Cells;
        // Each element id -> [first cell, one past the last cell) of its Braille.
        QHash<QString, QPair<int, int>> Ranges;
    };

    // `math` is the <math> element. An empty result when the expression has no content.
    TResult Translate(const pugi::xml_node &math);

    // The grade 1 Braille of print text by liblouis; empty when liblouis cannot translate it.
    QString LeafBraille(const QString &text);
    // Words of print inside an expression: contracted (grade 2) when they hold a word of two
    // or more letters, since they read as text; otherwise as LeafBraille().
    QString TextBraille(const QString &text);

private:
    QHash<QString, QString> fLeafCache;
};
