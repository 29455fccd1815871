#include "platform/richview/model/internal/Formats.h"

#include "platform/richview/model/internal/FormatProps.h"

#include <QFont>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextOption>
#include <algorithm>

namespace {

int IntProperty(const QTextFormat &format, int id, int defaultValue)
{
    return format.hasProperty(id) ? format.intProperty(id) : defaultValue;
}

} // namespace

TFontInfo ReadFontInfo(const QTextCharFormat &format)
{
    TFontInfo font;
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty()) {
        font.FontName = families.first();
    }
    if (format.hasProperty(QTextFormat::FontPointSize)) {
        font.Size = format.fontPointSize();
    }
    font.Charset = IntProperty(format, RVProp::Charset, 1);
    font.Bold
        = format.hasProperty(QTextFormat::FontWeight) && format.fontWeight() >= QFont::DemiBold;
    font.Italic = format.fontItalic();
    font.Underline = format.fontUnderline();
    font.StrikeOut = format.fontStrikeOut();
    if (format.hasProperty(QTextFormat::ForegroundBrush)) {
        font.Color = format.foreground().color();
    }
    if (format.hasProperty(QTextFormat::BackgroundBrush)
        && format.background().style() != Qt::NoBrush) {
        font.BackColor = format.background().color();
    }
    font.Jump = format.boolProperty(RVProp::Jump);
    font.StyleTemplateId = IntProperty(format, RVProp::StyleTemplateId, -1);
    font.ParaStyleTemplateId = IntProperty(format, RVProp::ParaStyleTemplateId, -1);
    return font;
}

void WriteFontInfo(QTextCharFormat &format, const TFontInfo &font, int styleNo)
{
    format.setFontFamilies(QStringList{font.FontName});
    format.setFontPointSize(font.Size);
    format.setFontWeight(font.Bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(font.Italic);
    format.setFontUnderline(font.Underline);
    format.setFontStrikeOut(font.StrikeOut);
    format.setForeground(font.Color.isValid() ? font.Color : QColor(Qt::black));
    if (font.BackColor.isValid()) {
        format.setBackground(font.BackColor);
    } else {
        format.clearBackground();
    }
    format.setProperty(RVProp::Charset, font.Charset);
    format.setProperty(RVProp::Jump, font.Jump);
    format.setProperty(RVProp::StyleTemplateId, font.StyleTemplateId);
    format.setProperty(RVProp::ParaStyleTemplateId, font.ParaStyleTemplateId);
    if (styleNo >= 0) {
        format.setProperty(RVProp::TextStyleNo, styleNo);
    } else {
        format.clearProperty(RVProp::TextStyleNo);
    }
}

TParaInfo ReadParaInfo(const QTextBlockFormat &format)
{
    TParaInfo para;
    const Qt::Alignment h = format.alignment() & Qt::AlignHorizontal_Mask;
    if (format.boolProperty(RVProp::Distribute)) {
        para.Alignment = rvaDistribute;
    } else if (h & Qt::AlignRight) {
        para.Alignment = rvaRight;
    } else if (h & Qt::AlignHCenter) {
        para.Alignment = rvaCenter;
    } else if (h & Qt::AlignJustify) {
        para.Alignment = rvaJustify;
    }
    para.FirstIndent = qRound(format.textIndent());
    para.LeftIndent = qRound(format.leftMargin());
    para.RightIndent = qRound(format.rightMargin());
    para.SpaceBefore = qRound(format.topMargin());
    para.SpaceAfter = qRound(format.bottomMargin());
    para.LineSpacing = IntProperty(format, RVProp::LineSpacingPercent, 100);
    para.OutlineLevel = format.headingLevel();
    para.KeepLinesTogether = format.nonBreakableLines();
    para.KeepWithNext = format.boolProperty(RVProp::KeepWithNext);
    const QList<QTextOption::Tab> tabs = format.tabPositions();
    const QStringList leaders = format.property(RVProp::TabLeaders).toStringList();
    for (int i = 0; i < tabs.size(); ++i) {
        TRVTabInfo tab;
        tab.Position = qRound(tabs.at(i).position);
        tab.Align = tabs.at(i).type == QTextOption::RightTab    ? rvtaRight
                    : tabs.at(i).type == QTextOption::CenterTab ? rvtaCenter
                                                                : rvtaLeft;
        tab.Leader = leaders.value(i);
        para.Tabs.append(tab);
    }
    if (format.hasProperty(RVProp::ParaBackColor)) {
        para.BackColor = format.property(RVProp::ParaBackColor).value<QColor>();
    }
    para.DefaultStyleNo = IntProperty(format, RVProp::DefaultStyleNo, -1);
    para.StyleTemplateId = IntProperty(format, RVProp::ParaStyleTemplateIdOfPara, -1);
    para.Standard = !format.hasProperty(RVProp::Standard) || format.boolProperty(RVProp::Standard);
    return para;
}

void WriteParaInfo(QTextBlockFormat &format, const TParaInfo &para, int paraNo)
{
    Qt::Alignment h = Qt::AlignLeft;
    switch (para.Alignment) {
    case rvaLeft:
        h = Qt::AlignLeft;
        break;
    case rvaRight:
        h = Qt::AlignRight;
        break;
    case rvaCenter:
        h = Qt::AlignHCenter;
        break;
    case rvaJustify:
    case rvaDistribute:
        h = Qt::AlignJustify;
        break;
    }
    format.setAlignment(h);
    format.setProperty(RVProp::Distribute, para.Alignment == rvaDistribute);
    format.setTextIndent(para.FirstIndent);
    format.setLeftMargin(para.LeftIndent);
    format.setRightMargin(para.RightIndent);
    format.setTopMargin(para.SpaceBefore);
    format.setBottomMargin(para.SpaceAfter);
    format.setProperty(RVProp::LineSpacingPercent, para.LineSpacing);
    format.setLineHeight(para.LineSpacing, QTextBlockFormat::ProportionalHeight);
    format.setHeadingLevel(para.OutlineLevel);
    format.setNonBreakableLines(para.KeepLinesTogether);
    format.setProperty(RVProp::KeepWithNext, para.KeepWithNext);
    QList<QTextOption::Tab> tabs;
    QStringList leaders;
    for (const TRVTabInfo &tab : para.Tabs) {
        const QTextOption::TabType type = tab.Align == rvtaRight    ? QTextOption::RightTab
                                          : tab.Align == rvtaCenter ? QTextOption::CenterTab
                                                                    : QTextOption::LeftTab;
        tabs.append(QTextOption::Tab(tab.Position, type));
        leaders.append(tab.Leader);
    }
    format.setTabPositions(tabs);
    format.setProperty(RVProp::TabLeaders, leaders);
    if (para.BackColor.isValid()) {
        format.setProperty(RVProp::ParaBackColor, para.BackColor);
        format.setBackground(para.BackColor);
    } else {
        format.clearProperty(RVProp::ParaBackColor);
        format.clearBackground();
    }
    format.setProperty(RVProp::DefaultStyleNo, para.DefaultStyleNo);
    format.setProperty(RVProp::ParaStyleTemplateIdOfPara, para.StyleTemplateId);
    format.setProperty(RVProp::Standard, para.Standard);
    if (paraNo >= 0) {
        format.setProperty(RVProp::ParaStyleNo, paraNo);
    } else {
        format.clearProperty(RVProp::ParaStyleNo);
    }
}

bool HasCheckpoint(const QTextCharFormat &format)
{
    return !format.anchorNames().isEmpty();
}

void ClearCheckpoint(QTextCharFormat &format)
{
    format.clearProperty(QTextFormat::AnchorName);
    format.clearProperty(RVProp::CheckpointTag);
}

namespace {

bool IsCellProperty(int id, const QTextCharFormat &owner)
{
    return id == QTextFormat::ObjectIndex
           || (id == QTextFormat::ObjectType && owner.objectType() == QTextFormat::TableCellObject)
           || (id >= QTextFormat::TableCellRowSpan && id <= QTextFormat::TableCellRightBorderBrush)
           || (id >= RVProp::CellBestWidth && id <= RVProp::CellVisibleBorders);
}

} // namespace

void SetBlockCharFormat(QTextCursor &cursor, QTextCharFormat format)
{
    // Whatever cell data the new format brings (copied from another cell) is dropped first.
    const auto incoming = format.properties();
    for (auto it = incoming.begin(); it != incoming.end(); ++it) {
        if (IsCellProperty(it.key(), format)) {
            format.clearProperty(it.key());
        }
    }
    const QTextCharFormat current = cursor.blockCharFormat();
    if (current.objectIndex() != -1 || current.isTableCellFormat()) {
        const bool cellColor = current.property(RVProp::CellColor).value<QColor>().isValid();
        const auto properties = current.properties();
        for (auto it = properties.begin(); it != properties.end(); ++it) {
            const int id = it.key();
            if (IsCellProperty(id, current) || id == QTextFormat::TextVerticalAlignment
                || (id == QTextFormat::BackgroundBrush && cellColor)) {
                format.setProperty(id, it.value());
            }
        }
    }
    cursor.setBlockCharFormat(format);
}

QTextCharFormat BlockCharFormat(const QTextBlock &block)
{
    QTextCharFormat format = block.charFormat();
    if (format.objectIndex() == -1 && !format.isTableCellFormat()) {
        return format;
    }
    if (format.property(RVProp::CellColor).value<QColor>().isValid()) {
        format.clearProperty(QTextFormat::BackgroundBrush);
    }
    if (format.hasProperty(RVProp::CellVAlign)) {
        format.clearProperty(QTextFormat::TextVerticalAlignment);
    }
    const auto properties = format.properties();
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        if (IsCellProperty(it.key(), format)) {
            format.clearProperty(it.key());
        }
    }
    return format;
}

namespace {

// The numbered list kinds and the Qt list styles that show them, both ways.
struct TNumberingStyle
{
    TRVListType Type;
    QTextListFormat::Style QtStyle;
};
constexpr TNumberingStyle kNumberingStyles[] = {
    {rvlstDecimal, QTextListFormat::ListDecimal},
    {rvlstLowerAlpha, QTextListFormat::ListLowerAlpha},
    {rvlstUpperAlpha, QTextListFormat::ListUpperAlpha},
    {rvlstLowerRoman, QTextListFormat::ListLowerRoman},
    {rvlstUpperRoman, QTextListFormat::ListUpperRoman},
};

} // namespace

QTextListFormat ListFormatOf(const TRVStyle &style, int listNo, int level)
{
    TRVListLevel levelInfo;
    if (listNo >= 0 && listNo < style.ListStyles.size()
        && !style.ListStyles.at(listNo).Levels.isEmpty()) {
        const QList<TRVListLevel> &levels = style.ListStyles.at(listNo).Levels;
        levelInfo = levels.at(std::clamp(level, 0, int(levels.size()) - 1));
    }
    static const QTextListFormat::Style bullets[]
        = {QTextListFormat::ListDisc, QTextListFormat::ListCircle, QTextListFormat::ListSquare};
    QTextListFormat::Style qtStyle = bullets[level % 3];
    for (const TNumberingStyle &numbering : kNumberingStyles) {
        if (numbering.Type == levelInfo.ListType) {
            qtStyle = numbering.QtStyle;
        }
    }
    QTextListFormat format;
    format.setStyle(qtStyle);
    format.setIndent(level + 1);
    if (levelInfo.IsNumbered()) {
        // The level's number text is "prefix%<level>:ssuffix".
        static const QRegularExpression placeholder(QStringLiteral("%\\d+:s"));
        const QStringList parts = levelInfo.FormatString.split(placeholder);
        format.setNumberPrefix(parts.value(0));
        format.setNumberSuffix(parts.size() > 1 ? parts.last() : QString());
    }
    format.setProperty(RVProp::MarkerListNo, listNo);
    format.setProperty(RVProp::MarkerLevel, level);
    return format;
}

TRVListType ListTypeOf(QTextListFormat::Style style)
{
    for (const TNumberingStyle &numbering : kNumberingStyles) {
        if (numbering.QtStyle == style) {
            return numbering.Type;
        }
    }
    return rvlstBullet;
}
