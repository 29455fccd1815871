#pragma once

#include <QString>
#include <QStringList>
#include <array>

// The options dialog's frame as plain data: the navigation tree's nodes at their fixed
// indices, which page and filler each node stands for, the order in which filled pages write
// back, the visited flags, and the F6 landmark cycle. No widgets.

// The eight top-level pages, in the order of the page stack.
enum class TOptionsPage {
    General = 0,
    Embosser = 1,
    TranslationTables = 2,
    TactileGraphic = 3,
    Math = 4,
    Styles = 5,
    MusicBraille = 6,
    ThirdPartyApp = 7,
};

// What fills a page (or a whole group of sub-pages) on its first visit; also the unit that
// writes back on OK.
enum class TOptionsFiller {
    None = -1,
    General = 0,
    ThirdPartyApp,
    Embosser,
    TranslationTables,
    TactileGraphic,
    Math,
    Styles,
    Music,
};
constexpr int kOptionsFillerCount = 8;

struct TOptionsNode
{
    int Index;        // absolute index in the tree; never shifts
    int Parent;       // -1 for a top-level node
    const char *Key;  // localization key of the node text
    const char *Text; // English text
    const char *Page; // object name of the page shown; nullptr for a group header
    int TopPage;      // index in the page stack, -1 for a group header
    int SubPage;      // index in the group's own stack, -1 for a top-level page
    TOptionsFiller Filler;
};

constexpr int kOptionsNodeCount = 23;
constexpr int kFirstMusicNode = 14;
constexpr int kLastMusicNode = 21;

const std::array<TOptionsNode, kOptionsNodeCount> &OptionsNodes();

// The fillers in the order filled pages write back on OK.
const std::array<TOptionsFiller, kOptionsFillerCount> &OptionsWriteBackOrder();

// One visited flag per page or group, all clear when a dialog is made.
class TOptionsVisits
{
public:
    // True the first time a filler is asked for (the caller fills then); false afterwards and
    // for TOptionsFiller::None.
    bool Visit(TOptionsFiller filler);
    bool Visited(TOptionsFiller filler) const;

private:
    std::array<bool, kOptionsFillerCount> fVisited{};
};

// The landmark controls of a page after the navigation tree, by object name; empty for a page
// without a list. The table page's second landmark depends on the layout page it shows
// (`tablePage`: "tabRowOnParagraph", "tabCellOnParagraph" or the print-table page).
QStringList PageLandmarks(const QString &page, const QString &tablePage = QString());

// The position F6 (or Shift+F6 with `backward`) moves to in a cycle of `count` landmarks from
// `current` (-1 when the focus is on none of them): forwards wraps from the last to the
// first, backwards from the first to the last; from outside the cycle forwards goes to the
// first and backwards to the last. -1 for an empty cycle.
int NextLandmark(int count, int current, bool backward);

// The key filter of every dot-number field: the digits 0 to 6 and "-" (Backspace is a key,
// not a character, and always passes).
bool DotNumberCharAccepted(QChar c);
// The key filter of the spin boxes of cells and lines: refuses "+", "-" and ".".
bool SpinCharAccepted(QChar c);
