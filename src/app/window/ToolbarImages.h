#pragma once

#include <QIcon>
#include <QString>

// The program's own tool-bar icons, each drawn when it is first shown or asked for: one list
// of kToolbarImageCount entries by index, the index an action's or button's image refers to.
// Each icon has a normal and a disabled look (grey, partly transparent) at 16 and 32 pixels.
// Indexes without a drawing give a null icon.
inline constexpr int kToolbarImageCount = 148;

// Images the program refers to by number.
enum TToolbarImage {
    tiNew = 0,
    tiOpen = 1,
    tiSave = 2,
    tiSaveAs = 3,
    tiClose = 5,
    tiPrint = 6,
    tiPageSize = 10,
    tiBookmark = 13,
    tiInsertTable = 14,
    tiInsertImage = 15,
    tiInsertSymbol = 16,
    tiInsertHyperlink = 17,
    tiCut = 20,
    tiCopy = 21,
    tiPaste = 22,
    tiUndo = 23,
    tiRedo = 24,
    tiFontStyle = 28,
    tiPasteSpecial = 32,
    tiTextColor = 40,
    tiBackColor = 41,
    tiFontSetup = 43,
    tiBold = 44,
    tiItalic = 45,
    tiUnderline = 46,
    tiAlignLeft = 50,
    tiAlignCenter = 51,
    tiAlignRight = 52,
    tiJustify = 53,
    tiParagraphSettings = 57,
    tiParagraphColor = 58,
    tiBullets = 60,
    tiNumbering = 61,
    tiIndentDec = 62,
    tiIndentInc = 63,
    tiObjectPosition = 67,
    tiObjectSettings = 68,
    tiListSettings = 71,
    tiFind = 72,
    tiFindNext = 73,
    tiReplace = 75,
    tiBackgroundSettings = 81,
    tiFillColor = 83,
    tiTableToText = 86,
    tiTableSplitCells = 92,
    tiTableSettings = 94,
    tiSort = 120,
    tiLanguage = 125,
    tiObjectCaption = 132,
    tiPageNumber = 134,
    tiPageCount = 137,
    tiInsertFormula = 139,
    tiMusicalNote = 142,
    tiModified = 145,
    tiSaved = 146,
};

// The collection name of an image ("save", "insert-table"); empty for an index without one.
QString ToolbarImageName(int index);
// The icon at `index`; a null icon outside the list or without a drawing.
QIcon ToolbarIcon(int index);
