#pragma once

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// What the go-to dialog goes to, by the index of its kind list.
enum TGotoKind {
    gkBookmark = 0,
    gkPage = 1,
    gkTable = 2,
    gkPicture = 3,
    gkEquation = 4,
    gkMusic = 5,
    gkItem = 6
};

// The modeless go-to dialog: a kind (bookmark, page, table, picture, equation, music, item)
// and a number, or a bookmark from the list the caller fills. It only collects the request;
// OK raises OnGoTo and a change of kind OnChange, both with the form as sender; the jump and
// the checking of the number are the caller's. It stays open for repeated jumps.
class TfrmGoto : public QDialog
{
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(QObject *sender)>;

    explicit TfrmGoto(QWidget *parent = nullptr);

    // Texts from the language file, the seven kinds, the page kind chosen.
    void FormShow();
    TGotoKind Kind() const;
    // The number typed; a text that is no number counts as 1.
    int ObjectNo() const;

    void SetOnGoTo(TNotifyEvent e) { fOnGoTo = std::move(e); }
    void SetOnChange(TNotifyEvent e) { fOnChange = std::move(e); }
    // When the form closes (Cancel, Escape or the window's close).
    void SetOnClose(TNotifyEvent e) { fOnClose = std::move(e); }

    QLabel *lblGotoWhat = nullptr;
    QComboBox *cboGotoWhat = nullptr;
    QLabel *lblObjectNo = nullptr;
    QLineEdit *edtObjectNo = nullptr;
    QComboBox *cboItems = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void KindChange();

    bool fShownOnce = false;
    bool fClosed = false;
    TNotifyEvent fOnGoTo;
    TNotifyEvent fOnChange;
    TNotifyEvent fOnClose;
};
