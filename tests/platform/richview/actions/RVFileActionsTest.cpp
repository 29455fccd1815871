#include "platform/richview/actions/RVFileActions.h"

#include "ActionTestSupport.h"
#include "common/QtPrinters.h"
#include "platform/richview/actions/RVActionDialogs.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The program's set-up: custom formats first in its list, the pack's readers and writers
// recorded instead of run.
struct FileFixture : ActionFixture
{
    QObject owner;
    TrvActionSave save{&owner};
    TrvActionSaveAs saveAs{&owner};
    TrvActionOpen open{&owner};
    QTemporaryDir dir;
    QStringList calls; // "load rtf a.rtf", "save custom 2 b.tvd", ...

    FileFixture()
    {
        const auto loader = [this](const char *name) {
            return [this, name](TRVDocument &document, const QString &fileName, QString &) {
                calls << QStringLiteral("load %1 %2")
                             .arg(QLatin1String(name), QFileInfo(fileName).fileName());
                document.Body().Clear();
                document.Body().AddText(QString::fromLatin1(name), 0, 0);
                return true;
            };
        };
        const auto saver = [this](const char *name) {
            return [this, name](TRVDocument &, const QString &fileName, QString &) {
                calls << QStringLiteral("save %1 %2")
                             .arg(QLatin1String(name), QFileInfo(fileName).fileName());
                return true;
            };
        };
        TRVFileFormatRegistry &formats = panel.FileFormats();
        formats.SetLoader(ffiRTF, loader("rtf"));
        formats.SetLoader(ffiTextUnicode, loader("unicode"));
        formats.SetLoader(ffiTextANSI, loader("ansi"));
        formats.SetLoader(ffiDocX, loader("docx"));
        formats.SetLoader(ffiHTML, loader("html"));
        formats.SetSaver(ffeRTF, saver("rtf"));
        formats.SetSaver(ffeTextUnicode, saver("unicode"));
        formats.SetSaver(ffeDocX, saver("docx"));
        panel.SetOnCustomFileOperation([this](TrvAction *, QTextEdit *, const QString &fileName,
                                              TRVAFileOperation operation, TrvFileSaveFilter &,
                                              int &customFilterIndex, bool &success) {
            calls << QStringLiteral("%1 custom %2 %3")
                         .arg(operation == rvafoOpen ? QStringLiteral("load")
                                                     : QStringLiteral("save"))
                         .arg(customFilterIndex)
                         .arg(QFileInfo(fileName).fileName());
            success = true;
        });
        panel.SetDefaultFileName(QStringLiteral("Document1.tvd"));
        panel.SetDefaultExt(QStringLiteral(".tvd"));
        panel.SetDefaultFileFormat(ffeCustom);
        const QString custom = QStringLiteral("Print documents (*.tvd)|*.tvd|"
                                              "Braille documents (*.tvb)|*.tvb");
        open.SetFilter(RVFilterBit(ffiRTF) | RVFilterBit(ffiTextAuto) | RVFilterBit(ffiCustom)
                       | RVFilterBit(ffiDocX) | RVFilterBit(ffiHTML));
        open.SetCustomFilter(custom);
        saveAs.SetFilter(RVFilterBit(ffeRTF) | RVFilterBit(ffeTextUnicode) | RVFilterBit(ffeCustom)
                         | RVFilterBit(ffeDocX));
        saveAs.SetCustomFilter(custom);
        save.SetLostFormatWarning(RVFilterBit(ffeRTF) | RVFilterBit(ffeDocX));
    }

    QString Path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    void Modify()
    {
        QTextCursor cursor(editor->document());
        cursor.insertText(QStringLiteral("typed"));
        ASSERT_TRUE(document.IsModified());
    }
};

} // namespace

TEST(TrvActionSave, NewDocumentAsksForANameAndRecordsTheDocumentInfo)
{
    FileFixture f;
    f.Modify();
    // Save As lists RTF, Unicode text, DOCX, then the two custom lines.
    f.ui.FileAnswers.push_back({f.Path("Report.tvd"), 4});
    f.panel.UpdateActions();
    ASSERT_TRUE(f.save.Execute());

    ASSERT_EQ(f.ui.FileRequests.size(), 1);
    const TRVFileDialogRequest &request = f.ui.FileRequests.first();
    EXPECT_TRUE(request.Save);
    EXPECT_EQ(request.FileName, QStringLiteral("Document1.tvd"));
    EXPECT_EQ(request.FilterIndex, 4); // the default format: the first custom line
    EXPECT_EQ(request.Filters.size(), 5);
    EXPECT_EQ(f.calls, QStringList{QStringLiteral("save custom 1 Report.tvd")});
    const TrvaDocumentInfo *doc = f.save.GetDoc(f.editor.get());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->FileName, f.Path("Report.tvd"));
    EXPECT_EQ(doc->FileFormat, ffeCustom);
    EXPECT_EQ(doc->CustomFilterIndex, 1);
    EXPECT_TRUE(doc->Defined);
    EXPECT_FALSE(f.document.IsModified());
    EXPECT_EQ(f.saveAs.InitialDir(), f.dir.path());

    // A second save writes under the same name without asking.
    f.Modify();
    f.panel.UpdateActions();
    ASSERT_TRUE(f.save.Execute());
    EXPECT_EQ(f.ui.FileRequests.size(), 1);
    EXPECT_EQ(f.calls.last(), QStringLiteral("save custom 1 Report.tvd"));
}

TEST(TrvActionSave, CancelledNameLeavesTheDocumentUntitledAndModified)
{
    FileFixture f;
    f.Modify();
    f.panel.UpdateActions();
    f.save.Execute(); // no queued answer: the dialog is cancelled
    EXPECT_TRUE(f.calls.isEmpty());
    const TrvaDocumentInfo *doc = f.save.GetDoc(f.editor.get());
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(doc->Defined);
    EXPECT_TRUE(f.document.IsModified());
}

TEST(TrvActionSave, LossyFormatIsWarnedAboutOnceAndNoSavesNothing)
{
    FileFixture f;
    f.Modify();
    f.panel.UpdateActions();

    // Answered No: nothing is written, the document keeps its state.
    f.ui.FileAnswers.push_back({f.Path("Letter.rtf"), 1});
    f.ui.MessageAnswers.push_back(rvmrNo);
    f.saveAs.Execute();
    EXPECT_EQ(f.ui.Messages.size(), 1);
    EXPECT_TRUE(f.ui.Messages.first().startsWith(QStringLiteral("Letter.rtf")));
    EXPECT_TRUE(f.calls.isEmpty());
    EXPECT_TRUE(f.save.GetDoc(f.editor.get()) == nullptr
                || !f.save.GetDoc(f.editor.get())->Defined);

    // Answered Yes: saved; later saves in that format do not ask again.
    f.ui.FileAnswers.push_back({f.Path("Letter.rtf"), 1});
    f.ui.MessageAnswers.push_back(rvmrYes);
    f.saveAs.Execute();
    EXPECT_EQ(f.ui.Messages.size(), 2);
    EXPECT_EQ(f.calls, QStringList{QStringLiteral("save rtf Letter.rtf")});
    f.Modify();
    f.panel.UpdateActions();
    f.save.Execute();
    EXPECT_EQ(f.ui.Messages.size(), 2);
    EXPECT_EQ(f.calls.size(), 2);

    // A format without the warning never asks.
    f.ui.FileAnswers.push_back({f.Path("Letter.txt"), 2});
    f.saveAs.Execute();
    EXPECT_EQ(f.ui.Messages.size(), 2);
    EXPECT_EQ(f.calls.last(), QStringLiteral("save unicode Letter.txt"));
}

TEST(TrvActionSave, OpenedLossyDocumentWarnsOnItsFirstSave)
{
    FileFixture f;
    f.open.LoadFile(f.editor.get(), f.Path("In.docx"), ffiDocX, 0);
    f.Modify();
    f.panel.UpdateActions();
    f.ui.MessageAnswers.push_back(rvmrYes);
    f.save.Execute();
    f.Modify();
    f.save.Execute();
    EXPECT_EQ(f.ui.Messages.size(), 1);
    EXPECT_EQ(f.calls,
              (QStringList{QStringLiteral("load docx In.docx"), QStringLiteral("save docx In.docx"),
                           QStringLiteral("save docx In.docx")}));
}

TEST(TrvActionSave, DisableWhenUnmodifiedFollowsTheModifiedFlag)
{
    FileFixture f;
    f.save.SetDisableWhenUnmodified(true);
    f.panel.UpdateActions();
    EXPECT_FALSE(f.save.isEnabled());
    f.Modify();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.save.isEnabled());
    f.document.SetModified(false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.save.isEnabled());
}

namespace {

struct CloseCase
{
    const char *name;
    bool modified;
    int answer;        // of "Save changes?"; 0 = not asked
    bool saveSucceeds; // a save dialog answered
    bool canClose;
    bool saved;
    friend void PrintTo(const CloseCase &c, std::ostream *os) { *os << c.name; }
};

class CanCloseDoc : public testing::TestWithParam<CloseCase>
{
};

} // namespace

TEST_P(CanCloseDoc, SaveDiscardOrCancel)
{
    const CloseCase &c = GetParam();
    FileFixture f;
    f.save.AddDoc(f.editor.get(), f.Path("Doc.tvd"), ffeCustom, 1, c.saveSucceeds, false);
    if (c.modified) {
        f.Modify();
    }
    if (c.answer) {
        f.ui.MessageAnswers.push_back(c.answer);
    }
    EXPECT_EQ(f.save.CanCloseDoc(f.editor.get()), c.canClose);
    EXPECT_EQ(f.ui.Messages.size(), c.answer ? 1 : 0);
    if (c.answer) {
        EXPECT_EQ(f.ui.Messages.first(), QStringLiteral("Save changes to Doc.tvd?"));
        EXPECT_EQ(f.ui.MessageFlags.first(), rvmbYesNoCancel | rvmbIconQuestion);
    }
    EXPECT_EQ(!f.calls.isEmpty(), c.saved);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, CanCloseDoc,
    testing::Values(CloseCase{"unmodified", false, 0, true, true, false},
                    CloseCase{"yesSaves", true, rvmrYes, true, true, true},
                    CloseCase{"yesButSaveCancelled", true, rvmrYes, false, false, false},
                    CloseCase{"noDiscards", true, rvmrNo, true, true, false},
                    CloseCase{"cancelRefuses", true, rvmrCancel, true, false, false}),
    [](const auto &info) { return std::string(info.param.name); });

namespace {

struct OpenCase
{
    const char *name;
    int filterLine; // in the list RTF, text, DOCX, HTML, custom 1, custom 2
    const char *file;
    const char *expected;
    TrvFileSaveFilter savedAs;
    friend void PrintTo(const OpenCase &c, std::ostream *os) { *os << c.name; }
};

class OpenFilters : public testing::TestWithParam<OpenCase>
{
};

} // namespace

TEST_P(OpenFilters, RouteToTheRightReader)
{
    const OpenCase &c = GetParam();
    FileFixture f;
    const QString path = f.Path(c.file);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("plain text"));
    file.close();
    f.ui.FileAnswers.push_back({path, c.filterLine});
    f.panel.UpdateActions();
    ASSERT_TRUE(f.open.Execute());
    EXPECT_EQ(f.ui.FileRequests.first().Filters.size(), 6);
    EXPECT_EQ(f.calls, QStringList{QString::fromLatin1(c.expected)});
    EXPECT_EQ(f.open.LastFilterIndex(), c.filterLine);
    const TrvaDocumentInfo *doc = f.save.GetDoc(f.editor.get());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->FileName, path);
    EXPECT_EQ(doc->FileFormat, c.savedAs);
    EXPECT_TRUE(doc->Defined);
    EXPECT_FALSE(f.document.IsModified());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, OpenFilters,
    testing::Values(OpenCase{"rtf", 1, "a.rtf", "load rtf a.rtf", ffeRTF},
                    OpenCase{"textAutoAnsi", 2, "a.txt", "load ansi a.txt", ffeTextANSI},
                    OpenCase{"docx", 3, "a.docx", "load docx a.docx", ffeDocX},
                    OpenCase{"html", 4, "a.htm", "load html a.htm", ffeHTMLCSS},
                    OpenCase{"customFirst", 5, "a.tvd", "load custom 1 a.tvd", ffeCustom},
                    OpenCase{"customSecond", 6, "a.tvb", "load custom 2 a.tvb", ffeCustom}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TrvActionOpen, ModifiedDocumentIsAskedForBeforeTheDialogAndCancelStops)
{
    FileFixture f;
    f.Modify();
    f.panel.UpdateActions();
    f.ui.MessageAnswers.push_back(rvmrCancel);
    f.open.Execute();
    EXPECT_EQ(f.ui.Messages.size(), 1);
    EXPECT_TRUE(f.ui.FileRequests.isEmpty());
}

TEST(TrvActionOpen, ForbiddenLoadStillRemembersTheFolderAndAReplacedEditorIsLoaded)
{
    FileFixture f;
    f.SetText(QStringLiteral("old"));
    f.ui.FileAnswers.push_back({f.Path("x.rtf"), 1});
    f.open.SetOnBeforeOpenFile(
        [](TrvAction *, QTextEdit *&, const QString &, bool &allow) { allow = false; });
    f.panel.UpdateActions();
    f.open.Execute();
    EXPECT_TRUE(f.calls.isEmpty());
    EXPECT_EQ(f.open.InitialDir(), f.dir.path());

    // The handler gives another editor (a new tab): the file goes there.
    TRVDocument other;
    QTextEdit otherEditor;
    otherEditor.setDocument(other.TextDocument(rvdpBody));
    f.open.SetOnBeforeOpenFile(
        [&](TrvAction *, QTextEdit *&editor, const QString &, bool &) { editor = &otherEditor; });
    QStringList opened;
    f.open.SetOnOpenFile(
        [&](TrvAction *, QTextEdit *editor, const QString &fileName, TrvFileImportFilter, int) {
            opened << QFileInfo(fileName).fileName();
            EXPECT_EQ(editor, &otherEditor);
        });
    f.ui.FileAnswers.push_back({f.Path("y.rtf"), 1});
    f.open.Execute();
    EXPECT_EQ(opened, QStringList{QStringLiteral("y.rtf")});
    EXPECT_EQ(otherEditor.toPlainText(), QStringLiteral("rtf"));
    EXPECT_EQ(f.editor->toPlainText(), QStringLiteral("old"));
    EXPECT_NE(f.save.GetDoc(&otherEditor), nullptr);
}

TEST(TrvActionOpen, FailedLoadGoesToTheErrorHandlerOrAnErrorBox)
{
    FileFixture f;
    f.panel.FileFormats().SetLoader(
        ffiRTF, [](TRVDocument &, const QString &, QString &) { return false; });
    f.open.LoadFile(f.editor.get(), f.Path("bad.rtf"), ffiRTF, 0);
    ASSERT_EQ(f.ui.Messages.size(), 1);
    EXPECT_TRUE(f.ui.Messages.first().contains(QStringLiteral("bad.rtf")));
    EXPECT_EQ(f.ui.MessageFlags.first(), rvmbOK | rvmbIconError);

    int errors = 0;
    f.open.SetOnOpenError([&](TrvAction *, QTextEdit *, const QString &) { ++errors; });
    EXPECT_FALSE(f.open.LoadFile(f.editor.get(), f.Path("bad.rtf"), ffiRTF, 0));
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(f.ui.Messages.size(), 1);
    // A format nobody registered fails the same way.
    EXPECT_FALSE(f.open.LoadFile(f.editor.get(), f.Path("a.md"), ffiMarkdown, 0));
    EXPECT_EQ(errors, 2);
    EXPECT_EQ(f.save.GetDoc(f.editor.get()), nullptr);
}

TEST(TrvActionNew, AsksForAModifiedDocumentThenLeavesItEmptyAndUntitled)
{
    FileFixture f;
    TrvActionNew actionNew(&f.owner);
    f.save.AddDoc(f.editor.get(), f.Path("Old.tvd"), ffeCustom, 1, true, false);
    f.Modify();
    f.panel.UpdateActions();
    f.ui.MessageAnswers.push_back(rvmrNo);
    ASSERT_TRUE(actionNew.Execute());
    EXPECT_EQ(f.editor->toPlainText(), QString());
    EXPECT_FALSE(f.document.IsModified());
    EXPECT_FALSE(f.editor->document()->isUndoAvailable());
    const TrvaDocumentInfo *doc = f.save.GetDoc(f.editor.get());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->FileName, QStringLiteral("Document1.tvd"));
    EXPECT_FALSE(doc->Defined);
}

TEST(TrvActionExport, WritesACopyAndLeavesTheDocumentEntryAlone)
{
    FileFixture f;
    TrvActionExport exportAction(&f.owner);
    exportAction.SetFilter(RVFilterBit(ffeRTF) | RVFilterBit(ffeDocX));
    f.save.AddDoc(f.editor.get(), f.Path("Doc.tvd"), ffeCustom, 1, true, false);
    f.Modify();
    f.ui.FileAnswers.push_back({f.Path("Doc.docx"), 2});
    f.panel.UpdateActions();
    ASSERT_TRUE(exportAction.Execute());
    EXPECT_EQ(f.ui.FileRequests.first().FileName, QStringLiteral("Doc"));
    EXPECT_EQ(f.calls, QStringList{QStringLiteral("save docx Doc.docx")});
    EXPECT_EQ(f.save.GetDoc(f.editor.get())->FileName, f.Path("Doc.tvd"));
    EXPECT_TRUE(f.document.IsModified());
}

TEST(TrvFileFilters, CustomLinesFollowTheStandardOnesAndMapBack)
{
    const QList<TRVFileFilterLine> lines
        = OpenFilterLines(RVFilterBit(ffiRTF) | RVFilterBit(ffiCustom) | RVFilterBit(ffiHTML),
                          QStringLiteral("A (*.a)|*.a|B (*.b)|*.b|dangling"));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.at(0).Format, ffiRTF);
    EXPECT_EQ(lines.at(1).Format, ffiHTML);
    EXPECT_EQ(lines.at(2),
              (TRVFileFilterLine{QStringLiteral("A (*.a)"), QStringLiteral("*.a"), ffiCustom, 1}));
    EXPECT_EQ(lines.at(3).CustomFilterIndex, 2);
    EXPECT_EQ(FilterLineOf(lines, ffiCustom, 2), 4);
    EXPECT_EQ(FilterLineOf(lines, ffiHTML, 0), 2);
    EXPECT_EQ(FilterLineOf(lines, ffiDocX, 0), 0);
}

// ----- Save As: the typed extension decides the format when a line names it; otherwise the
// chosen line's format, with its extension appended. Lines: 1 RTF, 2 Unicode text, 3 DOCX,
// 4 print documents (*.tvd), 5 Braille documents (*.tvb).

struct SaveAsCase
{
    const char *name;
    const char *typed;
    int chosenLine;
    const char *expectedCall;
};

class SaveAsTypedName : public testing::TestWithParam<SaveAsCase>
{
};

TEST_P(SaveAsTypedName, WritesTheFormatTheNameSays)
{
    const SaveAsCase &c = GetParam();
    FileFixture f;
    f.Modify();
    f.ui.FileAnswers.push_back({f.Path(c.typed), c.chosenLine});
    f.ui.MessageAnswers.push_back(rvmrYes); // a format that may lose formatting: save anyway
    ASSERT_TRUE(f.saveAs.SaveDocAs(f.editor.get()));
    EXPECT_EQ(f.calls, QStringList{QString::fromLatin1(c.expectedCall)});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveAsTypedName,
    testing::Values(SaveAsCase{"docxTypedUnderTheTvdLine", "notes.docx", 4, "save docx notes.docx"},
                    SaveAsCase{"tvdTypedUnderTheDocxLine", "notes.tvd", 3,
                               "save custom 1 notes.tvd"},
                    SaveAsCase{"upperCaseExtension", "NOTES.RTF", 4, "save rtf NOTES.RTF"},
                    SaveAsCase{"brailleCustomTyped", "notes.tvb", 1, "save custom 2 notes.tvb"},
                    SaveAsCase{"noExtensionTakesTheLines", "notes", 3, "save docx notes.docx"},
                    SaveAsCase{"noExtensionCustomLine", "notes", 5, "save custom 2 notes.tvb"},
                    SaveAsCase{"unknownExtensionKeepsTheLineAndAppendsIts", "notes.v2", 2,
                               "save unicode notes.v2.txt"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(TrvFileDialogs, StartInAnExistingFolderWithNoFolderMarkTypedIn)
{
    QTemporaryDir dir;
    EXPECT_EQ(FileDialogStartFolder(dir.path()), dir.path());
    const QString documents = FileDialogStartFolder(QString());
    EXPECT_FALSE(documents.isEmpty());
    EXPECT_EQ(FileDialogStartFolder(QStringLiteral(".")), documents);
    EXPECT_EQ(FileDialogStartFolder(dir.filePath(QStringLiteral("gone"))), documents);

    EXPECT_EQ(FileDialogStartName(QStringLiteral(".\\")), QString());
    EXPECT_EQ(FileDialogStartName(QStringLiteral("./")), QString());
    EXPECT_EQ(FileDialogStartName(QStringLiteral(".\\Report.tvd")), QStringLiteral("Report.tvd"));
    EXPECT_EQ(FileDialogStartName(QStringLiteral("Report.tvd")), QStringLiteral("Report.tvd"));
}
