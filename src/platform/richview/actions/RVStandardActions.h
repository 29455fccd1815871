#pragma once

#include "platform/richview/actions/RVFileActions.h"
#include "platform/richview/actions/RVFormatActions.h"
#include "platform/richview/actions/RVInsertActions.h"
#include "platform/richview/actions/RVPrintActions.h"
#include "platform/richview/actions/RVTableActions.h"

// The rich-text pack's ready-made actions of a main window, made in one go. Each has the
// object name given beside it ("rvaCut"), is a child of the owner and is registered with the
// control panel; the file actions are linked to rvaSave. A window that brings its own save
// action links the others to it instead (SetActionSave).
struct TRVStandardActions
{
    TrvActionNew *New;                               // rvaNew
    TrvActionOpen *Open;                             // rvaOpen
    TrvActionSave *Save;                             // rvaSave
    TrvActionSaveAs *SaveAs;                         // rvaSaveAs
    TrvActionExport *Export;                         // rvaExport
    TrvActionPrint *Print;                           // rvaPrint
    TrvActionQuickPrint *QuickPrint;                 // rvaQuickPrint
    TrvActionPrintPreview *PrintPreview;             // rvaPrintPreview
    TsrvActionPageSetup *PageSetup;                  // rvaPageSetup
    TrvActionUndo *Undo;                             // rvaUndo
    TrvActionRedo *Redo;                             // rvaRedo
    TrvActionCut *Cut;                               // rvaCut
    TrvActionCopy *Copy;                             // rvaCopy
    TrvActionPaste *Paste;                           // rvaPaste
    TrvActionPasteAsText *PasteAsText;               // rvaPasteAsText
    TrvActionPasteSpecial *PasteSpecial;             // rvaPasteSpecial
    TrvActionSelectAll *SelectAll;                   // rvaSelectAll
    TrvActionCharCase *CharCase;                     // rvaCharCase
    TrvActionFontEx *FontEx;                         // rvaFontEx
    TrvActionFontBold *FontBold;                     // rvaFontBold
    TrvActionFontItalic *FontItalic;                 // rvaFontItalic
    TrvActionFontUnderline *FontUnderline;           // rvaFontUnderline
    TrvActionFontStrikeout *FontStrikeout;           // rvaFontStrikeout
    TrvActionSubscript *Subscript;                   // rvaSubscript
    TrvActionSuperscript *Superscript;               // rvaSuperscript
    TrvActionFontGrow *FontGrow;                     // rvaFontGrow
    TrvActionFontShrink *FontShrink;                 // rvaFontShrink
    TrvActionFontGrowOnePoint *FontGrowOnePoint;     // rvaFontGrowOnePoint
    TrvActionFontShrinkOnePoint *FontShrinkOnePoint; // rvaFontShrinkOnePoint
    TrvActionFontColor *FontColor;                   // rvaFontColor
    TrvActionFontBackColor *FontBackColor;           // rvaFontBackColor
    TrvActionColor *Color;                           // rvaColor
    TrvActionParaColor *ParaColor;                   // rvaParaColor
    TrvActionClearFormat *ClearFormat;               // rvaClearFormat
    TrvActionRemoveHyperlinks *RemoveHyperlinks;     // rvaRemoveHyperlinks
    TrvActionAlignLeft *AlignLeft;                   // rvaAlignLeft
    TrvActionAlignCenter *AlignCenter;               // rvaAlignCenter
    TrvActionAlignRight *AlignRight;                 // rvaAlignRight
    TrvActionJustify *Justify;                       // rvaJustify
    TrvActionIndentInc *IndentInc;                   // rvaIndentInc
    TrvActionIndentDec *IndentDec;                   // rvaIndentDec
    TrvActionParaBullets *ParaBullets;               // rvaParaBullets
    TrvActionParaNumbering *ParaNumbering;           // rvaParaNumbering
    TrvActionParagraph *Paragraph;                   // rvaParagraph
    TrvActionParaBorder *ParaBorder;                 // rvaParaBorder
    TrvActionParaList *ParaList;                     // rvaParaList
    TrvActionStyleTemplates *StyleTemplates;         // rvaStyleTemplates
    TrvActionFillColor *FillColor;                   // rvaFillColor
    TrvActionBackground *Background;                 // rvaBackground
    TrvActionInsertPicture *InsertPicture;           // rvaInsertPicture
    TrvActionInsertFile *InsertFile;                 // rvaInsertFile
    TrvActionInsertSymbol *InsertSymbol;             // rvaInsertSymbol
    TrvActionInsertHyperlink *InsertHyperlink;       // rvaInsertHyperlink
    TrvActionInsertPageNumber *InsertPageNumber;     // rvaInsertPageNumber
    TrvActionInsertPageCount *InsertPageCount;       // rvaInsertPageCount
    TrvActionInsertPageBreak *InsertPageBreak;       // rvaInsertPageBreak
    TrvActionRemovePageBreak *RemovePageBreak;       // rvaRemovePageBreak
    TrvActionInsertEquation *InsertEquation;         // rvaInsertEquation
    TrvActionInsertCaption *InsertCaption;           // rvaInsertCaption
    TrvActionBookmarks *Bookmarks;                   // rvaBookmarks
    TrvActionVAlign *VAlign;                         // rvaVAlign
    TrvActionItemProperties *ItemProperties;         // rvaItemProperties
    TrvActionInsertTable *InsertTable;               // rvaInsertTable
    TrvActionTableSelectTable *TableSelectTable;     // rvaTableSelectTable
    TrvActionTableSelectRows *TableSelectRows;       // rvaTableSelectRows
    TrvActionTableSelectCols *TableSelectCols;       // rvaTableSelectCols
    TrvActionTableSelectCell *TableSelectCell;       // rvaTableSelectCell
    TrvActionTableProperties *TableProperties;       // rvaTableProperties
    TrvActionTableSplitCells *TableSplitCells;       // rvaTableSplitCells
    TrvActionTableSort *TableSort;                   // rvaTableSort
    TrvActionTableToText *TableToText;               // rvaTableToText
    // The rows and columns of the selected cells, and the cells' alignment, borders and
    // rotation (object names as the field with "rva" in front of it).
    TrvActionTableInsertLines *TableInsertRowsAbove;
    TrvActionTableInsertLines *TableInsertRowsBelow;
    TrvActionTableInsertLines *TableInsertColLeft;
    TrvActionTableInsertLines *TableInsertColRight;
    TrvActionTableDeleteLines *TableDeleteRows;
    TrvActionTableDeleteLines *TableDeleteCols;
    TrvActionTableDeleteLines *TableDeleteTable;
    TrvActionTableCellVAlign *TableCellVAlignTop;
    TrvActionTableCellVAlign *TableCellVAlignMiddle;
    TrvActionTableCellVAlign *TableCellVAlignBottom;
    TrvActionTableCellVAlign *TableCellVAlignDefault;
    TrvActionTableCellBorders *TableCellLeftBorder;
    TrvActionTableCellBorders *TableCellTopBorder;
    TrvActionTableCellBorders *TableCellRightBorder;
    TrvActionTableCellBorders *TableCellBottomBorder;
    TrvActionTableCellBorders *TableCellAllBorders;
    TrvActionTableCellBorders *TableCellNoBorders;
    TrvActionTableCellRotation *TableCellRotationNone;
    TrvActionTableCellRotation *TableCellRotation90;
    TrvActionTableCellRotation *TableCellRotation180;
    TrvActionTableCellRotation *TableCellRotation270;

    // Makes every action as a child of `owner` with `panel` (null: the main panel) and adds
    // them to `list` when one is given.
    static TRVStandardActions Create(QObject *owner, TRVAControlPanel *panel = nullptr,
                                     TRVActionList *list = nullptr);
    // The file actions use `save` for the document list from now on.
    void SetActionSave(TrvActionSave *save);
};
