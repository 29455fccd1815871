#pragma once

#include "platform/richview/model/TVBItemInfo.h"
#include "settings/AppOptions.h"

#include <QDialog>
#include <QString>

class IMusicNavLibrary;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

// "Music navigation": a score of the document, transcribed by the music library in
// navigation mode, walked with the keyboard. After every move the Braille and the description
// of the position are shown, optionally played and spoken. Space plays, pauses and resumes.
// OK stores the playback and speech settings; Escape in the two text boxes leaves them as
// they were. The score is set up once, when the window first becomes active. Modal, on the
// caller's stack; the library is not owned.
class TfrmMusicNav : public QDialog
{
    Q_OBJECT

public:
    // The bytes the library may write for one text.
    static constexpr int TextBufferSize = 2024;

    explicit TfrmMusicNav(IMusicNavLibrary &library, QWidget *parent = nullptr);

    // The item navigated (copied); set before the dialog is shown.
    void SetMusicItem(const TTVBMusicItemInfo &item);

    // Transcribes the score and hands the library the navigation settings, then shows the
    // first position. Runs once; later calls (the window activated again) do nothing.
    void FormActivate();
    bool IsSetUp() const { return fSetUp; }
    // The option text of the set-up for the navigation settings.
    static QString NavOptions(const TMusicNavMode &nav);
    // The volume as the library reads it: tenths as a decimal with a point, "0.0" to "2.0".
    static QString VolumeText(int tenths);

    void btnGoClick();

    QPlainTextEdit *txtBraille = nullptr;
    QPlainTextEdit *txtText = nullptr;
    QComboBox *cboGoto = nullptr;
    QLineEdit *edtNumber = nullptr;
    QPushButton *btnGo = nullptr;
    QCheckBox *chkSpeakText = nullptr;
    QCheckBox *chkPlaySound = nullptr;
    QComboBox *cboPlayRange = nullptr;
    QCheckBox *chkMetronome = nullptr;
    QCheckBox *chkDefTempo = nullptr;
    QSpinBox *spnTempo = nullptr;
    QSpinBox *spnVolume = nullptr;
    QPushButton *btnOK = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void reject() override;
    void done(int result) override;

private:
    void FormCreate();
    bool txtTextKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void ResultStep(int result, bool focusBraille = false);
    void PlayOrPause(bool restart);
    void ShowPosition();
    QString LibraryText(int (IMusicNavLibrary::*call)(char *, int));
    void SendOption(const QString &option);

    IMusicNavLibrary &fLibrary;
    TTVBMusicItemInfo fMusicItem;
    bool fHasItem = false;
    bool fSetUp = false;
    bool fSetUpTried = false;
    int msPlayRange = 0;
    bool msMetronome = false;
    int msTempo = 0;
    int msVolume = 10;
};
