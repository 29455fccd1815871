#pragma once

#include <QHash>
#include <QList>
#include <QMap>

class TRVMarkerItemInfo;

// The numbering instances the Word and RTF writers give list markers (Word's numId, RTF's
// \ls): one per list style while its numbering runs on, and a new one, restarted at the
// marker's level, wherever a marker restarts it. Each writer spells the instances its own way.
class TRVListOverrides
{
public:
    struct TOverride
    {
        int ListNo = 0;
        QMap<int, int> StartOverrides; // level to the number it restarts at
    };

    // The instance, from 1, a marker's paragraph refers to; 0 (no list) when the marker's list
    // style is not among the document's `listCount` styles.
    int IdFor(const TRVMarkerItemInfo &marker, int listCount);
    // Instance n is at index n - 1.
    const QList<TOverride> &Overrides() const { return fOverrides; }

private:
    QList<TOverride> fOverrides;
    QHash<int, int> fCurrent; // list style to its current instance
};
