#include "dialogs/format/FormatUnits.h"

#include "settings/RVALocalize.h"

#include <QLocale>
#include <cmath>

TSpinUnitSetup SpinSetupOf(TRVUnits units)
{
    switch (units) {
    case rvuInches:
        return {3, 0.1, 22, false};
    case rvuCentimeters:
        return {3, 0.1, 55, false};
    case rvuMillimeters:
        return {2, 1, 550, false};
    case rvuPicas:
        return {2, 1, 125, false};
    case rvuPixels:
        return {0, 1, 2100, true};
    case rvuPoints:
        return {2, 1, 1500, false};
    }
    return {0, 1, 2100, true};
}

TRVUnits FineUnitsOf(TRVUnits displayUnits)
{
    return displayUnits == rvuPixels ? rvuPixels : rvuPoints;
}

TRVUnits BorderUnitsOf(TRVUnits displayUnits, bool pixelBorders)
{
    return pixelBorders || displayUnits == rvuPixels ? rvuPixels : rvuPoints;
}

QString FormatDialogNumber(double value, int digits)
{
    QString text = QLocale::c().toString(value, 'f', digits);
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0'))) {
            text.chop(1);
        }
        if (text.endsWith(QLatin1Char('.'))) {
            text.chop(1);
        }
    }
    if (text == QLatin1String("-0")) {
        text = QStringLiteral("0");
    }
    return text;
}

std::optional<double> ParseDialogNumber(const QString &text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok) {
        return std::nullopt;
    }
    return value;
}

QString CaptionWithShortUnit(const QString &caption, TRVUnits units)
{
    return QStringLiteral("%1 (%2)").arg(caption, UnitsCaption(int(units), true));
}
