#pragma once

#include "platform/richview/formats/RVFileFormats.h"
#include "platform/richview/model/RVStyle.h"

#include <QString>

// The style-sheet file (".rvst"): a set of style templates, as the style export writes it and
// as ".\Default.rvst" is shipped. Our own XML; written atomically.
class TRVStyleSheetFile : public TRVFileFormatBase
{
public:
    // Reads the templates of a file into `templates`, which is left as it was on failure.
    bool Load(const QString &fileName, TRVStyleTemplateCollection &templates);
    bool Save(const QString &fileName, const TRVStyleTemplateCollection &templates);
};
