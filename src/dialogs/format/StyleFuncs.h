#pragma once

#include "platform/richview/model/RVStyle.h"
#include "settings/NamedColors.h"

#include <QImage>
#include <QList>
#include <QSet>
#include <QString>
#include <array>
#include <cstdint>

class TFontDialogState;
class TParagraphDialogState;
class TParaBorderDialogState;
struct THyperlinkDialogState;

// Free routines over style templates that the styles and import dialogs build on: moving a
// template into the formatting dialogs' states and back, the standard style names and
// templates word processors share, and lists of templates for the dialogs' boxes. No widgets,
// no documents: everything here runs without a window.

// ----- property groups: what each dialog owns of a template

// The text properties of the font dialog.
constexpr std::uint64_t FontGroupProperties
    = PropertyBit(rvfiFontName) | PropertyBit(rvfiSize) | PropertyBit(rvfiCharset)
      | PropertyBit(rvfiBold) | PropertyBit(rvfiItalic) | PropertyBit(rvfiUnderline)
      | PropertyBit(rvfiStrikeout) | PropertyBit(rvfiOverline) | PropertyBit(rvfiAllCaps)
      | PropertyBit(rvfiSubSuperScriptType) | PropertyBit(rvfiVShift) | PropertyBit(rvfiColor)
      | PropertyBit(rvfiBackColor) | PropertyBit(rvfiCharScale) | PropertyBit(rvfiBiDiMode)
      | PropertyBit(rvfiCharSpacing) | PropertyBit(rvfiUnderlineType)
      | PropertyBit(rvfiUnderlineColor);
// The hover look of links, of the hyperlink-attributes dialog.
constexpr std::uint64_t HoverGroupProperties
    = PropertyBit(rvfiHoverBackColor) | PropertyBit(rvfiHoverColor)
      | PropertyBit(rvfiHoverUnderline) | PropertyBit(rvfiHoverUnderlineColor);
// The paragraph properties of the paragraph dialog.
constexpr std::uint64_t ParaGroupProperties
    = PropertyBit(rvpiFirstIndent) | PropertyBit(rvpiLeftIndent) | PropertyBit(rvpiRightIndent)
      | PropertyBit(rvpiSpaceBefore) | PropertyBit(rvpiSpaceAfter) | PropertyBit(rvpiAlignment)
      | PropertyBit(rvpiLineSpacing) | PropertyBit(rvpiLineSpacingType) | PropertyBit(rvpiNoWrap)
      | PropertyBit(rvpiReadOnly) | PropertyBit(rvpiKeepLinesTogether)
      | PropertyBit(rvpiKeepWithNext) | PropertyBit(rvpiWidowOrphanControl) | PropertyBit(rvpiTabs)
      | PropertyBit(rvpiBiDiMode) | PropertyBit(rvpiOutlineLevel);
// Background, padding and border, of the border and background dialog.
constexpr std::uint64_t BorderGroupProperties
    = PropertyBit(rvpiBackground_Color) | PropertyBit(rvpiBackground_Opacity)
      | PropertyBit(rvpiBackground_BO_Left) | PropertyBit(rvpiBackground_BO_Top)
      | PropertyBit(rvpiBackground_BO_Right) | PropertyBit(rvpiBackground_BO_Bottom)
      | PropertyBit(rvpiBorder_Color) | PropertyBit(rvpiBorder_Style)
      | PropertyBit(rvpiBorder_Width) | PropertyBit(rvpiBorder_InternalWidth)
      | PropertyBit(rvpiBorder_BO_Left) | PropertyBit(rvpiBorder_BO_Top)
      | PropertyBit(rvpiBorder_BO_Right) | PropertyBit(rvpiBorder_BO_Bottom)
      | PropertyBit(rvpiBorder_Vis_Left) | PropertyBit(rvpiBorder_Vis_Top)
      | PropertyBit(rvpiBorder_Vis_Right) | PropertyBit(rvpiBorder_Vis_Bottom);

// ----- transfer between a template and the formatting dialogs
//
// A dialog is filled with the properties its group holds that the template defines; what
// the template leaves undefined shows as undefined. Reading back replaces the group by what
// the dialog gives as defined, and keeps what the dialog has no field for (reading
// direction, no-wrap, read-only). The states carry the units: their style-sheet unit must
// be the one of the template's style sheet.

void StyleTemplateToFontForm(const TRVStyleTemplate &templ, TFontDialogState &form);
void FontFormToStyleTemplate(const TFontDialogState &form, TRVStyleTemplate &templ);
void StyleTemplateToHyperlinkForm(const TRVStyleTemplate &templ, THyperlinkDialogState &form);
void HyperlinkFormToStyleTemplate(const THyperlinkDialogState &form, TRVStyleTemplate &templ);
// The caller sets the form's SimpleTabManagement.
void StyleTemplateToParagraphForm(const TRVStyleTemplate &templ, TParagraphDialogState &form);
// `tabsWereDefined`: the template defined its tab stops before the dialog opened; they are
// then kept defined even when the dialog did not change them.
void ParagraphFormToStyleTemplate(const TParagraphDialogState &form, TRVStyleTemplate &templ,
                                  bool tabsWereDefined);
void StyleTemplateToBorderForm(const TRVStyleTemplate &templ, TParaBorderDialogState &form);
void BorderFormToStyleTemplate(const TParaBorderDialogState &form, TRVStyleTemplate &templ);

// ----- standard styles

// The styles whose names documents share with word processors. The stored names are
// English and compared exactly; only what is shown is localized.
enum TRVStandardStyle {
    rvssnNormal = 0,
    rvssnNormalIndent = 1,
    rvssnNoSpacing = 2,
    rvssnHeadingN = 3,
    rvssnListParagraph = 4,
    rvssnHyperlink = 5,
    rvssnTitle = 6,
    rvssnSubtitle = 7,
    rvssnEmphasis = 8,
    rvssnSubtleEmphasis = 9,
    rvssnIntenseEmphasis = 10,
    rvssnStrong = 11,
    rvssnQuote = 12,
    rvssnIntenseQuote = 13,
    rvssnSubtleReference = 14,
    rvssnIntenseReference = 15,
    rvssnBlockText = 16,
    rvssnHTMLVariable = 17,
    rvssnHTMLCode = 18,
    rvssnHTMLAcronym = 19,
    rvssnHTMLDefinition = 20,
    rvssnHTMLKeyboard = 21,
    rvssnHTMLSample = 22,
    rvssnHTMLTypewriter = 23,
    rvssnHTMLPreformatted = 24,
    rvssnHTMLCite = 25,
    rvssnHeader = 26,
    rvssnFooter = 27,
    rvssnPageNumber = 28,
    rvssnCaption = 29,
    rvssnEndnoteReference = 30,
    rvssnFootnoteReference = 31,
    rvssnEndnoteText = 32,
    rvssnFootnoteText = 33,
    rvssnSidenoteReference = 34,
    rvssnSidenoteText = 35
};
constexpr int kStandardStyleCount = 36;
constexpr int kMaxHeadingLevel = 9;

// The name a template of the style bears in documents ("heading 2" for level 2).
QString StandardStyleStoredName(TRVStandardStyle kind, int level);
// True for a standard name, with its kind and level (the heading level, -1 for the other
// kinds). Names are compared exactly: "Heading 1", "heading 10" and "normal" are not standard.
bool ParseStandardStyleName(const QString &name, TRVStandardStyle &kind, int &level);
// The localized name of a standard style.
QString StandardStyleDisplayName(TRVStandardStyle kind, int level);
// What to show for a template name: the localized name of a standard style (followed by the
// "standard style" mark with `withSuffix`), any other name unchanged.
QString GetStyleTemplateDisplayName(const QString &name, bool withSuffix);

// Turns `templ` into the standard style: a copy of the template of that name in `source`
// when it has one (its lengths converted from `sourceUnits` into `units`), else built from
// the standard table in `units`. Templates that are not text-only (Normal and No Spacing
// aside) are based on the Normal template of `target`, and those the table says so follow
// with it. The template's id is left alone.
void MakeStandardStyleTemplate(TRVStandardStyle kind, int level, TRVStyleTemplate &templ,
                               TRVStyleUnits units, const TRVStyleTemplateCollection &target,
                               const TRVStyleTemplateCollection *source = nullptr,
                               TRVStyleUnits sourceUnits = rvstuPixels);

// The standard kinds the collection's templates bear, and the heading levels among them.
void GetUsedStandardStyles(const TRVStyleTemplateCollection &templates,
                           QSet<TRVStandardStyle> &kinds, QSet<int> &levels);

// A template as an entry of a list: the shown name and the template's id.
struct TStyleTemplateEntry
{
    QString Text;
    int Id = -1;

    bool operator==(const TStyleTemplateEntry &other) const = default;
};

// A set of TRVStyleTemplateKind values, as bits (1 << kind).
constexpr int StyleKindBit(TRVStyleTemplateKind kind)
{
    return 1 << kind;
}

// The templates of the kinds in `kinds`, in collection order, shown with the standard-style
// mark; the excluded template (-1: none) and every template based on it, however deep, are
// left out, so that no template can be offered as the base of itself.
QList<TStyleTemplateEntry> GetStyleTemplateNameList(const TRVStyleTemplateCollection &templates,
                                                    int kinds, int excludedId = -1);
// The index of the template's entry, -1 when it has none.
int IndexOfStyleTemplate(const QList<TStyleTemplateEntry> &list, int id);

// The templates every new document carries (the shipped style sheet), in pixels: the
// standard styles that documents and commands name, and "Body", which the translator asks
// for by name.
TRVStyleTemplateCollection MakeDefaultStyleTemplates();

// ----- readable descriptions of a template
//
// A description is written into a rich document whose style sheet holds, by index, the text
// styles of TStyleDescriptionStyle and the paragraph styles of TStyleDescriptionPara
// (SetupDescriptionSheet makes them), and whose templates are the collection the described
// template belongs to (with its lengths' unit). It is what a screen-reader user reads to
// learn a style, so every word comes from the language file.

enum TStyleDescriptionStyle {
    sdsNormalText = 0, // descriptions, the parent and next lines
    sdsStrongText = 1, // group headings
    sdsLink = 2,       // Edit and Reset links (a jump; the item's tag is the link's number)
    sdsPeripheral = 3, // the frame of the sample
    sdsSample = 4,     // the sample text, rewritten from the template each time
    sdsTitle = 5       // the template's name
};
enum TStyleDescriptionPara { sdpDefault = 0, sdpCentered = 1, sdpSample = 2 };

// The tags of the links: Edit and Reset of each group.
enum TStyleDescriptionLink {
    sdlEditFont = 1,
    sdlResetFont = 2,
    sdlEditParagraph = 3,
    sdlResetParagraph = 4,
    sdlEditBorder = 5,
    sdlResetBorder = 6,
    sdlEditHyperlink = 7,
    sdlResetHyperlink = 8
};

// What a description depends on besides the template.
struct TStyleDescriptionContext
{
    TRVUnits DisplayUnits = rvuMillimeters; // indents and tab positions
    bool PixelBorders = false;              // border widths in pixels
    QList<TColorName> ColorNames;           // named colours, searched in order
    QString Comma = QStringLiteral(",");    // the language's list comma
    int Charset = 1;                        // the language's character set
    // Pictures that open the group paragraphs and the header (none when null).
    QImage FontPicture;
    QImage HyperlinkPicture;
    QImage ParagraphPicture;
    QImage BorderPicture;
    std::array<QImage, 3> KindPictures; // by TRVStyleTemplateKind
};
// The context of the user-interface language in use and the display unit given.
TStyleDescriptionContext CurrentDescriptionContext(TRVUnits displayUnits, bool pixelBorders);

class TRVDocument;

// Gives the document the description's text and paragraph styles in the dialog font.
void SetupDescriptionSheet(TRVDocument &view, const QString &fontName, int fontSize);

// Appends the description of the template (of view's templates) and a sample in its style.
// With showLinks each group carries an Edit link and, when it lists anything, a Reset link.
void DescribeStyleTemplate(const TRVStyleTemplate &templ, TRVDocument &view, bool showLinks,
                           const TStyleDescriptionContext &context);
// Appends the template's name, centred, and the lines naming its parent and following style.
void DescribeStyleTemplateHeader(const TRVStyleTemplate &templ, TRVDocument &view,
                                 const TStyleDescriptionContext &context);

// One group as text: the group's default caption (base mode) or "+ " followed by the
// defined properties, the properties equal to the defaults and the negative states left
// out in base mode. True when a property was listed. Lengths are in `units`.
bool DescribeTextProperties(const TFontInfo &font, std::uint64_t valid, TRVStyleUnits units,
                            bool baseMode, QString &text, const TStyleDescriptionContext &context);
bool DescribeHoverProperties(const TFontInfo &font, std::uint64_t valid, TRVStyleUnits units,
                             bool baseMode, QString &text, const TStyleDescriptionContext &context);
bool DescribeParaProperties(const TParaInfo &para, std::uint64_t valid, TRVStyleUnits units,
                            bool baseMode, QString &text, const TStyleDescriptionContext &context);
bool DescribeBorderBackProperties(const TParaInfo &para, std::uint64_t valid, TRVStyleUnits units,
                                  bool baseMode, QString &text,
                                  const TStyleDescriptionContext &context);

// A colour as words: the window and window-text colours by those names, a named colour by
// its name (in lower case), else "RGB(r,g,b)" (followed by a left-to-right mark under a
// right-to-left language); `noneText` for none.
QString ColorDescription(const TRVColor &color, const QString &noneText,
                         const TStyleDescriptionContext &context);
// A length of the style sheet in `unit`, with the unit's short name after a no-break space.
QString LengthDescription(int length, TRVStyleUnits styleUnits, TRVUnits unit);
