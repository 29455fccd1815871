// The items of a document translation that are not text: pictures, tactile graphics, music
// scores, equations and list markers. Each step runs inside the item walk of
// DocTranslation.cpp for the current item and uses its context: Item(), Tag(), TargetPara(),
// the current text style, the item's table, the source checkpoint (EndAdd
// carries it) and the pending page break.
//
// Pictures, tactile graphics, music scores and equations have no Braille form yet and are
// left out of the target. A list marker is carried over as a marker of the same list, so the
// list, its levels and its numbering survive.

#include "platform/richview/model/RVDocument.h"
#include "translation/DocMarkers.h"
#include "translation/internal/DocTranslation.h"

void TDocTranslation::TranslatePicture() {}

void TDocTranslation::TranslateTactileGraphic() {}

void TDocTranslation::TranslateMusic() {}

void TDocTranslation::TranslateEquation() {}

void TDocTranslation::TranslateListMarker()
{
    const auto *marker = dynamic_cast<const TRVMarkerItemInfo *>(fItem.get());
    if (!marker) {
        return;
    }
    TRVMarkerItemInfo target;
    target.Level = marker->Level;
    target.StartFrom = marker->StartFrom;
    target.Reset = marker->Reset;
    target.LouisTable = marker->LouisTable;
    target.Tag = fTag;
    target.TextStyleNo = TargetTextStyle(marker->TextStyleNo);
    const TRVStyle &fromSheet = fFrom.Document()->Style();
    if (marker->ListNo >= 0 && marker->ListNo < fromSheet.ListStyles.size()) {
        TRVListInfo list = fromSheet.ListStyles.at(marker->ListNo);
        for (TRVListLevel &level : list.Levels) {
            level.Font.FontName
                = fConvertTo == cdToBraille ? QString(BrailleFontName) : QString(PrintFontName);
        }
        target.ListNo = fTo.Document()->Style().FindOrAddListStyle(list, list.Name);
    }
    BeginAdd();
    fTo.AddItem(target, fTargetPara);
    EndAdd();
}
