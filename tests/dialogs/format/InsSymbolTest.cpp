/*
 * Checks the table of Unicode blocks row by row, then the state behind the symbol dialog, then the
 * dialog itself with typed keys. The state turns a code into a block, a category and a grid cell,
 * and turns a chosen cell back into a code. Symbol fonts take a second path, with one fixed page
 * and the lists switched off. The table tests pin row numbers that the state tests use again, such
 * as row 19, so inserting a row affects both.
 */
#include "common/QtPrinters.h"
#include "dialogs/format/DlgInsSymbol.h"
#include "dialogs/format/UnicodeBlocks.h"

#include <QComboBox>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Unicode's blocks by name: first and last code point.
QHash<QString, std::pair<char32_t, char32_t>> ReadBlocksFile()
{
    // Stays empty when the file cannot be opened; the caller asserts on that, so a machine without
    // the file fails with a clear message.
    QHash<QString, std::pair<char32_t, char32_t>> blocks;
    QFile file(QStringLiteral("/usr/share/unicode/Blocks.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return blocks;
    }
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // Blank lines and # lines have no semicolon, so at(1) below would be out of range for
        // them.
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        // A line such as "0080..00FF; Latin-1 Supplement" gives the name with the pair 0x80 and
        // 0xFF; the numbers are hexadecimal without a prefix.
        const QStringList rangeAndName = line.split(u';');
        const QStringList range = rangeAndName.at(0).split(QStringLiteral(".."));
        blocks.insert(rangeAndName.at(1).trimmed(),
                      {range.at(0).toUInt(nullptr, 16), range.at(1).toUInt(nullptr, 16)});
    }
    return blocks;
}

// Finds the first row with exactly this name, or gives -1. Leading blanks count: row 19 is "
// Latin-1 Supplement" and is not found without its blank.
int RowNamed(const char *name)
{
    for (int i = 0; i < kUnicodeBlockCount; ++i) {
        if (QLatin1String(UnicodeBlock(i).Name) == QLatin1String(name)) {
            return i;
        }
    }
    return -1;
}

} // namespace

TEST(UnicodeBlocks, EveryRowHasTheRangeOfItsUnicodeBlock)
{
    const auto blocks = ReadBlocksFile();
    ASSERT_FALSE(blocks.isEmpty()) << "unicode-data is not installed";
    // Two rows name their block in words of the code charts' index.
    const QHash<QString, QString> indexNames{
        {QStringLiteral("Latin-1"), QStringLiteral("Latin-1 Supplement")},
        {QStringLiteral("CJK Radicals / Kangxi Radicals"), QStringLiteral("Kangxi Radicals")}};
    for (int i = 0; i < kAllBlocks; ++i) {
        const TUnicodeBlock &row = UnicodeBlock(i);
        // Some names start with a blank in the table, which the block list does not have.
        QString name = QString::fromUtf8(row.Name).trimmed();
        // A row for part of a block names the block after " @ ". " Yen, Pound and Cent @ Latin-1"
        // is cut to "Latin-1", which the map below turns into "Latin-1 Supplement", so the row
        // must carry the range of that whole block.
        if (const int at = int(name.indexOf(QStringLiteral(" @ "))); at >= 0) {
            name = name.mid(at + 3);
        }
        name = indexNames.value(name, name);
        ASSERT_TRUE(blocks.contains(name)) << i << " " << row.Name;
        const auto [first, last] = blocks.value(name);
        // Basic Latin starts at the space, 0x20, because the control characters before it have
        // nothing to show.
        EXPECT_EQ(row.First, name == QLatin1String("Basic Latin") ? 0x20 : first) << row.Name;
        EXPECT_EQ(row.Last, last) << row.Name;
    }
    // The row at kAllBlocks is no single block but spans everything from the space to the last
    // code point, which is why the loop stops before it.
    EXPECT_EQ(UnicodeBlock(kAllBlocks).First, 0x20u);
    EXPECT_EQ(UnicodeBlock(kAllBlocks).Last, 0x10FFFFu);
}

TEST(UnicodeBlocks, RowsFollowTheirCategoriesInTableOrder)
{
    // The first row of each category; a category's rows run up to the next one's first.
    const std::pair<int, int> firsts[]
        = {{0, 1},    {44, 2},   {47, 3},   {52, 4},   {71, 5},   {99, 6},   {108, 7},  {150, 8},
           {165, 9},  {176, 10}, {211, 11}, {217, 12}, {219, 14}, {226, 15}, {236, 16}, {245, 17},
           {248, 18}, {258, 19}, {279, 20}, {286, 21}, {301, 22}, {306, 23}, {309, 24}};
    // Index into firsts of the category the current row belongs to. It moves on when the row
    // reaches the next entry's first row, so rows 0 to 43 expect category 1 and row 44 expects 2.
    // No row carries category 13.
    int next = 0;
    for (int i = 0; i < kUnicodeBlockCount; ++i) {
        if (next + 1 < int(std::size(firsts)) && i == firsts[next + 1].first) {
            ++next;
        }
        EXPECT_EQ(UnicodeBlock(i).Category, firsts[next].second) << i;
    }
    EXPECT_EQ(QLatin1String(UnicodeBlock(19).Name), QLatin1String(" Latin-1 Supplement"));
    EXPECT_EQ(QLatin1String(UnicodeBlock(290).Name),
              QLatin1String(" Yen, Pound and Cent @ Latin-1"));
    EXPECT_EQ(QLatin1String(UnicodeBlock(308).Name),
              QLatin1String("Supplementary Private Use Area-B"));
}

TEST(InsSymbolState, GoingToACodeSelectsItsBlockCategoryAndCell)
{
    TInsSymbolState state;
    state.Init(0x20AC, QStringLiteral("Text"), false);
    EXPECT_EQ(QLatin1String(UnicodeBlock(state.SelectedBlock()).Name),
              QLatin1String("Currency Symbols"));
    EXPECT_EQ(state.Category(), UnicodeBlock(RowNamed("Currency Symbols")).Category);
    EXPECT_EQ(state.SelectedCode(), 0x20ACu);
    EXPECT_EQ(state.CodeText(), QStringLiteral("20AC"));

    // Codes above U+FFFF come back whole.
    state.GoTo(0x1F600);
    EXPECT_EQ(QLatin1String(UnicodeBlock(state.SelectedBlock()).Name), QLatin1String("Emoticons"));
    EXPECT_EQ(state.SelectedCode(), 0x1F600u);
    EXPECT_EQ(state.CodeText(), QStringLiteral("1F600"));

    // Scripts lists the blocks of every script heading and starts on Latin-1 Supplement.
    state.SelectCategory(0);
    // 219 is also the number of rows ahead of category 14 in the table, that is, all rows of
    // categories 1 to 12.
    EXPECT_EQ(state.Blocks().size(), 219);
    EXPECT_EQ(state.SelectedBlock(), 19);
    EXPECT_EQ(state.Offset(), 0x80u);
}

TEST(InsSymbolState, TheShortLastRowOfABlockHasNoCharacters)
{
    TInsSymbolState state;
    state.Init(0x0530, QStringLiteral("Text"), false); // Armenian: 96 code points
    ASSERT_EQ(state.RowCount(), 4);
    // A grid row holds 28 cells. 96 = 3 * 28 + 12, so the fourth row ends at column 11, and 0x0530
    // + 3 * 28 + 11 = 0x058F. Column 12 is the first cell past the block.
    state.SelectCell(3, 11);
    EXPECT_EQ(state.SelectedCode(), 0x058Fu);
    EXPECT_TRUE(state.CanInsert());
    state.SelectCell(3, 12);
    EXPECT_FALSE(state.CanInsert());
    EXPECT_TRUE(state.CodeText().isEmpty());
}

TEST(InsSymbolState, ASymbolFontShowsItsPrivatePageWithoutLists)
{
    TInsSymbolState state;
    // The last argument marks a symbol font. Its characters sit in the private page from 0xF020 to
    // 0xF0FF, so the code 0x41 selects 0xF000 + 0x41 = 0xF041.
    state.Init(0x41, QStringLiteral("Symbols"), true);
    EXPECT_FALSE(state.ListsEnabled());
    EXPECT_EQ(state.Category(), kAllCategory);
    EXPECT_EQ(state.Blocks(), QList<int>{kAllBlocks});
    EXPECT_EQ(state.Offset(), 0xF020u);
    EXPECT_EQ(state.EndPos(), 0xF0FFu);
    EXPECT_EQ(state.SelectedCode(), 0xF041u);
    // The euro sign is byte 0x80 of Windows-1252; a code the page lacks gives the first cell.
    state.GoToSymbolFontCode(0x20AC);
    EXPECT_EQ(state.SelectedCode(), 0xF080u);
    state.GoToSymbolFontCode(0x0416);
    EXPECT_EQ(state.SelectedCode(), 0xF020u);

    // Back to a text font: the lists return, on the scripts.
    state.SetFont(QStringLiteral("Text"), false);
    EXPECT_TRUE(state.ListsEnabled());
    EXPECT_EQ(state.Category(), 0);
    EXPECT_EQ(state.SelectedBlock(), 19);
}

TEST(InsSymbolState, NextFontFindsTheNextFontOfTheSameKindWithTheGlyph)
{
    const QStringList families{QStringLiteral("A"), QStringLiteral("Sym1"), QStringLiteral("B"),
                               QStringLiteral("C"), QStringLiteral("Sym2")};
    const auto isSymbol = [](const QString &f) { return f.startsWith(QLatin1String("Sym")); };
    // False for both symbol fonts too, which lets the third check below show that the glyph test
    // does not rule them out.
    const auto hasGlyph = [](const QString &f, char32_t) {
        return f == QLatin1String("A") || f == QLatin1String("C");
    };
    // From A the search passes Sym1 for its kind and B for the lacking glyph, and stops at C. From
    // C it passes Sym2 and wraps round to A.
    EXPECT_EQ(TInsSymbolState::NextFont(families, 0, 0x41, isSymbol, hasGlyph), 3);
    EXPECT_EQ(TInsSymbolState::NextFont(families, 3, 0x41, isSymbol, hasGlyph), 0) << "cyclic";
    // Starting on a symbol font, only symbol fonts count, and Sym1 is taken although hasGlyph
    // refuses it.
    EXPECT_EQ(TInsSymbolState::NextFont(families, 4, 0x41, isSymbol, hasGlyph), 1);
    const auto none = [](const QString &, char32_t) { return false; };
    EXPECT_EQ(TInsSymbolState::NextFont(families, 0, 0x41, isSymbol, none), -1);
}

TEST(InsSymbolDialog, TheCodeBoxTakesHexDigitsAndEnterGoesToTheCode)
{
    TfrmInsSymbol dialog;
    dialog.Init(0x41, QString());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    dialog.edtSymbolCode->setFocus();
    dialog.edtSymbolCode->clear();
    // The digits typed in lower case come out in upper case.
    QTest::keyClicks(dialog.edtSymbolCode, QStringLiteral("20Gac"));
    EXPECT_EQ(dialog.edtSymbolCode->text(), QStringLiteral("20AC")) << "G is dropped";
    QTest::keyClick(dialog.edtSymbolCode, Qt::Key_Return);
    // Which font comes first depends on the machine. A symbol font shows its own page with the
    // lists disabled, so the checks on the block would not hold.
    if (dialog.State().SymbolFont()) {
        GTEST_SKIP() << "the first installed font is a symbol font";
    }
    EXPECT_EQ(dialog.cboBlock->currentText(), QStringLiteral("Currency Symbols"));
    EXPECT_TRUE(dialog.btnInsert->isEnabled());
    char32_t code = 0;
    QString font;
    dialog.GetInfo(code, font);
    EXPECT_EQ(code, 0x20ACu);
    // Currency Symbols starts at 0x20A0, and 0x20AC - 0x20A0 = 12 lies in the first row of the
    // grid.
    EXPECT_EQ(dialog.grdSymbols->currentIndex().column(), 12);
}
