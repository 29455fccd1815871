#include "dialogs/format/FormatUnits.h"

#include "settings/RVALocalize.h"

#include <QLocale>
#include <cmath>

double UnitsPerInch(TRVUnits units)
{
    switch (units) {
    case rvuInches:
        return 1;
    case rvuCentimeters:
        return 2.54;
    case rvuMillimeters:
        return 25.4;
    case rvuPicas:
        return 6;
    case rvuPixels:
        return 96;
    case rvuPoints:
        return 72;
    }
    return 96;
}

double StyleUnitsPerInch(TRVStyleUnits units)
{
    switch (units) {
    case rvstuPixels:
        return 96;
    case rvstuTwips:
        return 1440;
    case rvstuEMU:
        return 914400;
    }
    return 96;
}

double RVUnitsToUnits(double value, TRVStyleUnits styleUnits, TRVUnits units)
{
    return value * UnitsPerInch(units) / StyleUnitsPerInch(styleUnits);
}

int GetAsRVUnitsEx(double value, TRVUnits units, TRVStyleUnits styleUnits)
{
    // Rounded at the last step only, so 12.6 points is exactly 252 twips.
    return int(std::lround(value * StyleUnitsPerInch(styleUnits) / UnitsPerInch(units)));
}

int ConvertToDifferentUnits(double value, TRVStyleUnits from, TRVStyleUnits to)
{
    return int(std::lround(value * StyleUnitsPerInch(to) / StyleUnitsPerInch(from)));
}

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
