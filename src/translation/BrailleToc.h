#pragma once

#include "translation/BraillePageHeads.h"
#include "translation/BrailleText.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// One entry of a table of contents as the Braille layout rebuilds it.
struct TTocItem
{
    QString Text;              // the laid-out entry: title, tab, page text
    int Level = 0;             // 0 for the top level
    int BraillePageNumber = 0; // 0 until the heading is met
};

// Turns a page number into the Braille the entries show (the document's table).
using TTocPageTranslator = std::function<QString(int page)>;

// The entry text with its Braille page number replaced by `pageBraille`: the part after the
// last `braillePrefix` when that stands after the tab, else everything after the tab. A text
// without a tab stays as it is.
QString UpdateTocPageText(const QString &text, const QString &pageBraille,
                          const QString &braillePrefix);

// The number after "#tvbToc" in an entry's tag; -1 when the tag has none or what follows is
// not a number.
int GetTocEntryNumber(const QString &tag);
// The number after "tvbToc" in a heading's checkpoint name ("<tvbToc" and "tvbToc>" mark the
// region's ends); -1 when it is none of these or not a number.
int GetHeadingNumber(const QString &checkpointName);
// The level of an entry: `newTag` read as a number when the tag starts with "#tvbToc", else
// -1 (also -1 when `newTag` is not a number).
int GetTocEntryLevel(const QString &tag, const QString &newTag);

// The entries met during one layout, indexed by entry number - 1.
class TTocList
{
public:
    std::vector<TTocItem> &Items() { return fItems; }
    const std::vector<TTocItem> &Items() const { return fItems; }
    bool IsEmpty() const { return fItems.empty(); }

    // An entry paragraph laid out in the body: stores its text (caret mark already taken
    // out) and level, keeping the page of a heading met before it.
    void UpdateTocEntry(const QString &entryText, int number, int level,
                        const TTocPageTranslator &translate, const QString &braillePrefix);
    // A heading with anchor `number` lands on `page`.
    void SetHeadingPage(int page, int number, const TTocPageTranslator &translate,
                        const QString &braillePrefix);

private:
    TTocItem &Entry(int number);
    std::vector<TTocItem> fItems;
};

// What laying out and rebuilding the entries needs of the page layout.
struct TTocLayoutContext
{
    TWrapContext Wrap;
    TParaStyle Style; // the page layout's current style
    int Alignment = 0;
    int CPL = 0;
    int LPP = 0;
    int EntryWidth = 0; // CPL less the room of the page numbers
    QString BraillePrefix;
    bool HardLines = true;
    std::function<TPageHeadFoot(int page)> HeadFoot;
    TTocPageTranslator Translate;
};

// The width of an entry's title: room for both page numbers, or for the right subtitle.
int TocEntryWidth(int cpl, const TTOCOptions &options);

// The lines of one entry, each ended by CR LF: the title wrapped to the entry width with its
// leader and the page text after it; an entry without a tab is wrapped as a plain line
// indented by its level.
QString LayoutTocEntry(const TTocLayoutContext &context, const QString &text, int level);

// The rebuilt entries from page line `startLine` (1-based) of `startPage` on, with the
// footers and headers of the pages they cross and, with hard lines, form feeds at the page
// starts. Pages of headings after `startPage` move by `addedPages`. Updates the entries'
// page texts.
QStringList BuildTocLines(const TTocLayoutContext &context, TTocList &entries, int startPage,
                          int startLine, int addedPages);
