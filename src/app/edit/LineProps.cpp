#include "app/edit/LineProps.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The entries' widths in twips.
constexpr std::array<int, TLineProps::WidthEntries> kEntryTwips{5, 10, 15, 20, 30, 45};
constexpr double kScreenDpi = 96.0;

} // namespace

int TLineProps::EntryPixels(int entry, bool pixelUnits)
{
    entry = std::clamp(entry, 0, WidthEntries - 1);
    if (pixelUnits) {
        return entry + 1;
    }
    return std::max(1, int(std::lround(kEntryTwips[entry] * kScreenDpi / 1440.0)));
}

double TLineProps::EntryPoints(int entry)
{
    return kEntryTwips[std::clamp(entry, 0, WidthEntries - 1)] / 20.0;
}

void TLineProps::Load(const TRVBreakItemInfo &line)
{
    Color = line.Color;
    LineWidth = line.LineWidth;
    WidthEntry = line.WidthIndex;
    if (WidthEntry < 0) {
        bool number = false;
        const int fromTag = line.Tag.trimmed().toInt(&number);
        WidthEntry = number ? fromTag : 0;
    }
    if (WidthEntry < 0 || WidthEntry >= WidthEntries) {
        WidthEntry = 0;
    }
    Style = line.Style >= 0 && line.Style < Styles ? int(line.Style) : -1;
}

void TLineProps::Store(TRVBreakItemInfo &line) const
{
    line.Color = Color;
    line.LineWidth = std::max(1, LineWidth);
    line.Style = Style < 0 ? rvbsLine : TRVBreakStyle(Style);
    line.WidthIndex = WidthEntry;
}

void TLineProps::SetWidthEntry(int entry, bool pixelUnits)
{
    WidthEntry = std::clamp(entry, 0, WidthEntries - 1);
    LineWidth = EntryPixels(WidthEntry, pixelUnits);
}
