#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TRVDocument;

// What the insert-hyperlink dialog edits: the link's text (fixed for an existing link), its
// target, and the character style template the link gets when the document uses templates.
struct TInsHyperlinkState
{
    QString Text;
    bool TextEditable = true; // false for an existing link
    QString Target;
    // Link targets offered: "#" and each bookmark name, in document order.
    QStringList Targets;
    // Character style templates offered, by name; empty: the document uses none.
    QStringList Styles;
    QString Style; // the chosen one; empty: none

    // Takes the targets and the character templates (sorted by name) of the document.
    void Fill(TRVDocument &document);
};

// The insert-hyperlink dialog, a thin window over TInsHyperlinkState: the caller fills the
// state, calls ShowState, and reads the state back after OK.
class TfrmInsHyperlink : public QDialog
{
    Q_OBJECT
public:
    static constexpr int mrOK = 1;
    static constexpr int mrCancel = 2;

    explicit TfrmInsHyperlink(QWidget *parent = nullptr);

    TInsHyperlinkState &State() { return fState; }
    void ShowState();

    QLabel *lblText = nullptr;
    QLineEdit *txtText = nullptr;
    QLabel *lblTarget = nullptr;
    QComboBox *cboTarget = nullptr;
    QLabel *lblStyle = nullptr;
    QComboBox *cboStyle = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void TakeControls();

    TInsHyperlinkState fState;
};
