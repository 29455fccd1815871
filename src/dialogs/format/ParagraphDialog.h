#pragma once

#include "platform/richview/actions/RVFormatActions.h"
#include "platform/richview/model/RVUnits.h"

#include <QList>
#include <QString>
#include <optional>

// What the paragraph dialog edits, as plain values, with its fill and read-back rules, the
// rules that tie its fields together and its tab-stop list. TfrmParagraph shows it; this
// class never touches a widget or a document. Empty optionals and -1 are undefined values.

enum class TFirstLineKind { None, Indented, Hanging };

// The entries of the line-spacing list.
enum TLineSpacingEntry {
    lseSingle = 0,
    lseOneAndHalf = 1,
    lseDouble = 2,
    lseAtLeast = 3,
    lseExactly = 4,
    lseMultiple = 5
};

struct TParagraphDialogValues
{
    int Alignment = -1;                // TRVAlignment; -1 undefined
    std::optional<double> SpaceBefore; // fine unit
    std::optional<double> SpaceAfter;
    int Spacing = lseMultiple;        // TLineSpacingEntry; -1 none chosen
    std::optional<double> At;         // a height in the fine unit, or a number of lines
    std::optional<double> LeftIndent; // display unit
    std::optional<double> RightIndent;
    std::optional<double> FirstLine; // display unit, never negative
    TFirstLineKind FirstLineKind = TFirstLineKind::None;
    int OutlineLevel = -1; // 0 body text, 1 to 9; -1 undefined
    std::optional<bool> KeepLinesTogether;
    std::optional<bool> KeepWithNext;
    std::optional<bool> WidowOrphan;
};

class TParagraphDialogState
{
public:
    TParagraphDialogState(TRVUnits displayUnits, TRVStyleUnits styleUnits);

    TParagraphDialogValues Values;

    void Fill(const TRVParaProperties &properties);
    // Only what the dialog leaves defined; tab stops only when they were changed.
    TRVParaProperties Read() const;

    // Alignment and the last-line list, which is offered for Justify and Distribute only.
    void SetAlignment(int alignment);
    void SetLastLineAlignment(TRVLastLineAlignment alignment, bool defined);
    bool LastLineEnabled() const;
    // The entry the last-line list shows; -1 none.
    int LastLineIndex() const;
    void LastLineChosen(int index);
    // The kept value; false when the list offers none (Left, Right, Center).
    bool GetLastLineAlignment(TRVLastLineAlignment &alignment) const;

    // Rules run after the user's edit of the named field.
    void SpacingChosen(int entry);
    void AtEdited();
    void FirstLineEdited();
    void LeftIndentEdited();
    void FirstLineKindChosen(TFirstLineKind kind);
    // Range and step of the value field for the line-spacing entry shown.
    bool AtIsLength() const { return Values.Spacing == lseAtLeast || Values.Spacing == lseExactly; }

    // ----- tab stops, positions in the style sheet's units, kept in order
    const QList<TRVTabInfo> &Tabs() const { return fTabs; }
    void SetTabs(const QList<TRVTabInfo> &tabs);
    bool TabsShown() const { return fTabsShown; }
    bool TabsModified() const { return fTabsModified; }
    bool DeleteAllTabs() const { return fDeleteAllTabs; }
    const QList<int> &TabsToDelete() const { return fTabsToDelete; }
    bool SimpleTabManagement = false;

    // A position in the display unit as the style sheet keeps it, and back.
    int TabPosition(double displayValue) const;
    double TabDisplayValue(int position) const;
    // The index of the tab stop at a position, -1 when none.
    int IndexOfTab(int position) const;
    // Adds a tab stop; false (and nothing but the modified mark) when one is there already.
    bool AddTab(double displayValue, TRVTabAlign align, const QString &leader);
    // Gives the tab stop at the position the alignment and leader; false when there is none.
    bool SetTab(double displayValue, TRVTabAlign align, const QString &leader);
    // Deletes the tab stop at `index`, recording its exact position.
    void DeleteTab(int index);
    void DeleteAll();
    // The tab stop's position as the list shows it.
    QString TabText(int index) const;
    // "Tab stops to be deleted: 10;25.5." as the read-out says it.
    QString DeletedTabsText() const;

    TRVUnits DisplayUnits() const { return fDisplayUnits; }
    TRVUnits FineUnits() const;

private:
    TRVUnits fDisplayUnits;
    TRVStyleUnits fStyleUnits;
    TRVLastLineAlignment fLastLine = rvllaDefault;
    bool fLastLineDefined = false;
    TFirstLineKind fLastKind = TFirstLineKind::Indented;
    QList<TRVTabInfo> fTabs;
    QList<int> fTabsToDelete;
    bool fDeleteAllTabs = false;
    bool fTabsModified = false;
    bool fTabsShown = false;
};

// The leader strings of the leader radios: None, Dots, Dashes, Line, Double line, Middle dots.
const QStringList &TabLeaders();
