#include "dialogs/format/DlgParaBorderBkg.h"

#include "dialogs/format/FormatControls.h"
#include "settings/RVALocalize.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

enum : int {
    kMsgDefTitle = 475,
    kMsgTop = 476,
    kMsgLeft = 477,
    kMsgBottom = 478,
    kMsgRight = 479,
    kMsgEqualValues = 480,
    kMsgTitle = 783,
    kMsgBorderTab = 784,
    kMsgBackgroundTab = 785,
    kMsgSettings = 786,
    kMsgColor = 787,
    kMsgWidth = 788,
    kMsgInternalWidth = 789,
    kMsgSample = 791,
    kMsgBorderType = 792,
    kMsgFirstStyle = 793, // None to Thick outside
    kMsgFillColor = 799,
    kMsgPreviewText = 802,
    kMsgOffsetsGB = 804,
    kMsgOpacity = 805,
};

const char *const kStyleNames[]
    = {"radNone", "radSingle", "radDouble", "radTriple", "radThickInside", "radThickOutside"};

} // namespace

TBorderSample::TBorderSample(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setMinimumHeight(80);
}

void TBorderSample::SetSample(const TParaInfo &para, const QString &text)
{
    fPara = para;
    fText = text;
    update();
}

void TBorderSample::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const QRect text = rect().adjusted(30, 25, -30, -25);
    const TRVRect &pad = fPara.BackPadding;
    if (fPara.BackColor.isValid()) {
        QColor back = fPara.BackColor;
        back.setAlphaF(fPara.BackOpacity / 100000.0);
        painter.fillRect(text.adjusted(-pad.Left, -pad.Top, pad.Right, pad.Bottom), back);
    }
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(text, Qt::AlignCenter | Qt::TextWordWrap, fText);
    const TRVBorder &b = fPara.Border;
    if (b.Style == rvbNone) {
        return;
    }
    const TRVRect &o = b.Offsets;
    const QRect outer = text.adjusted(-o.Left, -o.Top, o.Right, o.Bottom);
    const int lines = b.Style == rvbDouble ? 2 : b.Style == rvbTriple ? 3 : 1;
    const int width = std::max(1, b.Width);
    for (int line = 0; line < lines; ++line) {
        const int grow = line * (width + b.InternalWidth);
        const QRect r = outer.adjusted(-grow, -grow, grow, grow);
        painter.setPen(
            QPen(b.Color.ToQColor(), b.Style >= rvbThickInside && line == 0 ? 2 * width : width));
        if (b.VisibleLeft) {
            painter.drawLine(r.topLeft(), r.bottomLeft());
        }
        if (b.VisibleTop) {
            painter.drawLine(r.topLeft(), r.topRight());
        }
        if (b.VisibleRight) {
            painter.drawLine(r.topRight(), r.bottomRight());
        }
        if (b.VisibleBottom) {
            painter.drawLine(r.bottomLeft(), r.bottomRight());
        }
    }
}

TfrmParaBorderBkg::TfrmParaBorderBkg(QWidget *parent, TRVUnits fineUnits, TRVUnits borderUnits,
                                     TRVStyleUnits styleUnits)
    : QDialog(parent)
    , fState(fineUnits, borderUnits, styleUnits)
{
    setObjectName(QStringLiteral("TfrmParaBorderBkg"));
    FormCreate();
    Localize();
    ApplyLanguageDirection(this);
    ShowState();
}

void TfrmParaBorderBkg::FormCreate()
{
    pagParagraph = MakeNamed<QTabWidget>(this, "pagParagraph");
    tabBorder = MakeNamed<QWidget>(nullptr, "tabBorder");
    tabBackground = MakeNamed<QWidget>(nullptr, "tabBackground");

    grpBorderType = MakeNamed<QGroupBox>(tabBorder, "grpBorderType");
    grpBorderTypeButtons = new QButtonGroup(this);
    auto *typeBox = new QVBoxLayout(grpBorderType);
    for (int i = rvbNone; i <= rvbThickOutside; ++i) {
        auto *radio = MakeNamed<QRadioButton>(grpBorderType, kStyleNames[i]);
        grpBorderTypeButtons->addButton(radio, i);
        typeBox->addWidget(radio);
    }
    grpSettings = MakeNamed<QGroupBox>(tabBorder, "grpSettings");
    lblColor = MakeNamed<QLabel>(grpSettings, "lblColor");
    cboColor = MakeNamed<TRVColorBox>(grpSettings, "cboColor");
    lblWidth = MakeNamed<QLabel>(grpSettings, "lblWidth");
    cboWidth = MakeNamed<QComboBox>(grpSettings, "cboWidth");
    for (int i = 0; i < TParaBorderDialogState::kWidthEntries; ++i) {
        cboWidth->addItem(QString());
    }
    lblInternalW = MakeNamed<QLabel>(grpSettings, "lblInternalW");
    spnInternalW = MakeNamed<TRVSpinEdit>(grpSettings, "spnInternalW");
    auto *settingsBox = new QVBoxLayout(grpSettings);
    settingsBox->addLayout(LabelledRow(lblColor, cboColor));
    settingsBox->addLayout(LabelledRow(lblWidth, cboWidth));
    settingsBox->addLayout(LabelledRow(lblInternalW, spnInternalW));
    grpSides = MakeNamed<QGroupBox>(tabBorder, "grpSides");
    chkTop = MakeNamed<QCheckBox>(grpSides, "chkTop");
    chkBottom = MakeNamed<QCheckBox>(grpSides, "chkBottom");
    chkLeft = MakeNamed<QCheckBox>(grpSides, "chkLeft");
    chkRight = MakeNamed<QCheckBox>(grpSides, "chkRight");
    auto *sidesBox = new QVBoxLayout(grpSides);
    for (QCheckBox *box : {chkTop, chkBottom, chkLeft, chkRight}) {
        sidesBox->addWidget(box);
    }
    auto *borderPage = new QGridLayout(tabBorder);
    borderPage->addWidget(grpBorderType, 0, 0);
    borderPage->addWidget(grpSettings, 0, 1);
    borderPage->addWidget(grpSides, 1, 0, 1, 2);

    grpFillColor = MakeNamed<QGroupBox>(tabBackground, "grpFillColor");
    lblFillColor = MakeNamed<QLabel>(grpFillColor, "lblFillColor");
    cboFillColor = MakeNamed<TRVColorBox>(grpFillColor, "cboFillColor");
    lblOpacity = MakeNamed<QLabel>(grpFillColor, "lblOpacity");
    spnOpacity = MakeNamed<TRVSpinEdit>(grpFillColor, "spnOpacity");
    spnOpacity->SetDigits(1);
    spnOpacity->SetRange(0, 100);
    auto *fillBox = new QVBoxLayout(grpFillColor);
    fillBox->addLayout(LabelledRow(lblFillColor, cboFillColor));
    fillBox->addLayout(LabelledRow(lblOpacity, spnOpacity));
    auto *backgroundPage = new QVBoxLayout(tabBackground);
    backgroundPage->addWidget(grpFillColor);
    backgroundPage->addStretch(1);

    pagParagraph->addTab(tabBorder, QString());
    pagParagraph->addTab(tabBackground, QString());

    // The offsets group serves both pages: border offsets or padding.
    grpTextMargin = MakeNamed<QGroupBox>(this, "grpTextMargin");
    lblLeft = MakeNamed<QLabel>(grpTextMargin, "lblLeft");
    spnLeft = MakeNamed<TRVSpinEdit>(grpTextMargin, "spnLeft");
    lblTop = MakeNamed<QLabel>(grpTextMargin, "lblTop");
    spnTop = MakeNamed<TRVSpinEdit>(grpTextMargin, "spnTop");
    lblRight = MakeNamed<QLabel>(grpTextMargin, "lblRight");
    spnRight = MakeNamed<TRVSpinEdit>(grpTextMargin, "spnRight");
    lblBottom = MakeNamed<QLabel>(grpTextMargin, "lblBottom");
    spnBottom = MakeNamed<TRVSpinEdit>(grpTextMargin, "spnBottom");
    chkEqual = MakeNamed<QCheckBox>(grpTextMargin, "chkEqual");
    btnApply = MakeNamed<QPushButton>(grpTextMargin, "btnApply");
    auto *marginGrid = new QGridLayout(grpTextMargin);
    marginGrid->addLayout(LabelledRow(lblLeft, spnLeft), 0, 0);
    marginGrid->addLayout(LabelledRow(lblTop, spnTop), 0, 1);
    marginGrid->addLayout(LabelledRow(lblRight, spnRight), 1, 0);
    marginGrid->addLayout(LabelledRow(lblBottom, spnBottom), 1, 1);
    marginGrid->addWidget(chkEqual, 2, 0);
    marginGrid->addWidget(btnApply, 2, 1);

    grpSample = MakeNamed<QGroupBox>(this, "grpSample");
    rvSample = MakeNamed<TBorderSample>(grpSample, "rvSample");
    auto *sampleBox = new QVBoxLayout(grpSample);
    sampleBox->addWidget(rvSample);

    btnOk = MakeNamed<QPushButton>(this, "btnOk");
    btnOk->setDefault(true);
    btnCancel = MakeNamed<QPushButton>(this, "btnCancel");
    connect(btnOk, &QPushButton::clicked, this, &TfrmParaBorderBkg::accept);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmParaBorderBkg::reject);
    auto *okCancel = new QHBoxLayout;
    okCancel->addStretch(1);
    okCancel->addWidget(btnOk);
    okCancel->addWidget(btnCancel);
    auto *main = new QVBoxLayout(this);
    main->addWidget(pagParagraph);
    main->addWidget(grpTextMargin);
    main->addWidget(grpSample);
    main->addLayout(okCancel);

    spnInternalW->SetupForUnits(fState.FineUnits(), 0);
    for (TRVSpinEdit *spin : {spnLeft, spnTop, spnRight, spnBottom}) {
        spin->SetupForUnits(fState.FineUnits(), 0);
    }

    connect(grpBorderTypeButtons, &QButtonGroup::idClicked, this, [this](int id) {
        TakeControls();
        fState.StyleChosen(id);
        ShowState();
    });
    const QCheckBox *sides[] = {chkLeft, chkTop, chkRight, chkBottom};
    for (int side = 0; side < 4; ++side) {
        connect(sides[side], &QCheckBox::clicked, this, [this, side](bool checked) {
            TakeControls();
            fState.SideChanged(side, checked);
            ShowState();
        });
    }
    cboColor->SetOnChange([this](QObject *) {
        TakeControls();
        fState.ColorOrWidthChosen();
        ShowState();
    });
    connect(cboWidth, &QComboBox::activated, this, [this] {
        TakeControls();
        fState.ColorOrWidthChosen();
        ShowState();
    });
    cboFillColor->SetOnChange([this](QObject *) {
        TakeControls();
        fState.FillColorChosen(cboFillColor->Value().value_or(QColor()));
        ShowState();
    });
    for (TRVSpinEdit *spin : {spnInternalW, spnOpacity}) {
        spin->SetOnChange([this](QObject *) {
            if (!fUpdating) {
                TakeControls();
                UpdateSample();
            }
        });
    }
    TRVSpinEdit *edits[] = {spnLeft, spnTop, spnRight, spnBottom};
    for (int side = 0; side < 4; ++side) {
        edits[side]->SetOnChange([this, side](QObject *) {
            if (fUpdating) {
                return;
            }
            TakeEdits();
            fState.EditChanged(side);
            ShowState();
        });
    }
    connect(chkEqual, &QCheckBox::clicked, this, [this](bool checked) {
        TakeEdits();
        fState.EqualChecked(checked);
        ShowState();
    });
    connect(btnApply, &QPushButton::clicked, this, [this] {
        TakeControls();
        TakeEdits();
        fState.Apply();
        ShowState();
    });
    connect(pagParagraph, &QTabWidget::currentChanged, this, [this](int index) {
        TakeControls();
        fState.ShowPage(index == 1 ? TBorderPage::Background : TBorderPage::Border);
        Localize();
        ShowState();
    });
}

void TfrmParaBorderBkg::Localize()
{
    setWindowTitle(Msg(kMsgTitle));
    btnOk->setText(Msg(kMsgOK));
    btnCancel->setText(Msg(kMsgCancel));
    pagParagraph->setTabText(0, Msg(kMsgBorderTab));
    pagParagraph->setTabText(1, Msg(kMsgBackgroundTab));
    grpSettings->setTitle(Msg(kMsgSettings));
    lblColor->setText(Msg(kMsgColor));
    lblWidth->setText(Msg(kMsgWidth));
    lblInternalW->setText(CaptionWithShortUnit(Msg(kMsgInternalWidth), fState.BorderUnits()));
    grpBorderType->setTitle(Msg(kMsgBorderType));
    for (int i = rvbNone; i <= rvbThickOutside; ++i) {
        grpBorderTypeButtons->button(i)->setText(Msg(kMsgFirstStyle + i));
    }
    grpSides->setTitle(GetLocalizedText("tvam_pbb_Sides", "Sides"));
    chkTop->setText(GetLocalizedText("tvam_pbb_TopBorder", "Top border"));
    chkBottom->setText(GetLocalizedText("tvam_pbb_BottomBorder", "Bottom border"));
    chkLeft->setText(GetLocalizedText("tvam_pbb_LeftBorder", "Left border"));
    chkRight->setText(GetLocalizedText("tvam_pbb_RightBorder", "Right border"));
    grpFillColor->setTitle(Msg(kMsgFillColor));
    lblFillColor->setText(Msg(kMsgFillColor));
    grpSample->setTitle(Msg(kMsgSample));
    lblOpacity->setText(QStringLiteral("%1 (%)").arg(Msg(kMsgOpacity)));
    const bool border = fState.Page() == TBorderPage::Border;
    grpTextMargin->setTitle(
        MessageWithUnits(border ? kMsgOffsetsGB : kMsgDefTitle, int(fState.FineUnits())).trimmed());
    lblLeft->setText(Msg(kMsgLeft));
    lblTop->setText(Msg(kMsgTop));
    lblRight->setText(Msg(kMsgRight));
    lblBottom->setText(Msg(kMsgBottom));
    chkEqual->setText(Msg(kMsgEqualValues));
    btnApply->setText(GetLocalizedText("tvam_pbb_Apply", "Apply"));
    for (int i = 0; i < TParaBorderDialogState::kWidthEntries; ++i) {
        cboWidth->setItemText(i, fState.EntryCaption(i));
    }
    if (cboColor->Caption().isEmpty()) {
        cboColor->Setup(Msg(kMsgColor), TAutoColor::WindowText);
        cboFillColor->Setup(Msg(kMsgFillColor), TAutoColor::None);
    }
    lblColor->setBuddy(cboColor);
    lblFillColor->setBuddy(cboFillColor);
    BindLabel(lblWidth, cboWidth);
    BindLabel(lblInternalW, spnInternalW);
    BindLabel(lblOpacity, spnOpacity);
    BindLabel(lblLeft, spnLeft);
    BindLabel(lblTop, spnTop);
    BindLabel(lblRight, spnRight);
    BindLabel(lblBottom, spnBottom);
}

void TfrmParaBorderBkg::TakeControls()
{
    TParaBorderValues &v = fState.Values;
    v.Style = grpBorderTypeButtons->checkedId();
    v.Color = cboColor->Value();
    v.WidthIndex = cboWidth->currentIndex();
    v.InternalWidth = spnInternalW->Value();
    const QCheckBox *sides[] = {chkLeft, chkTop, chkRight, chkBottom};
    for (int side = 0; side < 4; ++side) {
        v.Sides[side] = CheckValue(sides[side]);
    }
    v.BackColor = cboFillColor->Value();
    v.Opacity = spnOpacity->Value();
}

void TfrmParaBorderBkg::TakeEdits()
{
    fState.Edits = {spnLeft->Value(), spnTop->Value(), spnRight->Value(), spnBottom->Value()};
    fState.Equal = chkEqual->isChecked();
}

void TfrmParaBorderBkg::ShowState()
{
    const bool wasUpdating = fUpdating;
    fUpdating = true;
    const TParaBorderValues &v = fState.Values;
    SetCheckedId(grpBorderTypeButtons, v.Style);
    if (cboColor->Value() != v.Color) {
        cboColor->SetValue(v.Color);
    }
    cboWidth->setCurrentIndex(v.WidthIndex);
    if (spnInternalW->Value() != v.InternalWidth) {
        spnInternalW->SetValue(v.InternalWidth);
    }
    spnInternalW->setEnabled(fState.InternalWidthEnabled());
    lblInternalW->setEnabled(fState.InternalWidthEnabled());
    QCheckBox *sides[] = {chkLeft, chkTop, chkRight, chkBottom};
    for (int side = 0; side < 4; ++side) {
        SetCheckValue(sides[side], v.Sides[side]);
    }
    if (cboFillColor->Value() != v.BackColor) {
        cboFillColor->SetValue(v.BackColor);
    }
    if (spnOpacity->Value() != v.Opacity) {
        spnOpacity->SetValue(v.Opacity);
    }
    TRVSpinEdit *edits[] = {spnLeft, spnTop, spnRight, spnBottom};
    for (int side = 0; side < 4; ++side) {
        if (edits[side]->Value() != fState.Edits[side]) {
            edits[side]->SetValue(fState.Edits[side]);
        }
    }
    chkEqual->setChecked(fState.Equal);
    fUpdating = wasUpdating;
    UpdateSample();
}

void TfrmParaBorderBkg::UpdateSample()
{
    const TRVParaProperties properties = fState.Read();
    TParaInfo para = properties.Para;
    if (!properties.Has(rvpiBorder_Width)) {
        para.Border.Width = 1;
    }
    rvSample->SetSample(para, Msg(kMsgPreviewText) + QLatin1Char(' ') + Msg(kMsgPreviewText));
}

void TfrmParaBorderBkg::accept()
{
    TakeControls();
    QDialog::accept();
}
