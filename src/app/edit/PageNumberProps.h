#pragma once

#include "platform/richview/model/RVItem.h"

// What the page-number dialog edits: the number type of a page-number or page-count field
// and, for a page number, the number the document's pages start from. Plain data.
class TPageNumberProps
{
public:
    static constexpr int Types = 6;
    static constexpr int MinStart = 1;
    static constexpr int MaxStart = 10000;

    // The entry of the type list ("1, 2, 3", "-1-", "a", "A", "i", "I") of a number type and
    // back; the decimal type for an entry outside the list.
    static int EntryOfType(TRVPageNumberType type);
    static TRVPageNumberType TypeOfEntry(int entry);

    // Takes the field and the document's first page number.
    void Load(const TRVPageNumberItemInfo &field, int pageNumbersStart);
    // Writes the chosen type into the field (nothing when none is chosen); the start number
    // is the caller's to apply.
    void Store(TRVPageNumberItemInfo &field) const;

    bool PageCount = false; // a page-count field has no start number
    int TypeEntry = 0;      // -1: none chosen
    int StartFrom = 1;
};
