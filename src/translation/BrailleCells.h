#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// The cells a page of Braille may hold, and the conversion of a laid-out line into them.
// A page in Braille ASCII holds the 64 upper-case cells from the space to the underscore; a
// page in Unicode Braille the patterns from U+2800 on (six dots: up to U+283F). Line ends and
// form feeds pass on both.

enum TPageCells {
    pcAscii = 0,    // the 64 Braille ASCII characters
    pcUnicode6 = 1, // U+2800 to U+283F
    pcUnicode8 = 2, // U+2800 to U+28FF
};

// A cell as an upper-case Braille ASCII character, whichever encoding it came in (lower-case
// letters and the six-dot patterns U+2800 to U+283F); other characters unchanged.
QChar ToAsciiCell(QChar c);
// A Braille ASCII character (either case) as its Unicode pattern; other characters unchanged.
QChar ToUnicodeCell(QChar c);
// Whether the character is a cell of the kind of page.
bool IsPageCell(QChar c, TPageCells cells);
// A blank that a printed text may hold (no-break and other fixed spaces, the blank cell): a
// page takes it as its blank.
bool IsBlankLike(QChar c);

// The line with every character a cell of the page: blanks of every kind become the page's
// blank, cells of the other encoding and lower-case letters become the page's own, patterns
// with dots 7 or 8 lose them on a six-dot page, and any other character becomes dots 4 (the
// first cell of the undefined-character sign), so the line keeps its width. CR, LF and form
// feeds are kept.
QString ToPageCells(const QString &line, TPageCells cells);

// The sign written for a character the translation table cannot translate: a transcriber-
// defined symbol, dots 4, 46, 126, in Braille ASCII.
inline const QString UndefinedCharSign = QStringLiteral("@.<");

// Whether the table (as stored in the settings) writes eight-dot Braille.
bool IsEightDotTable(const QString &table);

// The lines of pages that were laid out before and kept one paragraph per laid-out paragraph:
// each paragraph broken again at blanks into lines of at most `cpl` cells (a word longer than
// a line cut at the width), as the layout broke it; with `formFeeds` every page of `lpp`
// lines after the first starts with a form feed. Nothing is indented or added.
QStringList SplitLaidOutParagraphs(const QStringList &paragraphs, int cpl, int lpp, bool formFeeds);
