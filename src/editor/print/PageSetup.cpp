#include "editor/print/PageSetup.h"

#include "platform/richview/model/RVUnits.h"

#include <QPageSize>
#include <algorithm>
#include <cmath>

namespace {

struct TPageFormatRow
{
    const char *EnumName;
    QPageSize::PageSizeId QtId; // QPageSize::Custom where Qt has no such size
    double Width;               // millimetres, portrait, where Qt has none
    double Height;
};

// clang-format off
constexpr TPageFormatRow kFormats[kPageFormatCount] = {
    {"srvfmCustom", QPageSize::Custom, 0, 0}, // 0
    {"srvfm4A0", QPageSize::Custom, 1682, 2378}, // 1
    {"srvfm2A0", QPageSize::Custom, 1189, 1682}, // 2
    {"srvfmA0", QPageSize::A0, 841, 1189}, // 3
    {"srvfmA1", QPageSize::A1, 594, 841}, // 4
    {"srvfmA2", QPageSize::A2, 420, 594}, // 5
    {"srvfmA3", QPageSize::A3, 297, 420}, // 6
    {"srvfmA4", QPageSize::A4, 210, 297}, // 7
    {"srvfmA5", QPageSize::A5, 148, 210}, // 8
    {"srvfmA6", QPageSize::A6, 105, 148}, // 9
    {"srvfmA7", QPageSize::A7, 74, 105}, // 10
    {"srvfmA8", QPageSize::A8, 52, 74}, // 11
    {"srvfmA9", QPageSize::A9, 37, 52}, // 12
    {"srvfmA10", QPageSize::A10, 26, 37}, // 13
    {"srvfmB0", QPageSize::B0, 1000, 1414}, // 14
    {"srvfmB1", QPageSize::B1, 707, 1000}, // 15
    {"srvfmB2", QPageSize::B2, 500, 707}, // 16
    {"srvfmB3", QPageSize::B3, 353, 500}, // 17
    {"srvfmB4", QPageSize::B4, 250, 353}, // 18
    {"srvfmB5", QPageSize::B5, 176, 250}, // 19
    {"srvfmB6", QPageSize::B6, 125, 176}, // 20
    {"srvfmB7", QPageSize::B7, 88, 125}, // 21
    {"srvfmB8", QPageSize::B8, 62, 88}, // 22
    {"srvfmB9", QPageSize::B9, 44, 62}, // 23
    {"srvfmB10", QPageSize::B10, 31, 44}, // 24
    {"srvfmC0", QPageSize::Custom, 917, 1297}, // 25
    {"srvfmC1", QPageSize::Custom, 648, 917}, // 26
    {"srvfmC2", QPageSize::Custom, 458, 648}, // 27
    {"srvfmC3", QPageSize::Custom, 324, 458}, // 28
    {"srvfmC4", QPageSize::Custom, 229, 324}, // 29
    {"srvfmC5", QPageSize::Custom, 162, 229}, // 30
    {"srvfmC6", QPageSize::Custom, 114, 162}, // 31
    {"srvfmC7", QPageSize::Custom, 81, 114}, // 32
    {"srvfmC8", QPageSize::Custom, 57, 81}, // 33
    {"srvfmC9", QPageSize::Custom, 40, 57}, // 34
    {"srvfmC10", QPageSize::Custom, 28, 40}, // 35
    {"srvfmLetter", QPageSize::Letter, 215.9, 279.4}, // 36
    {"srvfmLegal", QPageSize::Legal, 215.9, 355.6}, // 37
    {"srvfmTabloid", QPageSize::Tabloid, 279.4, 431.8}, // 38
    {"srvfmLedger", QPageSize::Ledger, 279.4, 431.8}, // 39
    {"srvfmExecutive", QPageSize::Executive, 184.15, 266.7}, // 40
    {"srvfmStatement", QPageSize::Custom, 139.7, 215.9}, // 41
    {"srvfmFolio", QPageSize::Custom, 215.9, 330.2}, // 42
    {"srvfmQuarto", QPageSize::Custom, 203.2, 254}, // 43
    {"srvfmGovernment_Letter", QPageSize::Custom, 203.2, 266.7}, // 44
    {"srvfmGovernment_Legal", QPageSize::Custom, 215.9, 330.2}, // 45
    {"srvfmJunior_Legal", QPageSize::Custom, 127, 203.2}, // 46
    {"srvfmFoolscap", QPageSize::Custom, 203.2, 330.2}, // 47
    {"srvfmLetter_Plus", QPageSize::Custom, 215.9, 322.3}, // 48
    {"srvfmSuper_B", QPageSize::Custom, 330.2, 482.6}, // 49
    {"srvfmEnvelope10", QPageSize::Envelope10, 104.8, 241.3}, // 50
    {"srvfmEnvelope9", QPageSize::Envelope9, 98.4, 225.4}, // 51
    {"srvfmEnvelope11", QPageSize::Envelope11, 114.3, 263.5}, // 52
    {"srvfmEnvelope12", QPageSize::Envelope12, 120.7, 279.4}, // 53
    {"srvfmEnvelope14", QPageSize::Envelope14, 127, 292.1}, // 54
    {"srvfmMonarch", QPageSize::EnvelopeMonarch, 98.4, 190.5}, // 55
    {"srvfmIndexCard3_5", QPageSize::Custom, 76.2, 127}, // 56
    {"srvfmIndexCard4_6", QPageSize::Custom, 101.6, 152.4}, // 57
    {"srvfmIndexCard5_8", QPageSize::Custom, 127, 203.2}, // 58
    {"srvfmUSBusinessCard", QPageSize::Custom, 50.8, 88.9}, // 59
    {"srvfmEuroBusinessCard", QPageSize::Custom, 55, 85}, // 60
    {"srvfmEmperor", QPageSize::Custom, 1219, 1829}, // 61
    {"srvfmAntiquarian", QPageSize::Custom, 787, 1346}, // 62
    {"srvfmGrand_Eagle", QPageSize::Custom, 730, 1067}, // 63
    {"srvfmDouble_Elephant", QPageSize::Custom, 679, 1016}, // 64
    {"srvfmAtlas", QPageSize::Custom, 660, 864}, // 65
    {"srvfmColombier", QPageSize::Custom, 597, 876}, // 66
    {"srvfmDouble_Demy", QPageSize::Custom, 572, 889}, // 67
    {"srvfmImperial", QPageSize::Custom, 559, 762}, // 68
    {"srvfmPrincess", QPageSize::Custom, 546, 711}, // 69
    {"srvfmCartridge", QPageSize::Custom, 533, 660}, // 70
    {"srvfmElephant", QPageSize::Custom, 584, 711}, // 71
    {"srvfmRoyal", QPageSize::Custom, 508, 635}, // 72
    {"srvfmSuper_Royal", QPageSize::Custom, 483, 686}, // 73
    {"srvfmMedium", QPageSize::Custom, 445, 584}, // 74
    {"srvfmDemy", QPageSize::Custom, 445, 572}, // 75
    {"srvfmLarge_Post", QPageSize::Custom, 419, 533}, // 76
    {"srvfmCopy_Draught", QPageSize::Custom, 406, 508}, // 77
    {"srvfmPost", QPageSize::Custom, 394, 489}, // 78
    {"srvfmCrown", QPageSize::Custom, 381, 508}, // 79
    {"srvfmPA0", QPageSize::Custom, 840, 1120}, // 80
    {"srvfmPA1", QPageSize::Custom, 560, 840}, // 81
    {"srvfmPA2", QPageSize::Custom, 420, 560}, // 82
    {"srvfmPA3", QPageSize::Custom, 280, 420}, // 83
    {"srvfmPA4", QPageSize::Custom, 210, 280}, // 84
    {"srvfmPA5", QPageSize::Custom, 140, 210}, // 85
    {"srvfmPA6", QPageSize::Custom, 105, 140}, // 86
    {"srvfmPA7", QPageSize::Custom, 70, 105}, // 87
    {"srvfmPA8", QPageSize::Custom, 52, 70}, // 88
    {"srvfmPA9", QPageSize::Custom, 35, 52}, // 89
    {"srvfmPA10", QPageSize::Custom, 26, 35}, // 90
    {"srvfmF4", QPageSize::Custom, 210, 330}, // 91
    {"srvfmOficio", QPageSize::Custom, 215.9, 340.4}, // 92
    {"srvfmJISB0", QPageSize::JisB0, 1030, 1456}, // 93
    {"srvfmJISB1", QPageSize::JisB1, 728, 1030}, // 94
    {"srvfmJISB2", QPageSize::JisB2, 515, 728}, // 95
    {"srvfmJISB3", QPageSize::JisB3, 364, 515}, // 96
    {"srvfmJISB4", QPageSize::JisB4, 257, 364}, // 97
    {"srvfmJISB5", QPageSize::JisB5, 182, 257}, // 98
    {"srvfmJISB6", QPageSize::JisB6, 128, 182}, // 99
    {"srvfmJISB7", QPageSize::JisB7, 91, 128}, // 100
    {"srvfmJISB8", QPageSize::JisB8, 64, 91}, // 101
    {"srvfmJISB9", QPageSize::JisB9, 45, 64}, // 102
    {"srvfmJISB10", QPageSize::JisB10, 32, 45}, // 103
    {"srvfmJISB11", QPageSize::Custom, 22, 32}, // 104
    {"srvfmJISB12", QPageSize::Custom, 16, 22}, // 105
    {"srvfmANSI_A", QPageSize::Custom, 215.9, 279.4}, // 106
    {"srvfmANSI_B", QPageSize::Custom, 279.4, 431.8}, // 107
    {"srvfmANSI_C", QPageSize::Custom, 431.8, 558.8}, // 108
    {"srvfmANSI_D", QPageSize::Custom, 558.8, 863.6}, // 109
    {"srvfmANSI_E", QPageSize::Custom, 863.6, 1117.6}, // 110
    {"srvfmArch_A", QPageSize::Custom, 228.6, 304.8}, // 111
    {"srvfmArch_B", QPageSize::Custom, 304.8, 457.2}, // 112
    {"srvfmArch_C", QPageSize::Custom, 457.2, 609.6}, // 113
    {"srvfmArch_D", QPageSize::Custom, 609.6, 914.4}, // 114
    {"srvfmArch_E", QPageSize::Custom, 914.4, 1219.2}, // 115
    {"srvfmArch_E1", QPageSize::Custom, 762, 1066.8}, // 116
};
// clang-format on

// Formats that start a group of the add menu, and those of them that may start a column.
constexpr int kGroupStarts[] = {3, 14, 25, 36, 56, 61, 80, 91, 93, 106, 111};
constexpr int kColumnStarts[] = {25, 56, 80, 106};

template <std::size_t N> bool Contains(const int (&list)[N], int value)
{
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

} // namespace

QString PageFormatEnumName(int format)
{
    if (format < 0 || format >= kPageFormatCount) {
        return QString();
    }
    return QLatin1String(kFormats[format].EnumName);
}

QString PageFormatName(const QString &enumName)
{
    QString name = enumName.startsWith(QLatin1String("srvfm")) ? enumName.mid(5) : enumName;
    name.replace(u'_', u' ');
    QString result;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (i > 0 && c.isUpper()) {
            const QChar before = name.at(i - 1);
            if (before != u' ' && !before.isUpper()) {
                result += u' ';
            }
        }
        result += c;
    }
    return result;
}

QString PageFormatName(int format)
{
    return PageFormatName(PageFormatEnumName(format));
}

QSizeF PageFormatSize(int format)
{
    if (format <= kPageFormatCustom || format >= kPageFormatCount) {
        return QSizeF();
    }
    const TPageFormatRow &row = kFormats[format];
    QSizeF size(row.Width, row.Height);
    if (row.QtId != QPageSize::Custom) {
        size = QPageSize::size(row.QtId, QPageSize::Millimeter);
    }
    return size.width() > size.height() ? size.transposed() : size;
}

int PageFormatOfSize(const QSizeF &portraitMillimetres)
{
    for (int format = 1; format < kPageFormatCount; ++format) {
        const QSizeF size = PageFormatSize(format);
        if (std::abs(size.width() - portraitMillimetres.width()) < 0.5
            && std::abs(size.height() - portraitMillimetres.height()) < 0.5) {
            return format;
        }
    }
    return kPageFormatCustom;
}

int PageFormatOf(const TRVPageProperties &page)
{
    const int format = page.PaperFormat;
    if (format > kPageFormatCustom && format < kPageFormatCount) {
        return format;
    }
    return PageFormatOfSize(QSizeF(page.PageWidth, page.PageHeight));
}

void SetPageFormat(TRVPageProperties &page, int format)
{
    if (format < 0 || format >= kPageFormatCount) {
        return;
    }
    page.PaperFormat = TRVPaperFormat(format);
    const QSizeF size = PageFormatSize(format);
    if (!size.isEmpty()) {
        page.PageWidth = size.width();
        page.PageHeight = size.height();
    }
}

QList<TPageFormatMenuEntry> PageFormatMenuEntries(const QSet<int> &offered)
{
    QList<TPageFormatMenuEntry> entries;
    bool breakPending = false;
    for (int format = 1; format < kPageFormatCount; ++format) {
        if (Contains(kGroupStarts, format) && !entries.isEmpty()) {
            breakPending = true;
        }
        if (offered.contains(format)) {
            continue;
        }
        TPageFormatMenuEntry entry{format, false};
        if (breakPending) {
            // A group whose first format is offered already begins with a separator even
            // where a column would start.
            if (Contains(kColumnStarts, format)) {
                entry.NewColumn = true;
            } else {
                entries.append({-1, false});
            }
            breakPending = false;
        }
        entries.append(entry);
    }
    return entries;
}

double UnitsPerInch(TRVUnits units, double pixelsPerInch)
{
    return units == rvuPixels ? pixelsPerInch : UnitsPerInch(units);
}

double ConvertUnits(double value, TRVUnits from, TRVUnits to, double pixelsPerInch)
{
    return value * UnitsPerInch(to, pixelsPerInch) / UnitsPerInch(from, pixelsPerInch);
}

TPageSpinSettings PageSpinSettings(TRVUnits units)
{
    switch (units) {
    case rvuInches:
        return {3, 0.1, 22};
    case rvuCentimeters:
        return {3, 0.1, 55};
    case rvuMillimeters:
        return {2, 1, 550};
    case rvuPicas:
        return {2, 1, 125};
    case rvuPixels:
        return {0, 1, 2100};
    case rvuPoints:
        return {2, 1, 1500};
    }
    return {};
}

TPageSetupValues PageSetupValuesOf(const TRVPageProperties &page, TRVUnits display,
                                   double pixelsPerInch)
{
    const auto shown = [&](double millimetres) {
        return ConvertUnits(millimetres, rvuMillimeters, display, pixelsPerInch);
    };
    TPageSetupValues values;
    values.Left = shown(page.LeftMargin);
    values.Top = shown(page.TopMargin);
    values.Right = shown(page.RightMargin);
    values.Bottom = shown(page.BottomMargin);
    values.HeaderY = shown(page.HeaderY);
    values.FooterY = shown(page.FooterY);
    values.Format = PageFormatOf(page);
    values.Landscape = page.Landscape;
    values.MirrorMargins = page.MirrorMargins;
    return values;
}

TRVPageProperties ApplyPageSetupValues(const TRVPageProperties &page,
                                       const TPageSetupValues &values, TRVUnits display,
                                       double pixelsPerInch)
{
    TRVPageProperties result = page;
    const auto store = [&](const std::optional<double> &value, double &field) {
        if (value) {
            field = ConvertUnits(*value, display, rvuMillimeters, pixelsPerInch);
        }
    };
    store(values.Left, result.LeftMargin);
    store(values.Right, result.RightMargin);
    store(values.Top, result.TopMargin);
    store(values.Bottom, result.BottomMargin);
    store(values.HeaderY, result.HeaderY);
    store(values.FooterY, result.FooterY);
    SetPageFormat(result, values.Format);
    result.Landscape = values.Landscape;
    result.MirrorMargins = values.MirrorMargins;
    return result;
}

QList<int> OfferedPageFormats(const QSet<int> &offered, int current)
{
    QSet<int> all = offered;
    all.insert(current);
    QList<int> formats;
    for (int format = 0; format < kPageFormatCount; ++format) {
        if (all.contains(format)) {
            formats.append(format);
        }
    }
    return formats;
}
