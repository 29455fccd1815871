// The five style pages of the options dialog: text, font, list, table of contents, tables.

#include "options/DlgOptions.h"
#include "options/internal/OptionsWidgets.h"
#include "options/internal/StyleControls.h"
#include "settings/AppConfig.h"
#include "settings/RVALocalize.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The range is fixed before any value arrives, and QSpinBox clamps setValue() to it. With a range
// of 0 to 10, a setting of 12 is shown as 10, and 10 is what the store methods read back.
QSpinBox *MakeSpin(QWidget *parent, const char *name, int minimum, int maximum)
{
    auto *spin = MakeControl<QSpinBox>(parent, name);
    spin->setRange(minimum, maximum);
    return spin;
}

// A form row: the label (named `label`) and its control.
void AddRow(QFormLayout *form, QWidget *page, const char *label, QWidget *control)
{
    form->addRow(MakeLabel(page, label, control), control);
}

// Adding the first item to an empty combo box makes index 0 current, so a box built with items has
// a selection from the start. That happens before any handler is connected, so nothing runs
// because of it. Without items the box starts at index -1.
QComboBox *MakeCombo(QWidget *parent, const char *name, const QStringList &items = {})
{
    auto *combo = MakeControl<QComboBox>(parent, name);
    combo->addItems(items);
    return combo;
}

// Index -1 means no selection. Empty text goes there directly, and so does text that findText()
// cannot match. currentText() then returns an empty string, so an empty style name comes back
// empty when StoreStylePages() reads the box.
void SelectText(QComboBox *combo, const QString &text)
{
    combo->setCurrentIndex(text.isEmpty() ? -1 : combo->findText(text));
}

} // namespace

// Builds the controls of all five pages once and connects them; FillStylePages() needs them to
// exist. pagStyles must already hold pages 0 to 4 in the order text, font, list, contents, tables.
// The pages save in two ways: edits to text, font and list styles go into fStyles as they are made
// through the handlers connected here, while contents and tables stay in their controls until
// StoreStylePages() reads them. fStyles may still be null while the handlers are connected, so
// they test it.
void TfrmOptions::CreateStylePages()
{
    // Must come first, since every control below is recorded in this struct. The handlers capture
    // `this` and go through fStyleControls, because the local reference `c` ends with this method.
    fStyleControls = std::make_unique<TStyleControls>();
    TStyleControls &c = *fStyleControls;

    // Text styles
    QWidget *text = pagStyles->widget(0);
    c.lstHeadings = MakeControl<QListWidget>(text, "lstHeadings");
    c.spnFirstIndent = MakeSpin(text, "spnFirstIndent", 0, 10);
    c.spnListIndent = MakeSpin(text, "spnListIndent", 0, 10);
    c.spnLeftMargin = MakeSpin(text, "spnLeftMargin", 0, 10);
    c.spnRightMargin = MakeSpin(text, "spnRightMargin", 0, 10);
    c.spnSpaceBefore = MakeSpin(text, "spnSpaceBefore", 0, 3);
    c.spnSpaceAfter = MakeSpin(text, "spnSpaceAfter", 0, 3);
    c.edtOnTextTag = MakeDotEdit(text, "edtOnTextTag");
    c.edtOffTextTag = MakeDotEdit(text, "edtOffTextTag");
    // Created without a parent widget because it is nested in textLayout, which takes ownership in
    // addLayout(). A widget can have just one top-level layout, and for this page that is
    // textLayout.
    auto *textForm = new QFormLayout;
    AddRow(textForm, text, "lblFirstIndent", c.spnFirstIndent);
    // This row is written out instead of using AddRow() because the label pointer is needed to
    // hide the label together with its box.
    c.lblListIndent = MakeLabel(text, "lblListIndent", c.spnListIndent);
    textForm->addRow(c.lblListIndent, c.spnListIndent);
    // The hidden box still takes part in ShowHeading() and StoreHeading(). It carries ListIndent
    // through an edit of the other fields, so it has to be filled like the visible ones.
    c.lblListIndent->hide();
    c.spnListIndent->hide();
    AddRow(textForm, text, "lblLeftMargin", c.spnLeftMargin);
    AddRow(textForm, text, "lblRightMargin", c.spnRightMargin);
    AddRow(textForm, text, "lblSpaceBefore", c.spnSpaceBefore);
    AddRow(textForm, text, "lblSpaceAfter", c.spnSpaceAfter);
    AddRow(textForm, text, "lblOnTextTag", c.edtOnTextTag);
    AddRow(textForm, text, "lblOffTextTag", c.edtOffTextTag);
    auto *textLayout = new QHBoxLayout(text);
    auto *headings = new QVBoxLayout;
    headings->addWidget(MakeLabel(text, "lblHeadings", c.lstHeadings));
    headings->addWidget(c.lstHeadings);
    textLayout->addLayout(headings, 1);
    textLayout->addLayout(textForm, 1);
    // The heading being left needs no saving here: each edit has already been stored by the time
    // the row changes.
    connect(c.lstHeadings, &QListWidget::currentRowChanged, this, [this] { ShowHeading(); });
    for (QSpinBox *spin : {c.spnFirstIndent, c.spnListIndent, c.spnLeftMargin, c.spnRightMargin,
                           c.spnSpaceBefore, c.spnSpaceAfter}) {
        // valueChanged also fires when code calls setValue(), so StoreHeading() depends on
        // fShowingStyles to tell filling from editing.
        connect(spin, &QSpinBox::valueChanged, this, [this] { StoreHeading(); });
    }
    // textEdited fires for typing but not for setText(), so filling these boxes does not trigger a
    // store.
    for (QLineEdit *edit : {c.edtOnTextTag, c.edtOffTextTag}) {
        connect(edit, &QLineEdit::textEdited, this, [this] { StoreHeading(); });
    }

    // Font styles
    QWidget *font = pagStyles->widget(1);
    c.cboFontStyle = MakeCombo(font, "cboFontStyle");
    c.cboShowTags = MakeCombo(font, "cboShowTags");
    c.edtLetter = MakeDotEdit(font, "edtLetter");
    c.edtWord = MakeDotEdit(font, "edtWord");
    c.edtPhrase = MakeDotEdit(font, "edtPhrase");
    c.edtEnd = MakeDotEdit(font, "edtEnd");
    auto *fontForm = new QFormLayout(font);
    AddRow(fontForm, font, "lblFontStyle", c.cboFontStyle);
    AddRow(fontForm, font, "lblOnOff", c.cboShowTags);
    AddRow(fontForm, font, "lblLetter", c.edtLetter);
    AddRow(fontForm, font, "lblWord", c.edtWord);
    AddRow(fontForm, font, "lblPhrase", c.edtPhrase);
    AddRow(fontForm, font, "lblEnd", c.edtEnd);
    connect(c.cboFontStyle, &QComboBox::currentIndexChanged, this, [this] { ShowFontSymbol(); });
    // The order must match the `fields` array inside the handler, since the position in this list
    // is all that links a box to its member.
    const QList<QLineEdit *> symbolEdits{c.edtLetter, c.edtWord, c.edtPhrase, c.edtEnd};
    for (int field = 0; field < symbolEdits.size(); ++field) {
        QLineEdit *edit = symbolEdits.at(field);
        // `field` is captured by value, so each box keeps its own number after the loop has ended.
        // The symbol is looked up anew on each edit, because both the selected font style and the
        // model behind fStyles can change during the life of the dialog.
        connect(edit, &QLineEdit::textEdited, this, [this, field](const QString &dots) {
            TFontSymbol *symbol
                = fStyles ? fStyles->FontSymbol(fStyleControls->cboFontStyle->currentIndex())
                          : nullptr;
            if (!symbol || fShowingStyles) {
                return;
            }
            // Typing in edtPhrase arrives with field 2 and so writes symbol->Phrase; edtEnd has
            // field 3 and writes symbol->Symbol.
            QString *fields[] = {&symbol->Letter, &symbol->Word, &symbol->Phrase, &symbol->Symbol};
            *fields[field] = dots;
        });
    }
    // activated fires for a choice by the user, not for setCurrentIndex(). ShowFontSymbol() can
    // therefore set this box without writing ShowSymbol or replacing the help text.
    connect(c.cboShowTags, &QComboBox::activated, this, [this](int index) {
        TFontSymbol *symbol
            = fStyles ? fStyles->FontSymbol(fStyleControls->cboFontStyle->currentIndex()) : nullptr;
        if (symbol) {
            symbol->ShowSymbol = index;
        }
        // The two arrays run in parallel and are indexed by the combo box entry: entry 1 takes the
        // second key and the second text. A new entry needs a line in both, and a higher bound in
        // the test below.
        static const char *const keys[]
            = {"tvam_options_ShowTagH0", "tvam_options_ShowTagH1", "tvam_options_ShowTagH2"};
        static const char *const texts[]
            = {"Font symbols are never written", "Font symbols are written only in normal text",
               "Font symbols are written in normal text and headings"};
        // An index outside the arrays leaves the help text as it is, although ShowSymbol has
        // already been stored.
        if (index >= 0 && index < 3) {
            lblHelp->setText(
                GetLocalizedText(QLatin1String(keys[index]), QLatin1String(texts[index])));
        }
    });

    // List styles
    QWidget *list = pagStyles->widget(2);
    c.cboListType = MakeCombo(list, "cboListType");
    // BANA takes index 0. Index 1 is the value that enables grpCustomListStyle, here and in
    // ShowListType(), so the order of the entries matters.
    c.cboListStyle = MakeCombo(list, "cboListStyle", {QStringLiteral("BANA")});
    c.chkInsBlankLineBefore = MakeControl<QCheckBox>(list, "chkInsBlankLineBefore");
    c.chkInsBlankLineAfter = MakeControl<QCheckBox>(list, "chkInsBlankLineAfter");
    c.chkListKeepWithNext = MakeControl<QCheckBox>(list, "chkListKeepWithNext");
    c.grpCustomListStyle = MakeControl<QGroupBox>(list, "grpCustomListStyle");
    // The level controls are children of the group box, so enabling or disabling the group does
    // the same to all of them in one call.
    QWidget *group = c.grpCustomListStyle;
    c.cboListLevel = MakeCombo(group, "cboListLevel");
    // These maximums are starting values; AdjustListIndentLimits() replaces them according to the
    // line width.
    c.spnListFirstIndent = MakeSpin(group, "spnListFirstIndent", 0, 38);
    c.spnListLeftIndent = MakeSpin(group, "spnListLeftIndent", 0, 38);
    c.spnListRightIndent = MakeSpin(group, "spnListRightIndent", 0, 39);
    c.edtListBeginSymbol = MakeDotEdit(group, "edtListBeginSymbol");
    c.edtListEndSymbol = MakeDotEdit(group, "edtListEndSymbol");
    auto *groupForm = new QFormLayout(group);
    AddRow(groupForm, group, "lblListLevel", c.cboListLevel);
    AddRow(groupForm, group, "lblListFirstIndent", c.spnListFirstIndent);
    AddRow(groupForm, group, "lblListLeftIndent", c.spnListLeftIndent);
    AddRow(groupForm, group, "lblListRightIndent", c.spnListRightIndent);
    AddRow(groupForm, group, "lblListBeginSymbol", c.edtListBeginSymbol);
    AddRow(groupForm, group, "lblListEndSymbol", c.edtListEndSymbol);
    auto *listForm = new QFormLayout(list);
    AddRow(listForm, list, "lblListType", c.cboListType);
    AddRow(listForm, list, "lblListStyle", c.cboListStyle);
    listForm->addRow(c.chkInsBlankLineBefore);
    listForm->addRow(c.chkInsBlankLineAfter);
    listForm->addRow(c.chkListKeepWithNext);
    listForm->addRow(c.grpCustomListStyle);
    connect(c.cboListType, &QComboBox::currentIndexChanged, this, [this] { ShowListType(); });
    // Reacts to a choice by the user alone, so ShowListType() can select the stored style without
    // writing it back to the model.
    connect(c.cboListStyle, &QComboBox::activated, this, [this](int style) {
        if (!fStyles) {
            return;
        }
        fStyles->SetListStyle(fStyleControls->cboListType->currentIndex(), style);
        fStyleControls->grpCustomListStyle->setEnabled(style == 1);
    });
    // clicked is not emitted by setChecked(), so showing a list type does not store anything.
    // Either box sends the state of both, because SetBlankLines() takes the pair.
    for (QCheckBox *box : {c.chkInsBlankLineBefore, c.chkInsBlankLineAfter}) {
        connect(box, &QCheckBox::clicked, this, [this] {
            if (fStyles && !fShowingStyles) {
                fStyles->SetBlankLines(fStyleControls->cboListType->currentIndex(),
                                       fStyleControls->chkInsBlankLineBefore->isChecked(),
                                       fStyleControls->chkInsBlankLineAfter->isChecked());
            }
        });
    }
    connect(c.cboListLevel, &QComboBox::currentIndexChanged, this, [this] { ShowListLevel(); });
    for (QSpinBox *spin : {c.spnListFirstIndent, c.spnListLeftIndent, c.spnListRightIndent}) {
        // StoreListLevel() may itself lower a maximum and so change a value, which fires this
        // signal again. The fShowingStyles flag ends that second call at once.
        connect(spin, &QSpinBox::valueChanged, this, [this] { StoreListLevel(); });
    }
    for (QLineEdit *edit : {c.edtListBeginSymbol, c.edtListEndSymbol}) {
        connect(edit, &QLineEdit::textEdited, this, [this] { StoreListLevel(); });
    }

    // Table of contents
    QWidget *toc = pagStyles->widget(3);
    c.cboPlaceTOC = MakeCombo(toc, "cboPlaceTOC");
    c.spnLevels = MakeSpin(toc, "spnLevels", 1, 10);
    c.chkShowPageNumbers = MakeControl<QCheckBox>(toc, "chkShowPageNumbers");
    c.cboTabLeader = MakeCombo(toc, "cboTabLeader");
    c.spnTOCFirstIndent = MakeSpin(toc, "spnTOCFirstIndent", 0, 10);
    c.spnTOCLeftIndent = MakeSpin(toc, "spnTOCLeftIndent", 0, 10);
    c.spnTOCRightIndent = MakeSpin(toc, "spnTOCRightIndent", 0, 10);
    c.spnTOCListIndent = MakeSpin(toc, "spnTOCListIndent", 0, 10);
    c.edtCenterText = MakeControl<QLineEdit>(toc, "edtCenterText");
    c.edtLeftText = MakeControl<QLineEdit>(toc, "edtLeftText");
    c.edtRightText = MakeControl<QLineEdit>(toc, "edtRightText");
    c.edtGuideDot = MakeDotEdit(toc, "edtGuideDot");
    c.edtPrintPrefix = MakeDotEdit(toc, "edtPrintPrefix");
    c.edtBraillePrefix = MakeDotEdit(toc, "edtBraillePrefix");
    c.chkPrintPageNumber = MakeControl<QCheckBox>(toc, "chkPrintPageNumber");
    // The contents controls were created as children of the page. Adding them to a form that
    // belongs to a group box makes them children of that box, so the group owns and shows them.
    auto *grpPrintToc = MakeControl<QGroupBox>(toc, "grpPrintToc");
    auto *printForm = new QFormLayout(grpPrintToc);
    AddRow(printForm, grpPrintToc, "lblPlaceTOC", c.cboPlaceTOC);
    AddRow(printForm, grpPrintToc, "lblLevels", c.spnLevels);
    printForm->addRow(c.chkShowPageNumbers);
    AddRow(printForm, grpPrintToc, "lblTabLeader", c.cboTabLeader);
    auto *grpBrailleToc = MakeControl<QGroupBox>(toc, "grpBrailleToc");
    auto *brailleForm = new QFormLayout(grpBrailleToc);
    AddRow(brailleForm, grpBrailleToc, "lblTOCFirstIndent", c.spnTOCFirstIndent);
    AddRow(brailleForm, grpBrailleToc, "lblTOCListIndent", c.spnTOCListIndent);
    AddRow(brailleForm, grpBrailleToc, "lblTOCLeftIndent", c.spnTOCLeftIndent);
    AddRow(brailleForm, grpBrailleToc, "lblTOCRightIndent", c.spnTOCRightIndent);
    AddRow(brailleForm, grpBrailleToc, "lblCenterText", c.edtCenterText);
    AddRow(brailleForm, grpBrailleToc, "lblLeftText", c.edtLeftText);
    AddRow(brailleForm, grpBrailleToc, "lblRightText", c.edtRightText);
    AddRow(brailleForm, grpBrailleToc, "lblGuideDot", c.edtGuideDot);
    AddRow(brailleForm, grpBrailleToc, "lblPrintPrefix", c.edtPrintPrefix);
    AddRow(brailleForm, grpBrailleToc, "lblBraillePrefix", c.edtBraillePrefix);
    brailleForm->addRow(c.chkPrintPageNumber);
    auto *tocLayout = new QVBoxLayout(toc);
    tocLayout->addWidget(grpPrintToc);
    tocLayout->addWidget(grpBrailleToc);

    // Tables
    QWidget *table = pagStyles->widget(4);
    c.cboTableType = MakeCombo(table, "cboTableType");
    // Holds one page per table type. The boxes for the lines, the blank cell and keep-with-next
    // sit outside it, so they stay visible for every type.
    c.pgeTableType = MakeControl<QStackedWidget>(table, "pgeTableType");
    c.edtTopLine = MakeDotEdit(table, "edtTopLine");
    c.edtMidLine = MakeDotEdit(table, "edtMidLine");
    c.edtBottomLine = MakeDotEdit(table, "edtBottomLine");
    c.edtBlankCellDot = MakeDotEdit(table, "edtBlankCellDot");
    c.chkKeepWithNext = MakeControl<QCheckBox>(table, "chkKeepWithNext");
    auto *rowPage = MakeControl<QWidget>(c.pgeTableType, "tabRowOnParagraph");
    auto *grpRowList = MakeControl<QGroupBox>(rowPage, "grpRowList");
    c.cboRowStyle = MakeCombo(grpRowList, "cboRowStyle");
    c.edtFirstCellDot = MakeDotEdit(grpRowList, "edtFirstCellDot");
    c.edtSecondCellDot = MakeDotEdit(grpRowList, "edtSecondCellDot");
    c.spnColumnSpaces = MakeSpin(grpRowList, "spnColumnSpaces", 0, 999);
    auto *rowForm = new QFormLayout(grpRowList);
    AddRow(rowForm, grpRowList, "lblRowStyle", c.cboRowStyle);
    AddRow(rowForm, grpRowList, "lblFirstCellDot", c.edtFirstCellDot);
    AddRow(rowForm, grpRowList, "lblSecondCellDot", c.edtSecondCellDot);
    AddRow(rowForm, grpRowList, "lblColumnSpaces", c.spnColumnSpaces);
    (new QVBoxLayout(rowPage))->addWidget(grpRowList);
    auto *cellPage = MakeControl<QWidget>(c.pgeTableType, "tabCellOnParagraph");
    auto *grpCellList = MakeControl<QGroupBox>(cellPage, "grpCellList");
    c.cboFirstCellStyle = MakeCombo(grpCellList, "cboFirstCellStyle");
    c.cboSecondCellStyle = MakeCombo(grpCellList, "cboSecondCellStyle");
    c.chkUseSecondStyle = MakeControl<QCheckBox>(grpCellList, "chkUseSecondStyle");
    c.chkHeaderRow = MakeControl<QCheckBox>(grpCellList, "chkHeaderRow");
    c.edtHeaderRowDot = MakeDotEdit(grpCellList, "edtHeaderRowDot");
    auto *cellForm = new QFormLayout(grpCellList);
    AddRow(cellForm, grpCellList, "lblFirstCellStyle", c.cboFirstCellStyle);
    AddRow(cellForm, grpCellList, "lblSecondCellStyle", c.cboSecondCellStyle);
    cellForm->addRow(c.chkUseSecondStyle);
    cellForm->addRow(c.chkHeaderRow);
    AddRow(cellForm, grpCellList, "lblHeaderRowDot", c.edtHeaderRowDot);
    (new QVBoxLayout(cellPage))->addWidget(grpCellList);
    auto *printPage = MakeControl<QWidget>(c.pgeTableType, "tabPrintTable");
    auto *grpPrintTable = MakeControl<QGroupBox>(printPage, "grpPrintTable");
    c.chkRowAsHeader = MakeControl<QCheckBox>(grpPrintTable, "chkRowAsHeader");
    c.edtHeaderLine = MakeDotEdit(grpPrintTable, "edtHeaderLine");
    c.edtColGuideDot = MakeDotEdit(grpPrintTable, "edtColGuideDot");
    c.spnColSpaces = MakeSpin(grpPrintTable, "spnColSpaces", 0, 999);
    auto *printTableForm = new QFormLayout(grpPrintTable);
    printTableForm->addRow(c.chkRowAsHeader);
    AddRow(printTableForm, grpPrintTable, "lblHeaderLine", c.edtHeaderLine);
    AddRow(printTableForm, grpPrintTable, "lblColGuideDot", c.edtColGuideDot);
    AddRow(printTableForm, grpPrintTable, "lblColSpaces", c.spnColSpaces);
    (new QVBoxLayout(printPage))->addWidget(grpPrintTable);
    // The order fixes the page numbers: 0 for rows, 1 for cells, 2 for the printed table. They
    // must match the entries of cboTableType, whose index is used directly as the page index.
    c.pgeTableType->addWidget(rowPage);
    c.pgeTableType->addWidget(cellPage);
    c.pgeTableType->addWidget(printPage);
    auto *tableForm = new QFormLayout(table);
    AddRow(tableForm, table, "lblTableType", c.cboTableType);
    AddRow(tableForm, table, "lblTopLine", c.edtTopLine);
    AddRow(tableForm, table, "lblMidLine", c.edtMidLine);
    AddRow(tableForm, table, "lblBottomLine", c.edtBottomLine);
    AddRow(tableForm, table, "lblBlankCellDot", c.edtBlankCellDot);
    tableForm->addRow(c.chkKeepWithNext);
    tableForm->addRow(c.pgeTableType);
    // An index of -1, as when the combo box is cleared, keeps the present page in view.
    connect(c.cboTableType, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) {
            fStyleControls->pgeTableType->setCurrentIndex(index);
        }
    });
}

// Loads a new model from dlgConfig and copies it into the controls. CreateStylePages() must have
// run before. The contents and tables pages are filled here directly; the other three are filled
// by selecting their first entry and letting the Show methods do the work.
void TfrmOptions::FillStylePages()
{
    TStyleControls &c = *fStyleControls;
    // Replacing the model destroys the former one along with edits not yet stored. Pointers to its
    // styles must not be kept across this call; the handlers look them up each time.
    fStyles = std::make_unique<TStylesPageModel>(*dlgConfig);
    fStyles->Load();
    fShowingStyles = true;

    // Tables
    const TTableOptions &table = fStyles->Table;
    // Cleared first so that a second fill does not list the styles twice. The names must be in
    // place before SelectText() runs below, since it searches these entries.
    for (QComboBox *combo : {c.cboRowStyle, c.cboFirstCellStyle, c.cboSecondCellStyle}) {
        combo->clear();
        combo->addItems(fStyles->LevelStyles);
    }
    // The clamp keeps the value within the three pages: 7 becomes 2 and -1 becomes 0.
    c.cboTableType->setCurrentIndex(std::clamp(table.TableType, 0, 2));
    // Set here as well because currentIndexChanged stays silent when the combo box already has
    // this index.
    c.pgeTableType->setCurrentIndex(std::clamp(table.TableType, 0, 2));
    c.edtTopLine->setText(table.TopLine);
    c.edtMidLine->setText(table.MidLine);
    c.edtBottomLine->setText(table.BottomLine);
    c.edtBlankCellDot->setText(table.BlankCellDot);
    c.chkKeepWithNext->setChecked(table.KeepWithNext);
    SelectText(c.cboRowStyle, table.RowListOptions.RowStyle);
    c.edtFirstCellDot->setText(table.RowListOptions.FirstCellDot);
    c.edtSecondCellDot->setText(table.RowListOptions.SecondCellDot);
    c.spnColumnSpaces->setValue(table.RowListOptions.ColumnSpaces);
    SelectText(c.cboFirstCellStyle, table.CellListOptions.FirstStyle);
    SelectText(c.cboSecondCellStyle, table.CellListOptions.SecondStyle);
    c.chkUseSecondStyle->setChecked(table.CellListOptions.UseSecondStyle);
    c.chkHeaderRow->setChecked(table.CellListOptions.HeaderRow);
    c.edtHeaderRowDot->setText(table.CellListOptions.HeaderRowDot);
    c.chkRowAsHeader->setChecked(table.PrintTableOptions.HeaderRow);
    c.edtHeaderLine->setText(table.PrintTableOptions.HeaderLine);
    c.edtColGuideDot->setText(table.PrintTableOptions.GuideDot);
    c.spnColSpaces->setValue(table.PrintTableOptions.ColumnSpaces);

    // Table of contents
    const TTOCOptions &toc = fStyles->Toc;
    // Limited to entries 0 to 2 in the same way as the table type.
    c.cboPlaceTOC->setCurrentIndex(std::clamp(toc.Position, 0, 2));
    c.spnLevels->setValue(toc.ShowLevels);
    c.chkShowPageNumbers->setChecked(toc.ShowPrintPage);
    c.cboTabLeader->setCurrentIndex(fStyles->TabLeader);
    c.spnTOCFirstIndent->setValue(toc.FirstIndent);
    c.spnTOCLeftIndent->setValue(toc.LeftIndent);
    c.spnTOCRightIndent->setValue(toc.RightIndent);
    c.spnTOCListIndent->setValue(toc.ListIndent);
    c.edtCenterText->setText(toc.TOCTitle);
    c.edtLeftText->setText(toc.LeftSubtitle);
    c.edtRightText->setText(toc.RightSubtitle);
    c.edtGuideDot->setText(toc.GuideDot);
    c.edtPrintPrefix->setText(toc.PrintPrefix);
    c.edtBraillePrefix->setText(toc.BraillePrefix);
    c.chkPrintPageNumber->setChecked(toc.ShowPrintNumberInBraille);

    // Text and font styles
    c.lstHeadings->clear();
    c.lstHeadings->addItems(fStyles->Headings);
    // Lowered before the first row is selected. From here on the Show methods raise and lower the
    // flag themselves.
    fShowingStyles = false;
    // The list has just been refilled, so selecting row 0 changes the current row and makes
    // ShowHeading() fill the text page.
    c.lstHeadings->setCurrentRow(0);
    c.cboFontStyle->setCurrentIndex(0);
    // Called directly because the combo box may already stand at index 0. Then no signal fires,
    // and the boxes would keep the values of the former model.
    ShowFontSymbol();

    // List styles: no setting stands behind keep-with-next; it starts ticked.
    c.chkListKeepWithNext->setChecked(true);
    c.cboListType->setCurrentIndex(0);
    // Needed for the same reason as the call for font symbols: selecting type 0 again emits
    // nothing.
    ShowListType();
}

// Fills the text page from the style of the selected heading. With no row selected, or no style of
// that name, all numbers become 0 and both texts empty.
void TfrmOptions::ShowHeading()
{
    TStyleControls &c = *fStyleControls;
    const QListWidgetItem *item = c.lstHeadings->currentItem();
    const TParaStyle *style = fStyles && item ? fStyles->Style(item->text()) : nullptr;
    // Each setValue() below can fire StoreHeading(), which writes all eight fields. Suppose the
    // boxes still show a left margin of 4 and the new style has a first line of 2 and a left
    // margin of 0: without the flag, setting the first line would write the old 4 into the new
    // style.
    fShowingStyles = true;
    c.spnFirstIndent->setValue(style ? style->FirstLine : 0);
    c.spnListIndent->setValue(style ? style->ListIndent : 0);
    c.spnLeftMargin->setValue(style ? style->LeftIndent : 0);
    c.spnRightMargin->setValue(style ? style->RightIndent : 0);
    c.spnSpaceBefore->setValue(style ? style->LineBefore : 0);
    c.spnSpaceAfter->setValue(style ? style->LineAfter : 0);
    c.edtOnTextTag->setText(style ? style->BeginSymbol : QString());
    c.edtOffTextTag->setText(style ? style->EndSymbol : QString());
    fShowingStyles = false;
}

// Any single edit writes all eight fields, so the boxes must all belong to the selected style at
// that moment; ShowHeading() sees to that. Nothing is stored while it is filling the boxes or when
// no style is found.
void TfrmOptions::StoreHeading()
{
    TStyleControls &c = *fStyleControls;
    const QListWidgetItem *item = c.lstHeadings->currentItem();
    TParaStyle *style = fStyles && item ? fStyles->Style(item->text()) : nullptr;
    if (fShowingStyles || !style) {
        return;
    }
    style->FirstLine = c.spnFirstIndent->value();
    style->ListIndent = c.spnListIndent->value();
    style->LeftIndent = c.spnLeftMargin->value();
    style->RightIndent = c.spnRightMargin->value();
    style->LineBefore = c.spnSpaceBefore->value();
    style->LineAfter = c.spnSpaceAfter->value();
    style->BeginSymbol = c.edtOnTextTag->text();
    style->EndSymbol = c.edtOffTextTag->text();
}

// Shows the dots of the selected font style, or empty boxes when FontSymbol() returns null.
void TfrmOptions::ShowFontSymbol()
{
    TStyleControls &c = *fStyleControls;
    const TFontSymbol *symbol
        = fStyles ? fStyles->FontSymbol(c.cboFontStyle->currentIndex()) : nullptr;
    fShowingStyles = true;
    c.edtLetter->setText(symbol ? symbol->Letter : QString());
    c.edtWord->setText(symbol ? symbol->Word : QString());
    c.edtPhrase->setText(symbol ? symbol->Phrase : QString());
    c.edtEnd->setText(symbol ? symbol->Symbol : QString());
    const int show = symbol ? symbol->ShowSymbol : 0;
    // A stored value with no matching entry is shown as entry 0. With three entries, a ShowSymbol
    // of 5 shows the first one, while the model keeps 5 until the user picks an entry.
    c.cboShowTags->setCurrentIndex(show >= 0 && show < c.cboShowTags->count() ? show : 0);
    fShowingStyles = false;
}

// Fills the list page for the selected type and then hands over to ShowListLevel() for the part
// that depends on the level. Without a selection, type 0 is used.
void TfrmOptions::ShowListType()
{
    TStyleControls &c = *fStyleControls;
    if (!fStyles) {
        return;
    }
    const int type = std::max(0, c.cboListType->currentIndex());
    const int style = fStyles->ListStyle(type);
    fShowingStyles = true;
    c.cboListStyle->setCurrentIndex(style);
    c.grpCustomListStyle->setEnabled(style == 1);
    // The two boxes stand for the whole type but are read from its first level. Any count above 0
    // ticks a box, so 2 looks the same as 1. When there is no such level they keep their state.
    if (const TParaStyle *first = fStyles->LevelStyle(type, 0)) {
        c.chkInsBlankLineBefore->setChecked(first->LineBefore > 0);
        c.chkInsBlankLineAfter->setChecked(first->LineAfter > 0);
    }
    // A level that is already selected is kept when the type changes; level 0 is chosen just when
    // there is none.
    if (c.cboListLevel->currentIndex() < 0) {
        c.cboListLevel->setCurrentIndex(0);
    }
    fShowingStyles = false;
    // Called directly because the level index often stays the same when the type changes, and then
    // its own signal does not fire.
    ShowListLevel();
}

// Shows one level of the selected list type. If no level is selected or no style is found, the
// controls are left untouched.
void TfrmOptions::ShowListLevel()
{
    TStyleControls &c = *fStyleControls;
    const TParaStyle *style = fStyles
                                  ? fStyles->LevelStyle(std::max(0, c.cboListType->currentIndex()),
                                                        c.cboListLevel->currentIndex())
                                  : nullptr;
    if (!style || c.cboListLevel->currentIndex() < 0) {
        return;
    }
    fShowingStyles = true;
    // The limits are worked out twice, and the order matters. This first call sets the maximums
    // for the first and left indents, so that their values are not cut to outdated limits. The
    // right limit depends on those two indents, so it is worked out again once they are set. If
    // the old right maximum were 5, a right indent of 8 set before the second call would be shown
    // as 5.
    AdjustListIndentLimits(spnPaperCPL ? spnPaperCPL->value() : 0);
    c.spnListFirstIndent->setValue(style->FirstLine);
    c.spnListLeftIndent->setValue(style->LeftIndent);
    AdjustListIndentLimits(spnPaperCPL ? spnPaperCPL->value() : 0);
    c.spnListRightIndent->setValue(style->RightIndent);
    c.edtListBeginSymbol->setText(style->BeginSymbol);
    c.edtListEndSymbol->setText(style->EndSymbol);
    fShowingStyles = false;
}

// Stores the level controls after each edit. The limits are brought up to date first, so that the
// values read below have already been pulled into range.
void TfrmOptions::StoreListLevel()
{
    TStyleControls &c = *fStyleControls;
    if (fShowingStyles || !fStyles || c.cboListLevel->currentIndex() < 0) {
        return;
    }
    // Lowering a maximum can change a value and fire valueChanged, which would enter this method
    // again. The flag makes that inner call return early, and it is lowered again before the
    // values are read.
    fShowingStyles = true;
    AdjustListIndentLimits(spnPaperCPL ? spnPaperCPL->value() : 0);
    fShowingStyles = false;
    TParaStyle *style = fStyles->LevelStyle(std::max(0, c.cboListType->currentIndex()),
                                            c.cboListLevel->currentIndex());
    if (!style) {
        return;
    }
    style->FirstLine = c.spnListFirstIndent->value();
    style->LeftIndent = c.spnListLeftIndent->value();
    style->RightIndent = c.spnListRightIndent->value();
    // A tick is stored as one blank line. These two go to the selected level, whereas a click on
    // the boxes themselves hands the pair to SetBlankLines() for the type.
    style->LineBefore = c.chkInsBlankLineBefore->isChecked() ? 1 : 0;
    style->LineAfter = c.chkInsBlankLineAfter->isChecked() ? 1 : 0;
    style->BeginSymbol = c.edtListBeginSymbol->text();
    style->EndSymbol = c.edtListEndSymbol->text();
}

// Sets the maximums of the three indent boxes from the line width. It returns at once if the
// controls or the model do not exist yet. It does not raise fShowingStyles itself, so a caller
// that wants no store while values are cut must raise it, as ShowListLevel() and StoreListLevel()
// do. Without fEmbosser, the given cell count is replaced by 0 before Cells() works out the width.
void TfrmOptions::AdjustListIndentLimits(int cells)
{
    if (!fStyleControls || !fStyles) {
        return;
    }
    TStyleControls &c = *fStyleControls;
    // The spin boxes pull their values into the new ranges themselves.
    const int width = fStyles->Cells(fEmbosser ? cells : 0);
    // Both indents are passed as 0, so the first and left maximums depend on the width and not on
    // what the boxes hold.
    TListIndentLimits limits = ListIndentLimits(width, 0, 0);
    c.spnListFirstIndent->setMaximum(limits.MaxFirst);
    c.spnListLeftIndent->setMaximum(limits.MaxLeft);
    // Read again after setMaximum(), since that may have lowered the first and left values. The
    // right limit must follow from the values now in the boxes.
    limits = ListIndentLimits(width, c.spnListFirstIndent->value(), c.spnListLeftIndent->value());
    c.spnListRightIndent->setMaximum(limits.MaxRight);
}

// Reads the contents and tables pages into the model and then stores the whole model.
// FillStylePages() must have run, because fStyles is used without a test. The text, font and list
// pages are not read here, as their handlers have already written each edit into the same model.
void TfrmOptions::StoreStylePages()
{
    TStyleControls &c = *fStyleControls;
    TTableOptions &table = fStyles->Table;
    // With no selection the index is -1, which is stored as 0. The contents position and the tab
    // leader below are treated alike.
    table.TableType = std::max(0, c.cboTableType->currentIndex());
    table.TopLine = c.edtTopLine->text();
    table.MidLine = c.edtMidLine->text();
    table.BottomLine = c.edtBottomLine->text();
    table.BlankCellDot = c.edtBlankCellDot->text();
    table.KeepWithNext = c.chkKeepWithNext->isChecked();
    // Style names are stored as text, not as an index, and a box without a selection gives an
    // empty name. SelectText() turns that back into no selection on the next fill.
    table.RowListOptions.RowStyle = c.cboRowStyle->currentText();
    table.RowListOptions.FirstCellDot = c.edtFirstCellDot->text();
    table.RowListOptions.SecondCellDot = c.edtSecondCellDot->text();
    table.RowListOptions.ColumnSpaces = c.spnColumnSpaces->value();
    table.CellListOptions.FirstStyle = c.cboFirstCellStyle->currentText();
    table.CellListOptions.SecondStyle = c.cboSecondCellStyle->currentText();
    table.CellListOptions.UseSecondStyle = c.chkUseSecondStyle->isChecked();
    table.CellListOptions.HeaderRow = c.chkHeaderRow->isChecked();
    table.CellListOptions.HeaderRowDot = c.edtHeaderRowDot->text();
    table.PrintTableOptions.HeaderRow = c.chkRowAsHeader->isChecked();
    table.PrintTableOptions.HeaderLine = c.edtHeaderLine->text();
    table.PrintTableOptions.GuideDot = c.edtColGuideDot->text();
    table.PrintTableOptions.ColumnSpaces = c.spnColSpaces->value();

    TTOCOptions &toc = fStyles->Toc;
    toc.Position = std::max(0, c.cboPlaceTOC->currentIndex());
    toc.ShowLevels = c.spnLevels->value();
    toc.ShowPrintPage = c.chkShowPageNumbers->isChecked();
    fStyles->TabLeader = std::max(0, c.cboTabLeader->currentIndex());
    toc.FirstIndent = c.spnTOCFirstIndent->value();
    toc.LeftIndent = c.spnTOCLeftIndent->value();
    toc.RightIndent = c.spnTOCRightIndent->value();
    toc.ListIndent = c.spnTOCListIndent->value();
    toc.TOCTitle = c.edtCenterText->text();
    toc.LeftSubtitle = c.edtLeftText->text();
    toc.RightSubtitle = c.edtRightText->text();
    toc.GuideDot = c.edtGuideDot->text();
    toc.PrintPrefix = c.edtPrintPrefix->text();
    toc.BraillePrefix = c.edtBraillePrefix->text();
    toc.ShowPrintNumberInBraille = c.chkPrintPageNumber->isChecked();
    // Comes last, so that the values just copied are in the model when it is stored.
    fStyles->Store();
}
