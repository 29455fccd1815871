#pragma once

#include "platform/richview/actions/RVControlPanel.h"
#include "platform/richview/model/RVDocument.h"

#include <QList>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <optional>

// The paper formats and the page-setup values of documents, apart from the dialog that edits
// them. Plain logic: no widgets, no printer.

// The paper formats, numbered 0 to 116: 0 custom, 1-2 4A0 and 2A0, 3-13 A0 to A10, 14-24 B0
// to B10, 25-35 C0 to C10, 36-55 North American and envelope sizes, 56-60 cards, 61-79
// traditional British sizes, 80-90 PA0 to PA10, 91-92 F4 and Oficio, 93-105 JIS B0 to B12,
// 106-110 ANSI A to E, 111-116 Arch A to Arch E1.
// A page's paper format is this number.
inline constexpr int kPageFormatCount = kRVPaperFormatCount;
inline constexpr int kPageFormatCustom = rvpfCustom;
inline constexpr int kPageFormatA4 = rvpfA4;
inline constexpr int kPageFormatA5 = rvpfA5;
inline constexpr int kPageFormatLetter = rvpfLetter;
inline constexpr int kPageFormatLegal = rvpfLegal;

// The page's format; a custom page of a format's size (as documents from before the full
// table kept the other formats) tells that format.
int PageFormatOf(const TRVPageProperties &page);
// Gives the page the format and its portrait size; the custom format keeps the page's size.
void SetPageFormat(TRVPageProperties &page, int format);

// The format's enumeration name ("srvfmA4", "srvfmIndexCard3_5"); empty outside 0..116.
QString PageFormatEnumName(int format);
// The display name made from an enumeration name: without the prefix "srvfm", "_" as a
// blank, and a blank before every capital that follows a character that is neither a blank
// nor a capital ("srvfmUSBusinessCard" gives "USBusiness Card").
QString PageFormatName(const QString &enumName);
QString PageFormatName(int format);
// The portrait size of a format in millimetres; empty for the custom format.
QSizeF PageFormatSize(int format);
// The format of that portrait size (within half a millimetre), else the custom format.
int PageFormatOfSize(const QSizeF &portraitMillimetres);

// One entry of the menu that adds formats to the size list.
struct TPageFormatMenuEntry
{
    int Format = -1;        // -1: a separator line
    bool NewColumn = false; // the format starts a new column of the menu

    bool operator==(const TPageFormatMenuEntry &) const = default;
};

// The add menu: every format from 1 on that is not `offered`, in number order; where a group
// starts after earlier entries, either a separator comes first or, for the groups of C1...,
// cards, PA and ANSI formats whose first format is listed, that format starts a new column.
QList<TPageFormatMenuEntry> PageFormatMenuEntries(const QSet<int> &offered);

// Units per inch of the measuring units; pixels take the document's pixels per inch.
double UnitsPerInch(TRVUnits units, double pixelsPerInch);
// `value` in units `from` converted into units `to`.
double ConvertUnits(double value, TRVUnits from, TRVUnits to, double pixelsPerInch);

// How the dialog's number fields count in a unit.
struct TPageSpinSettings
{
    int Decimals = 0;
    double Step = 1;
    double Maximum = 0;
};
TPageSpinSettings PageSpinSettings(TRVUnits units);

// What the page-setup dialog shows and gives back. Lengths are in the display units; a
// length without a value (a field left empty) is not written back.
struct TPageSetupValues
{
    std::optional<double> Left;
    std::optional<double> Top;
    std::optional<double> Right;
    std::optional<double> Bottom;
    std::optional<double> HeaderY;
    std::optional<double> FooterY;
    int Format = -1; // -1: no size chosen
    bool Landscape = false;
    bool MirrorMargins = false;
};

// The page properties (millimetres) as the dialog shows them in `display` units.
TPageSetupValues PageSetupValuesOf(const TRVPageProperties &page, TRVUnits display,
                                   double pixelsPerInch);
// The page properties with the dialog's values applied: lengths converted back, the format
// with its size (a custom format keeps the page's size), orientation and mirror margins.
TRVPageProperties ApplyPageSetupValues(const TRVPageProperties &page,
                                       const TPageSetupValues &values, TRVUnits display,
                                       double pixelsPerInch);

// The formats the size list offers: `offered` and the page's own.
QList<int> OfferedPageFormats(const QSet<int> &offered, int current);
