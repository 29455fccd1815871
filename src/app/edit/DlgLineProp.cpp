#include "app/edit/DlgLineProp.h"

#include "dialogs/format/FormatControls.h"
#include "platform/os/TextFill.h"
#include "platform/richview/model/RVDocument.h"
#include "settings/RVALocalize.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

enum : int {
    kMsgPixels = 11,
    kMsgPoints = 12,
    kMsgDefault = 555,
    kMsgTitle = 557,
    kMsgHorzLine = 608,
    kMsgColor = 609,
    kMsgWidth = 610,
    kMsgStyle = 611,
    kMsgLine = 612, // then rectangle, 3D, dotted, dashed
};

constexpr QSize kSampleSize(64, 16);

// A sample of a line drawn as the list entry's icon.
QPixmap Sample(const QColor &color, int thickness, int style)
{
    QPixmap pixmap(kSampleSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const int top = (kSampleSize.height() - thickness) / 2;
    const QRect bar(2, top, kSampleSize.width() - 4, thickness);
    switch (style) {
    case rvbsRectangle:
        painter.setPen(color);
        painter.drawRect(bar.adjusted(0, 0, -1, -1));
        break;
    case rvbs3D:
        painter.setPen(Qt::darkGray);
        painter.drawLine(bar.topLeft(), bar.topRight());
        painter.setPen(Qt::white);
        painter.drawLine(bar.bottomLeft(), bar.bottomRight());
        break;
    case rvbsDotted:
    case rvbsDashed: {
        QPen pen(color, thickness, style == rvbsDotted ? Qt::DotLine : Qt::DashLine);
        painter.setPen(pen);
        const int y = kSampleSize.height() / 2;
        painter.drawLine(2, y, kSampleSize.width() - 2, y);
        break;
    }
    default:
        painter.fillRect(bar, color);
        break;
    }
    return pixmap;
}

} // namespace

TfrmLineProp::TfrmLineProp(QWidget *parent, bool pixelUnits)
    : QDialog(parent)
    , fPixelUnits(pixelUnits)
{
    setObjectName(QStringLiteral("frmLineProp"));
    grpHorzLine = MakeNamed<QGroupBox>(this, "grpHorzLine");
    lblColor = MakeNamed<QLabel>(grpHorzLine, "lblColor");
    cboColor = MakeNamed<TRVColorBox>(grpHorzLine, "cboColor");
    lblWidth = MakeNamed<QLabel>(grpHorzLine, "lblWidth");
    cboWidth = MakeNamed<QComboBox>(grpHorzLine, "cboWidth");
    lblStyle = MakeNamed<QLabel>(grpHorzLine, "lblStyle");
    cboStyle = MakeNamed<QComboBox>(grpHorzLine, "cboStyle");
    cboStyle->setIconSize(kSampleSize);
    cboWidth->setIconSize(kSampleSize);
    chkDefault = MakeNamed<QCheckBox>(this, "chkDefault");
    chkDefault->setVisible(false);
    btnOK = MakeNamed<QPushButton>(this, "btnOK");
    btnOK->setDefault(true);
    btnCancel = MakeNamed<QPushButton>(this, "btnCancel");

    const QString unit = Msg(fPixelUnits ? kMsgPixels : kMsgPoints);
    for (int entry = 0; entry < TLineProps::WidthEntries; ++entry) {
        const QString width = fPixelUnits ? QString::number(entry + 1)
                                          : QString::number(TLineProps::EntryPoints(entry));
        cboWidth->addItem(FillText(QStringLiteral("%s %s"), {width, unit}));
    }
    for (int style = 0; style < TLineProps::Styles; ++style) {
        cboStyle->addItem(Msg(kMsgLine + style));
    }

    auto *fields = new QGridLayout(grpHorzLine);
    fields->addWidget(lblColor, 0, 0);
    fields->addWidget(cboColor, 0, 1);
    fields->addWidget(lblWidth, 1, 0);
    fields->addWidget(cboWidth, 1, 1);
    fields->addWidget(lblStyle, 2, 0);
    fields->addWidget(cboStyle, 2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grpHorzLine);
    layout->addWidget(chkDefault);
    layout->addLayout(buttons);

    setWindowTitle(Msg(kMsgTitle));
    grpHorzLine->setTitle(Msg(kMsgHorzLine));
    lblColor->setText(Msg(kMsgColor));
    lblWidth->setText(Msg(kMsgWidth));
    lblStyle->setText(Msg(kMsgStyle));
    chkDefault->setText(Msg(kMsgDefault));
    btnOK->setText(Msg(kMsgOK));
    btnCancel->setText(Msg(kMsgCancel));
    cboColor->Setup(lblColor->text(), TAutoColor::WindowText);
    lblColor->setBuddy(cboColor);
    BindLabel(lblWidth, cboWidth);
    BindLabel(lblStyle, cboStyle);

    cboColor->SetOnChange([this](QObject *) {
        TakeControls();
        DrawSamples();
    });
    connect(cboWidth, &QComboBox::activated, this, [this](int entry) {
        fState.SetWidthEntry(entry, fPixelUnits);
        DrawSamples();
    });
    connect(btnOK, &QPushButton::clicked, this, [this] {
        TakeControls();
        done(mrOK);
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
    ApplyLanguageDirection(this);
    DrawSamples();
}

void TfrmLineProp::SetOnDefaultLine(TDefaultLineEvent event)
{
    fOnDefaultLine = std::move(event);
    chkDefault->setVisible(bool(fOnDefaultLine));
}

bool TfrmLineProp::SetItem(const TRVData &data, int itemNo)
{
    const std::unique_ptr<TCustomRVItemInfo> item = data.GetItem(itemNo);
    const auto *line = dynamic_cast<const TRVBreakItemInfo *>(item.get());
    if (!line) {
        return false;
    }
    fState.Load(*line);
    ShowState();
    return true;
}

void TfrmLineProp::ShowState()
{
    cboColor->SetValue(fState.Color.isValid() ? fState.Color : cboColor->AutoColor());
    cboWidth->setCurrentIndex(fState.WidthEntry);
    cboStyle->setCurrentIndex(fState.Style);
    DrawSamples();
}

void TfrmLineProp::TakeControls()
{
    // The first entry is "Auto": the line then has no colour of its own.
    fState.Color = cboColor->currentIndex() <= 0 ? QColor() : cboColor->ChosenColor();
    fState.WidthEntry = std::max(0, cboWidth->currentIndex());
    fState.Style = cboStyle->currentIndex();
}

void TfrmLineProp::DrawSamples()
{
    const QColor color
        = fState.Color.isValid() ? fState.Color : palette().color(QPalette::WindowText);
    for (int entry = 0; entry < cboWidth->count(); ++entry) {
        cboWidth->setItemIcon(entry,
                              Sample(color, TLineProps::EntryPixels(entry, fPixelUnits), rvbsLine));
    }
    for (int style = 0; style < cboStyle->count(); ++style) {
        cboStyle->setItemIcon(style, Sample(color, std::max(1, fState.LineWidth), style));
    }
}

void TfrmLineProp::GetItem(const TRVData &data, int itemNo)
{
    const std::unique_ptr<TCustomRVItemInfo> item = data.GetItem(itemNo);
    auto *line = dynamic_cast<TRVBreakItemInfo *>(item.get());
    if (!line || !data.Document()) {
        return;
    }
    fState.Store(*line);
    {
        TRVUndoGroup undo(data, itemNo);
        TRVData place = data;
        place.SetItem(itemNo, *line);
    }
    if (fOnDefaultLine && chkDefault->isChecked()) {
        fOnDefaultLine(*line);
    }
}

// Compiled here so that builds made before this file had its Q_OBJECT class pick it up too.
#include "moc_DlgLineProp.cpp"
