#include "app/documents/DocumentSplit.h"

#include "platform/os/TextFill.h"
#include "platform/richview/model/RVData.h"
#include "platform/richview/model/RVStyle.h"

#include <QFileInfo>
#include <algorithm>

QList<TSplitHeadingPara> SplitHeadingParas(const TRVData &body, const TRVStyle &style)
{
    QList<TSplitHeadingPara> paras;
    const int count = body.ItemCount();
    for (int itemNo = 0; itemNo < count; ++itemNo) {
        if (!body.IsParaStart(itemNo)) {
            continue;
        }
        const int paraNo = body.GetItemPara(itemNo);
        if (paraNo < 0 || paraNo >= int(style.ParaStyles.size())) {
            continue;
        }
        const int level = style.ParaStyles[paraNo].OutlineLevel;
        if (level < 1 || level > kSplitDeepestLevel) {
            continue;
        }
        TSplitHeadingPara para;
        para.Level = level;
        para.ItemNo = itemNo;
        const int last = body.GetLastParaItem(itemNo);
        for (int i = itemNo; i <= last; ++i) {
            if (body.GetItemStyle(i) >= 0) {
                para.Text += body.GetItemText(i);
            }
        }
        paras.append(para);
    }
    return paras;
}

QList<TSplitHeading> PlaceSplitHeadings(const QList<TSplitHeadingPara> &paras)
{
    QList<TSplitHeading> nodes;
    int lastLevel = 0;
    int lastNode = -1;
    for (const TSplitHeadingPara &para : paras) {
        if (para.Text.isEmpty()) {
            lastLevel = para.Level;
            continue;
        }
        int parent = -1;
        if (lastNode >= 0) {
            if (para.Level > lastLevel) {
                parent = lastNode;
            } else {
                parent = nodes[lastNode].Parent;
                for (int up = lastLevel - para.Level; up > 0 && parent >= 0; --up) {
                    parent = nodes[parent].Parent;
                }
            }
        }
        nodes.append({para.Text, para.Level, para.ItemNo, parent});
        lastNode = int(nodes.size()) - 1;
        lastLevel = para.Level;
    }
    return nodes;
}

int NextVolumeNumber(const QList<int> &numbers)
{
    QList<int> volumes;
    for (int n : numbers) {
        if (n > 0 && n != kSplitLastPages) {
            volumes.append(n);
        }
    }
    std::sort(volumes.begin(), volumes.end());
    int expected = 1;
    for (int n : volumes) {
        if (n > expected) {
            return expected;
        }
        expected = n + 1;
    }
    return int(volumes.size()) + 1;
}

TSplitPlan PlanSplit(const QList<TSplitEntry> &entries, int lastItem)
{
    QList<TSplitRange> ranges(entries.size());
    // Only an entry with a heading ends the range before it: one without makes no volume, and
    // the range before it runs on to the next heading.
    qsizetype previous = -1;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const int heading = entries[i].HeadingItem;
        if (heading < 0) {
            continue;
        }
        ranges[i].First = heading;
        if (previous >= 0) {
            ranges[previous].Last = heading - 1;
        }
        previous = i;
    }
    for (TSplitRange &range : ranges) {
        if (range.IsUsed() && range.Last == -1) {
            range.Last = lastItem;
        }
    }

    TSplitPlan plan;
    if (entries.isEmpty()) {
        return plan;
    }
    qsizetype begin = 0;
    qsizetype end = entries.size();
    if (entries.last().Number == kSplitLastPages) {
        plan.LastPages = ranges.last();
        --end;
    }
    if (entries.first().Number == kSplitFirstPages) {
        plan.FirstPages = ranges.first();
        ++begin;
    }
    for (qsizetype i = begin; i < end; ++i) {
        if (ranges[i].IsUsed()) {
            plan.Volumes.append({entries[i].Number, ranges[i]});
        }
    }
    return plan;
}

QString VolumeNamePattern(const QString &fileName)
{
    QString name = QFileInfo(fileName).fileName();
    name.replace(QLatin1Char('%'), QLatin1String("%%"));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString mark = QStringLiteral("_vol%d");
    if (dot > 0) {
        name.insert(dot, mark);
    } else {
        name += mark;
    }
    return name;
}

QString VolumeName(const QString &pattern, int number)
{
    return FillText(pattern, {QString::number(number)}, TFillPlaceholders::NumberOnly);
}
