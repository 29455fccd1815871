#include "dialogs/format/DlgImgProp.h"

#include "dialogs/format/FormatControls.h"
#include "dialogs/format/FormatUnits.h"
#include "platform/os/TextFill.h"
#include "settings/RVALocalize.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr int PreviewSide = 160;

QString UnitCaption(TRVUnits units)
{
    switch (units) {
    case rvuInches:
        return GetLocalizedText("rvam_unitN_Inches", "inches");
    case rvuCentimeters:
        return GetLocalizedText("rvam_unitN_CM", "cm");
    case rvuMillimeters:
        return GetLocalizedText("rvam_unitN_MM", "mm");
    case rvuPicas:
        return GetLocalizedText("rvam_unitN_Picas", "picas");
    case rvuPixels:
        return GetLocalizedText("rvam_unitN_Pixels", "pixels");
    case rvuPoints:
        return GetLocalizedText("rvam_unitN_Points", "points");
    }
    return QString();
}

QFormLayout *Form(QGroupBox *group)
{
    auto *form = new QFormLayout(group);
    return form;
}

void AddRow(QFormLayout *form, QLabel *label, QWidget *control)
{
    form->addRow(label, control);
    BindLabel(label, control);
}

void SetupPercent(TRVSpinEdit *field)
{
    field->SetDigits(0);
    field->SetRange(1, 3000);
    field->SetIncrement(1);
}

std::optional<int> WholeNumber(const std::optional<double> &value)
{
    return value ? std::optional<int>(int(std::lround(*value))) : std::nullopt;
}

} // namespace

TfrmImgProp::TfrmImgProp(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmImgProp"));
    pagImgProp = MakeNamed<QTabWidget>(this, "pagImgProp");

    // ----- picture
    auto *tabImage = MakeNamed<QWidget>(pagImgProp, "tabImage");
    grpPreview = MakeNamed<QGroupBox>(tabImage, "grpPreview");
    imgPreview = MakeNamed<QLabel>(grpPreview, "imgPreview");
    imgPreview->setFixedSize(PreviewSide, PreviewSide);
    imgPreview->setAlignment(Qt::AlignCenter);
    btnChangeImage = MakeNamed<QPushButton>(tabImage, "btnChangeImage");
    btnSaveImage = MakeNamed<QPushButton>(tabImage, "btnSaveImage");
    btnRemoveBkg = MakeNamed<QPushButton>(tabImage, "btnRemoveBkg");
    auto *preview = new QVBoxLayout(grpPreview);
    preview->addWidget(imgPreview, 0, Qt::AlignCenter);
    auto *imageButtons = new QVBoxLayout;
    imageButtons->addWidget(btnChangeImage);
    imageButtons->addWidget(btnSaveImage);
    imageButtons->addWidget(btnRemoveBkg);
    imageButtons->addStretch(1);
    auto *imageLayout = new QHBoxLayout(tabImage);
    imageLayout->addWidget(grpPreview, 1);
    imageLayout->addLayout(imageButtons);

    // ----- position and size
    auto *tabLayout = MakeNamed<QWidget>(pagImgProp, "tabLayout");
    grpVAlign = MakeNamed<QGroupBox>(tabLayout, "grpVAlign");
    lblAlignTo = MakeNamed<QLabel>(grpVAlign, "lblAlignTo");
    cboAlignTo = MakeNamed<QComboBox>(grpVAlign, "cboAlignTo");
    lblVShift = MakeNamed<QLabel>(grpVAlign, "lblVShift");
    spnVShift = MakeNamed<TRVSpinEdit>(grpVAlign, "spnVShift");
    cboVShiftType = MakeNamed<QComboBox>(grpVAlign, "cboVShiftType");
    auto *vAlign = Form(grpVAlign);
    AddRow(vAlign, lblAlignTo, cboAlignTo);
    auto *shiftRow = new QHBoxLayout;
    shiftRow->addWidget(spnVShift, 1);
    shiftRow->addWidget(cboVShiftType);
    vAlign->addRow(lblVShift, shiftRow);
    BindLabel(lblVShift, spnVShift);
    cboVShiftType->setAccessibleName(GetLocalizedText("rvam_ip_ShiftBy", "Shift by:"));

    grpStretch = MakeNamed<QGroupBox>(tabLayout, "grpStretch");
    lblWidth = MakeNamed<QLabel>(grpStretch, "lblWidth");
    spnWidth = MakeNamed<TRVSpinEdit>(grpStretch, "spnWidth");
    spnWidthPercent = MakeNamed<TRVSpinEdit>(grpStretch, "spnWidthPercent");
    lblHeight = MakeNamed<QLabel>(grpStretch, "lblHeight");
    spnHeight = MakeNamed<TRVSpinEdit>(grpStretch, "spnHeight");
    spnHeightPercent = MakeNamed<TRVSpinEdit>(grpStretch, "spnHeightPercent");
    lblSizeUnits = MakeNamed<QLabel>(grpStretch, "lblSizeUnits");
    cboSizeUnits = MakeNamed<QComboBox>(grpStretch, "cboSizeUnits");
    lblDefSize = MakeNamed<QLabel>(grpStretch, "lblDefSize");
    chkScale = MakeNamed<QCheckBox>(grpStretch, "chkScale");
    btnReset = MakeNamed<QPushButton>(grpStretch, "btnReset");
    auto *stretch = Form(grpStretch);
    auto *widthRow = new QHBoxLayout;
    widthRow->addWidget(spnWidth, 1);
    widthRow->addWidget(spnWidthPercent);
    stretch->addRow(lblWidth, widthRow);
    BindLabel(lblWidth, spnWidth);
    auto *heightRow = new QHBoxLayout;
    heightRow->addWidget(spnHeight, 1);
    heightRow->addWidget(spnHeightPercent);
    stretch->addRow(lblHeight, heightRow);
    BindLabel(lblHeight, spnHeight);
    AddRow(stretch, lblSizeUnits, cboSizeUnits);
    stretch->addRow(lblDefSize);
    stretch->addRow(chkScale, btnReset);
    chkSmoothScaling = MakeNamed<QCheckBox>(tabLayout, "chkSmoothScaling");
    auto *layoutPage = new QVBoxLayout(tabLayout);
    layoutPage->addWidget(grpVAlign);
    layoutPage->addWidget(grpStretch);
    layoutPage->addWidget(chkSmoothScaling);
    layoutPage->addStretch(1);

    // ----- appearance
    auto *tabAppearance = MakeNamed<QWidget>(pagImgProp, "tabAppearance");
    grpInsideBorder = MakeNamed<QGroupBox>(tabAppearance, "grpInsideBorder");
    lblFillColor = MakeNamed<QLabel>(grpInsideBorder, "lblFillColor");
    cboFillColor = MakeNamed<TRVColorBox>(grpInsideBorder, "cboFillColor");
    lblPadding = MakeNamed<QLabel>(grpInsideBorder, "lblPadding");
    spnPadding = MakeNamed<TRVSpinEdit>(grpInsideBorder, "spnPadding");
    auto *inside = Form(grpInsideBorder);
    AddRow(inside, lblFillColor, cboFillColor);
    AddRow(inside, lblPadding, spnPadding);
    grpBorder = MakeNamed<QGroupBox>(tabAppearance, "grpBorder");
    lblBorderColor = MakeNamed<QLabel>(grpBorder, "lblBorderColor");
    cboBorderColor = MakeNamed<TRVColorBox>(grpBorder, "cboBorderColor");
    lblBorderWidth = MakeNamed<QLabel>(grpBorder, "lblBorderWidth");
    cboBorderWidth = MakeNamed<QComboBox>(grpBorder, "cboBorderWidth");
    auto *border = Form(grpBorder);
    AddRow(border, lblBorderColor, cboBorderColor);
    AddRow(border, lblBorderWidth, cboBorderWidth);
    grpOutsideBorder = MakeNamed<QGroupBox>(tabAppearance, "grpOutsideBorder");
    lblHSpacing = MakeNamed<QLabel>(grpOutsideBorder, "lblHSpacing");
    spnHSpacing = MakeNamed<TRVSpinEdit>(grpOutsideBorder, "spnHSpacing");
    lblVSpacing = MakeNamed<QLabel>(grpOutsideBorder, "lblVSpacing");
    spnVSpacing = MakeNamed<TRVSpinEdit>(grpOutsideBorder, "spnVSpacing");
    auto *outside = Form(grpOutsideBorder);
    AddRow(outside, lblHSpacing, spnHSpacing);
    AddRow(outside, lblVSpacing, spnVSpacing);
    auto *appearance = new QVBoxLayout(tabAppearance);
    appearance->addWidget(grpInsideBorder);
    appearance->addWidget(grpBorder);
    appearance->addWidget(grpOutsideBorder);
    appearance->addStretch(1);

    // ----- miscellaneous
    auto *tabMisc = MakeNamed<QWidget>(pagImgProp, "tabMisc");
    grpWeb = MakeNamed<QGroupBox>(tabMisc, "grpWeb");
    lblAltText = MakeNamed<QLabel>(grpWeb, "lblAltText");
    edtAltText = MakeNamed<QLineEdit>(grpWeb, "edtAltText");
    AddRow(Form(grpWeb), lblAltText, edtAltText);
    grpMisc = MakeNamed<QGroupBox>(tabMisc, "grpMisc");
    lblHint = MakeNamed<QLabel>(grpMisc, "lblHint");
    edtHint = MakeNamed<QLineEdit>(grpMisc, "edtHint");
    AddRow(Form(grpMisc), lblHint, edtHint);
    auto *misc = new QVBoxLayout(tabMisc);
    misc->addWidget(grpWeb);
    misc->addWidget(grpMisc);
    misc->addStretch(1);

    pagImgProp->addTab(tabImage, GetLocalizedText("tvam_ip_PageImage", "Image"));
    pagImgProp->addTab(tabLayout, GetLocalizedText("tvam_ip_PageLayout", "Position and size"));
    pagImgProp->addTab(tabAppearance, GetLocalizedText("tvam_ip_PageAppearance", "Appearance"));
    pagImgProp->addTab(tabMisc, GetLocalizedText("tvam_ip_PageMisc", "Miscellaneous"));

    btnOk = MakeNamed<QPushButton>(this, "btnOk");
    btnOk->setDefault(true);
    btnCancel = MakeNamed<QPushButton>(this, "btnCancel");
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *main = new QVBoxLayout(this);
    main->addWidget(pagImgProp);
    main->addLayout(buttons);

    // ----- captions
    setWindowTitle(GetLocalizedText("tvam_ip_Title", "Properties"));
    grpPreview->setTitle(GetLocalizedText("rvam_ip_Preview", "Preview"));
    imgPreview->setAccessibleName(GetLocalizedText("rvam_ip_Preview", "Preview"));
    btnChangeImage->setText(GetLocalizedText("rvam_ip_Change", "&Change..."));
    btnSaveImage->setText(GetLocalizedText("rvam_ip_ImgSave", "&Save..."));
    btnRemoveBkg->setText(GetLocalizedText("tvam_ip_RemoveBkg", "&Remove background"));
    grpVAlign->setTitle(GetLocalizedText("rvam_ip_VAlign", "Vertical alignment"));
    lblAlignTo->setText(GetLocalizedText("rvam_ip_VAlignValue", "&Align:"));
    const char *const alignments[][2] = {
        {"rvam_ip_VAlign1", "bottom to base line of text"},
        {"rvam_ip_VAlign2", "middle to base line of text"},
        {"rvam_ip_VAlign3", "top to line top"},
        {"rvam_ip_VAlign4", "bottom to line bottom"},
        {"rvam_ip_VAlign5", "middle to line middle"},
        {"rvam_ip_VAlign6", "left side"},
        {"rvam_ip_VAlign7", "right side"},
    };
    for (const auto &alignment : alignments) {
        cboAlignTo->addItem(GetLocalizedText(alignment[0], alignment[1]));
    }
    lblVShift->setText(GetLocalizedText("rvam_ip_ShiftBy", "S&hift by:"));
    cboVShiftType->addItem(GetLocalizedText("rvam_Percents", "percent"));
    cboVShiftType->addItem(UnitCaption(fState.FineUnits()));
    grpStretch->setTitle(GetLocalizedText("rvam_ip_Stretch", "Stretch"));
    lblWidth->setText(GetLocalizedText("rvam_ip_Width", "&Width:"));
    lblHeight->setText(GetLocalizedText("rvam_ip_Height", "&Height:"));
    lblSizeUnits->setText(GetLocalizedText("tvam_ip_SizeUnits", "&Units:"));
    spnWidthPercent->setAccessibleName(
        GetLocalizedText("tvam_ip_WidthPercent", "Width in percent"));
    spnHeightPercent->setAccessibleName(
        GetLocalizedText("tvam_ip_HeightPercent", "Height in percent"));
    chkScale->setText(GetLocalizedText("rvam_ip_ImgScaleProportionally", "Scale &proportionally"));
    btnReset->setText(GetLocalizedText("rvam_ip_ImgSizeReset", "&Reset"));
    chkSmoothScaling->setText(GetLocalizedText("rvam_ip_ImgSmoothScaling", "S&mooth scaling"));
    grpInsideBorder->setTitle(GetLocalizedText("rvam_ip_ImgInsideBorderGB", "Inside the border"));
    grpBorder->setTitle(GetLocalizedText("rvam_ip_ImgBorderGB", "Border"));
    grpOutsideBorder->setTitle(
        GetLocalizedText("rvam_ip_ImgOutsideBorderGB", "Outside the border"));
    lblFillColor->setText(GetLocalizedText("rvam_ip_ImgFillColor", "&Fill color:"));
    lblBorderColor->setText(GetLocalizedText("rvam_ip_ImgBorderColor", "&Border color:"));
    lblBorderWidth->setText(GetLocalizedText("rvam_ip_ImgBorderWidth", "Border &width:"));
    const QString fine = UnitCaption(fState.FineUnits());
    lblPadding->setText(
        QStringLiteral("%1 (%2)").arg(GetLocalizedText("rvam_ip_ImgPadding", "&Padding"), fine));
    lblHSpacing->setText(QStringLiteral("%1 (%2)").arg(
        GetLocalizedText("rvam_ip_ImgHSpacing", "H&orizontal spacing"), fine));
    lblVSpacing->setText(QStringLiteral("%1 (%2)").arg(
        GetLocalizedText("rvam_ip_ImgVSpacing", "&Vertical spacing"), fine));
    grpWeb->setTitle(GetLocalizedText("rvam_ip_Web", "Web"));
    lblAltText->setText(GetLocalizedText("rvam_ip_Alt", "Alternate &text:"));
    grpMisc->setTitle(GetLocalizedText("rvam_ip_ImgMisc", "Miscellaneous"));
    lblHint->setText(GetLocalizedText("rvam_ip_ImgHint", "H&int:"));
    btnOk->setText(GetLocalizedText("rvam_btn_OK", "OK"));
    btnCancel->setText(GetLocalizedText("rvam_btn_Cancel", "Cancel"));
    cboFillColor->Setup(lblFillColor->text(), TAutoColor::Window);
    cboBorderColor->Setup(lblBorderColor->text(), TAutoColor::WindowText);
    for (int entry = 0; entry < TPicturePropsState::BorderEntries; ++entry) {
        const double points = TPicturePropsState::BorderEntryWidth(entry) * 72 / 96;
        cboBorderWidth->addItem(
            QStringLiteral("%1 %2").arg(FormatDialogNumber(points, 2), UnitCaption(rvuPoints)));
    }
    ApplyLanguageDirection(this);

    // ----- behaviour
    connect(btnChangeImage, &QPushButton::clicked, this, &TfrmImgProp::btnChangeImageClick);
    connect(btnSaveImage, &QPushButton::clicked, this, &TfrmImgProp::btnSaveImageClick);
    connect(btnRemoveBkg, &QPushButton::clicked, this, &TfrmImgProp::btnRemoveBkgClick);
    connect(cboAlignTo, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!fShowing && index >= 0) {
            fState.VAlign = TRVVAlign(index);
            ShowShift();
        }
    });
    connect(cboVShiftType, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!fShowing && index >= 0) {
            fState.Shift = spnVShift->Value();
            fState.SetShiftKind(index);
            ShowShift();
        }
    });
    spnVShift->SetOnChange([this](QObject *) {
        if (!fShowing) {
            fState.Shift = spnVShift->Value();
        }
    });
    spnWidth->SetOnChange([this](QObject *) {
        if (!fShowing) {
            fState.SetWidth(spnWidth->Value());
            ShowSize();
        }
    });
    spnHeight->SetOnChange([this](QObject *) {
        if (!fShowing) {
            fState.SetHeight(spnHeight->Value());
            ShowSize();
        }
    });
    spnWidthPercent->SetOnChange([this](QObject *) {
        if (!fShowing) {
            fState.SetWidthPercent(WholeNumber(spnWidthPercent->Value()));
            ShowSize();
        }
    });
    spnHeightPercent->SetOnChange([this](QObject *) {
        if (!fShowing) {
            fState.SetHeightPercent(WholeNumber(spnHeightPercent->Value()));
            ShowSize();
        }
    });
    connect(cboSizeUnits, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!fShowing && index >= 0) {
            fState.SetSizeInPixels(index == 0);
            ShowSize();
        }
    });
    connect(chkScale, &QCheckBox::toggled, this, [this](bool on) {
        if (!fShowing) {
            fState.SetProportional(on);
            ShowSize();
        }
    });
    connect(btnReset, &QPushButton::clicked, this, [this] {
        fState.Reset();
        ShowSize();
    });
    connect(btnOk, &QPushButton::clicked, this, &TfrmImgProp::accept);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmImgProp::reject);
}

void TfrmImgProp::ShowState()
{
    fShowing = true;
    cboSizeUnits->clear();
    cboSizeUnits->addItem(UnitCaption(rvuPixels));
    if (fState.DisplayUnits() != rvuPixels) {
        cboSizeUnits->addItem(UnitCaption(fState.DisplayUnits()));
    }
    cboSizeUnits->setCurrentIndex(fState.SizeInPixels() ? 0 : cboSizeUnits->count() - 1);
    for (TRVSpinEdit *field : {spnPadding, spnHSpacing, spnVSpacing}) {
        field->SetupForUnits(fState.FineUnits(), 0);
    }
    SetupPercent(spnWidthPercent);
    SetupPercent(spnHeightPercent);
    spnPadding->SetValue(fState.Padding);
    spnHSpacing->SetValue(fState.HSpacing);
    spnVSpacing->SetValue(fState.VSpacing);
    cboAlignTo->setCurrentIndex(fState.VAlign <= rvvaRight ? int(fState.VAlign) : -1);
    chkScale->setChecked(fState.Proportional());
    chkSmoothScaling->setChecked(fState.SmoothScaling);
    cboFillColor->SetValue(fState.FillColor);
    cboBorderColor->SetValue(fState.BorderColor);
    cboBorderWidth->setCurrentIndex(fState.BorderEntry);
    edtAltText->setText(fState.AltText);
    edtHint->setText(fState.Hint);
    fShowing = false;
    ShowPicture();
    ShowSize();
    ShowShift();
}

void TfrmImgProp::ShowPicture()
{
    const QImage &image = fState.Picture().Image;
    QPixmap pixmap = QPixmap::fromImage(image);
    if (image.width() > PreviewSide || image.height() > PreviewSide) {
        pixmap = pixmap.scaled(PreviewSide, PreviewSide, Qt::KeepAspectRatio,
                               Qt::SmoothTransformation);
    }
    imgPreview->setPixmap(pixmap);
    QString line = FillText(GetLocalizedText("rvam_ip_DefaultSize", "Default size: %d x %d"),
                            {QString::number(fState.NaturalWidth()),
                             QString::number(fState.NaturalHeight())})
                   + u' ' + UnitCaption(rvuPixels);
    if (fState.DisplayUnits() != rvuPixels) {
        const double perPixel = UnitsPerInch(fState.DisplayUnits()) / 96;
        const int digits = SpinSetupOf(fState.DisplayUnits()).Digits;
        line += QStringLiteral("  (%1 x %2 %3)")
                    .arg(FormatDialogNumber(fState.NaturalWidth() * perPixel, digits),
                         FormatDialogNumber(fState.NaturalHeight() * perPixel, digits),
                         UnitCaption(fState.DisplayUnits()));
    }
    lblDefSize->setText(line);
}

void TfrmImgProp::ShowSize()
{
    fShowing = true;
    const double minimum = fState.SizeInPixels() ? 1 : UnitsPerInch(fState.DisplayUnits()) / 96;
    spnWidth->SetupForUnits(fState.SizeUnits(), minimum);
    spnHeight->SetupForUnits(fState.SizeUnits(), minimum);
    spnWidth->SetValue(fState.Width());
    spnHeight->SetValue(fState.Height());
    const auto percent = [](const std::optional<int> &value) {
        return value ? std::optional<double>(*value) : std::nullopt;
    };
    spnWidthPercent->SetValue(percent(fState.WidthPercent()));
    spnHeightPercent->SetValue(percent(fState.HeightPercent()));
    fShowing = false;
}

void TfrmImgProp::ShowShift()
{
    fShowing = true;
    if (fState.ShiftKind() == TPicturePropsState::ShiftLength) {
        spnVShift->SetupForUnits(fState.FineUnits(), kMinusMaximum);
    } else {
        spnVShift->SetDigits(0);
        spnVShift->SetRange(-500, 500);
        spnVShift->SetIncrement(1);
    }
    spnVShift->SetValue(fState.Shift);
    cboVShiftType->setCurrentIndex(fState.ShiftKind());
    spnVShift->setEnabled(fState.ShiftEnabled());
    cboVShiftType->setEnabled(fState.ShiftEnabled());
    fShowing = false;
}

bool TfrmImgProp::ChangePicture(const QString &fileName)
{
    if (fState.ChangePicture(fileName) != TPictureStatus::Ok) {
        QMessageBox::warning(this, GetLocalizedText("rvam_err_Title", "Error"),
                             GetLocalizedText("rvam_err_ErrorLoadingImageFile",
                                              "The picture file could not be read."));
        return false;
    }
    ShowPicture();
    ShowSize();
    return true;
}

void TfrmImgProp::btnChangeImageClick()
{
    const QString filter
        = QStringLiteral("%1 (%2)").arg(GetLocalizedText("tvam_flt_PictureFiles", "Picture files"),
                                        PictureFilePatterns().join(u' '));
    const QString fileName = QFileDialog::getOpenFileName(
        this, GetLocalizedText("rvam_ip_Change", "&Change...").remove(u'&'), QString(), filter);
    if (!fileName.isEmpty()) {
        ChangePicture(fileName);
    }
}

void TfrmImgProp::btnSaveImageClick()
{
    const TPicture &picture = fState.Picture();
    if (picture.Image.isNull()) {
        return;
    }
    const QString ext = PictureExtension(PictureWriteFormat(picture.Format));
    const QString fileName = QFileDialog::getSaveFileName(
        this, GetLocalizedText("rvam_ip_ImgSave", "&Save...").remove(u'&'), QString(),
        QStringLiteral("%1 (*.%2)").arg(ext.toUpper(), ext));
    if (fileName.isEmpty()) {
        return;
    }
    // The picture's own file when it has one; a GIF or SVG is written as PNG.
    QByteArray bytes = picture.Bytes;
    if (bytes.isEmpty() || PictureWriteFormat(picture.Format) != picture.Format) {
        bytes = EncodePicture(picture.Image, picture.Format);
    }
    QSaveFile file(QFileInfo(fileName).suffix().isEmpty() ? fileName + u'.' + ext : fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        QMessageBox::warning(this, GetLocalizedText("rvam_err_Title", "Error"), file.errorString());
    }
}

void TfrmImgProp::btnRemoveBkgClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool removed = fState.RemoveBackground();
    QApplication::restoreOverrideCursor();
    if (removed) {
        ShowPicture();
        ShowSize();
    }
}

void TfrmImgProp::accept()
{
    fState.Shift = spnVShift->Value();
    fState.Padding = spnPadding->Value();
    fState.HSpacing = spnHSpacing->Value();
    fState.VSpacing = spnVSpacing->Value();
    fState.FillColor = cboFillColor->Value().value_or(fState.FillColor);
    fState.BorderColor = cboBorderColor->Value().value_or(fState.BorderColor);
    fState.BorderEntry = cboBorderWidth->currentIndex();
    fState.AltText = edtAltText->text();
    fState.Hint = edtHint->text();
    fState.SmoothScaling = chkSmoothScaling->isChecked();
    QDialog::accept();
}
