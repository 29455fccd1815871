#pragma once

#include "platform/richview/formats/RVFileError.h"
#include "platform/richview/model/RVStyle.h"

#include <QString>

// The style-sheet file (".rvst"): a set of style templates, as the style export writes it and
// as ".\Default.rvst" is shipped. Our own XML; written atomically.
class TRVStyleSheetFile
{
public:
    // Reads the templates of a file into `templates`, which is left as it was on failure.
    bool Load(const QString &fileName, TRVStyleTemplateCollection &templates);
    bool Save(const QString &fileName, const TRVStyleTemplateCollection &templates);

    const QString &Error() const { return fError; } // empty after a success
    TRVFileError ErrorCode() const { return fErrorCode; }

private:
    bool Fail(TRVFileError code, const QString &detail);

    QString fError;
    TRVFileError fErrorCode = rvfeNone;
};
