#include "dialogs/format/DlgInsPic.h"

#include "dialogs/format/FormatControls.h"
#include "platform/imaging/PictureFile.h"
#include "settings/RVALocalize.h"
#include "translation/BitmapThreshold.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int PreviewSide = 96;
constexpr int TrackWidth = 296;

// The middle of the picture at its own size, as much as fits the preview square.
QPixmap Middle(const QImage &image)
{
    QPixmap square(PreviewSide, PreviewSide);
    square.fill(Qt::white);
    if (!image.isNull()) {
        QPainter painter(&square);
        painter.drawImage(
            QPoint((PreviewSide - image.width()) / 2, (PreviewSide - image.height()) / 2), image);
    }
    return square;
}

QFrame *Frame(QWidget *parent, const char *name, QLabel *&image, const char *imageName)
{
    auto *frame = MakeNamed<QFrame>(parent, name);
    frame->setFrameShape(QFrame::Box);
    image = MakeNamed<QLabel>(frame, imageName);
    image->setFixedSize(PreviewSide, PreviewSide);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(image);
    return frame;
}

} // namespace

QImage TInsertPictureState::After() const
{
    QImage after;
    // Transparent parts drawn on white, as the translator draws them.
    ThresholdBitmap(FlattenOnWhite(Before), after, quint8(Threshold()));
    return after;
}

int TInsertPictureState::PositionAtX(int x)
{
    return std::clamp((x - 16) * 10 / 23, 0, MaxPosition);
}

TfrmInsertPicture::TfrmInsertPicture(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmInsertPicture"));
    shpBefore = Frame(this, "shpBefore", imgBefore, "imgBefore");
    shpAfter = Frame(this, "shpAfter", imgAfter, "imgAfter");
    lblWidth = MakeNamed<QLabel>(this, "lblWidth");
    lblHeight = MakeNamed<QLabel>(this, "lblHeight");
    lblBrightness = MakeNamed<QLabel>(this, "lblBrightness");
    trkBrightness = MakeNamed<QSlider>(this, "trkBrightness", Qt::Horizontal);
    trkBrightness->setRange(0, TInsertPictureState::MaxPosition);
    trkBrightness->setPageStep(10);
    trkBrightness->setTickInterval(10);
    trkBrightness->setTickPosition(QSlider::TicksBelow);
    trkBrightness->setValue(TInsertPictureState::StartPosition);
    trkBrightness->setFixedWidth(TrackWidth);
    trkBrightness->installEventFilter(this);
    btnOK = MakeNamed<QPushButton>(this, "btnOK");
    btnOK->setDefault(true);
    btnCancel = MakeNamed<QPushButton>(this, "btnCancel");

    auto *sizes = new QVBoxLayout;
    sizes->addStretch(1);
    sizes->addWidget(lblWidth);
    sizes->addWidget(lblHeight);
    sizes->addStretch(1);
    auto *pictures = new QHBoxLayout;
    pictures->addWidget(shpBefore);
    pictures->addLayout(sizes, 1);
    pictures->addWidget(shpAfter);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *main = new QVBoxLayout(this);
    main->addLayout(pictures);
    main->addWidget(lblBrightness);
    main->addWidget(trkBrightness);
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);
    lblBrightness->setBuddy(trkBrightness);

    connect(trkBrightness, &QSlider::valueChanged, this, [this] {
        if (fShown) {
            trkBrightnessChange();
        }
    });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmInsertPicture::SetPicture(const QImage &picture)
{
    fState.Before = picture;
    imgBefore->setPixmap(Middle(picture));
    imgBefore->setAccessibleName(GetLocalizedText("tvam_insertpic_Picture", "Picture"));
}

void TfrmInsertPicture::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!fShown) {
        fShown = true;
        FormShow();
    }
}

void TfrmInsertPicture::FormShow()
{
    setWindowTitle(GetLocalizedText("tvam_insertpic_Title", "Insert picture"));
    btnOK->setText(Msg(kMsgOK));
    btnCancel->setText(Msg(kMsgCancel));
    ApplyLanguageDirection(this);
    bmpW = fState.Before.width();
    bmpH = fState.Before.height();
    lblWidth->setText(
        QStringLiteral("%1: %2").arg(GetLocalizedText("tvam_insertpic_Width", "Width")).arg(bmpW));
    lblHeight->setText(QStringLiteral("%1: %2")
                           .arg(GetLocalizedText("tvam_insertpic_Height", "Height"))
                           .arg(bmpH));
    imgAfter->setAccessibleName(GetLocalizedText("tvam_insertpic_AfterPicture", "Tactile picture"));
    trkBrightnessChange();
}

void TfrmInsertPicture::trkBrightnessChange()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    fState.Position = trkBrightness->value();
    fAfter = fState.After();
    imgAfter->setPixmap(Middle(fAfter));
    const QString caption = QStringLiteral("%1 %2")
                                .arg(GetLocalizedText("tvam_insertpic_Brightness", "Brightness"))
                                .arg(fState.Position);
    lblBrightness->setText(caption);
    trkBrightness->setAccessibleName(GetLocalizedText("tvam_insertpic_Brightness", "Brightness"));
    QApplication::restoreOverrideCursor();
}

bool TfrmInsertPicture::eventFilter(QObject *watched, QEvent *event)
{
    // A press on the track bar moves the thumb straight there, not a page at a time.
    if (watched == trkBrightness && event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() == Qt::LeftButton) {
            trkBrightness->setValue(
                TInsertPictureState::PositionAtX(press->position().toPoint().x()));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
