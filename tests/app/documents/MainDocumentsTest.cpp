#include "DocumentWindowFixture.h"
#include "ProgramFolderFixture.h"
#include "app/documents/DocumentRoads.h"
#include "app/window/KeystrokesPage.h"
#include "app/window/MainEditor.h"
#include "app/window/TVBActions.h"
#include "common/QtPrinters.h"
#include "editor/tabs/MultiTabEditor.h"
#include "editor/tabs/TabEditor.h"
#include "platform/richview/actions/RVActionUI.h"
#include "platform/richview/actions/RVFileActions.h"
#include "platform/richview/formats/HtmlNesting.h"
#include "platform/richview/formats/RVNativeFile.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "settings/AppConfig.h"
#include "settings/RVALocalize.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTabBar>
#include <QTextCursor>
#include <deque>
#include <gtest/gtest.h>

namespace {

using DocumentTabsOpen = DocumentWindowFixture;
using DocumentTabsNew = DocumentWindowFixture;
using DocumentTabsClose = DocumentWindowFixture;
using FileDispatcherOpen = DocumentWindowFixture;
using EditorEventsTabs = DocumentWindowFixture;

TEST_F(DocumentTabsOpen, ADialogOrRecentFileActivatesTheOpenTabTheCommandLineOpensAnother)
{
    ASSERT_TRUE(WriteNative(Doc("a.tvd"), QStringLiteral("alpha")));
    ASSERT_TRUE(WriteNative(Doc("b.tvd"), QStringLiteral("beta")));
    MakeWindow();

    // The open dialog lists every format, the all-supported entry first among the program's.
    fUI.FileAnswers.push_back({Doc("a.tvd"), 5});
    fWindow->MenuItem("mnuOpen")->trigger();
    ASSERT_EQ(fUI.FileRequests.size(), 1);
    const QList<TRVFileFilterLine> &lines = fUI.FileRequests.first().Filters;
    ASSERT_GE(lines.size(), 14);
    EXPECT_EQ(lines.at(4).Description, QString("All supported files"));
    EXPECT_TRUE(lines.at(4).Patterns.contains("*.docx"));
    EXPECT_EQ(lines.at(13).Patterns, QString("*.epub"));
    ASSERT_EQ(Tabs()->Count(), 1);
    EXPECT_EQ(BodyText(Active()), QString("alpha"));
    EXPECT_EQ(Active()->DocType(), int(dtPrintRich));
    EXPECT_FALSE(Active()->Modified());
    EXPECT_EQ(fWindow->windowTitle(),
              QString("a.tvd - Print - %1 - Tavren Braille").arg(QFileInfo(Doc("a.tvd")).path()));
    EXPECT_TRUE(fSpoken->contains("The document is ready."));

    ASSERT_NE(fWindow->OpenDocumentFile(Doc("b.tvd")), nullptr);
    ASSERT_EQ(Tabs()->Count(), 2);
    EXPECT_EQ(Tabs()->ActiveIndex(), 1);
    EXPECT_EQ(AppConfig->RecentFiles(), (QStringList{Doc("b.tvd"), Doc("a.tvd")}));

    // Open again by dialog: its tab comes to the front, nothing more opens.
    fUI.FileAnswers.push_back({Doc("a.tvd"), 5});
    fWindow->MenuItem("mnuOpen")->trigger();
    EXPECT_EQ(Tabs()->Count(), 2);
    EXPECT_EQ(Tabs()->ActiveIndex(), 0);
    // The same by the recent files of the File menu.
    QAction *recent = fWindow->findChild<QAction *>("mnuRecentFile1");
    ASSERT_NE(recent, nullptr);
    EXPECT_TRUE(recent->isEnabled());
    EXPECT_TRUE(recent->text().startsWith("1. "));
    recent->trigger();
    EXPECT_EQ(Tabs()->Count(), 2);
    EXPECT_EQ(Tabs()->ActiveIndex(), 1);
    // By name (the command line) a second tab of the file opens.
    fWindow->OpenDocumentFile(Doc("a.tvd"));
    EXPECT_EQ(Tabs()->Count(), 3);
    EXPECT_TRUE(fMessages.isEmpty()) << fMessages.value(0).Text.toStdString();
}

TEST_F(DocumentTabsOpen, TheCommandLineOpensWordAndARecentListOfNine)
{
    const QString pandoc = QStandardPaths::findExecutable("pandoc");
    if (pandoc.isEmpty()) {
        GTEST_SKIP() << "pandoc makes the Word fixture";
    }
    ASSERT_TRUE(WriteBytes(Doc("w.md"), "# Title\n\nSome *Word* text.\n"));
    ASSERT_EQ(QProcess::execute(pandoc, {Doc("w.md"), "-o", Doc("w.docx")}), 0);
    QStringList recent;
    for (int i = 1; i <= 9; ++i) {
        recent.append(Doc(QStringLiteral("old%1.tvd").arg(i)));
    }
    MakeWindow({Doc("w.docx")});
    AppConfig->RecentFiles() = recent;
    fWindow->show();
    QApplication::processEvents();
    ASSERT_EQ(Tabs()->Count(), 1);
    EXPECT_TRUE(BodyText(Active()).contains("Some Word text.")) << BodyText(Active()).toStdString();
    // The tenth file drops the oldest; the menu lists the same, newest first.
    ASSERT_EQ(AppConfig->RecentFiles().size(), 9);
    EXPECT_EQ(AppConfig->RecentFiles().first(), Doc("w.docx"));
    EXPECT_EQ(AppConfig->RecentFiles().last(), Doc("old8.tvd"));
    QAction *first = fWindow->findChild<QAction *>("mnuRecentFile1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->statusTip(), Doc("w.docx"));
    EXPECT_NE(fWindow->findChild<QAction *>("mnuRecentFile9"), nullptr);
    EXPECT_EQ(fWindow->findChild<QAction *>("mnuRecentFile10"), nullptr);
}

TEST_F(DocumentTabsNew, PrintAndBrailleDocumentsShareTheCounterAndTakeTheOutputCode)
{
    MakeWindow();
    AppConfig->BrailleOptions().OutputCode = 1;
    fWindow->Action("rvaNew")->trigger();
    ASSERT_EQ(Tabs()->Count(), 1);
    EXPECT_EQ(Active()->FileName(), QString("Document1.tvd"));
    EXPECT_EQ(Active()->DocType(), int(dtPrintRich));
    EXPECT_EQ(fWindow->windowTitle(), QString("Document1.tvd - Print - Tavren Braille"));

    fWindow->MenuItem("mnuNewBraille")->trigger();
    ASSERT_EQ(Tabs()->Count(), 2);
    EXPECT_EQ(Active()->FileName(), QString("Braille2.tvb"));
    EXPECT_EQ(Active()->DocType(), int(dtBrailleRich));
    EXPECT_TRUE(Active()->BrailleUnicode());
    EXPECT_EQ(Active()->BraillePaper(), fWindow->BraillePaper());
    // Both are unnamed: saving asks for a name.
    const TrvaDocumentInfo *doc = fWindow->Actions().tvbSaveFile->GetDoc(Active());
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(doc->Defined);
    fWindow->ControlPanel()->UpdateActions();
    EXPECT_TRUE(fWindow->Actions().tvbClose->isEnabled());
    EXPECT_TRUE(fWindow->Actions().tvbCloseAll->isEnabled());
}

TEST_F(DocumentTabsNew, ATemplateOnTheCommandLineMakesAnUnnamedDocument)
{
    ASSERT_TRUE(WriteNative(Doc("letter.tvdt"), QStringLiteral("Dear reader")));
    MakeWindow({"new", Doc("letter.tvdt")});
    fWindow->show();
    QApplication::processEvents();
    ASSERT_EQ(Tabs()->Count(), 1);
    EXPECT_EQ(Active()->FileName(), QString("Document1.tvd"));
    EXPECT_EQ(BodyText(Active()), QString("Dear reader"));
    const TrvaDocumentInfo *doc = fWindow->Actions().tvbSaveFile->GetDoc(Active());
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(doc->Defined);
    // Saving asks for a name (the fake cancels).
    fUI.FileRequests.clear();
    EXPECT_FALSE(fWindow->Actions().tvbSaveFile->SaveDoc(Active()));
    EXPECT_EQ(fUI.FileRequests.size(), 1);

    // Any other extension makes nothing.
    fWindow->NewFromTemplateFile(Doc("letter.tvd"));
    EXPECT_EQ(Tabs()->Count(), 1);
}

TEST_F(DocumentTabsNew, WithoutAPrinterNothingIsCreatedOrOpened)
{
    ASSERT_TRUE(WriteNative(Doc("a.tvd"), QStringLiteral("alpha")));
    ASSERT_TRUE(WriteNative(Doc("t.tvdt"), QStringLiteral("template")));
    MakeWindow();
    fWindow->SetPrinterCheck([] { return false; });
    fUI.FileAnswers.push_back({Doc("a.tvd"), 5});
    fWindow->Action("rvaNew")->trigger();
    fWindow->MenuItem("mnuNewBraille")->trigger();
    fWindow->MenuItem("mnuOpen")->trigger();
    fWindow->OpenDocumentFile(Doc("a.tvd"));
    fWindow->RecentFileClick(Doc("a.tvd"));
    fWindow->NewFromTemplateFile(Doc("t.tvdt"));
    EXPECT_EQ(Tabs()->Count(), 0);
    EXPECT_TRUE(fUI.FileRequests.isEmpty());
    ASSERT_EQ(fMessages.size(), 6);
    for (const TUserMessage &message : std::as_const(fMessages)) {
        EXPECT_EQ(message.Text, GetLocalizedText("tvam_msg_PrinterNotFound"));
    }
}

TEST_F(DocumentTabsClose, AModifiedTabAsksCancelKeepsNoDiscardsYesSaves)
{
    ASSERT_TRUE(WriteNative(Doc("a.tvd"), QStringLiteral("alpha")));
    MakeWindow();
    ASSERT_NE(fWindow->OpenDocumentFile(Doc("a.tvd")), nullptr);
    Type(" two");
    EXPECT_TRUE(Active()->Modified());
    EXPECT_EQ(Tabs()->TabBar()->tabData(0).toInt(), kImageModified);

    fUI.MessageAnswers = {rvmrCancel};
    fWindow->Actions().tvbClose->trigger(); // Ctrl+F4
    ASSERT_EQ(Tabs()->Count(), 1);
    EXPECT_EQ(fUI.Messages.size(), 1);

    fUI.MessageAnswers = {rvmrNo};
    fWindow->Actions().tvbClose->trigger();
    EXPECT_EQ(Tabs()->Count(), 0);
    EXPECT_EQ(fWindow->windowTitle(), QString("Tavren Braille"));
    TRVDocument unchanged;
    ASSERT_TRUE(TRVNativeFile().Load(Doc("a.tvd"), unchanged));
    EXPECT_EQ(unchanged.TextDocument(rvdpBody)->toPlainText(), QString("alpha"));

    ASSERT_NE(fWindow->OpenDocumentFile(Doc("a.tvd")), nullptr);
    Type(" three");
    fUI.MessageAnswers = {rvmrYes};
    fWindow->Actions().tvbClose->trigger();
    EXPECT_EQ(Tabs()->Count(), 0);
    TRVDocument saved;
    ASSERT_TRUE(TRVNativeFile().Load(Doc("a.tvd"), saved));
    EXPECT_EQ(saved.TextDocument(rvdpBody)->toPlainText(), QString("alpha three"));
}

TEST_F(DocumentTabsClose, CloseAllGoesOnAfterACancelledQuestion)
{
    MakeWindow();
    for (int i = 0; i < 3; ++i) {
        fWindow->Action("rvaNew")->trigger();
        Type(QStringLiteral("text %1").arg(i));
    }
    ASSERT_EQ(Tabs()->Count(), 3);
    // Asked last to first: the third is discarded, the second kept, the first discarded.
    fUI.MessageAnswers = {rvmrNo, rvmrCancel, rvmrNo};
    fWindow->Actions().tvbCloseAll->trigger();
    EXPECT_EQ(fUI.Messages.size(), 3);
    ASSERT_EQ(Tabs()->Count(), 1);
    EXPECT_EQ(Active()->FileName(), QString("Document2.tvd"));
    // One document: Close stays, Close all goes off.
    fWindow->ControlPanel()->UpdateActions();
    EXPECT_TRUE(fWindow->Actions().tvbClose->isEnabled());
    EXPECT_FALSE(fWindow->Actions().tvbCloseAll->isEnabled());
}

TEST_F(FileDispatcherOpen, BrailleDocumentsAndTextFilesGetTheirEncoding)
{
    ASSERT_TRUE(WriteNative(Doc("u.tvb"), QString::fromUtf8("⠐⠁")));
    ASSERT_TRUE(WriteNative(Doc("a.tvb"), QStringLiteral(",ab")));
    ASSERT_TRUE(WriteBytes(Doc("u.brl"), QByteArray("\xFF\xFE\x10\x28\x01\x28", 6)));
    ASSERT_TRUE(WriteBytes(Doc("a.brl"), QByteArray(",ab c")));
    ASSERT_TRUE(WriteBytes(Doc("utf8.txt"), QByteArray("caf\xC3\xA9 \xE2\xA0\x90")));
    ASSERT_TRUE(WriteBytes(Doc("ansi.TXT"), QByteArray("caf\xE9")));
    MakeWindow();

    struct Expect
    {
        const char *file;
        int kind;
        bool unicode;
        QString text;
    };
    const QList<Expect> cases = {{"u.tvb", dtBrailleRich, true, QString::fromUtf8("⠐⠁")},
                                 {"a.tvb", dtBrailleRich, false, ",ab"},
                                 {"u.brl", dtBraillePlain, true, QString::fromUtf8("⠐⠁")},
                                 {"a.brl", dtBraillePlain, false, ",ab c"},
                                 {"utf8.txt", dtPrintText, false, QString::fromUtf8("café ⠐")},
                                 {"ansi.TXT", dtPrintText, false, QString::fromUtf8("café")}};
    for (const Expect &c : cases) {
        // Through the all-supported-files entry of the open dialog.
        fUI.FileAnswers.push_back({Doc(c.file), 5});
        fWindow->MenuItem("mnuOpen")->trigger();
        ASSERT_NE(Active(), nullptr) << c.file;
        EXPECT_EQ(Active()->FileName(), Doc(c.file));
        EXPECT_EQ(Active()->DocType(), c.kind) << c.file;
        EXPECT_EQ(Active()->BrailleUnicode(), c.unicode) << c.file;
        EXPECT_EQ(BodyText(Active()), c.text) << c.file;
    }
    EXPECT_TRUE(fMessages.isEmpty()) << fMessages.value(0).Text.toStdString();
    // Texts are saved back in the encoding they were read in: nothing is lost.
    TrvActionSave *save = fWindow->Actions().tvbSaveFile;
    for (int index : {4, 5}) {
        TSRichViewEditor *tab = Tabs()->GetEditor(index);
        const TrvaDocumentInfo *doc = save->GetDoc(tab);
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->FileFormat, ffeTextANSI);
        tab->SetModified(true);
        ASSERT_TRUE(save->SaveDoc(tab, true));
    }
    EXPECT_EQ(ReadBytes(Doc("utf8.txt")), QByteArray("caf\xC3\xA9 \xE2\xA0\x90"));
    EXPECT_EQ(ReadBytes(Doc("ansi.TXT")), QByteArray("caf\xE9"));
}

TEST_F(FileDispatcherOpen, BrailleFilesOpenWithTheirPageSizeAndADamagedOneClosesItsTab)
{
    ASSERT_TRUE(WriteBytes(Doc("BOOK.BRF"), QByteArray(",AB C\r\nDEF\r\n\fGH\r\nI\r\n")));
    ASSERT_TRUE(
        WriteBytes(Doc("book.pef"),
                   QByteArray("<pef version=\"2008-1\" xmlns=\"http://www.daisy.org/ns/2008/pef\">"
                              "<body><volume cols=\"30\" rows=\"20\" rowgap=\"0\" "
                              "duplex=\"true\"><section><page><row>\xE2\xA0\x81</row>"
                              "<row/></page></section></volume></body></pef>")));
    ASSERT_TRUE(WriteBytes(Doc("bad.pef"), QByteArray("<pef>\n<body>\n<volume cols=\"x\"/>")));
    MakeWindow();

    ASSERT_NE(fWindow->OpenDocumentFile(Doc("BOOK.BRF")), nullptr);
    EXPECT_EQ(Active()->DocType(), int(dtBraillePlain));
    EXPECT_FALSE(Active()->BrailleUnicode());
    EXPECT_EQ(Active()->BraillePaper(), (TBraillePaper{5, 2}));
    EXPECT_EQ(BodyText(Active()), QString(",AB C\nDEF\n\fGH\nI"));

    ASSERT_NE(fWindow->OpenDocumentFile(Doc("book.pef")), nullptr);
    EXPECT_EQ(Active()->DocType(), int(dtBraillePlain));
    EXPECT_TRUE(Active()->BrailleUnicode());
    EXPECT_EQ(Active()->BraillePaper(), (TBraillePaper{30, 20}));
    EXPECT_EQ(BodyText(Active()), QString::fromUtf8("⠁\n"));
    EXPECT_TRUE(fMessages.isEmpty()) << fMessages.value(0).Text.toStdString();

    EXPECT_EQ(fWindow->OpenDocumentFile(Doc("bad.pef")), nullptr);
    EXPECT_EQ(Tabs()->Count(), 2);
    ASSERT_EQ(fMessages.size(), 1);
    EXPECT_EQ(fMessages.first().Kind, TUserMessage::umError);
    EXPECT_TRUE(fMessages.first().Text.contains("line 3")) << fMessages.first().Text.toStdString();

    // A missing file is a warning with its bare name.
    fMessages.clear();
    EXPECT_EQ(fWindow->OpenDocumentFile(Doc("gone.tvd")), nullptr);
    ASSERT_EQ(fMessages.size(), 1);
    EXPECT_EQ(fMessages.first().Kind, TUserMessage::umWarning);
    EXPECT_TRUE(fMessages.first().Text.contains("gone.tvd"));
    EXPECT_FALSE(fMessages.first().Text.contains("docs/"));
}

TEST_F(FileDispatcherOpen, AnHtmlPageOpensAndOneNestedTooDeepIsRefusedWithItsReason)
{
    ASSERT_TRUE(WriteBytes(Doc("page.html"), QByteArray("<html><body><p>Hello</p></body></html>")));
    ASSERT_TRUE(WriteBytes(Doc("deep.html"), QByteArray("<div>").repeated(50000)));
    MakeWindow();

    ASSERT_NE(fWindow->OpenDocumentFile(Doc("page.html")), nullptr);
    EXPECT_EQ(BodyText(Active()), QString("Hello"));
    EXPECT_TRUE(fMessages.isEmpty()) << fMessages.value(0).Text.toStdString();

    EXPECT_EQ(fWindow->OpenDocumentFile(Doc("deep.html")), nullptr);
    EXPECT_EQ(Tabs()->Count(), 1);
    ASSERT_EQ(fMessages.size(), 1);
    EXPECT_EQ(fMessages.first().Kind, TUserMessage::umError);
    const QString &text = fMessages.first().Text;
    EXPECT_TRUE(text.contains("deep.html") && text.contains(QString::number(kHtmlNestingLimit)))
        << text.toStdString();
}

TEST_F(EditorEventsTabs, TypingKeepsPlainTextFormattingMakesItRichUndoClearsTheMark)
{
    ASSERT_TRUE(WriteBytes(Doc("plain.txt"), QByteArray("one")));
    MakeWindow();
    fUI.FileAnswers.push_back({Doc("plain.txt"), 5});
    fWindow->MenuItem("mnuOpen")->trigger();
    ASSERT_EQ(Active()->DocType(), int(dtPrintText));
    Type(" two");
    EXPECT_EQ(Active()->DocType(), int(dtPrintText));
    EXPECT_EQ(fWindow->findChild<QLabel *>("statusPanel1")->text(), QString("Modified"));
    // The screen reader hears what the panel is and what it says.
    EXPECT_EQ(fWindow->findChild<QLabel *>("statusPanel1")->accessibleName(),
              QString("Document state: Modified"));
    EXPECT_EQ(Tabs()->TabBar()->tabData(0).toInt(), kImageModified);

    // Undoing every change clears the mark.
    Active()->document()->undo();
    QApplication::processEvents();
    EXPECT_FALSE(Active()->Modified());
    EXPECT_EQ(Tabs()->TabBar()->tabData(0).toInt(), kImageUnmodified);
    EXPECT_TRUE(fWindow->findChild<QLabel *>("statusPanel1")->text().isEmpty());

    // Bold text is formatting: the plain text becomes rich.
    QTextCursor cursor = Active()->textCursor();
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral(" bold"), bold);
    QApplication::processEvents();
    EXPECT_EQ(Active()->DocType(), int(dtPrintRich));
}

TEST_F(EditorEventsTabs, UndoingPastASaveStillCountsAsAChange)
{
    ASSERT_TRUE(WriteNative(Doc("a.tvd"), QStringLiteral("alpha")));
    MakeWindow();
    fWindow->OpenDocumentFile(Doc("a.tvd"));
    Type(" one");
    ASSERT_TRUE(fWindow->Actions().tvbSaveFile->SaveDoc(Active()));
    EXPECT_FALSE(Active()->Modified());
    Active()->document()->undo();
    QApplication::processEvents();
    EXPECT_TRUE(Active()->Modified());
    EXPECT_EQ(Tabs()->TabBar()->tabData(0).toInt(), kImageModified);
    fUI.MessageAnswers = {rvmrCancel};
    fWindow->Actions().tvbClose->trigger();
    EXPECT_EQ(fUI.Messages.size(), 1);
    EXPECT_EQ(Tabs()->Count(), 1);
}

struct KindCase
{
    const char *name;
    int docType;
    friend void PrintTo(const KindCase &c, std::ostream *os) { *os << c.name; }
};

class MenusByKind : public DocumentWindowFixture, public testing::WithParamInterface<KindCase>
{
};

TEST_P(MenusByKind, ShowTheCommandsOfTheKind)
{
    MakeWindow();
    const int kind = GetParam().docType;
    if (kind != dtNone) {
        fWindow->AddDocumentTab(QStringLiteral("x.pef"), 0, kind, 1);
        fWindow->ActiveTabChanged();
    }
    const bool a = kind >= 0 && kind <= 3;
    const bool b = kind >= 0 && kind <= 2;
    auto visible = [this](const char *name) { return fWindow->MenuItem(name)->isVisible(); };
    EXPECT_EQ(visible("mnuFormat"), a || kind == dtNone);
    EXPECT_EQ(visible("mnuTable"), a || kind == dtNone);
    EXPECT_EQ(visible("mnuPageSetup"), b || kind == dtNone);
    EXPECT_EQ(visible("mnuMathMusicObjects"), kind == dtBrailleRich);
    EXPECT_EQ(fWindow->findChild<QPlainTextEdit *>("txtTransBar")->isVisibleTo(fWindow.get()),
              kind != dtNone && fWindow->MenuItem("mnuTranslationBar")->isChecked());
    EXPECT_EQ(fWindow->MenuItem("mnuHeaderFooter")->isEnabled(), b);
    EXPECT_EQ(fWindow->MenuItem("mnuTransTables")->isEnabled(), a);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MenusByKind,
                         testing::Values(KindCase{"noDocument", dtNone},
                                         KindCase{"printRich", dtPrintRich},
                                         KindCase{"printText", dtPrintText},
                                         KindCase{"brailleRich", dtBrailleRich},
                                         KindCase{"braillePlain", dtBraillePlain},
                                         KindCase{"brailleView", dtBrailleView}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(EditorEventsTabs, NoTranslationMarksTheSelectedTextAndColoursItOrange)
{
    MakeWindow();
    fWindow->Action("rvaNew")->trigger();
    Type(QStringLiteral("word"));
    Active()->selectAll();
    QAction *none = nullptr;
    for (QAction *item : fWindow->MenuItem("mnuTransTables")->menu()->actions()) {
        if (item->data().toInt() == -2) {
            none = item;
        }
    }
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(fWindow->MenuItem("mnuTransTables")->isEnabled());
    none->trigger();
    const TRVData body = Active()->Document()->Body();
    ASSERT_EQ(body.ItemCount(), 1);
    const std::unique_ptr<TCustomRVItemInfo> item = body.GetItem(0);
    const auto *text = dynamic_cast<const TTVBTextItemInfo *>(item.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->LouisTable.FileName, QString("<NoTranslate>"));
    QTextCursor cursor(Active()->document());
    cursor.setPosition(2);
    EXPECT_EQ(cursor.charFormat().foreground().color(), QColor(0xFF, 0x99, 0x00));
}

TEST_F(EditorEventsTabs, KeystrokesHelpListsTheShortcutsAndAMissingPageIsAnError)
{
    MakeWindow();
    const QList<TKeystroke> keys = MainWindowKeystrokes(fWindow->Actions());
    auto keysOf = [&keys](const QString &command) {
        for (const TKeystroke &key : keys) {
            if (key.Command == command) {
                return key.Keys;
            }
        }
        return QString();
    };
    EXPECT_EQ(keysOf("New Braille document"),
              QKeySequence("Ctrl+Shift+N").toString(QKeySequence::NativeText));
    EXPECT_EQ(keysOf("Close"), QKeySequence("Ctrl+F4").toString(QKeySequence::NativeText));
    EXPECT_TRUE(KeystrokesHtml({{"A & B", "Ctrl+<"}}, "Keys").contains("A &amp; B"));

    // The test's program folder has no help pages.
    fWindow->MenuItem("mnuKeystrokes")->trigger();
    ASSERT_EQ(fMessages.size(), 1);
    EXPECT_EQ(fMessages.first().Kind, TUserMessage::umError);
    EXPECT_TRUE(fMessages.first().Text.contains("Keystrokes.eng.htm"));
}

TEST_F(EditorEventsTabs, F2MovesBetweenHeaderAndFooterAndSaysWhich)
{
    MakeWindow();
    fWindow->Action("rvaNew")->trigger();
    fSpoken->clear();
    fWindow->MenuItem("mnuHeaderFooter")->trigger();
    EXPECT_EQ(Active()->ActivePart(), rvdpHeader);
    EXPECT_EQ(fSpoken->value(0), GetLocalizedText("srvam_Header"));
    fWindow->MenuItem("mnuHeaderFooter")->trigger();
    EXPECT_EQ(Active()->ActivePart(), rvdpFooter);
    EXPECT_EQ(fSpoken->value(1), GetLocalizedText("srvam_Footer"));
}

} // namespace
