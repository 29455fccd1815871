#include "platform/richview/formats/internal/PropSet.h"

#include <QRegularExpression>

void ApplyTextProps(const TRVPropSet &set, TFontInfo &font)
{
    const TFontInfo &from = set.TextStyle;
    if (set.DefinesText(rvfiFontName)) {
        font.FontName = from.FontName;
    }
    if (set.DefinesText(rvfiSize)) {
        font.Size = from.Size;
    }
    if (set.DefinesText(rvfiCharset)) {
        font.Charset = from.Charset;
    }
    if (set.DefinesText(rvfiBold)) {
        font.Bold = from.Bold;
    }
    if (set.DefinesText(rvfiItalic)) {
        font.Italic = from.Italic;
    }
    if (set.DefinesText(rvfiUnderline)) {
        font.Underline = from.Underline;
    }
    if (set.DefinesText(rvfiStrikeout)) {
        font.StrikeOut = from.StrikeOut;
    }
    if (set.DefinesText(rvfiColor)) {
        font.Color = from.Color;
    }
    if (set.DefinesText(rvfiBackColor)) {
        font.BackColor = from.BackColor;
    }
    if (set.DefinesText(rvfiJump)) {
        font.Jump = from.Jump;
    }
}

void ApplyParaProps(const TRVPropSet &set, TParaInfo &para)
{
    const TParaInfo &from = set.ParaStyle;
    if (set.DefinesPara(rvpiFirstIndent)) {
        para.FirstIndent = from.FirstIndent;
    }
    if (set.DefinesPara(rvpiLeftIndent)) {
        para.LeftIndent = from.LeftIndent;
    }
    if (set.DefinesPara(rvpiRightIndent)) {
        para.RightIndent = from.RightIndent;
    }
    if (set.DefinesPara(rvpiSpaceBefore)) {
        para.SpaceBefore = from.SpaceBefore;
    }
    if (set.DefinesPara(rvpiSpaceAfter)) {
        para.SpaceAfter = from.SpaceAfter;
    }
    if (set.DefinesPara(rvpiAlignment)) {
        para.Alignment = from.Alignment;
    }
    if (set.DefinesPara(rvpiLineSpacing)) {
        para.LineSpacing = from.LineSpacing;
    }
    if (set.DefinesPara(rvpiKeepLinesTogether)) {
        para.KeepLinesTogether = from.KeepLinesTogether;
    }
    if (set.DefinesPara(rvpiKeepWithNext)) {
        para.KeepWithNext = from.KeepWithNext;
    }
    if (set.DefinesPara(rvpiTabs)) {
        para.Tabs = from.Tabs;
    }
    if (set.DefinesPara(rvpiOutlineLevel)) {
        para.OutlineLevel = from.OutlineLevel;
    }
    if (set.DefinesPara(rvpiBackground_Color)) {
        para.BackColor = from.BackColor;
    }
}

std::uint64_t DifferentTextProps(const TFontInfo &a, const TFontInfo &b)
{
    std::uint64_t bits = 0;
    auto mark = [&](bool differs, TRVFontInfoProperty p) {
        if (differs) {
            bits |= PropertyBit(p);
        }
    };
    mark(a.FontName != b.FontName, rvfiFontName);
    mark(a.Size != b.Size, rvfiSize);
    mark(a.Charset != b.Charset, rvfiCharset);
    mark(a.Bold != b.Bold, rvfiBold);
    mark(a.Italic != b.Italic, rvfiItalic);
    mark(a.Underline != b.Underline, rvfiUnderline);
    mark(a.StrikeOut != b.StrikeOut, rvfiStrikeout);
    mark(a.Color != b.Color, rvfiColor);
    mark(a.BackColor != b.BackColor, rvfiBackColor);
    mark(a.Jump != b.Jump, rvfiJump);
    return bits;
}

std::uint64_t DifferentParaProps(const TParaInfo &a, const TParaInfo &b)
{
    std::uint64_t bits = 0;
    auto mark = [&](bool differs, TRVParaInfoProperty p) {
        if (differs) {
            bits |= PropertyBit(p);
        }
    };
    mark(a.FirstIndent != b.FirstIndent, rvpiFirstIndent);
    mark(a.LeftIndent != b.LeftIndent, rvpiLeftIndent);
    mark(a.RightIndent != b.RightIndent, rvpiRightIndent);
    mark(a.SpaceBefore != b.SpaceBefore, rvpiSpaceBefore);
    mark(a.SpaceAfter != b.SpaceAfter, rvpiSpaceAfter);
    mark(a.Alignment != b.Alignment, rvpiAlignment);
    mark(a.LineSpacing != b.LineSpacing, rvpiLineSpacing);
    mark(a.KeepLinesTogether != b.KeepLinesTogether, rvpiKeepLinesTogether);
    mark(a.KeepWithNext != b.KeepWithNext, rvpiKeepWithNext);
    mark(a.Tabs != b.Tabs, rvpiTabs);
    mark(a.OutlineLevel != b.OutlineLevel, rvpiOutlineLevel);
    mark(a.BackColor != b.BackColor, rvpiBackground_Color);
    return bits;
}

QString NormalizeStyleName(const QString &name)
{
    static const QRegularExpression heading(QStringLiteral("^heading ([1-9])$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = heading.match(name);
    if (match.hasMatch()) {
        return QStringLiteral("heading ") + match.captured(1);
    }
    return name;
}
