#pragma once

#include "settings/AppOptions.h"

#include <QChar>
#include <QString>

// The marks a Braille page layout puts into its blocks of lines. Blocks are UTF-16 strings;
// a line ends with CR LF.
namespace BrailleMark {
// Ends a line for counting only; removed (not replaced) when the block is written, so the
// pieces join into one paragraph that the editor rewraps.
inline const QString SoftLineEnd = QStringLiteral("\u0002\u0003");
inline constexpr QChar SoftLineStart = u'\u0002';
// Splits a paragraph's text into segments laid out one after another.
inline constexpr QChar Segment = u'\u27FE';
// First in a segment: the segment is a block of finished lines (a tactile graphic). Inside a
// line: a space that belongs to an indentation, never a break point.
inline constexpr QChar Verbatim = u'\u27FD';
inline constexpr QChar IndentSpace = u'\u27FD';
// First in a segment: the segment continues a paragraph (no first-line indentation).
inline constexpr QChar Continuation = u'\u27FF';
// Stands in place of the character at the caret until the block is written.
inline constexpr QChar Caret = u'\u0100';
// Before the first line of a tactile graphic, followed by the digit of its dot distance
// index; after its last line. Both are removed when the block is written, their lines tagged.
inline constexpr QChar PictureBegin = u'\u27FA';
inline constexpr QChar PictureEnd = u'\u27F9';
// Boundary between two rows of a laid-out table, followed by CR LF.
inline const QString Row = QStringLiteral("tvbRow");
inline const QString RowLine = QStringLiteral("tvbRow\r\n");
inline const QString LineEnd = QStringLiteral("\r\n");
inline constexpr QChar FormFeed = u'\u000C';
} // namespace BrailleMark

// Lines of a block: its CR characters plus its soft line ends.
int CountBrailleLines(const QString &block);
// `text` n times; empty for n <= 0.
QString RepeatString(const QString &text, int n);
// The first character of `text` n times; empty for an empty text or n <= 0.
QString RepeatFirstChar(const QString &text, int n);

// What the line wrapping needs besides the paragraph: the page layout's settings and state.
struct TWrapContext
{
    bool HardLines = true;     // false: soft lines (the break given is kept between the lines)
    QChar Hyphen;              // null: no hyphenation
    int DeepestListLevel = -1; // deepest level of the current list run, -1 when none
    int TocRightIndent = 0;
    int TocListIndent = 0;
    QString TocGuideDot; // first character fills the leaders of entries below the top level
};

// The paragraph alignments of the source document.
enum TBrailleAlign { baLeft = 0, baRight = 1, baCenter = 2, baJustify = 3 };

// Breaks `text` into lines of at most `width` cells with the indentation that `level`
// selects: -1 an ordinary paragraph (the style's indents), 0..99 a list item of that level,
// 100 a top-level table-of-contents entry, 101 and above an entry of level (level - 100).
// A text starting with the verbatim mark passes unindented; one starting with the
// continuation mark gets no first-line indentation. The lines are joined by line ends (CR LF,
// or `lineBreak` for soft lines); no line end follows the last line. Cells are UTF-16 units.
// The further-line indentation is dropped for a paragraph whose indentation would not leave
// a cell of text, so every call ends.
QString WrapBrailleText(const TWrapContext &context, const TParaStyle &style, int alignment,
                        int level, const QString &text, int width, const QString &lineBreak);

// Completes the last line of a table-of-contents entry's title (`level` 100 and above) so
// that it fills `width` cells: its tab becomes a leader of spaces (top level) or guide dots.
QString FillTocLeader(const TWrapContext &context, const QString &line, int level, int width);
