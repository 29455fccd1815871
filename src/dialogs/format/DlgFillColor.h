#pragma once

#include "platform/richview/model/RVStyle.h"
#include "platform/richview/model/RVUnits.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <array>
#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TRVColorBox;
class TRVSpinEdit;

// What the fill-colour dialog edits: a background colour and its opacity for one target
// (the text, the paragraphs, the selected cells or the table) and, for paragraphs, the
// inner spacing. Paddings are kept in the fine unit.
struct TFillColorState
{
    enum TTarget { fcText = 0, fcParagraph = 1, fcCell = 2, fcTable = 3 };

    QList<int> Targets; // offered, in order
    int Target = -1;    // the chosen one; -1 none
    // Nothing: the user chose no colour and the target keeps its own. An invalid colour is
    // no colour (transparent).
    std::optional<TRVColor> Color;
    std::optional<double> Opacity;                   // per cent; nothing: unchanged
    std::array<int, 4> DefOpacities{-1, -1, -1, -1}; // by target, thousandths; -1 unknown
    std::array<std::optional<double>, 4> Padding;    // left, top, right, bottom

    // The opacity shown for the chosen target.
    void UpdateOpacity();
    // Paddings from style-sheet lengths; an unknown side is empty.
    void SetPadding(const TRVRect &padding, const std::array<bool, 4> &known,
                    TRVStyleUnits styleUnits, TRVUnits fineUnits);
    // Back to style-sheet lengths: an empty side reads as 0 and is flagged unknown.
    void GetPadding(TRVRect &padding, std::array<bool, 4> &known, TRVStyleUnits styleUnits,
                    TRVUnits fineUnits) const;
    // All four sides take their average (whole numbers, the remainder dropped).
    void EqualizePadding();
    // The opacity to apply, in thousandths; -1 unchanged.
    int OpacityValue() const;
};

// The fill-colour dialog: a thin window over TFillColorState.
class TfrmFillColor : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmFillColor(QWidget *parent = nullptr, TRVUnits fineUnits = rvuPoints);

    TFillColorState &State() { return fState; }
    void ShowState();

protected:
    void accept() override;

private:
    void TargetChosen();
    void ShowPadding();
    void MarginChanged(int side);
    void TakeControls();

    TFillColorState fState;
    bool fUpdating = false;
    QLabel *lblFillColor = nullptr;
    TRVColorBox *cboFillColor = nullptr;
    QLabel *lblOpacity = nullptr;
    TRVSpinEdit *spnOpacity = nullptr;
    QLabel *lblApplyTo = nullptr;
    QComboBox *cboApplyTo = nullptr;
    QGroupBox *grpTextMargin = nullptr;
    std::array<QLabel *, 4> lblMargins{};
    std::array<TRVSpinEdit *, 4> spnMargins{};
    QCheckBox *chkEqual = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
};
