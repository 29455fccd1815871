#include "translation/BrailleText.h"

#include "translation/BrailleCells.h"
#include "translation/BrailleConverter.h"

#include <algorithm>

namespace {

bool IsBreakChar(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Widths from this on are the "no limit" of segments that must not be broken; alignment
// within them would only pile up spaces.
constexpr int AlignLimit = 1 << 24;

QString AlignLine(const QString &line, int alignment, int width)
{
    if (width >= AlignLimit) {
        return line;
    }
    if (alignment == baCenter) {
        return RepeatString(QStringLiteral(" "), (width - int(line.size())) / 2) + line;
    }
    if (alignment == baRight) {
        return RepeatString(QStringLiteral(" "), width - int(line.size())) + line;
    }
    return line;
}

// A cell as upper-case Braille ASCII, whichever encoding it came in.
char16_t AsciiCell(QChar c)
{
    return ToAsciiCell(c).unicode();
}

bool IsLetterCell(char16_t c)
{
    return c >= u'A' && c <= u'Z';
}

// Cells that change the meaning of the cell after them: capital, numeric, grade 1 and
// emphasis indicators, and the first cell of the two-cell contractions.
bool IsPrefixCell(char16_t c)
{
    return c == u',' || c == u'#' || c == u';' || c == u'^' || c == u'_' || c == u'"' || c == u'.'
           || c == u'@';
}

// Cells that keep a number going: the digits a to j, the comma and the decimal point.
bool IsNumericCell(char16_t c)
{
    return (c >= u'A' && c <= u'J') || c == u'1' || c == u'4';
}

// Whether a word (1-based positions wordStart to wordEnd of `at`) may be divided after
// position `s`: two plain letters on each side of the break, the first of them not governed
// by an indicator or the first cell of a contraction, not inside a number, and not inside a
// word whose capitals indicator a hyphen would end.
template <typename At> bool IsHyphenPoint(const At &at, int wordStart, int wordEnd, int s)
{
    if (s - 1 < wordStart || s + 2 > wordEnd) {
        return false;
    }
    for (int q = s - 1; q <= s + 2; ++q) {
        if (!IsLetterCell(AsciiCell(at(q)))) {
            return false;
        }
    }
    if (s - 2 >= wordStart && IsPrefixCell(AsciiCell(at(s - 2)))) {
        return false;
    }
    int p = s;
    while (p >= wordStart && IsNumericCell(AsciiCell(at(p)))) {
        --p;
    }
    if (p >= wordStart && AsciiCell(at(p)) == u'#') {
        return false;
    }
    for (int q = wordStart; q < s; ++q) {
        if (AsciiCell(at(q)) == u',' && AsciiCell(at(q + 1)) == u',') {
            return false;
        }
    }
    return true;
}

} // namespace

int CountBrailleLines(const QString &block)
{
    int lines = 0;
    for (const QChar c : block) {
        if (c == QLatin1Char('\r') || c == BrailleMark::SoftLineStart) {
            ++lines;
        }
    }
    return lines;
}

QString RepeatString(const QString &text, int n)
{
    return n <= 0 ? QString() : text.repeated(n);
}

QString RepeatFirstChar(const QString &text, int n)
{
    return text.isEmpty() || n <= 0 ? QString() : QString(n, text.at(0));
}

QString WrapBrailleText(const TWrapContext &context, const TParaStyle &style, int alignment,
                        int level, const QString &text, int width, const QString &lineBreak)
{
    if (text.isEmpty()) {
        return QString();
    }
    QString t = text;
    bool verbatim = false;
    bool continuation = false;
    if (t.at(0) == BrailleMark::Verbatim) {
        t.remove(0, 1);
        verbatim = true;
    } else if (t.at(0) == BrailleMark::Continuation) {
        t.remove(0, 1);
        continuation = true;
    }

    int further = 0;
    if (!verbatim) {
        // Unicode Braille writes its blank as the empty cell: a break point all the same (the
        // page gives every blank its own encoding again).
        t.replace(QChar(0x2800), QLatin1Char(' '));
        int first = 0;
        if (level < 0) {
            first = style.FirstLine;
            further = style.LeftIndent;
            width -= style.RightIndent;
        } else if (level < 100) {
            if (style.ListStyle == 1) {
                first = style.FirstLine;
                further = style.LeftIndent;
            } else {
                const int deepest = context.DeepestListLevel;
                first = deepest < 0 ? 0 : 2 * std::min(level, deepest);
                further = 2 * (deepest + 1);
            }
            width -= style.RightIndent;
        } else {
            first = level == 100 ? 0 : (level - 101) * context.TocListIndent;
            further = first;
            width -= context.TocRightIndent;
        }
        if (continuation) {
            first = 0;
        }
        // An indentation that leaves no cell for the text would start every line anew.
        if (further >= width) {
            further = 0;
        }
        t.prepend(RepeatString(QString(BrailleMark::IndentSpace), first));
    }
    const QString furtherIndent = RepeatString(QString(BrailleMark::IndentSpace), further);
    const bool softEnds = !context.HardLines && style.ListStyle != 0 && style.LeftIndent <= 0;
    const QString lineEnd = softEnds ? lineBreak : BrailleMark::LineEnd;

    auto at = [&t](int pos) { return pos >= 1 && pos <= t.size() ? t.at(pos - 1) : QChar(); };
    auto finishLine = [&](QString line, bool last) {
        line.replace(BrailleMark::IndentSpace, QLatin1Char(' '));
        if (last && level >= 100) {
            line = FillTocLeader(context, line, level, width);
        }
        if (level == -1 && !verbatim) {
            line = AlignLine(line, alignment, width);
        }
        return line;
    };

    // Positions are 1-based, as the text's cells are counted.
    QString result;
    int pos = 1;
    int col = 1;
    int lineStart = 1;
    int brk = 0;
    while (pos <= t.size()) {
        const QChar c = at(pos);
        if (c == QLatin1Char('\r') && at(pos + 1) == QLatin1Char('\n')) {
            // A line break inside the paragraph: the column count starts again after it.
            pos += 2;
            col = 1;
            continue;
        }
        if (IsBreakChar(c)) {
            brk = pos;
        }
        ++pos;
        ++col;
        if (col <= width) {
            continue;
        }
        if (col == width + 1 && at(pos) == QLatin1Char('\r') && at(pos + 1) == QLatin1Char('\n')) {
            // The line ends exactly at the width with a line end already in the text.
            pos += 2;
            col = 1;
            continue;
        }

        bool hyphenate = false;
        if (pos > t.size()) {
            brk = pos - 1;
        } else if (IsBreakChar(at(pos))) {
            brk = pos;
            ++pos;
        } else if (!context.Hyphen.isNull()) {
            if (IsBreakChar(at(pos - 1))) {
                brk = pos - 1;
            } else {
                // The word is divided only where a reader still reads both parts as they
                // were; where it may not be, it moves whole to the next line, and only a
                // word longer than the line is cut at the width.
                int wordStart = std::max(lineStart, brk + 1);
                while (wordStart < pos && at(wordStart) == BrailleMark::IndentSpace) {
                    ++wordStart;
                }
                int wordEnd = pos;
                while (wordEnd < t.size() && !IsBreakChar(at(wordEnd + 1))
                       && at(wordEnd + 1) != QLatin1Char('\r')) {
                    ++wordEnd;
                }
                int s = pos - 2;
                while (s >= wordStart && !IsHyphenPoint(at, wordStart, wordEnd, s)) {
                    --s;
                }
                if (s >= wordStart) {
                    brk = s;
                    hyphenate = true;
                } else if (brk < lineStart) {
                    brk = pos - 1;
                }
            }
        } else if (pos - brk >= width) {
            brk = pos - 1; // no break point in the line: the word is cut at the width
        }
        if (brk < lineStart) {
            // Too narrow for a hyphen: cut, so that every line takes at least one cell.
            brk = pos - 1;
            hyphenate = false;
        }

        QString line = t.mid(lineStart - 1, brk - lineStart + 1);
        if (context.HardLines) {
            line = TrimTrailingSpaces(line);
        }
        const bool textFollows = brk < t.size();
        bool indented = false;
        if (!verbatim && textFollows && !furtherIndent.isEmpty()) {
            t.insert(brk, furtherIndent);
            indented = true;
        }
        if (hyphenate && textFollows) {
            line += context.Hyphen;
        }
        result += finishLine(line, !textFollows);

        if (!indented) {
            while (pos <= t.size()) {
                if (IsBreakChar(at(pos))) {
                    ++pos;
                    ++brk;
                    break;
                }
                if (at(pos) == QLatin1Char('\r') && at(pos + 1) == QLatin1Char('\n')) {
                    pos += 2;
                    brk += 2;
                    continue;
                }
                break;
            }
        }
        if (brk < t.size()) {
            result += lineEnd;
        }
        pos = brk + 1;
        lineStart = brk + 1;
        col = 1;
    }
    if (lineStart <= t.size()) {
        result += finishLine(TrimTrailingSpaces(t.mid(lineStart - 1)), true);
    }
    return result;
}

QString FillTocLeader(const TWrapContext &context, const QString &line, int level, int width)
{
    const int length = int(line.size()) - (line.endsWith(BrailleMark::Caret) ? 1 : 0);
    const int gap = width - length + 1;
    if (gap <= 0) {
        return line;
    }
    QChar fill = QLatin1Char(' ');
    int indent = 0;
    if (level != 100) {
        if (!context.TocGuideDot.isEmpty()) {
            fill = context.TocGuideDot.at(0);
        }
        indent = (level - 101) * context.TocListIndent;
    }
    const int d = gap - 2;
    QString leader;
    if (d >= 4) {
        leader = QLatin1Char(' ') + QString(d, fill) + QLatin1Char(' ');
    } else if (d >= 0) {
        leader = QString(d + 2, QLatin1Char(' '));
    } else {
        leader = QStringLiteral(" ");
    }
    QString result = line;
    if (TrimLeadingSpaces(line).startsWith(QLatin1Char('\t'))) {
        leader[0] = fill;
        result.replace(QLatin1Char('\t'), leader);
    } else if (line.contains(QLatin1Char('\t'))) {
        result.replace(QLatin1Char('\t'), leader);
    } else {
        result.insert(std::clamp(indent, 0, int(result.size())), leader.mid(1));
    }
    return result;
}
