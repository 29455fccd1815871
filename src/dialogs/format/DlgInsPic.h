#pragma once

#include <QDialog>
#include <QImage>

class QFrame;
class QLabel;
class QPushButton;
class QSlider;

// What the insert-picture dialog computes: the picture, the brightness position (0 to 120)
// and the two-colour picture at twice that threshold. Plain logic, no widgets.
struct TInsertPictureState
{
    static constexpr int MaxPosition = 120;
    static constexpr int StartPosition = 60;

    QImage Before;
    int Position = StartPosition;

    // The lightness threshold of the position: even, 0 to 240.
    int Threshold() const { return 2 * Position; }
    // The picture in black and white at Threshold(), full size; transparent parts count as
    // white, as in translation.
    QImage After() const;
    // The position a mouse press at `x` pixels inside the 296-pixel track bar jumps to.
    static int PositionAtX(int x);
};

// The "Insert picture" dialog: the picture beside its two-colour form, with the brightness
// track bar that sets the threshold. The caller sets the picture, runs the dialog and reads
// AfterImage() when it returns Accepted.
class TfrmInsertPicture : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmInsertPicture(QWidget *parent = nullptr);

    void SetPicture(const QImage &picture);
    // Black and white pixels only, the picture's full size.
    const QImage &AfterImage() const { return fAfter; }
    const TInsertPictureState &State() const { return fState; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void trkBrightnessChange();

    TInsertPictureState fState;
    QImage fAfter;
    int bmpW = 0;
    int bmpH = 0;
    bool fShown = false;

    QFrame *shpBefore = nullptr;
    QLabel *imgBefore = nullptr;
    QFrame *shpAfter = nullptr;
    QLabel *imgAfter = nullptr;
    QLabel *lblWidth = nullptr;
    QLabel *lblHeight = nullptr;
    QLabel *lblBrightness = nullptr;
    QSlider *trkBrightness = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};
