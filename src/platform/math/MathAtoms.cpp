/*
 * Cuts a LaTeX string into a flat list of atoms in one pass from left to right. MathAtoms looks at
 * the character at its index, appends an atom or skips, and moves the index past what it used, so
 * atoms come in rising Start order and do not overlap. A structure gives just its command or sign;
 * what it holds follows as further atoms, except for a placeholder, whose braces are skipped. Code
 * that steps a caret through the text relies on this order.
 */
#include "platform/math/MathAtoms.h"

#include <QSet>
#include <algorithm>

namespace {

// Decides only the Stops of a leaf: a command missing here, such as \alpha, still becomes a leaf,
// but with one stop.
const QSet<QString> &FunctionNames()
{
    static const QSet<QString> names{
        "sin",  "cos",  "tan", "cot", "sec", "csc", "arcsin", "arccos", "arctan", "sinh",
        "cosh", "tanh", "log", "ln",  "lg",  "exp", "lim",    "max",    "min",    "sup",
        "inf",  "det",  "gcd", "deg", "dim", "ker", "arg",    "Pr",     "hom",    "mod"};
    return names;
}

// Commands that only space or align, or name an environment: no atom.
const QSet<QString> &SilentCommands()
{
    static const QSet<QString> names{"quad",   "qquad",    "displaystyle", "textstyle",
                                     "limits", "nolimits", "color",        "end"};
    return names;
}

TMathAtom Atom(TMathAtom::TKind kind, const QString &latex, int start, int length, int stops = 1)
{
    TMathAtom atom;
    atom.Kind = kind;
    atom.Start = start;
    atom.Length = length;
    atom.Text = latex.mid(start, length);
    atom.Stops = stops;
    return atom;
}

// Skips a braced argument that names something ({matrix} after \begin); returns the place
// after it.
int SkipBraced(const QString &latex, int i)
{
    // Without a brace right at i nothing is skipped, so a command lacking its argument does not
    // swallow the text after it.
    if (i >= latex.size() || latex.at(i) != QLatin1Char('{')) {
        return i;
    }
    // Nested braces are counted: {a{b}c} from 0 gives 7. An argument that is not closed runs to
    // the end of the text, which also ends the loop in MathAtoms.
    int depth = 0;
    for (; i < latex.size(); ++i) {
        if (latex.at(i) == QLatin1Char('{')) {
            ++depth;
        } else if (latex.at(i) == QLatin1Char('}') && --depth == 0) {
            return i + 1;
        }
    }
    return i;
}

} // namespace

QList<TMathAtom> MathAtoms(const QString &latex)
{
    QList<TMathAtom> atoms;
    QSet<int> silent; // the brackets around a root's index
    const int n = int(latex.size());
    int i = 0;
    while (i < n) {
        const QChar c = latex.at(i);
        if (c.isSpace() || c == QLatin1Char('}') || c == QLatin1Char('&') || silent.contains(i)) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('{')) {
            atoms.append(Atom(TMathAtom::akList, latex, i, 1));
            ++i;
            continue;
        }
        if (c == QLatin1Char('^') || c == QLatin1Char('_')) {
            atoms.append(Atom(TMathAtom::akScript, latex, i, 1));
            ++i;
            continue;
        }
        if (c != QLatin1Char('\\')) {
            atoms.append(Atom(TMathAtom::akLeaf, latex, i, 1));
            ++i;
            continue;
        }
        // A command: a word of letters, or one sign (\{, \, and the line break \\).
        int end = i + 1;
        while (end < n && latex.at(end).isLetter()) {
            ++end;
        }
        if (end == i + 1) {
            const QChar sign = end < n ? latex.at(end) : QChar();
            const bool symbol = sign == QLatin1Char('{') || sign == QLatin1Char('}')
                                || sign == QLatin1Char('|') || sign == QLatin1Char('#')
                                || sign == QLatin1Char('%') || sign == QLatin1Char('$');
            if (symbol) {
                atoms.append(Atom(TMathAtom::akLeaf, latex, i, 2));
            }
            // Steps over both characters, so the second backslash of a line break does not start a
            // command. A lone backslash at the end has no sign after it, and the minimum then
            // keeps i at n.
            i = std::min(n, end + 1);
            continue;
        }
        const QString word = latex.mid(i + 1, end - i - 1);
        if (word == QLatin1String("frac") || word == QLatin1String("dfrac")
            || word == QLatin1String("tfrac") || word == QLatin1String("binom")) {
            atoms.append(Atom(TMathAtom::akFraction, latex, i, end - i));
        } else if (word == QLatin1String("sqrt")) {
            atoms.append(Atom(TMathAtom::akRoot, latex, i, end - i));
            // In \sqrt[3]{x} the brackets at 5 and 7 become silent, which leaves the root, the
            // leaf 3, the list and the leaf x. Brackets elsewhere stay ordinary leaves.
            if (end < n && latex.at(end) == QLatin1Char('[')) {
                silent.insert(end);
                const int close = int(latex.indexOf(QLatin1Char(']'), end));
                if (close > end) {
                    silent.insert(close);
                }
            }
        } else if (word == QLatin1String("left") || word == QLatin1String("right")) {
            // A delimiter written directly after the command comes out as its own leaf, starting
            // exactly where the fence ends; TMathEditControl::UpdateView finds it by that.
            atoms.append(Atom(TMathAtom::akFence, latex, i, end - i));
        } else if (word == QLatin1String("placeholder")) {
            atoms.append(Atom(TMathAtom::akPlaceholder, latex, i, end - i));
            // Text inside the slot's braces yields no atoms, though Length still covers the
            // command alone.
            end = SkipBraced(latex, end);
        } else if (word == QLatin1String("begin")) {
            end = SkipBraced(latex, end);
        } else if (FunctionNames().contains(word)) {
            // For \sin the Length is 4, with the backslash, but Stops is 3.
            atoms.append(Atom(TMathAtom::akLeaf, latex, i, end - i, int(word.size())));
        } else if (word.startsWith(QLatin1String("math")) || word == QLatin1String("text")
                   || word == QLatin1String("operatorname") || word == QLatin1String("boldsymbol")
                   || SilentCommands().contains(word)) {
            // Styles wrap their argument, whose atoms follow; spacing and colour say nothing.
            if (word == QLatin1String("color") || word == QLatin1String("end")) {
                // The argument is a name; left in place, its letters would come out as leaves.
                end = SkipBraced(latex, end);
            }
        } else {
            atoms.append(Atom(TMathAtom::akLeaf, latex, i, end - i));
        }
        i = end;
    }
    return atoms;
}

QList<TMathAtom> MathLeafAtoms(const QString &latex)
{
    QList<TMathAtom> leaves;
    for (const TMathAtom &atom : MathAtoms(latex)) {
        if (atom.IsLeaf()) {
            leaves.append(atom);
        }
    }
    return leaves;
}
