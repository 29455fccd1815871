#pragma once

#include "platform/richview/model/RVColor.h"
#include "platform/richview/model/RVUnits.h"

#include <QColor>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

// The style sheet of a rich document: text styles, paragraph styles, list styles and style
// templates. Items refer to styles by number (the index in these tables). Lengths are in
// pixels at 96 dpi; font sizes in points; colours are TRVColor values.

// Underline kinds of a text style.
enum TRVUnderlineType {
    rvutNormal = 0,
    rvutThick = 1,
    rvutDouble = 2,
    rvutDotted = 3,
    rvutThickDotted = 4,
    rvutDashed = 5,
    rvutThickDashed = 6,
    rvutLongDashed = 7,
    rvutThickLongDashed = 8,
    rvutDashDotted = 9,
    rvutThickDashDotted = 10,
    rvutDashDotDotted = 11,
    rvutThickDashDotDotted = 12
};

// Sub- and superscript of a text style.
enum TRVSubSuperScript { rvsssNormal = 0, rvsssSubscript = 1, rvsssSuperScript = 2 };

// Reading direction of text or of a paragraph.
enum TRVBiDiMode { rvbdDefault = 0, rvbdLeftToRight = 1, rvbdRightToLeft = 2 };

// One text style (a font and what the document keeps with it).
// What the editor keeps text of a style from, as flags of TFontInfo::Protection.
enum TRVProtectOption : int {
    // The caret beside such text does not take its style for typing: a symbol in a font of
    // its own is not continued in that font.
    rvprDoNotAutoSwitch = 1,
};

struct TFontInfo
{
    QString FontName = QStringLiteral("Arial");
    double Size = 10.0; // points
    int Charset = 1;    // 1 = the default character set
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    TRVColor Color = Qt::black;
    TRVColor BackColor;           // none: no background
    bool Jump = false;            // a hyperlink style: the item's tag is the link target
    int StyleTemplateId = -1;     // the text's own template (-1 none)
    int ParaStyleTemplateId = -1; // the paragraph template recorded with it (-1 none)
    bool Overline = false;
    bool AllCaps = false;
    TRVUnderlineType UnderlineType = rvutNormal; // meaningful while Underline is on
    TRVColor UnderlineColor;                     // none: the text colour
    TRVSubSuperScript SubSuperScriptType = rvsssNormal;
    int VShift = 0;      // per cent of the font height, positive upwards
    int CharScale = 100; // horizontal scaling, per cent
    int CharSpacing = 0; // extra space after each character, pixels (negative: condensed)
    TRVBiDiMode BiDiMode = rvbdDefault;
    // How a link looks under the mouse; invalid colours keep the normal look.
    TRVColor HoverColor;
    TRVColor HoverBackColor;
    bool HoverUnderline = false;
    TRVColor HoverUnderlineColor;
    int Protection = 0; // TRVProtectOption flags

    bool operator==(const TFontInfo &other) const = default;
};

enum TRVAlignment { rvaLeft = 0, rvaRight = 1, rvaCenter = 2, rvaJustify = 3, rvaDistribute = 4 };

enum TRVTabAlign { rvtaLeft = 0, rvtaRight = 1, rvtaCenter = 2, rvtaDecimal = 3 };

struct TRVTabInfo
{
    int Position = 0; // pixels from the left edge of the text
    TRVTabAlign Align = rvtaLeft;
    QString Leader; // fill characters before the tab stop; empty for none

    bool operator==(const TRVTabInfo &other) const = default;
};

// Alignment of the last line of a justified paragraph.
enum TRVLastLineAlignment {
    rvllaDefault = 0,
    rvllaLeft = 1,
    rvllaRight = 2,
    rvllaCenter = 3,
    rvllaJustify = 4
};

// What TParaInfo::LineSpacing means: a percentage of the single line height, or a length
// (space between lines, a minimum or an exact line height).
enum TRVLineSpacingType {
    rvlsPercent = 0,
    rvlsSpaceBetween = 1,
    rvlsLineHeightAtLeast = 2,
    rvlsLineHeightExact = 3
};

enum TRVBorderStyle {
    rvbNone = 0,
    rvbSingle = 1,
    rvbDouble = 2,
    rvbTriple = 3,
    rvbThickInside = 4,
    rvbThickOutside = 5
};

// Four lengths, one per side.
struct TRVRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    bool operator==(const TRVRect &other) const = default;
};

// The border of a paragraph. Offsets are the distances between text and border.
struct TRVBorder
{
    TRVBorderStyle Style = rvbNone;
    TRVColor Color = Qt::black;
    int Width = 1;         // pixels
    int InternalWidth = 1; // space between the lines of double, triple and thick borders
    TRVRect Offsets;
    bool VisibleLeft = true;
    bool VisibleTop = true;
    bool VisibleRight = true;
    bool VisibleBottom = true;

    bool operator==(const TRVBorder &other) const = default;
};

// One paragraph style.
struct TParaInfo
{
    TRVAlignment Alignment = rvaLeft;
    int FirstIndent = 0; // relative to LeftIndent, may be negative
    int LeftIndent = 0;
    int RightIndent = 0;
    int SpaceBefore = 0;
    int SpaceAfter = 0;
    int LineSpacing = 100; // percent
    int OutlineLevel = 0;  // 0 body text, 1.. headings
    bool KeepLinesTogether = false;
    bool KeepWithNext = false;
    QList<TRVTabInfo> Tabs;
    TRVColor BackColor;       // none: none
    int DefaultStyleNo = -1;  // text style for new text in this paragraph (-1 none)
    int StyleTemplateId = -1; // -1 none
    bool Standard = true;     // false for styles made by the program on the fly
    TRVLastLineAlignment LastLineAlignment = rvllaDefault;
    TRVLineSpacingType LineSpacingType = rvlsPercent; // LineSpacing: percent or pixels
    bool NoWrap = false;
    bool ReadOnly = false;
    bool WidowOrphanControl = false;
    TRVBiDiMode BiDiMode = rvbdDefault;
    TRVBorder Border;
    int BackOpacity = 100000; // thousandths of a per cent: 100000 opaque
    TRVRect BackPadding;      // the background reaches this far beyond the text

    bool operator==(const TParaInfo &other) const = default;
};

enum TRVListType {
    rvlstBullet = 0,
    rvlstDecimal = 1,
    rvlstLowerAlpha = 2,
    rvlstUpperAlpha = 3,
    rvlstLowerRoman = 4,
    rvlstUpperRoman = 5
};

// One level of a list style. FormatString of a numbered level holds "%N:s" for the number
// of level N (from 0), so "%0:s." shows "3." on the third item; a bullet level shows its
// FormatString as it stands.
// The family of the Braille screen font. A list level in it has its marker drawn by the view
// from the marker's shown text (TRVData::GetMarkerText): Qt would draw print digits and
// bullets in the cell font, which read as other cells.
inline constexpr QLatin1String RVBrailleFontName("TVBraille 6 dots");

struct TRVListLevel
{
    TRVListType ListType = rvlstBullet;
    QString FormatString = QStringLiteral("\u2022");
    TFontInfo Font;
    int StartFrom = 1;
    int LeftIndent = 24;
    int FirstIndent = -24;
    int MarkerIndent = 0;

    bool IsNumbered() const { return ListType != rvlstBullet; }
    bool DrawsBrailleMarker() const { return Font.FontName == RVBrailleFontName; }
    bool operator==(const TRVListLevel &other) const = default;
};

struct TRVListInfo
{
    QString Name;
    QList<TRVListLevel> Levels;

    bool AllNumbered() const; // every level numbered (false for no levels)
    bool operator==(const TRVListInfo &other) const = default;
};

// The text of one number in a list or page-number type ("iv" for 4 in lower roman); the
// decimal digits for numbers that the type cannot show (0 or less in roman and alphabetic).
QString FormatNumber(int number, TRVListType type);

enum TRVStyleTemplateKind { rvstkParaText = 0, rvstkPara = 1, rvstkText = 2 };

// The properties a template may define, as bits of ValidTextProperties / ValidParaProperties.
enum TRVFontInfoProperty {
    rvfiFontName,
    rvfiSize,
    rvfiCharset,
    rvfiBold,
    rvfiItalic,
    rvfiUnderline,
    rvfiStrikeout,
    rvfiColor,
    rvfiBackColor,
    rvfiJump,
    rvfiOverline,
    rvfiAllCaps,
    rvfiSubSuperScriptType,
    rvfiVShift,
    rvfiCharScale,
    rvfiBiDiMode,
    rvfiCharSpacing,
    rvfiUnderlineType,
    rvfiUnderlineColor,
    rvfiHoverColor,
    rvfiHoverBackColor,
    rvfiHoverUnderline,
    rvfiHoverUnderlineColor
};
enum TRVParaInfoProperty {
    rvpiFirstIndent,
    rvpiLeftIndent,
    rvpiRightIndent,
    rvpiSpaceBefore,
    rvpiSpaceAfter,
    rvpiAlignment,
    rvpiLineSpacing,
    rvpiKeepLinesTogether,
    rvpiKeepWithNext,
    rvpiTabs,
    rvpiOutlineLevel,
    rvpiBackground_Color,
    rvpiLastLineAlignment,
    rvpiLineSpacingType,
    rvpiNoWrap,
    rvpiReadOnly,
    rvpiWidowOrphanControl,
    rvpiBiDiMode,
    rvpiBackground_Opacity,
    rvpiBackground_BO_Left,
    rvpiBackground_BO_Top,
    rvpiBackground_BO_Right,
    rvpiBackground_BO_Bottom,
    rvpiBorder_Color,
    rvpiBorder_Style,
    rvpiBorder_Width,
    rvpiBorder_InternalWidth,
    rvpiBorder_BO_Left,
    rvpiBorder_BO_Top,
    rvpiBorder_BO_Right,
    rvpiBorder_BO_Bottom,
    rvpiBorder_Vis_Left,
    rvpiBorder_Vis_Top,
    rvpiBorder_Vis_Right,
    rvpiBorder_Vis_Bottom
};

constexpr std::uint64_t PropertyBit(int property)
{
    return std::uint64_t(1) << property;
}

constexpr int kTextPropertyCount = rvfiHoverUnderlineColor + 1;

// Per-property comparison and copy of text styles, for every member of TRVFontInfoProperty.
bool SameTextProperty(const TFontInfo &a, const TFontInfo &b, TRVFontInfoProperty p);
void CopyTextProperty(TFontInfo &to, const TFontInfo &from, TRVFontInfoProperty p);
// Copies the properties whose bits are in `properties`.
void CopyTextProperties(TFontInfo &to, const TFontInfo &from, std::uint64_t properties);
// The bits of the properties in which `a` and `b` differ.
std::uint64_t DifferingTextProperties(const TFontInfo &a, const TFontInfo &b);

constexpr int kParaPropertyCount = rvpiBorder_Vis_Bottom + 1;

// The same for paragraph styles, for every member of TRVParaInfoProperty.
bool SameParaProperty(const TParaInfo &a, const TParaInfo &b, TRVParaInfoProperty p);
void CopyParaProperty(TParaInfo &to, const TParaInfo &from, TRVParaInfoProperty p);
void CopyParaProperties(TParaInfo &to, const TParaInfo &from, std::uint64_t properties);
std::uint64_t DifferingParaProperties(const TParaInfo &a, const TParaInfo &b);

// A named style. It defines only the properties in its Valid* sets; the others come from its
// parent template, or from the style a text or paragraph already has.
struct TRVStyleTemplate
{
    int Id = -1;
    QString Name;
    int ParentId = -1;
    int NextId = -1; // template of the paragraph that follows (-1: the same)
    TRVStyleTemplateKind Kind = rvstkParaText;
    bool QuickAccess = true;
    TFontInfo TextStyle;
    TParaInfo ParaStyle;
    std::uint64_t ValidTextProperties = 0;
    std::uint64_t ValidParaProperties = 0;

    bool DefinesText(TRVFontInfoProperty p) const { return ValidTextProperties & PropertyBit(p); }
    bool DefinesPara(TRVParaInfoProperty p) const { return ValidParaProperties & PropertyBit(p); }
    // The name shown to users; standard names stand as they are.
    QString DisplayName() const { return Name; }
    bool operator==(const TRVStyleTemplate &other) const = default;
};

// The templates of one style sheet. Ids are unique within the collection, and an id once
// deleted is never given again while the collection (or a copy of it) lives, so that an old
// reference cannot come to name a different template.
class TRVStyleTemplateCollection
{
public:
    int Count() const { return int(fItems.size()); }
    const TRVStyleTemplate &Item(int index) const { return fItems.at(index); }
    TRVStyleTemplate &Item(int index) { return fItems[index]; }
    const QList<TRVStyleTemplate> &Items() const { return fItems; }

    // Adds a copy; an Id of -1, one already used or a deleted one gets a new id, an empty
    // name a unique one (GetUniqueName). Returns the id.
    int Add(TRVStyleTemplate templ);
    // Deletes the template and retires its id; the templates that named it as parent or
    // following style lose that link (-1).
    bool Remove(int id);
    // Empties the collection; retired ids and the name counter stay.
    void Clear() { fItems.clear(); }

    const TRVStyleTemplate *FindById(int id) const;
    TRVStyleTemplate *FindById(int id);
    const TRVStyleTemplate *FindByName(const QString &name) const; // exact name
    TRVStyleTemplate *FindByName(const QString &name);
    int IndexOfId(int id) const; // -1 when absent
    const TRVStyleTemplate *NormalStyleTemplate() const
    {
        return FindByName(QStringLiteral("Normal"));
    }

    // The resolved links of a template; none for a missing id or a link to itself.
    const TRVStyleTemplate *Parent(const TRVStyleTemplate &templ) const;
    const TRVStyleTemplate *Next(const TRVStyleTemplate &templ) const;
    // The ids of the templates based directly on `id`, in collection order.
    QList<int> Children(int id) const;
    // True when `ancestorId` is the parent of `id`, or its parent's parent, and so on (never
    // for the template itself). Loops in the chain are cut.
    bool IsAncestorFor(int ancestorId, int id) const;

    // Ids that are never given again (those of deleted templates).
    const QList<int> &ForbiddenIds() const { return fForbiddenIds; }
    void AddForbiddenId(int id);

    // Names given to new templates: DefStyleName followed by a number that no template of
    // the collection bears yet. The counter runs on from the last name given until
    // ResetNameCounter starts it again from 1.
    const QString &DefStyleName() const { return fDefStyleName; }
    void SetDefStyleName(const QString &name) { fDefStyleName = name; }
    void ResetNameCounter() { fNameCounter = 0; }
    QString GetUniqueName();
    // `name` when no template has it, else `name` with the lowest number from 2 that makes
    // it unique ("Body 2").
    QString MakeNameUnique(const QString &name) const;

    // Converts every length of every template from one style-sheet unit into another.
    void ConvertToDifferentUnits(TRVStyleUnits from, TRVStyleUnits to);

    // The text and paragraph properties of the template with its parents applied over `text`
    // and `para` (parents first). Unknown ids leave both unchanged. Loops in the parent
    // chain are cut.
    void ApplyTextTemplate(int id, TFontInfo &text) const;
    void ApplyParaTemplate(int id, TParaInfo &para) const;

    // Inserts the templates of `source` by name: a template whose name exists here takes the
    // source's properties and keeps its id; the others are added with new ids. Parent and
    // next references are carried over by name. Returns the ids of the source's templates
    // as they are numbered here, in the source's order.
    QList<int> Merge(const TRVStyleTemplateCollection &source);

    // The templates alone: retired ids and the naming state are no part of the content.
    bool operator==(const TRVStyleTemplateCollection &other) const
    {
        return fItems == other.fItems;
    }

private:
    int NextFreeId() const;

    QList<TRVStyleTemplate> fItems;
    QList<int> fForbiddenIds;
    QString fDefStyleName = QStringLiteral("Style");
    int fNameCounter = 0;
};

// The tables of styles shared by a document's body and its headers and footers.
// Style numbers stay valid while the style sheet lives: styles are only added or changed.
class TRVStyle
{
public:
    TRVStyle();

    QList<TFontInfo> TextStyles; // never empty: style 0 always exists
    QList<TParaInfo> ParaStyles; // never empty
    QList<TRVListInfo> ListStyles;
    TRVStyleTemplateCollection StyleTemplates;
    // The unit of every length in the tables above.
    TRVStyleUnits Units = rvstuPixels;
    // The colour of the style sheet, which a document without a colour of its own takes when
    // its background is set.
    TRVColor Color = TRVColor::Window();

    // A length in `units` as a length of this sheet, and back.
    int GetAsRVUnits(double value, TRVUnits units) const
    {
        return GetAsRVUnitsEx(value, units, Units);
    }
    double RVUnitsToUnits(double value, TRVUnits units) const
    {
        return ::RVUnitsToUnits(value, Units, units);
    }

    // The number of an equal style, added at the end when there is none.
    int FindOrAddTextStyle(const TFontInfo &font);
    int FindOrAddParaStyle(const TParaInfo &para);
    // Compares levels only; `name` is given to a style that has to be added.
    int FindOrAddListStyle(const TRVListInfo &list, const QString &name);

    int FindTextStyle(const TFontInfo &font) const; // -1 when absent
    int FindParaStyle(const TParaInfo &para) const;

    // Valid numbers give the style; others give style 0, so a damaged number never crashes.
    const TFontInfo &TextStyle(int styleNo) const;
    const TParaInfo &ParaStyle(int paraNo) const;

    // Back to one default text style and one default paragraph style, no lists, no templates.
    void Reset();
};
