#pragma once

#include "ProgramFolderFixture.h"
#include "TabText.h"
#include "app/documents/DocumentRoads.h"
#include "app/window/MainEditor.h"
#include "editor/tabs/MultiTabEditor.h"
#include "editor/tabs/TabEditor.h"
#include "platform/richview/actions/RVActionUI.h"
#include "platform/richview/formats/RVNativeFile.h"
#include "platform/richview/model/RVDocument.h"

#include <QApplication>
#include <QColor>
#include <QTextCursor>
#include <deque>
#include <optional>

namespace {

// Answers the file dialogs and message boxes of the rich-text actions at once.
class FakeUI : public IRVActionUI
{
public:
    struct FileAnswer
    {
        QString FileName;    // empty: cancel
        int FilterIndex = 5; // 0: the line whose patterns hold the file's extension
    };
    std::deque<FileAnswer> FileAnswers;
    std::deque<int> MessageAnswers;
    QList<TRVFileDialogRequest> FileRequests;
    QStringList Messages;

    bool ChooseFile(const TRVFileDialogRequest &request, QString &fileName,
                    int &filterIndex) override
    {
        FileRequests.append(request);
        if (FileAnswers.empty()) {
            return false;
        }
        const FileAnswer answer = FileAnswers.front();
        FileAnswers.pop_front();
        fileName = answer.FileName;
        filterIndex = answer.FilterIndex;
        if (filterIndex == 0) {
            // The line of the file's extension, as a user picks the type that fits the name.
            const QString pattern = QStringLiteral("*") + LowerExtension(fileName);
            for (qsizetype line = 0; line < request.Filters.size(); ++line) {
                if (request.Filters.at(line).Patterns.split(QLatin1Char(';')).contains(pattern)) {
                    filterIndex = int(line) + 1;
                    break;
                }
            }
        }
        return !fileName.isEmpty();
    }
    int MessageBox(QWidget *, const QString &text, const QString &, int) override
    {
        Messages.append(text);
        if (MessageAnswers.empty()) {
            return rvmrCancel;
        }
        const int answer = MessageAnswers.front();
        MessageAnswers.pop_front();
        return answer;
    }
    std::optional<QColor> ChooseColor(QWidget *, const QColor &, const QString &) override
    {
        return std::nullopt;
    }
    void Beep() override {}
    bool SetUpPrinter(QWidget *, QPrinter &, int, int) override { return false; }
    void PrepareQuickPrinter(QPrinter &) override {}
    void ShowPrintPreview(QWidget *, const std::function<void(QPrinter &)> &) override {}
};

// A document file of the program's own with one paragraph of text.
inline bool WriteNative(const QString &fileName, const QString &text)
{
    TRVDocument document;
    document.Body().AddText(text, 0);
    return TRVNativeFile().Save(fileName, document);
}

// The main window over a temporary program folder and home, with the file dialogs and
// message boxes answered by a fake.
class DocumentWindowFixture : public ProgramFolderFixture
{
protected:
    void MakeWindow(const QStringList &arguments = {})
    {
        StartUnits();
        fWindow = std::make_unique<TfrmMain>(
            *fStart, ParseCommandLine(arguments, fRoot.path()),
            [this](const TUserMessage &message) { fMessages.append(message); });
        fWindow->ControlPanel()->SetUI(&fUI);
    }
    void TearDown() override
    {
        fWindow.reset();
        ProgramFolderFixture::TearDown();
    }
    QString Doc(const QString &name) const
    {
        QDir().mkpath(fRoot.filePath("docs"));
        return fRoot.filePath(QStringLiteral("docs/") + name);
    }
    TMultiTabEditor *Tabs() const { return fWindow->MultiEditors(); }
    TSRichViewEditor *Active() const { return fWindow->GetActiveEditor(); }
    void Type(const QString &text)
    {
        QTextCursor cursor = Active()->textCursor();
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(text);
        QApplication::processEvents();
    }

    FakeUI fUI;
    std::unique_ptr<TfrmMain> fWindow;
};

} // namespace
