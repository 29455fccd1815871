#pragma once

#include "settings/AppOptions.h"

#include <QString>
#include <QStringList>

class TAppConfig;

// The limits of the list-level indents for a page width.
struct TListIndentLimits
{
    int MaxFirst = 0;
    int MaxLeft = 0;
    int MaxRight = 0;
};

// First and left indents up to cells - 2; the right indent up to what the wider of the two
// leaves, cells - max(first, left) - 1. Never below 0.
TListIndentLimits ListIndentLimits(int cells, int first, int left);

// The style pages over the settings copy: headings, font symbols and list levels are edited
// in the copy at once; the table of contents and table layouts reach it on OK. Symbols are in
// dot-number notation while the dialog is open.
class TStylesPageModel
{
public:
    explicit TStylesPageModel(TAppConfig &config);

    // Reads the table of contents and table values and the style lists.
    void Load();

    // Text styles: the paragraph styles in list order, without the list levels and the
    // run-time styles "TOC" and "Body".
    QStringList Headings;
    TParaStyle *Style(const QString &name) const;

    // Font styles 0 bold, 1 italic, 2 underline.
    TFontSymbol *FontSymbol(int index) const;

    // List styles: type 0 bullets, 1 numbering; levels 0 to 5.
    static QString LevelStyleName(int type, int level);
    TParaStyle *LevelStyle(int type, int level) const;
    // The list style (0 standard, 1 custom) shown for a type: its level 0's.
    int ListStyle(int type) const;
    // Sets the list style of every level of the type.
    void SetListStyle(int type, int style);
    // Sets the blank lines before and after every level of the type (1 or 0).
    void SetBlankLines(int type, bool before, bool after);

    // The paragraph styles whose name begins with "level" (any case), for the table lists.
    QStringList LevelStyles;

    // Table of contents, written on OK.
    TTOCOptions Toc;
    // The tab leader's list position: 0 none (" "), 1 dots ("."), 2 solid (any other).
    int TabLeader = 0;
    // Table layouts, written on OK.
    TTableOptions Table;

    // The write-back on OK: table of contents (with the indents of the style "TOC") and tables.
    void Store() const;

    // The cells per line the list limits follow: `pageCells` when above 0, else the copy's
    // cells per line, else 40.
    int Cells(int pageCells) const;

private:
    TAppConfig &fConfig;
};
