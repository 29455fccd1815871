// The main window's commands that follow the document kind and the settings: marking text
// with a translation table, the spelling dictionaries, showing equations and music in Braille
// documents, the keystroke help page and the options.

#include "app/internal/AppLog.h"
#include "app/start/ProgramStart.h"
#include "app/window/MainEditor.h"
#include "app/window/MainWindowLogic.h"
#include "app/window/OptionsCommand.h"
#include "app/window/TVBActions.h"
#include "editor/embossing/EmbosserProfile.h"
#include "editor/tabs/MultiTabEditor.h"
#include "editor/tabs/TabEditor.h"
#include "options/DlgOptions.h"
#include "platform/os/PathHelper.h"
#include "platform/os/TextFill.h"
#include "platform/richview/actions/RVFormatActions.h"
#include "platform/richview/model/LouisTableInfo.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/view/RVSpell.h"
#include "settings/AppConfig.h"
#include "settings/RVALocalize.h"
#include "translation/BrailleConverter.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QUrl>

void TfrmMain::ApplyTranslationTable(int tag)
{
    TSRichViewEditor *editor = GetActiveEditor();
    TRVInnerEditor *top = editor ? editor->TopLevelEditor() : nullptr;
    if (!top || !top->SelectionExists()) {
        return;
    }
    TLouisTableInfo info;
    QColor color; // none: the document's own colour
    if (tag == kTagNoTranslation) {
        info.FileName = QStringLiteral("<NoTranslate>");
        color = QColor(0xFF, 0x99, 0x00);
    } else if (tag != kTagDefaultTranslation) {
        const TLouisTable *table = AppConfig->BrailleTables().GetLouisTable(tag);
        if (!table) {
            return;
        }
        info.Init(table->FileName, table->BeginSymbol, table->EndSymbol);
        color = ColorOfTableValue(table->Color);
    }
    int startItem = -1;
    int startOffs = 0;
    int endItem = -1;
    int endOffs = 0;
    top->GetSelectionBounds(startItem, startOffs, endItem, endOffs, true);
    if (auto *fontColor
        = qobject_cast<TrvActionFontColor *>(Action(QStringLiteral("rvaFontColor")))) {
        fontColor->ApplyColor(editor, color);
    }
    int first = 0;
    int last = 0;
    if (SelectionItemRange(top->Data(), startItem, startOffs, endItem, endOffs, first, last)) {
        MarkSelectionTable(top->Data(), first, last, info);
    }
}

void TfrmMain::LoadSpellDictionaries()
{
    if (!rvHunSpell) {
        rvHunSpell = std::make_unique<TRVSpellChecker>();
    }
    const TGeneralOptions &general = AppConfig->GeneralOptions();
    QStringList wanted;
    for (int index = 0; index < general.SpellDictsCount(); ++index) {
        wanted.append(QFileInfo(general.GetSpellDicts(index)).completeBaseName());
    }
    const QStringList loaded = rvHunSpell->Dictionaries();
    for (qsizetype index = loaded.size() - 1; index >= 0; --index) {
        if (wanted.removeAll(loaded.at(index)) == 0) {
            rvHunSpell->RemoveDictionary(loaded.at(index));
        }
    }
    const QStringList folders = TRVSpellChecker::DictionaryFolders(DataFolder());
    for (const QString &name : std::as_const(wanted)) {
        if (!rvHunSpell->AddDictionary(name, folders)) {
            qCInfo(lcApp).noquote() << "dictionary not loaded:" << rvHunSpell->Error();
        }
    }
    rvHunSpell->SetUserDictionary(TRVSpellChecker::UserDictionaryFile(DataFolder()));
    fSpellDictionariesLoaded = true;
}

TRVSpellChecker *TfrmMain::SpellChecker()
{
    if (!fSpellDictionariesLoaded) {
        LoadSpellDictionaries();
    }
    return rvHunSpell.get();
}

void TfrmMain::mnuMathMusicObjectsClick()
{
    TSRichViewEditor *editor = GetActiveEditor();
    if (!editor) {
        return;
    }
    const bool shown = MenuItem(QStringLiteral("mnuMathMusicObjects"))->isChecked();
    editor->SetShowHiddenObjects(shown);
    const QTextCursor caret = editor->textCursor();
    SetMathMusicItemsHidden(editor->Document()->Part(editor->ActivePart()), !shown);
    editor->Format();
    editor->setTextCursor(caret);
}

void TfrmMain::mnuKeystrokesClick()
{
    const QString page
        = FillText(QStringLiteral("Help/%s"), {QStringLiteral("Keystrokes.eng.htm")});
    const QString path
        = QFileInfo(page).isRelative() ? JoinPath(fStart.Environment().ProgramFolder, page) : page;
    if (!QFileInfo::exists(path) || !QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        ShowError(FillText(GetLocalizedText(QStringLiteral("tvam_msg_FileNotFound")), {path}));
    }
}

void TfrmMain::mnuOptionsClick()
{
    if (!AppConfig) {
        return;
    }
    TOptionsContext context
        = TOptionsContext::FromSystem(DataFolder(), fStart.Environment().ProgramFolder);
    context.GetPackages
        = [this](QWidget *parent, const TPackageRequest &request, TPackageResult &result) {
              return RunPackageDialog(parent, request, result);
          };
    TfrmOptions dialog(std::move(context));
    TOptionsCommandSteps steps;
    steps.DataFolder = DataFolder();
    steps.ProgramFolder = fStart.Environment().ProgramFolder;
    steps.UserName = fStart.Environment().UserName;
    steps.ApplySettings = [this](int graphicRes) { ApplyOptions(graphicRes); };
    steps.SaveSettings = [this] {
        // The settings of a run that could not load them are never written over the file.
        if (!AppConfig->Loaded() || AppConfig->SaveSettings()) {
            return true;
        }
        ShowError(FillText(GetLocalizedText(QStringLiteral("tvam_msg_SettingsNotSaved"),
                                            QStringLiteral("The settings could not be saved. %s")),
                           {AppConfig->Error()}));
        return false;
    };
    steps.AfterSave = [this] { AfterOptionsSaved(); };
    steps.ReloadLanguages = [] { LoadLanguageList(); };
    steps.SelectLanguage = [](const QString &name) { return SelectUILanguage(name); };
    steps.Localize = [this] { LocalizeMainWindow(); };
    RunOptionsCommand(*AppConfig, dialog, GetLanguageNames(true, false), steps);
}

void TfrmMain::ApplyOptions(int graphicRes)
{
    const TGeneralOptions &general = AppConfig->GeneralOptions();
    TBrailleOptions &braille = AppConfig->BrailleOptions();
    const QSize page
        = BraillePageSizeFromProfile(EmbosserProfileFile(), QSize(braille.CPL, braille.LPP));
    braille.CPL = page.width();
    braille.LPP = page.height();
    // Dictionaries not loaded yet are loaded from the new settings on first use.
    if (fSpellDictionariesLoaded) {
        LoadSpellDictionaries();
    }
    txtTransBar->hide();
    if (MenuItem(QStringLiteral("mnuTranslationBar"))->isChecked()) {
        txtTransBar->setFixedHeight(TranslationBarHeight(general.TranslationBarMode));
        txtTransBar->show();
    }
    multiEditors->SetReadObjectDetail(general.ReadObjectDetail);
    braillePaper = {braille.CPL, braille.LPP};
    translator->SetGraphicRes(graphicRes);
    SetUpMathReader();
    SetupFindSixKeyMode(GetActiveEditor());
    int resolution = graphicRes;
    AppConfig->TactileOptions().MaxWidth
        = GraphicMaxWidthFromProfile(EmbosserProfileFile(), resolution);
    translator->SetGraphicRes(resolution);
    multiEditors->SetSixKeyMode(general.SixKeyMode);
    // The encoding converters write the encodings the settings now name.
    fActions.tvbBrailleConverter1->SetDisFile(braille.UnicodeEncoding);
    fActions.tvbBrailleConverter2->SetDisFile(braille.AsciiEncoding);
}

void TfrmMain::AfterOptionsSaved()
{
    BuildTranslationTablesMenu();
    if (TSRichViewEditor *editor = GetActiveEditor()) {
        const bool print = editor->DocType() == dtPrintRich || editor->DocType() == dtPrintText;
        editor->SetSpellChecker(
            print && AppConfig->GeneralOptions().LiveCheckSpelling ? SpellChecker() : nullptr);
    }
}

void TfrmMain::ShowItemPropertiesDialog(TrvAction *sender, QTextEdit *editor, const TRVData &data,
                                        int itemNo, bool &doDefault)
{
    Q_UNUSED(sender);
    if (!fActions.tvbItemProp->Dialogs().ShowItemPropertiesDialog(editor, data, itemNo)) {
        doDefault = false;
    }
}
