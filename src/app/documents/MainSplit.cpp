#include "app/documents/DlgSplitDoc.h"
#include "app/documents/DocumentRoads.h"
#include "app/documents/DocumentSplit.h"
#include "app/window/MainEditor.h"
#include "editor/tabs/MultiTabEditor.h"
#include "editor/tabs/TabEditor.h"
#include "platform/richview/model/RVDocument.h"
#include "settings/RVALocalize.h"

#include <QLabel>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Copies items range.First to range.Last of the source's body before item `position` of
// `to` (at its end when -1).
void CopyRange(TSRichViewEditor &source, const TSplitRange &range, const TRVData &to, int position)
{
    const TRVData body = source.Document()->Body();
    const int last = std::min(range.Last, body.ItemCount() - 1);
    if (!range.IsUsed() || range.First > last) {
        return;
    }
    source.SetSelection(range.First, body.GetOffsBeforeItem(range.First), last,
                        body.GetOffsAfterItem(last));
    QTextDocument *target = to.TextDocument();
    if (position < 0 && target && !target->isEmpty()) {
        // The copy ends inside its last paragraph: what follows starts a paragraph of its own.
        QTextCursor end(target);
        end.movePosition(QTextCursor::End);
        end.insertBlock();
    }
    source.CopySelection(to, position);
}

} // namespace

void TfrmMain::mnuSplitDocClick()
{
    QPointer<TSRichViewEditor> source = GetActiveEditor();
    if (!source) {
        return;
    }
    QList<TSplitEntry> entries;
    {
        TfrmSplitDoc dialog;
        dialog.srv = source;
        if (dialog.exec() != TfrmSplitDoc::mrOK) {
            return;
        }
        entries = dialog.Entries();
    }
    if (source && !entries.isEmpty()) {
        SplitDocument(*source, entries);
    }
}

int TfrmMain::SplitDocument(TSRichViewEditor &sourceTab, const QList<TSplitEntry> &entries)
{
    QPointer<TSRichViewEditor> source = &sourceTab;
    const TRVData body = source->Document()->Body();
    const TSplitPlan plan = PlanSplit(entries, body.ItemCount() - 1);
    const QString pattern = VolumeNamePattern(source->FileName());
    int made = 0;
    for (const TSplitVolume &volume : plan.Volumes) {
        // The tab set numbers its default name too: the volume's name goes in with its "%"
        // doubled, so that it is taken as it stands.
        QString name = VolumeName(pattern, volume.Number);
        multiEditors->SetDefaultFileName(name.replace(QLatin1Char('%'), QLatin1String("%%")));
        const int tabs = multiEditors->Count();
        NewDocumentExecute(false);
        if (!source || multiEditors->Count() == tabs) {
            break; // no tab: no printer installed
        }
        QPointer<TSRichViewEditor> tab = GetActiveEditor();
        if (!tab || tab == source) {
            break;
        }
        TRVData target = tab->Document()->Body();
        target.Clear();
        if (plan.FirstPages.IsUsed()) {
            CopyRange(*source, plan.FirstPages, target, 0);
            tab->Format();
        }
        CopyRange(*source, volume.Range, target, -1);
        CopyRange(*source, plan.LastPages, target, -1);
        tab->RichViewEdit()->GoTop();
        tab->SetModified(true);
        multiEditors->SetTabCaption(multiEditors->FindEditor(tab), QStringLiteral("-"),
                                    kImageModified);
        SetStatusPanel(1, GetLocalizedText(QStringLiteral("tvam_msg_Modified")));
        ++made;
    }
    if (source) {
        source->RichViewEdit()->GoTop();
    }
    multiEditors->SetDefaultFileName(QString());
    return made;
}
