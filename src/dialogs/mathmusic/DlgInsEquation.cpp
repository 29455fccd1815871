#include "dialogs/mathmusic/DlgInsEquation.h"

#include "dialogs/controls/ColorCombo.h"
#include "dialogs/mathmusic/EquationDialogLogic.h"
#include "dialogs/mathmusic/OptionalSpinBox.h"
#include "dialogs/mathmusic/SearchPanel.h"
#include "platform/math/EquationRenderer.h"
#include "platform/math/ExpressionGrid.h"
#include "platform/math/MathControl.h"
#include "platform/os/TextFill.h"
#include "settings/RVALocalize.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

const QString kDefaultMathFont = QStringLiteral("Cambria Math");

QString FileFilter()
{
    return GetLocalizedText("tvam_matheditordlg_FileFilter",
                            "LaTeX files (*.latex *.tex);;MathML files (*.mathml *.xml)");
}

QComboBox *SizeList(QWidget *parent, const char *name)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72}) {
        combo->addItem(QString::number(size));
    }
    return combo;
}

QComboBox *FontList(QWidget *parent, const char *name)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

// The size text of a doubled size: whole points without a fraction.
QString SizeText(int sizeDouble)
{
    if (sizeDouble <= 0) {
        return QString();
    }
    return sizeDouble % 2 == 0 ? QString::number(sizeDouble / 2)
                               : QString::number(sizeDouble / 2.0, 'f', 1);
}

} // namespace

TfrmInsEquation::TfrmInsEquation(QWidget *parent)
    : QDialog(parent)
    , fCatalogue(TMathCatalogue::Shared())
{
    FormCreate();
}

void TfrmInsEquation::FormCreate()
{
    setObjectName(QStringLiteral("frmInsEquation"));
    setWindowTitle(GetLocalizedText("tvam_inseq_Title", "Insert equation"));
    auto *layout = new QVBoxLayout(this);
    pagExpression = new QTabWidget(this);
    pagExpression->setObjectName(QStringLiteral("pagExpression"));
    tabExpression = CreateExpressionPage();
    tabFont = CreateFontPage();
    pagExpression->addTab(tabExpression,
                          GetLocalizedText("tvam_inseq_ExpressionPage", "&Expression"));
    pagExpression->addTab(tabFont, GetLocalizedText("tvam_inseq_FontPage", "&Text and border"));
    layout->addWidget(pagExpression, 1);

    auto *buttons = new QHBoxLayout;
    auto button = [this, buttons](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    btnImport = button("btnImport", GetLocalizedText("tvam_matheditordlg_Import", "&Import..."));
    btnExport = button("btnExport", GetLocalizedText("tvam_matheditordlg_Export", "Ex&port..."));
    btnOpenEditor = button("btnOpenEditor",
                           GetLocalizedText("tvam_matheditordlg_OpenEditor", "Open &math editor"));
    buttons->addStretch(1);
    btnOk = button("btnOk", GetLocalizedText("tvam_inseq_OK", "OK"));
    btnCancel = button("btnCancel", GetLocalizedText("tvam_inseq_Cancel", "Cancel"));
    btnOk->setDefault(true);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnImport, &QPushButton::clicked, this, [this] { btnImportClick(); });
    connect(btnExport, &QPushButton::clicked, this, [this] { btnExportClick(); });
    connect(btnOpenEditor, &QPushButton::clicked, this, [this] { done(OpenEditorResult); });
    connect(pagExpression, &QTabWidget::currentChanged, this, [this](int page) {
        const bool expression = page == 0;
        btnImport->setVisible(expression);
        btnExport->setVisible(expression);
        btnOpenEditor->setVisible(expression && fEditorAvailable);
        if (expression && isVisible()) {
            LayoutGrid();
            grdSample->MoveTo({0, 0});
        }
    });

    if (ColourNamesLocalized(GetLanguageCharset(), GetLanguageEnglishName())) {
        fColourWord = [](const QString &word) {
            return LocalizedColourWord(word,
                                       [](int message) { return GetLocalizedMessage(message); });
        };
    }
    FillFavourites();
    // The dialog sees its page keys before any control does.
    qApp->installEventFilter(this);
    FillFontLists();
    // The number boxes start empty: a new equation takes no spacing the user did not give.
    SetDefaults(TRVMathDefaults());
    txtExpressionChange();
    resize(681, 516);
}

TfrmInsEquation::~TfrmInsEquation()
{
    if (fFavourites.Changed()) {
        fFavourites.Save();
    }
}

QWidget *TfrmInsEquation::CreateExpressionPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("tabExpression"));
    auto *layout = new QVBoxLayout(page);
    auto *lblPreview = new QLabel(GetLocalizedText("tvam_inseq_Preview", "Preview"), page);
    layout->addWidget(lblPreview);
    trvPreview = new TMathControl(page);
    trvPreview->setObjectName(QStringLiteral("trvPreview"));
    trvPreview->setFocusPolicy(Qt::NoFocus);
    trvPreview->SetCaption(GetLocalizedText("tvam_inseq_Preview", "Preview"));
    trvPreview->setMinimumHeight(70);
    layout->addWidget(trvPreview, 1);
    auto *lblExpression
        = new QLabel(GetLocalizedText("tvam_inseq_Expression", "E&xpression (LaTeX):"), page);
    layout->addWidget(lblExpression);
    txtExpression = new QPlainTextEdit(page);
    txtExpression->setObjectName(QStringLiteral("txtExpression"));
    txtExpression->setTabChangesFocus(true);
    txtExpression->setLayoutDirection(Qt::LeftToRight);
    txtExpression->setAccessibleName(
        GetLocalizedText("tvam_inseq_ExpressionName", "Expression (LaTeX)"));
    txtExpression->installEventFilter(this);
    txtExpression->setMaximumHeight(90);
    lblExpression->setBuddy(txtExpression);
    layout->addWidget(txtExpression);
    auto *row = new QHBoxLayout;
    btnClear = new QPushButton(GetLocalizedText("tvam_inseq_Clear", "C&lear"), page);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    btnCheck = new QPushButton(GetLocalizedText("tvam_inseq_Check", "C&heck"), page);
    btnCheck->setObjectName(QStringLiteral("btnCheck"));
    for (QPushButton *b : {btnClear, btnCheck}) {
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    row->addStretch(1);
    layout->addLayout(row);

    auto *favRow = new QHBoxLayout;
    auto *lblFormularName
        = new QLabel(GetLocalizedText("tvam_matheditordlg_FormularName", "Favorite &name:"), page);
    edtFormularName = new QLineEdit(page);
    edtFormularName->setObjectName(QStringLiteral("edtFormularName"));
    lblFormularName->setBuddy(edtFormularName);
    btnSaveToFav = new QPushButton(
        GetLocalizedText("tvam_matheditordlg_SaveToFav", "Save to fa&vorites"), page);
    btnSaveToFav->setObjectName(QStringLiteral("btnSaveToFav"));
    btnSaveToFav->setAutoDefault(false);
    btnSaveToFav->setEnabled(false);
    favRow->addWidget(lblFormularName);
    favRow->addWidget(edtFormularName, 1);
    favRow->addWidget(btnSaveToFav);
    layout->addLayout(favRow);
    pagSearch = new QTabWidget(page);
    pagSearch->setObjectName(QStringLiteral("pagSearch"));
    tabSearchByCategory = CreateCategoryPage();
    tabSearchByName = new QWidget(pagSearch);
    tabSearchByName->setObjectName(QStringLiteral("tabSearchByName"));
    auto *byName = new QVBoxLayout(tabSearchByName);
    srchPanel = new TSearchPanel(tabSearchByName);
    srchPanel->setObjectName(QStringLiteral("srchPanel"));
    srchPanel->SetAutoSearch(true);
    srchPanel->SetCaption(QStringLiteral("%1|%2").arg(
        GetLocalizedText("tvam_matheditordlg_EquationSearch", "&Search equations by name:"),
        GetLocalizedText("tvam_matheditordlg_SearchResults", "Search res&ults:")));
    srchPanel->SetOnSelectedItem([this](QObject *) { SearchPanelSelected(); });
    byName->addWidget(srchPanel);
    // Alt+S and Alt+D are the dialog's own keys for these pages (see eventFilter).
    pagSearch->addTab(tabSearchByCategory,
                      GetLocalizedText("tvam_matheditordlg_SearchByCat", "&Samples by category"));
    pagSearch->addTab(tabSearchByName, GetLocalizedText("tvam_matheditordlg_DirectSearch",
                                                        "&Direct search by name"));
    connect(pagSearch, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 0) {
            cboSection->setFocus();
        } else {
            srchPanel->FocusBox();
        }
    });
    layout->insertWidget(2, pagSearch, 2);
    connect(edtFormularName, &QLineEdit::textChanged, this, [this] { UpdateFavouriteButton(); });
    connect(btnSaveToFav, &QPushButton::clicked, this, [this] { btnSaveToFavClick(); });
    connect(txtExpression, &QPlainTextEdit::textChanged, this, [this] { txtExpressionChange(); });
    connect(btnClear, &QPushButton::clicked, this, [this] { btnClearClick(); });
    connect(btnCheck, &QPushButton::clicked, this, [this] { btnCheckClick(); });
    return page;
}

QWidget *TfrmInsEquation::CreateFontPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("tabFont"));
    auto *layout = new QVBoxLayout(page);
    auto group = [page, layout](const char *name, const QString &title) {
        auto *box = new QGroupBox(title, page);
        box->setObjectName(QLatin1String(name));
        auto *form = new QFormLayout(box);
        layout->addWidget(box);
        return form;
    };
    auto color = [page](const char *name, const QString &caption) {
        auto *combo = new TColorCombo(page);
        combo->setObjectName(QLatin1String(name));
        combo->SetCaption(caption);
        return combo;
    };
    auto spin = [page](const char *name) {
        auto *box = new TOptionalSpinBox(page);
        box->setObjectName(QLatin1String(name));
        return box;
    };
    const QString pixels = UnitsCaption(4, true);
    auto withUnit
        = [&pixels](const QString &text) { return QStringLiteral("%1 (%2)").arg(text, pixels); };

    QFormLayout *font = group("grpFont", GetLocalizedText("tvam_inseq_Font", "This equation"));
    cboFont = FontList(page, "cboFont");
    cboFontSize = SizeList(page, "cboFontSize");
    cboTextColor = color("cboTextColor", GetLocalizedText("tvam_inseq_TextColor", "Text color"));
    chkInline = new QCheckBox(GetLocalizedText("tvam_inseq_Inline", "&Inline style"), page);
    chkInline->setObjectName(QStringLiteral("chkInline"));
    font->addRow(GetLocalizedText("tvam_inseq_FontName", "&Font:"), cboFont);
    font->addRow(GetLocalizedText("tvam_inseq_FontSize", "&Size:"), cboFontSize);
    font->addRow(GetLocalizedText("tvam_inseq_TextColorLabel", "&Color:"), cboTextColor);
    font->addRow(chkInline);

    QFormLayout *defaults
        = group("grpDefFont", GetLocalizedText("tvam_inseq_DefFont", "New equations"));
    cboDefFont = FontList(page, "cboDefFont");
    cboDefFontSize = SizeList(page, "cboDefFontSize");
    cboDefTextColor = color("cboDefTextColor",
                            GetLocalizedText("tvam_inseq_DefTextColor", "Default text color"));
    defaults->addRow(GetLocalizedText("tvam_inseq_DefFontName", "Default f&ont:"), cboDefFont);
    defaults->addRow(GetLocalizedText("tvam_inseq_DefFontSize", "Default si&ze:"), cboDefFontSize);
    defaults->addRow(GetLocalizedText("tvam_inseq_DefTextColorLabel", "Default colo&r:"),
                     cboDefTextColor);

    QFormLayout *border = group("grpBorder", GetLocalizedText("tvam_inseq_Border", "Border"));
    cboBorderColor
        = color("cboBorderColor", GetLocalizedText("tvam_inseq_BorderColor", "Border color"));
    cboBorderWidth = new QComboBox(page);
    cboBorderWidth->setObjectName(QStringLiteral("cboBorderWidth"));
    cboBorderWidth->addItems(BorderWidthTexts(pixels));
    border->addRow(GetLocalizedText("tvam_inseq_BorderColorLabel", "Border colo&r:"),
                   cboBorderColor);
    border->addRow(GetLocalizedText("tvam_inseq_BorderWidth", "Border &width:"), cboBorderWidth);

    QFormLayout *inside
        = group("grpInsideBorder", GetLocalizedText("tvam_inseq_Inside", "Inside the border"));
    cboFillColor = color("cboFillColor", GetLocalizedText("tvam_inseq_FillColor", "Fill color"));
    spnPadding = spin("spnPadding");
    inside->addRow(GetLocalizedText("tvam_inseq_FillColorLabel", "F&ill color:"), cboFillColor);
    inside->addRow(withUnit(GetLocalizedText("tvam_inseq_Padding", "&Padding")), spnPadding);

    QFormLayout *outside
        = group("grpOutsideBorder", GetLocalizedText("tvam_inseq_Outside", "Outside the border"));
    spnHSpacing = spin("spnHSpacing");
    spnVSpacing = spin("spnVSpacing");
    outside->addRow(withUnit(GetLocalizedText("tvam_inseq_HSpacing", "&Horizontal spacing")),
                    spnHSpacing);
    outside->addRow(withUnit(GetLocalizedText("tvam_inseq_VSpacing", "&Vertical spacing")),
                    spnVSpacing);
    layout->addStretch(1);

    cboTextColor->SetAutoEntry(GetLocalizedText("tvam_inseq_Auto", "Automatic"), QColor());
    cboDefTextColor->SetAutoEntry(GetLocalizedText("tvam_inseq_Auto", "Automatic"), QColor());
    cboBorderColor->SetAutoEntry(GetLocalizedText("tvam_inseq_Auto", "Automatic"), QColor());
    cboFillColor->SetAutoEntry(GetLocalizedText("tvam_inseq_Auto", "Automatic"), QColor());

    for (QComboBox *combo : {cboFont, cboFontSize, cboDefFont, cboDefFontSize}) {
        connect(combo, &QComboBox::currentTextChanged, this, [this] { ApplyFontToPreview(); });
    }
    for (TColorCombo *combo : {cboTextColor, cboDefTextColor}) {
        combo->SetOnColorChange([this](QObject *) { ApplyFontToPreview(); });
    }
    connect(chkInline, &QCheckBox::toggled, this, [this] { ApplyFontToPreview(); });
    return page;
}

void TfrmInsEquation::FillFontLists()
{
    QStringList fonts{kDefaultMathFont};
    for (const QString &family : QFontDatabase::families()) {
        if (family.contains(QLatin1String("Math"), Qt::CaseInsensitive)
            && !fonts.contains(family)) {
            fonts.append(family);
        }
    }
    for (QComboBox *combo : {cboFont, cboDefFont}) {
        combo->addItems(fonts);
    }
}

void TfrmInsEquation::SetDefaults(const TRVMathDefaults &defaults)
{
    const bool updating = fUpdatingUI;
    fUpdatingUI = true;
    cboDefFont->setCurrentText(defaults.FontName);
    cboDefFontSize->setCurrentText(SizeText(defaults.FontSizeDouble));
    cboDefTextColor->SetChosenColor(defaults.Color);
    fUpdatingUI = updating;
}

void TfrmInsEquation::Init(const QString &expression, const TRVMathDefaults &defaults)
{
    SetDefaults(defaults);
    fUpdatingUI = true;
    cboFont->setCurrentText(QString());
    cboFontSize->setCurrentText(QString());
    cboTextColor->setCurrentIndex(0);
    cboTextColor->SetChosenColor(QColor());
    fUpdatingUI = false;
    txtExpression->setPlainText(expression);
    ApplyFontToPreview();
}

void TfrmInsEquation::SetMathItem(const TRVMathItemInfo &item, const TRVMathDefaults &defaults)
{
    fUpdatingUI = true;
    txtExpression->setPlainText(item.LaTeX);
    SetDefaults(defaults);
    LoadFormatting(item);
    cboFont->setCurrentText(item.FontName);
    cboFontSize->setCurrentText(SizeText(item.FontSizeDouble));
    cboTextColor->SetChosenColor(item.TextColor);
    chkInline->setChecked(item.DisplayInline);
    fUpdatingUI = false;
    ApplyFontToPreview();
}

void TfrmInsEquation::LoadFormatting(const TRVMathItemInfo &item)
{
    const bool updating = fUpdatingUI;
    fUpdatingUI = true;
    cboFillColor->SetChosenColor(item.BackgroundColor);
    cboBorderColor->SetChosenColor(item.BorderColor);
    spnPadding->setValue(item.Spacing);
    spnHSpacing->setValue(item.HSpacing);
    spnVSpacing->setValue(item.VSpacing);
    cboBorderWidth->setCurrentIndex(BorderIndexFromTag(item.Tag));
    fUpdatingUI = updating;
}

void TfrmInsEquation::ApplyFormatting(TRVMathItemInfo &item) const
{
    item.BackgroundColor = cboFillColor->ChosenColor();
    if (!spnPadding->IsEmpty()) {
        item.Spacing = spnPadding->value();
    }
    item.BorderColor = cboBorderColor->ChosenColor();
    if (cboBorderWidth->currentIndex() >= 0) {
        item.BorderWidth = BorderWidthPixels(cboBorderWidth->currentIndex());
        item.Tag = QString::number(cboBorderWidth->currentIndex());
    }
    if (!spnHSpacing->IsEmpty()) {
        item.HSpacing = spnHSpacing->value();
    }
    if (!spnVSpacing->IsEmpty()) {
        item.VSpacing = spnVSpacing->value();
    }
}

void TfrmInsEquation::ApplyFontToPreview()
{
    if (fUpdatingUI) {
        return;
    }
    int sizeDouble = 20;
    if (!DoubledFontSize(cboFontSize->currentText(), sizeDouble)
        && !DoubledFontSize(cboDefFontSize->currentText(), sizeDouble)) {
        sizeDouble = 20;
    }
    const QColor color = cboTextColor->ChosenColor().isValid() ? cboTextColor->ChosenColor()
                                                               : cboDefTextColor->ChosenColor();
    trvPreview->SetPointSize(sizeDouble / 2.0);
    trvPreview->SetTextColor(color);
    trvPreview->SetDisplay(!chkInline->isChecked());
}

void TfrmInsEquation::SetOpenEditorAvailable(bool available)
{
    fEditorAvailable = available;
    btnOpenEditor->setVisible(available && pagExpression->currentIndex() == 0);
}

QString TfrmInsEquation::Expression() const
{
    return txtExpression->toPlainText();
}

void TfrmInsEquation::GetMathItem(TRVMathItemInfo &item) const
{
    item.LaTeX = EquationSingleLine(Expression());
    item.TextColor = cboTextColor->ChosenColor();
    item.DisplayInline = chkInline->isChecked();
    int sizeDouble = 0;
    item.FontSizeDouble = DoubledFontSize(cboFontSize->currentText(), sizeDouble) ? sizeDouble : 0;
    item.FontName = cboFont->currentText().trimmed();
    ApplyFormatting(item);
}

TRVMathItemInfo TfrmInsEquation::NewMathItem() const
{
    TRVMathItemInfo item;
    item.LaTeX = EquationSingleLine(Expression());
    item.TextColor = cboTextColor->ChosenColor();
    item.DisplayInline = chkInline->isChecked();
    int sizeDouble = 0;
    if (DoubledFontSize(cboFontSize->currentText(), sizeDouble)) {
        item.FontSizeDouble = sizeDouble;
    }
    item.FontName = cboFont->currentText().trimmed();
    ApplyFormatting(item);
    return item;
}

void TfrmInsEquation::ChangeDefaults(TRVMathDefaults &defaults) const
{
    defaults.FontName = cboDefFont->currentText().trimmed();
    int sizeDouble = 20;
    defaults.FontSizeDouble
        = DoubledFontSize(cboDefFontSize->currentText(), sizeDouble) ? sizeDouble : 20;
    defaults.Color = cboDefTextColor->ChosenColor().isValid() ? cboDefTextColor->ChosenColor()
                                                              : QColor(Qt::black);
}

void TfrmInsEquation::txtExpressionChange()
{
    const QString text = Expression();
    const bool empty = text.trimmed().isEmpty();
    trvPreview->ShowLatex(empty ? QString() : EquationSingleLine(text));
    const TEquationButtons buttons
        = EquationButtonsFor(text, !empty && fEquation.IsCorrectLatex(EquationSingleLine(text)));
    btnOk->setEnabled(buttons.Ok);
    btnExport->setEnabled(buttons.Export);
    btnCheck->setEnabled(buttons.Check);
    btnOpenEditor->setEnabled(buttons.OpenEditor);
    UpdateFavouriteButton();
}

void TfrmInsEquation::UpdateFavouriteButton()
{
    btnSaveToFav->setEnabled(!edtFormularName->text().isEmpty() && !Expression().isEmpty()
                             && fFavourites.Loaded());
}

void TfrmInsEquation::OpenFavourites(const QString &fileName)
{
    if (!fFavourites.Load(fileName)) {
        ShowMessage(QMessageBox::Information, windowTitle(),
                    GetLocalizedText("tvam_inseq_FavouritesNotRead",
                                     "The favorites could not be read (%s); the dialog opens "
                                     "without them and does not change the file.",
                                     {fFavourites.Error()}));
    }
    FillFavourites();
}

QWidget *TfrmInsEquation::CreateCategoryPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("tabSearchByCategory"));
    auto *layout = new QVBoxLayout(page);
    auto *lists = new QHBoxLayout;
    auto *lblSection = new QLabel(GetLocalizedText("tvam_inseq_Section", "Secti&on:"), page);
    cboSection = new QComboBox(page);
    cboSection->setObjectName(QStringLiteral("cboSection"));
    lblSection->setBuddy(cboSection);
    auto *lblGroup = new QLabel(GetLocalizedText("tvam_inseq_Group", "&Group:"), page);
    cboGroup = new QComboBox(page);
    cboGroup->setObjectName(QStringLiteral("cboGroup"));
    lblGroup->setBuddy(cboGroup);
    lists->addWidget(lblSection);
    lists->addWidget(cboSection, 1);
    lists->addWidget(lblGroup);
    lists->addWidget(cboGroup, 1);
    layout->addLayout(lists);
    lblGrid = new QLabel(GetLocalizedText("tvam_inseq_Samples", "Sample g&rid:"), page);
    layout->addWidget(lblGrid);
    grdSample = new TAdExpressionGrid(page);
    grdSample->setObjectName(QStringLiteral("grdSample"));
    grdSample->setMinimumHeight(90);
    lblGrid->setBuddy(grdSample);
    grdSample->SetCaption(StripAccelerator(lblGrid->text()));
    layout->addWidget(grdSample, 1);
    QFont font = grdSample->font();
    font.setPointSize(14);
    grdSample->SetMathFont(font);
    grdSample->SetFocusPartner(trvPreview);
    grdSample->SetOnSelectCell(
        [this](TAdExpressionGrid *, int col, int row, bool &) { GridSelectCell(col, row); });
    grdSample->SetOnEnter([this] { grdSampleEnter(); });
    grdSample->SetOnActivate([this](int sample) { InsertSample(SampleText(sample, true)); });
    grdSample->SetOnKeyDown([this](int key, Qt::KeyboardModifiers modifiers) {
        return grdSampleKeyDown(key, modifiers);
    });
    grdSample->installEventFilter(this);
    connect(cboSection, &QComboBox::activated, this, [this] { cboSectionClick(); });
    connect(cboGroup, &QComboBox::activated, this, [this] { cboGroupClick(); });
    return page;
}

void TfrmInsEquation::FillFavourites()
{
    const QSignalBlocker blocker(cboSection);
    cboSection->clear();
    if (fFavourites.Loaded() && !fFavourites.Entries().isEmpty()) {
        // The favourites come first, marked so the section change knows them.
        cboSection->addItem(GetLocalizedText("tvam_matheditordlg_Favorites", "Favorites"), 1);
    }
    for (const TMathSampleSection &section : fCatalogue.Sections()) {
        cboSection->addItem(GetLocalizedText(section.NameKey(), section.Id), 0);
    }
    cboSection->setCurrentIndex(0);
    cboSectionClick();
    UpdateFavouriteButton();
    FillSearchList();
}

void TfrmInsEquation::FillSearchList()
{
    srchPanel->ClearItems();
    for (int id = 0; id < fCatalogue.SearchCount(); ++id) {
        srchPanel->AddItem(GetLocalizedText(fCatalogue.SearchNameKey(id)), id);
    }
    for (int i = 0; i < fFavourites.Entries().size(); ++i) {
        srchPanel->AddItem(fFavourites.Entries().at(i).Name,
                           TMathCatalogue::FirstFavouriteSearchId + i);
    }
}

void TfrmInsEquation::cboSectionClick()
{
    const QSignalBlocker blocker(cboGroup);
    cboGroup->clear();
    const int index = std::max(0, cboSection->currentIndex());
    fCustomSection = cboSection->itemData(index).toInt() == 1;
    fGroup = 0;
    if (fCustomSection) {
        for (int g = 0; g < fFavourites.Groups().size(); ++g) {
            cboGroup->addItem(fFavourites.Groups().at(g).Title, g);
        }
        cboGroup->setEnabled(cboGroup->count() > 0);
        if (cboGroup->count() > 0) {
            cboGroup->setCurrentIndex(0);
        }
    } else {
        fSection = index - cboSection->itemData(0).toInt();
        const QList<TMathSampleGroup> groups = fCatalogue.Sections().value(fSection).Groups;
        if (groups.size() > 1) {
            for (const TMathSampleGroup &group : groups) {
                cboGroup->addItem(GetLocalizedText(group.NameKey(), group.Id));
            }
            cboGroup->setCurrentIndex(0);
        }
        cboGroup->setEnabled(groups.size() > 1);
    }
    cboGroupClick();
}

void TfrmInsEquation::cboGroupClick()
{
    QWidget *focused = focusWidget();
    fGroup = std::max(0, cboGroup->currentIndex());
    if (fCustomSection && cboGroup->count() == 0) {
        fGroup = -1;
    }
    LayoutGrid();
    grdSample->MoveTo({0, 0});
    // Selecting a cell may pass the focus through the preview; the lists keep it.
    if (focused == cboSection || focused == cboGroup) {
        focused->setFocus();
    }
}

QList<TMathSampleRange> TfrmInsEquation::GroupRanges() const
{
    if (fCustomSection) {
        int first = -1;
        int last = -1;
        for (int i = 0; i < fFavourites.Entries().size(); ++i) {
            if (fFavourites.Entries().at(i).Group == fGroup) {
                first = first < 0 ? i : first;
                last = i;
            }
        }
        return first < 0 ? QList<TMathSampleRange>() : QList<TMathSampleRange>{{first, last}};
    }
    return fCatalogue.Sections().value(fSection).Groups.value(fGroup).Ranges;
}

QString TfrmInsEquation::SampleText(int sample, bool keepStar) const
{
    if (fCustomSection) {
        return fFavourites.Entries().value(sample).Latex;
    }
    const bool symbols = fCatalogue.Sections().value(fSection).Symbols;
    return SampleLatex(fCatalogue.Sample(symbols, sample), keepStar, fColourWord);
}

void TfrmInsEquation::LayoutGrid()
{
    const QList<TMathSampleRange> ranges = GroupRanges();
    QStringList samples;
    for (const TMathSampleRange &range : ranges) {
        for (int sample = range.First; sample <= range.Last; ++sample) {
            samples.append(SampleText(sample, false));
        }
    }
    // The renderer keeps what it drew, so measuring a group again costs little.
    const QFont font = grdSample->MathFont();
    const QSize largest = MeasureSamples(samples, [&font](const QString &latex, QSize &size) {
        TEquationRenderer::TMetrics metrics;
        if (!TEquationRenderer::Shared().Measure(latex, font, metrics)) {
            return false;
        }
        size = QSize(qCeil(metrics.Width), qCeil(metrics.Height + metrics.Depth));
        return true;
    });
    const qreal dpi = screen() ? screen()->logicalDotsPerInch() : 96.0;
    const int margin = qRound(5 * dpi / 96.0);
    const TSampleGridGeometry geometry
        = SampleGridGeometry(ranges, grdSample->viewport()->size(), largest, margin,
                             grdSample->verticalScrollBar()->sizeHint().width());
    TSampleGridLayout layout;
    layout.Layout(ranges, geometry.Columns);
    grdSample->SetSamples(
        layout, [this](int sample) { return SampleText(sample, false); }, geometry.VisibleRows);
}

QString TfrmInsEquation::CurrentSampleName() const
{
    const int sample = grdSample->CurrentSample();
    if (sample < 0) {
        return QString();
    }
    if (fCustomSection) {
        return fFavourites.Entries().value(sample).Name;
    }
    const bool symbols = fCatalogue.Sections().value(fSection).Symbols;
    return GetLocalizedText(fCatalogue.SampleNameKey(symbols, sample));
}

void TfrmInsEquation::GridSelectCell(int col, int row)
{
    const int sample = grdSample->Layout().SampleAt(row, col);
    if (sample < 0) {
        return;
    }
    if (fCustomSection) {
        grdSample->SetCaption(fFavourites.Entries().value(sample).Name);
        return;
    }
    const bool symbols = fCatalogue.Sections().value(fSection).Symbols;
    grdSample->SetCaption(GetLocalizedText(fCatalogue.SampleNameKey(symbols, sample)));
}

void TfrmInsEquation::grdSampleEnter()
{
    grdSample->SetCaption(QStringLiteral("%1 %2")
                              .arg(StripAccelerator(lblGrid->text()), CurrentSampleName())
                              .trimmed());
}

bool TfrmInsEquation::grdSampleKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    if (key != Qt::Key_Delete || modifiers != Qt::ControlModifier) {
        return false;
    }
    const int sample = grdSample->CurrentSample();
    if (fCustomSection && sample >= 0 && fGroup >= 0 && fGroup < fFavourites.Groups().size()
        && fFavourites.Groups().at(fGroup).User) {
        fFavourites.DeleteEntry(fFavourites.Entries().at(sample).Name);
        FillFavourites();
    }
    return true;
}

void TfrmInsEquation::SearchPanelSelected()
{
    const int id = srchPanel->SelectedID();
    if (id < 0) {
        return;
    }
    if (id < TMathCatalogue::FirstFavouriteSearchId) {
        InsertSample(SampleLatex(fCatalogue.SearchSample(id), true, fColourWord));
        return;
    }
    InsertSample(
        SampleLatex(fFavourites.Entries().value(id - TMathCatalogue::FirstFavouriteSearchId).Latex,
                    true, fColourWord));
}

void TfrmInsEquation::InsertSample(const QString &sample)
{
    const TSampleInsertion insertion = SampleInsertion(sample);
    QTextCursor cursor = txtExpression->textCursor();
    const int start = cursor.selectionStart();
    cursor.insertText(insertion.Text);
    if (insertion.SelStart >= 0) {
        cursor.setPosition(start + insertion.SelStart);
        cursor.setPosition(start + insertion.SelStart + insertion.SelLength,
                           QTextCursor::KeepAnchor);
    }
    txtExpression->setTextCursor(cursor);
    txtExpression->setFocus();
}

void TfrmInsEquation::btnSaveToFavClick()
{
    const QString latex = Expression();
    if (!fEquation.IsCorrectLatex(EquationSingleLine(latex))) {
        btnCheckClick();
        return;
    }
    const QString name = edtFormularName->text();
    const TMathFavourites::TSaveResult result = fFavourites.SaveEntry(
        name, latex, [this](const QString &stored) {
            return Confirm(GetLocalizedText(
                "tvam_msg_KeyExists", "A favorite named %s exists already. Replace it?", {stored}));
        });
    if (result == TMathFavourites::srSaved) {
        FillFavourites();
    }
}

bool TfrmInsEquation::Confirm(const QString &text)
{
    if (fConfirm) {
        return fConfirm(text);
    }
    return QMessageBox::question(this, GetLocalizedText("tvam_msg_Confirm", "Confirm"), text,
                                 QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

void TfrmInsEquation::btnClearClick()
{
    txtExpression->clear();
    txtExpression->setFocus();
}

void TfrmInsEquation::btnCheckClick()
{
    const QString text = EquationSingleLine(Expression());
    int code = 0;
    QString error;
    int position = 0;
    if (!text.trimmed().isEmpty() && fEquation.FromLatex(text, code, error, position)) {
        ShowMessage(QMessageBox::Information, GetLocalizedText("tvam_inseq_CheckTitle", "Check"),
                    GetLocalizedText("tvam_inseq_CheckPassed", "The expression is correct."));
        return;
    }
    QTextCursor cursor = txtExpression->textCursor();
    cursor.setPosition(std::clamp<int>(position, 0, int(Expression().size())));
    txtExpression->setTextCursor(cursor);
    txtExpression->setFocus();
    if (!error.isEmpty()) {
        ShowMessage(QMessageBox::Warning, GetLocalizedText("tvam_inseq_WarningTitle", "Warning"),
                    error);
    }
}

void TfrmInsEquation::btnExportClick()
{
    int filter = efkLatex;
    const QString chosen = ChooseFile(true, filter);
    if (chosen.isEmpty()) {
        return;
    }
    const TEquationFileKind kind = filter == efkMathML ? efkMathML : efkLatex;
    const QString name = EquationExportFileName(chosen, kind);
    TMathEquation equation;
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(EquationExportBytes(equation, EquationSingleLine(Expression()), kind)) < 0) {
        ShowMessage(QMessageBox::Critical, GetLocalizedText("tvam_inseq_ErrorTitle", "Error"),
                    file.errorString());
    }
}

void TfrmInsEquation::btnImportClick()
{
    int filter = efkLatex;
    const QString chosen = ChooseFile(false, filter);
    if (chosen.isEmpty()) {
        return;
    }
    QFile file(chosen);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMessage(QMessageBox::Critical, GetLocalizedText("tvam_inseq_ErrorTitle", "Error"),
                    file.errorString());
        return;
    }
    TMathEquation equation;
    txtExpression->setPlainText(
        EquationImportText(equation, file.readAll(), filter == efkMathML ? efkMathML : efkLatex));
}

void TfrmInsEquation::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The user starts by writing the expression.
    activateWindow();
    txtExpression->setFocus();
}

bool TfrmInsEquation::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)
        && watched->isWidgetType() && isAncestorOf(static_cast<QWidget *>(watched))
        && pagExpression->currentIndex() == 0) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() == Qt::AltModifier
            && (key->key() == Qt::Key_S || key->key() == Qt::Key_D)) {
            event->accept();
            if (event->type() == QEvent::KeyPress) {
                const int page = key->key() == Qt::Key_D ? 1 : 0;
                if (pagSearch->currentIndex() == page) {
                    emit pagSearch->currentChanged(page);
                } else {
                    pagSearch->setCurrentIndex(page);
                }
            }
            return true;
        }
    }
    if (watched == grdSample && event->type() == QEvent::Resize && isVisible()) {
        const int sample = grdSample->CurrentSample();
        LayoutGrid();
        const TGridCell cell = grdSample->Layout().CellOf(sample);
        grdSample->MoveTo(cell.Row >= 0 ? cell : TGridCell{0, 0});
    }
    if (watched == txtExpression && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (btnOk->isEnabled()) {
                btnOk->click();
            }
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            btnCancel->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmInsEquation::ShowMessage(QMessageBox::Icon icon, const QString &title, const QString &text)
{
    if (fMessage) {
        fMessage(icon, title, text);
        return;
    }
    QMessageBox box(icon, title, text, QMessageBox::Ok, this);
    box.exec();
}

QString TfrmInsEquation::ChooseFile(bool save, int &filterIndex)
{
    if (fFile) {
        return fFile(save, filterIndex);
    }
    QFileDialog dialog(
        this, save ? GetLocalizedText("tvam_matheditordlg_ExportTitle", "Export equation")
                   : GetLocalizedText("tvam_matheditordlg_ImportTitle", "Import equation"));
    dialog.setNameFilters(FileFilter().split(QStringLiteral(";;")));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return QString();
    }
    filterIndex = int(dialog.nameFilters().indexOf(dialog.selectedNameFilter()));
    return dialog.selectedFiles().constFirst();
}
