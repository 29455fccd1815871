#pragma once

#include <QString>
#include <functional>

// One laid-out running header or footer: its lines (each ended by CR LF), the table of its
// page-number field and its line count.
struct THeadFootBlock
{
    QString Text;
    QString Table;
    int Lines = 0;
};

// The running header and footer of one page, with their blank separator lines, and the
// lines they take together.
struct TPageHeadFoot
{
    QString Header;
    QString Footer;
    int HFLines = 0;
};

// What a plain Braille copy is made for; it decides running heads and form feeds. Settings
// and files keep these numbers.
enum TBrailleCopyMode {
    bcmBRF = 6,
    bcmBRA = 7, // no form feeds in the body
    bcmBRL = 8, // no running heads, no form feeds in the body
    bcmPEF = 9,
    bcmPrint = 20, // printing, embossing and the Braille file view
};

// The six running heads of a document and the choice among them per page. A head holding
// "{p}" shows the page number, translated with the head's table and centred (or at the right
// margin, for a line laid out against it).
class TRunningHeads
{
public:
    THeadFootBlock Header;
    THeadFootBlock Footer;
    THeadFootBlock FirstHeader; // empty unless the document has a title page
    THeadFootBlock FirstFooter;
    THeadFootBlock EvenHeader; // empty unless the document has facing pages
    THeadFootBlock EvenFooter;
    TBrailleCopyMode BrMode = bcmPrint; // BRL: no running heads at all
    int HFBlankLines = 0;
    int CPL = 0;
    // The page number's digits in Braille, with the head's table (empty: the current one).
    std::function<QString(const QString &digits, const QString &table)> TranslateNumber;

    // GetPageHeaderFooter: the pair of page `page` (from 1) and the lines it takes.
    TPageHeadFoot ForPage(int page) const;
};
