#include "dialogs/format/InsSymbolState.h"

#include "dialogs/format/UnicodeBlocks.h"
#include "platform/os/CodePage.h"

#include <algorithm>

void TInsSymbolState::Init(char32_t code, const QString &fontName, bool symbolFont)
{
    fCharset = 0;
    SetFont(fontName, symbolFont);
    if (symbolFont) {
        GoToSymbolFontCode(code);
    } else {
        GoTo(code);
    }
}

void TInsSymbolState::SetFont(const QString &name, bool symbolFont, bool keepBlock)
{
    fFontName = name;
    const int before = fCharset;
    fCharset = symbolFont ? 2 : 1;
    if (before == fCharset) {
        return;
    }
    if (before == 2) {
        fCategory = 0;
    }
    if (!keepBlock) {
        RefillBlocks();
    }
}

void TInsSymbolState::SelectCategory(int category)
{
    if (SymbolFont() || category < 0 || category >= kBlockCategoryCount) {
        return;
    }
    fCategory = category;
    RefillBlocks();
}

void TInsSymbolState::RefillBlocks()
{
    if (SymbolFont()) {
        fCategory = kAllCategory;
        fBlocks = {kAllBlocks};
        fBlockEntry = 0;
    } else {
        fBlocks = BlocksOfCategory(fCategory);
        fBlockEntry = std::max(0, int(fBlocks.indexOf(BlockCategory(fCategory).DefaultBlock)));
    }
    ApplyBlock();
}

void TInsSymbolState::SelectBlock(int entry)
{
    if (entry < 0 || entry >= fBlocks.size()) {
        return;
    }
    fBlockEntry = entry;
    ApplyBlock();
}

void TInsSymbolState::ApplyBlock()
{
    if (SymbolFont()) {
        fOffset = SymbolFirst;
        fEndPos = SymbolLast;
    } else {
        const TUnicodeBlock &block = UnicodeBlock(SelectedBlock());
        fOffset = block.First;
        fEndPos = block.Last;
    }
    SelectCell(std::min(fRow, RowCount() - 1), fCol);
}

char32_t TInsSymbolState::CellCode(int row, int col) const
{
    return char32_t(std::max(row, 0)) * Columns + fOffset + char32_t(std::max(col, 0));
}

void TInsSymbolState::SelectCell(int row, int col)
{
    fRow = std::clamp(row, 0, std::max(0, RowCount() - 1));
    fCol = std::clamp(col, 0, Columns - 1);
}

QString TInsSymbolState::CodeText() const
{
    if (!CanInsert()) {
        return QString();
    }
    return QStringLiteral("%1").arg(uint(SelectedCode()), 4, 16, QLatin1Char('0')).toUpper();
}

bool TInsSymbolState::IsCodeCharacter(QChar c)
{
    return c.isDigit() || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool TInsSymbolState::ParseCode(const QString &text, char32_t &code)
{
    bool ok = false;
    const uint value = text.trimmed().toUInt(&ok, 16);
    code = ok ? value : 0;
    return ok;
}

void TInsSymbolState::SelectCode(char32_t code)
{
    if (code < fOffset) {
        SelectCell(0, 0);
        return;
    }
    const char32_t index = code - fOffset;
    SelectCell(int(index / Columns), int(index % Columns));
}

void TInsSymbolState::GoTo(char32_t code)
{
    const int block = BlockOfCode(code);
    if (block != SelectedBlock()) {
        fCategory = UnicodeBlock(block).Category;
        fBlocks = BlocksOfCategory(fCategory);
        fBlockEntry = std::max(0, int(fBlocks.indexOf(block)));
        ApplyBlock();
    }
    SelectCode(code == 0 ? fOffset : code);
}

void TInsSymbolState::GoToSymbolFontCode(char32_t code)
{
    char32_t target = fOffset;
    if (code < 0x10000) {
        bool lossless = false;
        const QByteArray bytes = UnicodeToAnsi(QString(QChar(char16_t(code))), &lossless);
        if (lossless && !bytes.isEmpty()) {
            target = 0xF000 + uchar(bytes.at(0));
        }
    }
    SelectCode(target);
}

int TInsSymbolState::NextFont(const QStringList &families, int current, char32_t code,
                              const TSymbolFontTest &isSymbol, const TGlyphTest &hasGlyph)
{
    const int count = int(families.size());
    if (count == 0 || current < 0 || current >= count) {
        return -1;
    }
    const bool fromSymbol = isSymbol(families.at(current));
    for (int step = 1; step < count; ++step) {
        const int i = (current + step) % count;
        const QString &family = families.at(i);
        const bool symbol = isSymbol(family);
        if (fromSymbol ? symbol : (!symbol && hasGlyph(family, code))) {
            return i;
        }
    }
    return -1;
}
