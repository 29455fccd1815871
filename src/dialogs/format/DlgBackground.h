#pragma once

#include "dialogs/format/BackgroundState.h"

#include <QDialog>
#include <QFrame>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TRVColorBox;

// The sample of the background dialog: a few lines of text over the background as the
// document would show it.
class TBackgroundSample : public QFrame
{
    Q_OBJECT

public:
    explicit TBackgroundSample(QWidget *parent = nullptr);
    void SetBackground(const TRVBackground &background);
    void SetSampleText(const QString &text) { fText = text; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TRVBackground fBackground;
    QString fText;
};

// The background dialog: the colour, the picture and its position of a rich document, tried
// on a sample. The document is untouched until the caller writes Result() after OK (nothing
// when Changed() is false).
class TfrmBackground : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmBackground(QWidget *parent = nullptr);

    // The document's background and its style sheet's colour (TRVStyle::Color).
    void Init(const TRVBackground &document, const TRVColor &styleColor);
    const TBackgroundState &State() const { return fState; }
    bool Changed() const { return fState.Changed(); }
    TRVBackground Result() const { return fState.Result(); }

    // Opens a picture file as the sample's picture; a file that does not read is reported
    // in a message box and changes nothing.
    bool OpenPicture(const QString &fileName);

private:
    void ShowSample();
    void btnOpenClick();
    void btnSaveClick();
    void btnClearClick();

    TBackgroundState fState;
    QLabel *lblColor = nullptr;
    TRVColorBox *cboColor = nullptr;
    QGroupBox *grpPosition = nullptr;
    QButtonGroup *grpPositionButtons = nullptr;
    QRadioButton *radNone = nullptr;
    QRadioButton *radStretched = nullptr;
    QRadioButton *radFixedTiles = nullptr;
    QRadioButton *radTiles = nullptr;
    QRadioButton *radCenter = nullptr;
    QGroupBox *grpBackground = nullptr;
    TBackgroundSample *rvSample = nullptr;
    QPushButton *btnOpen = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnClear = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
};
