#include "app/edit/PageNumberProps.h"

#include <algorithm>
#include <array>

namespace {

// The type list in its order.
constexpr std::array<TRVPageNumberType, TPageNumberProps::Types> kTypes{
    rvpntDecimal,    rvpntDecimalDash, rvpntLowerAlpha,
    rvpntUpperAlpha, rvpntLowerRoman,  rvpntUpperRoman,
};

} // namespace

int TPageNumberProps::EntryOfType(TRVPageNumberType type)
{
    const auto found = std::find(kTypes.begin(), kTypes.end(), type);
    return found == kTypes.end() ? -1 : int(found - kTypes.begin());
}

TRVPageNumberType TPageNumberProps::TypeOfEntry(int entry)
{
    return entry >= 0 && entry < Types ? kTypes[entry] : rvpntDecimal;
}

void TPageNumberProps::Load(const TRVPageNumberItemInfo &field, int pageNumbersStart)
{
    PageCount = field.StyleNo == rvsPageCount;
    TypeEntry = EntryOfType(field.NumberType);
    StartFrom = std::clamp(pageNumbersStart, MinStart, MaxStart);
}

void TPageNumberProps::Store(TRVPageNumberItemInfo &field) const
{
    if (TypeEntry >= 0) {
        field.NumberType = TypeOfEntry(TypeEntry);
    }
}
