/*
 * Builds the set of editor actions a window works with and wires its file actions to one save
 * action. Create runs a line per field through a local macro and the Make template, which
 * constructs, names and optionally lists an action; the links come last because they need the
 * finished Save and SaveAs objects. The struct that comes back holds plain pointers: the owner
 * deletes the actions, so the struct must not be used once the owner is gone. SetActionSave can be
 * called again later to point the file actions at another save action.
 */
#include "platform/richview/actions/RVStandardActions.h"

namespace {

// Constructs one action and gives back its exact type, so the result fits the typed field without
// a cast. TArgs carries what some constructors take after owner and panel, such as a place, a side
// or an angle, and is empty for the rest. T needs a constructor that takes its parameters in that
// order.
template <typename T, typename... TArgs>
T *Make(QObject *owner, TRVAControlPanel *panel, TRVActionList *list, const char *name,
        TArgs... args)
{
    // The owner becomes the QObject parent and with that deletes the action, which is why nothing
    // here does. A null panel goes on to the constructor unchanged.
    T *action = new T(owner, panel, args...);
    action->setObjectName(QString::fromLatin1(name));
    // The list is optional. It receives the action with its object name already set.
    if (list) {
        list->Add(action);
    }
    return action;
}

} // namespace

TRVStandardActions TRVStandardActions::Create(QObject *owner, TRVAControlPanel *panel,
                                              TRVActionList *list)
{
    // The braces set the pointers to null first, so a field added to the struct but forgotten
    // below is null and not a random address.
    TRVStandardActions a{};
// Ties a field to its class and object name in one line. __VA_OPT__ (C++20) puts the comma in just
// when extra arguments follow: the line for Cut calls Make with (owner, panel, list, "rvaCut"),
// the one for TableCellRotation90 with (owner, panel, list, "rvaTableCellRotation90", 90). The
// order of the lines is the order in which the list gets the actions.
#define RV_MAKE(field, type, name, ...)                                                            \
    a.field = Make<type>(owner, panel, list, name __VA_OPT__(, ) __VA_ARGS__)
    RV_MAKE(New, TrvActionNew, "rvaNew");
    RV_MAKE(Open, TrvActionOpen, "rvaOpen");
    RV_MAKE(Save, TrvActionSave, "rvaSave");
    RV_MAKE(SaveAs, TrvActionSaveAs, "rvaSaveAs");
    RV_MAKE(Export, TrvActionExport, "rvaExport");
    RV_MAKE(Print, TrvActionPrint, "rvaPrint");
    RV_MAKE(QuickPrint, TrvActionQuickPrint, "rvaQuickPrint");
    RV_MAKE(PrintPreview, TrvActionPrintPreview, "rvaPrintPreview");
    RV_MAKE(PageSetup, TsrvActionPageSetup, "rvaPageSetup");
    RV_MAKE(Undo, TrvActionUndo, "rvaUndo");
    RV_MAKE(Redo, TrvActionRedo, "rvaRedo");
    RV_MAKE(Cut, TrvActionCut, "rvaCut");
    RV_MAKE(Copy, TrvActionCopy, "rvaCopy");
    RV_MAKE(Paste, TrvActionPaste, "rvaPaste");
    RV_MAKE(PasteAsText, TrvActionPasteAsText, "rvaPasteAsText");
    RV_MAKE(PasteSpecial, TrvActionPasteSpecial, "rvaPasteSpecial");
    RV_MAKE(SelectAll, TrvActionSelectAll, "rvaSelectAll");
    RV_MAKE(CharCase, TrvActionCharCase, "rvaCharCase");
    RV_MAKE(FontEx, TrvActionFontEx, "rvaFontEx");
    RV_MAKE(FontBold, TrvActionFontBold, "rvaFontBold");
    RV_MAKE(FontItalic, TrvActionFontItalic, "rvaFontItalic");
    RV_MAKE(FontUnderline, TrvActionFontUnderline, "rvaFontUnderline");
    RV_MAKE(FontStrikeout, TrvActionFontStrikeout, "rvaFontStrikeout");
    RV_MAKE(Subscript, TrvActionSubscript, "rvaSubscript");
    RV_MAKE(Superscript, TrvActionSuperscript, "rvaSuperscript");
    RV_MAKE(FontGrow, TrvActionFontGrow, "rvaFontGrow");
    RV_MAKE(FontShrink, TrvActionFontShrink, "rvaFontShrink");
    RV_MAKE(FontGrowOnePoint, TrvActionFontGrowOnePoint, "rvaFontGrowOnePoint");
    RV_MAKE(FontShrinkOnePoint, TrvActionFontShrinkOnePoint, "rvaFontShrinkOnePoint");
    RV_MAKE(FontColor, TrvActionFontColor, "rvaFontColor");
    RV_MAKE(FontBackColor, TrvActionFontBackColor, "rvaFontBackColor");
    RV_MAKE(Color, TrvActionColor, "rvaColor");
    RV_MAKE(ParaColor, TrvActionParaColor, "rvaParaColor");
    RV_MAKE(ClearFormat, TrvActionClearFormat, "rvaClearFormat");
    RV_MAKE(RemoveHyperlinks, TrvActionRemoveHyperlinks, "rvaRemoveHyperlinks");
    RV_MAKE(AlignLeft, TrvActionAlignLeft, "rvaAlignLeft");
    RV_MAKE(AlignCenter, TrvActionAlignCenter, "rvaAlignCenter");
    RV_MAKE(AlignRight, TrvActionAlignRight, "rvaAlignRight");
    RV_MAKE(Justify, TrvActionJustify, "rvaJustify");
    RV_MAKE(IndentInc, TrvActionIndentInc, "rvaIndentInc");
    RV_MAKE(IndentDec, TrvActionIndentDec, "rvaIndentDec");
    RV_MAKE(ParaBullets, TrvActionParaBullets, "rvaParaBullets");
    RV_MAKE(ParaNumbering, TrvActionParaNumbering, "rvaParaNumbering");
    RV_MAKE(Paragraph, TrvActionParagraph, "rvaParagraph");
    RV_MAKE(ParaBorder, TrvActionParaBorder, "rvaParaBorder");
    RV_MAKE(ParaList, TrvActionParaList, "rvaParaList");
    RV_MAKE(StyleTemplates, TrvActionStyleTemplates, "rvaStyleTemplates");
    RV_MAKE(FillColor, TrvActionFillColor, "rvaFillColor");
    RV_MAKE(Background, TrvActionBackground, "rvaBackground");
    RV_MAKE(InsertPicture, TrvActionInsertPicture, "rvaInsertPicture");
    RV_MAKE(InsertFile, TrvActionInsertFile, "rvaInsertFile");
    RV_MAKE(InsertSymbol, TrvActionInsertSymbol, "rvaInsertSymbol");
    RV_MAKE(InsertHyperlink, TrvActionInsertHyperlink, "rvaInsertHyperlink");
    RV_MAKE(InsertPageNumber, TrvActionInsertPageNumber, "rvaInsertPageNumber");
    RV_MAKE(InsertPageCount, TrvActionInsertPageCount, "rvaInsertPageCount");
    RV_MAKE(InsertPageBreak, TrvActionInsertPageBreak, "rvaInsertPageBreak");
    RV_MAKE(RemovePageBreak, TrvActionRemovePageBreak, "rvaRemovePageBreak");
    RV_MAKE(InsertEquation, TrvActionInsertEquation, "rvaInsertEquation");
    RV_MAKE(InsertCaption, TrvActionInsertCaption, "rvaInsertCaption");
    RV_MAKE(Bookmarks, TrvActionBookmarks, "rvaBookmarks");
    RV_MAKE(VAlign, TrvActionVAlign, "rvaVAlign");
    RV_MAKE(ItemProperties, TrvActionItemProperties, "rvaItemProperties");
    RV_MAKE(InsertTable, TrvActionInsertTable, "rvaInsertTable");
    RV_MAKE(TableSelectTable, TrvActionTableSelectTable, "rvaTableSelectTable");
    RV_MAKE(TableSelectRows, TrvActionTableSelectRows, "rvaTableSelectRows");
    RV_MAKE(TableSelectCols, TrvActionTableSelectCols, "rvaTableSelectCols");
    RV_MAKE(TableSelectCell, TrvActionTableSelectCell, "rvaTableSelectCell");
    RV_MAKE(TableProperties, TrvActionTableProperties, "rvaTableProperties");
    RV_MAKE(TableSplitCells, TrvActionTableSplitCells, "rvaTableSplitCells");
    RV_MAKE(TableSort, TrvActionTableSort, "rvaTableSort");
    RV_MAKE(TableToText, TrvActionTableToText, "rvaTableToText");
    using TInsert = TrvActionTableInsertLines;
    // From here on one class serves several fields, and the last argument tells its actions apart.
    RV_MAKE(TableInsertRowsAbove, TInsert, "rvaTableInsertRowsAbove", TInsert::rvtlRowsAbove);
    RV_MAKE(TableInsertRowsBelow, TInsert, "rvaTableInsertRowsBelow", TInsert::rvtlRowsBelow);
    RV_MAKE(TableInsertColLeft, TInsert, "rvaTableInsertColLeft", TInsert::rvtlColsLeft);
    RV_MAKE(TableInsertColRight, TInsert, "rvaTableInsertColRight", TInsert::rvtlColsRight);
    using TDelete = TrvActionTableDeleteLines;
    RV_MAKE(TableDeleteRows, TDelete, "rvaTableDeleteRows", TDelete::rvtdRows);
    RV_MAKE(TableDeleteCols, TDelete, "rvaTableDeleteCols", TDelete::rvtdCols);
    RV_MAKE(TableDeleteTable, TDelete, "rvaTableDeleteTable", TDelete::rvtdTable);
    using TVAlign = TrvActionTableCellVAlign;
    // The alignment values belong to TRVTable because they are stored as a cell property; the
    // border sides further down come from the action class.
    RV_MAKE(TableCellVAlignTop, TVAlign, "rvaTableCellVAlignTop", TRVTable::rvcTop);
    RV_MAKE(TableCellVAlignMiddle, TVAlign, "rvaTableCellVAlignMiddle", TRVTable::rvcMiddle);
    RV_MAKE(TableCellVAlignBottom, TVAlign, "rvaTableCellVAlignBottom", TRVTable::rvcBottom);
    RV_MAKE(TableCellVAlignDefault, TVAlign, "rvaTableCellVAlignDefault", TRVTable::rvcVDefault);
    using TBorders = TrvActionTableCellBorders;
    RV_MAKE(TableCellLeftBorder, TBorders, "rvaTableCellLeftBorder", TBorders::rvcbLeft);
    RV_MAKE(TableCellTopBorder, TBorders, "rvaTableCellTopBorder", TBorders::rvcbTop);
    RV_MAKE(TableCellRightBorder, TBorders, "rvaTableCellRightBorder", TBorders::rvcbRight);
    RV_MAKE(TableCellBottomBorder, TBorders, "rvaTableCellBottomBorder", TBorders::rvcbBottom);
    RV_MAKE(TableCellAllBorders, TBorders, "rvaTableCellAllBorders", TBorders::rvcbAll);
    RV_MAKE(TableCellNoBorders, TBorders, "rvaTableCellNoBorders", TBorders::rvcbNone);
    using TRotation = TrvActionTableCellRotation;
    // The angle is a plain int. 0 takes the default branch in the constructor's switch and so gets
    // the "No Rotation" caption.
    RV_MAKE(TableCellRotationNone, TRotation, "rvaTableCellRotationNone", 0);
    RV_MAKE(TableCellRotation90, TRotation, "rvaTableCellRotation90", 90);
    RV_MAKE(TableCellRotation180, TRotation, "rvaTableCellRotation180", 180);
    RV_MAKE(TableCellRotation270, TRotation, "rvaTableCellRotation270", 270);
#undef RV_MAKE
    // Save and SaveAs point at each other, so both must exist before either link is made.
    a.SaveAs->SetActionSave(a.Save);
    a.Save->SetActionSaveAs(a.SaveAs);
    a.SetActionSave(a.Save);
    return a;
}

// Relinks five actions and leaves the Save field itself as it is. The link back from a save action
// to SaveAs is made in Create, for rvaSave, and not here. The five fields must have been filled by
// Create, since they are dereferenced without a null check.
void TRVStandardActions::SetActionSave(TrvActionSave *save)
{
    // The explicit list type converts the different pointer types to their common base; a bare
    // brace list of mixed types would not compile. A new file action that needs the save action
    // has to be added here.
    for (TrvCustomFileAction *action :
         std::initializer_list<TrvCustomFileAction *>{New, Open, SaveAs, Export, InsertFile}) {
        action->SetActionSave(save);
    }
}
