#include "platform/richview/formats/internal/StyleXml.h"

#include <QByteArray>
#include <algorithm>

QString Text(pugi::xml_attribute attribute)
{
    return QString::fromUtf8(attribute.value());
}

void SetText(pugi::xml_node node, const char *name, const QString &value)
{
    node.append_attribute(name).set_value(value.toUtf8().constData());
}

namespace {

// A vertical offset is a percentage either way of the baseline.
constexpr TUnitRange kShiftPercents{-10'000, 10'000};

bool Fail(QString &error, pugi::xml_node node, const char *name)
{
    error = QStringLiteral("bad value of \"%1\" in <%2>")
                .arg(QString::fromUtf8(name), QString::fromUtf8(node.name()));
    return false;
}

} // namespace

bool ReadInt(pugi::xml_node node, const char *name, int &value, QString &error, int defaultValue)
{
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) {
        value = defaultValue;
        return true;
    }
    bool ok = false;
    value = QString::fromUtf8(attribute.value()).toInt(&ok);
    return ok || Fail(error, node, name);
}

bool ReadLength(pugi::xml_node node, const char *name, int &value, QString &error, int defaultValue,
                TUnitRange range)
{
    if (!ReadInt(node, name, value, error, defaultValue)) {
        return false;
    }
    value = ClampToModel(value, range);
    return true;
}

bool ReadDouble(pugi::xml_node node, const char *name, double &value, QString &error,
                double defaultValue)
{
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) {
        value = defaultValue;
        return true;
    }
    bool ok = false;
    value = QString::fromUtf8(attribute.value()).toDouble(&ok);
    return ok || Fail(error, node, name);
}

bool ReadBool(pugi::xml_node node, const char *name, bool &value, QString &error, bool defaultValue)
{
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) {
        value = defaultValue;
        return true;
    }
    const QByteArray text(attribute.value());
    if (text == "1" || text == "0") {
        value = text == "1";
        return true;
    }
    return Fail(error, node, name);
}

void SetColor(pugi::xml_node node, const char *name, const QColor &color)
{
    if (color.isValid()) {
        SetText(node, name, color.name(QColor::HexArgb));
    }
}

bool ReadColor(pugi::xml_node node, const char *name, QColor &value, QString &error)
{
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) {
        value = QColor();
        return true;
    }
    value = QColor::fromString(QString::fromUtf8(attribute.value()));
    return value.isValid() || Fail(error, node, name);
}

void SetColor(pugi::xml_node node, const char *name, const TRVColor &color)
{
    if (color.isValid()) {
        SetText(node, name, color.Name());
    }
}

bool ReadColor(pugi::xml_node node, const char *name, TRVColor &value, QString &error)
{
    const pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) {
        value = TRVColor();
        return true;
    }
    const std::optional<TRVColor> color = TRVColor::FromName(QString::fromUtf8(attribute.value()));
    if (!color) {
        return Fail(error, node, name);
    }
    value = *color;
    return true;
}

namespace {

void SetInt(pugi::xml_node node, const char *name, int value)
{
    node.append_attribute(name).set_value(value);
}

void SetBool(pugi::xml_node node, const char *name, bool value)
{
    node.append_attribute(name).set_value(value ? "1" : "0");
}

} // namespace

void WriteFontInfo(pugi::xml_node node, const TFontInfo &font)
{
    SetText(node, "fontName", font.FontName);
    SetText(node, "size", QString::number(font.Size));
    SetInt(node, "charset", font.Charset);
    SetBool(node, "bold", font.Bold);
    SetBool(node, "italic", font.Italic);
    SetBool(node, "underline", font.Underline);
    SetBool(node, "strikeOut", font.StrikeOut);
    SetColor(node, "color", font.Color);
    SetColor(node, "backColor", font.BackColor);
    SetBool(node, "jump", font.Jump);
    SetInt(node, "styleTemplateId", font.StyleTemplateId);
    SetInt(node, "paraStyleTemplateId", font.ParaStyleTemplateId);
    // Later members are written only when they differ from the default, so files of plain
    // text styles stay as they were.
    const TFontInfo plain;
    auto setIntIf = [&](const char *name, int value, int defaultValue) {
        if (value != defaultValue) {
            SetInt(node, name, value);
        }
    };
    setIntIf("overline", font.Overline, 0);
    setIntIf("allCaps", font.AllCaps, 0);
    setIntIf("underlineType", font.UnderlineType, plain.UnderlineType);
    SetColor(node, "underlineColor", font.UnderlineColor);
    setIntIf("subSuperScript", font.SubSuperScriptType, plain.SubSuperScriptType);
    setIntIf("vShift", font.VShift, plain.VShift);
    setIntIf("charScale", font.CharScale, plain.CharScale);
    setIntIf("charSpacing", font.CharSpacing, plain.CharSpacing);
    setIntIf("biDiMode", font.BiDiMode, plain.BiDiMode);
    SetColor(node, "hoverColor", font.HoverColor);
    SetColor(node, "hoverBackColor", font.HoverBackColor);
    setIntIf("hoverUnderline", font.HoverUnderline, 0);
    SetColor(node, "hoverUnderlineColor", font.HoverUnderlineColor);
    setIntIf("protection", font.Protection, 0);
}

bool ReadFontInfo(pugi::xml_node node, TFontInfo &font, QString &error)
{
    font = TFontInfo();
    if (node.attribute("fontName")) {
        font.FontName = Text(node.attribute("fontName"));
    }
    TRVColor color;
    const bool ok = ReadDouble(node, "size", font.Size, error, font.Size)
                    && ReadInt(node, "charset", font.Charset, error, 1)
                    && ReadBool(node, "bold", font.Bold, error)
                    && ReadBool(node, "italic", font.Italic, error)
                    && ReadBool(node, "underline", font.Underline, error)
                    && ReadBool(node, "strikeOut", font.StrikeOut, error)
                    && ReadColor(node, "color", color, error)
                    && ReadColor(node, "backColor", font.BackColor, error)
                    && ReadBool(node, "jump", font.Jump, error)
                    && ReadInt(node, "styleTemplateId", font.StyleTemplateId, error, -1)
                    && ReadInt(node, "paraStyleTemplateId", font.ParaStyleTemplateId, error, -1);
    if (color.isValid()) {
        font.Color = color;
    }
    font.Size = FontPointsToModel(font.Size);
    if (!ok) {
        return false;
    }
    int underlineType = 0;
    int subSuper = 0;
    int biDi = 0;
    if (!ReadBool(node, "overline", font.Overline, error)
        || !ReadBool(node, "allCaps", font.AllCaps, error)
        || !ReadInt(node, "underlineType", underlineType, error)
        || !ReadColor(node, "underlineColor", font.UnderlineColor, error)
        || !ReadInt(node, "subSuperScript", subSuper, error)
        || !ReadLength(node, "vShift", font.VShift, error, 0, kShiftPercents)
        || !ReadLength(node, "charScale", font.CharScale, error, 100, kModelPercents)
        || !ReadLength(node, "charSpacing", font.CharSpacing, error)
        || !ReadInt(node, "biDiMode", biDi, error)
        || !ReadColor(node, "hoverColor", font.HoverColor, error)
        || !ReadColor(node, "hoverBackColor", font.HoverBackColor, error)
        || !ReadBool(node, "hoverUnderline", font.HoverUnderline, error)
        || !ReadColor(node, "hoverUnderlineColor", font.HoverUnderlineColor, error)
        || !ReadInt(node, "protection", font.Protection, error)) {
        return false;
    }
    if (underlineType < rvutNormal || underlineType > rvutThickDashDotDotted
        || subSuper < rvsssNormal || subSuper > rvsssSuperScript || biDi < rvbdDefault
        || biDi > rvbdRightToLeft) {
        error = QStringLiteral("bad text style kind");
        return false;
    }
    font.UnderlineType = TRVUnderlineType(underlineType);
    font.SubSuperScriptType = TRVSubSuperScript(subSuper);
    font.BiDiMode = TRVBiDiMode(biDi);
    return true;
}

void WriteParaInfo(pugi::xml_node node, const TParaInfo &para)
{
    SetInt(node, "alignment", int(para.Alignment));
    SetInt(node, "firstIndent", para.FirstIndent);
    SetInt(node, "leftIndent", para.LeftIndent);
    SetInt(node, "rightIndent", para.RightIndent);
    SetInt(node, "spaceBefore", para.SpaceBefore);
    SetInt(node, "spaceAfter", para.SpaceAfter);
    SetInt(node, "lineSpacing", para.LineSpacing);
    SetInt(node, "outlineLevel", para.OutlineLevel);
    SetBool(node, "keepLinesTogether", para.KeepLinesTogether);
    SetBool(node, "keepWithNext", para.KeepWithNext);
    SetColor(node, "backColor", para.BackColor);
    SetInt(node, "defaultStyleNo", para.DefaultStyleNo);
    SetInt(node, "styleTemplateId", para.StyleTemplateId);
    SetBool(node, "standard", para.Standard);
    // Later members are written only when they differ from the default.
    const TParaInfo plain;
    auto setIntIf = [&](const char *name, int value, int defaultValue) {
        if (value != defaultValue) {
            SetInt(node, name, value);
        }
    };
    setIntIf("lastLineAlignment", para.LastLineAlignment, plain.LastLineAlignment);
    setIntIf("lineSpacingType", para.LineSpacingType, plain.LineSpacingType);
    setIntIf("noWrap", para.NoWrap, 0);
    setIntIf("readOnly", para.ReadOnly, 0);
    setIntIf("widowOrphanControl", para.WidowOrphanControl, 0);
    setIntIf("biDiMode", para.BiDiMode, plain.BiDiMode);
    setIntIf("backOpacity", para.BackOpacity, plain.BackOpacity);
    if (para.BackPadding != TRVRect()) {
        pugi::xml_node p = node.append_child("padding");
        SetInt(p, "left", para.BackPadding.Left);
        SetInt(p, "top", para.BackPadding.Top);
        SetInt(p, "right", para.BackPadding.Right);
        SetInt(p, "bottom", para.BackPadding.Bottom);
    }
    if (para.Border != TRVBorder()) {
        const TRVBorder &b = para.Border;
        pugi::xml_node n = node.append_child("border");
        SetInt(n, "style", b.Style);
        SetColor(n, "color", b.Color);
        SetInt(n, "width", b.Width);
        SetInt(n, "internalWidth", b.InternalWidth);
        SetInt(n, "left", b.Offsets.Left);
        SetInt(n, "top", b.Offsets.Top);
        SetInt(n, "right", b.Offsets.Right);
        SetInt(n, "bottom", b.Offsets.Bottom);
        SetBool(n, "visibleLeft", b.VisibleLeft);
        SetBool(n, "visibleTop", b.VisibleTop);
        SetBool(n, "visibleRight", b.VisibleRight);
        SetBool(n, "visibleBottom", b.VisibleBottom);
    }
    for (const TRVTabInfo &tab : para.Tabs) {
        pugi::xml_node t = node.append_child("tab");
        SetInt(t, "position", tab.Position);
        SetInt(t, "align", int(tab.Align));
        SetText(t, "leader", tab.Leader);
    }
}

bool ReadParaInfo(pugi::xml_node node, TParaInfo &para, QString &error)
{
    para = TParaInfo();
    int alignment = 0;
    bool ok = ReadInt(node, "alignment", alignment, error)
              && ReadLength(node, "firstIndent", para.FirstIndent, error)
              && ReadLength(node, "leftIndent", para.LeftIndent, error)
              && ReadLength(node, "rightIndent", para.RightIndent, error)
              && ReadLength(node, "spaceBefore", para.SpaceBefore, error)
              && ReadLength(node, "spaceAfter", para.SpaceAfter, error)
              && ReadLength(node, "lineSpacing", para.LineSpacing, error, 100, kModelPercents)
              && ReadInt(node, "outlineLevel", para.OutlineLevel, error)
              && ReadBool(node, "keepLinesTogether", para.KeepLinesTogether, error)
              && ReadBool(node, "keepWithNext", para.KeepWithNext, error)
              && ReadColor(node, "backColor", para.BackColor, error)
              && ReadInt(node, "defaultStyleNo", para.DefaultStyleNo, error, -1)
              && ReadInt(node, "styleTemplateId", para.StyleTemplateId, error, -1)
              && ReadBool(node, "standard", para.Standard, error, true);
    if (!ok) {
        return false;
    }
    if (alignment < rvaLeft || alignment > rvaDistribute) {
        error = QStringLiteral("bad paragraph alignment");
        return false;
    }
    para.Alignment = TRVAlignment(alignment);
    int lastLine = 0;
    int spacingType = 0;
    int biDi = 0;
    if (!ReadInt(node, "lastLineAlignment", lastLine, error)
        || !ReadInt(node, "lineSpacingType", spacingType, error)
        || !ReadBool(node, "noWrap", para.NoWrap, error)
        || !ReadBool(node, "readOnly", para.ReadOnly, error)
        || !ReadBool(node, "widowOrphanControl", para.WidowOrphanControl, error)
        || !ReadInt(node, "biDiMode", biDi, error)
        || !ReadInt(node, "backOpacity", para.BackOpacity, error, 100000)) {
        return false;
    }
    para.BackOpacity = std::clamp(para.BackOpacity, 0, 100000);
    if (lastLine < rvllaDefault || lastLine > rvllaJustify || spacingType < rvlsPercent
        || spacingType > rvlsLineHeightExact || biDi < rvbdDefault || biDi > rvbdRightToLeft) {
        error = QStringLiteral("bad paragraph kind");
        return false;
    }
    para.LastLineAlignment = TRVLastLineAlignment(lastLine);
    para.LineSpacingType = TRVLineSpacingType(spacingType);
    para.BiDiMode = TRVBiDiMode(biDi);
    if (pugi::xml_node p = node.child("padding")) {
        TRVRect &r = para.BackPadding;
        if (!ReadLength(p, "left", r.Left, error) || !ReadLength(p, "top", r.Top, error)
            || !ReadLength(p, "right", r.Right, error)
            || !ReadLength(p, "bottom", r.Bottom, error)) {
            return false;
        }
    }
    if (pugi::xml_node n = node.child("border")) {
        TRVBorder &b = para.Border;
        int style = 0;
        TRVColor color;
        if (!ReadInt(n, "style", style, error) || !ReadColor(n, "color", color, error)
            || !ReadLength(n, "width", b.Width, error, 1)
            || !ReadLength(n, "internalWidth", b.InternalWidth, error, 1)
            || !ReadLength(n, "left", b.Offsets.Left, error)
            || !ReadLength(n, "top", b.Offsets.Top, error)
            || !ReadLength(n, "right", b.Offsets.Right, error)
            || !ReadLength(n, "bottom", b.Offsets.Bottom, error)
            || !ReadBool(n, "visibleLeft", b.VisibleLeft, error, true)
            || !ReadBool(n, "visibleTop", b.VisibleTop, error, true)
            || !ReadBool(n, "visibleRight", b.VisibleRight, error, true)
            || !ReadBool(n, "visibleBottom", b.VisibleBottom, error, true)) {
            return false;
        }
        if (style < rvbNone || style > rvbThickOutside) {
            error = QStringLiteral("bad border style");
            return false;
        }
        b.Style = TRVBorderStyle(style);
        if (color.isValid()) {
            b.Color = color;
        }
    }
    for (pugi::xml_node t : node.children("tab")) {
        TRVTabInfo tab;
        int align = 0;
        if (!ReadLength(t, "position", tab.Position, error) || !ReadInt(t, "align", align, error)) {
            return false;
        }
        if (align < rvtaLeft || align > rvtaDecimal) {
            error = QStringLiteral("bad tab alignment");
            return false;
        }
        tab.Align = TRVTabAlign(align);
        tab.Leader = Text(t.attribute("leader"));
        para.Tabs.append(tab);
    }
    return true;
}

void WriteListInfo(pugi::xml_node node, const TRVListInfo &list)
{
    SetText(node, "name", list.Name);
    for (const TRVListLevel &level : list.Levels) {
        pugi::xml_node l = node.append_child("level");
        SetInt(l, "type", int(level.ListType));
        SetText(l, "format", level.FormatString);
        SetInt(l, "startFrom", level.StartFrom);
        SetInt(l, "leftIndent", level.LeftIndent);
        SetInt(l, "firstIndent", level.FirstIndent);
        SetInt(l, "markerIndent", level.MarkerIndent);
        WriteFontInfo(l.append_child("font"), level.Font);
    }
}

bool ReadListInfo(pugi::xml_node node, TRVListInfo &list, QString &error)
{
    list = TRVListInfo();
    list.Name = Text(node.attribute("name"));
    for (pugi::xml_node l : node.children("level")) {
        TRVListLevel level;
        int type = 0;
        if (!ReadInt(l, "type", type, error) || !ReadInt(l, "startFrom", level.StartFrom, error, 1)
            || !ReadLength(l, "leftIndent", level.LeftIndent, error)
            || !ReadLength(l, "firstIndent", level.FirstIndent, error)
            || !ReadLength(l, "markerIndent", level.MarkerIndent, error)
            || !ReadFontInfo(l.child("font"), level.Font, error)) {
            return false;
        }
        if (type < rvlstBullet || type > rvlstUpperRoman) {
            error = QStringLiteral("bad list type");
            return false;
        }
        level.ListType = TRVListType(type);
        level.FormatString = Text(l.attribute("format"));
        list.Levels.append(level);
    }
    return true;
}

void WriteTemplates(pugi::xml_node node, const TRVStyleTemplateCollection &templates)
{
    for (const TRVStyleTemplate &t : templates.Items()) {
        pugi::xml_node n = node.append_child("template");
        SetInt(n, "id", t.Id);
        SetText(n, "name", t.Name);
        SetInt(n, "parent", t.ParentId);
        SetInt(n, "next", t.NextId);
        SetInt(n, "kind", int(t.Kind));
        SetBool(n, "quickAccess", t.QuickAccess);
        pugi::xml_node text = n.append_child("text");
        SetText(text, "valid", QString::number(t.ValidTextProperties, 16));
        WriteFontInfo(text, t.TextStyle);
        pugi::xml_node para = n.append_child("para");
        SetText(para, "valid", QString::number(t.ValidParaProperties, 16));
        WriteParaInfo(para, t.ParaStyle);
    }
}

bool ReadTemplates(pugi::xml_node node, TRVStyleTemplateCollection &templates, QString &error)
{
    templates.Clear();
    for (pugi::xml_node n : node.children("template")) {
        TRVStyleTemplate t;
        int kind = 0;
        if (!ReadInt(n, "id", t.Id, error, -1) || !ReadInt(n, "parent", t.ParentId, error, -1)
            || !ReadInt(n, "next", t.NextId, error, -1) || !ReadInt(n, "kind", kind, error)
            || !ReadBool(n, "quickAccess", t.QuickAccess, error, true)
            || !ReadFontInfo(n.child("text"), t.TextStyle, error)
            || !ReadParaInfo(n.child("para"), t.ParaStyle, error)) {
            return false;
        }
        if (kind < rvstkParaText || kind > rvstkText) {
            error = QStringLiteral("bad template kind");
            return false;
        }
        t.Kind = TRVStyleTemplateKind(kind);
        t.Name = Text(n.attribute("name"));
        bool okText = true;
        bool okPara = true;
        t.ValidTextProperties = Text(n.child("text").attribute("valid")).toULongLong(&okText, 16);
        t.ValidParaProperties = Text(n.child("para").attribute("valid")).toULongLong(&okPara, 16);
        if (!okText || !okPara || t.Name.isEmpty() || templates.FindById(t.Id)) {
            error = QStringLiteral("bad template \"%1\"").arg(t.Name);
            return false;
        }
        templates.Add(t);
    }
    return true;
}
