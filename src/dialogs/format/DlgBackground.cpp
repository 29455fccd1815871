#include "dialogs/format/DlgBackground.h"

#include "dialogs/format/FormatControls.h"
#include "platform/os/TextFill.h"
#include "platform/richview/view/RVPageRenderer.h"
#include "settings/RVALocalize.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTextOption>
#include <QVBoxLayout>

namespace {

constexpr int IllustrationSide = 48;

// A small picture of a position: a page with the picture's place in it.
QPixmap Illustration(int style)
{
    QPixmap pixmap(IllustrationSide, IllustrationSide);
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    painter.setPen(Qt::darkGray);
    painter.drawRect(0, 0, IllustrationSide - 1, IllustrationSide - 1);
    const QColor tile(70, 110, 180);
    switch (style) {
    case rvbgStretched:
        painter.fillRect(4, 4, IllustrationSide - 8, IllustrationSide - 8, tile);
        break;
    case rvbgTiled:
    case rvbgTiledAndScrolled: {
        const int shift = style == rvbgTiled ? 0 : 5;
        for (int y = 2 - shift; y < IllustrationSide; y += 12) {
            for (int x = 2; x < IllustrationSide; x += 12) {
                painter.fillRect(x, y, 8, 8, tile);
            }
        }
        break;
    }
    case rvbgCentered:
        painter.fillRect(16, 16, 16, 16, tile);
        break;
    default:
        break;
    }
    return pixmap;
}

} // namespace

TBackgroundSample::TBackgroundSample(QWidget *parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setMinimumSize(240, 180);
}

void TBackgroundSample::SetBackground(const TRVBackground &background)
{
    fBackground = background;
    update();
}

void TBackgroundSample::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRectF area = contentsRect();
    RVDrawBackground(painter, fBackground, area, QPointF(0, 0));
    painter.setPen(Qt::black);
    QString text;
    for (int i = 0; i < 12; ++i) {
        text += fText + u'\n';
    }
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    painter.drawText(area.adjusted(6, 6, -6, -6), text, option);
    QFrame::paintEvent(event);
}

TfrmBackground::TfrmBackground(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmBackground"));
    lblColor = MakeNamed<QLabel>(this, "lblColor");
    cboColor = MakeNamed<TRVColorBox>(this, "cboColor");

    grpPosition = MakeNamed<QGroupBox>(this, "grpPosition");
    grpPositionButtons = new QButtonGroup(this);
    radNone = MakeNamed<QRadioButton>(grpPosition, "radNone");
    radStretched = MakeNamed<QRadioButton>(grpPosition, "radStretched");
    radFixedTiles = MakeNamed<QRadioButton>(grpPosition, "radFixedTiles");
    radTiles = MakeNamed<QRadioButton>(grpPosition, "radTiles");
    radCenter = MakeNamed<QRadioButton>(grpPosition, "radCenter");
    auto *positions = new QVBoxLayout(grpPosition);
    const std::pair<QRadioButton *, int> radios[] = {{radNone, rvbgNoBitmap},
                                                     {radStretched, rvbgStretched},
                                                     {radFixedTiles, rvbgTiled},
                                                     {radTiles, rvbgTiledAndScrolled},
                                                     {radCenter, rvbgCentered}};
    for (const auto &[radio, style] : radios) {
        grpPositionButtons->addButton(radio, style);
        radio->setIcon(Illustration(style));
        radio->setIconSize(QSize(IllustrationSide, IllustrationSide));
        positions->addWidget(radio);
    }

    grpBackground = MakeNamed<QGroupBox>(this, "grpBackground");
    rvSample = MakeNamed<TBackgroundSample>(grpBackground, "rvSample");
    btnOpen = MakeNamed<QPushButton>(grpBackground, "btnOpen");
    btnSave = MakeNamed<QPushButton>(grpBackground, "btnSave");
    btnClear = MakeNamed<QPushButton>(grpBackground, "btnClear");
    auto *pictureButtons = new QHBoxLayout;
    pictureButtons->addWidget(btnOpen);
    pictureButtons->addWidget(btnSave);
    pictureButtons->addWidget(btnClear);
    pictureButtons->addStretch(1);
    auto *background = new QVBoxLayout(grpBackground);
    background->addWidget(rvSample, 1);
    background->addLayout(pictureButtons);

    btnOk = MakeNamed<QPushButton>(this, "btnOk");
    btnCancel = MakeNamed<QPushButton>(this, "btnCancel");
    btnOk->setDefault(true);

    auto *colorRow = new QHBoxLayout;
    colorRow->addWidget(lblColor);
    colorRow->addWidget(cboColor, 1);
    auto *left = new QVBoxLayout;
    left->addLayout(colorRow);
    left->addWidget(grpPosition);
    left->addStretch(1);
    auto *middle = new QHBoxLayout;
    middle->addLayout(left);
    middle->addWidget(grpBackground, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);

    setWindowTitle(GetLocalizedText("rvam_back_Title", "Background"));
    lblColor->setText(GetLocalizedText("rvam_back_Color", "&Color:"));
    BindLabel(lblColor, cboColor);
    grpPosition->setTitle(GetLocalizedText("rvam_back_Position", "Position"));
    radNone->setText(GetLocalizedText("rvam_back_None", "&No picture"));
    radStretched->setText(GetLocalizedText("rvam_back_FullWindow", "&Stretched"));
    radFixedTiles->setText(GetLocalizedText("rvam_back_FixedTiles", "&Fixed tiles"));
    radTiles->setText(GetLocalizedText("rvam_back_Tiles", "&Tiles"));
    radCenter->setText(GetLocalizedText("rvam_back_Center", "C&enter"));
    grpBackground->setTitle(GetLocalizedText("rvam_back_Background", "Background"));
    rvSample->setAccessibleName(grpBackground->title());
    rvSample->SetSampleText(GetLocalizedText(
        "rvam_back_SampleText", "Text in the document looks like this over its background."));
    btnOpen->setText(GetLocalizedText("rvam_btn_Open", "&Open..."));
    btnSave->setText(GetLocalizedText("rvam_btn_Save", "&Save..."));
    btnClear->setText(GetLocalizedText("rvam_btn_Clear", "Clea&r"));
    btnOk->setText(GetLocalizedText("rvam_btn_OK", "OK"));
    btnCancel->setText(GetLocalizedText("rvam_btn_Cancel", "Cancel"));
    cboColor->Setup(StripAccelerator(lblColor->text()), TAutoColor::Window);
    ApplyLanguageDirection(this);

    cboColor->SetOnChange([this](QObject *) {
        fState.SetColor(cboColor->Value().value_or(TRVColor()));
        ShowSample();
    });
    connect(grpPositionButtons, &QButtonGroup::idClicked, this, [this](int style) {
        fState.SetPosition(style);
        ShowSample();
    });
    connect(btnOpen, &QPushButton::clicked, this, &TfrmBackground::btnOpenClick);
    connect(btnSave, &QPushButton::clicked, this, &TfrmBackground::btnSaveClick);
    connect(btnClear, &QPushButton::clicked, this, &TfrmBackground::btnClearClick);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    Init(TRVBackground(), TRVStyle().Color);
}

void TfrmBackground::Init(const TRVBackground &document, const TRVColor &styleColor)
{
    fState.Init(document, styleColor);
    cboColor->SetValue(fState.Sample().Color);
    ShowSample();
}

void TfrmBackground::ShowSample()
{
    SetCheckedId(grpPositionButtons, fState.ShownPosition());
    btnSave->setEnabled(fState.HasPicture());
    btnClear->setEnabled(fState.HasPicture());
    rvSample->SetBackground(fState.Sample());
}

bool TfrmBackground::OpenPicture(const QString &fileName)
{
    if (fState.OpenPicture(fileName) != TPictureStatus::Ok) {
        QMessageBox::critical(this, GetLocalizedText("rvam_err_Title", "Error"),
                              GetLocalizedText("rvam_err_ErrorLoadingImageFile",
                                               "The picture file could not be read."));
        return false;
    }
    ShowSample();
    return true;
}

void TfrmBackground::btnOpenClick()
{
    const QString filter
        = QStringLiteral("%1 (%2)").arg(GetLocalizedText("tvam_flt_PictureFiles", "Picture files"),
                                        PictureFilePatterns().join(u' '));
    const QString fileName = QFileDialog::getOpenFileName(
        this, StripAccelerator(btnOpen->text()).remove(QStringLiteral("...")), QString(), filter);
    if (!fileName.isEmpty()) {
        OpenPicture(fileName);
    }
}

void TfrmBackground::btnSaveClick()
{
    if (!fState.HasPicture()) {
        QApplication::beep();
        return;
    }
    const QString ext = fState.PictureExtension();
    const QString fileName = QFileDialog::getSaveFileName(
        this, StripAccelerator(btnSave->text()).remove(QStringLiteral("...")), QString(),
        QStringLiteral("%1 (*.%2)").arg(ext.toUpper(), ext));
    if (!fileName.isEmpty() && !fState.SavePicture(fileName)) {
        QMessageBox::critical(this, GetLocalizedText("rvam_err_Title", "Error"),
                              GetLocalizedText("rvam_err_ErrorSavingFile",
                                               "The file %s could not be written.", {fileName}));
    }
}

void TfrmBackground::btnClearClick()
{
    fState.ClearPicture();
    ShowSample();
    btnOpen->setFocus();
}
