#include "settings/NamedColors.h"

#include "settings/RVALocalize.h"

namespace {

constexpr int kFirstColorMessage = 377;

constexpr std::array<TNamedColor, 40> kNamedColors = {{
    {0x000000, 377, "rvam_cl_Black", "Black"},
    {0x993300, 378, "rvam_cl_Brown", "Brown"},
    {0x333300, 379, "rvam_cl_OliveGreen", "Olive Green"},
    {0x003300, 380, "rvam_cl_DarkGreen", "Dark Green"},
    {0x003366, 381, "rvam_cl_DarkTeal", "Dark Teal"},
    {0x000080, 382, "rvam_cl_DarkBlue", "Dark blue"},
    {0x333399, 383, "rvam_cl_Indigo", "Indigo"},
    {0x333333, 384, "rvam_cl_Gray80", "Gray-80%"},
    {0x800000, 385, "rvam_cl_DarkRed", "Dark Red"},
    {0xFF6600, 386, "rvam_cl_Orange", "Orange"},
    {0x808000, 387, "rvam_cl_DarkYellow", "Dark Yellow"},
    {0x008000, 388, "rvam_cl_Green", "Green"},
    {0x008080, 389, "rvam_cl_Teal", "Teal"},
    {0x0000FF, 390, "rvam_cl_Blue", "Blue"},
    {0x666699, 391, "rvam_cl_Blue_Gray", "Blue-Gray"},
    {0x808080, 392, "rvam_cl_Gray50", "Gray-50%"},
    {0xFF0000, 393, "rvam_cl_Red", "Red"},
    {0xFF9900, 394, "rvam_cl_LightOrange", "Light Orange"},
    {0x99CC00, 395, "rvam_cl_Lime", "Lime"},
    {0x339966, 396, "rvam_cl_SeaGreen", "Sea Green"},
    {0x33CCCC, 397, "rvam_cl_Aqua", "Aqua"},
    {0x3366FF, 398, "rvam_cl_LightBlue", "Light Blue"},
    {0x800080, 399, "rvam_cl_Violet", "Violet"},
    {0x969696, 400, "rvam_cl_Grey", "Grey-40%"},
    {0xFF00FF, 401, "rvam_cl_Pink", "Pink"},
    {0xFFCC00, 402, "rvam_cl_Gold", "Gold"},
    {0xFFFF00, 403, "rvam_cl_Yellow", "Yellow"},
    {0x00FF00, 404, "rvam_cl_BrightGreen", "Bright Green"},
    {0x00FFFF, 405, "rvam_cl_Turquoise", "Turquoise"},
    {0x00CCFF, 406, "rvam_cl_SkyBlue", "Sky Blue"},
    {0x993366, 407, "rvam_cl_Plum", "Plum"},
    {0xC0C0C0, 408, "rvam_cl_Gray25", "Gray-25%"},
    {0xFF99CC, 409, "rvam_cl_Rose", "Rose"},
    {0xFFCC99, 410, "rvam_cl_Tan", "Tan"},
    {0xFFFF99, 411, "rvam_cl_LightYellow", "Light Yellow"},
    {0xCCFFCC, 412, "rvam_cl_LightGreen", "Light Green"},
    {0xCCFFFF, 413, "rvam_cl_LightTurquoise", "Light Turquoise"},
    {0x99CCFF, 414, "rvam_cl_PaleBlue", "Pale Blue"},
    {0xCC99FF, 415, "rvam_cl_Lavender", "Lavender"},
    {0xFFFFFF, 416, "rvam_cl_White", "White"},
}};

static_assert(kNamedColors.front().Message == kFirstColorMessage
              && kNamedColors.back().Message == kFirstColorMessage + 39);

bool SameRgb(const QColor &a, const QColor &b)
{
    return qRed(a.rgb()) == qRed(b.rgb()) && qGreen(a.rgb()) == qGreen(b.rgb())
           && qBlue(a.rgb()) == qBlue(b.rgb());
}

} // namespace

const std::array<TNamedColor, 40> &NamedColors()
{
    return kNamedColors;
}

QList<TColorName> LocalizedColorNames()
{
    QList<TColorName> names;
    names.reserve(int(kNamedColors.size()));
    for (const TNamedColor &named : kNamedColors) {
        names.append({QColor::fromRgb(named.Color), GetLocalizedMessage(named.Message)});
    }
    return names;
}

QString ColorDisplayName(const QColor &color, const QColor &autoColor,
                         const QList<TColorName> &names)
{
    if (!color.isValid() || (autoColor.isValid() && SameRgb(color, autoColor))) {
        return QString();
    }
    for (const TColorName &named : names) {
        if (SameRgb(named.Color, color)) {
            return named.Name;
        }
    }
    return QStringLiteral("R: %1, G: %2, B: %3")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue());
}

QString ColorComboText(const QString &caption, const QString &colorName)
{
    return caption + QLatin1Char(' ') + colorName;
}
