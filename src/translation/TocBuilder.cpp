#include "translation/TocBuilder.h"

#include "platform/richview/RVItem.h"
#include "translation/DocMarkers.h"

namespace {

bool TagHoldsToc(const TRVData &data, int itemNo)
{
    return data.GetItemTag(itemNo).contains(TocHeadingPrefix);
}

} // namespace

bool FindTocRange(const TRVData &data, int &first, int &last)
{
    first = -1;
    last = -1;
    const int count = data.ItemCount();
    first = data.FindCheckpointByName(TocStartCheckpoint);
    if (first < 0) {
        first = data.FindCheckpointByName(LegacyTocStartCheckpoint);
    }
    if (first < 0) {
        for (int i = 0; i < count; ++i) {
            if (TagHoldsToc(data, i)) {
                first = i;
                break;
            }
        }
    }
    last = data.FindCheckpointByName(TocEndCheckpoint);
    if (last < 0) {
        last = data.FindCheckpointByName(LegacyTocEndCheckpoint);
    }
    if (last < 0 && first >= 0) {
        // The end checkpoint was lost: the entries still carry their tags.
        last = count - 1;
        for (int i = first + 1; i < count; ++i) {
            if (data.GetItemStyle(i) >= 0 && !TagHoldsToc(data, i)) {
                last = i - 1;
                break;
            }
        }
    }
    return first >= 0 && last >= first;
}

QString GetHeadingText(const TRVData &data, int itemNo)
{
    QString text;
    const int count = data.ItemCount();
    for (int i = itemNo; i < count && (i == itemNo || !data.IsParaStart(i)); ++i) {
        const int style = data.GetItemStyle(i);
        if (style >= 0) {
            text += data.GetItemText(i);
        } else if (style == rvsListMarker) {
            text += data.GetMarkerText(i) + QLatin1Char(' ');
        } else if (style == rvsTab) {
            text += QLatin1Char(' ');
        } else if (auto item = data.GetItem(i)) {
            if (auto *label = dynamic_cast<const TRVLabelItemInfo *>(item.get())) {
                text += label->Text;
            }
        }
    }
    return text;
}

int TocHeadingNumber(const QString &checkpointName)
{
    if (!checkpointName.startsWith(TocHeadingPrefix)) {
        return -1;
    }
    const QString digits = checkpointName.mid(TocHeadingPrefix.size());
    if (digits.isEmpty() || digits.size() > 9) {
        return -1;
    }
    int number = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9') {
            return -1;
        }
        number = number * 10 + (c.unicode() - u'0');
    }
    return number >= 1 ? number : -1;
}

QHash<QString, int> CollectTocAnchors(const TRVData &data)
{
    QHash<QString, int> anchors;
    int first = -1;
    int last = -1;
    if (!FindTocRange(data, first, last)) {
        return anchors;
    }
    int place = 0;
    for (int i = first; i <= last; ++i) {
        if (!data.IsParaStart(i)) {
            continue;
        }
        const QString tag = data.GetItemTag(i);
        if (!tag.startsWith(QLatin1Char('#')) || tag == TocSubtitleTag) {
            continue;
        }
        ++place;
        const QString name = tag.mid(1);
        const int number = TocHeadingNumber(name);
        anchors.insert(name, number > 0 ? number : place);
    }
    return anchors;
}
