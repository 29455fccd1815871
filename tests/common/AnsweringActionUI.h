#pragma once

#include "platform/richview/actions/RVActionUI.h"

#include <QStringList>

// Answers the rich-text actions' file dialog with FileName (cancelled when it is empty) and
// records the message boxes instead of showing them.
class TAnsweringActionUI : public IRVActionUI
{
public:
    QString FileName;
    QStringList Messages;
    QList<TRVFileDialogRequest> Requests;

    bool ChooseFile(const TRVFileDialogRequest &request, QString &fileName,
                    int &filterIndex) override
    {
        Requests.append(request);
        fileName = FileName;
        filterIndex = 1;
        return !fileName.isEmpty();
    }
    int MessageBox(QWidget *, const QString &text, const QString &, int) override
    {
        Messages.append(text);
        return rvmrOK;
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
