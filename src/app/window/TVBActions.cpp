#include "app/window/TVBActions.h"

#include "app/edit/EquationConversion.h"
#include "app/edit/TableCommands.h"
#include "app/translate/MusicActions.h"
#include "dialogs/format/DlgBackground.h"
#include "dialogs/format/DlgBulletNumbering.h"
#include "dialogs/format/DlgFont.h"
#include "dialogs/format/DlgInsPic.h"
#include "dialogs/format/DlgInsSymbol.h"
#include "dialogs/format/DlgInsTable.h"
#include "dialogs/format/DlgItemList.h"
#include "dialogs/format/DlgParaBorderBkg.h"
#include "dialogs/format/DlgParagraph.h"
#include "dialogs/format/DlgPasteSpecial.h"
#include "dialogs/format/DlgStyles.h"
#include "dialogs/mathmusic/DlgScoreInfo.h"
#include "editor/embossing/DlgBraillePrint.h"
#include "editor/embossing/EmbosserProfile.h"
#include "editor/print/DlgPageSetup.h"
#include "editor/print/DlgPrint.h"
#include "editor/print/PaperSources.h"
#include "editor/search/DlgFindReplace.h"
#include "editor/search/DlgGoto.h"
#include "editor/tabs/TabEditor.h"
#include "platform/audio/PlaySineWave.h"
#include "platform/math/MathEquation.h"
#include "platform/mathcat/MathService.h"
#include "platform/os/TextFill.h"
#include "platform/richview/actions/RVActionTexts.h"
#include "platform/richview/actions/RVActionUI.h"
#include "platform/richview/actions/RVFileFormatRegistry.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "platform/richview/view/SRichViewEdit.h"
#include "settings/AppConfig.h"
#include "settings/RVALocalize.h"
#include "translation/BrailleConverter.h"
#include "translation/DocMarkers.h"
#include "translation/MusicBraille.h"
#include "translation/MusicImport.h"
#include "translation/QtgGraphic.h"

#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPrintEngine>
#include <QPrinter>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTextEdit>
#include <cmath>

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

namespace {

// Rich-text action messages of the search boxes.
enum {
    msgSearchComplete = 367,
    msgSearchNotFound = 368,
    msgOneReplaced = 369,
    msgNReplaced = 370,
    msgContinueFromStart = 371,
    msgContinueFromEnd = 372,
};

// The kind of six-key typing: off, Braille ASCII or Unicode Braille.
int SixKeyClass(int mode)
{
    if (mode == 1 || mode == 3) {
        return 1;
    }
    return mode == 2 || mode == 4 ? 2 : 0;
}

TEditorDocType DocTypeOf(const QTextEdit *editor)
{
    const auto *document = qobject_cast<const TSRichViewEditor *>(editor);
    return document ? document->DocType() : dtPrintRich;
}

// The kind name of an object search ("Picture"), for the boxes and the spoken result.
QString FindWhatName(int findWhat)
{
    switch (findWhat) {
    case fwPicture:
        return GetLocalizedText(QStringLiteral("tvam_finddlg_Picture"), QStringLiteral("Picture"));
    case fwEquation:
        return GetLocalizedText(QStringLiteral("tvam_finddlg_Math"), QStringLiteral("Equation"));
    case fwMusic:
        return GetLocalizedText(QStringLiteral("tvam_finddlg_Music"), QStringLiteral("Music"));
    default:
        return QString();
    }
}

// What the dialog searches when it opens: the kind of the object at the caret (one object
// selected, or the item the caret is in).
int FindWhatAtCaret(TSRichViewEdit *editor)
{
    const QTextCursor cursor = editor->textCursor();
    int style = 0;
    if (cursor.selectionEnd() - cursor.selectionStart() == 1 && editor->Document()) {
        const TRVLocation where = ObjectAt(editor, cursor.selectionStart());
        style = where.Data.GetItemStyle(where.Pos.ItemNo);
    } else if (TRVInnerEditor *top = editor->TopLevelEditor()) {
        style = top->Data().GetItemStyle(top->CurItemNo());
    }
    switch (style) {
    case rvsMusic:
        return fwMusic;
    case rvsEquation:
        return fwEquation;
    case rvsPicture:
        return fwPicture;
    default:
        return fwText;
    }
}

// A closed search dialog gives the keyboard back to the document it worked on.
void ReturnToDocument(QTextEdit *editor)
{
    if (editor) {
        editor->window()->activateWindow();
        editor->setFocus();
    }
}

} // namespace

TTVBActionFind::TTVBActionFind(QObject *parent, TRVAControlPanel *panel)
    : TrvAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_Find"), QStringLiteral("&Find..."),
                  QStringLiteral("Find|Finds text or an object in the document"));
}

QTextEdit *TTVBActionFind::Editor() const
{
    return rve.data();
}

void TTVBActionFind::SetEditor(QTextEdit *editor)
{
    rve = editor;
}

void TTVBActionFind::SetSixKeyMode(int mode)
{
    if (SixKeyClass(mode) != SixKeyClass(fSixKeyMode)) {
        fFindText.clear();
        fReplaceText.clear();
    }
    fSixKeyMode = mode;
}

void TTVBActionFind::UpdateTarget(QTextEdit *target)
{
    setEnabled(BaseEnabled() && target);
}

void TTVBActionFind::ExecuteTarget(QTextEdit *target)
{
    auto *editor = qobject_cast<TSRichViewEdit *>(target);
    if (!editor || findReplaceDlg) {
        return;
    }
    if (ActionList()) {
        ActionList()->SetState(TRVActionList::asSuspended);
    }
    rve = editor;
    auto *dialog = new TFindReplaceDialog(this);
    findReplaceDlg = dialog;
    dialog->SetOnClose([this](QObject *) { DialogClosed(); });
    dialog->SetOnFind([this](QObject *sender) { DialogFind(sender); });
    dialog->SetOnReplace([this](QObject *sender) { DoReplace(sender); });
    dialog->SetShowReplaceText(fShowReplaceText);
    dialog->SetSixKeyMode(fSixKeyMode);
    dialog->SetFindWhat(FindWhatAtCaret(editor));
    QString text = fFindText;
    const QTextCursor cursor = editor->textCursor();
    if (dialog->FindWhat() == fwText && cursor.hasSelection()) {
        const QString selected = cursor.selectedText();
        if (!selected.contains(QChar::ParagraphSeparator)) {
            text = selected;
        }
    }
    dialog->SetFindText(text);
    dialog->SetReplaceText(fReplaceText);
    dialog->Execute(DialogOwner(editor));
}

void TTVBActionFind::DialogClosed()
{
    TFindReplaceDialog *dialog = findReplaceDlg.data();
    if (!dialog) {
        return;
    }
    fFindText = dialog->FindText();
    fFindWhat = dialog->FindWhat();
    fOptions = dialog->Options();
    fReplaceText = dialog->ReplaceText();
    if (ActionList()) {
        ActionList()->SetState(TRVActionList::asNormal);
    }
    findReplaceDlg = nullptr;
    dialog->deleteLater();
    ReturnToDocument(rve);
}

void TTVBActionFind::DialogFind(QObject *sender)
{
    if (!findReplaceDlg || !rve) {
        return;
    }
    TFindOptions options = findReplaceDlg->Options();
    if (FindButtonTag(sender) == 1) {
        options &= ~frDown;
    } else {
        options |= frDown;
    }
    DoFind(findReplaceDlg->FindText(), options);
}

QWidget *TTVBActionFind::BoxOwner() const
{
    if (findReplaceDlg && findReplaceDlg->Form()) {
        return findReplaceDlg->Form();
    }
    return DialogOwner(rve);
}

bool TTVBActionFind::Ask(const QString &text)
{
    return ControlPanel()
           && ControlPanel()->UI().MessageBox(BoxOwner(), text,
                                              GetLocalizedMessage(msgSearchComplete),
                                              rvmbYesNo | rvmbIconQuestion)
                  == rvmrYes;
}

void TTVBActionFind::Inform(const QString &text)
{
    if (ControlPanel()) {
        ControlPanel()->UI().MessageBox(BoxOwner(), text, GetLocalizedMessage(msgSearchComplete),
                                        rvmbOK | rvmbIconInformation);
    }
}

bool TTVBActionFind::DoFind(const QString &text, TFindOptions options)
{
    auto *editor = qobject_cast<TSRichViewEdit *>(rve.data());
    if (!editor || text.isEmpty()) {
        return false;
    }
    TDocumentSearch search(editor, DocTypeOf(editor));
    const int scope = ControlPanel() ? ControlPanel()->SearchScope() : 0;
    const TDocumentSearch::TResult result = search.Find(text, options, scope, [this](bool down) {
        return Ask(GetLocalizedMessage(down ? msgContinueFromStart : msgContinueFromEnd));
    });
    const int findWhat = FindWhatOfToken(text);
    if (result == TDocumentSearch::srFound) {
        editor->ScrollToCaret();
        if (fOnFoundText) {
            // An object is told by its kind's name, never by its reserved search text.
            fOnFoundText(this, editor, findWhat == fwText ? text : FindWhatName(findWhat));
        }
        return true;
    }
    if (result == TDocumentSearch::srNotFound) {
        Inform(findWhat == fwText
                   ? FillText(GetLocalizedMessage(msgSearchNotFound), {text})
                   : FillText(GetLocalizedText(QStringLiteral("tvam_finddlg_Notfound"),
                                               QStringLiteral("%s not found.")),
                              {FindWhatName(findWhat)}));
    }
    return false;
}

QString TTVBActionFind::ReplaceAllSummary(int count) const
{
    if (count == 1) {
        return GetLocalizedMessage(msgOneReplaced);
    }
    return FillText(GetLocalizedMessage(msgNReplaced), {QString::number(count)});
}

void TTVBActionFind::DoReplace(QObject *sender)
{
    auto *editor = qobject_cast<TSRichViewEdit *>(rve.data());
    if (!editor || !findReplaceDlg) {
        return;
    }
    const bool all = FindButtonTag(sender) == 1;
    const TFindOptions options = (findReplaceDlg->Options() & ~(frReplace | frReplaceAll))
                                 | (all ? frReplaceAll : frReplace);
    const QString text = findReplaceDlg->FindText();
    const QString replacement = findReplaceDlg->ReplaceText();
    fFindText = text;
    const bool down = options & frDown;
    if (!all) {
        // One Replace finds the next occurrence and replaces it.
        if (!DoFind(text, options) || !rve) {
            return;
        }
        TDocumentSearch search(editor, DocTypeOf(editor));
        if (search.SelectionMatches(text, options)) {
            if (fOnReplaceText) {
                fOnReplaceText(this, editor, replacement);
            }
            search.ReplaceSelection(replacement, down);
        }
        return;
    }
    if (fOnReplaceAllStart) {
        fOnReplaceAllStart(this, editor);
    }
    TDocumentSearch search(editor, DocTypeOf(editor));
    const int scope = ControlPanel() ? ControlPanel()->SearchScope() : 0;
    TDocumentSearch::TReplaceAllResult result;
    {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        result = search.ReplaceAll(text, replacement, options, scope, [&](int count, bool down) {
            QGuiApplication::restoreOverrideCursor();
            QString question
                = GetLocalizedMessage(down ? msgContinueFromStart : msgContinueFromEnd);
            if (fShowReplaceAllSummary) {
                question = ReplaceAllSummary(count) + QLatin1Char('\r') + question;
            }
            const bool yes = Ask(question);
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            return yes;
        });
        QGuiApplication::restoreOverrideCursor();
    }
    if (fOnReplaceAllEnd && rve) {
        fOnReplaceAllEnd(this, editor);
    }
    if (!result.Declined && fShowReplaceAllSummary) {
        Inform(ReplaceAllSummary(result.Count));
    }
}

TTVBActionFindNext::TTVBActionFindNext(QObject *parent, TRVAControlPanel *panel)
    : TrvAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_FindNext"), QStringLiteral("Find &Next"),
                  QStringLiteral("Find Next|Finds the next place of the last search"));
}

TTVBActionFind *TTVBActionFindNext::ActionFind() const
{
    return FindLinked(fActionFind, parent());
}

void TTVBActionFindNext::Repeat(QTextEdit *target, bool down)
{
    TTVBActionFind *find = ActionFind();
    if (!find) {
        return;
    }
    const int findWhat = find->FindWhat();
    const QString text
        = findWhat >= fwPicture && findWhat <= fwMusic ? FindToken(findWhat) : find->FindText();
    if (text.isEmpty()) {
        return; // nothing searched yet: no empty search
    }
    // The search runs in the document the user is in.
    if (qobject_cast<TSRichViewEdit *>(target)) {
        find->SetEditor(target);
    }
    const TFindOptions options = down ? (find->Options() | frDown) : (find->Options() & ~frDown);
    find->DoFind(text, options);
}

void TTVBActionFindNext::ExecuteTarget(QTextEdit *target)
{
    Repeat(target, true);
}

TTVBActionFindPrevious::TTVBActionFindPrevious(QObject *parent, TRVAControlPanel *panel)
    : TTVBActionFindNext(parent, panel)
{
    SetCaptionKey(QStringLiteral("tvam_act_FindPrevious"), QStringLiteral("Find &Previous"),
                  QStringLiteral("Find Previous|Finds the previous place of the last search"));
}

void TTVBActionFindPrevious::ExecuteTarget(QTextEdit *target)
{
    Repeat(target, false);
}

TTVBActionReplace::TTVBActionReplace(QObject *parent, TRVAControlPanel *panel)
    : TTVBActionFind(parent, panel)
{
    SetCaptionKey(QStringLiteral("rvam_act_Replace"), QStringLiteral("R&eplace..."),
                  QStringLiteral("Replace|Finds text or objects and replaces them"));
    fShowReplaceText = true;
}

TTVBActionInsertMusicXML::TTVBActionInsertMusicXML(QObject *parent, TRVAControlPanel *panel)
    : TrvActionInsertFile(parent, panel)
{
    SetCaptionKey(QStringLiteral("tvam_act_InsertMusicXML"), QStringLiteral("&Music..."),
                  QStringLiteral("Insert music|Inserts a score from a MusicXML file"));
}

void TTVBActionInsertMusicXML::ExecuteTarget(QTextEdit *target)
{
    auto *editor = qobject_cast<TSRichViewEditor *>(ControlPanel()->RootEditor(target));
    if (!editor || editor->ReadOnly()) {
        return;
    }
    TRVFileDialogRequest request;
    request.Owner = DialogOwner(target);
    request.Title = StripMenuCaption(
        GetLocalizedText(QStringLiteral("tvam_act_InsertMusicXML"), QStringLiteral("&Music...")));
    request.Filters = ParseCustomFilter(
        GetLocalizedText(QStringLiteral("tvam_flt_MusicXML"),
                         QStringLiteral("Scores (*.musicxml;*.xml;*.mxl;*.mscz;*.mscx;*.mid;"
                                        "*.midi;*.mei)|*.musicxml;*.xml;*.mxl;*.mscz;*.mscx;"
                                        "*.mid;*.midi;*.mei")),
        0);
    request.InitialDir = InitialDir();
    QString fileName;
    int filterIndex = 1;
    const bool chosen = ControlPanel()->UI().ChooseFile(request, fileName, filterIndex);
    // The document takes the keyboard back, also where no window manager returns it.
    editor->activateWindow();
    editor->setFocus();
    if (chosen) {
        InsertScore(editor, fileName);
    }
}

bool TTVBActionInsertMusicXML::InsertScore(TSRichViewEditor *editor, const QString &fileName)
{
    TTVBMusicItemInfo item;
    item.Text = QFileInfo(fileName).fileName();
    const int result = LoadMusicFromFile(item, fileName, fMuseScoreApp);
    if (result != mirLoaded) {
        const QString key = result == mirNoConverter ? QStringLiteral("tvam_msg_CannotRunMuseScore")
                            : result == mirNoOutput
                                ? QStringLiteral("tvam_msg_InvalidMuseScoreParams")
                                : QStringLiteral("tvam_msg_InvalidMusicXML");
        const QString english
            = result == mirNoConverter
                  ? QStringLiteral("This score is converted by the notation program MuseScore 3 "
                                   "(mscore3), which was not found. Install MuseScore 3 or set its "
                                   "path in the options.")
              : result == mirNoOutput
                  ? QStringLiteral("MuseScore 3 did not convert the score into MusicXML.")
                  : QStringLiteral("The file holds no MusicXML score.");
        ControlPanel()->UI().MessageBox(
            DialogOwner(editor), GetLocalizedText(key, english),
            GetLocalizedText(QStringLiteral("tvam_msg_Error"), QStringLiteral("Error")),
            rvmbOK | rvmbIconError);
        return false;
    }
    SetInitialDir(QFileInfo(fileName).absolutePath());
    const bool braille = editor->DocType() == dtBrailleRich;
    item.Hidden = braille && !editor->ShowHiddenObjects();
    if (!editor->InsertItem(item) || !braille) {
        return true;
    }
    // The score's Braille follows it from a paragraph of its own, in the same undo step.
    QTextCursor cursor = editor->textCursor();
    cursor.joinPreviousEditBlock();
    cursor.insertBlock();
    cursor.endEditBlock();
    editor->setTextCursor(cursor);
    const TBrailleOptions options = AppConfig ? AppConfig->BrailleOptions() : TBrailleOptions();
    InsertMusicBrailleText(*editor,
                           MusicItemToBraille(item, options.DefaultCode, options.OutputCode), true);
    return true;
}

TTVBActionInsertPicture::TTVBActionInsertPicture(QObject *parent, TRVAControlPanel *panel)
    : TrvActionInsertPicture(parent, panel)
{}

void TTVBActionInsertPicture::ExecuteTarget(QTextEdit *target)
{
    auto *editor = qobject_cast<TSRichViewEditor *>(target);
    QString fileName;
    if (!editor || editor->ReadOnly() || !ChooseFile(target, fileName)) {
        return;
    }
    InsertFile(editor, fileName);
}

bool TTVBActionInsertPicture::InsertFile(TSRichViewEditor *editor, const QString &fileName)
{
    QImage oneBit;
    const bool qtgFile = fileName.endsWith(QLatin1String(".qtg"), Qt::CaseInsensitive);
    if (qtgFile) {
        TQtgGraphic qtg;
        if (!qtg.QtgToBitmap(fileName, oneBit)) {
            ControlPanel()->UI().MessageBox(
                DialogOwner(editor), qtg.Error(),
                RVActionText(QStringLiteral("rvam_err_Title"), QStringLiteral("Error")),
                rvmbOK | rvmbIconWarning);
            return false;
        }
    } else {
        TPicture picture;
        if (!LoadPicture(editor, fileName, picture)) {
            return false;
        }
        if (picture.Image.width() > fMaxWidth || picture.Image.height() > fMaxHeight) {
            ControlPanel()->UI().MessageBox(
                DialogOwner(editor),
                FillText(GetLocalizedText(QStringLiteral("tvam_msg_ImageTooBig"),
                                          QStringLiteral("The picture is too big for a tactile "
                                                         "graphic: it may be at most %d pixels "
                                                         "wide and %d pixels high.")),
                         {QString::number(fMaxWidth), QString::number(fMaxHeight)}),
                RVActionText(QStringLiteral("rvam_src_Complete"), QStringLiteral("Search")),
                rvmbOK | rvmbIconWarning);
            return false;
        }
        TfrmInsertPicture dialog(DialogOwner(editor));
        dialog.SetPicture(picture.Image);
        if (dialog.exec() != QDialog::Accepted) {
            return false;
        }
        oneBit = dialog.AfterImage();
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    TTVBGraphicItemInfo item(TactileDotPicture(oneBit, fGraphicRes), VAlign());
    item.GraphicRes = std::clamp(fGraphicRes, 0, 2);
    if (qtgFile) {
        item.AltText = QFileInfo(fileName).fileName();
    }
    item.TextStyleNo = editor->Document()->TextStyleOfFormat(editor->currentCharFormat());
    const bool inserted = editor->InsertItem(item);
    QGuiApplication::restoreOverrideCursor();
    editor->ensureCursorVisible();
    return inserted;
}

TTVBActionInsertPageNumber::TTVBActionInsertPageNumber(QObject *parent, TRVAControlPanel *panel)
    : TrvActionInsertPageNumber(parent, panel)
{}

TTVBActionInsertPageCount::TTVBActionInsertPageCount(QObject *parent, TRVAControlPanel *panel)
    : TrvActionInsertPageCount(parent, panel)
{}

TTVBActionBrailleConverter::TTVBActionBrailleConverter(QObject *parent, TRVAControlPanel *panel)
    : TrvActionCopy(parent, panel)
{}

bool BrailleConverterOffered(const QString &selection, int tag)
{
    for (const QChar c : selection) {
        switch (c.unicode()) {
        case u'\t':
        case u'\n':
        case u'\f':
        case u'\r':
        case u' ':
        case 0x2028: // a line break inside a paragraph, as a selection's text holds it
        case 0x2029: // a paragraph end, likewise
        case 0xFFFC: // a picture, equation or other object: not text
            continue;
        default:
            break;
        }
        // U+27FF, just below the Braille block, counts as Unicode Braille too.
        const bool unicodeBraille = c.unicode() >= 0x27FF;
        if (unicodeBraille == (tag == 0)) {
            return false;
        }
    }
    return true;
}

void TTVBActionBrailleConverter::UpdateTarget(QTextEdit *target)
{
    TrvActionCopy::UpdateTarget(target);
    if (isEnabled()) {
        setEnabled(BrailleConverterOffered(target->textCursor().selectedText(), fTag));
    }
}

void TTVBActionBrailleConverter::ExecuteTarget(QTextEdit *target)
{
    auto *paged = qobject_cast<TSRichViewEdit *>(target);
    TRVInnerEditor *editor = paged ? paged->TopLevelEditor() : nullptr;
    TRVDocument *document = DocumentOf(target);
    if (!editor || !document || !editor->SelectionExists()) {
        return;
    }
    int firstItem = -1;
    int firstOffs = 0;
    int lastItem = -1;
    int lastOffs = 0;
    editor->GetSelectionBounds(firstItem, firstOffs, lastItem, lastOffs, true);
    TLouisTranslator translator;
    {
        TRVUndoGroup undo(editor->Data(), firstItem);
        TRVData data = editor->Data();
        for (int itemNo = firstItem; itemNo <= lastItem; ++itemNo) {
            if (data.GetItemStyle(itemNo) < 0) {
                continue; // pictures, equations, music and breaks stay as they are
            }
            const QString converted = translator.TranslateText(data.GetItemText(itemNo),
                                                               cdToBraille, fBrailleCode, fDisFile);
            // A table that cannot be read gives no text: the item keeps its own.
            if (!converted.isEmpty()) {
                data.SetItemText(itemNo, converted);
            }
        }
        editor->SetSelectionBounds(firstItem,
                                   std::clamp(firstOffs, data.GetOffsBeforeItem(firstItem),
                                              data.GetOffsAfterItem(firstItem)),
                                   lastItem,
                                   std::clamp(lastOffs, data.GetOffsBeforeItem(lastItem),
                                              data.GetOffsAfterItem(lastItem)));
        TRVFontProperties font;
        font.Font.FontName = fFontName;
        font.Set(rvfiFontName);
        RVApplyFontProperties(target, font);
    }
    editor->SetSelectionBounds(firstItem, firstOffs, lastItem, lastOffs);
}

TTVBActionPageSetup::TTVBActionPageSetup(QObject *parent, TRVAControlPanel *panel)
    : TsrvActionPageSetup(parent, panel)
{}

void TTVBActionPageSetup::ExecuteTarget(QTextEdit *target)
{
    auto *paged = qobject_cast<TSRichViewEdit *>(ControlPanel()->RootEditor(target));
    if (!paged || paged->ReadOnly()) {
        return;
    }
    TfrmPageSetup dialog(paged->window());
    dialog.Init(paged, {kPageFormatA4, kPageFormatA5, kPageFormatLetter, kPageFormatLegal});
    if (dialog.exec() == QDialog::Accepted && !paged->ReadOnly()) {
        dialog.Apply(paged);
        paged->setFocus();
    }
}

TTVBActionPrint::TTVBActionPrint(QObject *parent, TRVAControlPanel *panel)
    : TrvActionPrint(parent, panel)
{}

void ApplyInkPaperSource(QPrinter &printer)
{
    const QString source = InkPrinterSettings().PaperSource;
    QPrintEngine *engine = printer.printEngine();
    if (source.isEmpty() || !engine) {
        return;
    }
    // Qt's CUPS print engine takes queue options as name and value pairs under this key.
    const auto cupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
    QStringList options = engine->property(cupsOptions).toStringList();
    const qsizetype at = options.indexOf(QStringLiteral("media-source"));
    if (at >= 0 && at % 2 == 0 && at + 1 < options.size()) {
        options[at + 1] = source;
    } else {
        options << QStringLiteral("media-source") << source;
    }
    engine->setProperty(cupsOptions, options);
}

void TTVBActionPrint::ExecuteTarget(QTextEdit *target)
{
    const int pages = PageCountOf(ControlPanel()->RootEditor(target));
    if (pages < 1) {
        ControlPanel()->UI().Beep();
        return;
    }
    QPrinter printer;
    if (!ControlPanel()->UI().SetUpPrinter(DialogOwner(target), printer, 1, pages)) {
        return;
    }
    ApplyInkPaperSource(printer);
    if (printer.printRange() == QPrinter::PageRange) {
        PrintDocument(target, printer, printer.fromPage(), printer.toPage());
    } else {
        PrintDocument(target, printer);
    }
}

TTVBActionPrintBraille::TTVBActionPrintBraille(QObject *parent, TRVAControlPanel *panel)
    : TrvCustomPrintAction(parent, panel)
{}

void TTVBActionPrintBraille::ExecuteTarget(QTextEdit *target)
{
    fToPrinter = false;
    fError.clear();
    auto *editor = qobject_cast<TSRichViewEditor *>(target);
    if (!editor) {
        editor = qobject_cast<TSRichViewEditor *>(ControlPanel()->RootEditor(target));
    }
    if (!editor) {
        return;
    }
    const int pages = std::max(editor->EmbossPageCount(), 1);
    TfrmBraillePrint dialog(EmbosserProfileFile(), nullptr);
    dialog.SetFirstPage(1);
    dialog.SetLastPage(pages);
    dialog.SetFromPage(1);
    dialog.SetToPage(pages);
    const bool selection = editor->TopLevelEditor() && editor->TopLevelEditor()->SelectionExists();
    dialog.radSelection->setVisible(selection);
    const int result = dialog.Execute();
    fError = dialog.SaveError();
    if (result == TfrmBraillePrint::mrToPrinter || (result == 1 && dialog.UsePrinterDriver())) {
        fToPrinter = true;
        return;
    }
    if (result != 1) {
        return;
    }
    int fromPage = 0;
    int toPage = 0;
    const TPrintRange range = dialog.PrintRange();
    if (range == prPageNums) {
        fromPage = dialog.FromPage();
        toPage = dialog.ToPage();
    }
    const bool selectionOnly = range == prSelection;
    const bool done
        = dialog.PrintToFile()
              ? editor->PrintBrailleText(dialog.FileToPrint(), Title(), fUseImageRes, fromPage,
                                         toPage, selectionOnly, dialog.Copies(), dialog.Collate())
              : editor->PrintBrailleText(Title(), fUseImageRes, fromPage, toPage, selectionOnly,
                                         dialog.Copies(), dialog.Collate());
    if (!done) {
        fError = fError.isEmpty() ? editor->Error() : fError + QLatin1Char('\n') + editor->Error();
    }
}

bool TTVBActionUI::SetUpPrinter(QWidget *owner, QPrinter &printer, int firstPage, int lastPage)
{
    Q_UNUSED(owner);
    TfrmPrint dialog;
    dialog.SetFirstPage(firstPage);
    dialog.SetLastPage(lastPage);
    dialog.SetFromPage(firstPage);
    dialog.SetToPage(lastPage);
    dialog.SelectPrinter(printer.printerName());
    if (!dialog.Execute()) {
        return false;
    }
    printer.setPrinterName(dialog.PrinterName());
    if (dialog.PrintRange() == prPageNums) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(dialog.FromPage(), dialog.ToPage());
    } else {
        printer.setPrintRange(QPrinter::AllPages);
    }
    printer.setCopyCount(dialog.Copies());
    printer.setCollateCopies(dialog.Collate());
    return true;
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
    return ApplyTableLayout(table, Layout());
}

TTableLayout TTVBActionTableAsRowList::Layout() const
{
    return tlRowList;
}

TTableLayout TTVBActionTableAsCellList::Layout() const
{
    return tlCellList;
}

TTableLayout TTVBActionTableAsColumn::Layout() const
{
    return tlColumns;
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
    SetCaptionKey(QStringLiteral("tvam_act_NavMode"), QStringLiteral("Na&vigation mode"),
                  QStringLiteral(
                      "Navigation mode|Reads and explores the equation or the score at the caret"));
}

const TTVBActionNavMode::TNavDialogEvent *
TTVBActionNavMode::DialogFor(QTextEdit *target, TRVData &data, int &itemNo) const
{
    itemNo = -1;
    if (!target) {
        return nullptr;
    }
    data = RVCurrentObjectItem(target, itemNo);
    if (!data.IsValid() || itemNo < 0) {
        return nullptr;
    }
    const TNavDialogEvent *dialog = nullptr;
    switch (data.GetItemStyle(itemNo)) {
    case rvsMusic:
        dialog = &fMusicNavDialog;
        break;
    case rvsEquation:
        dialog = &fEquationDialog;
        break;
    default:
        break;
    }
    return dialog && *dialog ? dialog : nullptr;
}

void TTVBActionNavMode::UpdateTarget(QTextEdit *target)
{
    TRVData data;
    int itemNo = -1;
    setEnabled(BaseEnabled() && DialogFor(target, data, itemNo));
}

void TTVBActionNavMode::ExecuteTarget(QTextEdit *target)
{
    TRVData data;
    int itemNo = -1;
    if (const TNavDialogEvent *dialog = DialogFor(target, data, itemNo)) {
        (*dialog)(this, data, itemNo);
    }
}

namespace {

// Whether clipboard text can become an equation: the math service is installed.
bool EquationsAvailable()
{
    const TMathService &service = TMathService::Shared();
    return QFileInfo(service.ScriptPath()).isFile()
           && !QStandardPaths::findExecutable(service.NodeProgram()).isEmpty();
}

// LaTeX or MathML from the clipboard as a display equation in the caret's colour and size.
bool PasteEquation(QTextEdit *editor)
{
    TRVDocument *document = TrvAction::DocumentOf(editor);
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    auto *paged = qobject_cast<TSRichViewEdit *>(editor);
    if (!document || !paged || !data || !data->hasText()) {
        return false;
    }
    QString text = data->text().trimmed();
    TMathEquation equation;
    bool read = false;
    if (text.startsWith(QLatin1String("<"))) {
        read = equation.FromMathML(text);
    } else {
        // LaTeX as it is written in running text: between dollar signs or brackets.
        for (const auto &[open, close] : {std::pair{"$$", "$$"}, std::pair{"$", "$"},
                                          std::pair{"\\[", "\\]"}, std::pair{"\\(", "\\)"}}) {
            const QLatin1String o(open);
            const QLatin1String c(close);
            if (text.size() > o.size() + c.size() && text.startsWith(o) && text.endsWith(c)) {
                text = text.mid(o.size(), text.size() - o.size() - c.size());
                break;
            }
        }
        read = equation.FromLatexSingleline(text);
    }
    const QString latex = read ? equation.AsLatex(true) : QString();
    if (latex.isEmpty()) {
        return false;
    }
    const TFontInfo &font
        = document->Style().TextStyle(document->TextStyleOfFormat(editor->currentCharFormat()));
    TRVMathItemInfo item;
    item.LaTeX = latex;
    item.DisplayInline = false;
    item.TextColor = font.Color;
    item.FontSizeDouble = int(std::lround(font.Size * 2));
    item.FontName = QStringLiteral("Cambria Math");
    item.TextStyleNo = document->TextStyleOfFormat(editor->currentCharFormat());
    return paged->InsertItem(item);
}

} // namespace

TTVBActionPasteSpecial::TTVBActionPasteSpecial(QObject *parent, TRVAControlPanel *panel)
    : TrvActionPasteSpecial(parent, panel)
{
    SetOnDialog([this](TrvAction *, QTextEdit *editor) {
        const QList<int> kinds
            = RVPasteKinds(QGuiApplication::clipboard()->mimeData(), EquationsAvailable());
        // Nothing the document can take: no dialog at all.
        if (kinds.isEmpty()) {
            return false;
        }
        TfrmPasteSpecial dialog(DialogOwner(editor));
        // The model pastes fragments with their own styles: there is no style choice to offer.
        dialog.Init(GetLocalizedMessage(340), kinds, false);
        if (dialog.exec() != QDialog::Accepted) {
            return false;
        }
        PasteKind = dialog.SelectedKind();
        return true;
    });
    SetOnCustomPaste([](TrvAction *, QTextEdit *editor, int kind) {
        if (kind == rvpkEquation) {
            PasteEquation(editor);
        }
    });
}

TTVBActionInsertCaption::TTVBActionInsertCaption(QObject *parent, TRVAControlPanel *panel)
    : TrvActionInsertCaption(parent, panel)
{
    SetOnDialog([this](TrvAction *, QTextEdit *editor) { return RunCaptionDialog(editor); });
}

TTVBActionInsertHyperlink::TTVBActionInsertHyperlink(QObject *parent, TRVAControlPanel *panel)
    : TrvActionInsertHyperlink(parent, panel)
{
    SetOnDialog([this](TrvAction *, QTextEdit *editor) { return RunHyperlinkDialog(editor); });
}

TTVBActionInsertBookmark::TTVBActionInsertBookmark(QObject *parent, TRVAControlPanel *panel)
    : TrvActionBookmarks(parent, panel)
{
    SetOnDialog([this](TrvAction *, QTextEdit *editor) { return RunBookmarkDialog(editor); });
}

TTVBActionInsertSymbol::TTVBActionInsertSymbol(QObject *parent, TRVAControlPanel *panel)
    : TrvActionInsertSymbol(parent, panel)
{
    // The dialog starts on the last code and font; OK keeps its choice for the next time.
    SetOnDialog([this](TrvAction *, QTextEdit *editor) {
        TfrmInsSymbol dialog(DialogOwner(editor));
        dialog.Init(CharCode(), FontName());
        if (dialog.exec() != TfrmInsSymbol::mrInsert) {
            return false;
        }
        char32_t code = 0;
        QString font;
        dialog.GetInfo(code, font);
        SetCharCode(code);
        SetFontName(font);
        return true;
    });
}

TTVBActionInsertEquation::TTVBActionInsertEquation(QObject *parent, TRVAControlPanel *panel)
    : TrvActionInsertEquation(parent, panel)
{}

void TTVBActionInsertEquation::ExecuteTarget(QTextEdit *target)
{
    if (UserInterface() && fOnInsert && target) {
        fOnInsert(target);
    }
}

namespace {

// The background dialog over the document's background; OK writes what the user changed as
// one undo step, and nothing when nothing changed.
bool RunBackgroundDialog(QTextEdit *editor)
{
    TRVDocument *document = TrvAction::DocumentOf(editor);
    if (!document) {
        return false;
    }
    TfrmBackground dialog(TrvAction::DialogOwner(editor));
    dialog.Init(document->Background(), document->Style().Color);
    if (dialog.exec() != QDialog::Accepted || !dialog.Changed() || editor->isReadOnly()) {
        return false;
    }
    document->ChangeBackground(dialog.Result());
    return true;
}

} // namespace

TTVBActionBackground::TTVBActionBackground(QObject *parent, TRVAControlPanel *panel)
    : TrvActionBackground(parent, panel)
{
    SetOnDialog([](TrvAction *, QTextEdit *editor) { return RunBackgroundDialog(editor); });
}

TTVBActionVAlign::TTVBActionVAlign(QObject *parent, TRVAControlPanel *panel)
    : TrvActionVAlign(parent, panel)
{}

void TTVBActionVAlign::ExecuteTarget(QTextEdit *target)
{
    RunObjectPosition(target);
}

void TTVBActionVAlign::UpdateTarget(QTextEdit *target)
{
    TRVVAlign align;
    setEnabled(CanEdit(target) && GetItemVAlign(target, align));
}

TTVBActionItemProperties::TTVBActionItemProperties(QObject *parent, TRVAControlPanel *panel)
    : TrvActionItemProperties(parent, panel)
{}

void TTVBActionItemProperties::UpdateTarget(QTextEdit *target)
{
    TrvActionItemProperties::UpdateTarget(target);
    if (isEnabled()) {
        TRVData data;
        int itemNo = -1;
        setEnabled(FindItem(target, data, itemNo) && fDialogs.HasDialog(data, itemNo));
    }
}

TTVBActionTableSplitCells::TTVBActionTableSplitCells(QObject *parent, TRVAControlPanel *panel)
    : TrvActionTableSplitCells(parent, panel)
{
    SetOnDialog([](TrvAction *, QTextEdit *editor) { return RunSplitCells(editor); });
}

TTVBActionInsertTable::TTVBActionInsertTable(QObject *parent, TRVAControlPanel *panel)
    : TrvActionInsertTable(parent, panel)
{}

void TTVBActionInsertTable::ExecuteTarget(QTextEdit *target)
{
    TInsertTableChoice choice;
    TRVAControlPanel *panel
        = ControlPanel() ? ControlPanel() : TRVAControlPanel::MainControlPanel();
    if (!RunInsertTableDialog(panel, target, RowCount, ColCount, BestWidth, choice)) {
        return;
    }
    const int remembered = BestWidth;
    if (choice.Remember) {
        RowCount = choice.Rows;
        ColCount = choice.Columns;
    }
    // The table takes a length in pixels; the command keeps it in the program unit.
    const TRVUnits program = panel ? panel->UnitsProgram() : rvuPixels;
    BestWidth = choice.BestWidth > 0 ? qRound(ConvertLength(choice.BestWidth, program, rvuPixels))
                                     : choice.BestWidth;
    InsertTable(target, choice.Rows, choice.Columns);
    BestWidth = choice.Remember ? choice.BestWidth : remembered;
}

TTVBActionTableToText::TTVBActionTableToText(QObject *parent, TRVAControlPanel *panel)
    : TrvActionTableToText(parent, panel)
{
    SetOnDialog([this](TrvAction *, QTextEdit *editor) {
        return ChooseTableTextSeparator(editor, Separator);
    });
}

TTVBActionTableSort::TTVBActionTableSort(QObject *parent, TRVAControlPanel *panel)
    : TrvActionTableSort(parent, panel)
{
    SetOnDialog([this](TrvAction *, QTextEdit *editor) {
        return RunTableSort(ControlPanel() ? ControlPanel() : TRVAControlPanel::MainControlPanel(),
                            editor);
    });
}

namespace {

TRVAControlPanel *PanelOf(const TrvAction *action)
{
    return action->ControlPanel() ? action->ControlPanel() : TRVAControlPanel::MainControlPanel();
}

TRVStyleUnits StyleUnitsOf(const QTextEdit *editor)
{
    const TRVDocument *document = TrvAction::DocumentOf(editor);
    return document ? document->Style().Units : rvstuPixels;
}

// The owner of a formatting dialog: the window that holds the editor.
QWidget *DialogOwner(QTextEdit *editor)
{
    return editor ? editor->window() : nullptr;
}

// The font dialog over the action's properties, which it replaces on OK.
bool RunFontDialog(TTVBActionFontEx &action, QTextEdit *editor)
{
    TRVAControlPanel *panel = PanelOf(&action);
    const TRVUnits fine = panel ? panel->FineUnits() : rvuPoints;
    TfrmFont dialog(DialogOwner(editor), fine, StyleUnitsOf(editor));
    dialog.State().Fill(action.Properties());
    dialog.ShowState();
    // The sample shows the selected text up to its first line end.
    const QString selected = editor ? editor->textCursor().selectedText() : QString();
    dialog.PreviewString = selected.section(QChar::ParagraphSeparator, 0, 0);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    action.Properties() = dialog.State().Read();
    if (panel && panel->UserInterface() == rvauiHTML) {
        // HTML has no vertical offset or scaling: they are reset.
        action.Properties().Font.VShift = 0;
        action.Properties().Font.CharScale = 100;
        action.Properties().Set(rvfiVShift);
        action.Properties().Set(rvfiCharScale);
    }
    return true;
}

// The border and background dialog over the action's properties, which it replaces on OK.
bool RunParaBorderDialog(TTVBActionParaBorder &action, QTextEdit *editor)
{
    TRVAControlPanel *panel = PanelOf(&action);
    const TRVUnits display = panel ? panel->UnitsDisplay() : rvuMillimeters;
    const bool pixelBorders = panel && panel->PixelBorders();
    TfrmParaBorderBkg dialog(DialogOwner(editor), FineUnitsOf(display),
                             BorderUnitsOf(display, pixelBorders), StyleUnitsOf(editor));
    dialog.State().Fill(action.Properties());
    dialog.ShowState();
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    action.Properties() = dialog.State().Read();
    return true;
}

// The paragraph dialog over the action's properties, which it replaces on OK. The tab page
// shows only when the paragraphs share their tab stops.
bool RunParagraphDialog(TTVBActionParagraph &action, QTextEdit *editor)
{
    TRVAControlPanel *panel = PanelOf(&action);
    const TRVUnits display = panel ? panel->UnitsDisplay() : rvuMillimeters;
    const bool html = panel && panel->UserInterface() == rvauiHTML;
    TfrmParagraph dialog(DialogOwner(editor), display, StyleUnitsOf(editor));
    TRVParaProperties shown = action.Properties();
    if (html) {
        shown.Set(rvpiTabs, false);
    }
    dialog.State().Fill(shown);
    dialog.ShowState();
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    action.Properties() = dialog.State().Read();
    if (html) {
        // HTML keeps no tab stops: they are all cleared.
        action.Properties().Para.Tabs.clear();
        action.Properties().Set(rvpiTabs);
    }
    return true;
}

// The bullets and numbering dialog over the lists around the selection; on OK the action's
// choice is what the dialog chose.
bool RunParaListDialog(TTVBActionParaList &action, QTextEdit *editor)
{
    const TRVDocument *document = TrvAction::DocumentOf(editor);
    if (!document) {
        return false;
    }
    TfrmBulletsNumbering dialog(DialogOwner(editor));
    dialog.State().InitStyles({&action.ModifiedTemplates(0), &action.ModifiedTemplates(1)},
                              document->Style(), TrvActionParaList::ListAtSelectionEnd(editor),
                              TrvActionParaList::ListsAroundSelection(editor));
    dialog.ShowState();
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    dialog.State().GetListStyle(action.Choice());
    return true;
}

// The styles dialog over the document's templates, which it replaces on OK as one undo step.
bool RunStylesDialog(TTVBActionStyleTemplates &action, QTextEdit *editor)
{
    TRVDocument *document = TrvAction::DocumentOf(editor);
    if (!document) {
        return false;
    }
    // The template of the text at the caret, else the one of its paragraph.
    const QTextCursor cursor = editor->textCursor();
    const TRVStyle &sheet = document->Style();
    const TFontInfo &font = sheet.TextStyle(document->TextStyleOfFormat(cursor.charFormat()));
    const TParaInfo &para = sheet.ParaStyle(document->ParaStyleOfFormat(cursor.blockFormat()));
    const int paraTemplate
        = para.StyleTemplateId >= 0 ? para.StyleTemplateId : font.ParaStyleTemplateId;
    TfrmStyles dialog(DialogOwner(editor), PanelOf(&action));
    if (action.OnFocusedItem()) {
        dialog.SetOnFocusedItem([&action](QWidget *, const TRVData &data, int itemNo) {
            action.OnFocusedItem()(data, itemNo);
        });
    }
    dialog.SetOnChoose(
        [](QWidget *owner, const QString &caption, const QString &label, const QStringList &items) {
            return TfrmItemList::Choose(owner, caption, label, items);
        });
    // Without standard templates of its own the dialog builds them from the standard table.
    const TRVStyleTemplateCollection &standard = action.StandardStyleTemplates();
    dialog.Init(sheet.StyleTemplates, sheet.Units, font.StyleTemplateId, paraTemplate,
                standard.Count() > 0 ? &standard : nullptr);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    TrvActionStyleTemplates::ApplyStyleTemplates(editor, dialog.StyleTemplates());
    return true;
}

} // namespace

TTVBActionStyleTemplates::TTVBActionStyleTemplates(QObject *parent, TRVAControlPanel *panel)
    : TrvActionStyleTemplates(parent, panel)
{
    SetOnDialog([this](TrvAction *, QTextEdit *editor) { return RunStylesDialog(*this, editor); });
}

TTVBActionFontEx::TTVBActionFontEx(QObject *parent, TRVAControlPanel *panel)
    : TrvActionFontEx(parent, panel)
{
    SetOnDialog([this](TrvAction *, QTextEdit *editor) { return RunFontDialog(*this, editor); });
}

TTVBActionParaBorder::TTVBActionParaBorder(QObject *parent, TRVAControlPanel *panel)
    : TrvActionParaBorder(parent, panel)
{
    SetOnDialog(
        [this](TrvAction *, QTextEdit *editor) { return RunParaBorderDialog(*this, editor); });
}

TTVBActionParagraph::TTVBActionParagraph(QObject *parent, TRVAControlPanel *panel)
    : TrvActionParagraph(parent, panel)
{
    SetOnDialog(
        [this](TrvAction *, QTextEdit *editor) { return RunParagraphDialog(*this, editor); });
}

TTVBActionParaList::TTVBActionParaList(QObject *parent, TRVAControlPanel *panel)
    : TrvActionParaList(parent, panel)
{
    SetOnDialog(
        [this](TrvAction *, QTextEdit *editor) { return RunParaListDialog(*this, editor); });
}

TTVBActionToEquation::TTVBActionToEquation(QObject *parent, TRVAControlPanel *panel)
    : TrvCustomEditAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("tvam_act_ToEquation"), QStringLiteral("Convert to &equation"),
                  QStringLiteral("Convert to equation|Turns the selected text into an equation"));
}

void TTVBActionToEquation::ExecuteTarget(QTextEdit *target)
{
    auto *editor = qobject_cast<TSRichViewEdit *>(target);
    if (!editor) {
        return;
    }
    int made = 0;
    if (fToneSink) {
        made = ConvertToEquations(*editor, fStartFrequency, fToneSink);
    } else {
        TPlaySineWave player;
        player.Open();
        made = ConvertToEquations(*editor, player.Frequency(), [&player](int frequency) {
            player.SetFrequency(frequency);
            player.PlaySine();
        });
    }
    if (fOnConverted) {
        fOnConverted(this, made > 0);
    }
}

TTVBActionOpenMathEditor::TTVBActionOpenMathEditor(QObject *parent, TRVAControlPanel *panel)
    : TrvActionInsertEquation(parent, panel)
{
    SetCaptionKey(QStringLiteral("tvam_act_OpenMathEditor"), QStringLiteral("&Math editor..."),
                  QStringLiteral("Math editor|Opens the equation at the caret in the math editor"));
}

void TTVBActionOpenMathEditor::ExecuteTarget(QTextEdit *target)
{
    if (fOnOpen && target) {
        fOnOpen(target);
    }
}

TTVBActionFillColor::TTVBActionFillColor(QObject *parent, TRVAControlPanel *panel)
    : TrvActionFillColor(parent, panel)
{
    SetOnDialog([this](TrvAction *, QTextEdit *editor) {
        return RunFillColor(ControlPanel() ? ControlPanel() : TRVAControlPanel::MainControlPanel(),
                            editor, AllowApplyingTo());
    });
}

TTVBActionTableProperties::TTVBActionTableProperties(QObject *parent, TRVAControlPanel *panel)
    : TrvActionTableProperties(parent, panel)
{
    SetOnDialog([this](TrvAction *, QTextEdit *editor) {
        // The program's insert-table command beside this one takes the defaults, not the
        // rich-text pack's own that the window also holds.
        auto *insertTable = this->parent() ? this->parent()->findChild<TTVBActionInsertTable *>(
                                QString(), Qt::FindDirectChildrenOnly)
                                           : nullptr;
        return RunTableProperties(ControlPanel() ? ControlPanel()
                                                 : TRVAControlPanel::MainControlPanel(),
                                  editor, insertTable);
    });
}

TTVBActionGoto::TTVBActionGoto(QObject *parent, TRVAControlPanel *panel)
    : TrvAction(parent, panel)
{
    SetCaptionKey(QStringLiteral("tvam_menu_Goto"), QStringLiteral("&Go to..."),
                  QStringLiteral("Go to|Moves to a page, a bookmark or an object"));
}

void TTVBActionGoto::UpdateTarget(QTextEdit *target)
{
    setEnabled(BaseEnabled() && target);
}

void TTVBActionGoto::ExecuteTarget(QTextEdit *target)
{
    auto *editor = qobject_cast<TSRichViewEdit *>(target);
    if (!editor || !editor->Document() || dlgGoto) {
        return;
    }
    if (ActionList()) {
        ActionList()->SetState(TRVActionList::asSuspended);
    }
    rve = editor;
    auto *dialog = new TfrmGoto(DialogOwner(editor));
    dlgGoto = dialog;
    dialog->SetOnGoTo([this](QObject *) { GoTo(); });
    dialog->SetOnChange([this](QObject *) {
        curItemNo = -1;
        curObjNo = 0;
    });
    dialog->SetOnClose([this](QObject *) { DialogClosed(); });
    dialog->cboItems->addItems(UserBookmarks(EnumCheckpoints(editor->Document()->Body())));
    curItemNo = -1;
    curObjNo = 0;
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    dialog->edtObjectNo->setFocus();
}

void TTVBActionGoto::GoTo()
{
    auto *editor = qobject_cast<TSRichViewEdit *>(rve.data());
    TfrmGoto *dialog = dlgGoto.data();
    if (!editor || !dialog) {
        return;
    }
    const TGotoKind kind = dialog->Kind();
    if (kind == gkBookmark) {
        const QString name = dialog->cboItems->currentText();
        if (editor->GoToCheckpoint(name) && fOnGoneTo) {
            fOnGoneTo(this, name);
        }
        return;
    }
    const int n = dialog->ObjectNo();
    int proposed = n;
    bool found = true;
    TDocumentSearch search(editor, DocTypeOf(editor));
    switch (kind) {
    case gkPage:
        editor->SetCurPage(n);
        break;
    case gkItem:
        found = search.GotoItem(n);
        break;
    default: {
        const int styles[] = {0, 0, rvsTable, rvsPicture, rvsEquation, rvsMusic};
        found = search.GotoNthObject(styles[kind], n, curObjNo, curItemNo);
        break;
    }
    }
    if (found && kind != gkPage) {
        proposed = n + 1;
    }
    if (found && fOnGoneTo) {
        fOnGoneTo(this, QStringLiteral("%1 %2").arg(dialog->cboGotoWhat->currentText()).arg(n));
    }
    editor->ScrollToCaret();
    editor->viewport()->update();
    if (!found && ControlPanel()) {
        ControlPanel()->UI().MessageBox(
            dialog,
            GetLocalizedText(QStringLiteral("tvam_goto_NotFound"),
                             QStringLiteral("The object was not found.")),
            StripMenuCaption(
                GetLocalizedText(QStringLiteral("tvam_goto_Goto"), QStringLiteral("Go &to"))),
            rvmbOK | rvmbIconInformation);
    }
    if (dlgGoto) {
        dlgGoto->edtObjectNo->setText(QString::number(proposed));
    }
}

void TTVBActionGoto::DialogClosed()
{
    if (ActionList()) {
        ActionList()->SetState(TRVActionList::asNormal);
    }
    // Released once its closing has finished.
    if (TfrmGoto *dialog = dlgGoto.data()) {
        dlgGoto = nullptr;
        dialog->deleteLater();
    }
    ReturnToDocument(rve);
}

TTVBActionScoreInfo::TTVBActionScoreInfo(QObject *parent, TRVAControlPanel *panel)
    : TrvAction(parent, panel)
{
    SetCaptionKey(
        QStringLiteral("tvam_act_ScoreInfo"), QStringLiteral("S&core information..."),
        QStringLiteral(
            "Score information|Shows and changes the information of the score at the caret"));
}

void TTVBActionScoreInfo::UpdateTarget(QTextEdit *target)
{
    setEnabled(BaseEnabled() && target);
}

void TTVBActionScoreInfo::ExecuteTarget(QTextEdit *target)
{
    auto *editor = qobject_cast<TSRichViewEditor *>(ControlPanel()->RootEditor(target));
    if (!editor || !editor->Document() || !editor->RichViewEdit()) {
        return;
    }
    TRVData body = editor->Document()->Body();
    const int itemNo = FindScoreFrom(body, editor->RichViewEdit()->CurItemNo());
    if (itemNo < 0) {
        ControlPanel()->UI().MessageBox(
            DialogOwner(target),
            GetLocalizedText(QStringLiteral("tvam_scoreinfo_NotFound"),
                             QStringLiteral("There is no score in the document.")),
            GetLocalizedText(QStringLiteral("tvam_scoreinfo_Caption"),
                             QStringLiteral("Score Info")),
            rvmbOK | rvmbIconWarning);
        return;
    }
    ShowScoreInfo(editor, itemNo);
}

void TTVBActionScoreInfo::ShowScoreInfo(TSRichViewEditor *editor, int itemNo)
{
    TRVData body = editor->Document()->Body();
    editor->RichViewEdit()->SetCaret(itemNo, body.GetOffsBeforeItem(itemNo));
    int result = 0;
    if (fScoreInfoDialog) {
        result = fScoreInfoDialog(editor, body, itemNo);
    } else {
        TfrmScoreInfo dialog(DialogOwner(editor));
        dialog.SetItem(body, itemNo);
        result = dialog.exec();
    }
    if (result == TfrmScoreInfo::CloseResult) {
        RetranslateModifiedScores(*editor, editor->DocType() == dtBrailleRich);
    }
}

TTVBActionAI::TTVBActionAI(QObject *parent, TRVAControlPanel *panel)
    : TrvAction(parent, panel)
{
    SetCaptionKey(
        QStringLiteral("tvam_act_AI"), QStringLiteral("&AI assistant..."),
        QStringLiteral(
            "AI assistant|Describes pictures and checks the spelling with an AI service"));
}

void TTVBActionAI::UpdateTarget(QTextEdit *target)
{
    setEnabled(BaseEnabled() && target);
}

void TTVBActionAI::ExecuteTarget(QTextEdit *target)
{
    if (target && fOnRun) {
        fOnRun(target);
    }
}
