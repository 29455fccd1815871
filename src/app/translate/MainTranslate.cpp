// The main window's translation commands: a document into a new tab of the other script,
// and the table of contents of print and Braille rich documents.

#include "app/documents/DocumentRoads.h"
#include "app/internal/AppLog.h"
#include "app/printing/PlainBrailleCopy.h"
#include "app/window/MainEditor.h"
#include "app/window/TVBActions.h"
#include "app/window/UserMessages.h"
#include "editor/tabs/MultiTabEditor.h"
#include "editor/tabs/TabEditor.h"
#include "platform/os/TextFill.h"
#include "platform/richview/actions/RVFileActions.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/RVItem.h"
#include "platform/richview/model/RVTable.h"
#include "settings/AppConfig.h"
#include "settings/JNSpeaker.h"
#include "settings/RVALocalize.h"
#include "translation/BrailleConverter.h"
#include "translation/DocMarkers.h"
#include "translation/DocTranslator.h"
#include "translation/EquationBraille.h"
#include "translation/MusicBraille.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QTextCursor>
#include <QToolBar>

namespace {

// The headers and footers in the order they are translated, each marked as a header (-2)
// or a footer (-3); the body comes last with the caret item.
struct TPartCall
{
    TRVDocPart Part;
    int CaretItem;
};
constexpr TPartCall kHeaderFooterCalls[] = {
    {rvdpFirstPageHeader, kCaretItemHeader}, {rvdpFirstPageFooter, kCaretItemFooter},
    {rvdpEvenPageHeader, kCaretItemHeader},  {rvdpEvenPageFooter, kCaretItemFooter},
    {rvdpHeader, kCaretItemHeader},          {rvdpFooter, kCaretItemFooter},
};

// Where the caret of a document stood: an item of the body, or a place in a cell of a body
// table (TableItemNo, Row, Col from 0, the item and offset then inside the cell).
struct TRecordedCaret
{
    int ItemNo = -1;
    int Offset = 0;
    int TableItemNo = -1;
    int Row = -1;
    int Col = -1;
};

// The start of the selection (the caret when none), or with `end` its end.
TRecordedCaret RecordCaret(TSRichViewEditor &editor, bool end = false)
{
    TRecordedCaret caret;
    TRVInnerEditor *body = editor.RichViewEdit();
    int other = -1;
    int otherOffs = 0;
    if (end) {
        body->GetSelectionBounds(other, otherOffs, caret.ItemNo, caret.Offset, true);
    } else {
        body->GetSelectionBounds(caret.ItemNo, caret.Offset, other, otherOffs, true);
    }
    TRVInnerEditor *cell = body->InplaceEditor();
    if (cell && caret.ItemNo >= 0 && body->Data().GetItemStyle(caret.ItemNo) == rvsTable) {
        caret.TableItemNo = caret.ItemNo;
        caret.Row = cell->Row();
        caret.Col = cell->Col();
        if (end) {
            cell->GetSelectionBounds(other, otherOffs, caret.ItemNo, caret.Offset, true);
        } else {
            cell->GetSelectionBounds(caret.ItemNo, caret.Offset, other, otherOffs, true);
        }
    }
    return caret;
}

// Whether the item lies inside the table of contents of the body: after its begin marker
// and not after its end marker (the older markers count too).
bool CaretInToc(const TRVData &body, int itemNo)
{
    int first = body.FindCheckpointByName(TocStartCheckpoint);
    if (first < 0) {
        first = body.FindCheckpointByName(LegacyTocStartCheckpoint);
    }
    int last = body.FindCheckpointByName(TocEndCheckpoint);
    if (last < 0) {
        last = body.FindCheckpointByName(LegacyTocEndCheckpoint);
    }
    return first >= 0 && last >= 0 && itemNo > first && itemNo <= last;
}

// Deletes the item that holds the table-of-contents marker the translation leaves; its
// number, or -1 when there is none.
int DeleteTocMarkerItem(TRVData body)
{
    const int itemNo = body.FindCheckpointByName(TocStartCheckpoint);
    if (itemNo < 0) {
        return -1;
    }
    const int last = body.ItemCount() - 1;
    if (itemNo < last) {
        body.DeleteRange({itemNo, body.GetOffsBeforeItem(itemNo)},
                         {itemNo + 1, body.GetOffsBeforeItem(itemNo + 1)});
    } else if (itemNo > 0) {
        body.DeleteRange({itemNo - 1, body.GetOffsAfterItem(itemNo - 1)},
                         {itemNo, body.GetOffsAfterItem(itemNo)});
    } else {
        body.DeleteRange({itemNo, body.GetOffsBeforeItem(itemNo)},
                         {itemNo, body.GetOffsAfterItem(itemNo)});
    }
    return itemNo;
}

// The caret of a rich Braille document as the page layout takes it: an equation or a score
// has no Braille line of its own, so the caret moves on to the item after such items.
TCaretPos LayoutCaret(const TRecordedCaret &caret, const TRVData &body)
{
    TCaretPos pos{caret.ItemNo, caret.Offset, caret.TableItemNo, caret.Row, caret.Col};
    if (caret.TableItemNo < 0 && pos.ItemNo >= 0) {
        const int last = body.ItemCount() - 1;
        while (pos.ItemNo < last
               && (body.GetItemStyle(pos.ItemNo) == rvsEquation
                   || body.GetItemStyle(pos.ItemNo) == rvsMusic)) {
            ++pos.ItemNo;
            pos.Offset = body.GetOffsBeforeItem(pos.ItemNo);
        }
    }
    return pos;
}

// Puts the caret of a laid-out plain document at the line and column the layout gave.
void PlaceLayoutCaret(TSRichViewEditor &editor, const TCaretPos &pos)
{
    TRVData body = editor.Document()->Body();
    if (pos.ItemNo < 0 || body.ItemCount() == 0) {
        return;
    }
    const int itemNo = std::min(pos.ItemNo, body.ItemCount() - 1);
    editor.RichViewEdit()->SetCaret(itemNo, std::clamp(pos.Offset, body.GetOffsBeforeItem(itemNo),
                                                       body.GetOffsAfterItem(itemNo)));
}

QString EmptyDocText()
{
    return GetLocalizedText(QStringLiteral("tvam_msg_EmptyDoc"),
                            QStringLiteral("The document is empty."));
}

} // namespace

int TocCaretCorrection(bool caretInToc, int growth, const TTOCOptions &options)
{
    if (!caretInToc) {
        return growth - 1;
    }
    const bool left = !options.LeftSubtitle.isEmpty();
    const bool right = !options.RightSubtitle.isEmpty();
    return left && right ? 3 : right ? 2 : left ? 1 : 0;
}

bool TfrmMain::RunTranslateDoc(const TRVData &from, const TRVData &to, int &caretItem,
                               TConvertDirection convertTo, QString &error)
{
    if (fTranslateDocCall) {
        return fTranslateDocCall(from, to, caretItem, convertTo, error);
    }
    const bool ok = translator->TranslateDoc(from, to, caretItem, convertTo);
    error = translator->Error();
    return ok;
}

bool TfrmMain::MusicTranslationRunning() const
{
    // A score being translated lets events run; the translation commands wait for it.
    return fMusicBraille && fMusicBraille->IsRunning();
}

TSRichViewEditor *TfrmMain::mnuTranslateRichTextClick()
{
    if (MusicTranslationRunning()) {
        return nullptr;
    }
    QPointer<TSRichViewEditor> source = GetActiveEditor();
    if (!source || source->Empty()) {
        ShowError(EmptyDocText());
        return nullptr;
    }
    if (source->ActivePart() != rvdpBody) {
        source->StartEditing(rvdpBody);
        source->ScrollToCaret();
    }
    const TEditorDocType sourceKind = source->DocType();
    const bool toBraille = sourceKind == dtPrintRich || sourceKind == dtPrintText;
    const TConvertDirection convertTo = toBraille ? cdToBraille : cdToPrint;
    const int addMode = toBraille ? aemTranslated : aemBackTranslated;
    const TEditorDocType targetKind = toBraille ? dtBrailleRich : dtPrintRich;
    const QString sourceName = QFileInfo(source->FileName()).fileName();
    const QString name = multiEditors->GetDefaultTranslatedFileName(sourceName, targetKind);
    rvaControlPanel->SetDefaultFileName(name);
    setWindowTitle(MainWindowCaption(sourceName, dtBrailleRich));

    QPointer<TSRichViewEditor> target;
    QString error;
    bool translated = false;
    int caretItem = -1;
    const QTextCursor sourceCaret = source->textCursor();
    const TRecordedCaret caret = RecordCaret(*source);
    {
        // The tone and the gauge let events run: neither document may go meanwhile.
        TLongOperationScope scope(*this);
        target = AddDocumentTab(name, addMode, targetKind, rvbdLeftToRight);
        target->SetBrailleUnicode(AppConfig->BrailleOptions().OutputCode == 1);
        // The per-change and per-caret work of the window waits for the finished document.
        target->SetOnChange(TSRichViewEdit::TNotifyEvent());
        target->SetOnCaretMove(TSRichViewEdit::TNotifyEvent());
        SetSaveListsForKind(targetKind);
        fActions.rvaNew->NewDoc(target);
        multiEditors->SetEditorVisible(multiEditors->FindEditor(target), false);
        MergeDefaultStyleSheet(target);
        QApplication::setOverrideCursor(Qt::WaitCursor);

        // Set before the first formatting, so the new document's undo history stays empty.
        TRVPageProperties &page = target->Document()->PageProperties();
        const TRVPageProperties &from = source->Document()->PageProperties();
        page.PageNumbersStart = from.PageNumbersStart;
        page.TitlePage = from.TitlePage;
        page.FacingPages = from.FacingPages;
        target->SetBraillePaper(braillePaper);

        caretItem = caret.TableItemNo >= 0 ? caret.TableItemNo : caret.ItemNo;
        TRVData sourceBody = source->Document()->Body();
        const bool caretInToc = CaretInToc(sourceBody, caretItem);

        // The view lets go of the target while the translation fills it, so that nothing
        // follows each added item; it takes the finished document back once.
        TRVDocument *targetDocument = target->Document();
        target->SetDocument(nullptr);

        translated = true;
        TakeEquationBrailleFailure();
        for (const TPartCall &call : kHeaderFooterCalls) {
            int partCaret = call.CaretItem;
            if (!RunTranslateDoc(source->Document()->Part(call.Part),
                                 targetDocument->Part(call.Part), partCaret, convertTo, error)) {
                translated = false;
                break;
            }
        }
        if (translated && toBraille) {
            AddBraillePageNumber(*targetDocument, AppConfig->BrailleOptions().DefaultCode);
        }
        if (translated && source && target) {
            translated
                = RunTranslateDoc(sourceBody, targetDocument->Body(), caretItem, convertTo, error);
        }
        if (target) {
            // Filling the body reset its page margins. The view gives them back when it
            // takes the document, silently only while the document counts as unchanged;
            // otherwise they became a step of the new document's history and the body was
            // laid out once more. The finished document is marked changed below.
            targetDocument->SetModified(false);
            target->SetDocument(targetDocument);
        }
        translated = translated && source && target;
        if (translated) {
            target->Format();
            source->setTextCursor(sourceCaret);
            if (source->TocExists() || source->MSWTocExists()) {
                TRVData targetBody = target->Document()->Body();
                const int markerItem = DeleteTocMarkerItem(targetBody);
                if (markerItem >= 0) {
                    const int at = std::min(markerItem, targetBody.ItemCount() - 1);
                    target->RichViewEdit()->SetCaret(at, targetBody.GetOffsBeforeItem(at));
                }
                const int before = targetBody.ItemCount();
                InsertTranslatedTOC(target, kTocPositionCaret, false);
                const int growth = targetBody.ItemCount() - before;
                if (markerItem < caretItem) {
                    caretItem += TocCaretCorrection(caretInToc, growth, AppConfig->TOCOptions());
                }
            }
            target->SetModified(true);
        }
        QApplication::restoreOverrideCursor();
    }

    if (!translated) {
        // Nothing half-built stays: the target goes without a question, and the source is
        // as it was.
        if (target) {
            target->SetModified(false);
            RemoveDocumentTab(target);
        }
        if (source) {
            multiEditors->GotoEditor(multiEditors->FindEditor(source));
            source->setTextCursor(sourceCaret);
            ActiveTabChanged();
        }
        if (error.isEmpty()) {
            error = GetLocalizedText(QStringLiteral("tvam_msg_TranslateFailed"),
                                     QStringLiteral("The document could not be translated."));
        }
        ShowError(error);
        return nullptr;
    }

    const int index = multiEditors->FindEditor(target);
    multiEditors->SetTabCaption(index, QStringLiteral("-"), kImageModified);
    SetStatusPanel(1, GetLocalizedText(QStringLiteral("tvam_msg_Modified")));
    SetupFindSixKeyMode(target);
    WireEditorEvents(target);
    multiEditors->SetEditorVisible(index, true);
    multiEditors->GotoEditor(index);
    if (caretItem >= 0) {
        TRVData body = target->Document()->Body();
        const TRVTable table = caret.TableItemNo >= 0 ? body.GetTable(caretItem) : TRVTable();
        if (table.IsValid() && target->EditCell(table, caret.Row, caret.Col)) {
            if (TRVInnerEditor *cell = target->RichViewEdit()->InplaceEditor()) {
                const int last = cell->Data().ItemCount() - 1;
                cell->SetCaret(std::min(caret.ItemNo, last), caret.Offset);
            }
        } else if (caret.TableItemNo < 0) {
            const int itemNo = std::min(caretItem, body.ItemCount() - 1);
            const int offset = std::clamp(caret.Offset, body.GetOffsBeforeItem(itemNo),
                                          body.GetOffsAfterItem(itemNo));
            target->RichViewEdit()->SetCaret(itemNo, offset);
        }
    }
    ActiveTabChanged();
    MenuItem(QStringLiteral("mnuMathMusicObjects"))->setChecked(false);
    target->setFocus();
    const QString equationFailure = TakeEquationBrailleFailure();
    if (!equationFailure.isEmpty()) {
        // The document is complete apart from the Braille of its equations.
        ShowError(equationFailure);
    }
    ScreenReader().SpeakText(GetLocalizedText(QStringLiteral("tvam_msg_DocAlreadyToView")));
    return target;
}

void TfrmMain::mnuTranslatePlainTextClick()
{
    TSRichViewEditor *activeSource = GetActiveEditor();
    const TEditorDocType sourceKind = activeSource ? activeSource->DocType() : dtNone;
    QPointer<TSRichViewEditor> intermediate = mnuTranslateRichTextClick();
    // Only a print rich document goes on to plain Braille; the others keep the rich result.
    if (!intermediate || sourceKind != dtPrintRich) {
        return;
    }
    if (intermediate->Empty()) {
        ShowError(EmptyDocText());
        return;
    }
    multiEditors->SetEditorVisible(multiEditors->FindEditor(intermediate), false);
    saveActiveIndex = multiEditors->ActiveIndex();
    const QString name
        = QFileInfo(intermediate->FileName()).completeBaseName() + QStringLiteral(".tvb");
    setWindowTitle(MainWindowCaption(name, dtBrailleRich));
    rvaControlPanel->SetDefaultFileName(name);

    QPointer<TSRichViewEditor> plain;
    TCaretPos pos;
    {
        TLongOperationScope scope(*this);
        plain = AddDocumentTab(name, aemNone, dtBraillePlain, rvbdLeftToRight);
        plain->SetOnChange(TSRichViewEdit::TNotifyEvent());
        plain->SetOnCaretMove(TSRichViewEdit::TNotifyEvent());
        fActions.tvbSaveFile->AddDoc(plain, name, rvaControlPanel->DefaultFileFormat(),
                                     rvaControlPanel->DefaultCustomFilterIndex(), false, false);
        multiEditors->SetEditorVisible(multiEditors->FindEditor(plain), false);
        MergeDefaultStyleSheet(plain);
        plain->SetDocType(dtBrailleRich);
        plain->SetBrailleUnicode(intermediate->BrailleUnicode());
        plain->SetBraillePaper(braillePaper);
        plain->SetLaidOutPages(true);
        SetBraillePageGeometry(*plain, braillePaper.cpl, braillePaper.lpp, 0, 0);
        // The intermediate rich Braille document is what is laid out.
        const TRecordedCaret caret = RecordCaret(*intermediate);
        pos = LayoutCaret(caret, intermediate->Document()->Body());
        const QTextCursor intermediateCaret = intermediate->textCursor();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        translator->BraillePlainText(*intermediate->Document(), *plain->Document(), pos, false,
                                     bcmBRF, beNone);
        QApplication::restoreOverrideCursor();
        if (intermediate) {
            intermediate->setTextCursor(intermediateCaret);
        }
    }
    if (!plain) {
        return;
    }
    plain->Format();
    PlaceLayoutCaret(*plain, pos);
    if (intermediate) {
        intermediate->SetModified(false);
        rvaControlPanel->SetDefaultControl(intermediate);
        fActions.tvbClose->CloseDocument(intermediate);
    }
    rvaControlPanel->SetDefaultControl(plain);
    plain->SetModified(true);
    const int index = multiEditors->FindEditor(plain);
    multiEditors->SetTabCaption(index, QStringLiteral("-"), kImageModified);
    WireEditorEvents(plain);
    SetupFindSixKeyMode(plain);
    multiEditors->SetEditorVisible(index, true);
    multiEditors->GotoEditor(index);
    ActiveTabChanged();
    SetStatusPanel(1, GetLocalizedText(QStringLiteral("tvam_msg_Modified")));
    plain->setFocus();
    ScreenReader().SpeakText(GetLocalizedText(QStringLiteral("tvam_msg_DocAlreadyToView")));
}

// ----- the Braille file view

void TfrmMain::mnuViewBRFClick(bool brl)
{
    QPointer<TSRichViewEditor> source = GetActiveEditor();
    if (!source) {
        return;
    }
    if (source->Empty()) {
        ShowError(EmptyDocText());
        return;
    }
    const int sourceIndex = multiEditors->ActiveIndex();
    const QString name = brl ? QStringLiteral("BRL") : QStringLiteral("BRF");
    rvaControlPanel->SetDefaultFileName(name);
    QPointer<TSRichViewEditor> view;
    TCaretPos pos;
    const QTextCursor sourceCaret = source->textCursor();
    {
        TLongOperationScope scope(*this);
        view = AddDocumentTab(name, aemNone, dtBrailleView, rvbdLeftToRight);
        view->SetBrailleUnicode(source->BrailleUnicode());
        view->SetBraillePaper(braillePaper);
        SetBraillePageGeometry(*view, braillePaper.cpl + 1, braillePaper.lpp, 0, 0);
        pos = LayoutCaret(RecordCaret(*source), source->Document()->Body());
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The BRL view is laid out as the BRF view; only its name differs. Pages that are laid
        // out already are shown as they are.
        if (source && source->LaidOutPages()) {
            view->SetBraillePaper(source->BraillePaper());
            WriteLaidOutLines(*source, *view->Document(), true, source->BrailleUnicode());
        } else if (source) {
            translator->BraillePlainText(*source->Document(), *view->Document(), pos, true, bcmBRF,
                                         beNone);
        }
        QApplication::restoreOverrideCursor();
    }
    const bool built = source && view && view->Document()->Body().ItemCount() > 0
                       && !view->Document()->TextDocument(rvdpBody)->isEmpty();
    if (!built) {
        // Nothing is hidden for a view that could not be made.
        if (view) {
            RemoveDocumentTab(view);
        }
        if (source) {
            multiEditors->GotoEditor(multiEditors->FindEditor(source));
        }
        ShowError(EmptyDocText());
        return;
    }
    fActions.tvbClose->setShortcut(QKeySequence());
    saveActiveIndex = sourceIndex;
    multiEditors->SetTabsVisible(false);
    for (QToolBar *bar : {tbrFile, tbrTable, tbrFormat}) {
        bar->hide();
    }
    menuBar()->hide();
    rvaControlPanel->SetActionsEnabled(false);
    view->Format();
    PlaceLayoutCaret(*view, pos);
    source->setTextCursor(sourceCaret);
    view->setFocus();
    ScreenReader().SpeakText(GetLocalizedText(QStringLiteral("tvam_msg_DocAlreadyToView")));
}

// ----- printing

namespace {

// Runs a print action on a document that need not be the active one.
void RunPrintAction(TrvAction *action, QTextEdit *target)
{
    action->SetControl(target);
    action->Execute();
    action->SetControl(nullptr);
}

} // namespace

std::unique_ptr<TSRichViewEditor> TfrmMain::MakeSelectedPrintBrailleCopy(TSRichViewEditor &source)
{
    const TRVInnerEditor *top = source.TopLevelEditor();
    if (!top || !top->SelectionExists()) {
        return MakePrintBrailleCopy(source);
    }
    // The layout follows one caret at a time: the selection's end first, on a copy made for
    // that alone, then its start on the copy that is embossed.
    QPointer<TSRichViewEditor> guard = &source;
    const TRVData body = source.Document()->Body();
    TCaretPos last = LayoutCaret(RecordCaret(source, true), body);
    TCaretPos first = LayoutCaret(RecordCaret(source), body);
    MakePrintBrailleCopy(source, &last);
    if (!guard) {
        return nullptr;
    }
    std::unique_ptr<TSRichViewEditor> copy = MakePrintBrailleCopy(source, &first);
    TRVInnerEditor *lines = copy->RichViewEdit();
    const int count = lines ? lines->Data().ItemCount() : 0;
    if (count > 0 && first.ItemNo >= 0 && last.ItemNo >= 0) {
        const int from = std::min(first.ItemNo, count - 1);
        const int to = std::clamp(last.ItemNo, from, count - 1);
        const TRVData data = lines->Data();
        lines->SetSelectionBounds(from, data.GetOffsBeforeItem(from), to,
                                  data.GetOffsAfterItem(to));
    }
    return copy;
}

void TfrmMain::mnuPrintClick()
{
    QPointer<TSRichViewEditor> editor = GetActiveEditor();
    if (!editor) {
        return;
    }
    const QString title = QFileInfo(editor->FileName()).fileName();
    const TEditorDocType kind = editor->DocType();
    if (kind == dtBrailleRich || kind == dtBraillePlain) {
        TTVBActionPrintBraille *emboss = fActions.tvbPrintBraille;
        emboss->SetToPrinter(false);
        emboss->SetTitle(title);
        if (kind == dtBrailleRich) {
            std::unique_ptr<TSRichViewEditor> copy = MakeSelectedPrintBrailleCopy(*editor);
            if (!copy || !editor) {
                return;
            }
            RunPrintAction(emboss, copy.get());
        } else {
            RunPrintAction(emboss, editor);
        }
        if (!emboss->Error().isEmpty()) {
            ShowError(emboss->Error());
        }
        // "To printer..." prints the document itself in ink, never its plain copy.
        if (!emboss->ToPrinter() || !editor) {
            return;
        }
    }
    if (auto *print = qobject_cast<TrvCustomPrintAction *>(fActions.tvbPrint)) {
        print->SetTitle(title);
        RunPrintAction(print, editor);
    }
}

// ----- table of contents

void TfrmMain::InsertTranslatedTOC(TSRichViewEditor *editor, int position, bool replace)
{
    if (!editor || (editor->DocType() != dtPrintRich && editor->DocType() != dtBrailleRich)) {
        return;
    }
    bool deleted = false;
    if (replace) {
        deleted = editor->DeleteTOC() || editor->DeleteMSWTOC();
    }
    const TTOCOptions &options = AppConfig->TOCOptions();
    QString title = GetLocalizedText(QStringLiteral("tvam_msg_TOC"), QStringLiteral("Contents"));
    QChar leader;
    if (editor->DocType() == dtBrailleRich) {
        leader = options.GuideDot.isEmpty() ? QChar(u' ') : options.GuideDot.at(0);
        const TBrailleOptions &braille = AppConfig->BrailleOptions();
        auto toBraille = [&](const QString &text) {
            return text.isEmpty() ? QString()
                                  : translator->TranslateText(text, cdToBraille,
                                                              braille.DefaultCode, braille.DisFile);
        };
        if (!options.TOCTitle.isEmpty()) {
            title = options.TOCTitle;
        }
        title = FillText(
            QStringLiteral("%s|%s|%s"),
            {toBraille(title), toBraille(options.LeftSubtitle), toBraille(options.RightSubtitle)});
    } else {
        // An empty print leader gives a blank leader, as the Braille one does.
        leader = options.TabLeader.isEmpty() ? QChar(u' ') : options.TabLeader.at(0);
    }
    TRVInnerEditor *body = editor->RichViewEdit();
    TRVData data = body->Data();
    if (position == kTocPositionCaret) {
        const int itemNo = body->CurItemNo();
        const int offset = body->OffsetInCurItem();
        const int last = data.ItemCount() - 1;
        if (itemNo == 0 && offset == data.GetOffsBeforeItem(0)) {
            position = kTocPositionStart;
        } else if (itemNo == last && offset == data.GetOffsAfterItem(last)) {
            position = kTocPositionEnd;
        }
    }
    const int caretItem = position == kTocPositionStart ? 0
                          : position == kTocPositionEnd ? data.ItemCount()
                                                        : std::max(0, body->CurItemNo());
    if (editor->InsertTOC(title, options.ShowLevels, position, leader, deleted)) {
        const int itemNo = std::min(caretItem, data.ItemCount() - 1);
        body->SetCaret(itemNo, data.GetOffsBeforeItem(itemNo));
        return;
    }
    fMessages({TUserMessage::umWarning,
               GetLocalizedText(QStringLiteral("tvam_msg_InsertTOCFailed"),
                                QStringLiteral("No table of contents was made: the document has "
                                               "no headings.")),
               WarningCaption()});
}

void TfrmMain::mnuGenerateTOCClick()
{
    InsertTranslatedTOC(GetActiveEditor(), AppConfig->TOCOptions().Position, true);
}

void TfrmMain::mnuUpdateTOCClick()
{
    InsertTranslatedTOC(GetActiveEditor(), kTocPositionCaret, true);
}

void TfrmMain::mnuDeleteTOCClick()
{
    if (TSRichViewEditor *editor = GetActiveEditor()) {
        editor->DeleteTOC();
    }
}

void TfrmMain::WireCommandHandlers()
{
    const auto wire = [this](const char *name, auto handler) {
        connect(MenuItem(QLatin1String(name)), &QAction::triggered, this, handler);
    };
    wire("mnuTranslateRichText", [this] { mnuTranslateRichTextClick(); });
    wire("mnuTranslatePlainText", [this] { mnuTranslatePlainTextClick(); });
    wire("mnuViewBRF", [this] { mnuViewBRFClick(false); });
    wire("mnuViewBRL", [this] { mnuViewBRFClick(true); });
    wire("mnuPrint", [this] { mnuPrintClick(); });
    wire("mnuSplitDoc", [this] { mnuSplitDocClick(); });
    wire("mnuGenerateTOC", [this] { mnuGenerateTOCClick(); });
    wire("mnuUpdateTOC", [this] { mnuUpdateTOCClick(); });
    wire("mnuDeleteTOC", [this] { mnuDeleteTOCClick(); });
    fActions.tvbItemProp->SetOnCustomItemPropertiesDialog(
        [this](TrvAction *sender, QTextEdit *editor, TRVData data, int itemNo) {
            bool doDefault = true;
            ShowItemPropertiesDialog(sender, editor, data, itemNo, doDefault);
        });
    WireEquationCommands();
    WireMusicCommands();
    WireGraphicCommands();
    WirePictureCommands();
    WireInsertCommands();
    WireItemDialogs();
}
