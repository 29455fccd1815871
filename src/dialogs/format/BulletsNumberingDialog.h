#pragma once

#include "platform/richview/actions/RVFormatActions.h"
#include "platform/richview/model/RVStyle.h"

#include <QList>
#include <QString>
#include <array>
#include <optional>

// What the bullets and numbering dialog shows and chooses, as plain values: two galleries of
// seven list styles (bulleted, numbered), the document's lists found around the selection
// loaded into their slots, the chosen position per page and the numbering mode. The
// galleries kept between uses live on the list command; only Reset changes them.
// TfrmBulletsNumbering shows it.

enum class TListPage { Bulleted = 0, Numbered = 1 };

// The numbering modes of the Numbered page (0: no mode).
enum TNumberingMode { nmNone = 0, nmContinue = 1, nmRestart = 2, nmNew = 3 };

class TBulletsNumberingState
{
public:
    static constexpr int kSlots = 7;     // list styles per gallery
    static constexpr int kPositions = 8; // position 1 is "no list"

    // The built-in list of a slot (0..6), lengths in pixels.
    static TRVListInfo BuiltInList(TListPage page, int slot);
    // Whether the preview of a built-in list repeats its first level.
    static bool BuiltInOneLevelPreview(TListPage page, int slot);

    // Prepares the galleries: fills the kept ones with the built-in lists when they are
    // empty, copies them and loads the document's lists into their slots: `atEnd` first (the
    // main list, preselected), then `around` in order. `kept` are the list command's
    // galleries in pixels (bulleted, numbered); they must outlive this object.
    void InitStyles(std::array<TRVStyle *, 2> kept, const TRVStyle &documentStyle,
                    const std::optional<TRVListAtSelection> &atEnd,
                    const QList<TRVListAtSelection> &around);

    // The working gallery's list at a slot, in the document's units when the slot holds a
    // document list, else in pixels.
    const TRVListInfo &List(TListPage page, int slot) const;
    // The same list in pixels, as previews draw it.
    TRVListInfo ListInPixels(TListPage page, int slot) const;
    bool OneLevelPreview(TListPage page, int slot) const;
    int StyleIndex(TListPage page, int slot) const { return fStyleIndices[P(page)][slot]; }
    int StartFromOfSlot(int slot) const { return fStartFrom[slot]; }

    TListPage Page() const { return fPage; }
    void ShowPage(TListPage page);
    int Position(TListPage page) const { return fPosition[P(page)]; }
    // A click on a position (1..8) of a page.
    void SelectPosition(TListPage page, int position);
    // A choice in the mode list.
    void ModeChosen(TNumberingMode mode);
    // Makes the selected slot of the page shown the built-in list again, here and in the
    // kept gallery.
    void Reset();

    // The mode list of the Numbered page, its choice, and the start-value field.
    QList<TNumberingMode> Modes() const { return fModes; }
    TNumberingMode Mode() const { return fMode; }
    bool ModeEnabled() const { return !fModes.isEmpty(); }
    std::optional<int> StartFrom() const { return fStartFromValue; } // empty: indeterminate
    void SetStartFrom(int value) { fStartFromValue = value; }
    bool StartFromEnabled() const { return fStartFromEnabled; }
    bool ResetEnabled() const { return fResetEnabled; }

    // The choice: no list for position 1 on the page shown; a gallery list comes in the
    // document's units. `choice` starts as the caller's defaults, which the Bulleted page
    // keeps for the start value.
    void GetListStyle(TRVListChoice &choice) const;

private:
    static int P(TListPage page) { return int(page); }
    void Register(const TRVListAtSelection &found, bool main);
    bool SlotDiffersFromBuiltIn(TListPage page, int slot) const;
    void RefreshPage(TListPage page);
    TRVListInfo InUnits(TRVListInfo list, TRVStyleUnits from, TRVStyleUnits to) const;

    std::array<TRVStyle *, 2> fKept{};
    std::array<QList<TRVListInfo>, 2> fGalleries;
    std::array<std::array<int, kSlots>, 2> fStyleIndices{};
    std::array<int, kSlots> fStartFrom{};
    const TRVStyle *fDocumentStyle = nullptr;
    TListPage fPage = TListPage::Bulleted;
    std::array<int, 2> fPosition{1, 1};
    TListPage fMainPage = TListPage::Bulleted;
    int fMainIndex = -1;
    QList<TNumberingMode> fModes;
    TNumberingMode fMode = nmNone;
    std::optional<int> fStartFromValue;
    bool fStartFromEnabled = false;
    bool fResetEnabled = false;
};

// The Unicode character that shows a bullet stored in a symbol-font code point (U+F0B7 and
// kin); other text comes back unchanged.
QString DisplayBullet(const QString &formatString);

// The marker text of a level for item numbers `counters` (one per level, from 0).
QString MarkerText(const TRVListInfo &list, int level, const QList<int> &counters);
