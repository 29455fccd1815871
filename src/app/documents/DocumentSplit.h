#pragma once

#include <QList>
#include <QString>
#include <climits>

class TRVData;
class TRVStyle;

// Splitting a document into volumes, apart from its dialog and the tabs it makes: the
// headings a volume can start at, the item ranges of the volumes, their names.

// Entry numbers of the volume list besides the volumes 1, 2, 3 ...: the material repeated
// at the start and at the end of every volume.
inline constexpr int kSplitFirstPages = -1;
inline constexpr int kSplitLastPages = INT_MAX;
// Headings deeper than this are not offered.
inline constexpr int kSplitDeepestLevel = 3;

// A paragraph of the body whose style has an outline level from 1 to kSplitDeepestLevel.
struct TSplitHeadingPara
{
    QString Text; // its text items joined; may be empty
    int Level = 0;
    int ItemNo = -1; // the paragraph's first item
};

// A node of the heading tree: a heading with text, under the node Parent (an index into the
// same list; -1 for the root).
struct TSplitHeading
{
    QString Text;
    int Level = 0;
    int ItemNo = -1;
    int Parent = -1;
};

// The heading paragraphs of the body in document order.
QList<TSplitHeadingPara> SplitHeadingParas(const TRVData &body, const TRVStyle &style);
// The tree of the headings that have text: deeper than the heading before it, a child of the
// last node; as deep, its sibling; shallower by k levels, under the node k levels above the
// last node's parent. A heading without text makes no node but its level counts.
QList<TSplitHeading> PlaceSplitHeadings(const QList<TSplitHeadingPara> &paras);

// The number New volume gives: the smallest positive number missing among `numbers`, or one
// more than the count of volumes when none is missing.
int NextVolumeNumber(const QList<int> &numbers);

// One entry of the volume list, in list order: its number and the first item of the heading
// it starts at (-1: none given).
struct TSplitEntry
{
    int Number = 0;
    int HeadingItem = -1;
};

// Items First to Last of the body; First -1: not used.
struct TSplitRange
{
    int First = -1;
    int Last = -1;
    bool IsUsed() const { return First >= 0; }
    friend bool operator==(const TSplitRange &, const TSplitRange &) = default;
};

struct TSplitVolume
{
    int Number = 0;
    TSplitRange Range;
    friend bool operator==(const TSplitVolume &, const TSplitVolume &) = default;
};

// What the split makes of the volume list: the first and last pages (used when their entry
// has a heading) and the volumes that have one. Each range runs from its heading to the item
// before the next listed heading, or to `lastItem`; an entry without heading ends no range.
struct TSplitPlan
{
    TSplitRange FirstPages;
    TSplitRange LastPages;
    QList<TSplitVolume> Volumes;
};
TSplitPlan PlanSplit(const QList<TSplitEntry> &entries, int lastItem);

// The name pattern of the volumes of `fileName`: the name without folder, "%" doubled, with
// "_vol%d" before its final extension, or at the end when it has none.
QString VolumeNamePattern(const QString &fileName);
// The name of volume `number` of that pattern.
QString VolumeName(const QString &pattern, int number);
