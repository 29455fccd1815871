/*
 * Turns CSS text into the model's text and paragraph properties and writes those properties back
 * as CSS declarations. Reading runs in two steps: ParseCss cuts a style sheet into selectors with
 * their declarations, and CssProps turns a list of declarations into values plus marks for the
 * properties they define. Writing goes the other way: FontCss, ParaCss and HoverCss take a style
 * and a bit mask, and a property whose bit is clear is left out. Lengths pass through as pixels at
 * 96 per inch. The two directions lean on each other's conventions, such as an invalid QColor for
 * "transparent" and 100000 for full opacity, so a change on one side needs its match on the other.
 */
#include "platform/richview/formats/internal/Css.h"

#include "platform/os/UnitScale.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Bounds for a vertical shift in per cent of the font height, passed to ScaleToModel: from -100em
// to 100em.
constexpr TUnitRange kShiftPercents{-10'000, 10'000};
// Paragraph background opacity counts in thousandths of a per cent: 100000 is opaque, 50000 is
// half.
constexpr TUnitRange kOpacities{0, 100'000};

QString StripComments(const QString &css)
{
    QString out;
    out.reserve(css.size());
    for (qsizetype i = 0; i < css.size(); ++i) {
        if (css.at(i) == u'/' && i + 1 < css.size() && css.at(i + 1) == u'*') {
            const qsizetype end = css.indexOf(QLatin1String("*/"), i + 2);
            // A comment that is never closed takes the rest of the text with it; what came before
            // is kept.
            if (end < 0) {
                break;
            }
            // This is the closing slash; the loop's own step then moves past it.
            i = end + 1;
            continue;
        }
        out += css.at(i);
    }
    return out;
}

// Splits the inside of a block into name and value pairs in their written order. Repeated names
// are kept, and since CssProps applies the pairs in turn, the last one wins.
TCssDeclarations ParseDeclarations(const QString &block)
{
    TCssDeclarations declarations;
    for (const QString &part : block.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype colon = part.indexOf(u':');
        // Drops a part with no colon and one whose colon comes first, which has no name. Cutting
        // at the first colon leaves later ones in the value.
        if (colon <= 0) {
            continue;
        }
        QString value = part.mid(colon + 1).trimmed();
        // The mark is cut off and gives the declaration no precedence; left in place it would keep
        // "12px !important" from being read as a length.
        value.remove(QRegularExpression(QStringLiteral("\\s*!important$"),
                                        QRegularExpression::CaseInsensitiveOption));
        // Names are lowered so that CssProps can compare them exactly. Values keep their case,
        // which a font family needs.
        declarations.append({part.left(colon).trimmed().toLower(), value});
    }
    return declarations;
}

// A length in pixels at 96 per inch; nullopt for what is not a length.
std::optional<double> LengthPixels(const QString &text, double emPixels = 16)
{
    // Accepts ".5em" and "-3px", but not "5.", as a digit must end the number. The anchors make
    // the whole text count, so "2px solid" is no length.
    static const QRegularExpression length(
        QStringLiteral("^(-?[0-9]*\\.?[0-9]+)\\s*(px|pt|em|rem|mm|cm|in|pc|%)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = length.match(text.trimmed());
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    const double v = m.captured(1).toDouble();
    const QString unit = m.captured(2).toLower();
    // A bare number counts as pixels, so "0" is a length of zero and not a missing one.
    if (unit.isEmpty() || unit == QLatin1String("px")) {
        return v;
    }
    if (unit == QLatin1String("pt")) {
        return v * 96.0 / 72.0;
    }
    if (unit == QLatin1String("em") || unit == QLatin1String("rem")) {
        // Both units use the same base. No caller here passes one, so 1.5em is 24 pixels whatever
        // the size of the font around it.
        return v * emPixels;
    }
    if (unit == QLatin1String("mm")) {
        return v * 96.0 / 25.4;
    }
    if (unit == QLatin1String("cm")) {
        return v * 96.0 / 2.54;
    }
    if (unit == QLatin1String("in")) {
        return v * 96.0;
    }
    if (unit == QLatin1String("pc")) {
        // A pica is 12 points, which is 16 pixels.
        return v * 16.0;
    }
    // Only a per cent gets this far. It has no size without knowing what it is a share of, so
    // callers treat it like any text that is not a length.
    return std::nullopt;
}

// Has three outcomes that callers must tell apart: a valid colour, an invalid QColor for words
// that mean no colour of its own, and nullopt for text that is no colour at all. The first two
// define a property, the last leaves it alone.
std::optional<QColor> ParseColor(const QString &text)
{
    const QString t = text.trimmed().toLower();
    // The pattern stops after the third number, so it fits rgb() and rgba() alike. The alpha is
    // dropped here; ColorAlpha reads it from the same text.
    static const QRegularExpression rgb(
        QStringLiteral("^rgba?\\(\\s*(\\d+)\\s*,\\s*(\\d+)\\s*,\\s*(\\d+)"));
    const QRegularExpressionMatch m = rgb.match(t);
    if (m.hasMatch()) {
        // Parts above 255 are cut to 255, as QColor would be invalid with them: "rgb(300, 0, 0)"
        // is plain red.
        return QColor(std::min(255, m.captured(1).toInt()), std::min(255, m.captured(2).toInt()),
                      std::min(255, m.captured(3).toInt()));
    }
    if (t == QLatin1String("transparent") || t == QLatin1String("inherit")
        || t == QLatin1String("none")) {
        return QColor();
    }
    // Takes "#rgb", "#rrggbb" and the SVG colour names.
    const QColor color = QColor::fromString(t);
    if (!color.isValid()) {
        return std::nullopt;
    }
    return color;
}

// What a CSS border shorthand ("2px double #0000ff") gives; each part may be missing.
struct TCssBorder
{
    std::optional<double> Width;
    std::optional<QString> Style;
    std::optional<QColor> Color;
};

// Tells the parts by their form, so they may stand in any order. "2px double #0000ff" gives width
// 2, style "double" and blue; "solid" alone leaves width and colour unset. When a kind comes
// twice, the later part wins.
TCssBorder ParseBorder(const QString &text)
{
    static const QStringList styles{"none",   "hidden", "solid", "double", "dotted",
                                    "dashed", "groove", "ridge", "inset",  "outset"};
    TCssBorder border;
    for (const QString &part :
         text.toLower().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        // Styles must be tested before colours: ParseColor also accepts "none" and would turn
        // "border: none" into a border without a colour instead of one without a line.
        if (styles.contains(part)) {
            border.Style = part;
        } else if (const auto px = LengthPixels(part)) {
            border.Width = *px;
        } else if (part == QLatin1String("thin") || part == QLatin1String("medium")
                   || part == QLatin1String("thick")) {
            border.Width = part == QLatin1String("thin")     ? 1
                           : part == QLatin1String("medium") ? 3
                                                             : 5;
        } else if (const auto color = ParseColor(part)) {
            border.Color = *color;
        }
    }
    return border;
}

// The model's styles chosen here are none, single and double; dotted, dashed and the
// three-dimensional CSS styles become a single line.
TRVBorderStyle BorderStyleOf(const QString &css)
{
    if (css == QLatin1String("none") || css == QLatin1String("hidden")) {
        return rvbNone;
    }
    return css == QLatin1String("double") ? rvbDouble : rvbSingle;
}

// One to four lengths in CSS order (top, right, bottom, left) as the model's four sides.
std::optional<TRVRect> ParseBox(const QString &text)
{
    QList<int> sides;
    for (const QString &part :
         text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        const auto px = LengthPixels(part);
        if (!px) {
            // One part that is not a length, such as "auto" or a per cent, rejects the whole box,
            // so no half-read padding is applied.
            return std::nullopt;
        }
        sides.append(ScaleToModel(*px, 1.0, 1.0));
    }
    if (sides.isEmpty()) {
        return std::nullopt;
    }
    // A missing side copies the one CSS pairs it with: "4px 8px" gives top 4, right 8, bottom 4,
    // left 8. Right has to be set before left, which falls back on it. Parts after the fourth are
    // ignored.
    TRVRect box;
    box.Top = sides.value(0);
    box.Right = sides.value(1, box.Top);
    box.Bottom = sides.value(2, box.Top);
    box.Left = sides.value(3, box.Right);
    return box;
}

// The alpha of an "rgba(r, g, b, a)" colour, 1 for any other colour.
double ColorAlpha(const QString &text)
{
    static const QRegularExpression rgba(QStringLiteral(
        "^rgba\\(\\s*\\d+\\s*,\\s*\\d+\\s*,\\s*\\d+\\s*,\\s*([0-9]*\\.?[0-9]+)\\s*\\)"));
    const QRegularExpressionMatch m = rgba.match(text.trimmed().toLower());
    return m.hasMatch() ? std::clamp(m.captured(1).toDouble(), 0.0, 1.0) : 1.0;
}

// "inherit" and unknown words give the default mode, which matches DirectionCss writing "inherit"
// for that mode.
TRVBiDiMode BiDiModeOf(const QString &css)
{
    return css == QLatin1String("rtl")   ? rvbdRightToLeft
           : css == QLatin1String("ltr") ? rvbdLeftToRight
                                         : rvbdDefault;
}

} // namespace

// Gives the rules in the order of the sheet, with a list of selectors split up: "h1, h2 { color:
// red }" becomes two rules with the same declarations. Selectors are neither checked nor matched
// here.
QList<TCssRule> ParseCss(const QString &css)
{
    QList<TCssRule> rules;
    const QString text = StripComments(css);
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(u'{', pos);
        if (open < 0) {
            break;
        }
        const QString selectors = text.mid(pos, open - pos).trimmed();
        // A block may hold blocks (@media): find its matching end.
        int depth = 0;
        qsizetype close = open;
        // For "@media print { p { } }" the depth goes 1, 2, 1, 0, so the search stops at the outer
        // brace. If a block is never closed, the end of the text closes it: its declarations are
        // still read and the outer loop then ends.
        for (; close < text.size(); ++close) {
            if (text.at(close) == u'{') {
                ++depth;
            } else if (text.at(close) == u'}' && --depth == 0) {
                break;
            }
        }
        // An at-rule is skipped with everything in its block, so rules meant for one medium or for
        // a font do not reach the document.
        if (!selectors.startsWith(u'@')) {
            const TCssDeclarations declarations
                = ParseDeclarations(text.mid(open + 1, close - open - 1));
            for (const QString &selector : selectors.split(u',', Qt::SkipEmptyParts)) {
                rules.append({selector.trimmed(), declarations});
            }
        }
        pos = close + 1;
    }
    return rules;
}

// Applies the declarations in order, so a later one overrides an earlier one for the same
// property. Define marks what was set; a value without its mark is just the default. `paragraph`
// decides whether direction and background go to the paragraph or to the text; the other
// properties have one fixed place. Unknown names are ignored. Underline kind and padding depend on
// other declarations that may come later, so they are collected first and settled after the loop.
TRVPropSet CssProps(const TCssDeclarations &declarations, bool paragraph)
{
    TRVPropSet set;
    TFontInfo &font = set.TextStyle;
    TParaInfo &para = set.ParaStyle;
    auto pixels = [](const QString &v) { return LengthPixels(v); };
    // The underline kind comes from a style and a thickness that may stand apart.
    std::optional<QString> decorationStyle;
    bool thickDecoration = false;
    std::optional<TRVRect> padding;
    // A border shorthand for the sides it names (left, top, right, bottom bits).
    auto setBorder = [&](const TCssBorder &border, int sides) {
        // The model has one style, width and colour for the whole border and a flag per side for
        // whether it shows. A shorthand for one side therefore changes the look of all sides, but
        // the visibility of its own side alone.
        TRVBorder &b = para.Border;
        if (border.Style) {
            const TRVBorderStyle style = BorderStyleOf(*border.Style);
            const bool visible = style != rvbNone;
            // "none" clears the flags and leaves the style as it was: after "border: 1px solid;
            // border-left: none" the border is still single, with its left side hidden.
            if (visible) {
                b.Style = style;
                Define(set, rvpiBorder_Style);
            }
            // The order of both arrays has to match the side bits 1, 2, 4 and 8 for left, top,
            // right and bottom.
            bool *flags[] = {&b.VisibleLeft, &b.VisibleTop, &b.VisibleRight, &b.VisibleBottom};
            const TRVParaInfoProperty members[] = {rvpiBorder_Vis_Left, rvpiBorder_Vis_Top,
                                                   rvpiBorder_Vis_Right, rvpiBorder_Vis_Bottom};
            for (int k = 0; k < 4; ++k) {
                if (sides & (1 << k)) {
                    *flags[k] = visible;
                    Define(set, members[k]);
                }
            }
        }
        if (border.Width) {
            // A width is kept at 1 or more; whether a line shows is the business of the side
            // flags.
            b.Width = std::max(1, ScaleToModel(*border.Width, 1.0, 1.0));
            Define(set, rvpiBorder_Width);
        }
        if (border.Color) {
            b.Color = *border.Color;
            Define(set, rvpiBorder_Color);
        }
    };
    for (const auto &[name, value] : declarations) {
        const QString v = value.trimmed();
        const QString lower = v.toLower();
        if (name == QLatin1String("font-family")) {
            // Only the first family of the list is used, since the model holds one font name.
            // Quotes are removed from it, and an empty name defines nothing.
            QString family = v.split(u',').value(0).trimmed();
            family.remove(u'"');
            family.remove(u'\'');
            if (!family.isEmpty()) {
                font.FontName = family;
                Define(set, rvfiFontName);
            }
        } else if (name == QLatin1String("font-size")) {
            if (const auto px = LengthPixels(v); px && *px > 0) {
                // The size is rounded to whole half points before it is handed over: 16px is 12pt,
                // or 24 halves; 15px is 11.25pt, or 22.5 halves, which std::round takes to 23.
                font.Size = FontPointsToModel(std::round(*px * 72.0 / 96.0 * 2), 2);
                Define(set, rvfiSize);
            }
        } else if (name == QLatin1String("font-weight")) {
            bool number = false;
            const int weight = lower.toInt(&number);
            // Numeric weights count as bold from 600 on. Among words, "bold" and "bolder" are
            // bold; "normal" and "lighter" are not.
            font.Bold = number ? weight >= 600 : lower.startsWith(QLatin1String("bold"));
            Define(set, rvfiBold);
        } else if (name == QLatin1String("font-style")) {
            font.Italic = lower == QLatin1String("italic") || lower == QLatin1String("oblique");
            Define(set, rvfiItalic);
        } else if (name == QLatin1String("text-decoration")
                   || name == QLatin1String("text-decoration-line")) {
            // All three lines are set and marked together, so "none" switches off each of them and
            // "underline" also clears a strike-out.
            font.Underline = lower.contains(QLatin1String("underline"));
            font.StrikeOut = lower.contains(QLatin1String("line-through"));
            font.Overline = lower.contains(QLatin1String("overline"));
            Define(set, rvfiUnderline);
            Define(set, rvfiStrikeout);
            Define(set, rvfiOverline);
        } else if (name == QLatin1String("text-decoration-style")) {
            decorationStyle = lower;
        } else if (name == QLatin1String("text-decoration-thickness")) {
            // More than one pixel counts as thick, which fits the 2px that FontCss writes. "auto"
            // is no length and counts as 0.
            thickDecoration = lower == QLatin1String("thick") || pixels(v).value_or(0) > 1;
        } else if (name == QLatin1String("text-decoration-color")) {
            if (const auto color = ParseColor(v)) {
                font.UnderlineColor = *color;
                Define(set, rvfiUnderlineColor);
            }
        } else if (name == QLatin1String("text-transform")) {
            font.AllCaps = lower == QLatin1String("uppercase");
            Define(set, rvfiAllCaps);
        } else if (name == QLatin1String("vertical-align")) {
            if (lower == QLatin1String("sub") || lower == QLatin1String("super")
                || lower == QLatin1String("baseline")) {
                font.SubSuperScriptType = lower == QLatin1String("sub")     ? rvsssSubscript
                                          : lower == QLatin1String("super") ? rvsssSuperScript
                                                                            : rvsssNormal;
                // A keyword also clears the shift, so that a raise from an earlier declaration
                // does not add to it.
                font.VShift = 0;
                Define(set, rvfiSubSuperScriptType);
                Define(set, rvfiVShift);
            } else if (lower.endsWith(QLatin1String("em"))) {
                // The model raises text by a per cent of its font height: 1em.
                bool number = false;
                // "0.2em" leaves "0.2", a shift of 20 per cent. A value in "rem" also ends in
                // "em", but leaves "0.2r", which is no number, so it is ignored.
                const double ems = lower.chopped(2).toDouble(&number);
                if (number) {
                    font.VShift = ScaleToModel(ems, 100.0, 1.0, kShiftPercents);
                    Define(set, rvfiVShift);
                }
            }
        } else if (name == QLatin1String("font-stretch")) {
            // Only per cents are read: "80%" gives a character scale of 80. Words such as
            // "condensed" define nothing.
            if (lower.endsWith(u'%')) {
                bool number = false;
                const double percent = lower.chopped(1).toDouble(&number);
                if (number && percent > 0) {
                    font.CharScale = ScaleToModel(percent, 1.0, 1.0, kModelPercents);
                    Define(set, rvfiCharScale);
                }
            }
        } else if (name == QLatin1String("letter-spacing")) {
            if (lower == QLatin1String("normal")) {
                font.CharSpacing = 0;
                Define(set, rvfiCharSpacing);
            } else if (const auto px = pixels(v)) {
                font.CharSpacing = ScaleToModel(*px, 1.0, 1.0);
                Define(set, rvfiCharSpacing);
            }
        } else if (name == QLatin1String("direction")) {
            if (paragraph) {
                para.BiDiMode = BiDiModeOf(lower);
                Define(set, rvpiBiDiMode);
            } else {
                font.BiDiMode = BiDiModeOf(lower);
                Define(set, rvfiBiDiMode);
            }
        } else if (name == QLatin1String("text-align-last")) {
            para.LastLineAlignment = lower == QLatin1String("left")      ? rvllaLeft
                                     : lower == QLatin1String("right")   ? rvllaRight
                                     : lower == QLatin1String("center")  ? rvllaCenter
                                     : lower == QLatin1String("justify") ? rvllaJustify
                                                                         : rvllaDefault;
            Define(set, rvpiLastLineAlignment);
        } else if (name == QLatin1String("white-space")) {
            // Both words forbid wrapping; any other value allows it again.
            para.NoWrap = lower == QLatin1String("nowrap") || lower == QLatin1String("pre");
            Define(set, rvpiNoWrap);
        } else if (name == QLatin1String("widows") || name == QLatin1String("orphans")) {
            bool number = false;
            const int lines = lower.toInt(&number);
            if (number) {
                // The model has one switch for both properties. Two or more lines turn it on, one
                // line turns it off, and the later of the two declarations decides.
                para.WidowOrphanControl = lines > 1;
                Define(set, rvpiWidowOrphanControl);
            }
        } else if (name == QLatin1String("border")) {
            // 0xF has all four side bits set.
            setBorder(ParseBorder(v), 0xF);
        } else if (name == QLatin1String("border-left") || name == QLatin1String("border-top")
                   || name == QLatin1String("border-right")
                   || name == QLatin1String("border-bottom")) {
            const int side = name.endsWith(QLatin1String("left"))    ? 1
                             : name.endsWith(QLatin1String("top"))   ? 2
                             : name.endsWith(QLatin1String("right")) ? 4
                                                                     : 8;
            setBorder(ParseBorder(v), side);
        } else if (name == QLatin1String("border-style") || name == QLatin1String("border-width")
                   || name == QLatin1String("border-color")) {
            // ParseBorder sees from the value itself whether it is a style, a width or a colour,
            // so the three names share this branch. Where several values are given, the first
            // stands for all sides: "border-width: 1px 2px" gives 1.
            setBorder(ParseBorder(v.split(u' ').value(0)), 0xF);
        } else if (name == QLatin1String("padding")) {
            padding = ParseBox(v);
        } else if (name == QLatin1String("color")) {
            if (const auto color = ParseColor(v)) {
                // Text needs a real colour, so "inherit" and "transparent" become black; FontCss
                // writes an invalid text colour as black too.
                font.Color = color->isValid() ? *color : QColor(Qt::black);
                Define(set, rvfiColor);
            }
        } else if (name == QLatin1String("background-color")
                   || name == QLatin1String("background")) {
            // The colour is the first part of a background; rgb() and rgba() hold blanks.
            const QString first = lower.startsWith(QLatin1String("rgb"))
                                      ? v.left(v.indexOf(u')') + 1)
                                      : v.split(u' ').value(0);
            // A background that starts with an image gives no colour and defines nothing, while
            // "none" and "transparent" define an invalid colour, that is, no background.
            if (const auto color = ParseColor(first)) {
                if (paragraph) {
                    para.BackColor = *color;
                    Define(set, rvpiBackground_Color);
                    // The opacity is set with every colour, so a later opaque colour also undoes
                    // an earlier see-through one. "rgba(0, 0, 255, 0.5)" gives blue with an
                    // opacity of 50000. Text backgrounds drop the alpha.
                    para.BackOpacity = ScaleToModel(ColorAlpha(first), 100000.0, 1.0, kOpacities);
                    Define(set, rvpiBackground_Opacity);
                } else {
                    font.BackColor = *color;
                    Define(set, rvfiBackColor);
                }
            }
        } else if (name == QLatin1String("text-align")) {
            // Words outside the three named ones, such as "start", count as left.
            para.Alignment = lower == QLatin1String("right")     ? rvaRight
                             : lower == QLatin1String("center")  ? rvaCenter
                             : lower == QLatin1String("justify") ? rvaJustify
                                                                 : rvaLeft;
            Define(set, rvpiAlignment);
        } else if (name == QLatin1String("text-indent")) {
            if (const auto px = pixels(v)) {
                para.FirstIndent = ScaleToModel(*px, 1.0, 1.0);
                Define(set, rvpiFirstIndent);
            }
        } else if (name == QLatin1String("margin-left")) {
            if (const auto px = pixels(v)) {
                para.LeftIndent = ScaleToModel(*px, 1.0, 1.0);
                Define(set, rvpiLeftIndent);
            }
        } else if (name == QLatin1String("margin-right")) {
            if (const auto px = pixels(v)) {
                para.RightIndent = ScaleToModel(*px, 1.0, 1.0);
                Define(set, rvpiRightIndent);
            }
        } else if (name == QLatin1String("margin-top")) {
            if (const auto px = pixels(v)) {
                para.SpaceBefore = ScaleToModel(*px, 1.0, 1.0);
                Define(set, rvpiSpaceBefore);
            }
        } else if (name == QLatin1String("margin-bottom")) {
            if (const auto px = pixels(v)) {
                para.SpaceAfter = ScaleToModel(*px, 1.0, 1.0);
                Define(set, rvpiSpaceAfter);
            }
        } else if (name == QLatin1String("margin")) {
            // One to four lengths: top, right, bottom, left.
            QList<int> sides;
            for (const QString &part :
                 v.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
                // Unlike ParseBox, a part that is no length counts as 0 and keeps its place, so
                // the common "0 auto" still gives four sides, all of them 0.
                sides.append(ScaleToModel(pixels(part).value_or(0), 1.0, 1.0));
            }
            if (!sides.isEmpty()) {
                // "10px 20px" gives 10 before and after the paragraph and 20 as left and right
                // indent. An earlier "margin-left" is overwritten, a later one overrides this.
                const int top = sides.value(0);
                const int right = sides.value(1, top);
                const int bottom = sides.value(2, top);
                const int left = sides.value(3, right);
                para.SpaceBefore = top;
                para.RightIndent = right;
                para.SpaceAfter = bottom;
                para.LeftIndent = left;
                Define(set, rvpiSpaceBefore);
                Define(set, rvpiRightIndent);
                Define(set, rvpiSpaceAfter);
                Define(set, rvpiLeftIndent);
            }
        } else if (name == QLatin1String("line-height")) {
            if (lower.endsWith(u'%')) {
                para.LineSpacing
                    = ScaleToModel(lower.chopped(1).toDouble(), 1.0, 1.0, kModelPercents);
                Define(set, rvpiLineSpacing);
            } else {
                bool number = false;
                // A bare number is a factor of the line height: 1.5 becomes 150 per cent. "normal"
                // and lengths such as "20px" do not convert and define nothing.
                const double factor = lower.toDouble(&number);
                if (number && factor > 0) {
                    para.LineSpacing = ScaleToModel(factor, 100.0, 1.0, kModelPercents);
                    Define(set, rvpiLineSpacing);
                }
            }
        } else if (name == QLatin1String("page-break-inside")
                   || name == QLatin1String("break-inside")) {
            para.KeepLinesTogether = lower == QLatin1String("avoid");
            Define(set, rvpiKeepLinesTogether);
        } else if (name == QLatin1String("page-break-after")
                   || name == QLatin1String("break-after")) {
            para.KeepWithNext = lower == QLatin1String("avoid");
            Define(set, rvpiKeepWithNext);
        }
    }
    // Without an underline there is nothing to give a kind to. With "underline", "dotted" and a
    // thickness of 2px the result is rvutThickDotted; thickness alone gives rvutThick. Double has
    // no thick form here, and an unlisted style such as "wavy" falls back on the solid kinds.
    if (font.Underline && (decorationStyle || thickDecoration)) {
        const QString style = decorationStyle.value_or(QStringLiteral("solid"));
        font.UnderlineType
            = style == QLatin1String("double")   ? rvutDouble
              : style == QLatin1String("dotted") ? (thickDecoration ? rvutThickDotted : rvutDotted)
              : style == QLatin1String("dashed") ? (thickDecoration ? rvutThickDashed : rvutDashed)
                                                 : (thickDecoration ? rvutThick : rvutNormal);
        Define(set, rvfiUnderlineType);
    }
    // Padding is the distance between text and border; without a border it is how far the
    // background reaches beyond the text.
    if (padding) {
        // The style is marked only for a visible line, so "border: none" with padding goes to the
        // background branch.
        if (set.DefinesPara(rvpiBorder_Style)) {
            para.Border.Offsets = *padding;
            for (TRVParaInfoProperty p : {rvpiBorder_BO_Left, rvpiBorder_BO_Top,
                                          rvpiBorder_BO_Right, rvpiBorder_BO_Bottom}) {
                Define(set, p);
            }
        } else {
            para.BackPadding = *padding;
            for (TRVParaInfoProperty p : {rvpiBackground_BO_Left, rvpiBackground_BO_Top,
                                          rvpiBackground_BO_Right, rvpiBackground_BO_Bottom}) {
                Define(set, p);
            }
        }
    }
    return set;
}

namespace {

// The direction of an inline element takes effect only together with unicode-bidi, and the same
// text serves runs and paragraphs, so both are written.
QString DirectionCss(TRVBiDiMode mode)
{
    switch (mode) {
    case rvbdLeftToRight:
        return QStringLiteral("direction: ltr; unicode-bidi: embed");
    case rvbdRightToLeft:
        return QStringLiteral("direction: rtl; unicode-bidi: embed");
    case rvbdDefault:
        break;
    }
    return QStringLiteral("direction: inherit");
}

} // namespace

// An invalid colour becomes "transparent", which ParseColor reads back as an invalid colour. The
// "#rrggbb" form leaves out any alpha.
QString CssColor(const QColor &color)
{
    return color.isValid() ? color.name(QColor::HexRgb) : QStringLiteral("transparent");
}

// Writes the properties whose bits are set, joined by "; " with none at the end; with no bits set
// the result is empty. Switched-off properties are written out as well ("font-weight: normal"), so
// that they override what the text would inherit.
QString FontCss(const TFontInfo &font, std::uint64_t bits)
{
    auto has = [&](TRVFontInfoProperty p) { return (bits & PropertyBit(p)) != 0; };
    QStringList out;
    if (has(rvfiFontName)) {
        QString name = font.FontName;
        // The name is written between apostrophes, and one inside it would end the quoted text
        // early.
        name.remove(u'\'');
        out.append(QStringLiteral("font-family: '%1'").arg(name));
    }
    if (has(rvfiSize)) {
        out.append(QStringLiteral("font-size: %1pt").arg(font.Size));
    }
    if (has(rvfiBold)) {
        out.append(font.Bold ? QStringLiteral("font-weight: bold")
                             : QStringLiteral("font-weight: normal"));
    }
    if (has(rvfiItalic)) {
        out.append(font.Italic ? QStringLiteral("font-style: italic")
                               : QStringLiteral("font-style: normal"));
    }
    // Three model properties share one CSS property, so a single set bit writes the state of all
    // three. This has to come before the style, thickness and colour below, because the
    // text-decoration shorthand resets them.
    if (has(rvfiUnderline) || has(rvfiStrikeout) || has(rvfiOverline)) {
        QStringList lines;
        if (font.Underline) {
            lines.append(QStringLiteral("underline"));
        }
        if (font.StrikeOut) {
            lines.append(QStringLiteral("line-through"));
        }
        if (font.Overline) {
            lines.append(QStringLiteral("overline"));
        }
        out.append(QStringLiteral("text-decoration: %1")
                       .arg(lines.isEmpty() ? QStringLiteral("none") : lines.join(u' ')));
    }
    if (has(rvfiUnderlineType) && font.Underline) {
        // CSS lines are solid, double, dotted or dashed; dash-dot kinds show as dashes.
        const char *style = "solid";
        bool thick = false;
        switch (font.UnderlineType) {
        case rvutNormal:
            break;
        case rvutThick:
            thick = true;
            break;
        case rvutDouble:
            style = "double";
            break;
        case rvutThickDotted:
            thick = true;
            [[fallthrough]];
        case rvutDotted:
            style = "dotted";
            break;
        case rvutThickDashed:
        case rvutThickLongDashed:
        case rvutThickDashDotted:
        case rvutThickDashDotDotted:
            thick = true;
            [[fallthrough]];
        case rvutDashed:
        case rvutLongDashed:
        case rvutDashDotted:
        case rvutDashDotDotted:
            style = "dashed";
            break;
        }
        out.append(QStringLiteral("text-decoration-style: %1").arg(QLatin1String(style)));
        // CssProps reads a thickness above one pixel back as thick.
        if (thick) {
            out.append(QStringLiteral("text-decoration-thickness: 2px"));
        }
    }
    // Left out when invalid: CSS then draws the line in the colour of the text.
    if (has(rvfiUnderlineColor) && font.UnderlineColor.isValid()) {
        out.append(QStringLiteral("text-decoration-color: %1").arg(CssColor(font.UnderlineColor)));
    }
    if (has(rvfiAllCaps)) {
        out.append(font.AllCaps ? QStringLiteral("text-transform: uppercase")
                                : QStringLiteral("text-transform: none"));
    }
    // vertical-align holds a single value, so sub- or superscript wins over a shift. A shift of 20
    // without either is written as "0.2em", and no shift as "baseline".
    if (has(rvfiSubSuperScriptType) || has(rvfiVShift)) {
        // The model raises text by a per cent of its font height, which is one em.
        const QString align = font.SubSuperScriptType == rvsssSubscript ? QStringLiteral("sub")
                              : font.SubSuperScriptType == rvsssSuperScript
                                  ? QStringLiteral("super")
                              : font.VShift != 0 ? QStringLiteral("%1em").arg(font.VShift / 100.0)
                                                 : QStringLiteral("baseline");
        out.append(QStringLiteral("vertical-align: %1").arg(align));
    }
    if (has(rvfiCharScale)) {
        out.append(QStringLiteral("font-stretch: %1%").arg(font.CharScale));
    }
    if (has(rvfiCharSpacing)) {
        out.append(font.CharSpacing == 0
                       ? QStringLiteral("letter-spacing: normal")
                       : QStringLiteral("letter-spacing: %1px").arg(font.CharSpacing));
    }
    if (has(rvfiBiDiMode)) {
        out.append(DirectionCss(font.BiDiMode));
    }
    // CssColor would make an invalid colour "transparent" and the text invisible, so black is
    // written instead.
    if (has(rvfiColor)) {
        out.append(QStringLiteral("color: %1")
                       .arg(font.Color.isValid() ? font.Color.ToQColor().name()
                                                 : QStringLiteral("#000000")));
    }
    if (has(rvfiBackColor)) {
        out.append(QStringLiteral("background-color: %1").arg(CssColor(font.BackColor)));
    }
    return out.join(QStringLiteral("; "));
}

// Works like FontCss for a paragraph. Lengths are written as px without conversion, so the style
// has to hold them in pixels.
QString ParaCss(const TParaInfo &para, std::uint64_t bits)
{
    auto has = [&](TRVParaInfoProperty p) { return (bits & PropertyBit(p)) != 0; };
    QStringList out;
    if (has(rvpiAlignment)) {
        const char *align = "left";
        switch (para.Alignment) {
        case rvaLeft:
            break;
        case rvaRight:
            align = "right";
            break;
        case rvaCenter:
            align = "center";
            break;
        case rvaJustify:
        case rvaDistribute:
            align = "justify";
            break;
        }
        out.append(QStringLiteral("text-align: %1").arg(QLatin1String(align)));
    }
    if (has(rvpiFirstIndent)) {
        out.append(QStringLiteral("text-indent: %1px").arg(para.FirstIndent));
    }
    if (has(rvpiLeftIndent)) {
        out.append(QStringLiteral("margin-left: %1px").arg(para.LeftIndent));
    }
    if (has(rvpiRightIndent)) {
        out.append(QStringLiteral("margin-right: %1px").arg(para.RightIndent));
    }
    if (has(rvpiSpaceBefore)) {
        out.append(QStringLiteral("margin-top: %1px").arg(para.SpaceBefore));
    }
    if (has(rvpiSpaceAfter)) {
        out.append(QStringLiteral("margin-bottom: %1px").arg(para.SpaceAfter));
    }
    // The number means nothing without its type, so either bit writes both: 150 as rvlsPercent is
    // "150%", 20 as an exact height is "20px". `para` must hold a valid type even when only the
    // spacing bit is set.
    if (has(rvpiLineSpacing) || has(rvpiLineSpacingType)) {
        // A minimum or exact line height is a length; a space between lines is left to the
        // reader's single spacing.
        if (para.LineSpacingType == rvlsLineHeightAtLeast
            || para.LineSpacingType == rvlsLineHeightExact) {
            out.append(QStringLiteral("line-height: %1px").arg(para.LineSpacing));
        } else if (para.LineSpacingType == rvlsPercent) {
            out.append(QStringLiteral("line-height: %1%").arg(para.LineSpacing));
        }
    }
    if (has(rvpiKeepLinesTogether)) {
        out.append(para.KeepLinesTogether ? QStringLiteral("page-break-inside: avoid")
                                          : QStringLiteral("page-break-inside: auto"));
    }
    if (has(rvpiKeepWithNext)) {
        out.append(para.KeepWithNext ? QStringLiteral("page-break-after: avoid")
                                     : QStringLiteral("page-break-after: auto"));
    }
    if (has(rvpiBackground_Color)) {
        // The opacity rides on the colour: CSS has no opacity for a background alone.
        const QColor &color = para.BackColor;
        // An opacity of 50000 gives a fourth part of 0.5, which ColorAlpha reads back. An opaque
        // colour takes the shorter "#rrggbb" form, and an invalid one is "transparent" whatever
        // its opacity.
        out.append(QStringLiteral("background-color: %1")
                       .arg(color.isValid() && para.BackOpacity < 100000
                                ? QStringLiteral("rgba(%1, %2, %3, %4)")
                                      .arg(color.red())
                                      .arg(color.green())
                                      .arg(color.blue())
                                      .arg(para.BackOpacity / 100000.0)
                                : CssColor(color)));
    }
    if (has(rvpiLastLineAlignment)) {
        // Indexed by the number of the enum value, so the texts have to stay in the order of the
        // enum. The clamp keeps an unexpected value inside the array.
        static const char *const kLast[] = {"auto", "left", "right", "center", "justify"};
        out.append(QStringLiteral("text-align-last: %1")
                       .arg(QLatin1String(kLast[std::clamp(int(para.LastLineAlignment), 0, 4)])));
    }
    if (has(rvpiNoWrap)) {
        out.append(para.NoWrap ? QStringLiteral("white-space: nowrap")
                               : QStringLiteral("white-space: normal"));
    }
    if (has(rvpiWidowOrphanControl)) {
        // Word processors keep two lines together at each end; one line is no control.
        out.append(para.WidowOrphanControl ? QStringLiteral("widows: 2; orphans: 2")
                                           : QStringLiteral("widows: 1; orphans: 1"));
    }
    if (has(rvpiBiDiMode)) {
        out.append(DirectionCss(para.BiDiMode));
    }
    // Covers every bit from the border colour to the bottom visibility: with bits 3 and 6 as the
    // ends, 128 - 8 = 120 sets bits 3 to 6. This holds only while the enum keeps the border
    // properties together, with these two as its first and last.
    const std::uint64_t borderBits
        = (PropertyBit(rvpiBorder_Vis_Bottom) << 1) - PropertyBit(rvpiBorder_Color);
    const TRVBorder &b = para.Border;
    // One set bit is enough to write the whole border with its padding, since style, width and
    // colour go into the same CSS value.
    if ((bits & borderBits) && b.Style != rvbNone) {
        // Double, triple and thick-thin lines all show as CSS's double line.
        const QString line
            = QStringLiteral("%1px %2 %3")
                  .arg(b.Width)
                  .arg(b.Style == rvbSingle ? QStringLiteral("solid") : QStringLiteral("double"))
                  .arg(b.Color.isValid() ? CssColor(b.Color) : QStringLiteral("currentColor"));
        const std::pair<bool, const char *> sides[] = {{b.VisibleTop, "top"},
                                                       {b.VisibleRight, "right"},
                                                       {b.VisibleBottom, "bottom"},
                                                       {b.VisibleLeft, "left"}};
        // A hidden side is written as "none" and not skipped, so that it overrides a border from
        // another rule.
        for (const auto &[visible, side] : sides) {
            out.append(QStringLiteral("border-%1: %2")
                           .arg(QLatin1String(side), visible ? line : QStringLiteral("none")));
        }
        out.append(QStringLiteral("padding: %1px %2px %3px %4px")
                       .arg(b.Offsets.Top)
                       .arg(b.Offsets.Right)
                       .arg(b.Offsets.Bottom)
                       .arg(b.Offsets.Left));
    } else if (has(rvpiBorder_Style)) {
        out.append(QStringLiteral("border: none"));
    }
    // The same kind of mask for the background distances, which must also stay next to each other
    // in the enum, left first and bottom last.
    const std::uint64_t paddingBits
        = (PropertyBit(rvpiBackground_BO_Bottom) << 1) - PropertyBit(rvpiBackground_BO_Left);
    // CSS has one padding for what the model keeps as two distances. With a border the text
    // distance above has already been written, and a second padding would override it.
    if ((bits & paddingBits) && b.Style == rvbNone) {
        const TRVRect &p = para.BackPadding;
        out.append(QStringLiteral("padding: %1px %2px %3px %4px")
                       .arg(p.Top)
                       .arg(p.Right)
                       .arg(p.Bottom)
                       .arg(p.Left));
    }
    return out.join(QStringLiteral("; "));
}

// Writes only what changes under the pointer. Unlike FontCss it writes no reset for an invalid
// colour or a missing underline, so the normal look stays, and the result can be empty even with
// bits set.
QString HoverCss(const TFontInfo &font, std::uint64_t bits)
{
    auto has = [&](TRVFontInfoProperty p) { return (bits & PropertyBit(p)) != 0; };
    QStringList out;
    if (has(rvfiHoverColor) && font.HoverColor.isValid()) {
        out.append(QStringLiteral("color: %1").arg(CssColor(font.HoverColor)));
    }
    if (has(rvfiHoverBackColor) && font.HoverBackColor.isValid()) {
        out.append(QStringLiteral("background-color: %1").arg(CssColor(font.HoverBackColor)));
    }
    if (has(rvfiHoverUnderline) && font.HoverUnderline) {
        out.append(QStringLiteral("text-decoration: underline"));
    }
    // Comes after text-decoration for the same reason as in FontCss: the shorthand would reset the
    // colour.
    if (has(rvfiHoverUnderlineColor) && font.HoverUnderlineColor.isValid()) {
        out.append(
            QStringLiteral("text-decoration-color: %1").arg(CssColor(font.HoverUnderlineColor)));
    }
    return out.join(QStringLiteral("; "));
}
