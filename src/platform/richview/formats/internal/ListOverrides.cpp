#include "platform/richview/formats/internal/ListOverrides.h"

#include "platform/richview/model/RVItem.h"

int TRVListOverrides::IdFor(const TRVMarkerItemInfo &marker, int listCount)
{
    if (marker.ListNo < 0 || marker.ListNo >= listCount) {
        return 0;
    }
    if (!marker.Reset) {
        if (const auto it = fCurrent.find(marker.ListNo); it != fCurrent.end()) {
            return *it;
        }
        fOverrides.append(TOverride{marker.ListNo, {}});
    } else {
        TOverride restart;
        restart.ListNo = marker.ListNo;
        restart.StartOverrides.insert(marker.Level, marker.StartFrom);
        fOverrides.append(restart);
    }
    const int id = int(fOverrides.size());
    fCurrent.insert(marker.ListNo, id);
    return id;
}
