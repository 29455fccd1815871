#pragma once

#include "editor/speech/ReaderHost.h"
#include "platform/richview/model/RVData.h"
#include "platform/richview/model/RVStyle.h"

#include <QString>

class TSRichViewEdit;

// The spoken descriptions of the non-text parts of a document: objects, the paragraph style
// and layout at the caret, the character formatting, and small queries about items. Made of
// the editor's spoken words (UIStrings) and settings (ReadObjectDetail, the equation and
// music events). Reads only; speaks nothing. Item numbers are those of the innermost editor
// that holds the caret unless a list is given.
class TSpokenDescriptions
{
public:
    explicit TSpokenDescriptions(const IReaderHost &host)
        : fHost(host)
        , fEditor(host.ReaderEdit())
    {}

    // Description modes.
    static constexpr int dmShort = 0;    // the reading of a caret move
    static constexpr int dmNothing = 1;  // the caret is after the object
    static constexpr int dmDetailed = 2; // everything known about it
    static constexpr int dmRequest = 3;  // the object itself, asked for by its shortcut

    // The description of item itemNo of `data`; empty for text and for kinds not described.
    // Mode 0 counts as 2 when the editor reads object details.
    QString DescribeObject(const TRVData &data, int itemNo, int mode) const;
    // opt bits: 1 style name and list, 2 alignment, 4 indents, 8 translation table and tags.
    QString GetStyleInfo(int itemNo, int opt) const;
    QString GetFontInfo(bool getNameSize) const;
    // The LaTeX of the equation at the caret (or just after it); empty when there is none.
    QString GetEquation() const;
    TRVAlignment GetItemAlignment(int itemNo) const;
    int GetItemListLevel(int itemNo) const; // the list level + 1; 0 outside lists
    int GetItemOutlineLevel(int itemNo) const;
    QString GetItemStyleName(int itemNo) const;

    // Spoken names of the tactile resolutions, by GraphicRes.
    static const QString &GraphicResName(int graphicRes);

private:
    TRVData Data() const;
    // The list marker governing the item's paragraph; -1 when it is not in a list.
    int ListMarkerOf(const TRVData &data, int itemNo) const;

    const IReaderHost &fHost;
    const TSRichViewEdit &fEditor; // the host's widget
};
