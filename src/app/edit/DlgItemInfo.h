#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>

class QPlainTextEdit;
class TRVData;
class TSRichViewEdit;

// The lines that describe item `itemNo` of `data`: its number, line break, style numbers,
// tag, checkpoint, the program's own properties by kind and its text.
QStringList ItemInfoLines(const TRVData &data, int itemNo);

// A diagnostics window, shown without modality when the settings file asks for it: the
// properties of the current item of the editor it is given (refreshed by a double click) and
// every text the program speaks, a line each. Owned by the main window.
class TfrmInfo : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmInfo(QWidget *parent = nullptr);

    // The editor described; null for none.
    void SetEditor(TSRichViewEdit *editor);
    void ShowCurrentItemInfo();
    // Appends a spoken text as a line.
    void AddSpokenText(const QString &text);
    QString Text() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<TSRichViewEdit> fEditor;
    QPlainTextEdit *txtInfo = nullptr;
};
