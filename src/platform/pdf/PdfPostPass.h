#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>

// One entry of the PDF outline; Parent indexes the list it is in (-1 at the top level).
struct TPdfOutlineEntry
{
    QString Title;
    int Level = 1;
    int Parent = -1;
    int PageIndex = 0;
    double Top = 0;
};

// The document information of a PDF file; empty values are left out.
struct TPdfInfo
{
    QString Title;
    QString Author;
    QString Subject;
    QString Keywords;
    QString Creator;
};

// A link area on a page, in dots from the page's top-left corner. It goes to a web address
// when Uri is set, else to TargetTop (dots from the top edge) on page TargetPage.
struct TPdfLinkArea
{
    int PageIndex = 0;
    QRectF Area;
    QByteArray Uri; // UTF-8, percent-encoded
    int TargetPage = 0;
    double TargetTop = 0;
};

// Finishes a PDF file drawn at `dpi` dots per inch by QPdfWriter: makes `update`, the
// incremental update that, appended to `drawn`, sets the document information, replaces the
// link annotations of the drawing with `links` and writes `outline` with every entry open.
// The drawn bytes are read, never copied or rewritten, so the work grows with the links and
// headings rather than the pages. A link on a page the file does not have is left out. False
// with `error` (the library's own words) when the drawn file cannot be read.
bool FinishDrawnPdf(const QByteArray &drawn, double dpi, const TPdfInfo &info,
                    const QList<TPdfLinkArea> &links, const QList<TPdfOutlineEntry> &outline,
                    QByteArray &update, QString &error);
