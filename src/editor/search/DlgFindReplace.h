#pragma once

#include "editor/search/DocumentSearch.h"

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QAbstractButton;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The tag a search button carries: 0 forward or one replacement, 1 backward or all.
int FindButtonTag(const QObject *button);

// The font of the find and replace boxes under six-key typing: the program's Braille screen
// font draws Braille ASCII and Unicode Braille alike.
inline constexpr QLatin1String FindBoxBrailleFont("TVBraille 6 dots");

// The form of the find and replace dialog: what to find (text or a kind of object), the
// replacement, whole word and match case, and the buttons that search and replace. It only
// collects the request and raises its events with the pressed button (or itself when it
// closes); the search is the caller's. Made and released by TFindReplaceDialog.
class TfrmFindReplace : public QDialog
{
    Q_OBJECT

public:
    using TSenderEvent = std::function<void(QObject *sender)>;

    explicit TfrmFindReplace(QWidget *parent = nullptr);

    bool ShowReplaceText() const { return fShowReplaceText; }
    // Shows or hides the replace box, its label and the two replace buttons.
    void SetShowReplaceText(bool show);
    // Texts of every control from the language file.
    void FormShow();
    // The enable rules: the find box and the check boxes serve text only; the search buttons
    // need an object kind or a text to find.
    void UpdateControls();

    void SetOnClose(TSenderEvent e) { fOnClose = std::move(e); }
    void SetOnFind(TSenderEvent e) { fOnFind = std::move(e); }
    void SetOnReplace(TSenderEvent e) { fOnReplace = std::move(e); }

    // The kind chosen: 0 text, 1 picture, 2 equation, 3 music.
    int FindWhat() const;
    void SetFindWhat(int kind);

    QGroupBox *grpFindWhat = nullptr;
    QRadioButton *rbKinds[4] = {};
    QLabel *lblFindWhat = nullptr;
    QLineEdit *edtFindWhat = nullptr;
    QLabel *lblReplaceWith = nullptr;
    QLineEdit *edtReplaceWith = nullptr;
    QCheckBox *chkMatchWord = nullptr;
    QCheckBox *chkMatchCase = nullptr;
    QPushButton *btnFindNext = nullptr;
    QPushButton *btnFindPrev = nullptr;
    QPushButton *btnReplace = nullptr;
    QPushButton *btnReplaceAll = nullptr;
    QPushButton *btnClose = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void reject() override;

private:
    void FindClick(QObject *button);
    void ReplaceClick(QObject *button);
    void FormClose();

    bool fShowReplaceText = false;
    bool fClosed = false;
    TSenderEvent fOnClose;
    TSenderEvent fOnFind;
    TSenderEvent fOnReplace;
};

// The modeless find and replace dialog: opens its form with the values set here, and copies
// the form's request back before each event it raises (find, replace, close). Owns its form
// while it is open; the form is released after it closes and a new one is made by the next
// Execute.
class TFindReplaceDialog : public QObject
{
    Q_OBJECT

public:
    using TSenderEvent = TfrmFindReplace::TSenderEvent;

    explicit TFindReplaceDialog(QObject *parent = nullptr);
    ~TFindReplaceDialog() override;

    // Opens the form beside `owner` (may be null) without waiting; true.
    bool Execute(QWidget *owner = nullptr);

    // Text to find, or the reserved text of an object kind ("$gr$", "$eq$", "$ms$").
    const QString &FindText() const { return fFindText; }
    void SetFindText(const QString &text) { fFindText = text; }
    TFindOptions Options() const { return fOptions; }
    void SetOptions(TFindOptions options) { fOptions = options; }
    const QString &ReplaceText() const { return fReplaceText; }
    void SetReplaceText(const QString &text) { fReplaceText = text; }
    bool ShowReplaceText() const { return fShowReplaceText; }
    void SetShowReplaceText(bool show) { fShowReplaceText = show; }
    // 0 none; 1 keys "FDSJKL" typing Braille ASCII, 2 the same typing Unicode Braille; 3 keys
    // "VCXM,." typing Braille ASCII, 4 the same typing Unicode Braille.
    int SixKeyMode() const { return fSixKeyMode; }
    void SetSixKeyMode(int mode) { fSixKeyMode = mode; }
    // 0 text, 1 picture, 2 equation, 3 music.
    int FindWhat() const { return fFindWhat; }
    void SetFindWhat(int kind) { fFindWhat = kind; }

    void SetOnClose(TSenderEvent e) { fOnClose = std::move(e); }
    void SetOnFind(TSenderEvent e) { fOnFind = std::move(e); }
    void SetOnReplace(TSenderEvent e) { fOnReplace = std::move(e); }

    // The open form; null while none is open.
    TfrmFindReplace *Form() const { return findReplaceForm.data(); }

private:
    void FindRelay(QObject *sender);
    void ReplaceRelay(QObject *sender);
    void CloseRelay(QObject *sender);
    TFindOptions FormOptions() const;

    QString fFindText;
    TFindOptions fOptions = 0;
    QString fReplaceText;
    bool fShowReplaceText = false;
    int fSixKeyMode = 0;
    TSenderEvent fOnClose;
    TSenderEvent fOnFind;
    TSenderEvent fOnReplace;
    QPointer<TfrmFindReplace> findReplaceForm;
    int fFindWhat = 0;
};
