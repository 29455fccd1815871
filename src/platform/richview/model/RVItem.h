#pragma once

#include "platform/richview/model/LouisTableInfo.h"
#include "platform/richview/model/RVColor.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <functional>
#include <memory>

class QTextCharFormat;

// Style numbers of items that are not text runs; a text run's style number is its text style
// (0 or more). Files and the program's algorithms rely on these numbers.
constexpr int rvsBreak = -1; // horizontal line (a paragraph of its own)
constexpr int rvsPicture = -3;
constexpr int rvsListMarker = -11; // the list number or bullet at a paragraph's start
constexpr int rvsTab = -12;
constexpr int rvsTable = -60;
constexpr int rvsSequence = -202; // a numbered sequence (caption numbers)
constexpr int rvsPageNumber = -208;
constexpr int rvsPageCount = -209;
constexpr int rvsEquation = -210;
constexpr int rvsMusic = -400;
constexpr int rvsTactileGraphic = -401;

// Translation of the text a page field or list marker shows: the number as text and the
// item's table file in, the text to print out.
using TTranslateNumberEvent = std::function<QString(const QString &number, const QString &table)>;

// An item's checkpoint: a named anchor that links and the table of contents point to.
struct TRVCheckpointInfo
{
    QString Name;
    QString Tag;

    bool operator==(const TRVCheckpointInfo &other) const = default;
};

// Vertical alignment of a picture-like item against the text line.
enum TRVVAlign {
    rvvaBaseline = 0,  // the object's bottom on the baseline
    rvvaMiddle = 1,    // its middle on the baseline
    rvvaAbsTop = 2,    // its top at the line's top
    rvvaAbsBottom = 3, // its bottom at the line's bottom
    rvvaAbsMiddle = 4, // its middle at the line's middle
    rvvaLeft = 5,      // at the left side, text flowing around it
    rvvaRight = 6      // at the right side
};

// Number types of page-number and page-count items.
enum TRVPageNumberType {
    rvpntDecimal = 0,
    rvpntLowerAlpha = 1,
    rvpntUpperAlpha = 2,
    rvpntLowerRoman = 3,
    rvpntUpperRoman = 4,
    rvpntDecimalDash = 5 // "-1-", "-2-"
};

// How a horizontal line is drawn.
enum TRVBreakStyle { rvbsLine = 0, rvbsRectangle = 1, rvbs3D = 2, rvbsDotted = 3, rvbsDashed = 4 };

// A page or sequence number written in a number type.
QString FormatPageNumber(int number, TRVPageNumberType type);

// The description of one item, as read from a document (TRVData::GetItem) or handed to it
// (TRVData::AddItem, SetItem). It is a copy: changing it changes no document. The document
// keeps these properties in the item's character format. Subclasses add the properties of
// their kind; the program's own kinds (page fields, music, tactile graphics, the text run's
// Braille data) are in TVBItemInfo.h.
class TCustomRVItemInfo
{
public:
    explicit TCustomRVItemInfo(int styleNo)
        : StyleNo(styleNo)
    {}
    virtual ~TCustomRVItemInfo() = default;

    int StyleNo; // rvs* constant, or the text style of a text run
    QString Tag;
    // A text run's text; a music item's MusicXML; empty for other kinds.
    QString ItemText;
    bool Hidden = false;
    // The text style of a non-text item (label, field, tab, object) for its drawing and for
    // the text around it; text runs use StyleNo.
    int TextStyleNo = 0;

    virtual std::unique_ptr<TCustomRVItemInfo> Clone() const = 0;
    // Copies the common fields; subclasses add their own where the program asks for it.
    virtual void Assign(const TCustomRVItemInfo &source);

    // Reading and writing of the kind's own properties in a character format. WriteFormat
    // removes what it does not set, so a format can be rewritten in place.
    virtual void ReadFormat(const QTextCharFormat &format);
    virtual void WriteFormat(QTextCharFormat &format) const;

    bool IsText() const { return StyleNo >= 0; }
};

// A run of text of one text style.
class TRVTextItemInfo : public TCustomRVItemInfo
{
public:
    explicit TRVTextItemInfo(int styleNo = 0)
        : TCustomRVItemInfo(styleNo)
    {}
    std::unique_ptr<TCustomRVItemInfo> Clone() const override;

    // Runs of the same style are shown as one item only when this is true for them; the
    // program's text runs compare their Braille data here.
    virtual bool AreAllAdditionalPropertiesEqual(const TRVTextItemInfo &other) const;
};

class TRVTabItemInfo : public TCustomRVItemInfo
{
public:
    TRVTabItemInfo()
        : TCustomRVItemInfo(rvsTab)
    {}
    std::unique_ptr<TCustomRVItemInfo> Clone() const override;
};

// A picture (rvsPicture) and the base of picture-like items.
class TRVGraphicItemInfo : public TCustomRVItemInfo
{
public:
    explicit TRVGraphicItemInfo(int styleNo = rvsPicture)
        : TCustomRVItemInfo(styleNo)
    {}
    std::unique_ptr<TCustomRVItemInfo> Clone() const override;
    void Assign(const TCustomRVItemInfo &source) override;
    void ReadFormat(const QTextCharFormat &format) override;
    void WriteFormat(QTextCharFormat &format) const override;

    // Replaces the image; the encoded bytes no longer match it and are dropped.
    void SetImage(const QImage &image);

    QImage Image;
    // The encoded file the image was read from and its format name ("jpeg", "gif"...), kept
    // so that saving writes the same file; empty for pictures made in memory, which are saved
    // as PNG. Whoever changes Image clears both (SetImage).
    QByteArray ImageBytes;
    QByteArray ImageFormat;
    int Width = 0; // shown size in pixels; 0 = the image's own size
    int Height = 0;
    TRVVAlign VAlign = rvvaBaseline;
    QString AltText;
    int VShift = 0; // per cent of the height, or pixels when VShiftAbs
    bool VShiftAbs = false;
    int Spacing = 0;       // padding inside the border, pixels
    int OuterHSpacing = 0; // pixels
    int OuterVSpacing = 0;
    TRVColor FillColor;     // none: no fill
    TRVColor BorderColor;   // none: the text colour
    double BorderWidth = 0; // pixels
    // The border-width entry of the picture dialog (0 to 5); -1 when none is stored. Kept
    // apart from the tag, which carries link targets and translation data.
    int BorderEntry = -1;
    QString Hint;
    bool SmoothScaling = false;
    bool Transparent = false;
    QColor TransparentColor; // invalid: automatic
};

// A label: a short text drawn in its text style (TextStyleNo). The base of the music item.
class TRVLabelItemInfo : public TCustomRVItemInfo
{
public:
    explicit TRVLabelItemInfo(int styleNo)
        : TCustomRVItemInfo(styleNo)
    {}
    void Assign(const TCustomRVItemInfo &source) override;
    void ReadFormat(const QTextCharFormat &format) override;
    void WriteFormat(QTextCharFormat &format) const override;

    QString Text;
    int MinWidth = 0; // pixels
};

// A page-number or page-count field.
class TRVPageNumberItemInfo : public TCustomRVItemInfo
{
public:
    explicit TRVPageNumberItemInfo(int styleNo = rvsPageNumber)
        : TCustomRVItemInfo(styleNo)
    {}
    std::unique_ptr<TCustomRVItemInfo> Clone() const override;
    void Assign(const TCustomRVItemInfo &source) override;
    void ReadFormat(const QTextCharFormat &format) override;
    void WriteFormat(QTextCharFormat &format) const override;

    // The text the field shows on page `dispPageNo` of `pageCount` pages.
    virtual QString GetTextForPrinting(int dispPageNo, int pageCount) const;

    TRVPageNumberType NumberType = rvpntDecimal;
    bool AlwaysUseText = false; // show Text instead of the number
    QString Text;
};

class TRVPageCountItemInfo : public TRVPageNumberItemInfo
{
public:
    TRVPageCountItemInfo()
        : TRVPageNumberItemInfo(rvsPageCount)
    {}
    std::unique_ptr<TCustomRVItemInfo> Clone() const override;
    QString GetTextForPrinting(int dispPageNo, int pageCount) const override;
};

// A number of a numbered sequence, as captions carry it ("Figure 3"). Its number is its place
// among the document's items of the same sequence name, counted from 1 in document order;
// NumberType (decimal, letters or roman) says how it is written.
class TRVSeqItemInfo : public TCustomRVItemInfo
{
public:
    TRVSeqItemInfo()
        : TCustomRVItemInfo(rvsSequence)
    {}
    std::unique_ptr<TCustomRVItemInfo> Clone() const override;
    void Assign(const TCustomRVItemInfo &source) override;
    void ReadFormat(const QTextCharFormat &format) override;
    void WriteFormat(QTextCharFormat &format) const override;

    // The number as shown.
    QString GetDisplayString(int number) const { return FormatPageNumber(number, NumberType); }

    QString SeqName;
    TRVPageNumberType NumberType = rvpntDecimal;
};

// An equation; its source is LaTeX.
class TRVMathItemInfo : public TCustomRVItemInfo
{
public:
    TRVMathItemInfo()
        : TCustomRVItemInfo(rvsEquation)
    {}
    std::unique_ptr<TCustomRVItemInfo> Clone() const override;
    void Assign(const TCustomRVItemInfo &source) override;
    void ReadFormat(const QTextCharFormat &format) override;
    void WriteFormat(QTextCharFormat &format) const override;

    QString LaTeX;
    QColor TextColor;           // invalid: the colour of the item's text style
    bool DisplayInline = false; // drawn in the smaller inline style rather than as display
    int FontSizeDouble = 0;     // half points; 0: the size of the item's text style
    QString FontName;           // the math font chosen; kept, drawing uses the renderer's glyphs
    QColor BackgroundColor;     // invalid: no fill
    int Spacing = 0;            // inner spacing in pixels, inside the border
    QColor BorderColor;         // invalid: the text colour
    int BorderWidth = 0;        // pixels; 0: no border
    int HSpacing = 0;           // outer spacing in pixels, left and right
    int VSpacing = 0;           // outer spacing in pixels, above and below
};

// The list number or bullet at the start of a list paragraph. Its data lives with the
// paragraph; GetItem fills DisplayString from the list style and the numbering before it.
class TRVMarkerItemInfo : public TCustomRVItemInfo
{
public:
    TRVMarkerItemInfo()
        : TCustomRVItemInfo(rvsListMarker)
    {}
    std::unique_ptr<TCustomRVItemInfo> Clone() const override;
    void Assign(const TCustomRVItemInfo &source) override;

    int ListNo = 0;     // list style number
    int Level = 0;      // from 0
    int StartFrom = 1;  // the number of a paragraph that restarts the numbering
    bool Reset = false; // restart the numbering here at StartFrom
    // The table of the marker's text for translation; kept while the program runs, never
    // written to files.
    TLouisTableInfo LouisTable;
    QString DisplayString; // read only: the number or bullet as shown
};

// A horizontal line.
class TRVBreakItemInfo : public TCustomRVItemInfo
{
public:
    TRVBreakItemInfo()
        : TCustomRVItemInfo(rvsBreak)
    {}
    std::unique_ptr<TCustomRVItemInfo> Clone() const override;
    void Assign(const TCustomRVItemInfo &source) override;

    QColor Color;      // invalid: the text colour
    int LineWidth = 1; // pixels
    TRVBreakStyle Style = rvbsLine;
    // The entry of the line dialog's width list (0 to 5); -1 when none is stored. Kept apart
    // from the tag, which carries link targets and translation data.
    int WidthIndex = -1;
};

// What GetItem gives for a table; its structure and cells are reached through
// TRVData::GetTable.
class TRVTableItemInfo : public TCustomRVItemInfo
{
public:
    TRVTableItemInfo()
        : TCustomRVItemInfo(rvsTable)
    {}
    std::unique_ptr<TCustomRVItemInfo> Clone() const override;
};

// Makes the item object of a style number and reads it from the format: the program's own
// classes for its kinds (TTVBTextItemInfo for every text run). Never returns null.
std::unique_ptr<TCustomRVItemInfo> CreateItemInfo(int styleNo, const QTextCharFormat &format);
