#pragma once

#include "dialogs/format/BulletsNumberingDialog.h"

#include <QDialog>
#include <QPixmap>
#include <array>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TRVSpinEdit;

// A list's preview as the galleries show it: three items of two lines each, the marker at
// half the list's indents, framed in silver. `list` in pixels.
QPixmap ListPreview(const TRVListInfo &list, bool oneLevel, QSize area, const QFont &font,
                    const QPalette &palette);

// What a screen reader says for a gallery position that shows only a picture: the markers
// of the first three items ("1., 2., 3.", "1), a), i)"); a bulleted list names the bullets of
// its first three levels ("bullet, circle, square").
QString ListDescription(const TRVListInfo &list, bool oneLevel);

// The bullets and numbering dialog: a thin window over TBulletsNumberingState. The caller
// calls State().InitStyles(...), then ShowState(), runs exec() and on Accepted reads
// State().GetListStyle().
class TfrmBulletsNumbering : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmBulletsNumbering(QWidget *parent = nullptr);

    TBulletsNumberingState &State() { return fState; }
    // Draws the galleries and shows the state's page, positions and mode.
    void ShowState();

private:
    void FormCreate();
    void Localize();
    void DrawGallery(TListPage page);
    void DrawPosition(TListPage page, int position);
    void ShowControls();
    QRadioButton *Radio(TListPage page, int position) const;

    TBulletsNumberingState fState;
    bool fUpdating = false;
    QSize fArea;

    QTabWidget *pagBulletNumbering = nullptr;
    QWidget *tabBullet = nullptr;
    QWidget *tabNumbering = nullptr;
    QGroupBox *grpBullet = nullptr;
    QGroupBox *grpNumbering = nullptr;
    std::array<QButtonGroup *, 2> fRadioGroups{};
    QPushButton *btnBullet = nullptr;
    QPushButton *btnNumbering = nullptr;
    QLabel *lblMode = nullptr;
    QComboBox *cboMode = nullptr;
    QLabel *lblStartFrom = nullptr;
    TRVSpinEdit *spnStartFrom = nullptr;
    QPushButton *btnReset = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
};
