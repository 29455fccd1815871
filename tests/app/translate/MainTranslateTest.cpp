#include "CommandWindowFixture.h"
#include "app/window/MainEditor.h"
#include "app/window/TVBActions.h"
#include "common/QtPrinters.h"
#include "editor/embossing/DlgBraillePrint.h"
#include "editor/embossing/EmbosserProfile.h"
#include "editor/tabs/MultiTabEditor.h"
#include "editor/tabs/TabEditor.h"
#include "platform/richview/model/RVDocument.h"
#include "settings/AppConfig.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using TranslateCommandRich = CommandWindow;

struct KindCase
{
    const char *name;
    TEditorDocType source;
    TEditorDocType target;
    TConvertDirection direction;
    const char *targetName;
    friend void PrintTo(const KindCase &c, std::ostream *os) { *os << c.name; }
};

class TranslateCommandKinds : public CommandWindow, public testing::WithParamInterface<KindCase>
{
};

TEST_P(TranslateCommandKinds, SevenCallsHeadersFirstIntoANewActiveTabOfTheOtherScript)
{
    const KindCase &c = GetParam();
    UseFakeTranslation();
    TSRichViewEditor *source = Source(c.source, {"one", "two", "three"});
    source->RichViewEdit()->SetCaret(2, 1);

    fWindow->MenuItem("mnuTranslateRichText")->trigger();

    const QList<TCall> expected = {{rvdpFirstPageHeader, -2, c.direction},
                                   {rvdpFirstPageFooter, -3, c.direction},
                                   {rvdpEvenPageHeader, -2, c.direction},
                                   {rvdpEvenPageFooter, -3, c.direction},
                                   {rvdpHeader, -2, c.direction},
                                   {rvdpFooter, -3, c.direction},
                                   {rvdpBody, 2, c.direction}};
    ASSERT_EQ(fCalls.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(fCalls.at(i).Part, expected.at(i).Part) << i;
        EXPECT_EQ(fCalls.at(i).CaretItem, expected.at(i).CaretItem) << i;
        EXPECT_EQ(fCalls.at(i).Direction, expected.at(i).Direction) << i;
    }
    EXPECT_TRUE(fLockedDuringCall) << "closing is refused while the translation runs";
    EXPECT_FALSE(fWindow->LongOperationRunning());

    ASSERT_EQ(Tabs()->Count(), 2);
    TSRichViewEditor *target = Active();
    ASSERT_NE(target, source);
    EXPECT_EQ(target->DocType(), c.target);
    EXPECT_EQ(QFileInfo(target->FileName()).fileName(), QString(c.targetName));
    EXPECT_TRUE(Tabs()->GetEditorVisible(1));
    EXPECT_TRUE(target->Modified());
    EXPECT_EQ(BodyText(target), QString("one!\ntwo!\nthree!"));
    EXPECT_EQ(target->RichViewEdit()->CurItemNo(), 2) << "the caret follows into the target";
    EXPECT_FALSE(source->Modified());
    EXPECT_EQ(source->RichViewEdit()->CurItemNo(), 2);
    EXPECT_TRUE(fMessages.isEmpty()) << fMessages.value(0).Text.toStdString();
    ASSERT_FALSE(fSpoken->isEmpty());
    EXPECT_EQ(fSpoken->last(), QString("The document is ready."));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TranslateCommandKinds,
    testing::Values(KindCase{"printRich", dtPrintRich, dtBrailleRich, cdToBraille, "road-1.tvb"},
                    KindCase{"printText", dtPrintText, dtBrailleRich, cdToBraille, "road-1.tvb"},
                    KindCase{"brailleRich", dtBrailleRich, dtPrintRich, cdToPrint, "road-1.tvd"},
                    KindCase{"braillePlain", dtBraillePlain, dtPrintRich, cdToPrint, "road-1.tvd"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TranslateCommandRich, AnEmptySourceGivesOneErrorAndNoTab)
{
    UseFakeTranslation();
    Source(dtPrintRich, {""});
    fWindow->MenuItem("mnuTranslateRichText")->trigger();
    EXPECT_TRUE(fCalls.isEmpty());
    EXPECT_EQ(Tabs()->Count(), 1);
    ASSERT_EQ(fMessages.size(), 1);
    EXPECT_EQ(fMessages.first().Kind, TUserMessage::umError);
    EXPECT_EQ(fMessages.first().Text, QString("The document is empty."));
}

TEST_F(TranslateCommandRich, AFailedTranslationLeavesNoTabAndTheSourceAsItWas)
{
    UseFakeTranslation(true);
    TSRichViewEditor *source = Source(dtPrintRich, {"one", "two"});
    source->RichViewEdit()->SetCaret(1, 2);
    fWindow->MenuItem("mnuTranslateRichText")->trigger();
    EXPECT_EQ(fCalls.size(), 7);
    EXPECT_EQ(Tabs()->Count(), 1);
    EXPECT_EQ(Active(), source);
    EXPECT_EQ(source->RichViewEdit()->CurItemNo(), 1);
    EXPECT_EQ(source->RichViewEdit()->OffsetInCurItem(), 2);
    EXPECT_FALSE(source->Modified());
    ASSERT_EQ(fMessages.size(), 1);
    EXPECT_EQ(fMessages.first().Kind, TUserMessage::umError);
    EXPECT_EQ(fMessages.first().Text, QString("the table could not be read"));
    EXPECT_FALSE(fWindow->LongOperationRunning());
}

TEST_F(TranslateCommandRich, ACaretInAHeaderStartsFromTheBodyAndLandsInTheTargetBody)
{
    UseFakeTranslation();
    TSRichViewEditor *source = Source(dtPrintRich, {"one", "two"});
    source->Document()->Part(rvdpHeader).AddText("running head", 0, 0);
    source->StartEditing(rvdpHeader);
    ASSERT_EQ(source->ActivePart(), rvdpHeader);
    fWindow->MenuItem("mnuTranslateRichText")->trigger();
    EXPECT_EQ(source->ActivePart(), rvdpBody);
    ASSERT_EQ(Tabs()->Count(), 2);
    EXPECT_EQ(Active()->ActivePart(), rvdpBody);
    EXPECT_EQ(fCalls.last().Part, rvdpBody);
    EXPECT_GE(fCalls.last().CaretItem, 0);
}

struct TocCaretCase
{
    const char *name;
    bool inToc;
    int growth;
    const char *left;
    const char *right;
    int expected;
    friend void PrintTo(const TocCaretCase &c, std::ostream *os) { *os << c.name; }
};

class TranslateCommandTocCaret : public testing::TestWithParam<TocCaretCase>
{
};

TEST_P(TranslateCommandTocCaret, MovesBySubtitlesInsideTheTableElseByItsGrowth)
{
    const TocCaretCase &c = GetParam();
    TTOCOptions options;
    options.LeftSubtitle = QString::fromLatin1(c.left);
    options.RightSubtitle = QString::fromLatin1(c.right);
    EXPECT_EQ(TocCaretCorrection(c.inToc, c.growth, options), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TranslateCommandTocCaret,
    testing::Values(TocCaretCase{"insideNoSubtitles", true, 40, "", "", 0},
                    TocCaretCase{"insideLeftOnly", true, 40, "Chapter", "", 1},
                    TocCaretCase{"insideRightOnly", true, 40, "", "Page", 2},
                    TocCaretCase{"insideBoth", true, 40, "Chapter", "Page", 3},
                    // The new table replaced the one marker line the translation left.
                    TocCaretCase{"afterTheTable", false, 12, "Chapter", "Page", 11}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(TranslateCommandRich, RealLiblouisTranslatesAPrintDocumentIntoBraille)
{
    AppConfig->BrailleOptions().OutputCode = 0;
    Source(dtPrintRich, {"Hello world"});
    fWindow->MenuItem("mnuTranslateRichText")->trigger();
    ASSERT_TRUE(fMessages.isEmpty()) << fMessages.value(0).Text.toStdString();
    ASSERT_EQ(Tabs()->Count(), 2);
    EXPECT_EQ(Active()->DocType(), dtBrailleRich);
    EXPECT_EQ(BodyText(Active()), QString(",HELLO WORLD")) << BodyText(Active()).toStdString();
    EXPECT_TRUE(Active()->Modified());
    EXPECT_FALSE(Active()->Document()->TextDocument(rvdpBody)->isUndoAvailable())
        << "the page margins the view gives back are no step of the new document's history";
}

// ----- plain translation

using TranslateCommandPlain = CommandWindow;

TEST_F(TranslateCommandPlain, LaysTheBrailleOutOnLinesOfThePaperAndDropsTheRichTab)
{
    AppConfig->BrailleOptions().OutputCode = 0;
    QStringList paragraphs;
    for (int i = 0; i < 12; ++i) {
        paragraphs.append(QStringLiteral("The quick brown fox jumps over the lazy dog number %1, "
                                         "and then it runs back home.")
                              .arg(i));
    }
    TSRichViewEditor *source = Source(dtPrintRich, paragraphs);
    fWindow->MenuItem("mnuTranslatePlainText")->trigger();
    ASSERT_TRUE(fMessages.isEmpty()) << fMessages.value(0).Text.toStdString();
    ASSERT_EQ(Tabs()->Count(), 2) << "source and plain result; the rich tab is gone";
    TSRichViewEditor *plain = Active();
    ASSERT_NE(plain, source);
    EXPECT_EQ(plain->DocType(), dtBrailleRich);
    EXPECT_EQ(QFileInfo(plain->FileName()).fileName(), QString("road-1.tvb"));
    EXPECT_TRUE(plain->Modified());
    const int cpl = fWindow->BraillePaper().cpl;
    ASSERT_GT(cpl, 0);
    // The editor lays the soft lines out on the paper's width.
    plain->Format();
    QTextDocument *body = plain->Document()->TextDocument(rvdpBody);
    int laidOut = 0;
    for (QTextBlock block = body->begin(); block.isValid(); block = block.next()) {
        QTextLayout *layout = block.layout();
        for (int i = 0; layout && i < layout->lineCount(); ++i, ++laidOut) {
            const QString text
                = block.text().mid(layout->lineAt(i).textStart(), layout->lineAt(i).textLength());
            EXPECT_LE(text.trimmed().remove(u'\f').size(), cpl) << text.toStdString();
        }
    }
    EXPECT_GT(laidOut, paragraphs.size() * 2);
    EXPECT_FALSE(fWindow->LongOperationRunning());
}

TEST_F(TranslateCommandPlain, APlainTextSourceGivesTheRichResultOnly)
{
    UseFakeTranslation();
    Source(dtPrintText, {"one"});
    fWindow->MenuItem("mnuTranslatePlainText")->trigger();
    ASSERT_EQ(Tabs()->Count(), 2);
    EXPECT_EQ(Active()->DocType(), dtBrailleRich);
    EXPECT_EQ(BodyText(Active()), QString("one!"));
    EXPECT_EQ(fCalls.size(), 7);
}

// ----- Braille file view

using PrintCommandView = CommandWindow;

TEST_F(PrintCommandView, F9ShowsTheBrlViewAloneAndEscBringsEverythingBack)
{
    Source(dtPrintRich, {"other"});
    TSRichViewEditor *source = Source(dtBrailleRich, {"abc def", "ghi"});
    Source(dtPrintRich, {"last"});
    Tabs()->GotoEditor(1);
    fWindow->show();
    QApplication::processEvents();
    ASSERT_EQ(Active(), source);

    fWindow->MenuItem("mnuViewBRL")->trigger();
    TSRichViewEditor *view = Active();
    ASSERT_NE(view, source);
    EXPECT_EQ(view->DocType(), dtBrailleView);
    EXPECT_EQ(view->FileName(), QString("BRL"));
    EXPECT_TRUE(BodyText(view).contains("ABC DEF")) << BodyText(view).toStdString();
    EXPECT_FALSE(fWindow->menuBar()->isVisible());
    EXPECT_FALSE(Tabs()->TabsVisible());
    EXPECT_FALSE(fWindow->ControlPanel()->ActionsEnabled());
    EXPECT_TRUE(fWindow->Action("tvbClose")->shortcut().isEmpty());
    EXPECT_EQ(fSpoken->last(), QString("The document is ready."));

    view->setFocus();
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(view, &release);
    QApplication::processEvents();
    EXPECT_EQ(Tabs()->Count(), 3);
    EXPECT_EQ(Active(), source) << "the tab active before comes back";
    EXPECT_TRUE(fWindow->menuBar()->isVisible());
    EXPECT_TRUE(Tabs()->TabsVisible());
    EXPECT_TRUE(fWindow->ControlPanel()->ActionsEnabled());
    EXPECT_EQ(fWindow->Action("tvbClose")->shortcut(), QKeySequence("Ctrl+F4"));
}

TEST_F(PrintCommandView, AnEmptyDocumentHidesNothing)
{
    Source(dtBrailleRich, {""});
    fWindow->MenuItem("mnuViewBRF")->trigger();
    EXPECT_EQ(Tabs()->Count(), 1);
    EXPECT_EQ(Active()->DocType(), dtBrailleRich);
    EXPECT_TRUE(Tabs()->TabsVisible());
    EXPECT_FALSE(fWindow->Action("tvbClose")->shortcut().isEmpty());
    ASSERT_EQ(fMessages.size(), 1);
    EXPECT_EQ(fMessages.first().Kind, TUserMessage::umError);
}

// ----- printing

class PrintCommandRouting : public CommandWindow
{
protected:
    struct TRun
    {
        QString Action;
        QTextEdit *Target;
        QString Title;
    };

    // The two print actions record what they ran on; the embosser's dialog (not there yet:
    // the action is switched on here) asks for ink printing when `toPrinter`.
    void FakePrintActions(bool toPrinter)
    {
        auto *print = qobject_cast<TTVBActionPrint *>(fWindow->Action("tvbPrint"));
        auto *emboss = qobject_cast<TTVBActionPrintBraille *>(fWindow->Action("tvbPrintBraille"));
        ASSERT_TRUE(print && emboss);
        emboss->SetDisabled(false);
        print->SetOnExecute([this, print](TrvAction *) {
            fRuns.append({"print", print->Target(), print->Title()});
        });
        emboss->SetOnExecute([this, emboss, toPrinter](TrvAction *) {
            fRuns.append({"emboss", emboss->Target(), emboss->Title()});
            fEmbossedKind = qobject_cast<TSRichViewEditor *>(emboss->Target())->DocType();
            emboss->SetToPrinter(toPrinter);
        });
    }

    QList<TRun> fRuns;
    TEditorDocType fEmbossedKind = dtNone;
};

TEST_F(PrintCommandRouting, PrintKindsGoToThePrinter)
{
    FakePrintActions(false);
    for (TEditorDocType kind : {dtPrintRich, dtPrintText}) {
        fRuns.clear();
        TSRichViewEditor *tab = Source(kind, {"text"});
        fWindow->MenuItem("mnuPrint")->trigger();
        ASSERT_EQ(fRuns.size(), 1) << int(kind);
        EXPECT_EQ(fRuns.first().Action, QString("print"));
        EXPECT_EQ(fRuns.first().Target, tab);
        EXPECT_EQ(fRuns.first().Title, QFileInfo(tab->FileName()).fileName());
    }
}

TEST_F(PrintCommandRouting, PlainBrailleIsEmbossedItselfRichBrailleAsItsCopy)
{
    FakePrintActions(false);
    TSRichViewEditor *plain = Source(dtBraillePlain, {"abc"});
    fWindow->MenuItem("mnuPrint")->trigger();
    ASSERT_EQ(fRuns.size(), 1);
    EXPECT_EQ(fRuns.first().Action, QString("emboss"));
    EXPECT_EQ(fRuns.first().Target, plain);
    EXPECT_EQ(fRuns.first().Title, QString("road.brf"));

    fRuns.clear();
    TSRichViewEditor *rich = Source(dtBrailleRich, {"abc"});
    fWindow->MenuItem("mnuPrint")->trigger();
    ASSERT_EQ(fRuns.size(), 1);
    EXPECT_NE(fRuns.first().Target, rich);
    EXPECT_EQ(fEmbossedKind, dtBraillePlain) << "a plain-Braille copy";
    EXPECT_EQ(fRuns.first().Title, QString("road.tvb"));
    EXPECT_EQ(Tabs()->Count(), 2) << "the copy is no tab";
}

TEST_F(PrintCommandRouting, ToPrinterPrintsTheRichBrailleDocumentItselfInInk)
{
    FakePrintActions(true);
    TSRichViewEditor *rich = Source(dtBrailleRich, {"abc"});
    fWindow->MenuItem("mnuPrint")->trigger();
    ASSERT_EQ(fRuns.size(), 2);
    EXPECT_EQ(fRuns.at(0).Action, QString("emboss"));
    EXPECT_NE(fRuns.at(0).Target, rich);
    EXPECT_EQ(fRuns.at(1).Action, QString("print"));
    EXPECT_EQ(fRuns.at(1).Target, rich);
    EXPECT_EQ(fRuns.at(1).Title, QString("road.tvb"));
}

TEST_F(PrintCommandRouting, SelectionOfARichBrailleDocumentIsSelectedInItsCopy)
{
    FakePrintActions(false);
    auto *emboss = qobject_cast<TTVBActionPrintBraille *>(fWindow->Action("tvbPrintBraille"));
    QString selected;
    emboss->SetOnExecute([&](TrvAction *) {
        auto *copy = qobject_cast<TSRichViewEditor *>(emboss->Target());
        selected = copy->TopLevelEditor()->SelectedText();
    });
    TSRichViewEditor *rich = Source(dtBrailleRich, {"abc", "def", "ghi"});
    const TRVData body = rich->Document()->Body();
    rich->SetSelection(1, body.GetOffsBeforeItem(1) + 1, 1, body.GetOffsAfterItem(1));
    fWindow->MenuItem("mnuPrint")->trigger();
    EXPECT_EQ(selected.trimmed().toLower(), QString("def")) << "the whole line of the selection";
}

// ----- embossing through the dialog

class EmbossCommand : public CommandWindow
{
protected:
    // The selected profile sends to `driver` with the Generic embosser on Letter paper.
    void UseProfile(const QString &driver)
    {
        TEmbosserProfile profile(EmbosserProfileFile());
        profile.LoadProfile();
        profile.SetDriverName(driver);
        profile.SetEmbosserIndex(0);
        profile.SetPaperIndex(1);
        ASSERT_TRUE(profile.SaveProfile()) << profile.Error().toStdString();
    }
    // Runs File > Print while `answer` works the emboss dialog.
    void Emboss(const std::function<void(TfrmBraillePrint &)> &answer)
    {
        bool answered = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<TfrmBraillePrint *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            answered = true;
            answer(*dialog);
        });
        fWindow->MenuItem("mnuPrint")->trigger();
        EXPECT_TRUE(answered);
    }
};

TEST_F(EmbossCommand, OkSendsThePlainDocumentToTheProfilesFilePath)
{
    const QString job = fRoot.filePath(QStringLiteral("embosser.bin"));
    UseProfile(job);
    Source(dtBraillePlain, {"abc", "def"});
    Emboss([](TfrmBraillePrint &dialog) {
        EXPECT_TRUE(dialog.radSelection->isHidden());
        EXPECT_EQ(dialog.LastPage(), 1);
        dialog.btnOK->click();
    });
    QFile file(job);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.contains("abc\r\ndef\r\n")) << bytes.toStdString();
    EXPECT_TRUE(fMessages.isEmpty());
}

TEST_F(EmbossCommand, AJobThatCannotStartIsReportedAndCancelSendsNothing)
{
    const QString job = fRoot.filePath(QStringLiteral("missing/embosser.bin"));
    UseProfile(job);
    Source(dtBraillePlain, {"abc"});
    Emboss([](TfrmBraillePrint &dialog) { dialog.btnCancel->click(); });
    EXPECT_TRUE(fMessages.isEmpty());

    Emboss([](TfrmBraillePrint &dialog) { dialog.btnOK->click(); });
    ASSERT_EQ(fMessages.size(), 1);
    EXPECT_EQ(fMessages.first().Kind, TUserMessage::umError);
    EXPECT_TRUE(fMessages.first().Text.contains(job)) << fMessages.first().Text.toStdString();
    EXPECT_FALSE(QFile::exists(job));
}

// ----- table of contents

class TocCommand : public CommandWindow
{
protected:
    // A document of `kind` with two level-1 headings between body paragraphs.
    TSRichViewEditor *WithHeadings(TEditorDocType kind)
    {
        TSRichViewEditor *tab = Source(kind, {});
        TRVDocument &doc = *tab->Document();
        TParaInfo h1;
        h1.OutlineLevel = 1;
        const int heading = doc.Style().FindOrAddParaStyle(h1);
        TRVData body = doc.Body();
        body.Clear();
        body.AddText("Intro", 0, 0);
        body.AddText("First", 0, heading);
        body.AddText("Text one", 0, 0);
        body.AddText("Second", 0, heading);
        body.AddText("Text two", 0, 0);
        tab->Format();
        tab->SetModified(false);
        return tab;
    }
};

TEST_F(TocCommand, GenerateListsTheHeadingsAndUndoesInOneStep)
{
    AppConfig->TOCOptions().Position = 0;
    AppConfig->TOCOptions().ShowLevels = 2;
    AppConfig->TOCOptions().TabLeader = QString();
    TSRichViewEditor *tab = WithHeadings(dtPrintRich);
    const QString before = BodyText(tab);
    fWindow->MenuItem("mnuGenerateTOC")->trigger();
    ASSERT_TRUE(tab->TocExists());
    int first = -1;
    int last = -1;
    tab->TocExists(first, last);
    EXPECT_EQ(first, 0);
    const QString text = BodyText(tab);
    EXPECT_TRUE(text.startsWith("Contents")) << text.toStdString();
    EXPECT_TRUE(text.contains("First")) << text.toStdString();
    EXPECT_TRUE(text.contains("Second")) << text.toStdString();
    EXPECT_EQ(tab->RichViewEdit()->CurItemNo(), 0);

    // Generating again replaces the table; one undo takes back deletion and insertion both.
    const QString once = BodyText(tab);
    fWindow->MenuItem("mnuGenerateTOC")->trigger();
    EXPECT_EQ(BodyText(tab), once);
    tab->Document()->TextDocument(rvdpBody)->undo();
    EXPECT_EQ(BodyText(tab), once);
    tab->Document()->TextDocument(rvdpBody)->undo();
    EXPECT_EQ(BodyText(tab), before);
    EXPECT_TRUE(fMessages.isEmpty());
}

TEST_F(TocCommand, UpdateAtTheEndInsertsAtTheEndAndDeleteRemovesIt)
{
    AppConfig->TOCOptions().ShowLevels = 1;
    TSRichViewEditor *tab = WithHeadings(dtPrintRich);
    TRVData body = tab->Document()->Body();
    const int last = body.ItemCount() - 1;
    tab->RichViewEdit()->SetCaret(last, body.GetOffsAfterItem(last));
    fWindow->MenuItem("mnuUpdateTOC")->trigger();
    int first = -1;
    int end = -1;
    ASSERT_TRUE(tab->TocExists(first, end));
    EXPECT_GT(first, last) << "after the last paragraph";
    fWindow->MenuItem("mnuDeleteTOC")->trigger();
    EXPECT_FALSE(tab->TocExists());
}

TEST_F(TocCommand, ABrailleTableHasATranslatedTitleAndNoEmptySubtitles)
{
    AppConfig->TOCOptions().ShowLevels = 1;
    AppConfig->TOCOptions().Position = 0;
    AppConfig->TOCOptions().TOCTitle = QStringLiteral("Contents");
    AppConfig->TOCOptions().LeftSubtitle.clear();
    AppConfig->TOCOptions().RightSubtitle.clear();
    AppConfig->TOCOptions().GuideDot.clear();
    AppConfig->BrailleOptions().OutputCode = 0;
    TSRichViewEditor *tab = WithHeadings(dtBrailleRich);
    fWindow->InsertTranslatedTOC(tab, 0, true);
    ASSERT_TRUE(tab->TocExists());
    const QStringList lines = BodyText(tab).split(u'\n');
    EXPECT_EQ(lines.value(0), QString(",CONTENTS")) << BodyText(tab).toStdString();
    EXPECT_TRUE(lines.value(1).startsWith("First\t")) << "no subtitle line";
}

TEST_F(TocCommand, PlainKindsAndViewsGetNoTableAndNoHeadingsGiveAWarning)
{
    for (TEditorDocType kind : {dtPrintText, dtBraillePlain, dtBrailleView}) {
        TSRichViewEditor *tab = Source(kind, {"Just text"});
        fWindow->InsertTranslatedTOC(tab, 0, true);
        EXPECT_EQ(BodyText(tab), QString("Just text")) << int(kind);
    }
    EXPECT_TRUE(fMessages.isEmpty());

    TSRichViewEditor *print = Source(dtPrintRich, {"No heading here"});
    fWindow->InsertTranslatedTOC(print, 0, true);
    EXPECT_FALSE(print->TocExists());
    ASSERT_EQ(fMessages.size(), 1);
    EXPECT_EQ(fMessages.first().Kind, TUserMessage::umWarning);
}

} // namespace
