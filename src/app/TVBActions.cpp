#include "app/TVBActions.h"

#include "platform/richview/actions/RVActionUI.h"
#include "settings/RVALocalize.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextEdit>

TTVBActionSave::TTVBActionSave(QObject *parent, TRVAControlPanel *panel)
    : TrvActionSave(parent, panel)
{}

TTVBActionSaveAs::TTVBActionSaveAs(QObject *parent, TRVAControlPanel *panel)
    : TrvActionSaveAs(parent, panel)
{}

TTVBActionClose::TTVBActionClose(QObject *parent, TRVAControlPanel *panel)
    : TrvCustomEditAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("tvam_act_Close"), QStringLiteral("&Close"),
                  QStringLiteral("Close|Closes the document"));
}

TrvActionSave *TTVBActionClose::ActionSave() const
{
    return FindLinked(fActionSave, parent());
}

bool TTVBActionClose::CloseDocument(QTextEdit *editor)
{
    TrvActionSave *save = ActionSave();
    QTextEdit *rve = ControlPanel() ? ControlPanel()->RootEditor(editor) : editor;
    if (!save || save->FindDoc(rve) < 0) {
        return false;
    }
    QPointer<QTextEdit> guard = rve;
    if (fOnBeforeClose) {
        fOnBeforeClose(this, rve);
    }
    const bool closed = guard && save->CanCloseDoc(rve);
    if (closed && guard) {
        const int entry = save->FindDoc(rve);
        if (entry >= 0) {
            save->DeleteDoc(entry);
        }
    }
    if (fOnAfterClose && guard) {
        fOnAfterClose(this, rve, closed);
    }
    return closed;
}

void TTVBActionClose::ExecuteTarget(QTextEdit *target)
{
    CloseDocument(target);
}

void TTVBActionClose::UpdateTarget(QTextEdit *)
{
    const TrvActionSave *save = ActionSave();
    const int count = save ? save->DocCount() : 0;
    setEnabled(BaseEnabled() && count >= (qobject_cast<TTVBActionCloseAll *>(this) ? 2 : 1));
}

TTVBActionCloseAll::TTVBActionCloseAll(QObject *parent, TRVAControlPanel *panel)
    : TTVBActionClose(parent, panel)
{
    SetCaptionKey(QStringLiteral("tvam_act_CloseAll"), QStringLiteral("Close a&ll"),
                  QStringLiteral("Close all|Closes every document"));
}

TTVBActionClose *TTVBActionCloseAll::ActionClose() const
{
    if (fActionClose) {
        return fActionClose.data();
    }
    // The first close action of the owner that is not a close-all action.
    for (TTVBActionClose *close :
         parent()->findChildren<TTVBActionClose *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!qobject_cast<TTVBActionCloseAll *>(close)) {
            return close;
        }
    }
    return nullptr;
}

void TTVBActionCloseAll::ExecuteTarget(QTextEdit *)
{
    TrvActionSave *save = ActionSave();
    TTVBActionClose *close = ActionClose();
    if (!save || !close) {
        return;
    }
    for (int index = save->DocCount() - 1; index >= 0; --index) {
        if (index >= save->DocCount()) {
            continue; // documents closed meanwhile
        }
        QPointer<QTextEdit> editor = save->Doc(index).Editor;
        if (!editor) {
            continue;
        }
        if (ControlPanel()) {
            ControlPanel()->SetDefaultControl(editor);
        }
        close->CloseDocument(editor);
        QCoreApplication::processEvents();
    }
}

TTVBActionOpen::TTVBActionOpen(QObject *parent, TRVAControlPanel *panel)
    : TrvActionOpen(parent, panel)
{}

TTVBActionNewWithTemplate::TTVBActionNewWithTemplate(QObject *parent, TRVAControlPanel *panel)
    : TrvActionNew(parent, panel)
{}

TTVBActionOpen *TTVBActionNewWithTemplate::ActionOpen() const
{
    return FindLinked(fActionOpen, parent());
}

bool TTVBActionNewWithTemplate::CreateFromTemplate(QTextEdit *editor)
{
    TRVAControlPanel *panel = ControlPanel();
    TTVBActionOpen *open = ActionOpen();
    if (!editor || !panel || !open) {
        return false;
    }
    QPointer<QTextEdit> rve = panel->RootEditor(editor);
    NewDoc(rve);
    const bool braille = fDefaultExt == QLatin1String(".tvbt");
    TRVFileDialogRequest request;
    request.Owner = DialogOwner(rve);
    request.Title = GetLocalizedText(QStringLiteral("tvam_act_OpenTemplate"));
    request.Filters = ParseCustomFilter(GetLocalizedMessage(braille ? 360 : 359), ffiCustom);
    request.FilterIndex = 1;
    request.InitialDir = fInitialDir;
    request.DefaultExt = fDefaultExt;
    QString fileName;
    int filterIndex = 1;
    if (!panel->UI().ChooseFile(request, fileName, filterIndex)) {
        return false;
    }
    fInitialDir = QFileInfo(fileName).absolutePath();
    // Read as the program's own document file (the custom format's second line).
    if (!open->LoadFile(rve, fileName, ffiCustom, 2) || !rve) {
        return false;
    }
    if (TrvActionSave *save = ActionSave(); save && save->GetDoc(rve)) {
        save->AddDoc(rve, panel->DefaultFileName(), ffeCustom, 2, false, false);
    }
    return true;
}

void TTVBActionNewWithTemplate::ExecuteTarget(QTextEdit *target)
{
    CreateFromTemplate(target);
}

TTVBActionFind::TTVBActionFind(QObject *parent, TRVAControlPanel *panel)
    : TrvAction(parent, panel)
{}

void TTVBActionFind::ExecuteTarget(QTextEdit *target)
{
    Q_UNUSED(target);
    // A pending command: disabled, so this never runs.
}

TTVBActionFindNext::TTVBActionFindNext(QObject *parent, TRVAControlPanel *panel)
    : TrvAction(parent, panel)
{}

void TTVBActionFindNext::ExecuteTarget(QTextEdit *target)
{
    Q_UNUSED(target);
    // A pending command: disabled, so this never runs.
}

TTVBActionFindPrevious::TTVBActionFindPrevious(QObject *parent, TRVAControlPanel *panel)
    : TTVBActionFindNext(parent, panel)
{}

TTVBActionReplace::TTVBActionReplace(QObject *parent, TRVAControlPanel *panel)
    : TTVBActionFind(parent, panel)
{}

TTVBActionInsertMusicXML::TTVBActionInsertMusicXML(QObject *parent, TRVAControlPanel *panel)
    : TrvActionInsertFile(parent, panel)
{
    SetCaptionKey(QStringLiteral("tvam_act_InsertMusicXML"), QStringLiteral("&Music..."),
                  QStringLiteral("Insert music|Inserts a score from a MusicXML file"));
}

TTVBActionInsertPicture::TTVBActionInsertPicture(QObject *parent, TRVAControlPanel *panel)
    : TrvActionInsertPicture(parent, panel)
{}

TTVBActionInsertPageNumber::TTVBActionInsertPageNumber(QObject *parent, TRVAControlPanel *panel)
    : TrvActionInsertPageNumber(parent, panel)
{}

TTVBActionInsertPageCount::TTVBActionInsertPageCount(QObject *parent, TRVAControlPanel *panel)
    : TrvActionInsertPageCount(parent, panel)
{}

TTVBActionBrailleConverter::TTVBActionBrailleConverter(QObject *parent, TRVAControlPanel *panel)
    : TrvActionCopy(parent, panel)
{}

TTVBActionPageSetup::TTVBActionPageSetup(QObject *parent, TRVAControlPanel *panel)
    : TsrvActionPageSetup(parent, panel)
{}

TTVBActionPrint::TTVBActionPrint(QObject *parent, TRVAControlPanel *panel)
    : TrvActionPrint(parent, panel)
{}

TTVBActionPrintBraille::TTVBActionPrintBraille(QObject *parent, TRVAControlPanel *panel)
    : TrvCustomPrintAction(parent, panel)
{}

void TTVBActionPrintBraille::ExecuteTarget(QTextEdit *target)
{
    Q_UNUSED(target);
    // A pending command: disabled, so this never runs.
}

TTVBActionTableAsRowList::TTVBActionTableAsRowList(QObject *parent, TRVAControlPanel *panel)
    : TrvActionTableCell(parent, panel)
{
    SetCaptionKey(
        QStringLiteral("tvam_act_TableAsRowList"), QStringLiteral("&Row per paragraph"),
        QStringLiteral(
            "Row per paragraph|Lays the table out in Braille with one paragraph per row"));
}

bool TTVBActionTableAsRowList::CanApplyToTable(const TRVTable &table) const
{
    Q_UNUSED(table);
    return true; // every table can take a layout of its own
}

bool TTVBActionTableAsRowList::ApplyToTable(QTextEdit *editor, TRVTable &table)
{
    Q_UNUSED(editor);
    Q_UNUSED(table);
    // A pending command: disabled, so this never runs.
    return false;
}

TTVBActionTableAsCellList::TTVBActionTableAsCellList(QObject *parent, TRVAControlPanel *panel)
    : TTVBActionTableAsRowList(parent, panel)
{
    SetCaptionKey(
        QStringLiteral("tvam_act_TableAsCellList"), QStringLiteral("&Cell per paragraph"),
        QStringLiteral(
            "Cell per paragraph|Lays the table out in Braille with one paragraph per cell"));
}

TTVBActionTableAsColumn::TTVBActionTableAsColumn(QObject *parent, TRVAControlPanel *panel)
    : TTVBActionTableAsRowList(parent, panel)
{
    SetCaptionKey(QStringLiteral("tvam_act_TableAsColumn"), QStringLiteral("C&olumns"),
                  QStringLiteral("Columns|Lays the table out in Braille in columns"));
}

TTVBActionNavMode::TTVBActionNavMode(QObject *parent, TRVAControlPanel *panel)
    : TrvAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("tvam_act_NavMode"), QStringLiteral("&Navigate equation"),
                  QStringLiteral("Navigate equation|Reads and explores the equation at the caret"));
}

void TTVBActionNavMode::ExecuteTarget(QTextEdit *target)
{
    Q_UNUSED(target);
    // A pending command: disabled, so this never runs.
}

TTVBActionPasteSpecial::TTVBActionPasteSpecial(QObject *parent, TRVAControlPanel *panel)
    : TrvActionPasteSpecial(parent, panel)
{}

TTVBActionInsertCaption::TTVBActionInsertCaption(QObject *parent, TRVAControlPanel *panel)
    : TrvActionInsertCaption(parent, panel)
{}

TTVBActionInsertHyperlink::TTVBActionInsertHyperlink(QObject *parent, TRVAControlPanel *panel)
    : TrvActionInsertHyperlink(parent, panel)
{}

TTVBActionInsertBookmark::TTVBActionInsertBookmark(QObject *parent, TRVAControlPanel *panel)
    : TrvActionBookmarks(parent, panel)
{}

TTVBActionInsertSymbol::TTVBActionInsertSymbol(QObject *parent, TRVAControlPanel *panel)
    : TrvActionInsertSymbol(parent, panel)
{}

TTVBActionInsertEquation::TTVBActionInsertEquation(QObject *parent, TRVAControlPanel *panel)
    : TrvActionInsertEquation(parent, panel)
{}

TTVBActionBackground::TTVBActionBackground(QObject *parent, TRVAControlPanel *panel)
    : TrvActionBackground(parent, panel)
{}

TTVBActionVAlign::TTVBActionVAlign(QObject *parent, TRVAControlPanel *panel)
    : TrvActionVAlign(parent, panel)
{}

TTVBActionItemProperties::TTVBActionItemProperties(QObject *parent, TRVAControlPanel *panel)
    : TrvActionItemProperties(parent, panel)
{}

TTVBActionTableSplitCells::TTVBActionTableSplitCells(QObject *parent, TRVAControlPanel *panel)
    : TrvActionTableSplitCells(parent, panel)
{}

TTVBActionInsertTable::TTVBActionInsertTable(QObject *parent, TRVAControlPanel *panel)
    : TrvActionInsertTable(parent, panel)
{}

TTVBActionTableToText::TTVBActionTableToText(QObject *parent, TRVAControlPanel *panel)
    : TrvActionTableToText(parent, panel)
{}

TTVBActionTableSort::TTVBActionTableSort(QObject *parent, TRVAControlPanel *panel)
    : TrvActionTableSort(parent, panel)
{}

TTVBActionStyleTemplates::TTVBActionStyleTemplates(QObject *parent, TRVAControlPanel *panel)
    : TrvActionStyleTemplates(parent, panel)
{}

TTVBActionFontEx::TTVBActionFontEx(QObject *parent, TRVAControlPanel *panel)
    : TrvActionFontEx(parent, panel)
{}

TTVBActionParaBorder::TTVBActionParaBorder(QObject *parent, TRVAControlPanel *panel)
    : TrvActionParaBorder(parent, panel)
{}

TTVBActionParagraph::TTVBActionParagraph(QObject *parent, TRVAControlPanel *panel)
    : TrvActionParagraph(parent, panel)
{}

TTVBActionParaList::TTVBActionParaList(QObject *parent, TRVAControlPanel *panel)
    : TrvActionParaList(parent, panel)
{}

TTVBActionToEquation::TTVBActionToEquation(QObject *parent, TRVAControlPanel *panel)
    : TrvCustomEditAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("tvam_act_ToEquation"), QStringLiteral("Convert to &equation"),
                  QStringLiteral("Convert to equation|Turns the selected text into an equation"));
}

void TTVBActionToEquation::ExecuteTarget(QTextEdit *target)
{
    Q_UNUSED(target);
    // A pending command: disabled, so this never runs.
}

TTVBActionOpenMathEditor::TTVBActionOpenMathEditor(QObject *parent, TRVAControlPanel *panel)
    : TrvActionInsertEquation(parent, panel)
{
    SetCaptionKey(QStringLiteral("tvam_act_OpenMathEditor"), QStringLiteral("&Math editor..."),
                  QStringLiteral("Math editor|Opens the equation at the caret in the math editor"));
}

TTVBActionFillColor::TTVBActionFillColor(QObject *parent, TRVAControlPanel *panel)
    : TrvActionFillColor(parent, panel)
{}

TTVBActionTableProperties::TTVBActionTableProperties(QObject *parent, TRVAControlPanel *panel)
    : TrvActionTableProperties(parent, panel)
{}

TTVBActionGoto::TTVBActionGoto(QObject *parent, TRVAControlPanel *panel)
    : TrvAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("tvam_menu_Goto"), QStringLiteral("&Go to..."),
                  QStringLiteral("Go to|Moves to a page, a bookmark or an object"));
}

void TTVBActionGoto::ExecuteTarget(QTextEdit *target)
{
    Q_UNUSED(target);
    // A pending command: disabled, so this never runs.
}

TTVBActionScoreInfo::TTVBActionScoreInfo(QObject *parent, TRVAControlPanel *panel)
    : TrvAction(parent, panel)
{
    SetCaptionKey(
        QStringLiteral("tvam_act_ScoreInfo"), QStringLiteral("&Score information..."),
        QStringLiteral(
            "Score information|Shows and changes the information of the score at the caret"));
}

void TTVBActionScoreInfo::ExecuteTarget(QTextEdit *target)
{
    Q_UNUSED(target);
    // A pending command: disabled, so this never runs.
}

TTVBActionAI::TTVBActionAI(QObject *parent, TRVAControlPanel *panel)
    : TrvAction(parent, panel)
{
    SetCaptionKey(
        QStringLiteral("tvam_act_AI"), QStringLiteral("&AI assistant..."),
        QStringLiteral(
            "AI assistant|Describes pictures and checks the spelling with an AI service"));
}

void TTVBActionAI::ExecuteTarget(QTextEdit *target)
{
    Q_UNUSED(target);
    // A pending command: disabled, so this never runs.
}
