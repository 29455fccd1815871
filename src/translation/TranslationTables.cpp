#include "translation/TranslationTables.h"

#include "platform/richview/model/RVItem.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "settings/AppOptions.h"

const TLouisTableInfo *ItemLouisTable(const TCustomRVItemInfo *item)
{
    if (const auto *text = dynamic_cast<const TTVBTextItemInfo *>(item)) {
        return &text->LouisTable;
    }
    if (const auto *marker = dynamic_cast<const TRVMarkerItemInfo *>(item)) {
        return &marker->LouisTable;
    }
    // Page counts are page numbers of another style.
    if (const auto *field = dynamic_cast<const TTVBPageNumberItemInfo *>(item)) {
        return &field->LouisTable;
    }
    if (const auto *music = dynamic_cast<const TTVBMusicItemInfo *>(item)) {
        return &music->LouisTable;
    }
    return nullptr;
}

QString BrailleTableForItem(const TCustomRVItemInfo *item, const TBrailleOptions &options)
{
    const TLouisTableInfo *info = ItemLouisTable(item);
    return info && !info->FileName.isEmpty() ? info->FileName : options.DefaultCode;
}
