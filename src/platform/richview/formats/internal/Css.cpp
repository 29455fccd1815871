#include "platform/richview/formats/internal/Css.h"

#include "platform/os/UnitScale.h"

#include <QRegularExpression>
#include <cmath>
#include <optional>

namespace {

QString StripComments(const QString &css)
{
    QString out;
    out.reserve(css.size());
    for (qsizetype i = 0; i < css.size(); ++i) {
        if (css.at(i) == u'/' && i + 1 < css.size() && css.at(i + 1) == u'*') {
            const qsizetype end = css.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0) {
                break;
            }
            i = end + 1;
            continue;
        }
        out += css.at(i);
    }
    return out;
}

TCssDeclarations ParseDeclarations(const QString &block)
{
    TCssDeclarations declarations;
    for (const QString &part : block.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype colon = part.indexOf(u':');
        if (colon <= 0) {
            continue;
        }
        QString value = part.mid(colon + 1).trimmed();
        value.remove(QRegularExpression(QStringLiteral("\\s*!important$"),
                                        QRegularExpression::CaseInsensitiveOption));
        declarations.append({part.left(colon).trimmed().toLower(), value});
    }
    return declarations;
}

// A length in pixels at 96 per inch; nullopt for what is not a length.
std::optional<double> LengthPixels(const QString &text, double emPixels = 16)
{
    static const QRegularExpression length(
        QStringLiteral("^(-?[0-9]*\\.?[0-9]+)\\s*(px|pt|em|rem|mm|cm|in|pc|%)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = length.match(text.trimmed());
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    const double v = m.captured(1).toDouble();
    const QString unit = m.captured(2).toLower();
    if (unit.isEmpty() || unit == QLatin1String("px")) {
        return v;
    }
    if (unit == QLatin1String("pt")) {
        return v * 96.0 / 72.0;
    }
    if (unit == QLatin1String("em") || unit == QLatin1String("rem")) {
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
        return v * 16.0;
    }
    return std::nullopt;
}

std::optional<QColor> ParseColor(const QString &text)
{
    const QString t = text.trimmed().toLower();
    static const QRegularExpression rgb(
        QStringLiteral("^rgba?\\(\\s*(\\d+)\\s*,\\s*(\\d+)\\s*,\\s*(\\d+)"));
    const QRegularExpressionMatch m = rgb.match(t);
    if (m.hasMatch()) {
        return QColor(std::min(255, m.captured(1).toInt()), std::min(255, m.captured(2).toInt()),
                      std::min(255, m.captured(3).toInt()));
    }
    if (t == QLatin1String("transparent") || t == QLatin1String("inherit")
        || t == QLatin1String("none")) {
        return QColor();
    }
    const QColor color = QColor::fromString(t);
    if (!color.isValid()) {
        return std::nullopt;
    }
    return color;
}

} // namespace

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
        for (; close < text.size(); ++close) {
            if (text.at(close) == u'{') {
                ++depth;
            } else if (text.at(close) == u'}' && --depth == 0) {
                break;
            }
        }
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

TRVPropSet CssProps(const TCssDeclarations &declarations, bool paragraph)
{
    TRVPropSet set;
    TFontInfo &font = set.TextStyle;
    TParaInfo &para = set.ParaStyle;
    auto pixels = [](const QString &v) { return LengthPixels(v); };
    for (const auto &[name, value] : declarations) {
        const QString v = value.trimmed();
        const QString lower = v.toLower();
        if (name == QLatin1String("font-family")) {
            QString family = v.split(u',').value(0).trimmed();
            family.remove(u'"');
            family.remove(u'\'');
            if (!family.isEmpty()) {
                font.FontName = family;
                Define(set, rvfiFontName);
            }
        } else if (name == QLatin1String("font-size")) {
            if (const auto px = LengthPixels(v); px && *px > 0) {
                font.Size = FontPointsToModel(std::round(*px * 72.0 / 96.0 * 2), 2);
                Define(set, rvfiSize);
            }
        } else if (name == QLatin1String("font-weight")) {
            bool number = false;
            const int weight = lower.toInt(&number);
            font.Bold = number ? weight >= 600 : lower.startsWith(QLatin1String("bold"));
            Define(set, rvfiBold);
        } else if (name == QLatin1String("font-style")) {
            font.Italic = lower == QLatin1String("italic") || lower == QLatin1String("oblique");
            Define(set, rvfiItalic);
        } else if (name == QLatin1String("text-decoration")
                   || name == QLatin1String("text-decoration-line")) {
            font.Underline = lower.contains(QLatin1String("underline"));
            font.StrikeOut = lower.contains(QLatin1String("line-through"));
            Define(set, rvfiUnderline);
            Define(set, rvfiStrikeout);
        } else if (name == QLatin1String("color")) {
            if (const auto color = ParseColor(v)) {
                font.Color = color->isValid() ? *color : QColor(Qt::black);
                Define(set, rvfiColor);
            }
        } else if (name == QLatin1String("background-color")
                   || name == QLatin1String("background")) {
            if (const auto color = ParseColor(v.split(u' ').value(0))) {
                if (paragraph) {
                    para.BackColor = *color;
                    Define(set, rvpiBackground_Color);
                } else {
                    font.BackColor = *color;
                    Define(set, rvfiBackColor);
                }
            }
        } else if (name == QLatin1String("text-align")) {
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
                sides.append(ScaleToModel(pixels(part).value_or(0), 1.0, 1.0));
            }
            if (!sides.isEmpty()) {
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
    return set;
}

QString CssColor(const QColor &color)
{
    return color.isValid() ? color.name(QColor::HexRgb) : QStringLiteral("transparent");
}

QString FontCss(const TFontInfo &font, std::uint64_t bits)
{
    auto has = [&](TRVFontInfoProperty p) { return (bits & PropertyBit(p)) != 0; };
    QStringList out;
    if (has(rvfiFontName)) {
        QString name = font.FontName;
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
    if (has(rvfiUnderline) || has(rvfiStrikeout)) {
        QStringList lines;
        if (font.Underline) {
            lines.append(QStringLiteral("underline"));
        }
        if (font.StrikeOut) {
            lines.append(QStringLiteral("line-through"));
        }
        out.append(QStringLiteral("text-decoration: %1")
                       .arg(lines.isEmpty() ? QStringLiteral("none") : lines.join(u' ')));
    }
    if (has(rvfiColor)) {
        out.append(QStringLiteral("color: %1")
                       .arg(font.Color.isValid() ? font.Color.name() : QStringLiteral("#000000")));
    }
    if (has(rvfiBackColor)) {
        out.append(QStringLiteral("background-color: %1").arg(CssColor(font.BackColor)));
    }
    return out.join(QStringLiteral("; "));
}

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
        out.append(QStringLiteral("background-color: %1").arg(CssColor(para.BackColor)));
    }
    return out.join(QStringLiteral("; "));
}
