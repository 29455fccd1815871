#pragma once

#include <QColor>
#include <QString>
#include <QVariant>
#include <optional>

class QPalette;

// A colour of the document model: an RGB value, no colour at all, or one of the system
// colours a document may name instead of a value (the window, the window text and the button
// highlight). A system colour stays apart from whatever RGB value it shows today, so a style
// that says "window text" keeps following the palette and is saved under that name.
class TRVColor
{
public:
    enum TKind { rvcNone, rvcRgb, rvcWindow, rvcWindowText, rvcButtonHighlight };

    TRVColor() = default; // no colour
    // An invalid QColor is no colour; any other is its RGB value (alpha kept).
    TRVColor(const QColor &color);
    TRVColor(Qt::GlobalColor color)
        : TRVColor(QColor(color))
    {}

    static TRVColor None() { return TRVColor(); }
    static TRVColor Window() { return TRVColor(rvcWindow); }
    static TRVColor WindowText() { return TRVColor(rvcWindowText); }
    static TRVColor ButtonHighlight() { return TRVColor(rvcButtonHighlight); }

    TKind Kind() const { return fKind; }
    bool IsNone() const { return fKind == rvcNone; }
    bool IsSystem() const { return fKind >= rvcWindow; }
    // QColor's spelling of "not none", so code written for colour members reads the same.
    bool isValid() const { return !IsNone(); }

    // The colour to paint with: a system colour from `palette`, no colour as an invalid
    // QColor.
    QColor Resolve(const QPalette &palette) const;
    // Resolved through the application's palette (the default palette without one).
    QColor ToQColor() const;
    operator QColor() const { return ToQColor(); }

    // The form in which documents store it: "none", "window", "windowText",
    // "buttonHighlight", or "#aarrggbb".
    QString Name() const;
    // Reads Name()'s forms and every colour text QColor reads ("#rrggbb", "red");
    // nothing for a text that is neither.
    static std::optional<TRVColor> FromName(const QString &name);

    // The colour as a QTextFormat property: an RGB value as a QColor, a system colour by
    // name, no colour as an invalid QColor. FromVariant reads all three back, and an empty
    // QVariant as no colour.
    QVariant ToVariant() const;
    static TRVColor FromVariant(const QVariant &value);

    bool operator==(const TRVColor &other) const = default;
    bool operator==(const QColor &other) const { return *this == TRVColor(other); }
    bool operator==(Qt::GlobalColor other) const { return *this == TRVColor(other); }

private:
    explicit TRVColor(TKind kind)
        : fKind(kind)
    {}

    TKind fKind = rvcNone;
    QRgb fRgb = 0; // with its alpha; 0 unless the kind is rvcRgb
};
