#pragma once

#include "platform/os/UnitScale.h"

#include <QColor>
#include <QString>
#include <cmath>
#include <cstring>
#include <optional>
#include <pugixml.hpp>

// Small helpers for the Office Open XML parts of Word documents. Elements and attributes are
// matched by their local names, so files that bind the usual namespaces to other prefixes
// read the same.
namespace Ooxml {

inline const char *LocalName(const char *qualified)
{
    const char *colon = std::strrchr(qualified, ':');
    return colon ? colon + 1 : qualified;
}

inline bool Is(const pugi::xml_node &node, const char *local)
{
    return node.type() == pugi::node_element && std::strcmp(LocalName(node.name()), local) == 0;
}

inline pugi::xml_node Child(const pugi::xml_node &node, const char *local)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (Is(child, local)) {
            return child;
        }
    }
    return {};
}

// The first element below `node` (at any depth, in document order) with that local name.
inline pugi::xml_node Descendant(const pugi::xml_node &node, const char *local)
{
    return node.find_node([local](const pugi::xml_node &n) { return Is(n, local); });
}

inline pugi::xml_attribute Attr(const pugi::xml_node &node, const char *local)
{
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        if (std::strcmp(LocalName(a.name()), local) == 0) {
            return a;
        }
    }
    return {};
}

inline QString Text(const pugi::xml_attribute &attribute)
{
    return QString::fromUtf8(attribute.value());
}

inline QString AttrText(const pugi::xml_node &node, const char *local)
{
    return Text(Attr(node, local));
}

inline std::optional<double> AttrNumber(const pugi::xml_node &node, const char *local)
{
    const pugi::xml_attribute a = Attr(node, local);
    if (!a) {
        return std::nullopt;
    }
    bool ok = false;
    const double value = QString::fromUtf8(a.value()).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// A toggle element such as <w:b/>: on unless its val says off.
inline bool OnOff(const pugi::xml_node &element)
{
    if (!element) {
        return false;
    }
    const pugi::xml_attribute val = Attr(element, "val");
    if (!val) {
        return true;
    }
    const QString v = Text(val).trimmed().toLower();
    return !(v == QLatin1String("0") || v == QLatin1String("false") || v == QLatin1String("off")
             || v == QLatin1String("none"));
}

// "FF0000" as a colour; nullopt for "auto" and anything that is not six hex digits.
inline std::optional<QColor> HexColor(const QString &text)
{
    if (text.size() != 6) {
        return std::nullopt;
    }
    bool ok = false;
    const uint rgb = text.toUInt(&ok, 16);
    if (!ok) {
        return std::nullopt;
    }
    return QColor::fromRgb(QRgb(rgb));
}

inline QString ColorHex(const QColor &color)
{
    return QStringLiteral("%1%2%3")
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

// Lengths: the model keeps pixels at 96 per inch; Word twips (1440 per inch), EMU (914400
// per inch) and eighths of a point for borders. Whatever a file holds converts inside the
// model's range.
inline int TwipsToPixels(double twips)
{
    return ScaleToModel(twips, 1.0, 15.0);
}
inline int PixelsToTwips(int pixels)
{
    return pixels * 15;
}
inline int EmuToPixels(double emu)
{
    return ScaleToModel(emu, 1.0, 9525.0, kModelPictureSizes);
}
inline qint64 PixelsToEmu(int pixels)
{
    return qint64(pixels) * 9525;
}
// Millimetres kept to a tenth, so that a length survives the trip through twips.
inline double TwipsToMm(double twips)
{
    return TwipsToModelMm(twips);
}
inline int MmToTwips(double mm)
{
    return int(std::lround(mm * 1440.0 / 25.4));
}

inline const char *const kRelOfficeDocument
    = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
inline const char *const kRelStrictOfficeDocument
    = "http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument";

} // namespace Ooxml
