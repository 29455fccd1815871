// The caption, hyperlink and bookmark commands over their dialogs.
#include "app/window/TVBActions.h"
#include "dialogs/format/DlgInsBookmark.h"
#include "dialogs/format/DlgInsCaption.h"
#include "dialogs/format/DlgInsHyperlink.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/view/SRichViewEdit.h"
#include "settings/RVALocalize.h"

#include <QTextEdit>

namespace {

enum : int {
    kMsgLinkWithoutText = 485,
    kMsgSeqFigure = 989,
    kMsgSeqTable = 990,
};

QWidget *OwnerOf(QTextEdit *editor)
{
    return editor ? editor->window() : nullptr;
}

} // namespace

bool TTVBActionInsertCaption::RunCaptionDialog(QTextEdit *editor)
{
    auto *paged = qobject_cast<TSRichViewEdit *>(editor);
    if (!paged || !paged->Document()) {
        return false;
    }
    const QString figure = GetLocalizedMessage(kMsgSeqFigure);
    if (UseDefaults) {
        SeqName = figure;
        NumberType = rvpntDecimal;
        UseDefaults = false;
    }
    TfrmInsertCaption dialog(OwnerOf(editor));
    TInsCaptionState &state = dialog.State();
    for (const auto &[name, type] : SequenceNames(*paged->Document())) {
        state.Names.append({name, type});
    }
    state.Names.append({figure, rvpntDecimal});
    state.Names.append({GetLocalizedMessage(kMsgSeqTable), rvpntDecimal});
    state.SeqName = SeqName;
    state.NumberType = TRVPageNumberType(NumberType);
    state.ExcludeLabel = ExcludeLabel;
    state.Above = InsertAbove;
    dialog.ShowState();
    if (dialog.exec() != TfrmInsertCaption::mrOK) {
        return false;
    }
    SeqName = state.SeqName;
    NumberType = state.NumberType;
    ExcludeLabel = state.ExcludeLabel;
    InsertAbove = state.Above;
    return InsertCaption(editor, SeqName, state.NumberType, state.Caption, ExcludeLabel,
                         InsertAbove);
}

bool TTVBActionInsertHyperlink::RunHyperlinkDialog(QTextEdit *editor)
{
    TRVDocument *document = DocumentOf(editor);
    if (!document) {
        return false;
    }
    TfrmInsHyperlink dialog(OwnerOf(editor));
    TInsHyperlinkState &state = dialog.State();
    state.Fill(*document);
    if (!state.Styles.contains(StyleTemplateName)) {
        state.Style.clear();
    } else {
        state.Style = StyleTemplateName;
    }
    state.TextEditable = IsNewLink;
    state.Text = LinkText;
    if (!IsNewLink && LinkText.isEmpty()) {
        state.Text = GetLocalizedMessage(kMsgLinkWithoutText);
    }
    state.Target = LinkTarget;
    dialog.ShowState();
    if (dialog.exec() != TfrmInsHyperlink::mrOK) {
        return false;
    }
    if (!state.Style.isEmpty()) {
        StyleTemplateName = state.Style;
    }
    if (IsNewLink) {
        LinkText = state.Text;
    }
    LinkTarget = state.Target;
    return !LinkTarget.isEmpty();
}

bool TTVBActionInsertBookmark::RunBookmarkDialog(QTextEdit *editor)
{
    auto *paged = qobject_cast<TSRichViewEdit *>(editor);
    if (!paged || !paged->Document()) {
        return false;
    }
    TfrmInsBookmark dialog(OwnerOf(editor));
    dialog.Init(paged);
    dialog.exec();
    return true;
}
