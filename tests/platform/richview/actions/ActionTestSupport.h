#pragma once

#include "platform/richview/actions/RVActionUI.h"
#include "platform/richview/actions/RVControlPanel.h"
#include "platform/richview/model/RVDocument.h"

#include <QPrinter>
#include <QStringList>
#include <QTextCursor>
#include <QTextEdit>
#include <deque>
#include <memory>

// Answers the actions' dialogs from queues and records what was asked. A file dialog with no
// queued answer is cancelled; a message box with none answers Cancel.
class FakeActionUI : public IRVActionUI
{
public:
    struct FileAnswer
    {
        QString FileName; // empty: cancel
        int FilterIndex = 1;
    };
    std::deque<FileAnswer> FileAnswers;
    std::deque<int> MessageAnswers;
    std::deque<QColor> ColorAnswers;
    QList<TRVFileDialogRequest> FileRequests;
    QStringList Messages;
    QList<int> MessageFlags;
    int Beeps = 0;

    bool ChooseFile(const TRVFileDialogRequest &request, QString &fileName,
                    int &filterIndex) override
    {
        FileRequests.append(request);
        if (FileAnswers.empty()) {
            return false;
        }
        const FileAnswer answer = FileAnswers.front();
        FileAnswers.pop_front();
        if (answer.FileName.isEmpty()) {
            return false;
        }
        fileName = answer.FileName;
        filterIndex = answer.FilterIndex;
        return true;
    }
    int MessageBox(QWidget *, const QString &text, const QString &, int flags) override
    {
        Messages.append(text);
        MessageFlags.append(flags);
        if (MessageAnswers.empty()) {
            return rvmrCancel;
        }
        const int answer = MessageAnswers.front();
        MessageAnswers.pop_front();
        return answer;
    }
    std::optional<QColor> ChooseColor(QWidget *, const QColor &, const QString &) override
    {
        if (ColorAnswers.empty()) {
            return std::nullopt;
        }
        const QColor color = ColorAnswers.front();
        ColorAnswers.pop_front();
        return color;
    }
    void Beep() override { ++Beeps; }

    // Printing goes into PDF files of this name (empty: the printer dialog is cancelled).
    QString PrintFile;
    int PrintDialogs = 0;
    int Previews = 0;
    bool SetUpPrinter(QWidget *, QPrinter &printer, int, int) override
    {
        ++PrintDialogs;
        if (PrintFile.isEmpty()) {
            return false;
        }
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(PrintFile);
        return true;
    }
    void PrepareQuickPrinter(QPrinter &printer) override
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(PrintFile);
    }
    void ShowPrintPreview(QWidget *, const std::function<void(QPrinter &)> &paint) override
    {
        ++Previews;
        QPrinter printer;
        PrepareQuickPrinter(printer);
        paint(printer);
    }
};

// A control panel with a fake UI and one editor over the body of a rich document, which is
// the panel's default control. Makes itself the main panel while it lives.
struct ActionFixture
{
    TRVAControlPanel panel;
    FakeActionUI ui;
    TRVDocument document;
    std::unique_ptr<QTextEdit> editor = std::make_unique<QTextEdit>();

    ActionFixture()
    {
        panel.MakeMainControlPanel();
        panel.SetUI(&ui);
        editor->setDocument(document.TextDocument(rvdpBody));
        panel.SetDefaultControl(editor.get());
    }

    void SetText(const QString &text)
    {
        editor->setPlainText(text);
        document.SetModified(false);
    }
    // Selects [from, to) of the body.
    void Select(int from, int to)
    {
        QTextCursor cursor(editor->document());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
    }
};
