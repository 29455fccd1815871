#pragma once

#include <QList>
#include <QString>

// The atoms of an equation's LaTeX in source order: leaves (a letter, a digit, an operator, a
// symbol or a function name) and the structures that hold them (fractions, roots, scripts,
// fences, braced lists, empty slots). Plain text work: nothing is rendered or checked.
struct TMathAtom
{
    enum TKind { akLeaf, akFraction, akRoot, akScript, akFence, akList, akPlaceholder };

    TKind Kind = akLeaf;
    int Start = 0;  // in the LaTeX text
    int Length = 0; // of its own source (a structure: its command or sign only)
    QString Text;   // its own source
    // How many characters a reader walking the equation character by character stops at in
    // this leaf: the letters of a function name, else one.
    int Stops = 1;

    bool IsLeaf() const { return Kind == akLeaf; }
    bool operator==(const TMathAtom &other) const = default;
};

QList<TMathAtom> MathAtoms(const QString &latex);
// The leaves alone, in source order.
QList<TMathAtom> MathLeafAtoms(const QString &latex);
