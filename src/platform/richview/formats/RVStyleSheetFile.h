#pragma once

#include "platform/richview/formats/RVFileFormats.h"
#include "platform/richview/model/RVStyle.h"

#include <QString>

// The style-sheet file (".rvst"): a set of style templates with the unit of their lengths,
// as the style export writes it and as ".\Default.rvst" is shipped. Our own XML; written
// atomically.
class TRVStyleSheetFile : public TRVFileFormatBase
{
public:
    // Reads the templates of a file into `templates`, which is left as it was on failure.
    // Their lengths stay in the file's unit, which Units() then gives.
    bool Load(const QString &fileName, TRVStyleTemplateCollection &templates);
    // Writes the templates, whose lengths are in `units`.
    bool Save(const QString &fileName, const TRVStyleTemplateCollection &templates,
              TRVStyleUnits units = rvstuPixels);

    // The unit of the last file read (pixels for a file that names none).
    TRVStyleUnits Units() const { return fUnits; }

private:
    TRVStyleUnits fUnits = rvstuPixels;
};
