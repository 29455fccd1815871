#include "app/window/MainMenus.h"

#include "app/window/ToolbarImages.h"

namespace {

using K = TMenuEntryKind;

// Rich-text message numbers of the menu captions.
enum {
    msgFile = 13,
    msgEdit = 14,
    msgFormat = 15,
    msgInsert = 18,
    msgTable = 19,
    msgHelp = 21,
    msgExit = 22,
    msgView = 23,
    msgTools = 24,
    msgTableSelect = 27,
    msgTableCellAlign = 28,
    msgTableCellBorders = 29,
    msgTableCellRotation = 30,
    msgSave = 65,
    msgPrint = 73,
    msgInsertPicture = 106,
    msgSpell = 283,
    msgSpellHint = 284,
};

class TBuilder
{
public:
    explicit TBuilder(QList<TMainMenuEntry> &entries)
        : fEntries(entries)
    {}

    TBuilder &Menu(const QString &parent, const QString &name, const QString &key, int message = 0,
                   const QString &hint = QString())
    {
        TMainMenuEntry entry = Make(name, parent, K::Submenu);
        entry.CaptionKey = key;
        entry.CaptionMessage = message;
        entry.HintKey = hint;
        return Add(std::move(entry));
    }
    // A command whose caption and hint come from program keys (hint key = caption key + "H"
    // when `withHint`).
    TBuilder &Keyed(const QString &parent, const QString &name, const QString &key, bool withHint,
                    K kind = K::Item, const QString &action = QString())
    {
        TMainMenuEntry entry = Make(name, parent, kind);
        entry.CaptionKey = key;
        entry.HintKey = withHint ? key + QLatin1Char('H') : QString();
        entry.Action = action;
        return Add(std::move(entry));
    }
    // A command that shows an action and takes its texts from it.
    TBuilder &Bound(const QString &parent, const QString &name, const QString &action)
    {
        TMainMenuEntry entry = Make(name, parent, K::Item);
        entry.Action = action;
        return Add(std::move(entry));
    }
    TBuilder &BoundWithHint(const QString &parent, const QString &name, const QString &action,
                            const QString &hintKey)
    {
        TMainMenuEntry entry = Make(name, parent, K::Item);
        entry.Action = action;
        entry.HintKey = hintKey;
        return Add(std::move(entry));
    }
    // Save as shows its action's state, but a click runs the window's save command.
    TBuilder &SaveAs(const QString &parent)
    {
        TMainMenuEntry entry = Make(QStringLiteral("mnuSaveAs"), parent, K::Item);
        entry.Action = QStringLiteral("tvbSaveAsFile");
        entry.OwnHandler = true;
        return Add(std::move(entry));
    }
    TBuilder &Spell(const QString &parent)
    {
        TMainMenuEntry entry = Make(QStringLiteral("mnuSpellCheck"), parent, K::Item);
        entry.CaptionMessage = msgSpell;
        entry.HintMessage = msgSpellHint;
        return Add(std::move(entry));
    }
    // The shortcut the last entry holds itself.
    TBuilder &WithShortcut(const QString &keys)
    {
        fEntries.last().Shortcut = keys;
        return *this;
    }
    TBuilder &Separator(const QString &parent)
    {
        return Add(Make(QStringLiteral("mnuSep%1").arg(++fSeparators), parent, K::Separator));
    }
    // A command captioned by a rich-text message, with an optional hint key and shortcut.
    TBuilder &Message(const QString &parent, const QString &name, int message,
                      const QString &hintKey = QString(), const QString &shortcut = QString())
    {
        TMainMenuEntry entry = Make(name, parent, K::Item);
        entry.CaptionMessage = message;
        entry.HintKey = hintKey;
        entry.Shortcut = shortcut;
        return Add(std::move(entry));
    }
    TBuilder &Add(TMainMenuEntry entry)
    {
        fEntries.append(std::move(entry));
        return *this;
    }
    static TMainMenuEntry Make(const QString &name, const QString &parent, K kind)
    {
        TMainMenuEntry entry;
        entry.Name = name;
        entry.Parent = parent;
        entry.Kind = kind;
        return entry;
    }

private:
    QList<TMainMenuEntry> &fEntries;
    int fSeparators = 0;
};

QList<TMainMenuEntry> BuildEntries()
{
    QList<TMainMenuEntry> entries;
    TBuilder b(entries);
    const QString top = QStringLiteral("mnuMain");

    // File
    const QString file = QStringLiteral("mnuFile");
    const QString newFile = QStringLiteral("mnuNewFile");
    b.Menu(top, file, {}, msgFile)
        .Menu(file, newFile, QStringLiteral("tvam_menu_New"))
        .Bound(newFile, QStringLiteral("mnuNew"), QStringLiteral("rvaNew"))
        .Keyed(newFile, QStringLiteral("mnuNewBraille"), QStringLiteral("tvam_menu_NewBraille"),
               false)
        .WithShortcut(QStringLiteral("Ctrl+Shift+N"))
        .Keyed(newFile, QStringLiteral("mnuNewWithTemp"),
               QStringLiteral("tvam_menu_NewPrintWithTemp"), false, K::Item,
               QStringLiteral("tvbNewWithTemp"))
        .Keyed(newFile, QStringLiteral("mnuNewBrailleWithTemp"),
               QStringLiteral("tvam_menu_NewBrailleWithTemp"), false, K::Item,
               QStringLiteral("tvbNewWithTemp"))
        .Bound(file, QStringLiteral("mnuOpen"), QStringLiteral("tvbOpenFile"))
        .Separator(file)
        .Bound(file, QStringLiteral("mnuSave"), QStringLiteral("tvbSaveFile"))
        .SaveAs(file)
        .Bound(file, QStringLiteral("mnuExport"), QStringLiteral("rvaExport"))
        .Keyed(file, QStringLiteral("mnuSaveAsMP3"), QStringLiteral("tvam_menu_SaveAsMp3"), true)
        .Keyed(file, QStringLiteral("mnuOCR"), QStringLiteral("tvam_menu_OCR"), true)
        .Separator(file)
        .Bound(file, QStringLiteral("mnuClose"), QStringLiteral("tvbClose"))
        .Bound(file, QStringLiteral("mnuCloseAll"), QStringLiteral("tvbCloseAll"))
        .Separator(file)
        .Bound(file, QStringLiteral("mnuPageSetup"), QStringLiteral("tvbPageSetup"))
        // The print command sends Braille to the embosser and print to the printer, so the
        // one print shortcut belongs to it.
        .Message(file, QStringLiteral("mnuPrint"), msgPrint, QString(), QStringLiteral("Ctrl+P"))
        .Separator(file)
        .Keyed(file, QStringLiteral("mnuProperties"), QStringLiteral("tvam_menu_Property"), true)
        .Separator(file) // the recent files follow this one
        .Separator(file)
        .Message(file, QStringLiteral("mnuExit"), msgExit, QStringLiteral("tvam_menu_ExitH"));

    // Edit
    const QString edit = QStringLiteral("mnuEdit");
    b.Menu(top, edit, {}, msgEdit)
        .Bound(edit, QStringLiteral("mnuUndo"), QStringLiteral("rvaUndo"))
        .Bound(edit, QStringLiteral("mnuRedo"), QStringLiteral("rvaRedo"))
        .Separator(edit)
        .Bound(edit, QStringLiteral("mnuCut"), QStringLiteral("rvaCut"))
        .Bound(edit, QStringLiteral("mnuCopy"), QStringLiteral("rvaCopy"))
        .Bound(edit, QStringLiteral("mnuPaste"), QStringLiteral("rvaPaste"))
        .Bound(edit, QStringLiteral("mnuPasteAsText"), QStringLiteral("rvaPasteAsText"))
        .Bound(edit, QStringLiteral("mnuPasteSpecial"), QStringLiteral("tvbPasteSpecial"))
        .Bound(edit, QStringLiteral("mnuSelectAll"), QStringLiteral("rvaSelectAll"))
        .Separator(edit)
        .Bound(edit, QStringLiteral("mnuFind"), QStringLiteral("tvbFind"))
        .Bound(edit, QStringLiteral("mnuFindNext"), QStringLiteral("tvbFindNext"))
        .Bound(edit, QStringLiteral("mnuReplace"), QStringLiteral("tvbReplace"))
        .Bound(edit, QStringLiteral("mnuGoto"), QStringLiteral("tvbGoto"));

    // View
    const QString view = QStringLiteral("mnuView");
    b.Menu(top, view, {}, msgView)
        .Keyed(view, QStringLiteral("mnuHeaderFooter"), QStringLiteral("tvam_menu_HeaderFooter"),
               true)
        .Keyed(view, QStringLiteral("mnuFirstPageHeader"),
               QStringLiteral("tvam_menu_FirstPageHeader"), true, K::CheckItem)
        .Keyed(view, QStringLiteral("mnuEvenPageHeader"),
               QStringLiteral("tvam_menu_EvenPageHeader"), true, K::CheckItem)
        .Separator(view)
        .Keyed(view, QStringLiteral("mnuMathMusicObjects"),
               QStringLiteral("tvam_menu_MathMusicObjects"), true, K::CheckItem)
        .Keyed(view, QStringLiteral("mnuTranslationBar"),
               QStringLiteral("tvam_menu_TranslationBar"), true, K::CheckItem)
        .Separator(view)
        .Keyed(view, QStringLiteral("mnuViewBRF"), QStringLiteral("tvam_menu_ViewBRF"), true)
        .WithShortcut(QStringLiteral("F8"))
        .Keyed(view, QStringLiteral("mnuViewBRL"), QStringLiteral("tvam_menu_ViewBRL"), true)
        .WithShortcut(QStringLiteral("F9"));

    // Insert
    const QString insert = QStringLiteral("mnuInsert");
    b.Menu(top, insert, {}, msgInsert)
        // The picture command picks the print or the Braille picture action by document kind,
        // so the one picture shortcut belongs to it.
        .Message(insert, QStringLiteral("mnuInsPicture"), msgInsertPicture, QString(),
                 QStringLiteral("Ctrl+Shift+G"))
        .Bound(insert, QStringLiteral("mnuInsEquation"), QStringLiteral("tvbInsEquation"))
        .BoundWithHint(insert, QStringLiteral("mnuInsMusicXML"), QStringLiteral("tvbInsMusicXML"),
                       QStringLiteral("tvam_act_InsertMusicXMLH"))
        .Bound(insert, QStringLiteral("mnuInsHypertextLink"), QStringLiteral("tvbInsHyperlink"))
        .Bound(insert, QStringLiteral("mnuInsBookmark"), QStringLiteral("tvbInsBookmark"))
        .Bound(insert, QStringLiteral("mnuInsSymbol"), QStringLiteral("tvbInsSymbol"))
        .Bound(insert, QStringLiteral("mnuInsertCaption"), QStringLiteral("tvbInsCaption"))
        .Separator(insert)
        .Bound(insert, QStringLiteral("mnuInsPageNumber"), QStringLiteral("tvbInsPageNumber"))
        .Bound(insert, QStringLiteral("mnuInsPageCount"), QStringLiteral("tvbInsPageCount"))
        .Keyed(insert, QStringLiteral("mnuInsDateTime"), QStringLiteral("tvam_menu_DateTime"), true)
        .Bound(insert, QStringLiteral("mnuInsFile"), QStringLiteral("rvaInsertFile"))
        .Separator(insert)
        .Bound(insert, QStringLiteral("mnuInsEditNote"), QStringLiteral("rvaEditNote"))
        .Bound(insert, QStringLiteral("mnuInsFootNote"), QStringLiteral("rvaInsertFootnote"))
        .Bound(insert, QStringLiteral("mnuInsEndNote"), QStringLiteral("rvaInsertEndnote"))
        .Bound(insert, QStringLiteral("mnuInsSideNote"), QStringLiteral("rvaInsertSidenote"))
        .Bound(insert, QStringLiteral("mnuInsNumber"), QStringLiteral("rvaInsertNumber"))
        .Bound(insert, QStringLiteral("mnuRemovePageBreak"), QStringLiteral("rvaRemovePageBreak"));

    // Format
    const QString format = QStringLiteral("mnuFormat");
    b.Menu(top, format, {}, msgFormat)
        .Bound(format, QStringLiteral("mnuSetFont"), QStringLiteral("tvbFontEx"))
        .Bound(format, QStringLiteral("mnuSetParagraph"), QStringLiteral("tvbParagraph"))
        .Bound(format, QStringLiteral("mnuParagraphBorders"), QStringLiteral("tvbParaBorder"))
        .Bound(format, QStringLiteral("mnuBulletsNumbering"), QStringLiteral("tvbParaList"))
        .Bound(format, QStringLiteral("mnuStyles"), QStringLiteral("tvbStyleTemplates"))
        .Bound(format, QStringLiteral("mnuBackground"), QStringLiteral("tvbChangeBackground"))
        .Bound(format, QStringLiteral("mnuFillColor"), QStringLiteral("tvbFillColor"))
        .Bound(format, QStringLiteral("mnuCharCase"), QStringLiteral("rvaCharCase"))
        .Bound(format, QStringLiteral("mnuSubscript"), QStringLiteral("rvaSubscript"))
        .Bound(format, QStringLiteral("mnuSuperscript"), QStringLiteral("rvaSuperscript"))
        .Bound(format, QStringLiteral("mnuFontColor"), QStringLiteral("rvaFontColor"))
        .Bound(format, QStringLiteral("mnuFontBackColor"), QStringLiteral("rvaFontBackColor"))
        .Bound(format, QStringLiteral("mnuIndentInc"), QStringLiteral("rvaIndentInc"))
        .Bound(format, QStringLiteral("mnuIndentDec"), QStringLiteral("rvaIndentDec"))
        .Menu(format, QStringLiteral("mnuLineSpacing"), QStringLiteral("tvam_menu_LineSpacing"))
        .Keyed(format, QStringLiteral("mnuTextDirection"), QStringLiteral("tvam_menu_RTLText"),
               true, K::CheckItem)
        .Separator(format)
        .Bound(format, QStringLiteral("mnuClearFormat"), QStringLiteral("rvaClearFormat"))
        .Bound(format, QStringLiteral("mnuRemoveHyperlinks"), QStringLiteral("rvaRemoveHyperlinks"))
        .Separator(format)
        .Bound(format, QStringLiteral("mnuObjPosition"), QStringLiteral("tvbObjPosition"))
        .Bound(format, QStringLiteral("mnuObjProperties"), QStringLiteral("tvbItemProp"))
        .Separator(format)
        .Keyed(format, QStringLiteral("mnuSplitDoc"), QStringLiteral("tvam_menu_SplitVolumes"),
               true);

    // Table
    const QString table = QStringLiteral("mnuTable");
    const QString tableType = QStringLiteral("mnuSelectTableType");
    const QString tableInsert = QStringLiteral("mnuTableInsert");
    const QString tableDelete = QStringLiteral("mnuTableDelete");
    const QString cellAlign = QStringLiteral("mnuTableAlignCell");
    const QString cellBorders = QStringLiteral("mnuTableCellBorders");
    const QString cellRotation = QStringLiteral("mnuTableCellRotation");
    b.Menu(top, table, {}, msgTable)
        .Bound(table, QStringLiteral("mnuInsTable"), QStringLiteral("tvbInsTable"))
        .Menu(table, tableInsert, QStringLiteral("tvam_menu_TableInsert"))
        .Bound(tableInsert, QStringLiteral("mnuInsRowsAbove"),
               QStringLiteral("rvaTableInsertRowsAbove"))
        .Bound(tableInsert, QStringLiteral("mnuInsRowsBelow"),
               QStringLiteral("rvaTableInsertRowsBelow"))
        .Bound(tableInsert, QStringLiteral("mnuInsColLeft"),
               QStringLiteral("rvaTableInsertColLeft"))
        .Bound(tableInsert, QStringLiteral("mnuInsColRight"),
               QStringLiteral("rvaTableInsertColRight"))
        .Menu(table, tableDelete, QStringLiteral("tvam_menu_TableDelete"))
        .Bound(tableDelete, QStringLiteral("mnuDeleteRows"), QStringLiteral("rvaTableDeleteRows"))
        .Bound(tableDelete, QStringLiteral("mnuDeleteCols"), QStringLiteral("rvaTableDeleteCols"))
        .Bound(tableDelete, QStringLiteral("mnuDeleteTable"), QStringLiteral("rvaTableDeleteTable"))
        .Menu(table, QStringLiteral("mnuTableSelect"), {}, msgTableSelect)
        .Bound(QStringLiteral("mnuTableSelect"), QStringLiteral("mnuSelectTable"),
               QStringLiteral("rvaTableSelectTable"))
        .Bound(QStringLiteral("mnuTableSelect"), QStringLiteral("mnuSelectRows"),
               QStringLiteral("rvaTableSelectRows"))
        .Bound(QStringLiteral("mnuTableSelect"), QStringLiteral("mnuSelectCols"),
               QStringLiteral("rvaTableSelectCols"))
        .Bound(QStringLiteral("mnuTableSelect"), QStringLiteral("mnuSelectCell"),
               QStringLiteral("rvaTableSelectCell"))
        .Bound(table, QStringLiteral("mnuSplitCells"), QStringLiteral("tvbSplitCells"))
        .Menu(table, cellAlign, {}, msgTableCellAlign)
        .Bound(cellAlign, QStringLiteral("mnuCellAlignTop"),
               QStringLiteral("rvaTableCellVAlignTop"))
        .Bound(cellAlign, QStringLiteral("mnuCellAlignMiddle"),
               QStringLiteral("rvaTableCellVAlignMiddle"))
        .Bound(cellAlign, QStringLiteral("mnuCellAlignBottom"),
               QStringLiteral("rvaTableCellVAlignBottom"))
        .Bound(cellAlign, QStringLiteral("mnuCellAlignDefault"),
               QStringLiteral("rvaTableCellVAlignDefault"))
        .Menu(table, cellBorders, {}, msgTableCellBorders)
        .Bound(cellBorders, QStringLiteral("mnuCellLeftBorder"),
               QStringLiteral("rvaTableCellLeftBorder"))
        .Bound(cellBorders, QStringLiteral("mnuCellTopBorder"),
               QStringLiteral("rvaTableCellTopBorder"))
        .Bound(cellBorders, QStringLiteral("mnuCellRightBorder"),
               QStringLiteral("rvaTableCellRightBorder"))
        .Bound(cellBorders, QStringLiteral("mnuCellBottomBorder"),
               QStringLiteral("rvaTableCellBottomBorder"))
        .Bound(cellBorders, QStringLiteral("mnuCellAllBorders"),
               QStringLiteral("rvaTableCellAllBorders"))
        .Bound(cellBorders, QStringLiteral("mnuCellNoBorders"),
               QStringLiteral("rvaTableCellNoBorders"))
        .Menu(table, cellRotation, {}, msgTableCellRotation)
        .Bound(cellRotation, QStringLiteral("mnuCellRotationNone"),
               QStringLiteral("rvaTableCellRotationNone"))
        .Bound(cellRotation, QStringLiteral("mnuCellRotation90"),
               QStringLiteral("rvaTableCellRotation90"))
        .Bound(cellRotation, QStringLiteral("mnuCellRotation180"),
               QStringLiteral("rvaTableCellRotation180"))
        .Bound(cellRotation, QStringLiteral("mnuCellRotation270"),
               QStringLiteral("rvaTableCellRotation270"))
        .Separator(table)
        .Bound(table, QStringLiteral("mnuConvertToText"), QStringLiteral("tvbTableToText"))
        .Bound(table, QStringLiteral("mnuSort"), QStringLiteral("tvbTableSort"))
        .Bound(table, QStringLiteral("mnuTableProperties"), QStringLiteral("tvbTableProps"))
        .Separator(table)
        .Menu(table, tableType, QStringLiteral("tvam_menu_SelectTableType"), 0,
              QStringLiteral("tvam_menu_SelectTableTypeH"))
        .Bound(tableType, QStringLiteral("mnuRowPerPara"), QStringLiteral("tvbTableAsRowList"))
        .Bound(tableType, QStringLiteral("mnuCellPerPara"), QStringLiteral("tvbTableAsCellList"))
        .Bound(tableType, QStringLiteral("mnuColumnar"), QStringLiteral("tvbTableAsColumn"));

    // References
    const QString references = QStringLiteral("mnuReferences");
    const QString toc = QStringLiteral("mnuTOC");
    b.Menu(top, references, QStringLiteral("tvam_menu_References"))
        .Menu(references, toc, QStringLiteral("tvam_menu_TOC"), 0, QStringLiteral("tvam_menu_TOCH"))
        .Keyed(toc, QStringLiteral("mnuGenerateTOC"), QStringLiteral("tvam_menu_GenTOC"), true)
        .Keyed(toc, QStringLiteral("mnuUpdateTOC"), QStringLiteral("tvam_menu_UpdTOC"), true)
        .Keyed(toc, QStringLiteral("mnuDeleteTOC"), QStringLiteral("tvam_menu_DelTOC"), true);

    // Tools; the translation-tables submenu is inserted at kTransTablesPosition.
    const QString tools = QStringLiteral("mnuTools");
    const QString encodings = QStringLiteral("mnuBrailleEncodings");
    const QString math = QStringLiteral("mnuMath");
    const QString addOn = QStringLiteral("mnuInstallAddon");
    b.Menu(top, tools, {}, msgTools)
        .Spell(tools)
        .Separator(tools)
        .Keyed(tools, QStringLiteral("mnuTranslateRichText"),
               QStringLiteral("tvam_menu_TranslateRichText"), true)
        .WithShortcut(QStringLiteral("Ctrl+Alt+T"))
        .Keyed(tools, QStringLiteral("mnuTranslatePlainText"),
               QStringLiteral("tvam_menu_TranslatePlainText"), true)
        .WithShortcut(QStringLiteral("Ctrl+T"))
        .Separator(tools)
        .Menu(tools, encodings, QStringLiteral("tvam_menu_BrailleEncodings"))
        .Keyed(encodings, QStringLiteral("mnuBrailleASCIItoUnicode"),
               QStringLiteral("tvam_menu_BrailleASCIItoUnicode"), true, K::Item,
               QStringLiteral("tvbBrailleConverter1"))
        .Keyed(encodings, QStringLiteral("mnuBrailleUnicodetoASCII"),
               QStringLiteral("tvam_menu_BrailleUnicodetoASCII"), true, K::Item,
               QStringLiteral("tvbBrailleConverter2"))
        .Menu(tools, math, QStringLiteral("tvam_menu_MathTools"))
        .Bound(math, QStringLiteral("mnuMathEditor"), QStringLiteral("tvbOpenMathEditor"))
        .Bound(math, QStringLiteral("mnuToEquation"), QStringLiteral("tvbToEquation"))
        .Bound(math, QStringLiteral("mnuNavMode"), QStringLiteral("tvbNavMode"))
        .Bound(tools, QStringLiteral("mnuScoreInfo"), QStringLiteral("tvbScoreInfo"))
        .Separator(tools)
        .Menu(tools, addOn, QStringLiteral("tvam_menu_InstallAddon"))
        .Keyed(addOn, QStringLiteral("mnuAddOnNVDA"), QStringLiteral("tvam_menu_AddOnNVDA"), true)
        .Keyed(addOn, QStringLiteral("mnuJawsScript"), QStringLiteral("tvam_menu_JawsScript"), true)
        .Bound(tools, QStringLiteral("mnuAI"), QStringLiteral("tvbAI"))
        .Keyed(tools, QStringLiteral("mnuLanguage"), QStringLiteral("tvam_menu_Language"), true)
        .Keyed(tools, QStringLiteral("mnuOptions"), QStringLiteral("tvam_menu_Options"), true);

    // Help
    const QString help = QStringLiteral("mnuHelp");
    b.Menu(top, help, {}, msgHelp)
        .Message(help, QStringLiteral("mnuOpenHelp"), msgHelp, QStringLiteral("tvam_menu_HelpH"),
                 QStringLiteral("F1"))
        .Keyed(help, QStringLiteral("mnuKeystrokes"), QStringLiteral("tvam_menu_Keystrokes"), true)
        .Keyed(help, QStringLiteral("mnuTutorial"), QStringLiteral("tvam_menu_Tutorial"), true)
        .Keyed(help, QStringLiteral("mnuWhatsnew"), QStringLiteral("tvam_menu_Whatnew"), true)
        .Separator(help)
        .Keyed(help, QStringLiteral("mnuCheckForUpdate"),
               QStringLiteral("tvam_menu_CheckForUpdate"), true)
        .Keyed(help, QStringLiteral("mnuAbout"), QStringLiteral("tvam_menu_About"), true);
    return entries;
}

} // namespace

const QList<TMainMenuEntry> &MainMenuEntries()
{
    static const QList<TMainMenuEntry> entries = BuildEntries();
    return entries;
}

const QList<TToolbarEntry> &MainToolbarEntries()
{
    static const QList<TToolbarEntry> entries = [] {
        QList<TToolbarEntry> list;
        int separators = 0;
        auto control = [&list](const char *bar, const char *name, const char *action) {
            TToolbarEntry entry;
            entry.Toolbar = QLatin1String(bar);
            entry.Name = QLatin1String(name);
            entry.Action = QLatin1String(action);
            list.append(entry);
            return &list.last();
        };
        auto bound = [&control](const char *bar, const char *name, const char *action) {
            control(bar, name, action);
        };
        auto separator = [&list, &separators](const char *bar) {
            TToolbarEntry entry;
            entry.Toolbar = QLatin1String(bar);
            entry.Name = QStringLiteral("tbrSep%1").arg(++separators);
            entry.Separator = true;
            list.append(entry);
        };
        bound("tbrFile", "btnNew", "rvaNew");
        bound("tbrFile", "btnOpen", "tvbOpenFile");
        bound("tbrFile", "btnSave", "tvbSaveFile");
        separator("tbrFile");
        bound("tbrFile", "btnCut", "rvaCut");
        bound("tbrFile", "btnCopy", "rvaCopy");
        bound("tbrFile", "btnPaste", "rvaPaste");
        separator("tbrFile");
        bound("tbrFile", "btnUndo", "rvaUndo");
        bound("tbrFile", "btnRedo", "rvaRedo");

        bound("tbrTable", "btnInsTable", "tvbInsTable");
        TToolbarEntry *picture = control("tbrTable", "btnInsPic", "");
        picture->Image = tiInsertImage;
        picture->CaptionMessage = msgInsertPicture;
        bound("tbrTable", "btnInsLink", "tvbInsHyperlink");
        bound("tbrTable", "btnInsEquation", "tvbInsEquation");
        bound("tbrTable", "btnInsMusicXML", "tvbInsMusicXML");
        separator("tbrTable");
        TToolbarEntry *language = control("tbrTable", "btnLanguage", "");
        language->Image = tiLanguage;
        language->HintKey = QStringLiteral("tvam_act_LanguageH");

        control("tbrFormat", "cboStyles", "");
        bound("tbrFormat", "btnStyles", "tvbStyleTemplates");
        control("tbrFormat", "cboFont", "");
        control("tbrFormat", "cboFontSize", "");
        separator("tbrFormat");
        bound("tbrFormat", "btnBold", "rvaFontBold");
        bound("tbrFormat", "btnItalic", "rvaFontItalic");
        bound("tbrFormat", "btnUnderline", "rvaFontUnderline");
        separator("tbrFormat");
        bound("tbrFormat", "btnLeft", "rvaAlignLeft");
        bound("tbrFormat", "btnCenter", "rvaAlignCenter");
        bound("tbrFormat", "btnRight", "rvaAlignRight");
        bound("tbrFormat", "btnJustify", "rvaJustify");
        separator("tbrFormat");
        bound("tbrFormat", "btnBullets", "rvaParaBullets");
        bound("tbrFormat", "btnNumbering", "rvaParaNumbering");
        bound("tbrFormat", "btnDecIndent", "rvaIndentDec");
        bound("tbrFormat", "btnIncIndent", "rvaIndentInc");
        separator("tbrFormat");
        bound("tbrFormat", "btnTextColor", "rvaFontColor");
        bound("tbrFormat", "btnBkgColor", "rvaFontBackColor");
        return list;
    }();
    return entries;
}

const TMainMenuEntry *FindMainMenuEntry(const QString &name)
{
    for (const TMainMenuEntry &entry : MainMenuEntries()) {
        if (entry.Name == name) {
            return &entry;
        }
    }
    return nullptr;
}
