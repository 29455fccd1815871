#pragma once

#include "platform/richview/model/RVItem.h"

#include <QColor>

// What the line dialog edits on one horizontal line: its colour, its width (as one of six
// width entries) and its style. Plain data: no widgets.
class TLineProps
{
public:
    static constexpr int WidthEntries = 6;
    static constexpr int Styles = 5; // rvbsLine to rvbsDashed

    // The width of an entry in the document's pixels, at least 1: entry + 1 pixels when the
    // program measures in pixels, else 0.25, 0.5, 0.75, 1, 1.5 or 2.25 points.
    static int EntryPixels(int entry, bool pixelUnits);
    // The entry's width in points as the width list shows it (0.25 to 2.25).
    static double EntryPoints(int entry);

    // Takes the line's values. Its width entry comes from its own property; a line of an older
    // file without one keeps the entry as a number in its tag, read once here (the first
    // entry when the tag holds no number).
    void Load(const TRVBreakItemInfo &line);
    // Writes colour, width, style (a line style when none is chosen) and the width entry;
    // the tag stays as it is.
    void Store(TRVBreakItemInfo &line) const;
    // Chooses a width entry: the line takes that entry's width.
    void SetWidthEntry(int entry, bool pixelUnits);

    QColor Color;       // invalid: the text colour
    int WidthEntry = 0; // 0 to 5
    int LineWidth = 1;  // pixels: the line's own until an entry is chosen
    int Style = 0;      // 0 to 4; -1 when the line's style is none of the list
};
