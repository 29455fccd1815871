#include "platform/richview/model/RVColor.h"

#include <QGuiApplication>
#include <QPalette>
#include <array>

namespace {

struct TSystemColor
{
    TRVColor::TKind Kind;
    const char *Name;
    QPalette::ColorRole Role;
    QRgb Fallback; // what it shows with no application
};

// The window is the background of text areas (the palette's base), the window text is the
// text written on it, the button highlight is the light edge of raised frames.
constexpr std::array<TSystemColor, 3> kSystemColors{{
    {TRVColor::rvcWindow, "window", QPalette::Base, 0xFFFFFFFF},
    {TRVColor::rvcWindowText, "windowText", QPalette::Text, 0xFF000000},
    {TRVColor::rvcButtonHighlight, "buttonHighlight", QPalette::Light, 0xFFFFFFFF},
}};

const TSystemColor *SystemColor(TRVColor::TKind kind)
{
    for (const TSystemColor &system : kSystemColors) {
        if (system.Kind == kind) {
            return &system;
        }
    }
    return nullptr;
}

} // namespace

TRVColor::TRVColor(const QColor &color)
{
    if (color.isValid()) {
        fKind = rvcRgb;
        fRgb = color.rgba();
    }
}

QColor TRVColor::Resolve(const QPalette &palette) const
{
    if (fKind == rvcNone) {
        return QColor();
    }
    if (fKind == rvcRgb) {
        return QColor::fromRgba(fRgb);
    }
    return palette.color(QPalette::Active, SystemColor(fKind)->Role);
}

QColor TRVColor::ToQColor() const
{
    if (!IsSystem()) {
        return fKind == rvcRgb ? QColor::fromRgba(fRgb) : QColor();
    }
    if (!QGuiApplication::instance()) {
        return QColor::fromRgba(SystemColor(fKind)->Fallback);
    }
    return Resolve(QGuiApplication::palette());
}

QString TRVColor::Name() const
{
    if (fKind == rvcNone) {
        return QStringLiteral("none");
    }
    if (fKind == rvcRgb) {
        return QColor::fromRgba(fRgb).name(QColor::HexArgb);
    }
    return QLatin1String(SystemColor(fKind)->Name);
}

std::optional<TRVColor> TRVColor::FromName(const QString &name)
{
    if (name == QLatin1String("none")) {
        return TRVColor();
    }
    for (const TSystemColor &system : kSystemColors) {
        if (name == QLatin1String(system.Name)) {
            return TRVColor(system.Kind);
        }
    }
    const QColor color = QColor::fromString(name);
    if (!color.isValid()) {
        return std::nullopt;
    }
    return TRVColor(color);
}

QVariant TRVColor::ToVariant() const
{
    if (fKind == rvcNone) {
        return QColor();
    }
    if (fKind == rvcRgb) {
        return QColor::fromRgba(fRgb);
    }
    return Name();
}

TRVColor TRVColor::FromVariant(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString) {
        return FromName(value.toString()).value_or(TRVColor());
    }
    return TRVColor(value.value<QColor>());
}
