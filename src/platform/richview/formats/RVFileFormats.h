#pragma once

#include "platform/richview/formats/RVFileError.h"
#include "platform/richview/formats/RVProgress.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>

// What the document file readers and writers (Word, RTF, HTML) share: the kinds and stages of
// their progress reports, the document's descriptive properties and the error state.

// Progress of one read or write, `percentDone` from 0 to 100. Starting and Ending come once
// each; Running comes only for large inputs, once per percent.
using TRVFileProgressEvent
    = std::function<void(TRVLongOperation operation, TRVProgressStage stage, int percentDone)>;

// The descriptive properties a Word or RTF file carries beside the text.
struct TRVDocProperties
{
    QString Title;
    QString Subject;
    QString Author;
    QString Keywords;
    QString Comments;
    QString Publisher;
    QString Language;
    QString Identifier;
    QDateTime Created; // invalid: not given
    QDateTime Modified;

    bool operator==(const TRVDocProperties &other) const = default;
};

// The error state and progress hook of a reader or writer. An operation clears the error
// when it starts.
class TRVFileFormatBase
{
public:
    virtual ~TRVFileFormatBase() = default;

    const QString &Error() const { return fError; } // English detail; empty after a success
    TRVFileError ErrorCode() const { return fErrorCode; }

    void SetOnProgress(TRVFileProgressEvent onProgress) { fOnProgress = std::move(onProgress); }

protected:
    void ClearError()
    {
        fError.clear();
        fErrorCode = rvfeNone;
    }
    bool Fail(TRVFileError code, const QString &detail)
    {
        fErrorCode = code;
        fError = detail;
        return false;
    }

    // Reads the whole file into `data`; false with rvfeCannotOpen when it can't be read.
    bool ReadWholeFile(const QString &fileName, QByteArray &data);

    // Reports Starting and remembers whether Running reports are wanted (inputs of at least
    // `size` bytes that reach the threshold).
    void BeginProgress(TRVLongOperation operation, qint64 size);
    // Running with done/total as a percentage, once per new percent.
    void ReportProgress(qint64 done, qint64 total);
    void EndProgress();

private:
    QString fError;
    TRVFileError fErrorCode = rvfeNone;
    TRVFileProgressEvent fOnProgress;
    TRVLongOperation fOperation = rvloOtherRead;
    bool fRunningReports = false;
    int fLastPercent = -1;
};

// Inputs from this size on report their progress while they are read or written.
constexpr qint64 RVLargeFileBytes = 256 * 1024;
