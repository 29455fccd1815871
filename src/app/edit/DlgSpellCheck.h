#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTextDocument;
class QTextEdit;
class TRVSpellChecker;

// A word the dictionaries do not know: where it stands in the document and its text.
struct TMisspelling
{
    int Position = -1; // -1: none
    int Length = 0;
    QString Word;
};

// The next unknown word at or after `position`, in document order (table cells included).
TMisspelling FindMisspelling(const QTextDocument &document, int position,
                             const TRVSpellChecker &checker);

// The spelling check: walks the document's unknown words one after another with the word
// selected in the editor; each can be ignored (once or everywhere), added to the user's
// word list or changed (once or everywhere), all by keyboard. Each change is one undo step.
// The caller keeps it on its stack; Shown() says whether there was anything to show.
class TfrmSpellCheck : public QDialog
{
    Q_OBJECT

public:
    TfrmSpellCheck(QTextEdit *editor, TRVSpellChecker *checker, QWidget *parent = nullptr);

    // Finds the first unknown word; false when there is none (the dialog then need not show).
    bool Start();
    const TMisspelling &Current() const { return fCurrent; }

    void btnIgnoreClick();
    void btnIgnoreAllClick();
    void btnAddClick();
    void btnChangeClick();
    void btnChangeAllClick();

private:
    void Next(int position);
    void ShowCurrent();
    void Replace(const TMisspelling &word, const QString &text);

    QPointer<QTextEdit> fEditor;
    TRVSpellChecker *fChecker;
    TMisspelling fCurrent;

    QLineEdit *edtNotInDict = nullptr;
    QLineEdit *edtChangeTo = nullptr;
    QListWidget *lstSuggestions = nullptr;
    QPushButton *btnIgnore = nullptr;
    QPushButton *btnIgnoreAll = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnChange = nullptr;
    QPushButton *btnChangeAll = nullptr;
    QPushButton *btnClose = nullptr;
};
