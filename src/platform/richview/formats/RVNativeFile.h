#pragma once

#include "platform/richview/formats/RVFileFormats.h"

#include <QString>

class TRVDocument;

// The program's own document files (".tvd", ".tvb" and the templates ".tvdt", ".tvbt"): a
// ZIP of XML (styles, templates, page setup, body, headers and footers, every item with its
// properties) with pictures as PNG files. Saving writes a temporary file and renames it over
// the target, so a failed save leaves the old file. Loading reads into a scratch document and
// touches the target only when the whole file has been read.
class TRVNativeFile : public TRVFileFormatBase
{
public:
    static constexpr int FormatVersion = 1;

    bool Save(const QString &fileName, const TRVDocument &document);
    // On failure the document is left as it was. On success undo is cleared and the
    // document is unmodified.
    bool Load(const QString &fileName, TRVDocument &document);
};
