#pragma once

#include "platform/richview/actions/RVActionUI.h"

// The plain Qt dialogs behind the rich-text actions: QFileDialog, QMessageBox,
// QColorDialog and the application's beep. The control panel uses it until the program
// installs its own.
class TRVStandardActionUI : public IRVActionUI
{
public:
    bool ChooseFile(const TRVFileDialogRequest &request, QString &fileName,
                    int &filterIndex) override;
    int MessageBox(QWidget *owner, const QString &text, const QString &caption, int flags) override;
    std::optional<QColor> ChooseColor(QWidget *owner, const QColor &initial,
                                      const QString &title) override;
    void Beep() override;
    bool SetUpPrinter(QWidget *owner, QPrinter &printer, int firstPage, int lastPage) override;
    void PrepareQuickPrinter(QPrinter &printer) override;
    void ShowPrintPreview(QWidget *owner, const std::function<void(QPrinter &)> &paint) override;
};

// A Qt file-dialog filter ("Text files (*.txt);;Word documents (*.docx)") from the lines.
QString QtFileDialogFilter(const QList<TRVFileFilterLine> &lines);

// Where a file dialog opens: the requested folder when it exists, else the user's documents
// folder (never the program's working folder).
QString FileDialogStartFolder(const QString &requested);
// The name a file dialog shows typed in: none for a name that is only a folder (".\", "./").
QString FileDialogStartName(const QString &requested);
