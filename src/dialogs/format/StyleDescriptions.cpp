/*
 * Turns the properties of a text or style template into localized phrases and writes them, with
 * headings, edit links and a live sample, into a rich view. The Describe...Properties functions
 * test a bit mask of defined properties, collect phrases in a TItemList and let Frame build the
 * sentence. Base mode phrases a group as a default plus its deviations, difference mode as changes
 * to something inherited. DescribeStyleTemplate runs these functions and hands their results to
 * AddGroup. SetupDescriptionSheet must have run on the view first, because the writing code refers
 * to its text and paragraph styles by index.
 */
#include "dialogs/format/FormatUnits.h"
#include "dialogs/format/StyleFuncs.h"
#include "platform/os/TextFill.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/RVItem.h"
#include "settings/RVALocalize.h"

#include <QStringList>
#include <cmath>

namespace {

// Message numbers of the localized texts. The kMsgFirst... entries start a run that is indexed by
// adding an enum value or a side number, so the messages of a run must stay consecutive and in the
// order of that enum. For example, side 2 (right) gives 1143 + 2 = 1145, and the line spacing run
// takes 1113 to 1116, just before kMsgNoWrap.
enum : int {
    kMsgSampleText = 460,
    kMsgParaPreview = 837,
    kMsgColor = 1049,
    kMsgBackColor = 1050,
    kMsgTransparent = 1051,
    kMsgDefColor = 1052,
    kMsgUnderlineColor = 1053,
    kMsgDefBackColor = 1054,
    kMsgDefTextColor = 1055,
    kMsgColorSameAsText = 1056,
    kMsgFirstUnderlineType = 1057,
    kMsgFirstScript = 1070,
    kMsgBiDi = 1073,
    kMsgFirstBiDi = 1074,
    kMsgBold = 1077,
    kMsgNotBold = 1078,
    kMsgItalic = 1079,
    kMsgNotItalic = 1080,
    kMsgUnderlined = 1081,
    kMsgNotUnderlined = 1082,
    kMsgDefUnderline = 1083,
    kMsgStruckOut = 1084,
    kMsgNotStruckOut = 1085,
    kMsgOverlined = 1086,
    kMsgNotOverlined = 1087,
    kMsgAllCapitals = 1088,
    kMsgAllCapitalsOff = 1089,
    kMsgVShiftNone = 1090,
    kMsgVShiftUp = 1091,
    kMsgVShiftDown = 1092,
    kMsgCharScale = 1093,
    kMsgCharSpacingNone = 1094,
    kMsgCharSpacingExp = 1095,
    kMsgCharSpacingCond = 1096,
    kMsgCharset = 1097,
    kMsgDefFont = 1098,
    kMsgDefPara = 1099,
    kMsgInherited = 1100,
    kMsgHighlight = 1101,
    kMsgDefHyperlink = 1102,
    kMsgFirstAlignment = 1103,
    kMsgFirstLastLine = 1108,
    kMsgFirstLineSpacing = 1113,
    kMsgNoWrap = 1117,
    kMsgWrap = 1118,
    kMsgKeepLinesTogether = 1119,
    kMsgDoNotKeepLinesTogether = 1120,
    kMsgKeepWithNext = 1121,
    kMsgDoNotKeepWithNext = 1122,
    kMsgWidowOrphanOn = 1123,
    kMsgWidowOrphanOff = 1124,
    kMsgReadOnly = 1125,
    kMsgNotReadOnly = 1126,
    kMsgBodyText = 1127,
    kMsgHeadingLevel = 1128,
    kMsgFirstIndent = 1129,
    kMsgLeftIndent = 1130,
    kMsgRightIndent = 1131,
    kMsgSpaceBefore = 1132,
    kMsgSpaceAfter = 1133,
    kMsgTabs = 1134,
    kMsgNoTabs = 1135,
    kMsgTabAlign = 1136,
    kMsgTabLeft = 1137,
    kMsgTabRight = 1138,
    kMsgTabCenter = 1139,
    kMsgLeader = 1140,
    kMsgNo = 1141,
    kMsgYes = 1142,
    kMsgFirstSide = 1143,
    kMsgFirstBorderStyle = 1147,
    kMsgBackground = 1153,
    kMsgBorder = 1154,
    kMsgPadding = 1155,
    kMsgSpacing = 1156,
    kMsgBorderStyle = 1157,
    kMsgBorderWidth = 1158,
    kMsgBorderIWidth = 1159,
    kMsgVisibleSides = 1160,
    kMsgOpacity = 1161,
    kMsgHeadingPara = 1165,
    kMsgHeadingFont = 1166,
    kMsgHeadingBorder = 1168,
    kMsgHeadingHyperlink = 1169,
    kMsgParent2 = 1176,
    kMsgNext2 = 1178,
    kMsgEdit = 1186,
    kMsgReset = 1187,
};

// Compared with the language's charset in ColorDescription to detect right-to-left text.
constexpr int kCharsetHebrew = 177;
constexpr QChar kNoBreakSpace(0x00A0);
constexpr QChar kLeftToRightMark(0x200E);

QString M(int message)
{
    return GetLocalizedMessage(message);
}

// Puts one argument into a localized pattern, so that a translation can place the value wherever
// its grammar needs it.
QString Filled(int message, const QString &argument)
{
    return FillText(GetLocalizedMessage(message), {argument});
}

// A number as a general floating-point text ("10.5", "12").
QString General(double value)
{
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 comes out as "0.3", not
    // "0.30000000000000004". The 'g' format also drops trailing zeros.
    return QString::number(value, 'g', 15);
}

// Tells whether a property is defined in the mask. The value field of an undefined property
// carries no meaning, so callers test this before they describe the value.
bool Has(std::uint64_t valid, int property)
{
    return valid & PropertyBit(property);
}

// Collects the items of one group, leaving out what base mode does not mention.
class TItemList
{
public:
    // The separator is the language's own comma plus a space. It is also handed out through
    // Separator(), so that nested lists are punctuated like the outer one.
    TItemList(bool baseMode, const TStyleDescriptionContext &context)
        : fBaseMode(baseMode)
        , fSeparator(context.Comma + u' ')
    {}

    // An item whose value may equal the default (left out in base mode).
    void Add(bool isDefault, const QString &text)
    {
        // In difference mode a value equal to the default is still listed, because there it was
        // set on purpose and may override something inherited.
        if (!(fBaseMode && isDefault)) {
            fItems.append(text);
        }
    }
    // An on/off pair: the off wording is negative and never said in base mode.
    void AddSwitch(bool on, bool defaultOn, int onMessage, int offMessage)
    {
        // In base mode only a switch that is on, and is not on by default, gets through. With
        // defaultOn false, on gives the on wording and off gives nothing; in difference mode both
        // states are worded.
        if (fBaseMode && (!on || on == defaultOn)) {
            return;
        }
        fItems.append(M(on ? onMessage : offMessage));
    }
    // Adds without the base mode test. It serves composed texts whose parts have already been
    // filtered or whose state the caller has checked.
    void Append(const QString &text) { fItems.append(text); }
    bool IsEmpty() const { return fItems.isEmpty(); }
    QString Joined() const { return fItems.join(fSeparator); }
    const QString &Separator() const { return fSeparator; }
    bool BaseMode() const { return fBaseMode; }

private:
    bool fBaseMode;
    QString fSeparator;
    QStringList fItems;
};

// The frame every group shares: the default caption in base mode, "+ " in difference mode.
bool Frame(const TItemList &items, int caption, QString &text)
{
    // An empty list still gives a sentence: the bare caption in base mode, the "inherited" text in
    // difference mode. With two items the results are "caption + a, b" and "+ a, b". The return
    // value tells whether anything was listed, which later decides if a reset link is offered.
    if (items.BaseMode()) {
        text = items.IsEmpty() ? M(caption) : M(caption) + QStringLiteral(" + ") + items.Joined();
    } else {
        text = items.IsEmpty() ? M(kMsgInherited) : QStringLiteral("+ ") + items.Joined();
    }
    return !items.IsEmpty();
}

// "left:1 pt top:2 pt" for the defined sides.
QString SideLengths(const TRVRect &rect, std::uint64_t valid, const int (&properties)[4],
                    TRVStyleUnits units, TRVUnits unit)
{
    // The order left, top, right, bottom is shared with the side messages and with the property
    // arrays of the callers; changing it in one place would label lengths with the wrong side.
    const int values[4] = {rect.Left, rect.Top, rect.Right, rect.Bottom};
    QString text;
    for (int side = 0; side < 4; ++side) {
        if (Has(valid, properties[side])) {
            // Each entry brings its own leading space, so callers end their label with a bare
            // colon and the result reads "label: left:..." without doubled spaces.
            text += u' ' + M(kMsgFirstSide + side) + u':'
                    + LengthDescription(values[side], units, unit);
        }
    }
    return text;
}

// True when at least one of the four sides is defined, in which case the whole group of sides gets
// a single entry.
bool AnyOf(std::uint64_t valid, const int (&properties)[4])
{
    for (int p : properties) {
        if (Has(valid, p)) {
            return true;
        }
    }
    return false;
}

// Compares the complete rectangle with a default-constructed one, without regard to which sides
// are defined.
bool AllZero(const TRVRect &rect)
{
    return rect == TRVRect();
}

TRVUnits FineUnits(const TStyleDescriptionContext &context)
{
    return FineUnitsOf(context.DisplayUnits);
}

// Border widths have their own unit choice, since the PixelBorders setting takes part in it
// besides the display units.
TRVUnits BorderUnits(const TStyleDescriptionContext &context)
{
    return BorderUnitsOf(context.DisplayUnits, context.PixelBorders);
}

QString TabAlignText(TRVTabAlign align)
{
    switch (align) {
    case rvtaLeft:
        return M(kMsgTabLeft);
    case rvtaRight:
        return M(kMsgTabRight);
    case rvtaCenter:
        return M(kMsgTabCenter);
    case rvtaDecimal:
        // Decimal alignment has no number in the message enum, so it leaves the switch and is
        // looked up by a text key instead.
        break;
    }
    return GetLocalizedText(QStringLiteral("tvam_sd_TabDecimal"), QStringLiteral("decimal"));
}

} // namespace

// Gathers the language-dependent data once, so that the describing functions take it from the
// context and not from global state. The pictures are not set here; where a picture is null, the
// writing functions begin the paragraph with text.
TStyleDescriptionContext CurrentDescriptionContext(TRVUnits displayUnits, bool pixelBorders)
{
    TStyleDescriptionContext context;
    context.DisplayUnits = displayUnits;
    context.PixelBorders = pixelBorders;
    context.ColorNames = LocalizedColorNames();
    context.Comma = GetLanguageComma();
    context.Charset = GetLanguageCharset();
    return context;
}

// Words a colour in three attempts: the special kinds first, then the list of named colours, then
// the RGB components. The caller supplies the text for "no colour", because its meaning differs by
// property: transparent for a background, same as the text for an underline.
QString ColorDescription(const TRVColor &value, const QString &noneText,
                         const TStyleDescriptionContext &context)
{
    // The special kinds must be handled before the conversion to QColor, since afterwards they
    // could no longer be told from an ordinary colour of equal value. The last two kinds have no
    // wording of their own and go on to be matched by value.
    switch (value.Kind()) {
    case TRVColor::rvcNone:
        return noneText;
    case TRVColor::rvcWindow:
        return GetLocalizedMessage(kMsgDefBackColor);
    case TRVColor::rvcWindowText:
        return GetLocalizedMessage(kMsgDefTextColor);
    case TRVColor::rvcRgb:
    case TRVColor::rvcButtonHighlight:
        break;
    }
    const QColor color = value.ToQColor();
    for (const TColorName &named : context.ColorNames) {
        // rgb() ignores the alpha channel, so only red, green and blue have to match. The first
        // match in the list wins.
        if (named.Color.rgb() == color.rgb()) {
            return named.Name.toLower();
        }
    }
    QString text
        = QStringLiteral("RGB(%1,%2,%3)").arg(color.red()).arg(color.green()).arg(color.blue());
    // In right-to-left text the closing bracket is a neutral character and would be drawn on the
    // wrong side of "RGB(1,2,3)". The invisible mark after it keeps it in the left-to-right run.
    if (context.Charset == kCharsetHebrew || context.Charset == kCharsetArabic) {
        text += kLeftToRightMark;
    }
    return text;
}

// Converts a stored length to the wanted unit and adds the unit's caption. The no-break space
// keeps number and unit on one line when the description wraps.
QString LengthDescription(int length, TRVStyleUnits styleUnits, TRVUnits unit)
{
    const double value = RVUnitsToUnits(length, styleUnits, unit);
    // Pixels are rounded to whole numbers, halves away from zero: 1.5 becomes 2 and 0.4 becomes 0.
    // Other units keep their fraction.
    const QString number = unit == rvuPixels ? QString::number(std::lround(value)) : General(value);
    return number + kNoBreakSpace + UnitsCaption(unit, true);
}

// Builds the font description. Only properties set in `valid` are mentioned, in the order of the
// checks below, which is thus the order the user reads. `text` is always assigned, also when the
// function returns false.
bool DescribeTextProperties(const TFontInfo &font, std::uint64_t valid, TRVStyleUnits units,
                            bool baseMode, QString &text, const TStyleDescriptionContext &context)
{
    // A default-constructed font supplies the values that base mode treats as not worth
    // mentioning.
    const TFontInfo defaults;
    TItemList items(baseMode, context);
    if (Has(valid, rvfiFontName)) {
        // Font names are compared without regard to case, so a differently typed default font
        // still counts as the default.
        items.Add(font.FontName.compare(defaults.FontName, Qt::CaseInsensitive) == 0,
                  font.FontName);
    }
    if (Has(valid, rvfiSize)) {
        items.Add(font.Size == defaults.Size,
                  General(font.Size) + kNoBreakSpace + UnitsCaption(rvuPoints, true));
    }
    if (Has(valid, rvfiCharset)) {
        items.Add(font.Charset == defaults.Charset,
                  M(kMsgCharset) + u':' + QString::number(font.Charset));
    }
    if (Has(valid, rvfiBold)) {
        items.AddSwitch(font.Bold, false, kMsgBold, kMsgNotBold);
    }
    if (Has(valid, rvfiItalic)) {
        items.AddSwitch(font.Italic, false, kMsgItalic, kMsgNotItalic);
    }
    // On/off, type and colour of the underline share one entry, with type and colour as details in
    // brackets: "underlined (type, color: name)". Separate entries would repeat the word for each
    // property.
    if (Has(valid, rvfiUnderline) || Has(valid, rvfiUnderlineType)
        || Has(valid, rvfiUnderlineColor)) {
        if (font.Underline) {
            QString underline = M(kMsgUnderlined);
            QStringList details;
            if (Has(valid, rvfiUnderlineType)) {
                details.append(M(kMsgFirstUnderlineType + int(font.UnderlineType)));
            }
            if (Has(valid, rvfiUnderlineColor)) {
                details.append(
                    M(kMsgColor) + QStringLiteral(": ")
                    + ColorDescription(font.UnderlineColor, M(kMsgColorSameAsText), context));
            }
            if (!details.isEmpty()) {
                underline += QStringLiteral(" (") + details.join(items.Separator()) + u')';
            }
            // The underline is known to be on here, so it deviates from the default in base mode
            // too and needs no filter.
            items.Append(underline);
        } else {
            // Passing false twice leaves the choice to AddSwitch: silence in base mode, the "not
            // underlined" wording in difference mode.
            items.AddSwitch(false, false, kMsgUnderlined, kMsgNotUnderlined);
        }
    }
    if (Has(valid, rvfiStrikeout)) {
        items.AddSwitch(font.StrikeOut, false, kMsgStruckOut, kMsgNotStruckOut);
    }
    if (Has(valid, rvfiOverline)) {
        items.AddSwitch(font.Overline, false, kMsgOverlined, kMsgNotOverlined);
    }
    if (Has(valid, rvfiAllCaps)) {
        items.AddSwitch(font.AllCaps, false, kMsgAllCapitals, kMsgAllCapitalsOff);
    }
    if (Has(valid, rvfiSubSuperScriptType)) {
        items.Add(font.SubSuperScriptType == rvsssNormal,
                  M(kMsgFirstScript + int(font.SubSuperScriptType)));
    }
    if (Has(valid, rvfiVShift)) {
        // The direction is in the message, so the number goes in without its sign: a shift of -30
        // takes the "down" message with "30".
        const QString shift = font.VShift == 0
                                  ? M(kMsgVShiftNone)
                                  : Filled(font.VShift > 0 ? kMsgVShiftUp : kMsgVShiftDown,
                                           QString::number(std::abs(font.VShift)));
        items.Add(font.VShift == 0, shift);
    }
    if (Has(valid, rvfiCharScale)) {
        items.Add(font.CharScale == 100,
                  M(kMsgCharScale) + QStringLiteral(": ") + QString::number(font.CharScale) + u'%');
    }
    if (Has(valid, rvfiCharSpacing)) {
        // Works like the vertical shift, but the value is a length: -2 in the document's units
        // takes the condensed message with the length of 2, converted to the fine units.
        const QString spacing
            = font.CharSpacing == 0
                  ? M(kMsgCharSpacingNone)
                  : Filled(
                      font.CharSpacing > 0 ? kMsgCharSpacingExp : kMsgCharSpacingCond,
                      LengthDescription(std::abs(font.CharSpacing), units, FineUnits(context)));
        items.Add(font.CharSpacing == 0, spacing);
    }
    if (Has(valid, rvfiColor)) {
        // A text colour has no wording for "none", so a question mark stands in if such a value
        // turns up.
        items.Add(font.Color == defaults.Color,
                  M(kMsgColor) + QStringLiteral(": ")
                      + ColorDescription(font.Color, QStringLiteral("?"), context));
    }
    if (Has(valid, rvfiBackColor)) {
        items.Add(!font.BackColor.isValid(),
                  M(kMsgBackColor) + QStringLiteral(": ")
                      + ColorDescription(font.BackColor, M(kMsgTransparent), context));
    }
    if (Has(valid, rvfiBiDiMode)) {
        items.Add(font.BiDiMode == rvbdDefault,
                  M(kMsgBiDi) + QStringLiteral(": ") + M(kMsgFirstBiDi + int(font.BiDiMode)));
    }
    return Frame(items, kMsgDefFont, text);
}

// Describes the look of a link under the mouse. The properties are collected in an inner list,
// which then becomes a single bracketed entry of the outer one.
bool DescribeHoverProperties(const TFontInfo &font, std::uint64_t valid, TRVStyleUnits units,
                             bool baseMode, QString &text, const TStyleDescriptionContext &context)
{
    Q_UNUSED(units)
    TItemList hover(baseMode, context);
    if (Has(valid, rvfiHoverColor)) {
        hover.Add(!font.HoverColor.isValid(),
                  M(kMsgColor) + QStringLiteral(": ")
                      + ColorDescription(font.HoverColor, M(kMsgDefColor), context));
    }
    if (Has(valid, rvfiHoverBackColor)) {
        hover.Add(!font.HoverBackColor.isValid(),
                  M(kMsgBackColor) + QStringLiteral(": ")
                      + ColorDescription(font.HoverBackColor, M(kMsgTransparent), context));
    }
    if (Has(valid, rvfiHoverUnderlineColor)) {
        hover.Add(!font.HoverUnderlineColor.isValid(),
                  M(kMsgUnderlineColor) + QStringLiteral(": ")
                      + ColorDescription(font.HoverUnderlineColor, M(kMsgDefColor), context));
    }
    if (Has(valid, rvfiHoverUnderline)) {
        // A hover underline that is off does not remove a normal underline, hence the "default
        // underline" wording in place of "not underlined".
        hover.AddSwitch(font.HoverUnderline, false, kMsgUnderlined, kMsgDefUnderline);
    }
    // The outer list holds at most one entry. If the inner list is empty it stays empty too, so
    // Frame gives the plain default or inherited text and not a pair of empty brackets.
    TItemList items(baseMode, context);
    if (!hover.IsEmpty()) {
        items.Append(M(kMsgHighlight) + QStringLiteral(" (") + hover.Joined() + u')');
    }
    return Frame(items, kMsgDefHyperlink, text);
}

// Builds the paragraph description without border and background, which have a function of their
// own. Indents and tab positions are shown in the display units, spacing before, after and between
// lines in the fine units.
bool DescribeParaProperties(const TParaInfo &para, std::uint64_t valid, TRVStyleUnits units,
                            bool baseMode, QString &text, const TStyleDescriptionContext &context)
{
    const TRVUnits display = context.DisplayUnits;
    const TRVUnits fine = FineUnits(context);
    auto length = [&](int message, int value, TRVUnits unit) {
        return M(message) + QStringLiteral(": ") + LengthDescription(value, units, unit);
    };
    TItemList items(baseMode, context);
    if (Has(valid, rvpiOutlineLevel)) {
        // Level 0 is body text and the default; a positive level is worded as a heading with its
        // number.
        items.Add(para.OutlineLevel == 0, para.OutlineLevel > 0 ? Filled(
                                              kMsgHeadingLevel, QString::number(para.OutlineLevel))
                                                                : M(kMsgBodyText));
    }
    if (Has(valid, rvpiAlignment)) {
        items.Add(para.Alignment == rvaLeft, M(kMsgFirstAlignment + int(para.Alignment)));
    }
    if (Has(valid, rvpiLastLineAlignment)) {
        items.Add(para.LastLineAlignment == rvllaDefault,
                  M(kMsgFirstLastLine + int(para.LastLineAlignment)));
    }
    if (Has(valid, rvpiFirstIndent)) {
        items.Add(para.FirstIndent == 0, length(kMsgFirstIndent, para.FirstIndent, display));
    }
    if (Has(valid, rvpiLeftIndent)) {
        items.Add(para.LeftIndent == 0, length(kMsgLeftIndent, para.LeftIndent, display));
    }
    if (Has(valid, rvpiRightIndent)) {
        items.Add(para.RightIndent == 0, length(kMsgRightIndent, para.RightIndent, display));
    }
    if (Has(valid, rvpiSpaceBefore)) {
        items.Add(para.SpaceBefore == 0, length(kMsgSpaceBefore, para.SpaceBefore, fine));
    }
    if (Has(valid, rvpiSpaceAfter)) {
        items.Add(para.SpaceAfter == 0, length(kMsgSpaceAfter, para.SpaceAfter, fine));
    }
    if (Has(valid, rvpiLineSpacing)) {
        // The type decides what LineSpacing means: a plain percentage, or a length that has to be
        // converted. The percent wording is the first of the run and the other types follow by
        // enum value. Only 100 per cent counts as the default, so a length is listed even in base
        // mode.
        const bool percent = para.LineSpacingType == rvlsPercent;
        const QString spacing
            = percent ? Filled(kMsgFirstLineSpacing, QString::number(para.LineSpacing))
                      : Filled(kMsgFirstLineSpacing + int(para.LineSpacingType),
                               LengthDescription(para.LineSpacing, units, fine));
        items.Add(percent && para.LineSpacing == 100, spacing);
    }
    if (Has(valid, rvpiNoWrap)) {
        items.AddSwitch(para.NoWrap, false, kMsgNoWrap, kMsgWrap);
    }
    if (Has(valid, rvpiKeepLinesTogether)) {
        items.AddSwitch(para.KeepLinesTogether, false, kMsgKeepLinesTogether,
                        kMsgDoNotKeepLinesTogether);
    }
    if (Has(valid, rvpiKeepWithNext)) {
        items.AddSwitch(para.KeepWithNext, false, kMsgKeepWithNext, kMsgDoNotKeepWithNext);
    }
    if (Has(valid, rvpiWidowOrphanControl)) {
        items.AddSwitch(para.WidowOrphanControl, false, kMsgWidowOrphanOn, kMsgWidowOrphanOff);
    }
    if (Has(valid, rvpiReadOnly)) {
        items.AddSwitch(para.ReadOnly, false, kMsgReadOnly, kMsgNotReadOnly);
    }
    if (Has(valid, rvpiBiDiMode)) {
        items.Add(para.BiDiMode == rvbdDefault,
                  M(kMsgBiDi) + QStringLiteral(": ") + M(kMsgFirstBiDi + int(para.BiDiMode)));
    }
    // The tab stops form one entry, each with position, alignment and, if it has one, its leader
    // in quotes. A defined but empty list is a statement of its own: difference mode says that
    // there are no tabs, base mode leaves it out.
    if (Has(valid, rvpiTabs)) {
        QStringList tabs;
        for (const TRVTabInfo &tab : para.Tabs) {
            QString stop = LengthDescription(tab.Position, units, display) + u' ' + M(kMsgTabAlign)
                           + QStringLiteral(": ") + TabAlignText(tab.Align);
            if (!tab.Leader.isEmpty()) {
                stop += u' ' + M(kMsgLeader) + QStringLiteral(": \"") + tab.Leader + u'"';
            }
            tabs.append(stop);
        }
        const QString list = tabs.isEmpty() ? M(kMsgNoTabs) : tabs.join(items.Separator());
        items.Add(tabs.isEmpty(), M(kMsgTabs) + QStringLiteral(" (") + list + u')');
    }
    return Frame(items, kMsgDefPara, text);
}

// Describes background and border as two bracketed entries, each collected in its own list.
// Padding belongs to the background entry, the border offsets to the border entry under the label
// for spacing.
bool DescribeBorderBackProperties(const TParaInfo &para, std::uint64_t valid, TRVStyleUnits units,
                                  bool baseMode, QString &text,
                                  const TStyleDescriptionContext &context)
{
    // These arrays map side numbers to property numbers and must keep the order left, top, right,
    // bottom that SideLengths and the loop over visible sides expect.
    static constexpr int kPadding[4] = {rvpiBackground_BO_Left, rvpiBackground_BO_Top,
                                        rvpiBackground_BO_Right, rvpiBackground_BO_Bottom};
    static constexpr int kOffsets[4]
        = {rvpiBorder_BO_Left, rvpiBorder_BO_Top, rvpiBorder_BO_Right, rvpiBorder_BO_Bottom};
    static constexpr int kVisible[4]
        = {rvpiBorder_Vis_Left, rvpiBorder_Vis_Top, rvpiBorder_Vis_Right, rvpiBorder_Vis_Bottom};
    const TRVBorder &border = para.Border;
    const TRVUnits fine = FineUnits(context);
    const TRVUnits borderUnits = BorderUnits(context);

    TItemList background(baseMode, context);
    if (Has(valid, rvpiBackground_Color)) {
        background.Add(!para.BackColor.isValid(),
                       M(kMsgColor) + QStringLiteral(": ")
                           + ColorDescription(para.BackColor, M(kMsgTransparent), context));
    }
    // Opacity is stored in thousandths of a per cent: 100000 is fully opaque and the default,
    // 45500 is shown as "45.5%".
    if (Has(valid, rvpiBackground_Opacity)) {
        background.Add(para.BackOpacity == 100000, M(kMsgOpacity) + QStringLiteral(": ")
                                                       + General(para.BackOpacity / 1000.0) + u'%');
    }
    if (AnyOf(valid, kPadding)) {
        background.Add(AllZero(para.BackPadding),
                       M(kMsgPadding) + u':'
                           + SideLengths(para.BackPadding, valid, kPadding, units, fine));
    }

    TItemList frame(baseMode, context);
    if (Has(valid, rvpiBorder_Color)) {
        frame.Add(border.Color == TRVBorder().Color,
                  M(kMsgColor) + QStringLiteral(": ")
                      + ColorDescription(border.Color, M(kMsgTransparent), context));
    }
    if (Has(valid, rvpiBorder_Style)) {
        frame.Add(border.Style == rvbNone, M(kMsgBorderStyle) + QStringLiteral(": ")
                                               + M(kMsgFirstBorderStyle + int(border.Style)));
    }
    // The default width of a border line is one pixel. It is converted to the document's units
    // first, so that the comparisons below hold whatever units the lengths are stored in.
    const int onePixel = ConvertToDifferentUnits(1, rvstuPixels, units);
    if (Has(valid, rvpiBorder_Width)) {
        frame.Add(border.Width == onePixel,
                  M(kMsgBorderWidth) + QStringLiteral(": ")
                      + LengthDescription(border.Width, units, borderUnits));
    }
    if (Has(valid, rvpiBorder_InternalWidth)) {
        frame.Add(border.InternalWidth == onePixel,
                  M(kMsgBorderIWidth) + QStringLiteral(": ")
                      + LengthDescription(border.InternalWidth, units, borderUnits));
    }
    if (AnyOf(valid, kOffsets)) {
        frame.Add(AllZero(border.Offsets),
                  M(kMsgSpacing) + u':'
                      + SideLengths(border.Offsets, valid, kOffsets, units, fine));
    }
    // Only the defined sides are listed with yes or no, but the entry counts as default, and is
    // dropped in base mode, only if all four sides are visible.
    if (AnyOf(valid, kVisible)) {
        const bool sides[4]
            = {border.VisibleLeft, border.VisibleTop, border.VisibleRight, border.VisibleBottom};
        QString visible = M(kMsgVisibleSides) + u':';
        for (int side = 0; side < 4; ++side) {
            if (Has(valid, kVisible[side])) {
                visible
                    += u' ' + M(kMsgFirstSide + side) + u':' + M(sides[side] ? kMsgYes : kMsgNo);
            }
        }
        frame.Add(sides[0] && sides[1] && sides[2] && sides[3], visible);
    }

    // Empty inner lists are skipped, so no empty brackets appear, and Frame sees an empty list
    // when neither part has anything to say.
    TItemList items(baseMode, context);
    if (!background.IsEmpty()) {
        items.Append(M(kMsgBackground) + QStringLiteral(" (") + background.Joined() + u')');
    }
    if (!frame.IsEmpty()) {
        items.Append(M(kMsgBorder) + QStringLiteral(" (") + frame.Joined() + u')');
    }
    return Frame(items, kMsgDefPara, text);
}

// ----- writing into a rich view

void SetupDescriptionSheet(TRVDocument &view, const QString &fontName, int fontSize)
{
    // Prepares a view for the functions below: empties it and installs their text and paragraph
    // styles, derived from one font name and size. Other parts of the style sheet, such as the
    // templates and the units, are left alone because the descriptions read them from there.
    TFontInfo normal;
    normal.FontName = fontName;
    normal.Size = fontSize;
    normal.Charset = GetLanguageCharset();
    TFontInfo strong = normal;
    strong.Bold = true;
    TFontInfo link = normal;
    link.Color = QColor(0, 0, 255);
    link.Underline = true;
    link.Jump = true;
    TFontInfo peripheral = normal;
    peripheral.Color = QColor(0xA0, 0xA0, 0xA0);
    TFontInfo title = strong;
    // One and a half times the base size, rounded to a whole number: 10 gives 15, and 9 gives 13.5
    // and so 14.
    title.Size = std::round(fontSize * 3.0 / 2.0);
    TParaInfo centered;
    centered.Alignment = rvaCenter;
    view.Body().Clear();
    // The sds... and sdp... constants are positions in these two lists, so entries may not be
    // reordered alone. The second `normal` and the last TParaInfo are placeholders for the sample,
    // which DescribeStyleTemplate replaces.
    view.Style().TextStyles = {normal, strong, link, peripheral, normal, title};
    view.Style().ParaStyles = {TParaInfo(), centered, TParaInfo()};
}

namespace {

void AddPicture(TRVData body, const QImage &picture, int paraNo)
{
    TRVGraphicItemInfo item;
    item.Image = picture;
    // Centres the picture on the line, so that it lines up with the caption that follows.
    item.VAlign = rvvaMiddle;
    body.AddItem(item, paraNo);
}

// One group paragraph: picture, heading, text and the links.
void AddGroup(TRVData body, const QImage &picture, int heading, const QString &text, bool listed,
              bool showLinks, int editTag, int resetTag)
{
    const QString caption = M(heading) + u':';
    // The item that opens the paragraph carries the paragraph style; those added after it without
    // one continue the same paragraph. Hence the style goes to the picture if there is one,
    // otherwise to the caption.
    if (!picture.isNull()) {
        AddPicture(body, picture, sdpDefault);
        body.AddText(u' ' + caption + u' ', sdsStrongText);
    } else {
        body.AddText(caption + u' ', sdsStrongText, sdpDefault);
    }
    body.AddText(text, sdsNormalText);
    if (!showLinks) {
        return;
    }
    auto link = [&](int message, int tag) {
        body.AddText(M(message), sdsLink);
        // The tag belongs to the item just added, which is the last one, so it has to be set
        // before anything else is appended. It holds the link's number as text and so identifies
        // the command.
        body.SetItemTag(body.ItemCount() - 1, QString::number(tag));
    };
    body.AddText(QStringLiteral(" ["), sdsNormalText);
    link(kMsgEdit, editTag);
    // Reset is offered only if the group listed something; otherwise the brackets hold the edit
    // link alone.
    if (listed) {
        body.AddText(QStringLiteral(" | "), sdsNormalText);
        link(kMsgReset, resetTag);
    }
    body.AddText(QStringLiteral("]"), sdsNormalText);
}

} // namespace

// Appends the full description of a template to the view: the font and hyperlink groups, for other
// than text templates also paragraph and border, then a sample. The view's own style sheet must
// hold the template collection, because parents and units are looked up in it.
void DescribeStyleTemplate(const TRVStyleTemplate &templ, TRVDocument &view, bool showLinks,
                           const TStyleDescriptionContext &context)
{
    const TRVStyle &sheet = view.Style();
    const TRVStyleTemplateCollection &templates = sheet.StyleTemplates;
    const TRVStyleUnits units = sheet.Units;
    const bool hasParent = templates.Parent(templ) != nullptr;
    // A template without a parent is described from the defaults, one with a parent as changes to
    // it. A text template is worded as changes even without a parent, since it is laid over the
    // font of the text it is applied to.
    const bool textBase = !hasParent && templ.Kind != rvstkText;
    const bool paraBase = !hasParent;
    TRVData body = view.Body();

    QString text;
    // `text` and `listed` are reused by the groups, so each AddGroup call must come before the
    // next Describe call overwrites them.
    bool listed = DescribeTextProperties(templ.TextStyle, templ.ValidTextProperties, units,
                                         textBase, text, context);
    AddGroup(body, context.FontPicture, kMsgHeadingFont, text, listed, showLinks, sdlEditFont,
             sdlResetFont);
    listed = DescribeHoverProperties(templ.TextStyle, templ.ValidTextProperties, units, textBase,
                                     text, context);
    AddGroup(body, context.HyperlinkPicture, kMsgHeadingHyperlink, text, listed, showLinks,
             sdlEditHyperlink, sdlResetHyperlink);
    if (templ.Kind != rvstkText) {
        listed = DescribeParaProperties(templ.ParaStyle, templ.ValidParaProperties, units, paraBase,
                                        text, context);
        AddGroup(body, context.ParagraphPicture, kMsgHeadingPara, text, listed, showLinks,
                 sdlEditParagraph, sdlResetParagraph);
        listed = DescribeBorderBackProperties(templ.ParaStyle, templ.ValidParaProperties, units,
                                              paraBase, text, context);
        AddGroup(body, context.BorderPicture, kMsgHeadingBorder, text, listed, showLinks,
                 sdlEditBorder, sdlResetBorder);
    }
    body.AddItem(TRVBreakItemInfo());

    // The sample shows the template as text takes it: its parents' properties, then its own.
    TFontInfo sample;
    templates.ApplyTextTemplate(templ.Id, sample);
    // A template whose id is not in the collection, such as a separate copy, gets its own
    // properties here, on top of whatever the call above applied. For one found in the collection
    // this step is not needed.
    if (!templates.FindById(templ.Id)) {
        CopyTextProperties(sample, templ.TextStyle, templ.ValidTextProperties);
    }
    view.ChangeTextStyle(sdsSample, sample);
    // A text template has no paragraph look to show, so its sample is a single centred line
    // between grey markers, and the paragraph steps below are skipped.
    if (templ.Kind == rvstkText) {
        body.AddText(QStringLiteral(">>>   "), sdsPeripheral, sdpCentered);
        body.AddText(M(kMsgSampleText), sdsSample);
        body.AddText(QStringLiteral("   <<<"), sdsPeripheral);
        return;
    }
    TParaInfo para;
    templates.ApplyParaTemplate(templ.Id, para);
    if (!templates.FindById(templ.Id)) {
        CopyParaProperties(para, templ.ParaStyle, templ.ValidParaProperties);
    }
    view.ChangeParaStyle(sdpSample, para);
    // The sample paragraph stands between two grey ones in the default style, which makes its
    // indents, spacing and border visible by contrast.
    const QString preview = M(kMsgParaPreview);
    body.AddText(preview, sdsPeripheral, sdpDefault);
    body.AddText(preview, sdsSample, sdpSample);
    body.AddText(preview, sdsPeripheral, sdpDefault);
}

// Writes the title part: the template's name with the picture of its kind, then its parent and its
// next style, if it has them. It appends to the view, so it has to be called before
// DescribeStyleTemplate to stand above the description.
void DescribeStyleTemplateHeader(const TRVStyleTemplate &templ, TRVDocument &view,
                                 const TStyleDescriptionContext &context)
{
    const TRVStyleTemplateCollection &templates = view.Style().StyleTemplates;
    TRVData body = view.Body();
    // at() needs an entry for the kind even when there is no picture to show; a null image in it
    // gives a title of text alone.
    const QImage &picture = context.KindPictures.at(templ.Kind);
    const QString name = GetStyleTemplateDisplayName(templ.Name, false);
    if (!picture.isNull()) {
        AddPicture(body, picture, sdpCentered);
        body.AddText(u' ' + name, sdsTitle);
    } else {
        body.AddText(name, sdsTitle, sdpCentered);
    }
    // A template without a parent gets no line for it, and the same holds for the next style
    // below.
    if (const TRVStyleTemplate *parent = templates.Parent(templ)) {
        body.AddText(M(kMsgParent2) + u' ' + GetStyleTemplateDisplayName(parent->Name, false),
                     sdsNormalText, sdpDefault);
    }
    if (const TRVStyleTemplate *next = templates.Next(templ)) {
        body.AddText(M(kMsgNext2) + u' ' + GetStyleTemplateDisplayName(next->Name, false),
                     sdsNormalText, sdpDefault);
    }
}
