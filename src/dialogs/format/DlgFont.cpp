#include "dialogs/format/DlgFont.h"

#include "dialogs/format/FormatControls.h"
#include "settings/RVALocalize.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

enum : int {
    kMsgTitle = 442,
    kMsgFontTab = 443,
    kMsgLayoutTab = 444,
    kMsgFontName = 445,
    kMsgFontSize = 446,
    kMsgFontStyle = 447,
    kMsgBold = 448,
    kMsgItalic = 449,
    kMsgScript = 450,
    kMsgColor = 451,
    kMsgBackColor = 452,
    kMsgEffects = 454,
    kMsgUnderline = 455,
    kMsgOverline = 456,
    kMsgStrikethrough = 457,
    kMsgAllCaps = 458,
    kMsgSample = 459,
    kMsgSampleText = 460,
    kMsgSpacingH = 461,
    kMsgSpacing = 462,
    kMsgExpanded = 463,
    kMsgCondensed = 464,
    kMsgOffsetH = 465,
    kMsgOffset = 466,
    kMsgDown = 467,
    kMsgUp = 468,
    kMsgScalingH = 469,
    kMsgScaling = 470,
    kMsgScriptH = 471,
    kMsgNormal = 472,
    kMsgSub = 473,
    kMsgSuper = 474,
    kMsgNone = 734,
    kMsgFirstUnderline = 1057,
};

constexpr int kUnderlineEntries = 14;
const char kSampleFallbackFont[] = "Calibri";

Qt::PenStyle PenOfUnderline(int entry)
{
    switch (entry - 1) {
    case rvutDotted:
    case rvutThickDotted:
        return Qt::DotLine;
    case rvutDashed:
    case rvutThickDashed:
    case rvutLongDashed:
    case rvutThickLongDashed:
        return Qt::DashLine;
    case rvutDashDotted:
    case rvutThickDashDotted:
        return Qt::DashDotLine;
    case rvutDashDotDotted:
    case rvutThickDashDotDotted:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

// The picture of an underline entry: a line of its kind; thick kinds are drawn wider.
QIcon UnderlineIcon(int entry)
{
    QPixmap pixmap(48, 12);
    pixmap.fill(Qt::transparent);
    if (entry > 0) {
        QPainter painter(&pixmap);
        const int type = entry - 1;
        const bool thick = type == rvutThick || (type >= rvutThickDotted && type % 2 == 0);
        QPen pen(Qt::black, thick ? 3 : 1, PenOfUnderline(entry));
        painter.setPen(pen);
        painter.drawLine(0, 6, 47, 6);
        if (type == rvutDouble) {
            painter.drawLine(0, 9, 47, 9);
        }
    }
    return QIcon(pixmap);
}

} // namespace

TFontSample::TFontSample(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setMinimumHeight(60);
}

void TFontSample::SetSample(const QFont &font, const QString &text, const QColor &color,
                            const QColor &backColor)
{
    fFont = font;
    fText = text;
    fColor = color;
    fBackColor = backColor;
    update();
}

void TFontSample::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    const QFontMetrics metrics(fFont);
    const QFont markFont(font());
    const QFontMetrics markMetrics(markFont);
    const QString left = QStringLiteral(">>>   ");
    const QString right = QStringLiteral("   <<<");
    const int textWidth = metrics.horizontalAdvance(fText);
    const int total
        = markMetrics.horizontalAdvance(left) + textWidth + markMetrics.horizontalAdvance(right);
    int x = std::max(0, (width() - total) / 2);
    const int baseline = (height() + metrics.ascent() - metrics.descent()) / 2;
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawLine(0, baseline, width() + 1, baseline);
    painter.setFont(markFont);
    painter.drawText(x, baseline, left);
    x += markMetrics.horizontalAdvance(left);
    if (fBackColor.isValid()) {
        painter.fillRect(QRect(x, baseline - metrics.ascent(), textWidth, metrics.height()),
                         fBackColor);
    }
    painter.setFont(fFont);
    painter.setPen(fColor.isValid() ? fColor : palette().color(QPalette::WindowText));
    painter.drawText(x, baseline, fText);
    x += textWidth;
    painter.setFont(markFont);
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawText(x, baseline, right);
}

TfrmFont::TfrmFont(QWidget *parent, TRVUnits fineUnits, TRVStyleUnits styleUnits)
    : QDialog(parent)
    , fState(fineUnits, styleUnits)
{
    setObjectName(QStringLiteral("TfrmFont"));
    FormCreate();
    Localize();
    ApplyLanguageDirection(this);
    ShowState();
}

void TfrmFont::FormCreate()
{
    pagFont = MakeNamed<QTabWidget>(this, "pagFont");
    tabFont = MakeNamed<QWidget>(nullptr, "tabFont");
    tabLayout = MakeNamed<QWidget>(nullptr, "tabLayout");

    // Font page, in Tab order.
    lblFont = MakeNamed<QLabel>(tabFont, "lblFont");
    cboFont = MakeNamed<QComboBox>(tabFont, "cboFont");
    cboFont->setEditable(true);
    cboFont->setInsertPolicy(QComboBox::NoInsert);
    cboFont->addItems(QFontDatabase::families());
    lblSize = MakeNamed<QLabel>(tabFont, "lblSize");
    cboSize = MakeNamed<QComboBox>(tabFont, "cboSize");
    cboSize->setEditable(true);
    cboSize->setInsertPolicy(QComboBox::NoInsert);
    lblScript = MakeNamed<QLabel>(tabFont, "lblScript");
    cboCharset = MakeNamed<QComboBox>(tabFont, "cboCharset");
    lblColor = MakeNamed<QLabel>(tabFont, "lblColor");
    cboColor = MakeNamed<TRVColorBox>(tabFont, "cboColor");
    lblBackColor = MakeNamed<QLabel>(tabFont, "lblBackColor");
    cboBackColor = MakeNamed<TRVColorBox>(tabFont, "cboBackColor");
    grpStyle = MakeNamed<QGroupBox>(tabFont, "grpStyle");
    chkBold = MakeNamed<QCheckBox>(grpStyle, "chkBold");
    chkItalic = MakeNamed<QCheckBox>(grpStyle, "chkItalic");
    grpUnderline = MakeNamed<QGroupBox>(tabFont, "grpUnderline");
    cboUnderline = MakeNamed<QComboBox>(grpUnderline, "cboUnderline");
    lblUnderlineColor = MakeNamed<QLabel>(grpUnderline, "lblUnderlineColor");
    cboUnderlineColor = MakeNamed<TRVColorBox>(grpUnderline, "cboUnderlineColor");
    grpEffects = MakeNamed<QGroupBox>(tabFont, "grpEffects");
    chkOverline = MakeNamed<QCheckBox>(grpEffects, "chkOverline");
    chkStrike = MakeNamed<QCheckBox>(grpEffects, "chkStrike");
    chkAllCaps = MakeNamed<QCheckBox>(grpEffects, "chkAllCaps");

    auto *fontGrid = new QGridLayout(tabFont);
    fontGrid->addLayout(LabelledRow(lblFont, cboFont), 0, 0);
    fontGrid->addLayout(LabelledRow(lblSize, cboSize), 0, 1);
    fontGrid->addLayout(LabelledRow(lblScript, cboCharset), 1, 0);
    fontGrid->addLayout(LabelledRow(lblColor, cboColor), 2, 0);
    fontGrid->addLayout(LabelledRow(lblBackColor, cboBackColor), 2, 1);
    auto *styleBox = new QVBoxLayout(grpStyle);
    styleBox->addWidget(chkBold);
    styleBox->addWidget(chkItalic);
    auto *underlineBox = new QVBoxLayout(grpUnderline);
    underlineBox->addWidget(cboUnderline);
    underlineBox->addLayout(LabelledRow(lblUnderlineColor, cboUnderlineColor));
    auto *effectsBox = new QVBoxLayout(grpEffects);
    effectsBox->addWidget(chkOverline);
    effectsBox->addWidget(chkStrike);
    effectsBox->addWidget(chkAllCaps);
    fontGrid->addWidget(grpStyle, 3, 0);
    fontGrid->addWidget(grpUnderline, 3, 1);
    fontGrid->addWidget(grpEffects, 4, 0);

    // Layout page.
    grpSpacing = MakeNamed<QGroupBox>(tabLayout, "grpSpacing");
    lblSpacing = MakeNamed<QLabel>(grpSpacing, "lblSpacing");
    spnSpacing = MakeNamed<TRVSpinEdit>(grpSpacing, "spnSpacing");
    radExpanded = MakeNamed<QRadioButton>(grpSpacing, "radExpanded");
    radCondensed = MakeNamed<QRadioButton>(grpSpacing, "radCondensed");
    grpVShift = MakeNamed<QGroupBox>(tabLayout, "grpVShift");
    lblVShift = MakeNamed<QLabel>(grpVShift, "lblVShift");
    spnShift = MakeNamed<TRVSpinEdit>(grpVShift, "spnShift");
    radUp = MakeNamed<QRadioButton>(grpVShift, "radUp");
    radDown = MakeNamed<QRadioButton>(grpVShift, "radDown");
    grpCharScale = MakeNamed<QGroupBox>(tabLayout, "grpCharScale");
    lblCharScale = MakeNamed<QLabel>(grpCharScale, "lblCharScale");
    spnCharScale = MakeNamed<TRVSpinEdit>(grpCharScale, "spnCharScale");
    grpScript = MakeNamed<QGroupBox>(tabLayout, "grpScript");
    radNormal = MakeNamed<QRadioButton>(grpScript, "radNormal");
    radSubscript = MakeNamed<QRadioButton>(grpScript, "radSubscript");
    radSuperscript = MakeNamed<QRadioButton>(grpScript, "radSuperscript");

    spnSpacing->SetupForUnits(fState.FineUnits(), 1);
    spnSpacing->SetRange(0, spnSpacing->Maximum());
    spnShift->SetRange(0, 500);
    spnCharScale->SetRange(20, 500);
    for (TRVSpinEdit *spin : {spnSpacing, spnShift, spnCharScale}) {
        spin->SetMaxLength(4);
    }

    grpSpacingDirection = new QButtonGroup(this);
    grpSpacingDirection->addButton(radExpanded, int(TFontDirection::Expanded));
    grpSpacingDirection->addButton(radCondensed, int(TFontDirection::Condensed));
    grpShiftDirection = new QButtonGroup(this);
    grpShiftDirection->addButton(radUp, int(TShiftDirection::Up));
    grpShiftDirection->addButton(radDown, int(TShiftDirection::Down));
    grpScriptKind = new QButtonGroup(this);
    grpScriptKind->addButton(radNormal, rvsssNormal);
    grpScriptKind->addButton(radSubscript, rvsssSubscript);
    grpScriptKind->addButton(radSuperscript, rvsssSuperScript);

    auto *spacingBox = new QVBoxLayout(grpSpacing);
    spacingBox->addLayout(LabelledRow(lblSpacing, spnSpacing));
    spacingBox->addWidget(radExpanded);
    spacingBox->addWidget(radCondensed);
    auto *shiftBox = new QVBoxLayout(grpVShift);
    shiftBox->addLayout(LabelledRow(lblVShift, spnShift));
    shiftBox->addWidget(radUp);
    shiftBox->addWidget(radDown);
    auto *scaleBox = new QVBoxLayout(grpCharScale);
    scaleBox->addLayout(LabelledRow(lblCharScale, spnCharScale));
    auto *scriptBox = new QVBoxLayout(grpScript);
    scriptBox->addWidget(radNormal);
    scriptBox->addWidget(radSubscript);
    scriptBox->addWidget(radSuperscript);
    auto *layoutGrid = new QGridLayout(tabLayout);
    layoutGrid->addWidget(grpSpacing, 0, 0);
    layoutGrid->addWidget(grpVShift, 0, 1);
    layoutGrid->addWidget(grpCharScale, 1, 0);
    layoutGrid->addWidget(grpScript, 1, 1);

    pagFont->addTab(tabFont, QString());
    pagFont->addTab(tabLayout, QString());

    // The sample sits below the pages, so it shows on both.
    grpSample = MakeNamed<QGroupBox>(this, "grpSample");
    rvSample = MakeNamed<TFontSample>(grpSample, "rvSample");
    auto *sampleBox = new QVBoxLayout(grpSample);
    sampleBox->addWidget(rvSample);

    btnOk = MakeNamed<QPushButton>(this, "btnOk");
    btnOk->setDefault(true);
    btnCancel = MakeNamed<QPushButton>(this, "btnCancel");
    connect(btnOk, &QPushButton::clicked, this, &TfrmFont::accept);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmFont::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);

    auto *main = new QVBoxLayout(this);
    main->addWidget(pagFont);
    main->addWidget(grpSample);
    main->addLayout(buttons);

    for (int i = 0; i < kUnderlineEntries; ++i) {
        cboUnderline->addItem(UnderlineIcon(i), QString());
    }

    // Every edit updates the state, runs the rules that tie fields together and the sample.
    connect(cboFont, &QComboBox::currentTextChanged, this, [this] {
        if (!fUpdating) {
            cboFontClick();
        }
    });
    connect(cboSize, &QComboBox::currentTextChanged, this, &TfrmFont::ControlChanged);
    connect(cboCharset, &QComboBox::currentIndexChanged, this, &TfrmFont::ControlChanged);
    connect(cboUnderline, &QComboBox::currentIndexChanged, this, &TfrmFont::ControlChanged);
    for (QCheckBox *box : {chkBold, chkItalic, chkOverline, chkStrike, chkAllCaps}) {
        connect(box, &QCheckBox::stateChanged, this, &TfrmFont::ControlChanged);
    }
    for (TRVColorBox *box : {cboColor, cboBackColor, cboUnderlineColor}) {
        box->SetOnChange([this](QObject *) { ControlChanged(); });
    }
    spnSpacing->SetOnChange([this](QObject *) {
        if (fUpdating) {
            return;
        }
        TakeControls();
        fState.SpacingEdited();
        ShowState();
    });
    spnShift->SetOnChange([this](QObject *) {
        if (fUpdating) {
            return;
        }
        TakeControls();
        fState.ShiftEdited();
        ShowState();
    });
    spnCharScale->SetOnChange([this](QObject *) { ControlChanged(); });
    connect(grpSpacingDirection, &QButtonGroup::idClicked, this, [this] {
        TakeControls();
        fState.SpacingDirectionChosen();
        ShowState();
    });
    connect(grpShiftDirection, &QButtonGroup::idClicked, this, [this] {
        TakeControls();
        fState.ShiftDirectionChosen();
        ShowState();
    });
    connect(grpScriptKind, &QButtonGroup::idClicked, this, &TfrmFont::ControlChanged);
}

void TfrmFont::Localize()
{
    setWindowTitle(Msg(kMsgTitle));
    btnOk->setText(Msg(kMsgOK));
    btnCancel->setText(Msg(kMsgCancel));
    pagFont->setTabText(0, Msg(kMsgFontTab));
    pagFont->setTabText(1, Msg(kMsgLayoutTab));
    lblFont->setText(Msg(kMsgFontName));
    lblSize->setText(Msg(kMsgFontSize));
    grpStyle->setTitle(Msg(kMsgFontStyle));
    chkBold->setText(Msg(kMsgBold));
    chkItalic->setText(Msg(kMsgItalic));
    lblScript->setText(Msg(kMsgScript));
    lblColor->setText(Msg(kMsgColor));
    lblBackColor->setText(Msg(kMsgBackColor));
    grpEffects->setTitle(Msg(kMsgEffects));
    grpUnderline->setTitle(Msg(kMsgUnderline));
    lblUnderlineColor->setText(GetLocalizedText(QStringLiteral("tvam_font_UnderlineColor"),
                                                QStringLiteral("U&nderline color")));
    chkOverline->setText(Msg(kMsgOverline));
    chkStrike->setText(Msg(kMsgStrikethrough));
    chkAllCaps->setText(Msg(kMsgAllCaps));
    grpSample->setTitle(Msg(kMsgSample));
    grpSpacing->setTitle(Msg(kMsgSpacingH));
    lblSpacing->setText(CaptionWithShortUnit(Msg(kMsgSpacing), fState.FineUnits()));
    radExpanded->setText(Msg(kMsgExpanded));
    radCondensed->setText(Msg(kMsgCondensed));
    grpVShift->setTitle(Msg(kMsgOffsetH));
    lblVShift->setText(Msg(kMsgOffset));
    radDown->setText(Msg(kMsgDown));
    radUp->setText(Msg(kMsgUp));
    grpCharScale->setTitle(Msg(kMsgScalingH));
    lblCharScale->setText(Msg(kMsgScaling));
    grpScript->setTitle(Msg(kMsgScriptH));
    radNormal->setText(Msg(kMsgNormal));
    radSubscript->setText(Msg(kMsgSub));
    radSuperscript->setText(Msg(kMsgSuper));
    cboUnderline->setItemText(0, Msg(kMsgNone));
    for (int i = 1; i < kUnderlineEntries; ++i) {
        cboUnderline->setItemText(i, Msg(kMsgFirstUnderline + i - 1));
    }
    cboUnderline->setAccessibleName(StripAccelerator(Msg(kMsgUnderline)));
    cboColor->Setup(Msg(kMsgColor), TAutoColor::WindowText);
    cboBackColor->Setup(Msg(kMsgBackColor), TAutoColor::None);
    cboUnderlineColor->Setup(lblUnderlineColor->text(), TAutoColor::None);
    BindLabel(lblFont, cboFont);
    BindLabel(lblSize, cboSize);
    BindLabel(lblScript, cboCharset);
    lblColor->setBuddy(cboColor);
    lblBackColor->setBuddy(cboBackColor);
    lblUnderlineColor->setBuddy(cboUnderlineColor);
    BindLabel(lblSpacing, spnSpacing);
    BindLabel(lblVShift, spnShift);
    BindLabel(lblCharScale, spnCharScale);
}

void TfrmFont::cboFontClick()
{
    // The size and script lists follow the font; the typed size and the script stay.
    const QString family = cboFont->currentText();
    const QString sizeText = cboSize->currentText();
    const int charset = cboCharset->currentData().isValid() ? cboCharset->currentData().toInt()
                                                            : fState.Values.Charset;
    const bool wasUpdating = fUpdating;
    fUpdating = true;
    cboSize->clear();
    QList<int> sizes = QFontDatabase::pointSizes(family);
    if (sizes.isEmpty()) {
        sizes = QFontDatabase::standardSizes();
    }
    for (int size : sizes) {
        cboSize->addItem(QString::number(size));
    }
    cboSize->setCurrentIndex(-1);
    cboSize->setEditText(sizeText);
    cboCharset->clear();
    for (int value : CharsetsOfFont(family)) {
        cboCharset->addItem(CharsetName(value), value);
    }
    cboCharset->setCurrentIndex(cboCharset->findData(charset));
    fUpdating = wasUpdating;
    ControlChanged();
}

void TfrmFont::TakeControls()
{
    TFontDialogValues &v = fState.Values;
    v.FontName = cboFont->currentText();
    v.SizeText = cboSize->currentText();
    v.Charset = cboCharset->currentIndex() >= 0 ? cboCharset->currentData().toInt() : -1;
    v.Color = cboColor->Value();
    v.BackColor = cboBackColor->Value();
    v.Bold = CheckValue(chkBold);
    v.Italic = CheckValue(chkItalic);
    v.Strike = CheckValue(chkStrike);
    v.Overline = CheckValue(chkOverline);
    v.AllCaps = CheckValue(chkAllCaps);
    v.Underline = cboUnderline->currentIndex();
    v.UnderlineColor = cboUnderlineColor->Value();
    v.Spacing = spnSpacing->Value();
    v.SpacingDirection = TFontDirection(std::max(0, grpSpacingDirection->checkedId()));
    const std::optional<double> shift = spnShift->Value();
    v.Shift = shift ? std::optional<int>(qRound(*shift)) : std::nullopt;
    v.ShiftDirection = TShiftDirection(std::max(0, grpShiftDirection->checkedId()));
    const std::optional<double> scale = spnCharScale->Value();
    v.CharScale = scale ? std::optional<int>(qRound(*scale)) : std::nullopt;
    v.Script = grpScriptKind->checkedId();
}

void TfrmFont::ShowState()
{
    const bool wasUpdating = fUpdating;
    fUpdating = true;
    const TFontDialogValues &v = fState.Values;
    if (cboFont->currentText() != v.FontName) {
        cboFont->setCurrentIndex(cboFont->findText(v.FontName));
        cboFont->setEditText(v.FontName);
        cboFontClick();
    }
    if (cboSize->currentText() != v.SizeText) {
        cboSize->setCurrentIndex(cboSize->findText(v.SizeText));
        cboSize->setEditText(v.SizeText);
    }
    cboCharset->setCurrentIndex(cboCharset->findData(v.Charset));
    if (cboColor->Value() != v.Color) {
        cboColor->SetValue(v.Color);
    }
    if (cboBackColor->Value() != v.BackColor) {
        cboBackColor->SetValue(v.BackColor);
    }
    SetCheckValue(chkBold, v.Bold);
    SetCheckValue(chkItalic, v.Italic);
    SetCheckValue(chkStrike, v.Strike);
    SetCheckValue(chkOverline, v.Overline);
    SetCheckValue(chkAllCaps, v.AllCaps);
    cboUnderline->setCurrentIndex(v.Underline);
    if (cboUnderlineColor->Value() != v.UnderlineColor) {
        cboUnderlineColor->SetValue(v.UnderlineColor);
    }
    UpdateEnabled();
    if (spnSpacing->Value() != v.Spacing) {
        spnSpacing->SetValue(v.Spacing);
    }
    SetCheckedId(grpSpacingDirection, int(v.SpacingDirection));
    const std::optional<double> shift
        = v.Shift ? std::optional<double>(*v.Shift) : std::optional<double>();
    if (spnShift->Value() != shift) {
        spnShift->SetValue(shift);
    }
    SetCheckedId(grpShiftDirection, int(v.ShiftDirection));
    const std::optional<double> scale
        = v.CharScale ? std::optional<double>(*v.CharScale) : std::optional<double>();
    if (spnCharScale->Value() != scale) {
        spnCharScale->SetValue(scale);
    }
    SetCheckedId(grpScriptKind, v.Script);
    fUpdating = wasUpdating;
    UpdateSample();
}

void TfrmFont::ControlChanged()
{
    if (fUpdating) {
        return;
    }
    TakeControls();
    UpdateEnabled();
    UpdateSample();
}

void TfrmFont::UpdateEnabled()
{
    cboUnderlineColor->setEnabled(fState.UnderlineColorEnabled());
    lblUnderlineColor->setEnabled(fState.UnderlineColorEnabled());
}

void TfrmFont::UpdateSample()
{
    const TFontDialogValues &v = fState.Values;
    const bool known = cboFont->findText(v.FontName) >= 0;
    QFont font(known ? v.FontName : QString::fromLatin1(kSampleFallbackFont));
    // The sample alone is held to 1 to 100 points; the size field keeps what it shows.
    font.setPointSize(fState.SampleSize());
    font.setBold(v.Bold.value_or(false));
    font.setItalic(v.Italic.value_or(false));
    font.setStrikeOut(v.Strike.value_or(false));
    font.setOverline(v.Overline.value_or(false));
    font.setUnderline(v.Underline > 0);
    if (v.AllCaps.value_or(false)) {
        font.setCapitalization(QFont::AllUppercase);
    }
    if (v.CharScale) {
        font.setStretch(*v.CharScale);
    }
    QString text = PreviewString;
    if (text.isEmpty()) {
        text = known ? v.FontName : Msg(kMsgSampleText);
    }
    rvSample->SetSample(font, text, v.Color.value_or(QColor()), v.BackColor.value_or(QColor()));
}

void TfrmFont::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    UpdateSample();
}

void TfrmFont::accept()
{
    TakeControls();
    QDialog::accept();
}
