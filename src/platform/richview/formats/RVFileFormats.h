#pragma once

#include "platform/richview/formats/RVFileError.h"
#include "platform/richview/formats/RVProgress.h"
#include "platform/richview/model/RVDocument.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <functional>

// What the file readers and writers share: the kinds and stages of their progress reports,
// the error state and whole-file reads and writes.

// Progress of one read or write, `percentDone` from 0 to 100. Starting and Ending come once
// each; Running comes only for large inputs, once per percent.
using TRVFileProgressEvent
    = std::function<void(TRVLongOperation operation, TRVProgressStage stage, int percentDone)>;

// The error state and progress hook of every file reader and writer. An operation clears the
// error when it starts.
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
    // Replaces the file with `data` in one step (a failed save leaves the old file); false with
    // rvfeCannotWrite and the system's reason when it can't be written.
    bool SaveWholeFile(const QString &fileName, QByteArrayView data);

    // Reports Starting and remembers whether Running reports are wanted (inputs of at least
    // `size` bytes that reach the threshold).
    void BeginProgress(TRVLongOperation operation, qint64 size);
    // Running with done/total as a percentage, once per new percent.
    void ReportProgress(qint64 done, qint64 total);
    void EndProgress();
    // ReportProgress as the callback the format's worker takes.
    std::function<void(qint64 done, qint64 total)> ProgressReporter()
    {
        return [this](qint64 done, qint64 total) { ReportProgress(done, total); };
    }

    // BeginProgress now and EndProgress on every way out of the scope.
    class TProgressScope
    {
    public:
        TProgressScope(TRVFileFormatBase &file, TRVLongOperation operation, qint64 size)
            : fFile(file)
        {
            fFile.BeginProgress(operation, size);
        }
        ~TProgressScope() { fFile.EndProgress(); }
        TProgressScope(const TProgressScope &) = delete;
        TProgressScope &operator=(const TProgressScope &) = delete;

    private:
        TRVFileFormatBase &fFile;
    };

private:
    QString fError;
    TRVFileError fErrorCode = rvfeNone;
    TRVFileProgressEvent fOnProgress;
    TRVLongOperation fOperation = rvloOtherRead;
    bool fRunningReports = false;
    int fLastPercent = -1;
};

// A reader of whole documents from their bytes (Word, RTF).
class TRVDocumentReader : public TRVFileFormatBase
{
public:
    // Reads the file and hands its bytes to LoadFromData.
    bool LoadFromFile(const QString &fileName, TRVDocument &document);
    // The document is replaced only when all of `data` has been read.
    virtual bool LoadFromData(const QByteArray &data, TRVDocument &document) = 0;
};

// A writer of whole documents as bytes (Word, RTF, HTML).
class TRVDocumentWriter : public TRVFileFormatBase
{
public:
    // Writes what SaveToData gives with SaveWholeFile: the file is replaced only once
    // completely written.
    bool SaveToFile(const QString &fileName, const TRVDocument &document);
    virtual bool SaveToData(const TRVDocument &document, QByteArray &data) = 0;

protected:
    // What the progress of writing a document counts up to: twice its body's characters.
    static qint64 ProgressSize(const TRVDocument &document);
};

// Inputs from this size on report their progress while they are read or written.
constexpr qint64 RVLargeFileBytes = 256 * 1024;
