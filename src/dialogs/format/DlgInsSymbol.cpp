#include "dialogs/format/DlgInsSymbol.h"

#include "dialogs/format/FormatControls.h"
#include "dialogs/format/UnicodeBlocks.h"
#include "settings/RVALocalize.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>

namespace {

constexpr int CellWidth = 32;
constexpr int CellHeight = 20;
constexpr int MagnifierMargin = 10;

QString CharacterText(char32_t code)
{
    return QString::fromUcs4(&code, 1);
}

// Hexadecimal digits, and the blank; any other key is dropped silently.
class THexValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        for (const QChar c : input) {
            if (!TInsSymbolState::IsCodeCharacter(c) && c != u' ') {
                return Invalid;
            }
        }
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

TSymbolGridModel::TSymbolGridModel(const TInsSymbolState &state, TGlyphCache &glyphs,
                                   QObject *parent)
    : QAbstractTableModel(parent)
    , fState(state)
    , fGlyphs(glyphs)
{}

int TSymbolGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : fState.RowCount();
}

int TSymbolGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : TInsSymbolState::Columns;
}

QVariant TSymbolGridModel::data(const QModelIndex &index, int role) const
{
    const char32_t code = fState.CellCode(index.row(), index.column());
    if (!fState.InRange(code)) {
        return QVariant();
    }
    const bool shown = fGlyphs.HasGlyph(fState.FontName(), code);
    switch (role) {
    case Qt::DisplayRole:
        return shown ? CharacterText(code) : QString();
    case Qt::AccessibleTextRole: {
        const QString hex = QStringLiteral("%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
        return shown ? QStringLiteral("%1 %2").arg(CharacterText(code), hex) : hex;
    }
    case Qt::FontRole:
        return QFont(fState.FontName());
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    default:
        return QVariant();
    }
}

void TSymbolGridModel::Reset()
{
    beginResetModel();
    endResetModel();
}

TfrmInsSymbol::TfrmInsSymbol(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmInsSymbol"));
    lblFont = MakeNamed<QLabel>(this, "lblFont");
    cboFont = MakeNamed<QComboBox>(this, "cboFont");
    lblCategory = MakeNamed<QLabel>(this, "lblCategory");
    cboCategory = MakeNamed<QComboBox>(this, "cboCategory");
    lblBlock = MakeNamed<QLabel>(this, "lblBlock");
    cboBlock = MakeNamed<QComboBox>(this, "cboBlock");
    grdSymbols = MakeNamed<QTableView>(this, "grdSymbols");
    lblSymbol = MakeNamed<QLabel>(this, "lblSymbol");
    edtSymbolCode = MakeNamed<QLineEdit>(this, "edtSymbolCode");
    btnGoToSymbol = MakeNamed<QPushButton>(this, "btnGoToSymbol");
    btnNextFont = MakeNamed<QPushButton>(this, "btnNextFont");
    btnInsert = MakeNamed<QPushButton>(this, "btnInsert");
    btnClose = MakeNamed<QPushButton>(this, "btnClose");

    cboFont->addItems(QFontDatabase::families());
    cboFont->setMaxVisibleItems(20);
    cboCategory->setMaxVisibleItems(40);
    cboBlock->setMaxVisibleItems(20);
    for (int c = 0; c < kBlockCategoryCount; ++c) {
        const TBlockCategory &category = BlockCategory(c);
        const QString name = GetLocalizedText(category.Key, category.English);
        cboCategory->addItem(category.SubHeading ? QStringLiteral("  ") + name : name);
    }

    fModel = new TSymbolGridModel(fState, fGlyphs, this);
    grdSymbols->setModel(fModel);
    grdSymbols->setSelectionMode(QAbstractItemView::SingleSelection);
    grdSymbols->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSymbols->setTabKeyNavigation(false);
    grdSymbols->horizontalHeader()->hide();
    grdSymbols->verticalHeader()->hide();
    grdSymbols->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdSymbols->horizontalHeader()->setDefaultSectionSize(CellWidth);
    grdSymbols->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grdSymbols->verticalHeader()->setDefaultSectionSize(CellHeight);
    grdSymbols->setMinimumSize(CellWidth * TInsSymbolState::Columns + 24, CellHeight * 8 + 4);
    grdSymbols->installEventFilter(this);

    zPanel = MakeNamed<QLabel>(grdSymbols->viewport(), "zPanel");
    zPanel->setAttribute(Qt::WA_TransparentForMouseEvents);
    zPanel->setAlignment(Qt::AlignCenter);
    zPanel->setAutoFillBackground(true);
    zPanel->setFrameShape(QFrame::Box);
    QPalette highlight = zPanel->palette();
    highlight.setColor(QPalette::Window, highlight.color(QPalette::Highlight));
    highlight.setColor(QPalette::WindowText, highlight.color(QPalette::HighlightedText));
    zPanel->setPalette(highlight);
    zPanel->hide();

    edtSymbolCode->setMaxLength(6);
    edtSymbolCode->setValidator(new THexValidator(edtSymbolCode));
    edtSymbolCode->installEventFilter(this);
    btnInsert->setDefault(true);

    auto *lists = new QGridLayout;
    lists->addWidget(lblFont, 0, 0);
    lists->addWidget(cboFont, 1, 0);
    lists->addWidget(lblCategory, 0, 1);
    lists->addWidget(cboCategory, 1, 1);
    lists->addWidget(lblBlock, 0, 2);
    lists->addWidget(cboBlock, 1, 2);
    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(lblSymbol);
    codeRow->addWidget(edtSymbolCode);
    codeRow->addWidget(btnGoToSymbol);
    codeRow->addWidget(btnNextFont);
    codeRow->addStretch(1);
    codeRow->addWidget(btnInsert);
    codeRow->addWidget(btnClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addWidget(grdSymbols, 1);
    layout->addLayout(codeRow);

    setWindowTitle(GetLocalizedText("rvam_is_Title", "Symbol"));
    lblFont->setText(GetLocalizedText("rvam_is_Font", "&Font:"));
    lblCategory->setText(GetLocalizedText("rvam_is_Category", "C&ategory:"));
    lblBlock->setText(GetLocalizedText("rvam_is_Block", "&Block:"));
    btnGoToSymbol->setText(GetLocalizedText("rvam_is_GoToChar", "&Go to"));
    btnNextFont->setText(GetLocalizedText("rvam_is_NextFont", "&Next font"));
    btnInsert->setText(GetLocalizedText("rvam_btn_Insert", "Insert"));
    btnClose->setText(GetLocalizedText("rvam_btn_Cancel", "Cancel"));
    BindLabel(lblFont, cboFont);
    BindLabel(lblCategory, cboCategory);
    BindLabel(lblBlock, cboBlock);
    BindLabel(lblSymbol, edtSymbolCode);
    ApplyLanguageDirection(this);

    connect(cboFont, &QComboBox::currentIndexChanged, this, [this] {
        if (!fFilling) {
            FontChosen();
        }
    });
    connect(cboCategory, &QComboBox::currentIndexChanged, this, [this](int category) {
        if (!fFilling) {
            fState.SelectCategory(category);
            ShowLists();
            ShowGrid();
        }
    });
    connect(cboBlock, &QComboBox::currentIndexChanged, this, [this](int entry) {
        if (!fFilling) {
            fState.SelectBlock(entry);
            ShowGrid();
        }
    });
    connect(grdSymbols->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (!fFilling && current.isValid()) {
                    fState.SelectCell(current.row(), current.column());
                    RefreshSelection();
                }
            });
    connect(grdSymbols, &QTableView::doubleClicked, this, [this] {
        if (fState.CanInsert()) {
            done(mrInsert);
        }
    });
    connect(edtSymbolCode, &QLineEdit::textChanged, this,
            [this](const QString &text) { btnGoToSymbol->setEnabled(!text.isEmpty()); });
    connect(btnGoToSymbol, &QPushButton::clicked, this, &TfrmInsSymbol::GoToSymbolClick);
    connect(btnNextFont, &QPushButton::clicked, this, &TfrmInsSymbol::NextFontClick);
    connect(btnInsert, &QPushButton::clicked, this, [this] {
        if (fState.CanInsert()) {
            done(mrInsert);
        }
    });
    connect(btnClose, &QPushButton::clicked, this, [this] { done(mrClose); });
    grdSymbols->setFocus();
}

void TfrmInsSymbol::Init(char32_t charCode, const QString &fontName)
{
    int index = cboFont->findText(fontName, Qt::MatchFixedString);
    if (index < 0) {
        // A font that is not installed is shown by the family that stands in for it.
        index = std::max(
            0, cboFont->findText(QFontInfo(QFont(fontName)).family(), Qt::MatchFixedString));
    }
    fFilling = true;
    cboFont->setCurrentIndex(index);
    fFilling = false;
    const QString family = cboFont->currentText();
    fState.Init(charCode, family, IsSymbolFontFamily(family));
    ShowLists();
    ShowGrid();
}

void TfrmInsSymbol::GetInfo(char32_t &charCode, QString &fontName) const
{
    charCode = fState.SelectedCode();
    fontName = fState.FontName();
}

void TfrmInsSymbol::FontChosen()
{
    const QString family = cboFont->currentText();
    fState.SetFont(family, IsSymbolFontFamily(family), fKeepBlock);
    ShowLists();
    ShowGrid();
}

void TfrmInsSymbol::ShowLists()
{
    fFilling = true;
    cboCategory->setCurrentIndex(fState.Category());
    cboBlock->clear();
    for (const int block : fState.Blocks()) {
        cboBlock->addItem(QString::fromUtf8(UnicodeBlock(block).Name));
    }
    cboBlock->setCurrentIndex(fState.BlockEntry());
    cboCategory->setEnabled(fState.ListsEnabled());
    cboBlock->setEnabled(fState.ListsEnabled());
    fFilling = false;
}

void TfrmInsSymbol::ShowGrid()
{
    fFilling = true;
    fModel->Reset();
    grdSymbols->setAccessibleName(cboBlock->currentText().trimmed());
    grdSymbols->setCurrentIndex(fModel->index(fState.Row(), fState.Col()));
    fFilling = false;
    RefreshSelection();
}

void TfrmInsSymbol::RefreshSelection()
{
    const bool inRange = fState.CanInsert();
    lblSymbol->setText(inRange ? GetLocalizedText("rvam_is_CharCode", "&Character code:")
                               : GetLocalizedText("rvam_is_NoChar", "No character"));
    BindLabel(lblSymbol, edtSymbolCode);
    btnInsert->setEnabled(inRange);
    btnNextFont->setEnabled(inRange);
    edtSymbolCode->setText(fState.CodeText());
    const char32_t code = fState.SelectedCode();
    zPanel->setText(inRange && fGlyphs.HasGlyph(fState.FontName(), code) ? CharacterText(code)
                                                                         : QString());
    PlaceMagnifier();
}

void TfrmInsSymbol::PlaceMagnifier()
{
    const QRect cell = grdSymbols->visualRect(fModel->index(fState.Row(), fState.Col()));
    const int margin = MagnifierMargin * logicalDpiX() / 96;
    const QRect area = cell.adjusted(-margin, -margin, margin, margin);
    QFont font(fState.FontName());
    font.setPixelSize(std::max(8, area.height() - 10));
    zPanel->setFont(font);
    zPanel->setGeometry(area);
    zPanel->raise();
}

bool TfrmInsSymbol::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        // Enter inserts from the grid and goes to the typed code from the code box.
        const bool inCode = watched == edtSymbolCode;
        btnGoToSymbol->setDefault(inCode);
        btnInsert->setDefault(!inCode);
        if (watched == grdSymbols && zPanel->isHidden()) {
            zPanel->show();
            PlaceMagnifier();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmInsSymbol::GoToSymbolClick()
{
    char32_t code = 0;
    if (!TInsSymbolState::ParseCode(edtSymbolCode->text(), code)) {
        QApplication::beep();
    }
    if (code == 0) {
        return;
    }
    fState.GoTo(code);
    ShowLists();
    ShowGrid();
}

void TfrmInsSymbol::NextFontClick()
{
    if (!fState.SymbolFont()) {
        GoToSymbolClick();
    }
    const char32_t code = fState.SelectedCode();
    if (!fState.CanInsert() || fState.FontName().isEmpty()) {
        return;
    }
    QStringList families;
    for (int i = 0; i < cboFont->count(); ++i) {
        families.append(cboFont->itemText(i));
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int next = TInsSymbolState::NextFont(
        families, cboFont->currentIndex(), code, IsSymbolFontFamily,
        [this](const QString &family, char32_t c) { return fGlyphs.HasGlyph(family, c); });
    QApplication::restoreOverrideCursor();
    if (next < 0) {
        QMessageBox::critical(
            this, GetLocalizedText("rvam_is_FontNotFoundTitle", "Font not found"),
            GetLocalizedText("rvam_is_FontNotFound", "No other font has this character."));
        return;
    }
    fKeepBlock = true;
    cboFont->setCurrentIndex(next);
    fKeepBlock = false;
}
