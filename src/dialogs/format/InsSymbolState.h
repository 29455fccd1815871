#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// What the insert-symbol dialog shows and chooses: the font (a symbol font shows only its
// private-use page F020 to F0FF), the category and block of code points, the grid cell
// selected in the block and its code. Plain logic: no widgets; the font tests come in as
// functions, so any font set can stand in.
class TInsSymbolState
{
public:
    static constexpr int Columns = 28;
    static constexpr char32_t SymbolFirst = 0xF020;
    static constexpr char32_t SymbolLast = 0xF0FF;

    // Whether a family is a symbol font, and whether a family has a glyph for a code.
    using TSymbolFontTest = std::function<bool(const QString &family)>;
    using TGlyphTest = std::function<bool(const QString &family, char32_t code)>;

    // Selects the font and goes to the code: a symbol font takes the code's Windows-1252
    // byte on its private-use page, any other font goes to the block that holds the code.
    void Init(char32_t code, const QString &fontName, bool symbolFont);

    // ----- font
    const QString &FontName() const { return fFontName; }
    bool SymbolFont() const { return fCharset == 2; }
    // A change between a symbol font and another font refills the block list (leaving a
    // symbol font starts again at the category of scripts), unless keepBlock is set.
    void SetFont(const QString &name, bool symbolFont, bool keepBlock = false);

    // ----- category and block; both lists are disabled with a symbol font
    bool ListsEnabled() const { return !SymbolFont(); }
    int Category() const { return fCategory; }
    // Lists the blocks of the category and selects its default block.
    void SelectCategory(int category);
    // Table indexes of the listed blocks, and the selected entry (an index into them).
    const QList<int> &Blocks() const { return fBlocks; }
    int BlockEntry() const { return fBlockEntry; }
    int SelectedBlock() const { return fBlocks.value(fBlockEntry, -1); }
    void SelectBlock(int entry);

    // ----- the grid: cell (row, col) stands for row * Columns + Offset() + col
    char32_t Offset() const { return fOffset; }
    char32_t EndPos() const { return fEndPos; }
    int RowCount() const { return int((fEndPos - fOffset + 1 + Columns - 1) / Columns); }
    char32_t CellCode(int row, int col) const;
    bool InRange(char32_t code) const { return code >= fOffset && code <= fEndPos; }
    int Row() const { return fRow; }
    int Col() const { return fCol; }
    void SelectCell(int row, int col);
    // The code of the selected cell (negative rows and columns count as 0).
    char32_t SelectedCode() const { return CellCode(fRow, fCol); }
    // An empty cell after the block's end can be neither inserted nor searched for.
    bool CanInsert() const { return InRange(SelectedCode()); }
    // The selected code in upper-case hexadecimal of at least four digits; empty beyond the
    // range.
    QString CodeText() const;

    // ----- going to a code
    // The code box takes hexadecimal digits only.
    static bool IsCodeCharacter(QChar c);
    // False when the text is no hexadecimal number (the code is then 0).
    static bool ParseCode(const QString &text, char32_t &code);
    // Selects the block of the code under its category, and the code's cell; 0 selects the
    // first cell of "All".
    void GoTo(char32_t code);
    // With a symbol font: the code's Windows-1252 byte on the private-use page; codes that
    // have none select the first cell.
    void GoToSymbolFontCode(char32_t code);

    // The next family after `current` (cyclically) that can show the code: from a symbol font
    // the next symbol font, else the next other font that has a glyph for it. -1 when none.
    static int NextFont(const QStringList &families, int current, char32_t code,
                        const TSymbolFontTest &isSymbol, const TGlyphTest &hasGlyph);

private:
    void RefillBlocks();
    void ApplyBlock();
    void SelectCode(char32_t code);

    QString fFontName;
    int fCharset = 0; // 0 before a font is chosen, 1 a text font, 2 a symbol font
    int fCategory = 0;
    QList<int> fBlocks;
    int fBlockEntry = -1;
    char32_t fOffset = 32;
    char32_t fEndPos = 0x10FFFF;
    int fRow = 0;
    int fCol = 0;
};
