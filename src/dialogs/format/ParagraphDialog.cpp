/*
 * Turns shared paragraph properties into plain dialog values and back, converting lengths between
 * style-sheet units and the units shown. Fill loads the values and clears the tab bookkeeping, the
 * edit rules then bring dependent fields into line, and Read builds a new property set in which
 * just the defined fields are flagged. The rules for edited fields take the new value from Values,
 * so it must be stored there before they run. Tab stops and the last-line alignment are kept
 * outside Values, with flags that help decide whether Read returns them.
 */
#include "dialogs/format/ParagraphDialog.h"

#include "dialogs/format/FormatUnits.h"
#include "settings/RVALocalize.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kMsgTabsToBeDeleted = 852;
constexpr int kMsgTabDelNone = 853;
constexpr int kMsgTabDelAll = 854;
constexpr int kMaxOutlineLevel = 9;

// Gives an empty optional when the property is not flagged, so a field that the paragraphs do not
// share stays undefined instead of showing the leftover number in Para.
template <typename T>
std::optional<T> IfValid(const TRVParaProperties &properties, TRVParaInfoProperty p, T value)
{
    return properties.Has(p) ? std::optional<T>(value) : std::nullopt;
}

} // namespace

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. The order matters, since an index into it stands for a leader radio.
const QStringList &TabLeaders()
{
    static const QStringList leaders
        = {QString(),           QStringLiteral("."), QStringLiteral("-"),
           QStringLiteral("_"), QStringLiteral("="), QStringLiteral("\u00B7")};
    return leaders;
}

TParagraphDialogState::TParagraphDialogState(TRVUnits displayUnits, TRVStyleUnits styleUnits)
    : fDisplayUnits(displayUnits)
    , fStyleUnits(styleUnits)
{}

TRVUnits TParagraphDialogState::FineUnits() const
{
    return FineUnitsOf(fDisplayUnits);
}

// Starts from default values, so nothing of an earlier fill survives in Values. The last used
// first-line kind does survive when the new properties have no indent of their own.
void TParagraphDialogState::Fill(const TRVParaProperties &properties)
{
    const TParaInfo &para = properties.Para;
    TParagraphDialogValues &v = Values;
    // The default spacing is Multiple with an empty At. If no spacing is shared, that pair stays,
    // and Read takes it as undefined.
    v = TParagraphDialogValues();
    const TRVUnits fine = FineUnits();
    auto length = [&](TRVParaInfoProperty p, int value, TRVUnits units) {
        return IfValid(properties, p, RVUnitsToUnits(value, fStyleUnits, units));
    };
    v.Alignment = properties.Has(rvpiAlignment) ? int(para.Alignment) : -1;
    SetLastLineAlignment(para.LastLineAlignment, properties.Has(rvpiLastLineAlignment));
    // The signed indent is split into a size and a kind, because the field never shows a minus. An
    // indent of -20 becomes Hanging with the converted value of 20, and Read puts the sign back.
    if (properties.Has(rvpiFirstIndent)) {
        v.FirstLine = RVUnitsToUnits(std::abs(para.FirstIndent), fStyleUnits, fDisplayUnits);
        v.FirstLineKind = para.FirstIndent > 0   ? TFirstLineKind::Indented
                          : para.FirstIndent < 0 ? TFirstLineKind::Hanging
                                                 : TFirstLineKind::None;
        // Remembered so that FirstLineEdited can restore this kind when the user types a size
        // while None is chosen.
        if (v.FirstLineKind != TFirstLineKind::None) {
            fLastKind = v.FirstLineKind;
        }
    }
    v.LeftIndent = length(rvpiLeftIndent, para.LeftIndent, fDisplayUnits);
    v.RightIndent = length(rvpiRightIndent, para.RightIndent, fDisplayUnits);
    v.SpaceBefore = length(rvpiSpaceBefore, para.SpaceBefore, fine);
    v.SpaceAfter = length(rvpiSpaceAfter, para.SpaceAfter, fine);
    // A level outside 0 to 9 stays -1, so Read leaves it undefined rather than writing it back.
    if (properties.Has(rvpiOutlineLevel) && para.OutlineLevel >= 0
        && para.OutlineLevel <= kMaxOutlineLevel) {
        v.OutlineLevel = para.OutlineLevel;
    }
    // The kind of line spacing counts only when both halves are shared.
    if (properties.Has(rvpiLineSpacing) && properties.Has(rvpiLineSpacingType)) {
        switch (para.LineSpacingType) {
        case rvlsPercent:
            // These three percentages have entries of their own, numbered 0 to 2, so 150 gives
            // (150 - 100) / 50 = 1, which is lseOneAndHalf. Another percentage becomes a number of
            // lines, so 130 shows as Multiple with 1.3.
            if (para.LineSpacing == 100 || para.LineSpacing == 150 || para.LineSpacing == 200) {
                v.Spacing = (para.LineSpacing - 100) / 50;
            } else {
                v.Spacing = lseMultiple;
                v.At = para.LineSpacing / 100.0;
            }
            break;
        case rvlsLineHeightAtLeast:
        case rvlsLineHeightExact:
            v.Spacing = para.LineSpacingType == rvlsLineHeightAtLeast ? lseAtLeast : lseExactly;
            v.At = RVUnitsToUnits(para.LineSpacing, fStyleUnits, fine);
            break;
        case rvlsSpaceBetween:
            // The list has no entry for this type. With -1 Read takes its default branch and
            // leaves the line spacing undefined, so an untouched dialog does not replace it.
            v.Spacing = -1;
            break;
        }
    }
    v.KeepLinesTogether = IfValid(properties, rvpiKeepLinesTogether, para.KeepLinesTogether);
    v.KeepWithNext = IfValid(properties, rvpiKeepWithNext, para.KeepWithNext);
    v.WidowOrphan = IfValid(properties, rvpiWidowOrphanControl, para.WidowOrphanControl);
    // Tab stops that are not shared show as an empty list, and fTabsShown tells that case from
    // paragraphs that share having no tab stops.
    fTabsShown = properties.Has(rvpiTabs);
    fTabs = fTabsShown ? para.Tabs : QList<TRVTabInfo>();
    std::sort(fTabs.begin(), fTabs.end(),
              [](const TRVTabInfo &a, const TRVTabInfo &b) { return a.Position < b.Position; });
    fTabsToDelete.clear();
    fDeleteAllTabs = false;
    fTabsModified = false;
}

// Values are written into Para even where they are undefined, as with a spacing that lacks its At.
// The flags set in the result are what makes a field count.
TRVParaProperties TParagraphDialogState::Read() const
{
    const TParagraphDialogValues &v = Values;
    TRVParaProperties result;
    TParaInfo &para = result.Para;
    const TRVUnits fine = FineUnits();
    auto length
        = [&](const std::optional<double> &value, TRVUnits units, TRVParaInfoProperty p, int &to) {
              if (value) {
                  to = GetAsRVUnitsEx(*value, units, fStyleUnits);
                  result.Set(p);
              }
          };
    if (v.Alignment >= rvaLeft && v.Alignment <= rvaDistribute) {
        para.Alignment = TRVAlignment(v.Alignment);
        result.Set(rvpiAlignment);
    }
    // The last-line alignment is returned just for Justify and Distribute. For the other
    // alignments the kept value stays inside this state.
    TRVLastLineAlignment lastLine = rvllaDefault;
    if (GetLastLineAlignment(lastLine)) {
        para.LastLineAlignment = lastLine;
        result.Set(rvpiLastLineAlignment);
    }
    length(v.SpaceBefore, fine, rvpiSpaceBefore, para.SpaceBefore);
    length(v.SpaceAfter, fine, rvpiSpaceAfter, para.SpaceAfter);
    length(v.LeftIndent, fDisplayUnits, rvpiLeftIndent, para.LeftIndent);
    length(v.RightIndent, fDisplayUnits, rvpiRightIndent, para.RightIndent);
    length(v.FirstLine, fDisplayUnits, rvpiFirstIndent, para.FirstIndent);
    // The conversion above wrote the size without a sign, so a hanging first line must be negated
    // after it.
    if (v.FirstLine && v.FirstLineKind == TFirstLineKind::Hanging) {
        para.FirstIndent = -para.FirstIndent;
    }
    if (v.OutlineLevel >= 0) {
        para.OutlineLevel = v.OutlineLevel;
        result.Set(rvpiOutlineLevel);
    }
    bool spacingDefined = true;
    switch (v.Spacing) {
    case lseSingle:
    case lseOneAndHalf:
    case lseDouble:
        para.LineSpacingType = rvlsPercent;
        // Reverses the mapping in Fill: entry 1 gives 100 + 50 * 1 = 150 per cent.
        para.LineSpacing = 100 + 50 * v.Spacing;
        break;
    case lseAtLeast:
        // A minimum height is kept in whole fine units.
        para.LineSpacingType = rvlsLineHeightAtLeast;
        spacingDefined = v.At.has_value();
        para.LineSpacing = GetAsRVUnitsEx(std::round(v.At.value_or(0)), fine, fStyleUnits);
        break;
    case lseExactly:
        para.LineSpacingType = rvlsLineHeightExact;
        spacingDefined = v.At.has_value();
        para.LineSpacing = GetAsRVUnitsEx(v.At.value_or(0), fine, fStyleUnits);
        break;
    case lseMultiple:
        para.LineSpacingType = rvlsPercent;
        spacingDefined = v.At.has_value();
        // Rounding is needed because products such as 1.15 * 100 can fall just below the whole
        // number, and cutting off would then give 114 instead of 115.
        para.LineSpacing = int(std::lround(v.At.value_or(0) * 100));
        break;
    default:
        spacingDefined = false;
        break;
    }
    // Type and value are flagged together, since Fill accepts a line spacing only when both are
    // present.
    if (spacingDefined) {
        result.Set(rvpiLineSpacing);
        result.Set(rvpiLineSpacingType);
    }
    auto check = [&](const std::optional<bool> &value, TRVParaInfoProperty p, bool &to) {
        if (value) {
            to = *value;
            result.Set(p);
        }
    };
    check(v.KeepLinesTogether, rvpiKeepLinesTogether, para.KeepLinesTogether);
    check(v.KeepWithNext, rvpiKeepWithNext, para.KeepWithNext);
    check(v.WidowOrphan, rvpiWidowOrphanControl, para.WidowOrphanControl);
    // An untouched list is left out, so paragraphs with differing tab stops keep them.
    if (fTabsModified) {
        para.Tabs = fTabs;
        result.Set(rvpiTabs);
    }
    return result;
}

void TParagraphDialogState::SetAlignment(int alignment)
{
    Values.Alignment = alignment;
}

void TParagraphDialogState::SetLastLineAlignment(TRVLastLineAlignment alignment, bool defined)
{
    fLastLine = alignment;
    fLastLineDefined = defined;
}

// Reads the current alignment on each call, so a change through SetAlignment takes effect at once
// and needs no update here.
bool TParagraphDialogState::LastLineEnabled() const
{
    return Values.Alignment == rvaJustify || Values.Alignment == rvaDistribute;
}

// Hides the kept choice without clearing it: going from Justify to Left gives -1, and going back
// to Justify shows the earlier entry again.
int TParagraphDialogState::LastLineIndex() const
{
    return LastLineEnabled() && fLastLineDefined ? int(fLastLine) : -1;
}

void TParagraphDialogState::LastLineChosen(int index)
{
    // An index outside the list, such as -1 for no selection, is ignored and the kept choice
    // stays.
    if (index >= rvllaDefault && index <= rvllaJustify) {
        fLastLine = TRVLastLineAlignment(index);
        fLastLineDefined = true;
    }
}

// The output is written even when the result is false, so callers must test the result before
// using it.
bool TParagraphDialogState::GetLastLineAlignment(TRVLastLineAlignment &alignment) const
{
    alignment = fLastLine;
    return LastLineIndex() >= 0;
}

// Gives At a value that suits the new entry. Both height entries replace whatever was there with
// 16 pixels or 12 of the other fine unit, even when switching between the two. Single, one and a
// half and double carry their own value and clear At.
void TParagraphDialogState::SpacingChosen(int entry)
{
    Values.Spacing = entry;
    switch (entry) {
    case lseAtLeast:
    case lseExactly:
        Values.At = FineUnits() == rvuPixels ? 16 : 12;
        break;
    case lseMultiple:
        if (!Values.At) {
            Values.At = 3;
        }
        break;
    default:
        Values.At.reset();
        break;
    }
}

void TParagraphDialogState::AtEdited()
{
    // The comparison also covers -1, so typing a number while no entry or a fixed one is chosen
    // selects Multiple. The two height entries keep their meaning.
    if (Values.At && Values.Spacing <= lseDouble) {
        Values.Spacing = lseMultiple;
    }
}

void TParagraphDialogState::FirstLineEdited()
{
    TParagraphDialogValues &v = Values;
    if (!v.FirstLine || std::lround(*v.FirstLine) == 0) {
        v.FirstLineKind = TFirstLineKind::None;
        return;
    }
    if (v.FirstLineKind == TFirstLineKind::None) {
        v.FirstLineKind = fLastKind;
    }
    // The first line of a hanging paragraph starts at the left indent minus the hanging size. With
    // a left indent of 10 and a size of 20 it would start at -10, so the left indent is raised to
    // 20.
    if (v.FirstLineKind == TFirstLineKind::Hanging && v.LeftIndent.value_or(0) < *v.FirstLine) {
        v.LeftIndent = *v.FirstLine;
    }
}

// Keeps the same rule as FirstLineEdited from the other side: the field just edited stands and the
// other gives way. A left indent lowered to 5 under a hanging size of 20 cuts the size to 5. An
// empty left indent changes nothing.
void TParagraphDialogState::LeftIndentEdited()
{
    TParagraphDialogValues &v = Values;
    if (v.FirstLineKind == TFirstLineKind::Hanging && v.FirstLine && *v.FirstLine > 0
        && v.LeftIndent && *v.LeftIndent < *v.FirstLine) {
        v.FirstLine = *v.LeftIndent;
    }
}

void TParagraphDialogState::FirstLineKindChosen(TFirstLineKind kind)
{
    TParagraphDialogValues &v = Values;
    v.FirstLineKind = kind;
    if (kind == TFirstLineKind::None) {
        return;
    }
    // None returns before this step, so the last real kind is still known when a size is typed
    // later.
    fLastKind = kind;
    if (!v.FirstLine) {
        v.FirstLine = 0;
    }
    if (kind == TFirstLineKind::Hanging && v.LeftIndent.value_or(0) < *v.FirstLine) {
        v.LeftIndent = *v.FirstLine;
    }
}

// Replaces the list and keeps it sorted by position, but does not mark it as modified. Edits that
// Read should return must set that mark themselves, as AddTab does.
void TParagraphDialogState::SetTabs(const QList<TRVTabInfo> &tabs)
{
    fTabs = tabs;
    std::sort(fTabs.begin(), fTabs.end(),
              [](const TRVTabInfo &a, const TRVTabInfo &b) { return a.Position < b.Position; });
    fTabsShown = true;
}

int TParagraphDialogState::TabPosition(double displayValue) const
{
    return GetAsRVUnitsEx(displayValue, fDisplayUnits, fStyleUnits);
}

double TParagraphDialogState::TabDisplayValue(int position) const
{
    return RVUnitsToUnits(position, fStyleUnits, fDisplayUnits);
}

// Compares whole style-sheet units, so two display values that convert to the same position count
// as one tab stop.
int TParagraphDialogState::IndexOfTab(int position) const
{
    for (int i = 0; i < fTabs.size(); ++i) {
        if (fTabs.at(i).Position == position) {
            return i;
        }
    }
    return -1;
}

bool TParagraphDialogState::AddTab(double displayValue, TRVTabAlign align, const QString &leader)
{
    // The mark is set before the duplicate check, so even a refused tab stop makes Read return the
    // list.
    fTabsModified = true;
    const int position = TabPosition(displayValue);
    if (IndexOfTab(position) >= 0) {
        return false;
    }
    fTabs.append({position, align, leader});
    SetTabs(fTabs);
    return true;
}

bool TParagraphDialogState::SetTab(double displayValue, TRVTabAlign align, const QString &leader)
{
    fTabsModified = true;
    const int index = IndexOfTab(TabPosition(displayValue));
    if (index < 0) {
        return false;
    }
    // Only the alignment and leader change, so the list stays in order and need not be sorted
    // again.
    fTabs[index].Align = align;
    fTabs[index].Leader = leader;
    return true;
}

// An index outside the list is ignored and does not mark the tabs as modified. Positions are
// recorded unless all tabs are already marked for deletion or simple management is on.
void TParagraphDialogState::DeleteTab(int index)
{
    if (index < 0 || index >= fTabs.size()) {
        return;
    }
    fTabsModified = true;
    if (!fDeleteAllTabs && !SimpleTabManagement) {
        // The exact position, not the rounded text of the list.
        const int position = fTabs.at(index).Position;
        // A tab stop can be deleted, added again at the same position and deleted once more, so
        // the position may already be recorded.
        if (!fTabsToDelete.contains(position)) {
            fTabsToDelete.append(position);
            std::sort(fTabsToDelete.begin(), fTabsToDelete.end());
        }
    }
    fTabs.removeAt(index);
}

void TParagraphDialogState::DeleteAll()
{
    fTabsModified = true;
    if (!SimpleTabManagement) {
        // From here on DeleteTab records no more positions, until Fill clears the flag. Positions
        // recorded earlier stay, but DeletedTabsText no longer shows them.
        fDeleteAllTabs = true;
    }
    fTabs.clear();
}

// The index must lie within the list, as it is not checked here.
QString TParagraphDialogState::TabText(int index) const
{
    return FormatDialogNumber(TabDisplayValue(fTabs.at(index).Position),
                              SpinSetupOf(fDisplayUnits).Digits);
}

QString TParagraphDialogState::DeletedTabsText() const
{
    QString text = GetLocalizedMessage(kMsgTabsToBeDeleted) + QLatin1Char(' ');
    // Tested first, because deleting all tabs outweighs the single positions that may still be
    // recorded.
    if (fDeleteAllTabs) {
        return text + GetLocalizedMessage(kMsgTabDelAll);
    }
    if (fTabsToDelete.isEmpty()) {
        return text + GetLocalizedMessage(kMsgTabDelNone);
    }
    QStringList positions;
    for (int position : fTabsToDelete) {
        positions.append(
            FormatDialogNumber(TabDisplayValue(position), SpinSetupOf(fDisplayUnits).Digits));
    }
    return text + positions.join(QLatin1Char(';')) + QLatin1Char('.');
}
