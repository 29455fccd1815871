#pragma once

#include "platform/richview/actions/RVStandardActions.h"

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QString>

class QObject;
class TAppConfig;
class TRVActionList;
class TRVAControlPanel;
class TrvAction;
class TTVBActionBrailleConverter;
class TTVBActionClose;
class TTVBActionCloseAll;
class TTVBActionInsertMusicXML;
class TTVBActionInsertPicture;
class TTVBActionItemProperties;
class TTVBActionNavMode;
class TTVBActionNewWithTemplate;
class TTVBActionOpen;
class TTVBActionPrintBraille;
class TTVBActionSave;
class TTVBActionSaveAs;
class TrvActionCharCase;
class TrvActionExport;
class TrvActionInsertPicture;
class TrvActionNew;

// The main window's actions: the rich-text actions it carries and the program's own 48
// command actions, created in their order with their names, images, shortcuts and settings,
// every one owned by `owner` and placed in the window's action list. Binding them to menu
// items and tool buttons is the window's part.
struct TMainActions
{
    // The program's own, in creation order.
    TTVBActionSave *tvbSaveFile = nullptr;
    TTVBActionSaveAs *tvbSaveAsFile = nullptr;
    TTVBActionClose *tvbClose = nullptr;
    TTVBActionCloseAll *tvbCloseAll = nullptr;
    TTVBActionOpen *tvbOpenFile = nullptr;
    TTVBActionNewWithTemplate *tvbNewWithTemp = nullptr;
    TrvAction *tvbFind = nullptr;
    TrvAction *tvbFindNext = nullptr;
    TrvAction *tvbFindPrevious = nullptr;
    TrvAction *tvbReplace = nullptr;
    TTVBActionInsertMusicXML *tvbInsMusicXML = nullptr;
    TTVBActionInsertPicture *tvbInsPicFile = nullptr;
    TrvAction *tvbInsPageNumber = nullptr;
    TrvAction *tvbInsPageCount = nullptr;
    TTVBActionBrailleConverter *tvbBrailleConverter1 = nullptr;
    TTVBActionBrailleConverter *tvbBrailleConverter2 = nullptr;
    TrvAction *tvbPageSetup = nullptr;
    TrvAction *tvbPrint = nullptr;
    TTVBActionPrintBraille *tvbPrintBraille = nullptr;
    TrvAction *tvbTableAsRowList = nullptr;
    TrvAction *tvbTableAsCellList = nullptr;
    TrvAction *tvbTableAsColumn = nullptr;
    TTVBActionNavMode *tvbNavMode = nullptr;
    TrvAction *tvbPasteSpecial = nullptr;
    TrvAction *tvbInsCaption = nullptr;
    TrvAction *tvbInsHyperlink = nullptr;
    TrvAction *tvbInsBookmark = nullptr;
    TrvAction *tvbInsSymbol = nullptr;
    TrvAction *tvbInsEquation = nullptr;
    TrvAction *tvbChangeBackground = nullptr;
    TrvAction *tvbObjPosition = nullptr;
    TTVBActionItemProperties *tvbItemProp = nullptr;
    TrvAction *tvbSplitCells = nullptr;
    TrvAction *tvbInsTable = nullptr;
    TrvAction *tvbTableToText = nullptr;
    TrvAction *tvbTableSort = nullptr;
    TrvAction *tvbStyleTemplates = nullptr;
    TrvAction *tvbFontEx = nullptr;
    TrvAction *tvbParaBorder = nullptr;
    TrvAction *tvbParagraph = nullptr;
    TrvAction *tvbParaList = nullptr;
    TrvAction *tvbToEquation = nullptr;
    TrvAction *tvbOpenMathEditor = nullptr;
    TrvAction *tvbFillColor = nullptr;
    TrvAction *tvbTableProps = nullptr;
    TrvAction *tvbGoto = nullptr;
    TrvAction *tvbScoreInfo = nullptr;
    TrvAction *tvbAI = nullptr;

    // The rich-text pack's ready-made actions of the window.
    TRVStandardActions Standard{};
    // Those the program changes or refers to by name.
    TrvActionNew *rvaNew = nullptr;
    TrvActionCharCase *rvaCharCase = nullptr;
    TrvActionInsertPicture *rvaInsertPicture = nullptr;
    TrvActionExport *rvaExport = nullptr;

    // Every action by its name; the program's own in creation order.
    QHash<QString, TrvAction *> ByName;
    QList<TrvAction *> Program;
    QList<TrvAction *> Pack;
};

// Creates the window's actions. Those in the pending-command table stay disabled. Two shortcuts
// that two actions would share go to the window's dispatching commands instead (see
// ShortcutOwners).
TMainActions CreateMainActions(QObject *owner, TRVAControlPanel *panel, TRVActionList *list,
                               const TAppConfig &config);

// Shortcuts that belong to a menu command which picks one of several actions: print (Ctrl+P,
// the ink or the Braille print action) and picture (Ctrl+Shift+G, the print or the Braille
// picture action). Qt fires neither of two actions that share one shortcut.
const QHash<QString, QKeySequence> &ShortcutOwners();
