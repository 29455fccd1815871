#include "app/window/MainActions.h"

#include "app/window/BrailleGeometry.h"
#include "app/window/PendingCommands.h"
#include "app/window/TVBActions.h"
#include "app/window/ToolbarImages.h"
#include "settings/AppConfig.h"

#include <tuple>

namespace {

class TCreator
{
public:
    TCreator(QObject *owner, TRVAControlPanel *panel, TRVActionList *list, TMainActions &actions)
        : fOwner(owner)
        , fPanel(panel)
        , fList(list)
        , fActions(actions)
    {}

    // One action with its name, image and shortcut, placed in the action list.
    template <typename T>
    T *Make(const char *name, int image = -1, const QKeySequence &shortcut = QKeySequence())
    {
        auto *action = new T(fOwner, fPanel);
        action->setObjectName(QLatin1String(name));
        fList->Add(action);
        action->SetImageIndex(image);
        action->setShortcut(shortcut);
        fActions.ByName.insert(action->objectName(), action);
        fActions.Program.append(action);
        return action;
    }

private:
    QObject *fOwner;
    TRVAControlPanel *fPanel;
    TRVActionList *fList;
    TMainActions &fActions;
};

QKeySequence Keys(const char *text)
{
    return QKeySequence(QLatin1String(text));
}

} // namespace

const QHash<QString, QKeySequence> &ShortcutOwners()
{
    static const QHash<QString, QKeySequence> owners = {
        {QStringLiteral("tvbPrint"), Keys("Ctrl+P")},
        {QStringLiteral("tvbPrintBraille"), Keys("Ctrl+P")},
        {QStringLiteral("tvbInsPicFile"), Keys("Ctrl+Shift+G")},
        {QStringLiteral("rvaInsertPicture"), Keys("Ctrl+Shift+G")},
    };
    return owners;
}

TMainActions CreateMainActions(QObject *owner, TRVAControlPanel *panel, TRVActionList *list,
                               const TAppConfig &config)
{
    TMainActions a;
    TCreator c(owner, panel, list, a);
    const TRecentFolders &folders = config.RecentFolders();

    // The rich-text pack's ready-made actions of the window, with the shortcuts and images
    // the program gives them.
    a.Standard = TRVStandardActions::Create(owner, panel, list);
    for (TrvAction *action : list->Actions()) {
        a.ByName.insert(action->objectName(), action);
        a.Pack.append(action);
    }
    const QList<std::tuple<const char *, int, QKeySequence>> packLooks = {
        {"rvaNew", tiNew, Keys("Ctrl+N")},
        {"rvaUndo", tiUndo, Keys("Ctrl+Z")},
        {"rvaRedo", tiRedo, Keys("Ctrl+Y")},
        {"rvaCut", tiCut, Keys("Ctrl+X")},
        {"rvaCopy", tiCopy, Keys("Ctrl+C")},
        {"rvaPaste", tiPaste, Keys("Ctrl+V")},
        {"rvaSelectAll", -1, Keys("Ctrl+A")},
        {"rvaFontBold", tiBold, Keys("Ctrl+B")},
        {"rvaFontItalic", tiItalic, Keys("Ctrl+I")},
        {"rvaFontUnderline", tiUnderline, Keys("Ctrl+U")},
        {"rvaAlignLeft", tiAlignLeft, Keys("Ctrl+L")},
        {"rvaAlignCenter", tiAlignCenter, Keys("Ctrl+E")},
        {"rvaAlignRight", tiAlignRight, Keys("Ctrl+R")},
        {"rvaJustify", tiJustify, Keys("Ctrl+J")},
        {"rvaParaBullets", tiBullets, QKeySequence()},
        {"rvaParaNumbering", tiNumbering, QKeySequence()},
        {"rvaIndentInc", tiIndentInc, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Period)},
        {"rvaIndentDec", tiIndentDec, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Comma)},
        {"rvaFontColor", tiTextColor, QKeySequence()},
        {"rvaFontBackColor", tiBackColor, QKeySequence()},
        {"rvaParaColor", tiParagraphColor, QKeySequence()},
        {"rvaInsertPicture", tiInsertImage, QKeySequence()},
        {"rvaTableSelectTable", -1, Keys("Shift+Alt+T")},
        {"rvaTableSelectRows", -1, Keys("Shift+Alt+R")},
        {"rvaTableSelectCols", -1, Keys("Shift+Alt+C")},
        {"rvaTableSelectCell", -1, Keys("Shift+Alt+E")},
    };
    for (const auto &[name, image, keys] : packLooks) {
        TrvAction *action = a.ByName.value(QLatin1String(name));
        action->SetImageIndex(image);
        action->setShortcut(keys);
    }
    a.rvaNew = a.Standard.New;
    a.rvaCharCase = a.Standard.CharCase;
    a.rvaInsertPicture = a.Standard.InsertPicture;
    a.rvaExport = a.Standard.Export;

    // The program's own, in their order.
    a.tvbSaveFile = c.Make<TTVBActionSave>("tvbSaveFile", tiSave, Keys("Ctrl+S"));
    a.tvbSaveAsFile = c.Make<TTVBActionSaveAs>("tvbSaveAsFile", tiSaveAs);
    a.tvbSaveFile->SetActionSaveAs(a.tvbSaveAsFile);
    a.tvbSaveFile->SetDisableWhenUnmodified(true);
    a.tvbSaveFile->SetLostFormatWarning(
        a.tvbSaveFile->LostFormatWarning()
        & ~(RVFilterBit(ffeTextANSI) | RVFilterBit(ffeCustom) | RVFilterBit(ffeHTMLCSS)));
    a.tvbSaveAsFile->SetActionSave(a.tvbSaveFile);
    a.tvbSaveAsFile->SetInitialDir(folders.LastFolder);

    a.tvbClose = c.Make<TTVBActionClose>("tvbClose", tiClose, Keys("Ctrl+F4"));
    a.tvbCloseAll = c.Make<TTVBActionCloseAll>("tvbCloseAll", -1, Keys("Shift+F4"));
    a.tvbClose->SetActionSave(a.tvbSaveFile);
    a.tvbCloseAll->SetActionSave(a.tvbSaveFile);
    a.tvbCloseAll->SetActionClose(a.tvbClose);

    a.tvbOpenFile = c.Make<TTVBActionOpen>("tvbOpenFile", tiOpen, Keys("Ctrl+O"));
    a.tvbOpenFile->SetInitialDir(folders.LastFolder);
    a.tvbOpenFile->SetFilter(RVFilterBit(ffiRTF) | RVFilterBit(ffiTextAuto) | RVFilterBit(ffiCustom)
                             | RVFilterBit(ffiDocX) | RVFilterBit(ffiHTML));
    a.tvbOpenFile->SetActionSave(a.tvbSaveFile);
    a.tvbOpenFile->SetLastFilterIndex(5);

    a.tvbNewWithTemp = c.Make<TTVBActionNewWithTemplate>("tvbNewWithTemp", tiNew);
    a.tvbNewWithTemp->SetInitialDir(folders.LastFolder);
    a.tvbNewWithTemp->SetActionSave(a.tvbSaveFile);
    a.tvbNewWithTemp->SetActionOpen(a.tvbOpenFile);
    a.Standard.SetActionSave(a.tvbSaveFile);
    // Shift+F3 searches backwards; the character case keeps no shortcut.
    a.rvaCharCase->setShortcut(QKeySequence());

    auto *find = c.Make<TTVBActionFind>("tvbFind", tiFind, Keys("Ctrl+F"));
    auto *findNext = c.Make<TTVBActionFindNext>("tvbFindNext", tiFindNext, Keys("F3"));
    auto *findPrevious
        = c.Make<TTVBActionFindPrevious>("tvbFindPrevious", tiFindNext, Keys("Shift+F3"));
    // Find next and previous repeat what the find command searched last.
    findNext->SetActionFind(find);
    findPrevious->SetActionFind(find);
    a.tvbFind = find;
    a.tvbFindNext = findNext;
    a.tvbFindPrevious = findPrevious;
    a.tvbReplace = c.Make<TTVBActionReplace>("tvbReplace", tiReplace, Keys("Ctrl+H"));

    a.tvbInsMusicXML
        = c.Make<TTVBActionInsertMusicXML>("tvbInsMusicXML", tiMusicalNote, Keys("Ctrl+Shift+M"));
    a.tvbInsMusicXML->SetInitialDir(folders.MusicFolder);
    a.tvbInsMusicXML->SetMuseScoreApp(config.ThirdPartyApps().MuseScoreApp);
    a.tvbInsPicFile = c.Make<TTVBActionInsertPicture>("tvbInsPicFile", tiInsertImage);
    a.tvbInsPicFile->SetInitialDir(folders.PicFolder);
    a.tvbInsPageNumber = c.Make<TTVBActionInsertPageNumber>("tvbInsPageNumber", tiPageNumber);
    a.tvbInsPageCount = c.Make<TTVBActionInsertPageCount>("tvbInsPageCount", tiPageCount);

    const TBrailleOptions &braille = config.BrailleOptions();
    a.tvbBrailleConverter1 = c.Make<TTVBActionBrailleConverter>("tvbBrailleConverter1");
    a.tvbBrailleConverter1->SetFontName(QLatin1String(kBrailleScreenFontFamily));
    a.tvbBrailleConverter1->SetBrailleCode(QStringLiteral(".\\tables\\ascii-to-unicode.dis"));
    a.tvbBrailleConverter1->SetDisFile(braille.UnicodeEncoding);
    a.tvbBrailleConverter2 = c.Make<TTVBActionBrailleConverter>("tvbBrailleConverter2");
    a.tvbBrailleConverter2->SetFontName(QLatin1String(kBrailleScreenFontFamily));
    a.tvbBrailleConverter2->SetBrailleCode(QStringLiteral(".\\tables\\unicode-to-ascii.dis"));
    a.tvbBrailleConverter2->SetDisFile(braille.AsciiEncoding);
    a.tvbBrailleConverter2->SetTag(1);

    a.tvbPageSetup = c.Make<TTVBActionPageSetup>("tvbPageSetup", tiPageSize);
    a.tvbPrint = c.Make<TTVBActionPrint>("tvbPrint", tiPrint);
    a.tvbPrintBraille = c.Make<TTVBActionPrintBraille>("tvbPrintBraille", tiPrint);
    a.tvbPrintBraille->SetUseImageRes(config.TactileOptions().UseImageRes);

    a.tvbTableAsRowList = c.Make<TTVBActionTableAsRowList>("tvbTableAsRowList");
    a.tvbTableAsCellList = c.Make<TTVBActionTableAsCellList>("tvbTableAsCellList");
    a.tvbTableAsColumn = c.Make<TTVBActionTableAsColumn>("tvbTableAsColumn");
    a.tvbNavMode = c.Make<TTVBActionNavMode>("tvbNavMode", -1, Keys("Shift+F5"));
    a.tvbNavMode->SetMathBrailleCode(config.MathOptions().BrailleCode);

    a.tvbPasteSpecial
        = c.Make<TTVBActionPasteSpecial>("tvbPasteSpecial", tiPasteSpecial, Keys("Ctrl+Shift+V"));
    a.tvbInsCaption = c.Make<TTVBActionInsertCaption>("tvbInsCaption", tiObjectCaption);
    a.tvbInsHyperlink
        = c.Make<TTVBActionInsertHyperlink>("tvbInsHyperlink", tiInsertHyperlink, Keys("Ctrl+K"));
    a.tvbInsBookmark = c.Make<TTVBActionInsertBookmark>("tvbInsBookmark", tiBookmark);
    a.tvbInsSymbol = c.Make<TTVBActionInsertSymbol>("tvbInsSymbol", tiInsertSymbol);
    a.tvbInsEquation
        = c.Make<TTVBActionInsertEquation>("tvbInsEquation", tiInsertFormula, Keys("Ctrl+Shift+Q"));
    a.tvbChangeBackground
        = c.Make<TTVBActionBackground>("tvbChangeBackground", tiBackgroundSettings);
    a.tvbObjPosition = c.Make<TTVBActionVAlign>("tvbObjPosition", tiObjectPosition);
    a.tvbItemProp = c.Make<TTVBActionItemProperties>("tvbItemProp", tiObjectSettings,
                                                     QKeySequence(Qt::ALT | Qt::Key_Return));
    a.tvbSplitCells = c.Make<TTVBActionTableSplitCells>("tvbSplitCells", tiTableSplitCells);
    a.tvbInsTable = c.Make<TTVBActionInsertTable>("tvbInsTable", tiInsertTable);
    a.tvbTableToText = c.Make<TTVBActionTableToText>("tvbTableToText", tiTableToText);
    a.tvbTableSort = c.Make<TTVBActionTableSort>("tvbTableSort", tiSort);
    a.tvbStyleTemplates = c.Make<TTVBActionStyleTemplates>("tvbStyleTemplates", tiFontStyle,
                                                           Keys("Ctrl+Alt+Shift+S"));
    a.tvbFontEx = c.Make<TTVBActionFontEx>("tvbFontEx", tiFontSetup, Keys("Ctrl+Shift+F"));
    a.tvbParaBorder = c.Make<TTVBActionParaBorder>("tvbParaBorder", tiParagraphColor);
    a.tvbParagraph
        = c.Make<TTVBActionParagraph>("tvbParagraph", tiParagraphSettings, Keys("Ctrl+Shift+P"));
    a.tvbParaList = c.Make<TTVBActionParaList>("tvbParaList", tiListSettings);
    a.tvbToEquation = c.Make<TTVBActionToEquation>("tvbToEquation", tiInsertFormula,
                                                   QKeySequence(Qt::ALT | Qt::Key_Backslash));
    a.tvbOpenMathEditor = c.Make<TTVBActionOpenMathEditor>("tvbOpenMathEditor", -1,
                                                           QKeySequence(Qt::ALT | Qt::Key_Equal));
    a.tvbFillColor = c.Make<TTVBActionFillColor>("tvbFillColor", tiFillColor);
    a.tvbTableProps = c.Make<TTVBActionTableProperties>("tvbTableProps", tiTableSettings);
    a.tvbGoto = c.Make<TTVBActionGoto>("tvbGoto", -1, Keys("Ctrl+G"));
    a.tvbScoreInfo = c.Make<TTVBActionScoreInfo>("tvbScoreInfo");
    a.tvbAI = c.Make<TTVBActionAI>("tvbAI");

    // An action whose work is not built yet cannot run.
    for (TrvAction *action : std::as_const(a.ByName)) {
        if (FindPendingCommand(action->objectName())) {
            action->SetDisabled(true);
        }
    }
    // Shortcuts that would be shared go to the command that dispatches between the actions.
    for (auto it = ShortcutOwners().cbegin(); it != ShortcutOwners().cend(); ++it) {
        a.ByName.value(it.key())->setShortcut(QKeySequence());
    }
    return a;
}
