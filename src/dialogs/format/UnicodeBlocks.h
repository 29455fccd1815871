#pragma once

#include <QList>

// The Unicode blocks the insert-symbol dialog offers, under the headings of the Unicode
// code charts' index, and the categories that group them.

struct TUnicodeBlock
{
    char32_t First;
    char32_t Last;
    int Category;     // index into the categories
    const char *Name; // Unicode's name; a leading blank marks a sub-block
};

// A category's name is a pack message (Key, with its English text). A main heading covers
// itself and the sub-headings after it; DefaultBlock is selected when it is chosen.
struct TBlockCategory
{
    const char *Key;
    const char *English;
    bool SubHeading;
    int DefaultBlock;
};

constexpr int kUnicodeBlockCount = 310;
constexpr int kAllBlocks = 309; // "All": 0020 to 10FFFF
constexpr int kBlockCategoryCount = 25;
constexpr int kAllCategory = 24;

// Out-of-range indexes give "All".
const TUnicodeBlock &UnicodeBlock(int index);
const TBlockCategory &BlockCategory(int index);

// The blocks listed for a category, in table order.
QList<int> BlocksOfCategory(int category);
// The first block that holds the code and is not part of another ("@" in its name); "All"
// for none and for 0.
int BlockOfCode(char32_t code);
