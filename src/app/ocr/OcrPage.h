#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

// The page numbers a page-range text lists, in order and with repetitions: entries separated
// by commas or blanks; "N" is page N (0 lists nothing), "-M" pages M-1 (at least 1) to M,
// "A-B" pages A to B in either order, "A-" pages A and A+1. An entry that is no number in the
// 32-bit range lists nothing.
QList<int> ParsePageRange(const QString &text);

// One object of a PDF page's content, in page units with y growing upward.
struct TPageObject
{
    enum TKind { tkText, tkImage, tkOther };

    TKind Kind = tkOther;
    double Left = 0;
    double Bottom = 0;
    double Right = 0;
    double Top = 0;
    QString Text;
    QString FontName; // as the file names it, subset prefix and style suffix included
    double FontSize = 0;
    QColor Color = Qt::black;
    bool Bold = false;
    bool Italic = false;
    QImage Picture; // image objects
};

// Sorts into reading order: an object whose lower edge lies above the other's upper edge
// comes first, else the one further left. That comparison is no strict weak order (objects
// of one line can each be "before" a third), so this is an insertion sort, which is defined
// for any comparison and keeps the order of objects that compare equal.
void SortReadingOrder(QList<TPageObject> &objects);

// The HTML of a page's objects in reading order: a paragraph per visual line, each run of one
// style a span carrying font family, size and colour inside its own bold and italic tags (so
// every tag closes within its paragraph), and pictures as img elements whose
// files are written into `pictureFolder` as "temp<page>-<index>.png". Texts, font names and
// paths are HTML-escaped. Empty when the page holds no text and no picture.
QString PageObjectsHtml(QList<TPageObject> objects, double pageHeight, int pageNo,
                        const QString &pictureFolder);

// A font name as a span shows it: without a subset prefix ("ABCDEF+") and without a style
// suffix ("-Bold").
QString PlainFontName(const QString &fontName);
