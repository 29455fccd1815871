#include "platform/mathcat/UebMath.h"

#include "platform/louis/LouisBridge.h"

#include <QList>
#include <algorithm>
#include <pugixml.hpp>
#include <vector>

namespace {

// Cells of the technical rules, in Unicode Braille.
const QChar kSpace(0x2800);
const QChar kNumeric(0x283C);     // numeric indicator
const QChar kGrade1(0x2830);      // grade 1 symbol indicator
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

// Signs of comparison stand between spaces.
bool IsComparison(const QString &op)
{
    static const QString signs = QStringLiteral("=<>\u2264\u2265\u2260\u2248\u2261\u2192\u21D2"
                                                "\u21D4\u221D\u2245\u223C\u2243\u2254\u2255");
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
        MarkLoneLetters();
        return {fOut, fRanges};
    }

private:
    void Node(const pugi::xml_node &node)
    {
        const int start = int(fOut.size());
        const QString name = Name(node);
        if (name == QLatin1String("mn")) {
            Number(Text(node));
        } else if (name == QLatin1String("mi")) {
            Identifier(Text(node));
        } else if (name == QLatin1String("mo")) {
            Operator(node);
        } else if (name == QLatin1String("mtext") || name == QLatin1String("ms")) {
            Print(Text(node));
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
                   || name == QLatin1String("msubsup") || name == QLatin1String("mover")
                   || name == QLatin1String("munder") || name == QLatin1String("munderover")) {
            Scripts(node, name);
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
                   || name == QLatin1String("annotation-xml")) {
            // Not shown in print, so not in Braille.
        } else if (name == QLatin1String("mspace")) {
            // Print spacing carries no meaning here.
        } else {
            Children(node);
        }
        const QString id = QString::fromUtf8(node.attribute("id").value());
        if (!id.isEmpty()) {
            fRanges.insert(id, {start, int(fOut.size())});
        }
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
    }

    void Space()
    {
        if (!fOut.isEmpty() && !fOut.endsWith(kSpace)) {
            fOut += kSpace;
        }
        fNumeric = false;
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
            } else if (c.isSpace() || c == QChar(0x2009)) {
                fOut += QChar(0x2810); // numeric space inside a long number
            } else {
                fOut += fOwner.LeafBraille(QString(c));
            }
        }
        fNumeric = true;
    }

    void Identifier(const QString &text)
    {
        if (text.isEmpty()) {
            return;
        }
        if (text.size() == 1 && text.at(0).isLetter() && text.at(0).unicode() < 128) {
            const QChar letter = text.at(0);
            bool mayStandAlone = false;
            // After a number the letters a to j would read as digits.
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
                fLoneLetters.append({start, int(fOut.size())});
            }
            return;
        }
        Emit(fOwner.LeafBraille(text));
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
        if (op == QStringLiteral("\u2062") || op == QStringLiteral("\u2063") || op.isEmpty()) {
            return;
        }
        if (op == QLatin1String("-")) {
            op = QStringLiteral("\u2212");
        }
        if (IsComparison(op)) {
            Space();
            Emit(fOwner.LeafBraille(op));
            Space();
            return;
        }
        Emit(fOwner.LeafBraille(op));
    }

    void Print(const QString &text)
    {
        if (text.isEmpty()) {
            return;
        }
        QString cells = fOwner.LeafBraille(text);
        cells.replace(QLatin1Char(' '), kSpace);
        Emit(cells);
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
            return;
        }
        Emit(kFractionOpen);
        Node(num);
        Emit(kFractionLine);
        Node(den);
        Emit(kFractionClose);
    }

    void Root(const pugi::xml_node &radicand, const pugi::xml_node &index)
    {
        Emit(QString(kRootOpen));
        if (index) {
            Emit(QString(kSuperscript));
            Script(index);
        }
        if (Name(radicand) == QLatin1String("msqrt")) {
            Children(radicand);
        } else {
            Node(radicand);
        }
        Emit(QString(kRootClose));
    }

    // An index: one item as it is, more in grouping indicators.
    void Script(const pugi::xml_node &node)
    {
        if (IsItem(node)) {
            Node(node);
            return;
        }
        Emit(QString(kGroupOpen));
        Node(node);
        Emit(QString(kGroupClose));
    }

    void Scripts(const pugi::xml_node &node, const QString &name)
    {
        const QList<pugi::xml_node> children = Elements(node);
        if (children.isEmpty()) {
            return;
        }
        Node(children.at(0));
        const bool under = name == QLatin1String("msub") || name == QLatin1String("munder");
        const bool both = name == QLatin1String("msubsup") || name == QLatin1String("munderover");
        if (children.size() >= 2) {
            Emit(QString(under || both ? kSubscript : kSuperscript));
            Script(children.at(1));
        }
        if (both && children.size() >= 3) {
            Emit(QString(kSuperscript));
            Script(children.at(2));
        }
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

    // A single letter standing alone (between spaces, or the whole expression) takes the
    // grade 1 indicator, since it could read as a word.
    void MarkLoneLetters()
    {
        for (qsizetype i = fLoneLetters.size() - 1; i >= 0; --i) {
            const auto [start, end] = fLoneLetters.at(i);
            if (end <= start) {
                continue;
            }
            const bool before = start == 0 || fOut.at(start - 1) == kSpace;
            const bool after = end >= fOut.size() || fOut.at(end) == kSpace;
            if (!before || !after) {
                continue;
            }
            fOut.insert(start, kGrade1);
            for (auto &range : fRanges) {
                if (range.first > start) {
                    ++range.first;
                }
                if (range.second > start) {
                    ++range.second;
                }
            }
        }
    }

    TUebMathTranslator &fOwner;
    QString fOut;
    QHash<QString, QPair<int, int>> fRanges;
    bool fNumeric = false;
    QList<QPair<int, int>> fLoneLetters;
};

} // namespace

TUebMathTranslator::TResult TUebMathTranslator::Translate(const pugi::xml_node &math)
{
    TUebWriter writer(*this);
    return writer.Finish(math);
}

QString TUebMathTranslator::LeafBraille(const QString &text)
{
    const auto cached = fLeafCache.constFind(text);
    if (cached != fLeafCache.constEnd()) {
        return *cached;
    }
    // Leaf text of UEB math is UEB grade 1 whatever the document's own table is.
    const QString cells
        = LouisBridgeTranslateFiles(QByteArrayLiteral("unicode.dis,en-ueb-g1.ctb"), text, false)
              .text;
    fLeafCache.insert(text, cells);
    return cells;
}
