// The main window's answers to the events of its document tabs: caption, status bar,
// translation bar, tab images, the kind of a plain text that gets formatting, the header and
// footer switch, and the hooks the tabs ask the window for.

#include "app/documents/DocumentRoads.h"
#include "app/edit/DlgItemInfo.h"
#include "app/internal/AppLog.h"
#include "app/window/BrailleGeometry.h"
#include "app/window/MainEditor.h"
#include "app/window/MainWindowLogic.h"
#include "app/window/SpokenUIStrings.h"
#include "app/window/TVBActions.h"
#include "editor/speech/KeyReader.h"
#include "editor/speech/SpokenDescriptions.h"
#include "editor/tabs/MultiTabEditor.h"
#include "editor/tabs/TabEditor.h"
#include "platform/os/TextFill.h"
#include "platform/richview/actions/RVControlPanel.h"
#include "platform/richview/actions/RVInsertActions.h"
#include "platform/richview/actions/RVStyleCombos.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "settings/AppConfig.h"
#include "settings/JNSpeaker.h"
#include "settings/RVALocalize.h"
#include "translation/BrailleConverter.h"
#include "translation/MathCat.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

void SetBraillePageGeometry(TSRichViewEditor &tab, int cellsPerLine, int linesPerPage,
                            int headerLines, int footerLines)
{
    const TBraillePageGeometry geometry
        = BraillePageGeometry(cellsPerLine, linesPerPage, headerLines, footerLines);
    TRVPageProperties properties = tab.Document()->PageProperties();
    properties.PaperFormat = rvpfCustom;
    properties.Landscape = false;
    properties.PageWidth = geometry.pageWidth;
    properties.PageHeight = geometry.pageHeight;
    properties.LeftMargin = geometry.leftMargin;
    properties.RightMargin = geometry.rightMargin;
    properties.TopMargin = geometry.topMargin;
    properties.BottomMargin = geometry.bottomMargin;
    properties.HeaderY = geometry.headerY;
    properties.FooterY = geometry.footerY;
    tab.Document()->PageProperties() = properties;
    tab.Format();
}

void TfrmMain::WireEditorEvents(TSRichViewEditor *tab)
{
    QPointer<TSRichViewEditor> guard = tab;
    tab->SetOnCaretMove([this] { EditorCaretMove(); });
    // The document's modified flag follows its undo stack only once the edit is complete,
    // after the change is reported: the change is looked at when the edit is done.
    tab->SetOnChange([this, guard] {
        QMetaObject::invokeMethod(
            this,
            [this, guard] {
                if (guard) {
                    EditorChange(guard);
                }
            },
            Qt::QueuedConnection);
    });
    tab->SetOnChangeActiveEditor([this] { ActiveEditorChanged(); });
    tab->SetOnPageCountChanged([this] { UpdateStatusPosition(); });
    tab->SetOnCurrentPageChange([this] { UpdateStatusPosition(); });
    tab->SetOnGetMathExpr([this](QObject *sender, const QString &text, int mode) {
        return EditorGetMathExpr(sender, text, mode);
    });
    tab->SetOnGetMusicNavMode([this](QObject *sender, const QString &text, int mode) {
        return EditorGetMusicNavMode(sender, text, mode);
    });
    tab->SetOnSpellingCheck([this](const QString &word, int styleNo, bool &misspelled) {
        EditorSpellingCheck(word, styleNo, misspelled);
    });
    if (tab->DocType() == dtBrailleRich) {
        tab->SetOnItemAction([this](TRVItemAction action, const TRVData &data, int itemNo) {
            EditorItemAction(action, data, itemNo);
        });
    }
}

void TfrmMain::ActiveTabChanged()
{
    TSRichViewEditor *editor = GetActiveEditor();
    // The reader's selection bounds are item numbers of the document they were taken in.
    TKeyReader::ResetSelBounds();
    rvaControlPanel->SetDefaultControl(editor);
    if (frmInfo) {
        frmInfo->SetEditor(editor);
    }
    txtTransBar->clear();
    if (editor) {
        const TEditorDocType kind = editor->DocType();
        const bool print = kind == dtPrintRich || kind == dtPrintText;
        const TRVPageProperties &page = editor->Document()->PageProperties();
        MenuItem(QStringLiteral("mnuFirstPageHeader"))->setChecked(page.TitlePage);
        MenuItem(QStringLiteral("mnuEvenPageHeader"))->setChecked(page.FacingPages);
        txtTransBar->setFont(
            QFont(print ? QString::fromLatin1(kBrailleScreenFontFamily) : QFont().family()));
        if (QAction *spell = MenuItem(QStringLiteral("mnuSpellCheck"))) {
            spell->setEnabled(print && Built(QStringLiteral("mnuSpellCheck")));
        }
        if (!print) {
            MenuItem(QStringLiteral("mnuMathMusicObjects"))
                ->setChecked(editor->ShowHiddenObjects());
        }
        setWindowTitle(MainWindowCaption(editor->FileName(), kind));
        MenuItem(QStringLiteral("mnuTextDirection"))
            ->setChecked(editor->BiDiMode() == rvbdRightToLeft);
        UpdateMenusForDocType(kind);
        SetStatusPanel(1, editor->Modified() ? GetLocalizedText(QStringLiteral("tvam_msg_Modified"))
                                             : QString());
        // The size and script shortcuts belong to rich print only.
        const bool richPrint = kind == dtPrintRich;
        const QList<std::pair<const char *, QKeySequence>> sizeKeys
            = {{"rvaFontSuperscript", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Equal)},
               {"rvaFontSubscript", QKeySequence(Qt::CTRL | Qt::Key_Equal)},
               {"rvaFontGrow", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Period)},
               {"rvaFontGrowOnePoint", QKeySequence(Qt::CTRL | Qt::Key_BracketRight)},
               {"rvaFontShrink", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Comma)},
               {"rvaFontShrinkOnePoint", QKeySequence(Qt::CTRL | Qt::Key_BracketLeft)}};
        for (const auto &[name, keys] : sizeKeys) {
            if (TrvAction *action = Action(QLatin1String(name))) {
                action->setShortcut(richPrint ? keys : QKeySequence());
            }
        }
        SetupFindSixKeyMode(editor);
        // The reader's words in the current language.
        editor->SetUIStrings(LoadSpokenUIStrings());
    } else {
        setWindowTitle(MainWindowCaption(QString(), dtNone));
        UpdateMenusForDocType(dtNone);
        SetStatusPanel(1, QString());
        txtTransBar->setFont(QFont());
    }
    cboStyles->update();
    EditorCaretMove();
    ScreenReader().SpeakText(windowTitle());
}

void TfrmMain::ActiveEditorChanged()
{
    EditorCaretMove();
}

void TfrmMain::EditorCaretMove()
{
    TSRichViewEditor *editor = GetActiveEditor();
    if (!editor || fCaretMoveMuted) {
        return;
    }
    UpdateTranslationBar(editor);
    UpdateStatusPosition();
}

void TfrmMain::UpdateTranslationBar(TSRichViewEditor *editor)
{
    const TGeneralOptions &general = AppConfig->GeneralOptions();
    TRVInnerEditor *inner = editor->TopLevelEditor();
    if (!general.ShowTranslationBar || !txtTransBar->isVisible() || !inner || !translator) {
        txtTransBar->clear();
        return;
    }
    const TRVData data = inner->Data();
    const int item = inner->CurItemNo();
    if (data.ItemCount() == 0 || item < 0 || data.GetItemStyle(item) < 0) {
        txtTransBar->clear();
        return;
    }
    const QTextCursor cursor = editor->textCursor();
    const QString block = cursor.block().text();
    const int inBlock = cursor.positionInBlock();
    const QChar character = inBlock < block.size() ? block.at(inBlock) : QChar(QChar::LineFeed);
    if (character.isNull() || character == QChar::CarriageReturn || character == QChar::LineFeed
        || character == QChar::ParagraphSeparator) {
        txtTransBar->clear();
        return;
    }
    const TEditorDocType kind = editor->DocType();
    const TConvertDirection direction
        = kind == dtPrintRich || kind == dtPrintText ? cdToBraille : cdToPrint;
    const TBrailleOptions &braille = AppConfig->BrailleOptions();
    const TTranslationTables tables{braille.DefaultCode, braille.DisFile};
    const int mode = general.TranslationBarMode;
    QString characterText;
    QString wordText;
    QString lineText;
    if (mode & 1) {
        characterText = translator->TranslateText(QString(character), direction, tables);
    }
    if (mode & 2) {
        QTextCursor word = cursor;
        word.select(QTextCursor::WordUnderCursor);
        wordText = translator->TranslateText(word.selectedText(), direction, tables);
    }
    if (mode & 4) {
        lineText = translator->TranslateText(CaretLineText(*editor), direction, tables);
    }
    txtTransBar->setPlainText(TranslationBarText(mode, characterText, wordText, lineText));
}

QString TfrmMain::CaretLineText(const TSRichViewEditor &editor) const
{
    QTextCursor line = editor.textCursor();
    line.movePosition(QTextCursor::StartOfLine);
    line.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
    return line.selectedText();
}

void TfrmMain::UpdateStatusPosition()
{
    UpdateStatusBar();
}

void TfrmMain::EditorChange(TSRichViewEditor *editor)
{
    if (!editor) {
        return;
    }
    // Modified follows the document's save point: undoing past a save is a change too.
    const bool modified = editor->Modified();
    const int index = multiEditors->FindEditor(editor);
    if (modified) {
        multiEditors->SetTabCaption(index, QStringLiteral("-"), kImageModified);
        if (editor == GetActiveEditor()) {
            SetStatusPanel(1, GetLocalizedText(QStringLiteral("tvam_msg_Modified")));
        }
        if (editor->DocType() == dtPrintText && !IsPlainTextChange(*editor)) {
            // Formatting, pictures or new paragraphs make a plain text rich.
            editor->SetDocType(dtPrintRich);
            if (editor == GetActiveEditor()) {
                ActiveTabChanged();
            }
        }
    } else {
        multiEditors->SetTabCaption(index, QStringLiteral("-"), kImageUnmodified);
        if (editor == GetActiveEditor()) {
            SetStatusPanel(1, QString());
        }
    }
}

bool TfrmMain::IsPlainTextChange(const TSRichViewEditor &editor) const
{
    // Typing and deleting in a plain text keep one text style and one paragraph style;
    // anything else (bold, a picture, a pasted formatted run) adds a style.
    const TRVDocument *document = editor.Document();
    const TRVData body = const_cast<TRVDocument *>(document)->Body();
    int textStyle = -1;
    int paraStyle = -1;
    for (int item = 0; item < body.ItemCount(); ++item) {
        const int style = body.GetItemStyle(item);
        if (style < 0) {
            return false;
        }
        if ((textStyle >= 0 && style != textStyle)
            || (paraStyle >= 0 && body.GetItemPara(item) != paraStyle)) {
            return false;
        }
        textStyle = style;
        paraStyle = body.GetItemPara(item);
    }
    return true;
}

QString TfrmMain::EditorGetMathExpr(QObject *sender, const QString &text, int mode)
{
    Q_UNUSED(sender);
    if (text.isEmpty() || !mathReader) {
        return QString();
    }
    QString latex = text;
    latex.remove(QStringLiteral("\r\n"));
    if (mode == TSpokenDescriptions::dmDetailed) {
        mathReader->SetMathMLText(LatexToMathML(latex));
        return mathReader->Error().isEmpty() ? mathReader->SpeechText() : QString();
    }
    // Asked for the equation itself: it is walked in "Math navigation".
    QMetaObject::invokeMethod(
        this, [this, latex] { ShowMathNavigation(latex); }, Qt::QueuedConnection);
    return QString();
}

QString TfrmMain::EditorGetMusicNavMode(QObject *sender, const QString &text, int mode)
{
    if (text.isEmpty()) {
        return QString();
    }
    if (mode == 2) {
        return text;
    }
    // Asked for the score itself: it is walked in "Music navigation".
    auto *editor = qobject_cast<QTextEdit *>(sender);
    int itemNo = -1;
    const TRVData data = editor ? RVCurrentObjectItem(editor, itemNo) : TRVData();
    const std::unique_ptr<TCustomRVItemInfo> item
        = data.IsValid() && itemNo >= 0 ? data.GetItem(itemNo) : nullptr;
    TTVBMusicItemInfo music;
    if (const auto *score = dynamic_cast<const TTVBMusicItemInfo *>(item.get())) {
        music = *score;
    } else {
        music.ItemText = text;
    }
    QMetaObject::invokeMethod(
        this, [this, music] { ShowMusicNavigation(music); }, Qt::QueuedConnection);
    return QString();
}

void TfrmMain::EditorSpellingCheck(const QString &word, int styleNo, bool &misspelled)
{
    Q_UNUSED(styleNo);
    const TSRichViewEditor *editor = GetActiveEditor();
    if (!editor || !AppConfig->GeneralOptions().LiveCheckSpelling) {
        return;
    }
    const int kind = editor->DocType();
    if (kind != dtPrintRich && kind != dtPrintText) {
        misspelled = false; // Braille is never marked
        return;
    }
    // The marks are worked out for whole paragraphs as they are shown, not word by word as
    // they are typed: speaking each mark would read the page aloud. The reader's own
    // misspelling words tell the user when the caret meets one.
    Q_UNUSED(word);
}

void TfrmMain::EditorItemAction(TRVItemAction action, const TRVData &data, int itemNo)
{
    Q_UNUSED(action);
    Q_UNUSED(data);
    Q_UNUSED(itemNo);
    // Numbers of page-number and page-count items are drawn through the translator when the
    // Braille layout shows them; the items need nothing more at insertion.
}

void TfrmMain::mnuHeaderFooterClick()
{
    TSRichViewEditor *editor = GetActiveEditor();
    if (!editor) {
        return;
    }
    const TRVDocPart part = editor->ActivePart();
    const bool toFooter
        = part == rvdpHeader || part == rvdpFirstPageHeader || part == rvdpEvenPageHeader;
    const TRVPageProperties &page = editor->Document()->PageProperties();
    const int pageNo = editor->CurrentPage();
    QString key;
    TRVDocPart target = rvdpHeader;
    if (page.TitlePage && pageNo == 1) {
        target = toFooter ? rvdpFirstPageFooter : rvdpFirstPageHeader;
        key = toFooter ? QStringLiteral("srvam_Footer1") : QStringLiteral("srvam_Header1");
    } else if (!page.FacingPages) {
        target = toFooter ? rvdpFooter : rvdpHeader;
        key = toFooter ? QStringLiteral("srvam_Footer") : QStringLiteral("srvam_Header");
    } else if (pageNo % 2 == 1) {
        target = toFooter ? rvdpFooter : rvdpHeader;
        key = toFooter ? QStringLiteral("srvam_FooterOdd") : QStringLiteral("srvam_HeaderOdd");
    } else {
        target = toFooter ? rvdpEvenPageFooter : rvdpEvenPageHeader;
        key = toFooter ? QStringLiteral("srvam_FooterEven") : QStringLiteral("srvam_HeaderEven");
    }
    editor->StartEditing(target);
    editor->ScrollToCaret();
    ScreenReader().SpeakText(GetLocalizedText(key));
}

void TfrmMain::rvaPasteExecute(TrvAction *sender)
{
    TSRichViewEditor *editor = GetActiveEditor();
    if (!editor || !sender) {
        return;
    }
    TrvAction *run = sender;
    if (sender == Action(QStringLiteral("rvaPaste")) && editor->DocType() == dtBraillePlain) {
        run = Action(QStringLiteral("rvaPasteAsText"));
    }
    fCaretMoveMuted = true;
    if (run) {
        QTextEdit *target = run->Target();
        if (run->HandlesTarget(target)) {
            run->ExecuteTarget(target);
        }
    }
    fCaretMoveMuted = false;
    EditorCaretMove();
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress) {
        return QMainWindow::eventFilter(watched, event);
    }
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!enter && key != Qt::Key_Escape) {
        return QMainWindow::eventFilter(watched, event);
    }
    QPointer<TSRichViewEditor> editor = GetActiveEditor();
    if (!editor || !editor->isEnabled()) {
        return QMainWindow::eventFilter(watched, event);
    }
    if (enter) {
        // The box takes its value first; then the document has the keyboard again.
        QMetaObject::invokeMethod(
            this,
            [editor] {
                if (editor) {
                    editor->SetFocusSilent();
                }
            },
            Qt::QueuedConnection);
        return QMainWindow::eventFilter(watched, event);
    }
    editor->SetFocusSilent();
    return true;
}

void TfrmMain::FoundText(const QString &text)
{
    ScreenReader().SpeakText(
        FillText(GetLocalizedText(QStringLiteral("tvam_finddlg_FoundText")), {text}));
}

void TfrmMain::ReplacedText(const QString &text)
{
    ScreenReader().SpeakText(
        FillText(GetLocalizedText(QStringLiteral("tvam_finddlg_ReplaceText")), {text}));
}

void TfrmMain::EquationsConverted(bool success)
{
    ScreenReader().SpeakText(GetLocalizedText(success ? QStringLiteral("tvam_msg_EquationCompleted")
                                                      : QStringLiteral("tvam_msg_NoEquation")));
}

QString TfrmMain::MusicLibraryError(QObject *sender, int code)
{
    Q_UNUSED(sender);
    return MusicLibraryErrorText(code);
}

void TfrmMain::StyleItemFocused(const TRVData &data, int itemNo)
{
    if (itemNo < 0 || itemNo >= data.ItemCount()) {
        lastStyleTag = QStringLiteral("-1");
        return;
    }
    const QString tag = data.GetItemTag(itemNo);
    const QString itemText = data.GetItemText(itemNo);
    if (StyleTagsArePair(tag, lastStyleTag)) {
        ScreenReader().SpeakText(itemText);
    } else {
        QString paragraph;
        for (int item = data.GetFirstParaItem(itemNo); item <= data.GetLastParaItem(itemNo);
             ++item) {
            paragraph += data.GetItemText(item);
        }
        if (paragraph.contains(GetLocalizedMessage(1187))) {
            paragraph = QStringLiteral("%1, %2").arg(paragraph, itemText);
        }
        ScreenReader().SpeakText(paragraph);
    }
    lastStyleTag = tag;
}

void TfrmMain::rvaControlPanelDownload(const QString &source)
{
    if (source.isEmpty()) {
        statusBar()->clearMessage();
        return;
    }
    statusBar()->showMessage(FillText(GetLocalizedMessage(1218), {source}));
}

void TfrmMain::rvpPrintSendingToPrinter(int pageCompleted, int step)
{
    statusBar()->showMessage(PrintingProgressText(pageCompleted, step));
}
