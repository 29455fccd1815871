#include "platform/mathcat/NemethRules.h"

#include <QList>
#include <QRegularExpression>
#include <pugixml.hpp>

namespace {

const QChar kSpace(0x2800);
const QChar kMultipurpose(0x2810);
const QChar kPlus(0x282C);
const QChar kMinus(0x2824);

QString Text(const pugi::xml_node &node)
{
    return QString::fromUtf8(node.child_value()).trimmed();
}

// The operators of the expression in reading order.
void CollectOperators(const pugi::xml_node &node, QStringList &out)
{
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        if (QLatin1String(child.name()) == QLatin1String("mo")) {
            QString op = Text(child);
            if (op == QLatin1String("-")) {
                op = QStringLiteral("\u2212");
            }
            out.append(op);
        } else if (QLatin1String(child.name()) == QLatin1String("mi")
                   || QLatin1String(child.name()) == QLatin1String("mn")
                   || QLatin1String(child.name()) == QLatin1String("mtext")) {
            out.append(QString()); // a leaf between operators breaks a pair
        } else {
            CollectOperators(child, out);
        }
    }
}

// For each plus-minus pair of cells in the Braille, in order: whether print has two signs
// there (true) or the one sign plus-or-minus / minus-or-plus (false).
QList<bool> SignPairs(const pugi::xml_node &math)
{
    QStringList ops;
    CollectOperators(math, ops);
    QList<bool> pairs;
    const QString plus = QStringLiteral("+");
    const QString minus = QStringLiteral("\u2212");
    for (int i = 0; i < ops.size(); ++i) {
        if (ops.at(i) == QStringLiteral("\u00B1") || ops.at(i) == QStringLiteral("\u2213")) {
            pairs.append(false);
        } else if (i + 1 < ops.size()
                   && ((ops.at(i) == plus && ops.at(i + 1) == minus)
                       || (ops.at(i) == minus && ops.at(i + 1) == plus))) {
            pairs.append(true);
            ++i;
        }
    }
    return pairs;
}

void SeparateAdjacentSigns(QString &cells, const pugi::xml_node &math)
{
    const QList<bool> pairs = SignPairs(math);
    QList<int> positions;
    for (int i = 0; i + 1 < cells.size(); ++i) {
        if ((cells.at(i) == kPlus && cells.at(i + 1) == kMinus)
            || (cells.at(i) == kMinus && cells.at(i + 1) == kPlus)) {
            positions.append(i + 1);
            ++i;
        }
    }
    if (positions.size() != pairs.size()) {
        return; // the cells and the print do not match up: leave them as they are
    }
    for (qsizetype k = positions.size() - 1; k >= 0; --k) {
        if (pairs.at(k)) {
            cells.insert(positions.at(k), kMultipurpose);
        }
    }
}

void WriteModAsAWord(QString &cells)
{
    static const QString spelled = QStringLiteral("⠍⠐⠕⠐⠙");
    static const QString word = QStringLiteral("⠍⠕⠙");
    qsizetype at = 0;
    while ((at = cells.indexOf(spelled, at)) >= 0) {
        QString replacement = word;
        const qsizetype end = at + spelled.size();
        if (end < cells.size() && cells.at(end) != kSpace) {
            replacement.append(kSpace);
        }
        if (at > 0 && cells.at(at - 1) != kSpace) {
            replacement.prepend(kSpace);
        }
        cells.replace(at, spelled.size(), replacement);
        at += replacement.size();
    }
}

void PrimesBeforeSuperscript(QString &cells)
{
    // superscript indicator, primes, then a numeric indicator the primes made necessary
    static const QRegularExpression prime(QStringLiteral("⠘(⠄+)⠼?(?=[^⠀])"));
    cells.replace(prime, QStringLiteral("\\1⠘"));
}

bool IsLetterCell(QChar cell)
{
    static const QString letters = QStringLiteral("⠁⠃⠉⠙⠑⠋⠛⠓⠊⠚⠅⠇⠍⠝⠕⠏⠟⠗⠎⠞⠥⠧⠺⠭⠽⠵");
    return letters.contains(cell);
}

void CollectLeaves(const pugi::xml_node &node, QList<pugi::xml_node> &out)
{
    bool hasElement = false;
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element) {
            hasElement = true;
            CollectLeaves(child, out);
        }
    }
    if (!hasElement) {
        out.append(node);
    }
}

void MarkLoneLetter(QString &cells, const pugi::xml_node &math)
{
    const bool capital = cells.size() == 2 && cells.at(0) == QChar(0x2820);
    if (!(cells.size() == 1 || capital) || !IsLetterCell(cells.at(cells.size() - 1))) {
        return;
    }
    // Only a Latin letter of print, not a Greek one or a symbol written with a letter.
    QList<pugi::xml_node> leaves;
    CollectLeaves(math, leaves);
    if (leaves.size() != 1 || QLatin1String(leaves.first().name()) != QLatin1String("mi")) {
        return;
    }
    const QString letter = Text(leaves.first());
    if (letter.size() == 1 && letter.at(0).unicode() < 128 && letter.at(0).isLetter()) {
        cells.prepend(QChar(0x2830));
    }
}

} // namespace

QString AdjustNemeth(const QString &cells, const pugi::xml_node &math, bool whole)
{
    QString out = cells;
    SeparateAdjacentSigns(out, math);
    WriteModAsAWord(out);
    PrimesBeforeSuperscript(out);
    if (whole) {
        MarkLoneLetter(out, math);
    }
    return out;
}
