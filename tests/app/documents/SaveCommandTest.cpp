#include "DocumentWindowFixture.h"
#include "app/window/TVBActions.h"
#include "common/QtPrinters.h"
#include "platform/richview/actions/RVControlPanel.h"
#include "platform/richview/actions/RVFileActions.h"
#include "platform/richview/actions/RVPrintActions.h"
#include "settings/AppConfig.h"

#include <QLabel>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTabBar>
#include <gtest/gtest.h>

namespace {

class SaveWindowFixture : public DocumentWindowFixture
{
protected:
    // A new document of the kind, registered with the save action as the new command does.
    TSRichViewEditor *NewOfKind(int kind)
    {
        const QString name
            = kind >= dtBrailleRich ? Tabs()->DefaultBrailleFileName() : Tabs()->DefaultFileName();
        fWindow->ControlPanel()->SetDefaultFileName(name);
        TSRichViewEditor *tab = fWindow->AddDocumentTab(name, aemNewDocument, kind, 0);
        fWindow->Actions().rvaNew->NewDoc(tab);
        fWindow->ActiveTabChanged();
        return tab;
    }
    QString TabText() const { return Tabs()->TabBar()->tabText(Tabs()->ActiveIndex()); }
    QString PrintTitle() const
    {
        return qobject_cast<TrvCustomPrintAction *>(fWindow->Action("tvbPrint"))->Title();
    }
    QString StatusModified() const { return fWindow->findChild<QLabel *>("statusPanel1")->text(); }
};

// ----- the lists of each kind

struct KindListCase
{
    const char *name;
    int kind;
    const char *defaultExt;
    QStringList patterns; // the save dialog's type lines, in order
    friend void PrintTo(const KindListCase &c, std::ostream *os) { *os << c.name; }
};

class SaveCommandLists : public SaveWindowFixture, public testing::WithParamInterface<KindListCase>
{
};

TEST_P(SaveCommandLists, SaveAsOffersTheFileTypesOfTheKind)
{
    const KindListCase &c = GetParam();
    MakeWindow();
    NewOfKind(c.kind);
    fWindow->MenuItem("mnuSaveAs")->trigger(); // the fake cancels
    ASSERT_EQ(fUI.FileRequests.size(), 1);
    const TRVFileDialogRequest &request = fUI.FileRequests.first();
    QStringList patterns;
    for (const TRVFileFilterLine &line : request.Filters) {
        patterns.append(line.Patterns);
    }
    EXPECT_EQ(patterns, c.patterns);
    EXPECT_EQ(request.DefaultExt, QString(c.defaultExt));
    EXPECT_TRUE(request.Save);
    EXPECT_EQ(request.Title, QString("Save As"));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SaveCommandLists,
    testing::Values(KindListCase{"printRich",
                                 dtPrintRich,
                                 ".tvd",
                                 {"*.rtf", "*.txt", "*.docx", "*.htm;*.html", "*.tvd", "*.tvdt",
                                  "*.pdf", "*.epub"}},
                    KindListCase{"printText",
                                 dtPrintText,
                                 ".txt",
                                 {"*.rtf", "*.txt", "*.docx", "*.htm;*.html", "*.tvd"}},
                    // Braille formats and Unicode text; no PDF, EPUB or print formats.
                    KindListCase{"brailleRich",
                                 dtBrailleRich,
                                 ".tvb",
                                 {"*.txt", "*.tvb", "*.tvbt", "*.brf", "*.bra", "*.brl", "*.pef"}},
                    // Only the program's own formats.
                    KindListCase{"braillePlain",
                                 dtBraillePlain,
                                 ".brf",
                                 {"*.tvb", "*.brf", "*.bra", "*.brl", "*.pef"}}),
    [](const auto &info) { return std::string(info.param.name); });

// ----- what a save changes

using SaveCommandResult = SaveWindowFixture;

TEST_F(SaveCommandResult, CancelledSaveAsOfANewDocumentChangesNothing)
{
    MakeWindow();
    fWindow->Action("rvaNew")->trigger();
    Type("text");
    const QString title = fWindow->windowTitle();
    fWindow->MenuItem("mnuSaveAs")->trigger();
    // Ctrl+S of a never-saved document asks for a name too.
    fWindow->Actions().tvbSaveFile->trigger();
    EXPECT_EQ(fUI.FileRequests.size(), 2);
    EXPECT_EQ(fWindow->windowTitle(), title);
    EXPECT_EQ(TabText(), QString("Document1.tvd"));
    EXPECT_EQ(Active()->FileName(), QString("Document1.tvd"));
    EXPECT_TRUE(AppConfig->RecentFiles().isEmpty());
    EXPECT_TRUE(Active()->Modified());
    EXPECT_FALSE(fWindow->Actions().tvbSaveFile->GetDoc(Active())->Defined);
}

TEST_F(SaveCommandResult, SaveAsNamesTabCaptionAndRecentFilesThenCtrlSWritesThere)
{
    MakeWindow();
    QStringList recent;
    for (int i = 1; i <= 9; ++i) {
        recent.append(Doc(QStringLiteral("old%1.tvd").arg(i)));
    }
    recent[4] = Doc("letter.tvd"); // already in the list: it moves to the top
    AppConfig->RecentFiles() = recent;
    fWindow->Action("rvaNew")->trigger();
    Type("Dear reader");
    fUI.FileAnswers.push_back({Doc("letter.tvd"), 0});
    fWindow->MenuItem("mnuSaveAs")->trigger();
    EXPECT_TRUE(fMessages.isEmpty()) << fMessages.value(0).Text.toStdString();
    EXPECT_TRUE(fUI.Messages.isEmpty()) << fUI.Messages.value(0).toStdString();
    EXPECT_FALSE(Active()->Modified());
    EXPECT_EQ(TabText(), QString("letter.tvd"));
    EXPECT_EQ(Tabs()->TabBar()->tabData(Tabs()->ActiveIndex()).toInt(), kImageUnmodified);
    EXPECT_EQ(fWindow->windowTitle(), QString("letter.tvd - Print - %1 - Tavren Braille")
                                          .arg(QFileInfo(Doc("letter.tvd")).path()));
    ASSERT_EQ(AppConfig->RecentFiles().size(), 9);
    EXPECT_EQ(AppConfig->RecentFiles().first(), Doc("letter.tvd"));
    EXPECT_EQ(AppConfig->RecentFiles().count(Doc("letter.tvd")), 1);
    EXPECT_EQ(fWindow->findChild<QAction *>("mnuRecentFile1")->statusTip(), Doc("letter.tvd"));
    EXPECT_EQ(PrintTitle(), QString("letter.tvd"));

    // Ctrl+S writes the change into the same file, without a dialog.
    Type(", hello");
    EXPECT_EQ(StatusModified(), QString("Modified"));
    ASSERT_TRUE(fWindow->Actions().tvbSaveFile->isEnabled());
    fWindow->Actions().tvbSaveFile->trigger();
    EXPECT_EQ(fUI.FileRequests.size(), 1);
    EXPECT_FALSE(Active()->Modified());
    TRVDocument saved;
    ASSERT_TRUE(TRVNativeFile().Load(Doc("letter.tvd"), saved));
    EXPECT_EQ(saved.TextDocument(rvdpBody)->toPlainText(), QString("Dear reader, hello"));
    EXPECT_TRUE(StatusModified().isEmpty());
}

TEST_F(SaveCommandResult, APdfLeavesNameRecentFilesPrintTitlesAndChangesAlone)
{
    MakeWindow();
    fWindow->Action("rvaNew")->trigger();
    Type("text");
    const QString title = fWindow->windowTitle();
    const QString printTitle = PrintTitle();
    EXPECT_EQ(printTitle, QString("Document1.tvd"));
    fUI.FileAnswers.push_back({Doc("out.pdf"), 0});
    fUI.MessageAnswers = {rvmrOK};
    fWindow->MenuItem("mnuSaveAs")->trigger();
    // Whether or not the export could write: the document is what it was.
    EXPECT_EQ(fWindow->windowTitle(), title);
    EXPECT_EQ(TabText(), QString("Document1.tvd"));
    EXPECT_TRUE(AppConfig->RecentFiles().isEmpty());
    EXPECT_EQ(PrintTitle(), printTitle);
    EXPECT_TRUE(Active()->Modified());
    const TrvaDocumentInfo *doc = fWindow->Actions().tvbSaveFile->GetDoc(Active());
    EXPECT_EQ(doc->FileName, QString("Document1.tvd"));
    EXPECT_FALSE(doc->Defined);

    // The file-change event alone: a PDF name changes no print title, another name does.
    fWindow->DocumentFileChanged(Active(), Doc("x.PDF"));
    EXPECT_EQ(PrintTitle(), printTitle);
    fWindow->DocumentFileChanged(Active(), Doc("x.tvd"));
    EXPECT_EQ(PrintTitle(), QString("x.tvd"));
}

// ----- failures

using DocumentFileFailedSave = SaveWindowFixture;

TEST_F(DocumentFileFailedSave, AFolderThatIsAFileSaysWhyAndKeepsTheDocumentAsItWas)
{
    ASSERT_TRUE(WriteBytes(Doc("notes"), "a plain file"));
    MakeWindow();
    fWindow->Action("rvaNew")->trigger();
    Type("text");
    fUI.FileAnswers.push_back({Doc("notes/letter.tvd"), 0});
    fUI.MessageAnswers = {rvmrOK};
    fWindow->MenuItem("mnuSaveAs")->trigger();
    ASSERT_EQ(fUI.Messages.size(), 1);
    EXPECT_TRUE(fUI.Messages.first().contains("letter.tvd")) << fUI.Messages.first().toStdString();
    // The reason the system gave, after the file's name.
    EXPECT_GT(fUI.Messages.first().indexOf("\n\n"), 0) << fUI.Messages.first().toStdString();
    EXPECT_TRUE(Active()->Modified());
    EXPECT_EQ(TabText(), QString("Document1.tvd"));
    const TrvaDocumentInfo *doc = fWindow->Actions().tvbSaveFile->GetDoc(Active());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->FileName, QString("Document1.tvd"));
    EXPECT_FALSE(doc->Defined);
    EXPECT_TRUE(AppConfig->RecentFiles().isEmpty());
    EXPECT_EQ(ReadBytes(Doc("notes")), QByteArray("a plain file"));
}

TEST_F(DocumentFileFailedSave, AWriterFailingHalfWayLeavesTheOldFileAndNoTemporaryFile)
{
    ASSERT_TRUE(WriteBytes(Doc("a.rtf"), "{\\rtf1 alpha\\par}"));
    const QByteArray old = ReadBytes(Doc("a.rtf"));
    MakeWindow();
    // A writer that gets half the file out and then finds the disk full.
    fWindow->ControlPanel()->FileFormats().SetSaver(
        ffeRTF, [](TRVDocument &, const QString &fileName, QString &error) {
            QSaveFile file(fileName);
            if (file.open(QIODevice::WriteOnly)) {
                file.write("{\\rtf1 hal");
            }
            error = QStringLiteral("No space left on device");
            return false;
        });
    ASSERT_NE(fWindow->OpenDocumentFile(Doc("a.rtf")), nullptr);
    Type(" beta");
    fUI.MessageAnswers = {rvmrYes, rvmrOK}; // RTF keeps less: the question comes first
    fWindow->Actions().tvbSaveFile->trigger();
    ASSERT_EQ(fUI.Messages.size(), 2);
    EXPECT_TRUE(fUI.Messages.last().contains("No space left on device"))
        << fUI.Messages.last().toStdString();
    EXPECT_EQ(ReadBytes(Doc("a.rtf")), old);
    EXPECT_EQ(QDir(QFileInfo(Doc("a.rtf")).path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{"a.rtf"});
    EXPECT_TRUE(Active()->Modified());
    EXPECT_EQ(StatusModified(), QString("Modified"));
    const TrvaDocumentInfo *doc = fWindow->Actions().tvbSaveFile->GetDoc(Active());
    EXPECT_EQ(doc->FileName, Doc("a.rtf"));
    EXPECT_EQ(doc->FileFormat, ffeRTF);

    // Save As under a new name fails the same way: the old name and format stay.
    fUI.FileAnswers.push_back({Doc("b.rtf"), 0});
    fUI.MessageAnswers = {rvmrYes, rvmrOK};
    fWindow->MenuItem("mnuSaveAs")->trigger();
    EXPECT_FALSE(QFileInfo::exists(Doc("b.rtf")));
    doc = fWindow->Actions().tvbSaveFile->GetDoc(Active());
    EXPECT_EQ(doc->FileName, Doc("a.rtf"));
    EXPECT_EQ(doc->FileFormat, ffeRTF);
    EXPECT_EQ(Active()->FileName(), Doc("a.rtf"));
    EXPECT_EQ(TabText(), QString("a.rtf"));
    EXPECT_EQ(AppConfig->RecentFiles().first(), Doc("a.rtf"));
}

// ----- round trips

struct RoundTripCase
{
    const char *name;
    const char *file;
    friend void PrintTo(const RoundTripCase &c, std::ostream *os) { *os << c.name; }
};

class DocumentFileRoundTrip : public SaveWindowFixture,
                              public testing::WithParamInterface<RoundTripCase>
{
protected:
    // The words of a document, in order: what every format must keep.
    static QStringList Words(const TSRichViewEditor *tab)
    {
        QStringList words;
        const QRegularExpression word(QStringLiteral("\\w+"),
                                      QRegularExpression::UseUnicodePropertiesOption);
        auto it = word.globalMatch(BodyText(tab));
        while (it.hasNext()) {
            words.append(it.next().captured());
        }
        return words;
    }
};

TEST_P(DocumentFileRoundTrip, AHeadingAListAndATableKeepTheirText)
{
    ASSERT_TRUE(WriteBytes(Doc("source.html"),
                           "<html><body><h1>Caf\xC3\xA9 title</h1>"
                           "<ul><li>first item</li><li>second item</li></ul>"
                           "<table><tr><td>a1</td><td>b1</td></tr><tr><td>a2</td><td>b2</td></tr>"
                           "</table><p>Closing words.</p></body></html>"));
    MakeWindow();
    ASSERT_NE(fWindow->OpenDocumentFile(Doc("source.html")), nullptr);
    const QStringList words = Words(Active());
    ASSERT_TRUE(words.contains(QString::fromUtf8("Café"))) << words.join(' ').toStdString();
    ASSERT_TRUE(words.contains("b2"));

    const QString target = Doc(QLatin1String(GetParam().file));
    fUI.FileAnswers.push_back({target, 0});
    fUI.MessageAnswers = {rvmrYes}; // formats that lose formatting ask first
    ASSERT_TRUE(fWindow->mnuSaveClick(true)) << fUI.Messages.value(0).toStdString();
    EXPECT_EQ(Active()->FileName(), target);

    TSRichViewEditor *reopened = fWindow->OpenDocumentFile(target);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(Words(reopened), words) << BodyText(reopened).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Formats, DocumentFileRoundTrip,
                         testing::Values(RoundTripCase{"native", "out.tvd"},
                                         RoundTripCase{"word", "out.docx"},
                                         RoundTripCase{"rtf", "out.rtf"},
                                         RoundTripCase{"html", "out.html"},
                                         RoundTripCase{"unicodeText", "out.txt"}),
                         [](const auto &info) { return std::string(info.param.name); });

// A text read in UTF-8 or Windows-1252 is saved back in it by Ctrl+S.
TEST_F(DocumentFileRoundTrip, TextKeepsItsEncodingThroughCtrlS)
{
    ASSERT_TRUE(WriteBytes(Doc("utf8.txt"), "caf\xC3\xA9"));
    ASSERT_TRUE(WriteBytes(Doc("ansi.txt"), "caf\xE9"));
    MakeWindow();
    for (const char *name : {"utf8.txt", "ansi.txt"}) {
        ASSERT_NE(fWindow->OpenDocumentFile(Doc(name)), nullptr) << name;
        Type(QString::fromUtf8(" \xC3\xA0 la carte"));
        ASSERT_TRUE(fWindow->mnuSaveClick(false)) << name;
    }
    EXPECT_EQ(ReadBytes(Doc("utf8.txt")), QByteArray("caf\xC3\xA9 \xC3\xA0 la carte"));
    EXPECT_EQ(ReadBytes(Doc("ansi.txt")), QByteArray("caf\xE9 \xE0 la carte"));
}

} // namespace
