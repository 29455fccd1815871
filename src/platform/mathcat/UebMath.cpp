#include "platform/mathcat/UebMath.h"

#include "platform/louis/LouisBridge.h"

#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <pugixml.hpp>
#include <vector>

namespace {

// Cells of the technical rules, in Unicode Braille.
const QChar kSpace(0x2800);
const QChar kNumeric(0x283C); // numeric indicator
const QChar kGrade1(0x2830);  // grade 1 symbol indicator
const QString kGrade1Word = QStringLiteral("\u2830\u2830");
const QString kGrade1Passage = QStringLiteral("\u2830\u2830\u2830");
const QString kGrade1Terminator = QStringLiteral("\u2830\u2804");
const QChar kSuperscript(0x2814); // level indicators
const QChar kSubscript(0x2822);
const QChar kGroupOpen(0x2823); // grouping indicators
const QChar kGroupClose(0x281C);
const QString kFractionOpen = QStringLiteral("\u2837");
const QString kFractionLine = QStringLiteral("\u2828\u280C");
const QString kFractionClose = QStringLiteral("\u283E");
const QChar kNumericFractionLine(0x280C);
const QChar kRootOpen(0x2829);
const QChar kRootClose(0x282C);

// The digits 1 to 9 and 0 are the letters a to j in the numeric mode.
QChar DigitCell(QChar digit)
{
    static const char16_t cells[]
        = {0x281A, 0x2801, 0x2803, 0x2809, 0x2819, 0x2811, 0x280B, 0x281B, 0x2813, 0x280A};
    return QChar(cells[digit.digitValue()]);
}

QString Name(const pugi::xml_node &node)
{
    return QString::fromUtf8(node.name());
}

QString Text(const pugi::xml_node &node)
{
    return QString::fromUtf8(node.child_value()).trimmed();
}

QList<pugi::xml_node> Elements(const pugi::xml_node &node)
{
    QList<pugi::xml_node> list;
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element) {
            list.append(child);
        }
    }
    return list;
}

bool IsDigits(const QString &text)
{
    return !text.isEmpty()
           && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// Signs of comparison (relations, arrows between statements) stand between spaces.
bool IsComparison(const QString &op)
{
    static const QString signs = QStringLiteral("=<>\u2264\u2265\u2260\u2248\u2261\u2192\u21D2"
                                                "\u21D4\u221D\u2245\u223C\u2243\u2254\u2255"
                                                "\u2208\u2209\u220B\u2282\u2283\u2286\u2287"
                                                "\u2190\u2194\u21D0\u27F9\u27FA\u226A\u226B");
    return op.size() == 1 && signs.contains(op.at(0));
}

bool IsOpenBracket(const QString &op)
{
    return op == QLatin1String("(") || op == QLatin1String("[") || op == QLatin1String("{")
           || op == QStringLiteral("\u27E8");
}

bool IsCloseBracket(const QString &op)
{
    return op == QLatin1String(")") || op == QLatin1String("]") || op == QLatin1String("}")
           || op == QStringLiteral("\u27E9");
}

// The large operators whose limits are written as indices.
bool IsLargeOperator(const pugi::xml_node &node)
{
    const QString text = Text(node);
    return (Name(node) == QLatin1String("mo")
            && (text == QStringLiteral("\u2211") || text == QStringLiteral("\u220F")
                || text == QStringLiteral("\u222B") || text == QStringLiteral("\u22C3")
                || text == QStringLiteral("\u22C2")))
           || (Name(node) == QLatin1String("mi") && text == QLatin1String("lim"));
}

// Whether `node` is one item of the rules (what an index indicator applies to without
// grouping): a number, a letter, a fraction, a root, or a bracketed whole.
bool IsItem(const pugi::xml_node &node)
{
    const QString name = Name(node);
    if (name == QLatin1String("mn")) {
        return true;
    }
    if (name == QLatin1String("mi") || name == QLatin1String("mo")) {
        return Text(node).size() == 1;
    }
    if (name == QLatin1String("mfrac") || name == QLatin1String("msqrt")
        || name == QLatin1String("mroot") || name == QLatin1String("mfenced")) {
        return true;
    }
    if (name == QLatin1String("mrow") || name == QLatin1String("mstyle")) {
        const QList<pugi::xml_node> children = Elements(node);
        if (children.size() == 1) {
            return IsItem(children.first());
        }
        return children.size() >= 2 && Name(children.first()) == QLatin1String("mo")
               && IsOpenBracket(Text(children.first()))
               && Name(children.last()) == QLatin1String("mo")
               && IsCloseBracket(Text(children.last()));
    }
    return false;
}

// Whether `cell` is one of the 26 letters (the digits share the cells of a to j).
bool IsLetterCell(QChar cell)
{
    static const QString letters = QStringLiteral("⠁⠃⠉⠙⠑⠋⠛⠓⠊⠚⠅⠇⠍⠝⠕⠏⠟⠗⠎⠞⠥⠧⠺⠭⠽⠵");
    return letters.contains(cell);
}

bool IsNone(const pugi::xml_node &node)
{
    return !node || Name(node) == QLatin1String("none");
}

// The characters that stand for a space in print inside an expression.
bool IsPrintSpace(QChar c)
{
    return c.isSpace() || c == QChar(0x00A0) || (c.unicode() >= 0x2000 && c.unicode() <= 0x200A)
           || c == QChar(0x202F) || c == QChar(0x205F) || c == QChar(0x3000);
}

// The width of an <mspace> in em; named widths as the renderers size them.
double SpaceWidth(const pugi::xml_node &node)
{
    QString width = QString::fromUtf8(node.attribute("width").value()).trimmed();
    static const QHash<QString, double> named{{QStringLiteral("veryverythinmathspace"), 1 / 18.0},
                                              {QStringLiteral("verythinmathspace"), 2 / 18.0},
                                              {QStringLiteral("thinmathspace"), 3 / 18.0},
                                              {QStringLiteral("mediummathspace"), 4 / 18.0},
                                              {QStringLiteral("thickmathspace"), 5 / 18.0},
                                              {QStringLiteral("verythickmathspace"), 6 / 18.0},
                                              {QStringLiteral("veryverythickmathspace"), 7 / 18.0}};
    if (named.contains(width)) {
        return named.value(width);
    }
    double factor = 1;
    if (width.endsWith(QLatin1String("em"))) {
        width.chop(2);
    } else if (width.endsWith(QLatin1String("ex"))) {
        width.chop(2);
        factor = 0.5;
    } else if (width.endsWith(QLatin1String("px")) || width.endsWith(QLatin1String("pt"))) {
        width.chop(2);
        factor = 1 / 16.0;
    } else if (width.endsWith(QLatin1String("mu"))) {
        width.chop(2);
        factor = 1 / 18.0;
    }
    bool ok = false;
    const double value = width.toDouble(&ok);
    return ok ? value * factor : 0;
}

class TUebWriter
{
public:
    explicit TUebWriter(TUebMathTranslator &owner)
        : fOwner(owner)
    {}

    TUebMathTranslator::TResult Finish(const pugi::xml_node &math)
    {
        Node(math);
        while (fOut.endsWith(kSpace)) {
            fOut.chop(1);
        }
        for (auto &range : fRanges) {
            range.first = std::min<int>(range.first, fOut.size());
            range.second = std::min<int>(range.second, fOut.size());
        }
        WriteGrade1Indicators();
        WriteCapitalWords();
        return {fOut, fRanges};
    }

private:
    // What the last cells written were, for the indicators that depend on what they follow.
    enum class TLast { Other, Letter, Digit };

    // Where a grade 1 symbol indicator may be needed, because the symbol at `pos` could be
    // read as a contraction. `beforeLetter`: only when a letter follows the symbol.
    struct TMark
    {
        int pos;
        bool beforeLetter;
    };

    void Node(const pugi::xml_node &node)
    {
        const int start = int(fOut.size());
        const QString name = Name(node);
        if (name == QLatin1String("mn") || name == QLatin1String("mi")) {
            const QString text = Text(node);
            const QString typeform = Typeform(node);
            const bool word = !typeform.isEmpty() && text.size() > 1;
            if (!typeform.isEmpty()) {
                // The symbol indicator of the typeface for one symbol, its word indicator and
                // terminator for more.
                Emit(typeform + (word ? QStringLiteral("\u2802") : QStringLiteral("\u2806")));
            }
            if (name == QLatin1String("mn")) {
                Number(text);
            } else {
                Identifier(text);
            }
            if (word && Elements(node.parent()).last() != node) {
                const TLast last = fLast;
                Emit(typeform + QStringLiteral("\u2804"));
                fLast = last;
            }
        } else if (name == QLatin1String("mo")) {
            Operator(node);
        } else if (name == QLatin1String("mtext") || name == QLatin1String("ms")) {
            Print(QString::fromUtf8(node.child_value()));
        } else if (name == QLatin1String("mfrac")) {
            Fraction(node);
        } else if (name == QLatin1String("msqrt")) {
            Root(node, pugi::xml_node());
        } else if (name == QLatin1String("mroot")) {
            const QList<pugi::xml_node> children = Elements(node);
            if (children.size() == 2) {
                Root(children.at(0), children.at(1));
            }
        } else if (name == QLatin1String("msup") || name == QLatin1String("msub")
                   || name == QLatin1String("msubsup")) {
            Scripts(node, name);
        } else if (name == QLatin1String("mover") || name == QLatin1String("munder")
                   || name == QLatin1String("munderover")) {
            Limits(node, name);
        } else if (name == QLatin1String("mmultiscripts")) {
            MultiScripts(node);
        } else if (name == QLatin1String("mfenced")) {
            Fenced(node);
        } else if (name == QLatin1String("mtable")) {
            Table(node);
        } else if (name == QLatin1String("semantics")) {
            const QList<pugi::xml_node> children = Elements(node);
            if (!children.isEmpty()) {
                Node(children.first());
            }
        } else if (name == QLatin1String("mphantom") || name == QLatin1String("annotation")
                   || name == QLatin1String("annotation-xml") || name == QLatin1String("none")
                   || name == QLatin1String("mprescripts")) {
            // Not shown in print, so not in Braille.
        } else if (name == QLatin1String("mspace")) {
            // A space wide enough to be seen as one between words or a number and its unit
            // is kept; the thin spacing of typesetting is not.
            if (SpaceWidth(node) >= 0.15
                || QString::fromUtf8(node.attribute("linebreak").value())
                       == QLatin1String("newline")) {
                Space();
            }
        } else {
            Children(node);
        }
        const QString id = QString::fromUtf8(node.attribute("id").value());
        if (!id.isEmpty()) {
            fRanges.insert(id, {start, int(fOut.size())});
        }
    }

    // The first cell of the typeform indicators of a bold or script token; empty for the
    // typefaces print uses for every letter (italic, upright).
    static QString Typeform(const pugi::xml_node &node)
    {
        const QString variant = QString::fromUtf8(node.attribute("mathvariant").value());
        if (variant.startsWith(QLatin1String("bold"))) {
            return QStringLiteral("\u2818");
        }
        if (variant == QLatin1String("script")) {
            return QStringLiteral("\u2808");
        }
        return QString();
    }

    void Children(const pugi::xml_node &node)
    {
        for (const pugi::xml_node &child : Elements(node)) {
            Node(child);
        }
    }

    void Emit(const QString &cells)
    {
        fOut += cells;
        fNumeric = false;
        fLast = TLast::Other;
    }

    // A symbol that reads as a contraction after a letter ("in", "en", "with", "ing").
    void EmitAfter(const QString &cells)
    {
        if (fLast == TLast::Letter) {
            fMarks.append({int(fOut.size()), false});
        }
        Emit(cells);
    }

    // A symbol that reads as a contraction before a letter ("of", "sh").
    void EmitBefore(const QString &cells)
    {
        fMarks.append({int(fOut.size()), true});
        Emit(cells);
    }

    void Space()
    {
        if (!fOut.isEmpty() && !fOut.endsWith(kSpace)) {
            fOut += kSpace;
        }
        fNumeric = false;
        fLast = TLast::Other;
    }

    void Number(const QString &text)
    {
        if (!fNumeric) {
            fOut += kNumeric;
        }
        for (QChar c : text) {
            if (c.isDigit()) {
                fOut += DigitCell(c);
            } else if (c == QLatin1Char('.')) {
                fOut += QChar(0x2832);
            } else if (c == QLatin1Char(',')) {
                fOut += QChar(0x2802);
            } else if (IsPrintSpace(c)) {
                fOut += QChar(0x2810); // numeric space inside a long number
            } else {
                fOut += fOwner.LeafBraille(QString(c));
            }
        }
        fNumeric = true;
        fLast = TLast::Digit;
    }

    void Identifier(const QString &text)
    {
        if (text.isEmpty()) {
            return;
        }
        if (text.size() == 1 && text.at(0).isLetter() && text.at(0).unicode() < 128) {
            const QChar letter = text.at(0);
            bool mayStandAlone = false;
            // After a number the letters a to j would read as digits: the indicator ends the
            // numeric mode, and is needed in any grade.
            if (fNumeric && letter >= QLatin1Char('a') && letter <= QLatin1Char('j')) {
                fOut += kGrade1;
            } else {
                const QChar lower = letter.toLower();
                mayStandAlone = lower != QLatin1Char('a') && lower != QLatin1Char('i')
                                && lower != QLatin1Char('o');
            }
            const int start = int(fOut.size());
            Emit(fOwner.LeafBraille(text));
            if (mayStandAlone && fOut.size() > start) {
                fLoneLetters.append(start);
            }
            fLast = TLast::Letter;
            return;
        }
        Emit(fOwner.LeafBraille(text));
        if (text.at(text.size() - 1).isLetter()) {
            fLast = TLast::Letter;
        }
    }

    void Operator(const pugi::xml_node &node)
    {
        QString op = Text(node);
        if (op == QStringLiteral("\u2061")) {
            // Function application: the function name is followed by a space unless a
            // bracket follows.
            const pugi::xml_node next = node.next_sibling();
            if (!(next && Name(next) == QLatin1String("mo") && IsOpenBracket(Text(next)))
                && !(next && IsItem(next) && Name(next) == QLatin1String("mrow"))) {
                Space();
            }
            return;
        }
        if (op == QStringLiteral("\u2062") || op == QStringLiteral("\u2063")
            || op == QStringLiteral("\u2064") || op.isEmpty()) {
            return;
        }
        if (op == QLatin1String(".") && fNumeric) {
            // A decimal point between two parts of one number keeps the numeric mode.
            const pugi::xml_node next = node.next_sibling();
            if (next && Name(next) == QLatin1String("mn") && !Text(next).isEmpty()
                && Text(next).at(0).isDigit()) {
                fOut += QChar(0x2832);
                return;
            }
        }
        if (op == QLatin1String("-")) {
            op = QStringLiteral("\u2212");
        }
        QString cells = fOwner.LeafBraille(op);
        const bool grade1 = cells.size() > 1 && cells.at(0) == kGrade1;
        if (grade1) {
            // The table's own grade 1 indicator (arrows): whether it is needed is decided
            // with the rest of the sequence.
            cells.remove(0, 1);
        }
        // Comparison signs are spaced, but not inside a script, where print sets them tight.
        const bool spaced = IsComparison(op) && fScriptDepth == 0;
        if (spaced) {
            Space();
        }
        if (grade1) {
            fMarks.append({int(fOut.size()), false});
        }
        Emit(cells);
        if (spaced) {
            Space();
        } else if (cells == QStringLiteral("\u282E")
                   || (!cells.isEmpty() && IsLetterCell(cells.back()))) {
            // The integral sign is the cell of "the", and signs such as the sum end in a
            // letter: a level sign after them reads as part of a word.
            fLast = TLast::Letter;
        }
    }

    void Print(const QString &raw)
    {
        if (raw.isEmpty()) {
            return;
        }
        // Print spaces are kept as one space, however many and whatever their width.
        QString text;
        for (QChar c : raw) {
            text += IsPrintSpace(c) ? QChar(QLatin1Char(' ')) : c;
        }
        const bool leading = text.startsWith(QLatin1Char(' '));
        const bool trailing = text.endsWith(QLatin1Char(' '));
        const QString words = text.simplified();
        if (leading) {
            Space();
        }
        if (!words.isEmpty()) {
            QString cells = fOwner.TextBraille(words);
            cells.replace(QLatin1Char(' '), kSpace);
            Emit(cells);
            if (words.at(words.size() - 1).isLetter()) {
                fLast = TLast::Letter;
            }
        }
        if (trailing) {
            Space();
        }
    }

    void Fraction(const pugi::xml_node &node)
    {
        const QList<pugi::xml_node> children = Elements(node);
        if (children.size() != 2) {
            Children(node);
            return;
        }
        const pugi::xml_node &num = children.at(0);
        const pugi::xml_node &den = children.at(1);
        if (Name(num) == QLatin1String("mn") && Name(den) == QLatin1String("mn")
            && IsDigits(Text(num)) && IsDigits(Text(den))) {
            // A numeric fraction is one number: its own numeric indicator, kept across its line.
            fNumeric = false;
            Node(num);
            const int start = int(fOut.size());
            fOut += kNumericFractionLine;
            for (QChar c : Text(den)) {
                fOut += DigitCell(c);
            }
            const QString id = QString::fromUtf8(den.attribute("id").value());
            if (!id.isEmpty()) {
                fRanges.insert(id, {start + 1, int(fOut.size())});
            }
            fNumeric = true;
            fLast = TLast::Digit;
            return;
        }
        EmitBefore(kFractionOpen);
        Node(num);
        Emit(kFractionLine);
        Node(den);
        EmitAfter(kFractionClose);
    }

    void Root(const pugi::xml_node &radicand, const pugi::xml_node &index)
    {
        EmitBefore(QString(kRootOpen));
        if (index) {
            Emit(QString(kSuperscript));
            Script(index);
        }
        if (Name(radicand) == QLatin1String("msqrt")) {
            Children(radicand);
        } else {
            Node(radicand);
        }
        EmitAfter(QString(kRootClose));
    }

    // An index: one item as it is, more in grouping indicators.
    void Script(const pugi::xml_node &node)
    {
        ++fScriptDepth;
        if (IsItem(node)) {
            Node(node);
        } else {
            Emit(QString(kGroupOpen));
            Node(node);
            Emit(QString(kGroupClose));
        }
        --fScriptDepth;
        // What follows a script is back on the base line: a number there starts anew.
        fNumeric = false;
    }

    void Level(QChar sign, const pugi::xml_node &script)
    {
        EmitAfter(QString(sign));
        Script(script);
    }

    void Scripts(const pugi::xml_node &node, const QString &name)
    {
        const QList<pugi::xml_node> children = Elements(node);
        if (children.isEmpty()) {
            return;
        }
        Node(children.at(0));
        const bool under = name == QLatin1String("msub");
        const bool both = name == QLatin1String("msubsup");
        if (children.size() >= 2) {
            Level(under || both ? kSubscript : kSuperscript, children.at(1));
        }
        if (both && children.size() >= 3) {
            Level(kSuperscript, children.at(2));
        }
    }

    // Scripts set directly above or below their base (limits, accents): the directly-above
    // and directly-below indicators, below before above. A bar over a single item is the
    // line-over modifier after it.
    void Limits(const pugi::xml_node &node, const QString &name)
    {
        const QList<pugi::xml_node> children = Elements(node);
        if (children.isEmpty()) {
            return;
        }
        const pugi::xml_node base = children.at(0);
        const bool over = name == QLatin1String("mover");
        if (over && children.size() == 2 && Name(children.at(1)) == QLatin1String("mo")
            && (Text(children.at(1)) == QStringLiteral("\u00AF")
                || Text(children.at(1)) == QStringLiteral("\u203E")
                || Text(children.at(1)) == QStringLiteral("\u0305")
                || Text(children.at(1)) == QLatin1String("_"))) {
            Script(base);
            Emit(QStringLiteral("\u2831"));
            return;
        }
        Node(base);
        if (children.size() >= 2) {
            Emit(over ? QStringLiteral("\u2810\u2814") : QStringLiteral("\u2810\u2822"));
            Script(children.at(1));
        }
        if (name == QLatin1String("munderover") && children.size() >= 3) {
            Emit(QStringLiteral("\u2810\u2814"));
            Script(children.at(2));
        }
    }

    // Scripts before the base are written before it, subscript first.
    void MultiScripts(const pugi::xml_node &node)
    {
        const QList<pugi::xml_node> children = Elements(node);
        if (children.isEmpty()) {
            return;
        }
        QList<pugi::xml_node> post;
        QList<pugi::xml_node> pre;
        bool prescripts = false;
        for (int i = 1; i < children.size(); ++i) {
            if (Name(children.at(i)) == QLatin1String("mprescripts")) {
                prescripts = true;
            } else {
                (prescripts ? pre : post).append(children.at(i));
            }
        }
        auto pairs = [this](const QList<pugi::xml_node> &list, bool before) {
            for (int i = 0; i < list.size(); i += 2) {
                for (int k = 0; k < 2 && i + k < list.size(); ++k) {
                    const pugi::xml_node &script = list.at(i + k);
                    if (IsNone(script)) {
                        continue;
                    }
                    const QChar sign = k == 0 ? kSubscript : kSuperscript;
                    if (before) {
                        // At the start of a word a level sign alone reads as a word.
                        fMarks.append({int(fOut.size()), false});
                        Emit(QString(sign));
                        Script(script);
                    } else {
                        Level(sign, script);
                    }
                }
            }
        };
        pairs(pre, true);
        Node(children.at(0));
        pairs(post, false);
    }

    void Fenced(const pugi::xml_node &node)
    {
        const pugi::xml_attribute openAttr = node.attribute("open");
        const pugi::xml_attribute closeAttr = node.attribute("close");
        const pugi::xml_attribute separatorsAttr = node.attribute("separators");
        const QString open = openAttr ? QString::fromUtf8(openAttr.value()) : QStringLiteral("(");
        const QString close
            = closeAttr ? QString::fromUtf8(closeAttr.value()) : QStringLiteral(")");
        const QString separators = separatorsAttr
                                       ? QString::fromUtf8(separatorsAttr.value()).remove(' ')
                                       : QStringLiteral(",");
        if (!open.isEmpty()) {
            Emit(fOwner.LeafBraille(open));
        }
        const QList<pugi::xml_node> children = Elements(node);
        for (int i = 0; i < children.size(); ++i) {
            if (i > 0 && !separators.isEmpty()) {
                Emit(
                    fOwner.LeafBraille(separators.at(std::min<int>(i - 1, separators.size() - 1))));
            }
            Node(children.at(i));
        }
        if (!close.isEmpty()) {
            Emit(fOwner.LeafBraille(close));
        }
    }

    // A matrix written linearly: each row in grouping indicators, its entries set apart by a
    // space, since a row cannot stand on a line of its own inside a line of text.
    void Table(const pugi::xml_node &node)
    {
        for (const pugi::xml_node &row : Elements(node)) {
            const int rowStart = int(fOut.size());
            Emit(QString(kGroupOpen));
            bool first = true;
            for (const pugi::xml_node &cell : Elements(row)) {
                if (Name(cell) != QLatin1String("mtd")) {
                    continue; // a row label of an mlabeledtr is not an entry
                }
                if (!first) {
                    Space();
                }
                first = false;
                const int cellStart = int(fOut.size());
                Children(cell);
                const QString id = QString::fromUtf8(cell.attribute("id").value());
                if (!id.isEmpty()) {
                    fRanges.insert(id, {cellStart, int(fOut.size())});
                }
            }
            Emit(QString(kGroupClose));
            const QString id = QString::fromUtf8(row.attribute("id").value());
            if (!id.isEmpty()) {
                fRanges.insert(id, {rowStart, int(fOut.size())});
            }
        }
    }

    // Puts `cells` in at `pos`. A node's cells grow when the insertion falls inside them or at
    // their start; a node ending at `pos` is left as it is.
    void Insert(int pos, const QString &cells)
    {
        fOut.insert(pos, cells);
        const int n = int(cells.size());
        for (auto &range : fRanges) {
            if (range.first > pos) {
                range.first += n;
            }
            if (range.second > pos) {
                range.second += n;
            }
        }
    }

    void Remove(int pos, int n)
    {
        fOut.remove(pos, n);
        for (auto &range : fRanges) {
            range.first = range.first >= pos + n ? range.first - n : std::min(range.first, pos);
            range.second = range.second >= pos + n ? range.second - n : std::min(range.second, pos);
        }
    }

    // The grade 1 indicators, chosen per symbols-sequence (the cells between spaces) as the
    // technical rules choose them: none where no symbol could be read as a contraction, the
    // symbol indicator before the one symbol that could, the word indicator at the start of a
    // sequence with more than one, and the passage indicator with its terminator when three
    // or more sequences of the expression need grade 1.
    void WriteGrade1Indicators()
    {
        QList<int> needs;
        for (const TMark &mark : fMarks) {
            if (mark.pos >= fOut.size()) {
                continue;
            }
            if (mark.beforeLetter
                && (mark.pos + 1 >= fOut.size() || !IsLetterCell(fOut.at(mark.pos + 1)))) {
                continue;
            }
            needs.append(mark.pos);
        }
        // A letter standing alone (between spaces, or the whole expression) could be a word.
        for (int start : fLoneLetters) {
            int letter = start;
            if (letter < fOut.size() && fOut.at(letter) == QChar(0x2820)) {
                ++letter; // a capital's sign comes first
            }
            const int end = letter + 1;
            if (end > fOut.size() || !IsLetterCell(fOut.at(letter))) {
                continue;
            }
            // Punctuation after the letter (a comma, semicolon, colon or full stop ending the
            // sequence) leaves it standing alone.
            static const QString closing = QStringLiteral("\u2802\u2806\u2812\u2832");
            const auto spaceOrEnd
                = [this](int at) { return at >= fOut.size() || fOut.at(at) == kSpace; };
            const bool before = start == 0 || fOut.at(start - 1) == kSpace;
            const bool after
                = spaceOrEnd(end) || (closing.contains(fOut.at(end)) && spaceOrEnd(end + 1));
            if (before && after) {
                needs.append(start);
            }
        }
        std::sort(needs.begin(), needs.end());
        needs.erase(std::unique(needs.begin(), needs.end()), needs.end());
        if (needs.isEmpty()) {
            return;
        }

        struct TSequence
        {
            int start;
            int end;
            QList<int> needs;
        };
        QList<TSequence> sequences;
        int start = 0;
        for (int i = 0; i <= fOut.size(); ++i) {
            if (i == fOut.size() || fOut.at(i) == kSpace) {
                TSequence sequence{start, i, {}};
                for (int pos : needs) {
                    if (pos >= start && pos < i) {
                        sequence.needs.append(pos);
                    }
                }
                if (!sequence.needs.isEmpty()) {
                    sequences.append(sequence);
                }
                start = i + 1;
            }
        }
        if (sequences.size() >= 3) {
            const int first = sequences.first().start;
            const int last = sequences.last().end;
            // The terminator belongs to the nodes that end with the passage.
            QList<QString> keys;
            for (auto it = fRanges.cbegin(); it != fRanges.cend(); ++it) {
                if (it->second == last) {
                    keys.append(it.key());
                }
            }
            Insert(last, kGrade1Terminator);
            for (const QString &key : keys) {
                fRanges[key].second = last + int(kGrade1Terminator.size());
            }
            Insert(first, kGrade1Passage);
            return;
        }
        for (qsizetype i = sequences.size() - 1; i >= 0; --i) {
            const TSequence &sequence = sequences.at(i);
            if (sequence.needs.size() == 1) {
                Insert(sequence.needs.first(), QString(kGrade1));
            } else {
                Insert(sequence.start, kGrade1Word);
            }
        }
    }

    // Two or more capitals in a row take the capitals word indicator in place of a sign each,
    // and its terminator when small letters follow in the same sequence.
    void WriteCapitalWords()
    {
        const QChar capital(0x2820);
        for (int i = 0; i + 1 < fOut.size(); ++i) {
            if (fOut.at(i) != capital || !IsLetterCell(fOut.at(i + 1))
                || (i > 0 && fOut.at(i - 1) == capital)) {
                continue;
            }
            int count = 1;
            int j = i + 2;
            while (j + 1 < fOut.size() && fOut.at(j) == capital && IsLetterCell(fOut.at(j + 1))) {
                ++count;
                j += 2;
            }
            if (count < 2) {
                continue;
            }
            // Drop the sign of every letter after the first, back to front.
            for (int k = count - 1; k >= 1; --k) {
                Remove(i + 2 * k, 1);
            }
            Insert(i + 1, QString(capital));
            const int end = i + 2 + count;
            if (end < fOut.size() && IsLetterCell(fOut.at(end))) {
                Insert(end, QStringLiteral("\u2820\u2804"));
            }
            i = end - 1;
        }
    }

    TUebMathTranslator &fOwner;
    QString fOut;
    QHash<QString, QPair<int, int>> fRanges;
    bool fNumeric = false;
    TLast fLast = TLast::Other;
    int fScriptDepth = 0;
    QList<TMark> fMarks;
    QList<int> fLoneLetters;
};

} // namespace

TUebMathTranslator::TResult TUebMathTranslator::Translate(const pugi::xml_node &math)
{
    TUebWriter writer(*this);
    return writer.Finish(math);
}

namespace {

// The Braille of print text by one liblouis table. A character the table does not know
// becomes the first transcriber-defined symbol, never an escape in cells of eight dots.
QString Louis(const char *tables, const QString &text)
{
    static QSet<QByteArray> prepared;
    const QByteArray list(tables);
    if (!prepared.contains(list)) {
        LouisBridgeAddRule(list, QByteArrayLiteral("undefined 4-3456"));
        prepared.insert(list);
    }
    return LouisBridgeTranslateFiles(list, text, false).text;
}

} // namespace

QString TUebMathTranslator::LeafBraille(const QString &text)
{
    const auto cached = fLeafCache.constFind(text);
    if (cached != fLeafCache.constEnd()) {
        return *cached;
    }
    // Leaf text of UEB math is UEB grade 1 whatever the document's own table is.
    const QString cells = Louis("unicode.dis,en-ueb-g1.ctb", text);
    fLeafCache.insert(text, cells);
    return cells;
}

QString TUebMathTranslator::TextBraille(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("\\p{L}{2}"));
    if (!word.match(text).hasMatch()) {
        return LeafBraille(text);
    }
    return Louis("unicode.dis,en-ueb-g2.ctb", text);
}
