#include "dialogs/format/DlgParagraph.h"

#include "dialogs/format/FormatControls.h"
#include "settings/RVALocalize.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

enum : int {
    kMsgTitle = 806,
    kMsgAlignment = 807,
    kMsgFirstAlign = 808, // Left, Right, Center, Justify, Distribute
    kMsgLastLineAlign = 813,
    kMsgFirstLastLine = 814, // five entries
    kMsgSpacing = 819,
    kMsgBefore = 820,
    kMsgAfter = 821,
    kMsgLineSpacing = 822,
    kMsgBy = 823,
    kMsgIndents = 824,
    kMsgLeft = 825,
    kMsgRight = 826,
    kMsgFirstLine = 827,
    kMsgIndented = 828,
    kMsgHanging = 829,
    kMsgSample = 830,
    kMsgFirstSpacing = 831, // six entries
    kMsgPreview = 837,
    kMsgMainTab = 838,
    kMsgTabsTab = 839,
    kMsgMiscTab = 840,
    kMsgTabStopPos = 841,
    kMsgSet = 842,
    kMsgDelete = 843,
    kMsgDeleteAll = 844,
    kMsgTabAlign = 845,
    kMsgFirstTabAlign = 846, // Left, Right, Center, Decimal
    kMsgLeader = 850,
    kMsgLeaderNone = 851,
    kMsgPagination = 855,
    kMsgKeepWithNext = 856,
    kMsgKeepLinesTogether = 857,
    kMsgWidowOrphan = 858,
    kMsgOutlineLevel = 859,
    kMsgBodyText = 860,
    kMsgOutlineLevelN = 861,
};

const char *const kAlignNames[]
    = {"radLeft", "radRight", "radCenter", "radJustify", "radDistribute"};
const char *const kTabAlignNames[] = {"radTabLeft", "radTabRight", "radTabCenter", "radTabDecimal"};
const char *const kLeaderNames[]
    = {"radNone", "radDots", "radDashes", "radLine", "radDoubleLine", "radMiddleDots"};
const char *const kLeaderKeys[]
    = {nullptr,          "tvam_para_Dots",       "tvam_para_Dashes",
       "tvam_para_Line", "tvam_para_DoubleLine", "tvam_para_MiddleDots"};
const char *const kLeaderEnglish[]
    = {nullptr, "Dots", "Dashes", "Line", "Double line", "Middle dots"};

QString GroupWithUnits(int message, TRVUnits units)
{
    return MessageWithUnits(message, int(units)).trimmed();
}

} // namespace

TParagraphSample::TParagraphSample(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setMinimumHeight(90);
}

void TParagraphSample::SetFormat(const QTextBlockFormat &format)
{
    fDocument.clear();
    QTextCursor cursor(&fDocument);
    const QString text = GetLocalizedMessage(kMsgPreview);
    QTextCharFormat peripheral;
    peripheral.setForeground(palette().color(QPalette::Mid));
    cursor.insertText(text, peripheral);
    QTextBlockFormat middle = format;
    middle.setBackground(palette().color(QPalette::ToolTipBase));
    cursor.insertBlock(middle);
    QTextCharFormat main;
    main.setForeground(palette().color(QPalette::ToolTipText));
    cursor.insertText(text, main);
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertText(text, peripheral);
    update();
}

void TParagraphSample::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    fDocument.setDefaultFont(font());
    fDocument.setTextWidth(width());
    fDocument.drawContents(&painter, rect());
}

TfrmParagraph::TfrmParagraph(QWidget *parent, TRVUnits displayUnits, TRVStyleUnits styleUnits)
    : QDialog(parent)
    , fState(displayUnits, styleUnits)
{
    setObjectName(QStringLiteral("TfrmParagraph"));
    FormCreate();
    Localize();
    ApplyLanguageDirection(this);
    ShowState();
}

void TfrmParagraph::FormCreate()
{
    pagParagraph = MakeNamed<QTabWidget>(this, "pagParagraph");
    tabIndents = MakeNamed<QWidget>(nullptr, "tabIndents");
    tabTabs = MakeNamed<QWidget>(nullptr, "tabTabs");
    tabTextFlow = MakeNamed<QWidget>(nullptr, "tabTextFlow");

    // Indents and spacing.
    grpAlign = MakeNamed<QGroupBox>(tabIndents, "grpAlign");
    grpAlignButtons = new QButtonGroup(this);
    auto *alignBox = new QHBoxLayout(grpAlign);
    for (int i = rvaLeft; i <= rvaDistribute; ++i) {
        auto *radio = MakeNamed<QRadioButton>(grpAlign, kAlignNames[i]);
        grpAlignButtons->addButton(radio, i);
        alignBox->addWidget(radio);
    }
    lblLastLine = MakeNamed<QLabel>(tabIndents, "lblLastLine");
    cboLastLine = MakeNamed<QComboBox>(tabIndents, "cboLastLine");
    for (int i = 0; i < 5; ++i) {
        cboLastLine->addItem(QString());
    }
    grpSpacing = MakeNamed<QGroupBox>(tabIndents, "grpSpacing");
    lblBefore = MakeNamed<QLabel>(grpSpacing, "lblBefore");
    spnBefore = MakeNamed<TRVSpinEdit>(grpSpacing, "spnBefore");
    lblAfter = MakeNamed<QLabel>(grpSpacing, "lblAfter");
    spnAfter = MakeNamed<TRVSpinEdit>(grpSpacing, "spnAfter");
    lblSpacing = MakeNamed<QLabel>(grpSpacing, "lblSpacing");
    cboSpacing = MakeNamed<QComboBox>(grpSpacing, "cboSpacing");
    for (int i = 0; i < 6; ++i) {
        cboSpacing->addItem(QString());
    }
    lblAt = MakeNamed<QLabel>(grpSpacing, "lblAt");
    spnAt = MakeNamed<TRVSpinEdit>(grpSpacing, "spnAt");
    auto *spacingGrid = new QGridLayout(grpSpacing);
    spacingGrid->addLayout(LabelledRow(lblBefore, spnBefore), 0, 0);
    spacingGrid->addLayout(LabelledRow(lblAfter, spnAfter), 1, 0);
    spacingGrid->addLayout(LabelledRow(lblSpacing, cboSpacing), 0, 1);
    spacingGrid->addLayout(LabelledRow(lblAt, spnAt), 1, 1);
    grpIndents = MakeNamed<QGroupBox>(tabIndents, "grpIndents");
    lblLeft = MakeNamed<QLabel>(grpIndents, "lblLeft");
    spnLeftIndent = MakeNamed<TRVSpinEdit>(grpIndents, "spnLeftIndent");
    lblRight = MakeNamed<QLabel>(grpIndents, "lblRight");
    spnRightIndent = MakeNamed<TRVSpinEdit>(grpIndents, "spnRightIndent");
    lblFirstLine = MakeNamed<QLabel>(grpIndents, "lblFirstLine");
    spnFirstLineIndent = MakeNamed<TRVSpinEdit>(grpIndents, "spnFirstLineIndent");
    radIndented = MakeNamed<QRadioButton>(grpIndents, "radIndented");
    radHanging = MakeNamed<QRadioButton>(grpIndents, "radHanging");
    grpFirstLine = new QButtonGroup(this);
    grpFirstLine->addButton(radIndented, int(TFirstLineKind::Indented));
    grpFirstLine->addButton(radHanging, int(TFirstLineKind::Hanging));
    auto *indentGrid = new QGridLayout(grpIndents);
    indentGrid->addLayout(LabelledRow(lblLeft, spnLeftIndent), 0, 0);
    indentGrid->addLayout(LabelledRow(lblRight, spnRightIndent), 1, 0);
    indentGrid->addLayout(LabelledRow(lblFirstLine, spnFirstLineIndent), 0, 1);
    auto *kinds = new QHBoxLayout;
    kinds->addWidget(radIndented);
    kinds->addWidget(radHanging);
    indentGrid->addLayout(kinds, 1, 1);
    auto *indentsPage = new QVBoxLayout(tabIndents);
    indentsPage->addWidget(grpAlign);
    indentsPage->addLayout(LabelledRow(lblLastLine, cboLastLine));
    indentsPage->addWidget(grpSpacing);
    indentsPage->addWidget(grpIndents);

    // Tabs.
    lblTabs = MakeNamed<QLabel>(tabTabs, "lblTabs");
    lstTabs = MakeNamed<QListWidget>(tabTabs, "lstTabs");
    lblTabPos = MakeNamed<QLabel>(tabTabs, "lblTabPos");
    spnTabPos = MakeNamed<TRVSpinEdit>(tabTabs, "spnTabPos");
    grpTabAlign = MakeNamed<QGroupBox>(tabTabs, "grpTabAlign");
    grpTabAlignButtons = new QButtonGroup(this);
    auto *tabAlignBox = new QVBoxLayout(grpTabAlign);
    for (int i = rvtaLeft; i <= rvtaDecimal; ++i) {
        auto *radio = MakeNamed<QRadioButton>(grpTabAlign, kTabAlignNames[i]);
        grpTabAlignButtons->addButton(radio, i);
        tabAlignBox->addWidget(radio);
    }
    grpLeader = MakeNamed<QGroupBox>(tabTabs, "grpLeader");
    grpLeaderButtons = new QButtonGroup(this);
    auto *leaderBox = new QVBoxLayout(grpLeader);
    for (int i = 0; i < int(std::size(kLeaderNames)); ++i) {
        auto *radio = MakeNamed<QRadioButton>(grpLeader, kLeaderNames[i]);
        grpLeaderButtons->addButton(radio, i);
        leaderBox->addWidget(radio);
    }
    grpTabAlignButtons->button(rvtaLeft)->setChecked(true);
    grpLeaderButtons->button(0)->setChecked(true);
    btnAdd = MakeNamed<QPushButton>(tabTabs, "btnAdd");
    btnSet = MakeNamed<QPushButton>(tabTabs, "btnSet");
    btnDelete = MakeNamed<QPushButton>(tabTabs, "btnDelete");
    btnDeleteAll = MakeNamed<QPushButton>(tabTabs, "btnDeleteAll");
    lblDelTabs = MakeNamed<QLabel>(tabTabs, "lblDelTabs");
    lblDelTabs->setFocusPolicy(Qt::TabFocus);
    lblDelTabs->setWordWrap(true);
    auto *tabsPage = new QGridLayout(tabTabs);
    auto *listColumn = new QVBoxLayout;
    listColumn->addWidget(lblTabPos);
    listColumn->addWidget(spnTabPos);
    listColumn->addWidget(lblTabs);
    listColumn->addWidget(lstTabs);
    tabsPage->addLayout(listColumn, 0, 0, 2, 1);
    tabsPage->addWidget(grpTabAlign, 0, 1);
    tabsPage->addWidget(grpLeader, 0, 2);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *button : {btnAdd, btnSet, btnDelete, btnDeleteAll}) {
        buttons->addWidget(button);
    }
    tabsPage->addLayout(buttons, 1, 1, 1, 2);
    tabsPage->addWidget(lblDelTabs, 2, 0, 1, 3);

    // Text flow.
    lblOutlineLevel = MakeNamed<QLabel>(tabTextFlow, "lblOutlineLevel");
    cboOutline = MakeNamed<QComboBox>(tabTextFlow, "cboOutline");
    for (int i = 0; i < 10; ++i) {
        cboOutline->addItem(QString());
    }
    grpPagination = MakeNamed<QGroupBox>(tabTextFlow, "grpPagination");
    chkKeepLinesTogether = MakeNamed<QCheckBox>(grpPagination, "chkKeepLinesTogether");
    chkKeepWithNext = MakeNamed<QCheckBox>(grpPagination, "chkKeepWithNext");
    chkWidowOrphan = MakeNamed<QCheckBox>(grpPagination, "chkWidowOrphan");
    auto *paginationBox = new QVBoxLayout(grpPagination);
    paginationBox->addWidget(chkKeepLinesTogether);
    paginationBox->addWidget(chkKeepWithNext);
    paginationBox->addWidget(chkWidowOrphan);
    auto *flowPage = new QVBoxLayout(tabTextFlow);
    flowPage->addLayout(LabelledRow(lblOutlineLevel, cboOutline));
    flowPage->addWidget(grpPagination);
    flowPage->addStretch(1);

    pagParagraph->addTab(tabIndents, QString());
    pagParagraph->addTab(tabTabs, QString());
    pagParagraph->addTab(tabTextFlow, QString());

    grpSample = MakeNamed<QGroupBox>(this, "grpSample");
    rvSample = MakeNamed<TParagraphSample>(grpSample, "rvSample");
    auto *sampleBox = new QVBoxLayout(grpSample);
    sampleBox->addWidget(rvSample);

    btnOk = MakeNamed<QPushButton>(this, "btnOk");
    btnOk->setDefault(true);
    btnCancel = MakeNamed<QPushButton>(this, "btnCancel");
    connect(btnOk, &QPushButton::clicked, this, &TfrmParagraph::accept);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmParagraph::reject);
    auto *okCancel = new QHBoxLayout;
    okCancel->addStretch(1);
    okCancel->addWidget(btnOk);
    okCancel->addWidget(btnCancel);
    auto *main = new QVBoxLayout(this);
    main->addWidget(pagParagraph);
    main->addWidget(grpSample);
    main->addLayout(okCancel);

    const TRVUnits display = fState.DisplayUnits();
    const TRVUnits fine = fState.FineUnits();
    for (TRVSpinEdit *spin : {spnLeftIndent, spnRightIndent, spnFirstLineIndent, spnTabPos}) {
        spin->SetupForUnits(display, 0);
        spin->SetMaxLength(spin == spnFirstLineIndent ? 4 : 5);
    }
    for (TRVSpinEdit *spin : {spnBefore, spnAfter}) {
        spin->SetupForUnits(fine, 0);
        spin->SetMaxLength(3);
    }
    spnAt->SetMaxLength(6);

    connect(grpAlignButtons, &QButtonGroup::idClicked, this, [this](int id) {
        TakeControls();
        fState.SetAlignment(id);
        ShowState();
    });
    connect(cboLastLine, &QComboBox::activated, this, [this](int index) {
        fState.LastLineChosen(index);
        UpdateSample();
    });
    connect(cboSpacing, &QComboBox::activated, this, [this](int index) {
        TakeControls();
        fState.SpacingChosen(index);
        ShowState();
    });
    spnAt->SetOnChange([this](QObject *) { Edited(&TParagraphDialogState::AtEdited); });
    spnFirstLineIndent->SetOnChange(
        [this](QObject *) { Edited(&TParagraphDialogState::FirstLineEdited); });
    spnLeftIndent->SetOnChange(
        [this](QObject *) { Edited(&TParagraphDialogState::LeftIndentEdited); });
    for (TRVSpinEdit *spin : {spnBefore, spnAfter, spnRightIndent}) {
        spin->SetOnChange([this](QObject *) { Edited(nullptr); });
    }
    connect(grpFirstLine, &QButtonGroup::idClicked, this, [this](int id) {
        TakeControls();
        fState.FirstLineKindChosen(TFirstLineKind(id));
        ShowState();
    });
    for (QCheckBox *box : {chkKeepLinesTogether, chkKeepWithNext, chkWidowOrphan}) {
        connect(box, &QCheckBox::stateChanged, this, [this] { Edited(nullptr); });
    }
    connect(cboOutline, &QComboBox::activated, this, [this] { Edited(nullptr); });
    connect(lstTabs, &QListWidget::currentRowChanged, this, [this] {
        if (!fUpdating) {
            lstTabsClick();
        }
    });
    spnTabPos->SetOnChange([this](QObject *) {
        if (fUpdating) {
            return;
        }
        const bool free
            = spnTabPos->Value() && fState.IndexOfTab(fState.TabPosition(*spnTabPos->Value())) < 0;
        btnAdd->setEnabled(free);
        grpLeaderButtons->button(0)->setChecked(true);
    });
    connect(btnAdd, &QPushButton::clicked, this, &TfrmParagraph::btnAddClick);
    connect(btnSet, &QPushButton::clicked, this, &TfrmParagraph::btnSetClick);
    connect(btnDelete, &QPushButton::clicked, this, &TfrmParagraph::btnDeleteClick);
    connect(btnDeleteAll, &QPushButton::clicked, this, &TfrmParagraph::btnDeleteAllClick);
}

void TfrmParagraph::Localize()
{
    const TRVUnits display = fState.DisplayUnits();
    const TRVUnits fine = fState.FineUnits();
    setWindowTitle(Msg(kMsgTitle));
    btnOk->setText(Msg(kMsgOK));
    btnCancel->setText(Msg(kMsgCancel));
    pagParagraph->setTabText(0, Msg(kMsgMainTab));
    pagParagraph->setTabText(1, Msg(kMsgTabsTab));
    pagParagraph->setTabText(2, Msg(kMsgMiscTab));
    grpAlign->setTitle(Msg(kMsgAlignment));
    for (int i = rvaLeft; i <= rvaDistribute; ++i) {
        grpAlignButtons->button(i)->setText(Msg(kMsgFirstAlign + i));
    }
    lblLastLine->setText(Msg(kMsgLastLineAlign));
    for (int i = 0; i < 5; ++i) {
        cboLastLine->setItemText(i, Msg(kMsgFirstLastLine + i));
    }
    grpSpacing->setTitle(GroupWithUnits(kMsgSpacing, fine));
    lblBefore->setText(Msg(kMsgBefore));
    lblAfter->setText(Msg(kMsgAfter));
    lblSpacing->setText(Msg(kMsgLineSpacing));
    lblAt->setText(Msg(kMsgBy));
    for (int i = 0; i < 6; ++i) {
        cboSpacing->setItemText(i, Msg(kMsgFirstSpacing + i));
    }
    grpIndents->setTitle(GroupWithUnits(kMsgIndents, display));
    lblLeft->setText(Msg(kMsgLeft));
    lblRight->setText(Msg(kMsgRight));
    lblFirstLine->setText(Msg(kMsgFirstLine));
    radIndented->setText(Msg(kMsgIndented));
    radHanging->setText(Msg(kMsgHanging));
    grpSample->setTitle(Msg(kMsgSample));
    lblTabs->setText(Msg(kMsgTabsTab));
    lblTabPos->setText(CaptionWithShortUnit(Msg(kMsgTabStopPos), display));
    grpTabAlign->setTitle(Msg(kMsgTabAlign));
    for (int i = rvtaLeft; i <= rvtaDecimal; ++i) {
        grpTabAlignButtons->button(i)->setText(Msg(kMsgFirstTabAlign + i));
    }
    grpLeader->setTitle(Msg(kMsgLeader));
    grpLeaderButtons->button(0)->setText(Msg(kMsgLeaderNone));
    for (int i = 1; i < int(std::size(kLeaderKeys)); ++i) {
        grpLeaderButtons->button(i)->setText(
            GetLocalizedText(QLatin1String(kLeaderKeys[i]), QLatin1String(kLeaderEnglish[i])));
    }
    btnAdd->setText(GetLocalizedText(QStringLiteral("tvam_para_Add"), QStringLiteral("A&dd")));
    btnSet->setText(Msg(kMsgSet));
    btnDelete->setText(Msg(kMsgDelete));
    btnDeleteAll->setText(Msg(kMsgDeleteAll));
    lblOutlineLevel->setText(Msg(kMsgOutlineLevel));
    cboOutline->setItemText(0, Msg(kMsgBodyText));
    for (int i = 1; i < 10; ++i) {
        cboOutline->setItemText(
            i, Msg(kMsgOutlineLevelN).replace(QLatin1String("%d"), QString::number(i)));
    }
    grpPagination->setTitle(Msg(kMsgPagination));
    chkKeepLinesTogether->setText(Msg(kMsgKeepLinesTogether));
    chkKeepWithNext->setText(Msg(kMsgKeepWithNext));
    chkWidowOrphan->setText(Msg(kMsgWidowOrphan));
    BindLabel(lblLastLine, cboLastLine);
    BindLabel(lblBefore, spnBefore);
    BindLabel(lblAfter, spnAfter);
    BindLabel(lblSpacing, cboSpacing);
    BindLabel(lblAt, spnAt);
    BindLabel(lblLeft, spnLeftIndent);
    BindLabel(lblRight, spnRightIndent);
    BindLabel(lblFirstLine, spnFirstLineIndent);
    BindLabel(lblTabs, lstTabs);
    BindLabel(lblTabPos, spnTabPos);
    BindLabel(lblOutlineLevel, cboOutline);
}

void TfrmParagraph::TakeControls()
{
    TParagraphDialogValues &v = fState.Values;
    v.Alignment = grpAlignButtons->checkedId();
    v.SpaceBefore = spnBefore->Value();
    v.SpaceAfter = spnAfter->Value();
    v.Spacing = cboSpacing->currentIndex();
    v.At = spnAt->Value();
    v.LeftIndent = spnLeftIndent->Value();
    v.RightIndent = spnRightIndent->Value();
    v.FirstLine = spnFirstLineIndent->Value();
    v.FirstLineKind = TFirstLineKind(std::max(0, grpFirstLine->checkedId()));
    v.OutlineLevel = cboOutline->currentIndex();
    v.KeepLinesTogether = CheckValue(chkKeepLinesTogether);
    v.KeepWithNext = CheckValue(chkKeepWithNext);
    v.WidowOrphan = CheckValue(chkWidowOrphan);
}

void TfrmParagraph::ShowState()
{
    const bool wasUpdating = fUpdating;
    fUpdating = true;
    const TParagraphDialogValues &v = fState.Values;
    SetCheckedId(grpAlignButtons, v.Alignment);
    cboLastLine->setEnabled(fState.LastLineEnabled());
    lblLastLine->setEnabled(fState.LastLineEnabled());
    cboLastLine->setCurrentIndex(fState.LastLineIndex());
    auto show = [](TRVSpinEdit *spin, const std::optional<double> &value) {
        if (spin->Value() != value) {
            spin->SetValue(value);
        }
    };
    show(spnBefore, v.SpaceBefore);
    show(spnAfter, v.SpaceAfter);
    cboSpacing->setCurrentIndex(v.Spacing);
    if (fState.AtIsLength()) {
        spnAt->SetupForUnits(fState.FineUnits(), 0);
        spnAt->SetRange(5 * spnAt->Increment(), spnAt->Maximum());
    } else {
        spnAt->SetDigits(1);
        spnAt->SetIncrement(0.5);
        spnAt->SetRange(0.5, 100);
    }
    show(spnAt, v.At);
    show(spnLeftIndent, v.LeftIndent);
    show(spnRightIndent, v.RightIndent);
    show(spnFirstLineIndent, v.FirstLine);
    SetCheckedId(grpFirstLine, int(v.FirstLineKind));
    cboOutline->setCurrentIndex(v.OutlineLevel);
    SetCheckValue(chkKeepLinesTogether, v.KeepLinesTogether);
    SetCheckValue(chkKeepWithNext, v.KeepWithNext);
    SetCheckValue(chkWidowOrphan, v.WidowOrphan);
    const int tabsIndex = pagParagraph->indexOf(tabTabs);
    pagParagraph->setTabVisible(tabsIndex, fState.TabsShown());
    RefreshTabList(lstTabs->currentRow());
    fUpdating = wasUpdating;
    UpdateSample();
}

void TfrmParagraph::Edited(void (TParagraphDialogState::*rule)())
{
    if (fUpdating) {
        return;
    }
    TakeControls();
    if (rule) {
        (fState.*rule)();
    }
    ShowState();
}

void TfrmParagraph::RefreshTabList(int select)
{
    const bool wasUpdating = fUpdating;
    fUpdating = true;
    lstTabs->clear();
    for (int i = 0; i < fState.Tabs().size(); ++i) {
        lstTabs->addItem(fState.TabText(i));
    }
    const bool any = !fState.Tabs().isEmpty();
    const std::optional<double> position = spnTabPos->Value();
    btnAdd->setEnabled(position && fState.IndexOfTab(fState.TabPosition(*position)) < 0);
    btnSet->setEnabled(any);
    btnDelete->setEnabled(any);
    btnDeleteAll->setEnabled(any);
    if (select < 0 || select >= lstTabs->count()) {
        select = !position && any ? 0
                 : position       ? fState.IndexOfTab(fState.TabPosition(*position))
                                  : -1;
    }
    lstTabs->setCurrentRow(select);
    lblDelTabs->setText(fState.DeletedTabsText());
    lblDelTabs->setAccessibleName(lblDelTabs->text());
    fUpdating = wasUpdating;
}

void TfrmParagraph::lstTabsClick()
{
    const int row = lstTabs->currentRow();
    if (row < 0 || row >= fState.Tabs().size()) {
        return;
    }
    const TRVTabInfo &tab = fState.Tabs().at(row);
    fUpdating = true;
    spnTabPos->SetValue(fState.TabDisplayValue(tab.Position));
    fUpdating = false;
    grpTabAlignButtons->button(tab.Align)->setChecked(true);
    const qsizetype leader = TabLeaders().indexOf(tab.Leader);
    grpLeaderButtons->button(leader < 0 ? 0 : int(leader))->setChecked(true);
    btnAdd->setEnabled(false);
}

TRVTabAlign TfrmParagraph::CheckedTabAlign() const
{
    return TRVTabAlign(std::max(0, grpTabAlignButtons->checkedId()));
}

QString TfrmParagraph::CheckedLeader() const
{
    return TabLeaders().value(std::max(0, grpLeaderButtons->checkedId()));
}

void TfrmParagraph::btnAddClick()
{
    if (!spnTabPos->Value()) {
        return;
    }
    if (fState.AddTab(*spnTabPos->Value(), CheckedTabAlign(), CheckedLeader())) {
        RefreshTabList(fState.IndexOfTab(fState.TabPosition(*spnTabPos->Value())));
    }
}

void TfrmParagraph::btnSetClick()
{
    if (!spnTabPos->Value()) {
        QApplication::beep();
        return;
    }
    if (fState.SetTab(*spnTabPos->Value(), CheckedTabAlign(), CheckedLeader())) {
        RefreshTabList(fState.IndexOfTab(fState.TabPosition(*spnTabPos->Value())));
    }
}

void TfrmParagraph::btnDeleteClick()
{
    const int row = lstTabs->currentRow();
    if (row < 0) {
        return;
    }
    fState.DeleteTab(row);
    RefreshTabList(std::min(row, int(fState.Tabs().size()) - 1));
}

void TfrmParagraph::btnDeleteAllClick()
{
    fState.DeleteAll();
    RefreshTabList(-1);
}

void TfrmParagraph::UpdateSample()
{
    // Lengths show at half size, as the sample is small.
    const TRVParaProperties properties = fState.Read();
    const TParaInfo &p = properties.Para;
    QTextBlockFormat format;
    const int alignment = fState.Values.Alignment;
    format.setAlignment(alignment == rvaRight     ? Qt::AlignRight
                        : alignment == rvaCenter  ? Qt::AlignHCenter
                        : alignment >= rvaJustify ? Qt::AlignJustify
                                                  : Qt::AlignLeft);
    auto half = [&](TRVParaInfoProperty property, int value) {
        return properties.Has(property) ? value / 2.0 : 0.0;
    };
    format.setLeftMargin(half(rvpiLeftIndent, p.LeftIndent));
    format.setRightMargin(half(rvpiRightIndent, p.RightIndent));
    format.setTextIndent(half(rvpiFirstIndent, p.FirstIndent));
    format.setTopMargin(half(rvpiSpaceBefore, p.SpaceBefore));
    format.setBottomMargin(half(rvpiSpaceAfter, p.SpaceAfter));
    if (properties.Has(rvpiLineSpacing) && p.LineSpacingType == rvlsPercent) {
        format.setLineHeight(std::max(50, p.LineSpacing), QTextBlockFormat::ProportionalHeight);
    } else if (properties.Has(rvpiLineSpacing)) {
        format.setLineHeight(p.LineSpacing, p.LineSpacingType == rvlsLineHeightExact
                                                ? QTextBlockFormat::FixedHeight
                                                : QTextBlockFormat::MinimumHeight);
    }
    rvSample->SetFormat(format);
}

void TfrmParagraph::accept()
{
    TakeControls();
    QDialog::accept();
}
