#include "dialogs/format/DlgStyles.h"

#include "dialogs/format/DlgFont.h"
#include "dialogs/format/DlgHyperlink.h"
#include "dialogs/format/DlgImportStyles.h"
#include "dialogs/format/DlgParaBorderBkg.h"
#include "dialogs/format/DlgParagraph.h"
#include "dialogs/format/FormatControls.h"
#include "dialogs/format/StyleImport.h"
#include "platform/richview/actions/RVActionUI.h"
#include "platform/richview/actions/RVControlPanel.h"
#include "platform/richview/formats/RVStyleSheetFile.h"
#include "settings/RVALocalize.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

enum : int {
    kMsgErrorTitle = 341,
    kMsgTitle = 1171,
    kMsgGBStyle = 1172,
    kMsgName = 1173,
    kMsgApplicableTo = 1174,
    kMsgParent = 1175,
    kMsgNext = 1177,
    kMsgQuickAccess = 1179,
    kMsgDescr = 1180,
    kMsgParaTextStyle = 1181,
    kMsgAdd = 1188,
    kMsgDelete = 1189,
    kMsgAddStandard = 1190,
    kMsgAddCustom = 1191,
    kMsgChooseStyle = 1193,
    kMsgImport = 1194,
    kMsgExport = 1195,
    kMsgStylesFilter = 1196,
    kMsgImportError = 1197,
    kMsgNoStyles = 1198,
};

constexpr int kIdRole = Qt::UserRole;
constexpr int kClientWidth = 641;
constexpr int kClientHeight = 536;

QTreeWidgetItem *AddNode(const TStyleTreeNode &node, QTreeWidgetItem *parent)
{
    auto *item = new QTreeWidgetItem(parent, QStringList{node.Text});
    item->setData(0, kIdRole, node.Id);
    for (const TStyleTreeNode &child : node.Children) {
        AddNode(child, item);
    }
    return item;
}

QTreeWidgetItem *FindNode(QTreeWidgetItem *item, int id)
{
    if (item->data(0, kIdRole).toInt() == id) {
        return item;
    }
    for (int i = 0; i < item->childCount(); ++i) {
        if (QTreeWidgetItem *found = FindNode(item->child(i), id)) {
            return found;
        }
    }
    return nullptr;
}

void FillCombo(QComboBox *box, const QList<TStyleTemplateEntry> &entries, int selected)
{
    box->clear();
    for (const TStyleTemplateEntry &entry : entries) {
        box->addItem(entry.Text, entry.Id);
    }
    box->setCurrentIndex(selected);
}

// The description view. Tab moves the selection from link to link without telling anyone,
// so the view reports each move itself.
class TSampleView : public QTextBrowser
{
public:
    using QTextBrowser::QTextBrowser;
    std::function<void()> OnFocusMoved;

protected:
    bool focusNextPrevChild(bool next) override
    {
        const bool moved = QTextBrowser::focusNextPrevChild(next);
        if (OnFocusMoved) {
            OnFocusMoved();
        }
        return moved;
    }
};

} // namespace

TfrmStyles::TfrmStyles(QWidget *parent, TRVAControlPanel *panel)
    : QDialog(parent)
    , fPanel(panel)
{
    setObjectName(QStringLiteral("TfrmStyles"));
    tvwStyles = MakeNamed<QTreeWidget>(this, "tvwStyles");
    tvwStyles->setHeaderHidden(true);
    tvwStyles->setColumnCount(1);
    grpStyle = MakeNamed<QGroupBox>(this, "grpStyle");
    lblName = MakeNamed<QLabel>(grpStyle, "lblName");
    edtName = MakeNamed<QLineEdit>(grpStyle, "edtName");
    lblApplicable = MakeNamed<QLabel>(grpStyle, "lblApplicable");
    cboApplicable = MakeNamed<QComboBox>(grpStyle, "cboApplicable");
    lblBasedOn = MakeNamed<QLabel>(grpStyle, "lblBasedOn");
    cboBasedOn = MakeNamed<QComboBox>(grpStyle, "cboBasedOn");
    lblFollowing = MakeNamed<QLabel>(grpStyle, "lblFollowing");
    cboFollowing = MakeNamed<QComboBox>(grpStyle, "cboFollowing");
    chkQuickAccess = MakeNamed<QCheckBox>(grpStyle, "chkQuickAccess");
    lblDesc = MakeNamed<QLabel>(grpStyle, "lblDesc");
    auto *sampleView = MakeNamed<TSampleView>(grpStyle, "rvSample");
    sampleView->OnFocusMoved = [this] { SampleCursorMoved(); };
    rvSample = sampleView;
    rvSample->setOpenLinks(false);
    rvSample->setOpenExternalLinks(false);
    rvSample->setTextInteractionFlags(Qt::TextBrowserInteraction);
    btnAdd = MakeNamed<QPushButton>(this, "btnAdd");
    pmnAdd = new QMenu(btnAdd);
    pmnAdd->setObjectName(QStringLiteral("pmnAdd"));
    mnuAddCustom = pmnAdd->addAction(QString());
    mnuAddCustom->setObjectName(QStringLiteral("mnuAddCustom"));
    mnuAddStandard = pmnAdd->addAction(QString());
    mnuAddStandard->setObjectName(QStringLiteral("mnuAddStandard"));
    btnAdd->setMenu(pmnAdd);
    btnDelete = MakeNamed<QPushButton>(this, "btnDelete");
    btnImport = MakeNamed<QPushButton>(this, "btnImport");
    btnExport = MakeNamed<QPushButton>(this, "btnExport");
    btnOk = MakeNamed<QPushButton>(this, "btnOk");
    btnOk->setDefault(true);
    btnCancel = MakeNamed<QPushButton>(this, "btnCancel");

    auto *fields = new QVBoxLayout(grpStyle);
    fields->addLayout(LabelledRow(lblName, edtName));
    fields->addLayout(LabelledRow(lblApplicable, cboApplicable));
    fields->addLayout(LabelledRow(lblBasedOn, cboBasedOn));
    fields->addLayout(LabelledRow(lblFollowing, cboFollowing));
    fields->addWidget(chkQuickAccess);
    fields->addWidget(lblDesc);
    fields->addWidget(rvSample, 1);
    auto *left = new QVBoxLayout;
    left->addWidget(tvwStyles, 1);
    auto *tools = new QHBoxLayout;
    for (QPushButton *button : {btnAdd, btnDelete, btnImport, btnExport}) {
        tools->addWidget(button);
    }
    left->addLayout(tools);
    auto *top = new QHBoxLayout;
    top->addLayout(left, 2);
    top->addWidget(grpStyle, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    auto *main = new QVBoxLayout(this);
    main->addLayout(top, 1);
    main->addLayout(buttons);
    resize(kClientWidth, kClientHeight);

    // The tab order follows the reading order: tree, fields, description, tools, OK.
    setTabOrder(tvwStyles, edtName);
    setTabOrder(edtName, cboApplicable);
    setTabOrder(cboApplicable, cboBasedOn);
    setTabOrder(cboBasedOn, cboFollowing);
    setTabOrder(cboFollowing, chkQuickAccess);
    setTabOrder(chkQuickAccess, rvSample);
    setTabOrder(rvSample, btnAdd);
    setTabOrder(btnAdd, btnDelete);
    setTabOrder(btnDelete, btnImport);
    setTabOrder(btnImport, btnExport);
    setTabOrder(btnExport, btnOk);
    setTabOrder(btnOk, btnCancel);

    const TRVAControlPanel *p = Panel();
    SetupDescriptionSheet(fSample, p ? p->DialogFontName() : QStringLiteral("DejaVu Sans"),
                          p ? p->DialogFontSize() : 8);
    rvSample->setDocument(fSample.TextDocument(rvdpBody));
    Localize();

    connect(tvwStyles, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item) { tvwStylesChange(item); });
    connect(edtName, &QLineEdit::editingFinished, this, [this] { edtNameExit(); });
    connect(cboApplicable, &QComboBox::activated, this, [this](int index) {
        fEditor.SetKind(TRVStyleTemplateKind(index));
        BuildTree(fEditor.CurrentId());
    });
    connect(cboBasedOn, &QComboBox::activated, this, [this](int index) {
        fEditor.SetBasedOn(cboBasedOn->itemData(index).toInt());
        BuildTree(fEditor.CurrentId());
    });
    connect(cboFollowing, &QComboBox::activated, this,
            [this](int index) { fEditor.SetFollowing(cboFollowing->itemData(index).toInt()); });
    connect(chkQuickAccess, &QCheckBox::clicked, this,
            [this](bool on) { fEditor.SetQuickAccess(on); });
    connect(mnuAddCustom, &QAction::triggered, this, [this] { mnuAddCustomClick(); });
    connect(mnuAddStandard, &QAction::triggered, this, [this] { mnuAddStandardClick(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
    connect(btnImport, &QPushButton::clicked, this, [this] { btnImportClick(); });
    connect(btnExport, &QPushButton::clicked, this, [this] { btnExportClick(); });
    connect(btnOk, &QPushButton::clicked, this, &TfrmStyles::accept);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmStyles::reject);
    connect(rvSample, &QTextBrowser::anchorClicked, this,
            [this](const QUrl &link) { rvSampleJump(link.toString().toInt()); });
    connect(rvSample, &QTextBrowser::cursorPositionChanged, this, [this] { SampleCursorMoved(); });
}

TfrmStyles::~TfrmStyles()
{
    // The view shows the sample document, which dies first.
    rvSample->setDocument(nullptr);
}

TRVAControlPanel *TfrmStyles::Panel() const
{
    return fPanel ? fPanel : TRVAControlPanel::MainControlPanel();
}

TRVUnits TfrmStyles::DisplayUnits() const
{
    return Panel() ? Panel()->UnitsDisplay() : rvuMillimeters;
}

void TfrmStyles::Localize()
{
    setWindowTitle(Msg(kMsgTitle));
    btnOk->setText(Msg(kMsgOK));
    btnCancel->setText(Msg(kMsgCancel));
    grpStyle->setTitle(Msg(kMsgGBStyle));
    lblName->setText(Msg(kMsgName));
    lblApplicable->setText(Msg(kMsgApplicableTo));
    lblBasedOn->setText(Msg(kMsgParent));
    lblFollowing->setText(Msg(kMsgNext));
    chkQuickAccess->setText(Msg(kMsgQuickAccess));
    lblDesc->setText(Msg(kMsgDescr));
    for (int kind = rvstkParaText; kind <= rvstkText; ++kind) {
        cboApplicable->addItem(StripAccelerator(Msg(kMsgParaTextStyle + kind)));
    }
    btnAdd->setText(Msg(kMsgAdd));
    btnDelete->setText(Msg(kMsgDelete));
    mnuAddStandard->setText(Msg(kMsgAddStandard));
    mnuAddCustom->setText(Msg(kMsgAddCustom));
    btnImport->setText(Msg(kMsgImport));
    btnExport->setText(Msg(kMsgExport));
    tvwStyles->setAccessibleName(StripAccelerator(Msg(kMsgTitle)));
    BindLabel(lblName, edtName);
    BindLabel(lblApplicable, cboApplicable);
    BindLabel(lblBasedOn, cboBasedOn);
    BindLabel(lblFollowing, cboFollowing);
    BindLabel(lblDesc, rvSample);
    ApplyLanguageDirection(this);
}

void TfrmStyles::Init(const TRVStyleTemplateCollection &templates, TRVStyleUnits units,
                      int textTemplateId, int paraTemplateId,
                      const TRVStyleTemplateCollection *standard)
{
    fStandard = standard;
    fEditor.Init(templates, units, textTemplateId, paraTemplateId);
    BuildTree(fEditor.InitialSelection());
}

void TfrmStyles::BuildTree(int selectedId)
{
    const bool wasUpdating = fUpdating;
    fUpdating = true;
    tvwStyles->clear();
    QTreeWidgetItem *root = AddNode(fEditor.Tree(), tvwStyles->invisibleRootItem());
    tvwStyles->expandAll();
    fUpdating = wasUpdating;
    QTreeWidgetItem *selected = selectedId >= 0 ? FindNode(root, selectedId) : nullptr;
    if (!selected) {
        selected = root->childCount() > 0 ? root->child(0) : root;
    }
    tvwStyles->setCurrentItem(selected);
    tvwStylesChange(selected);
}

void TfrmStyles::tvwStylesChange(QTreeWidgetItem *item)
{
    if (fUpdating) {
        return;
    }
    // A name being typed belongs to the template it was typed for.
    if (edtName->hasFocus() && fEditor.Current()) {
        edtNameExit();
    }
    fEditor.Select(item ? item->data(0, kIdRole).toInt() : -1);
    UpdateControls();
}

void TfrmStyles::UpdateControls()
{
    const bool wasUpdating = fUpdating;
    fUpdating = true;
    const TRVStyleTemplate *templ = fEditor.Current();
    edtName->setEnabled(fEditor.NameEditable());
    cboApplicable->setEnabled(fEditor.KindEditable());
    cboBasedOn->setEnabled(fEditor.BaseEditable());
    btnDelete->setEnabled(fEditor.BaseEditable());
    cboFollowing->setEnabled(fEditor.FollowingEditable());
    chkQuickAccess->setEnabled(fEditor.QuickAccessEditable());
    if (templ) {
        edtName->setText(fEditor.ShownName());
        chkQuickAccess->setChecked(templ->QuickAccess);
        cboApplicable->setCurrentIndex(templ->Kind);
        FillCombo(cboBasedOn, fEditor.BasedOnList(), fEditor.BasedOnIndex());
        FillCombo(cboFollowing, fEditor.FollowingList(), fEditor.FollowingIndex());
    } else {
        edtName->clear();
        chkQuickAccess->setChecked(false);
        cboApplicable->setCurrentIndex(-1);
        cboBasedOn->clear();
        cboFollowing->clear();
    }
    fUpdating = wasUpdating;
    ShowDescription();
}

void TfrmStyles::ShowDescription()
{
    fSample.Body().Clear();
    fSample.Style().StyleTemplates = fEditor.Templates();
    fSample.Style().Units = fEditor.Units();
    if (const TRVStyleTemplate *templ = fEditor.Current()) {
        const TRVAControlPanel *panel = Panel();
        DescribeStyleTemplate(
            *templ, fSample, true,
            CurrentDescriptionContext(DisplayUnits(), panel && panel->PixelBorders()));
        MarkLinks();
    }
    fLastFocusedItem = -1;
}

// The links become anchors of the view, so that Tab reaches them and Enter follows them.
void TfrmStyles::MarkLinks()
{
    TRVData body = fSample.Body();
    QTextDocument *text = fSample.TextDocument(rvdpBody);
    for (int i = 0; i < body.ItemCount(); ++i) {
        if (body.GetItemStyle(i) != sdsLink) {
            continue;
        }
        QTextCursor cursor(text);
        cursor.setPosition(body.ItemPosition(i, body.GetOffsBeforeItem(i)));
        cursor.setPosition(body.ItemPosition(i, body.GetOffsAfterItem(i)), QTextCursor::KeepAnchor);
        QTextCharFormat anchor;
        anchor.setAnchor(true);
        anchor.setAnchorHref(body.GetItemTag(i));
        cursor.mergeCharFormat(anchor);
    }
}

void TfrmStyles::SampleCursorMoved()
{
    if (!fOnFocusedItem) {
        return;
    }
    const QTextCursor cursor = rvSample->textCursor();
    int itemNo = -1;
    if (cursor.hasSelection() && cursor.charFormat().isAnchor()) {
        // Between two runs the earlier one wins: ask for the first character's far side.
        itemNo = fSample.Body().PositionToItem(cursor.selectionStart() + 1).ItemNo;
    }
    if (itemNo != fLastFocusedItem) {
        fLastFocusedItem = itemNo;
        fOnFocusedItem(rvSample, fSample.Body(), itemNo);
    }
}

void TfrmStyles::edtNameExit()
{
    if (!fEditor.Current() || !edtName->isEnabled()) {
        return;
    }
    const QString before = fEditor.Current()->Name;
    fEditor.SetName(edtName->text());
    const QString after = fEditor.Current()->Name;
    edtName->setText(fEditor.ShownName());
    if (after != before) {
        if (QTreeWidgetItem *item = tvwStyles->currentItem()) {
            item->setText(0, GetStyleTemplateDisplayName(after, true));
        }
        const bool wasUpdating = fUpdating;
        fUpdating = true;
        FillCombo(cboFollowing, fEditor.FollowingList(), fEditor.FollowingIndex());
        fUpdating = wasUpdating;
    }
}

void TfrmStyles::mnuAddCustomClick()
{
    BuildTree(fEditor.AddCustom());
    if (edtName->isEnabled()) {
        edtName->setFocus();
        edtName->selectAll();
    }
}

void TfrmStyles::mnuAddStandardClick()
{
    const QList<TStandardStyleChoice> choices = fEditor.StandardChoices();
    if (choices.isEmpty() || !fOnChoose) {
        return;
    }
    QStringList items;
    for (const TStandardStyleChoice &choice : choices) {
        items.append(choice.Text);
    }
    const int chosen
        = fOnChoose(this, windowTitle(), StripAccelerator(Msg(kMsgChooseStyle)), items);
    if (chosen < 0 || chosen >= choices.size()) {
        return;
    }
    fEditor.AddStandard(choices.at(chosen), fStandard, rvstuPixels);
    BuildTree(fEditor.CurrentId());
}

void TfrmStyles::btnDeleteClick()
{
    if (!fEditor.BaseEditable()) {
        return;
    }
    fEditor.Delete();
    BuildTree(fEditor.CurrentId());
}

void TfrmStyles::btnExportClick()
{
    TRVAControlPanel *panel = Panel();
    if (!panel) {
        return;
    }
    TRVFileDialogRequest request;
    request.Save = true;
    request.Owner = this;
    request.Filters = ParseCustomFilter(GetLocalizedMessage(kMsgStylesFilter), 0);
    request.DefaultExt = QStringLiteral("rvst");
    QString fileName;
    int filterIndex = 1;
    if (!panel->UI().ChooseFile(request, fileName, filterIndex)) {
        return;
    }
    TRVStyleSheetFile file;
    if (!file.Save(fileName, fEditor.Templates(), fEditor.Units())) {
        panel->UI().MessageBox(this, file.Error(), Msg(kMsgErrorTitle), rvmbOK | rvmbIconError);
    }
}

void TfrmStyles::btnImportClick()
{
    TRVAControlPanel *panel = Panel();
    if (!panel) {
        return;
    }
    TRVFileDialogRequest request;
    request.Owner = this;
    request.Filters = StyleImportFilters();
    request.DefaultExt = QStringLiteral("rvst");
    QString fileName;
    int filterIndex = 1;
    if (!panel->UI().ChooseFile(request, fileName, filterIndex)) {
        return;
    }
    TRVStyleTemplateCollection imported;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TStyleImportResult result
        = ReadStyleTemplates(fileName, filterIndex, fEditor.Units(), imported);
    QApplication::restoreOverrideCursor();
    if (result != sirRead) {
        const bool damaged = result == sirNotRead;
        panel->UI().MessageBox(this, Msg(damaged ? kMsgImportError : kMsgNoStyles),
                               Msg(kMsgErrorTitle),
                               rvmbOK | (damaged ? rvmbIconError : rvmbIconWarning));
        return;
    }
    TfrmImportStyle dialog(this);
    dialog.Init(imported, fEditor.Units(), fEditor.Templates(), fSample);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    if (dialog.Override()) {
        fEditor.ImportOverride(imported, dialog.CheckedNames());
    } else {
        fEditor.ImportAsNew(imported, dialog.CheckedNames());
    }
    fEditor.Templates().ResetNameCounter();
    BuildTree(fEditor.CurrentId());
}

void TfrmStyles::rvSampleJump(int tag)
{
    if (!fEditor.Current()) {
        return;
    }
    switch (tag) {
    case sdlEditFont:
        EditFont();
        break;
    case sdlEditParagraph:
        EditParagraph();
        break;
    case sdlEditBorder:
        EditBorder();
        break;
    case sdlEditHyperlink:
        EditHyperlink();
        break;
    default:
        if (!fEditor.Reset(tag)) {
            return;
        }
        UpdateControls();
        break;
    }
}

void TfrmStyles::EditFont()
{
    TRVStyleTemplate &templ = *fEditor.Templates().FindById(fEditor.CurrentId());
    TfrmFont dialog(this, FineUnitsOf(DisplayUnits()), fEditor.Units());
    StyleTemplateToFontForm(templ, dialog.State());
    dialog.ShowState();
    if (dialog.exec() == QDialog::Accepted) {
        FontFormToStyleTemplate(dialog.State(), templ);
    }
    UpdateControls();
}

void TfrmStyles::EditParagraph()
{
    TRVStyleTemplate &templ = *fEditor.Templates().FindById(fEditor.CurrentId());
    if (templ.Kind == rvstkText) {
        return;
    }
    const bool tabsWereDefined = templ.DefinesPara(rvpiTabs);
    TfrmParagraph dialog(this, DisplayUnits(), fEditor.Units());
    dialog.State().SimpleTabManagement = true;
    StyleTemplateToParagraphForm(templ, dialog.State());
    dialog.ShowState();
    if (dialog.exec() == QDialog::Accepted) {
        ParagraphFormToStyleTemplate(dialog.State(), templ, tabsWereDefined);
    }
    UpdateControls();
}

void TfrmStyles::EditBorder()
{
    TRVStyleTemplate &templ = *fEditor.Templates().FindById(fEditor.CurrentId());
    if (templ.Kind == rvstkText) {
        return;
    }
    const TRVAControlPanel *panel = Panel();
    TfrmParaBorderBkg dialog(this, FineUnitsOf(DisplayUnits()),
                             BorderUnitsOf(DisplayUnits(), panel && panel->PixelBorders()),
                             fEditor.Units());
    StyleTemplateToBorderForm(templ, dialog.State());
    dialog.ShowState();
    if (dialog.exec() == QDialog::Accepted) {
        BorderFormToStyleTemplate(dialog.State(), templ);
    }
    UpdateControls();
}

void TfrmStyles::EditHyperlink()
{
    TRVStyleTemplate &templ = *fEditor.Templates().FindById(fEditor.CurrentId());
    TfrmHyperlink dialog(this);
    StyleTemplateToHyperlinkForm(templ, dialog.State());
    dialog.ShowState();
    if (dialog.exec() == QDialog::Accepted) {
        HyperlinkFormToStyleTemplate(dialog.State(), templ);
    }
    UpdateControls();
}
