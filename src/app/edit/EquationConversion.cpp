#include "app/edit/EquationConversion.h"

#include "platform/math/MathEquation.h"
#include "platform/richview/model/RVItem.h"
#include "platform/richview/view/SRichViewEdit.h"

namespace {

const QString kEndTag = QStringLiteral("</math>");
const QString kOpenTag = QStringLiteral("<math");
const QString kTagCharacters = QStringLiteral("/<>ahmt");
const QString kOpenTagCharacters = QStringLiteral("<>ahmt");

} // namespace

QList<TEquationRun> FindEquationRuns(const QList<TEquationTextItem> &items)
{
    QList<TEquationRun> runs;
    int dollars = 0;
    QString candidate;
    QString endTag;
    QString openTag;
    int endItem = 0;
    int endOffset = 1;
    for (const TEquationTextItem &item : items) {
        for (int p = int(item.Text.size()); p >= 1; --p) {
            const QChar c = item.Text.at(p - 1);
            if (c == QLatin1Char('$')) {
                ++dollars;
                if (dollars == 1) {
                    endItem = item.ItemNo;
                    endOffset = p + 1;
                } else {
                    runs.append({item.ItemNo, p, endItem, endOffset, candidate});
                    candidate.clear();
                    dollars = 0;
                }
            } else if (dollars == 1) {
                candidate.prepend(c);
            } else if (endTag != kEndTag) {
                if (kTagCharacters.contains(c)) {
                    if (c == QLatin1Char('>')) {
                        endItem = item.ItemNo;
                        endOffset = p + 1;
                    }
                    endTag.prepend(c);
                    if (!kEndTag.contains(endTag)) {
                        endTag.clear();
                    } else if (endTag == kEndTag) {
                        candidate = kEndTag;
                    }
                } else {
                    endTag.clear();
                }
            } else {
                candidate.prepend(c);
                if (kOpenTagCharacters.contains(c)) {
                    openTag.prepend(c);
                } else {
                    openTag.clear();
                }
                if (c == QLatin1Char('<')) {
                    if (!openTag.contains(kOpenTag)) {
                        openTag.clear();
                    } else if (openTag.startsWith(kOpenTag)) {
                        runs.append({item.ItemNo, p, endItem, endOffset, candidate});
                        candidate.clear();
                        openTag.clear();
                        endTag.clear();
                    }
                }
            }
        }
    }
    return runs;
}

int ConvertToEquations(TSRichViewEdit &editor, int startFrequency,
                       const std::function<void(int frequency)> &tone)
{
    TRVInnerEditor *inner = editor.TopLevelEditor();
    if (!inner) {
        return 0;
    }
    TRVData data = inner->Data();
    int first = 0;
    int firstOffset = 0;
    int last = 0;
    int lastOffset = 0;
    inner->GetSelectionBounds(first, firstOffset, last, lastOffset, true);
    if (first < 0 || last < 0 || data.ItemCount() == 0) {
        return 0;
    }
    if (!inner->SelectionExists()) {
        while (first > 0 && !data.IsParaStart(first)) {
            --first;
        }
        while (last + 1 < data.ItemCount() && !data.IsParaStart(last + 1)) {
            ++last;
        }
    }
    QList<TEquationTextItem> items;
    for (int itemNo = last; itemNo >= first; --itemNo) {
        if (data.GetItemStyle(itemNo) >= 0) {
            items.append({itemNo, data.GetItemText(itemNo)});
        }
    }
    TMathEquation equation;
    int made = 0;
    int frequency = startFrequency;
    for (const TEquationRun &run : FindEquationRuns(items)) {
        if (run.Source.isEmpty()
            || !(equation.FromMathML(run.Source) || equation.FromLatexSingleline(run.Source))) {
            continue;
        }
        TRVMathItemInfo item;
        item.LaTeX = equation.AsLatex();
        if (item.LaTeX.trimmed().isEmpty()) {
            continue; // no LaTeX came of it: the source text stays as it is
        }
        item.DisplayInline = false;
        item.TextStyleNo = data.GetItemStyle(run.StartItem);
        editor.SetSelection(data, run.StartItem, run.StartOffset, run.EndItem, run.EndOffset);
        if (!editor.InsertItem(item)) {
            continue;
        }
        ++made;
        frequency += 5;
        if (tone) {
            tone(frequency);
        }
    }
    return made;
}
