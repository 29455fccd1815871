#pragma once

#include "platform/richview/actions/RVFormatActions.h"
#include "platform/richview/model/RVColor.h"

#include <QColor>
#include <QDialog>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class TRVColorBox;

// How a link style looks under the mouse, as the hyperlink-attributes dialog edits it.
// Empty optionals are undefined; reading back leaves them undefined.
struct THyperlinkDialogState
{
    std::optional<TRVColor> HoverColor;          // none: the normal text colour
    std::optional<TRVColor> HoverBackColor;      // none: no background
    std::optional<TRVColor> HoverUnderlineColor; // none: the text colour
    std::optional<bool> HoverUnderline;
    bool AsNormal = false; // shown only: the colour boxes are disabled while it is on

    void Fill(const TRVFontProperties &properties);
    TRVFontProperties Read() const;
};

// The hyperlink-attributes dialog: a thin window over THyperlinkDialogState.
class TfrmHyperlink : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmHyperlink(QWidget *parent = nullptr);

    THyperlinkDialogState &State() { return fState; }
    void ShowState();

protected:
    void accept() override;

private:
    void TakeControls();

    THyperlinkDialogState fState;
    QGroupBox *grpActiveColor = nullptr;
    QCheckBox *chkAsNormal = nullptr;
    QLabel *lblTextColor = nullptr;
    TRVColorBox *cboTextColor = nullptr;
    QLabel *lblBkgColor = nullptr;
    TRVColorBox *cboBkgColor = nullptr;
    QLabel *lblUnderlineColor = nullptr;
    TRVColorBox *cboUnderlineColor = nullptr;
    QGroupBox *grpAttribute = nullptr;
    QCheckBox *chkUnderline = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
};
