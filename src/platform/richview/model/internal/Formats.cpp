#include "platform/richview/model/internal/Formats.h"

#include "platform/richview/model/RVItem.h"
#include "platform/richview/model/internal/FormatProps.h"

#include <QFont>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextOption>
#include <algorithm>

namespace {

int IntProperty(const QTextFormat &format, int id, int defaultValue)
{
    return format.hasProperty(id) ? format.intProperty(id) : defaultValue;
}

TRVColor ColorProperty(const QTextFormat &format, int id)
{
    return TRVColor::FromVariant(format.property(id));
}

void SetColorOrClear(QTextFormat &format, int id, const TRVColor &color)
{
    if (color.isValid()) {
        format.setProperty(id, color.ToVariant());
    } else {
        format.clearProperty(id);
    }
}

// A colour of one of Qt's own fields: the field holds what a system colour shows today, and
// `nameId` keeps which system colour it is.
TRVColor QtFieldColor(const QTextFormat &format, const QColor &shown, int nameId)
{
    if (format.hasProperty(nameId)) {
        return TRVColor::FromVariant(format.property(nameId));
    }
    return shown;
}

void SetSystemName(QTextFormat &format, int nameId, const TRVColor &color)
{
    if (color.IsSystem()) {
        format.setProperty(nameId, color.Name());
    } else {
        format.clearProperty(nameId);
    }
}

// Qt draws fewer underline kinds than the model keeps: each kind shows as the nearest one.
QTextCharFormat::UnderlineStyle QtUnderline(TRVUnderlineType type)
{
    switch (type) {
    case rvutDotted:
    case rvutThickDotted:
        return QTextCharFormat::DotLine;
    case rvutDashed:
    case rvutThickDashed:
    case rvutLongDashed:
    case rvutThickLongDashed:
        return QTextCharFormat::DashUnderline;
    case rvutDashDotted:
    case rvutThickDashDotted:
        return QTextCharFormat::DashDotLine;
    case rvutDashDotDotted:
    case rvutThickDashDotDotted:
        return QTextCharFormat::DashDotDotLine;
    default:
        return QTextCharFormat::SingleUnderline;
    }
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
    font.Underline = format.hasProperty(QTextFormat::TextUnderlineStyle)
                         ? format.underlineStyle() != QTextCharFormat::NoUnderline
                               && format.underlineStyle() != QTextCharFormat::SpellCheckUnderline
                         : format.fontUnderline();
    font.StrikeOut = format.fontStrikeOut();
    if (format.hasProperty(QTextFormat::ForegroundBrush)
        || format.hasProperty(RVProp::SystemColor)) {
        font.Color = QtFieldColor(format, format.foreground().color(), RVProp::SystemColor);
    }
    if (format.hasProperty(QTextFormat::BackgroundBrush)
        && format.background().style() != Qt::NoBrush) {
        font.BackColor = QtFieldColor(format, format.background().color(), RVProp::SystemBackColor);
    }
    font.Jump = format.boolProperty(RVProp::Jump);
    font.StyleTemplateId = IntProperty(format, RVProp::StyleTemplateId, -1);
    font.ParaStyleTemplateId = IntProperty(format, RVProp::ParaStyleTemplateId, -1);
    font.Overline = format.fontOverline();
    font.AllCaps = format.fontCapitalization() == QFont::AllUppercase;
    if (font.Underline) {
        font.UnderlineType = TRVUnderlineType(IntProperty(format, RVProp::UnderlineType, 0));
    }
    if (format.hasProperty(QTextFormat::TextUnderlineColor)) {
        font.UnderlineColor
            = QtFieldColor(format, format.underlineColor(), RVProp::SystemUnderlineColor);
    }
    switch (format.verticalAlignment()) {
    case QTextCharFormat::AlignSubScript:
        font.SubSuperScriptType = rvsssSubscript;
        break;
    case QTextCharFormat::AlignSuperScript:
        font.SubSuperScriptType = rvsssSuperScript;
        break;
    default:
        break;
    }
    font.VShift = qRound(format.baselineOffset());
    if (format.hasProperty(QTextFormat::FontStretch)) {
        font.CharScale = format.fontStretch();
    }
    if (format.hasProperty(QTextFormat::FontLetterSpacing)
        && format.fontLetterSpacingType() == QFont::AbsoluteSpacing) {
        font.CharSpacing = qRound(format.fontLetterSpacing());
    }
    font.BiDiMode = TRVBiDiMode(IntProperty(format, RVProp::BiDiMode, 0));
    font.HoverColor = ColorProperty(format, RVProp::HoverColor);
    font.HoverBackColor = ColorProperty(format, RVProp::HoverBackColor);
    font.HoverUnderline = format.boolProperty(RVProp::HoverUnderline);
    font.HoverUnderlineColor = ColorProperty(format, RVProp::HoverUnderlineColor);
    font.Protection = IntProperty(format, RVProp::Protection, 0);
    return font;
}

void WriteFontInfo(QTextCharFormat &format, const TFontInfo &font, int styleNo)
{
    format.setFontFamilies(QStringList{font.FontName});
    format.setFontPointSize(font.Size);
    format.setFontWeight(font.Bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(font.Italic);
    format.setUnderlineStyle(font.Underline ? QtUnderline(font.UnderlineType)
                                            : QTextCharFormat::NoUnderline);
    SetOrClear(format, RVProp::UnderlineType, font.Underline ? int(font.UnderlineType) : 0);
    if (font.UnderlineColor.isValid()) {
        format.setUnderlineColor(font.UnderlineColor.ToQColor());
    } else {
        format.clearProperty(QTextFormat::TextUnderlineColor);
    }
    SetSystemName(format, RVProp::SystemUnderlineColor, font.UnderlineColor);
    format.setFontStrikeOut(font.StrikeOut);
    if (font.Overline) {
        format.setFontOverline(true);
    } else {
        format.clearProperty(QTextFormat::FontOverline);
    }
    if (font.AllCaps) {
        format.setFontCapitalization(QFont::AllUppercase);
    } else {
        format.clearProperty(QTextFormat::FontCapitalization);
    }
    // Vertical alignment also places object characters: only sub- and superscript are ours.
    if (font.SubSuperScriptType == rvsssSubscript) {
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    } else if (font.SubSuperScriptType == rvsssSuperScript) {
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    } else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript
               || format.verticalAlignment() == QTextCharFormat::AlignSuperScript) {
        format.setVerticalAlignment(QTextCharFormat::AlignNormal);
    }
    if (font.VShift != 0) {
        format.setBaselineOffset(font.VShift);
    } else {
        format.clearProperty(QTextFormat::TextBaselineOffset);
    }
    if (font.CharScale != 100) {
        format.setFontStretch(font.CharScale);
    } else {
        format.clearProperty(QTextFormat::FontStretch);
    }
    if (font.CharSpacing != 0) {
        format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
        format.setFontLetterSpacing(font.CharSpacing);
    } else {
        format.clearProperty(QTextFormat::FontLetterSpacingType);
        format.clearProperty(QTextFormat::FontLetterSpacing);
    }
    SetOrClear(format, RVProp::BiDiMode, int(font.BiDiMode));
    SetColorOrClear(format, RVProp::HoverColor, font.HoverColor);
    SetColorOrClear(format, RVProp::HoverBackColor, font.HoverBackColor);
    if (font.HoverUnderline) {
        format.setProperty(RVProp::HoverUnderline, true);
    } else {
        format.clearProperty(RVProp::HoverUnderline);
    }
    SetColorOrClear(format, RVProp::HoverUnderlineColor, font.HoverUnderlineColor);
    SetOrClear(format, RVProp::Protection, font.Protection);
    // Text without a foreground is painted in the palette's text colour, which is what the
    // window text colour means.
    if (font.Color.Kind() == TRVColor::rvcWindowText) {
        format.clearForeground();
    } else {
        format.setForeground(font.Color.isValid() ? font.Color.ToQColor() : QColor(Qt::black));
    }
    SetSystemName(format, RVProp::SystemColor, font.Color);
    if (font.BackColor.isValid()) {
        format.setBackground(font.BackColor.ToQColor());
    } else {
        format.clearBackground();
    }
    SetSystemName(format, RVProp::SystemBackColor, font.BackColor);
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
    para.LineSpacingType = TRVLineSpacingType(IntProperty(format, RVProp::LineSpacingType, 0));
    para.OutlineLevel = format.headingLevel();
    para.KeepLinesTogether = format.nonBreakableLines();
    para.KeepWithNext = format.boolProperty(RVProp::KeepWithNext);
    const QList<QTextOption::Tab> tabs = format.tabPositions();
    const QStringList leaders = format.property(RVProp::TabLeaders).toStringList();
    for (int i = 0; i < tabs.size(); ++i) {
        TRVTabInfo tab;
        tab.Position = qRound(tabs.at(i).position);
        tab.Align = tabs.at(i).type == QTextOption::RightTab       ? rvtaRight
                    : tabs.at(i).type == QTextOption::CenterTab    ? rvtaCenter
                    : tabs.at(i).type == QTextOption::DelimiterTab ? rvtaDecimal
                                                                   : rvtaLeft;
        tab.Leader = leaders.value(i);
        para.Tabs.append(tab);
    }
    if (format.hasProperty(RVProp::ParaBackColor)) {
        para.BackColor = TRVColor::FromVariant(format.property(RVProp::ParaBackColor));
    }
    para.DefaultStyleNo = IntProperty(format, RVProp::DefaultStyleNo, -1);
    para.StyleTemplateId = IntProperty(format, RVProp::ParaStyleTemplateIdOfPara, -1);
    para.Standard = !format.hasProperty(RVProp::Standard) || format.boolProperty(RVProp::Standard);
    para.LastLineAlignment
        = TRVLastLineAlignment(IntProperty(format, RVProp::LastLineAlignment, rvllaDefault));
    para.NoWrap = format.boolProperty(RVProp::NoWrap);
    para.ReadOnly = format.boolProperty(RVProp::ReadOnly);
    para.WidowOrphanControl = format.boolProperty(RVProp::WidowOrphanControl);
    para.BiDiMode = TRVBiDiMode(IntProperty(format, RVProp::ParaBiDiMode, rvbdDefault));
    const QVariantList border = format.property(RVProp::ParaBorder).toList();
    if (border.size() == 12) {
        TRVBorder &b = para.Border;
        b.Style = TRVBorderStyle(border.at(0).toInt());
        b.Color = TRVColor::FromVariant(border.at(1));
        b.Width = border.at(2).toInt();
        b.InternalWidth = border.at(3).toInt();
        b.Offsets = {border.at(4).toInt(), border.at(5).toInt(), border.at(6).toInt(),
                     border.at(7).toInt()};
        b.VisibleLeft = border.at(8).toBool();
        b.VisibleTop = border.at(9).toBool();
        b.VisibleRight = border.at(10).toBool();
        b.VisibleBottom = border.at(11).toBool();
    }
    para.BackOpacity = IntProperty(format, RVProp::BackOpacity, 100000);
    const QVariantList padding = format.property(RVProp::BackPadding).toList();
    if (padding.size() == 4) {
        para.BackPadding = {padding.at(0).toInt(), padding.at(1).toInt(), padding.at(2).toInt(),
                            padding.at(3).toInt()};
    }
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
    SetOrClear(format, RVProp::LineSpacingType, int(para.LineSpacingType));
    switch (para.LineSpacingType) {
    case rvlsPercent:
        format.setLineHeight(para.LineSpacing, QTextBlockFormat::ProportionalHeight);
        break;
    case rvlsSpaceBetween:
        format.setLineHeight(para.LineSpacing, QTextBlockFormat::LineDistanceHeight);
        break;
    case rvlsLineHeightAtLeast:
        format.setLineHeight(para.LineSpacing, QTextBlockFormat::MinimumHeight);
        break;
    case rvlsLineHeightExact:
        format.setLineHeight(para.LineSpacing, QTextBlockFormat::FixedHeight);
        break;
    }
    format.setHeadingLevel(para.OutlineLevel);
    format.setNonBreakableLines(para.KeepLinesTogether);
    format.setProperty(RVProp::KeepWithNext, para.KeepWithNext);
    QList<QTextOption::Tab> tabs;
    QStringList leaders;
    for (const TRVTabInfo &tab : para.Tabs) {
        const QTextOption::TabType type = tab.Align == rvtaRight     ? QTextOption::RightTab
                                          : tab.Align == rvtaCenter  ? QTextOption::CenterTab
                                          : tab.Align == rvtaDecimal ? QTextOption::DelimiterTab
                                                                     : QTextOption::LeftTab;
        tabs.append(
            QTextOption::Tab(tab.Position, type, tab.Align == rvtaDecimal ? QChar(u'.') : QChar()));
        leaders.append(tab.Leader);
    }
    format.setTabPositions(tabs);
    format.setProperty(RVProp::TabLeaders, leaders);
    if (para.BackColor.isValid()) {
        format.setProperty(RVProp::ParaBackColor, para.BackColor.ToVariant());
        // Qt paints the block's background; the colour's alpha carries the opacity.
        QColor shown = para.BackColor.ToQColor();
        shown.setAlphaF(shown.alphaF() * std::clamp(para.BackOpacity, 0, 100000) / 100000.0);
        format.setBackground(shown);
    } else {
        format.clearProperty(RVProp::ParaBackColor);
        format.clearBackground();
    }
    format.setProperty(RVProp::DefaultStyleNo, para.DefaultStyleNo);
    format.setProperty(RVProp::ParaStyleTemplateIdOfPara, para.StyleTemplateId);
    format.setProperty(RVProp::Standard, para.Standard);
    SetOrClear(format, RVProp::LastLineAlignment, int(para.LastLineAlignment));
    auto setFlag = [&](int id, bool on) {
        if (on) {
            format.setProperty(id, true);
        } else {
            format.clearProperty(id);
        }
    };
    setFlag(RVProp::NoWrap, para.NoWrap);
    setFlag(RVProp::ReadOnly, para.ReadOnly);
    setFlag(RVProp::WidowOrphanControl, para.WidowOrphanControl);
    SetOrClear(format, RVProp::ParaBiDiMode, int(para.BiDiMode));
    if (para.BiDiMode == rvbdRightToLeft) {
        format.setLayoutDirection(Qt::RightToLeft);
    } else if (para.BiDiMode == rvbdLeftToRight) {
        format.setLayoutDirection(Qt::LeftToRight);
    } else {
        format.clearProperty(QTextFormat::LayoutDirection);
    }
    if (para.Border == TRVBorder()) {
        format.clearProperty(RVProp::ParaBorder);
    } else {
        const TRVBorder &b = para.Border;
        format.setProperty(RVProp::ParaBorder,
                           QVariantList{int(b.Style), b.Color.ToVariant(), b.Width, b.InternalWidth,
                                        b.Offsets.Left, b.Offsets.Top, b.Offsets.Right,
                                        b.Offsets.Bottom, b.VisibleLeft, b.VisibleTop,
                                        b.VisibleRight, b.VisibleBottom});
    }
    if (para.BackOpacity == 100000) {
        format.clearProperty(RVProp::BackOpacity);
    } else {
        format.setProperty(RVProp::BackOpacity, para.BackOpacity);
    }
    if (para.BackPadding == TRVRect()) {
        format.clearProperty(RVProp::BackPadding);
    } else {
        const TRVRect &r = para.BackPadding;
        format.setProperty(RVProp::BackPadding, QVariantList{r.Left, r.Top, r.Right, r.Bottom});
    }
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

void SetCheckpointName(QTextCharFormat &format, const QString &name)
{
    format.setProperty(QTextFormat::AnchorName, name);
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
           || (id >= RVProp::CellBestWidth && id <= RVProp::CellExtra);
}

} // namespace

void TakeFirstBlockFormats(QTextCursor &cursor, const QTextBlock &firstSourceBlock, int sourceStart,
                           int sourceEnd)
{
    const int at = cursor.block().position();
    QTextBlockFormat format = firstSourceBlock.blockFormat();
    format.setObjectIndex(-1);
    cursor.setBlockFormat(format);
    SetBlockCharFormat(cursor, firstSourceBlock.charFormat());
    const QTextList *sourceList = firstSourceBlock.textList();
    if (!sourceList) {
        return;
    }
    const int index = sourceList->itemNumber(firstSourceBlock);
    const QTextBlock next = index >= 0 && index + 1 < sourceList->count()
                                ? sourceList->item(index + 1)
                                : QTextBlock();
    if (next.isValid() && next.position() < sourceEnd) {
        const QTextBlock copied = cursor.document()->findBlock(at + next.position() - sourceStart);
        if (QTextList *copy = copied.textList()) {
            copy->add(cursor.block());
            return;
        }
    }
    cursor.createList(sourceList->format());
}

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
    // Markers in the Braille font are the view's to draw (TRVListLevel): Qt draws none.
    format.setStyle(levelInfo.DrawsBrailleMarker() ? QTextListFormat::ListStyleUndefined : qtStyle);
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

int SequenceNumberAt(const QTextDocument *doc, int position, const QString &name)
{
    int number = 1;
    for (QTextBlock block = doc->begin(); block.isValid() && block.position() < position;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.position() >= position) {
                break;
            }
            const QTextCharFormat format = fragment.charFormat();
            if (format.intProperty(RVProp::ItemStyleNo) != rvsSequence
                || format.stringProperty(RVProp::SeqName) != name) {
                continue;
            }
            // Equal formats of neighbouring items share one fragment: one object each.
            const int end = std::min(fragment.position() + fragment.length(), position);
            number += end - fragment.position();
        }
    }
    return number;
}
