#pragma once

#include "editor/tabs/EditorDocument.h"
#include "editor/tabs/EditorEvents.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class QProcess;

// ----- reading an e-book's package document, straight from the archive

// Entries larger than this are not read: a package document or container file is a few
// kilobytes, and a larger one would be a damaged or hostile book.
constexpr qint64 kEpubEntryLimit = 64 * 1024 * 1024;

// The name of the package document inside the book: the "full-path" of the first "rootfile"
// of META-INF/container.xml. It is only ever an entry name of the archive, never a file path.
// Empty, with `error` set, when the file is no archive, lacks the container file or names no
// package document.
QString EpubOpfPath(const QString &epubFile, QString *error = nullptr);

// Reads the Dublin Core elements of the package document into `info` (title, creator, date
// and the rest; a later element of one name wins; text trimmed with inner white space packed).
// Other fields of `info` stay. False, with `error` set and `info` unchanged, when the
// container or the package document can't be read.
bool ReadEpubMetadata(const QString &epubFile, TPEFDocInfo &info, QString *error = nullptr);

// The metadata arguments the converter gets for a book written from `info`: pairs of "-M"
// and "name=value", each value one argument whatever it holds.
QStringList EpubMetadataArguments(const TPEFDocInfo &info);

// Runs the external document converter between e-books and Word documents. The converter
// works in a private temporary folder of its own and is given a picture filter that keeps it
// from fetching pictures from the network or the local disk. While it runs, events are
// handled (the window stays responsive); Cancel() kills it and a time limit ends a hung run.
// Never shows or speaks anything: the reason of a failure is in Error().
class TEpubConverter
{
public:
    // `program` is a path or a name found on the search path; empty means "pandoc".
    explicit TEpubConverter(const QString &program);
    ~TEpubConverter();
    TEpubConverter(const TEpubConverter &) = delete;
    TEpubConverter &operator=(const TEpubConverter &) = delete;

    // The picture filter handed to the converter; a run is refused when it is missing.
    void SetPictureFilter(const QString &luaFile) { fPictureFilter = luaFile; }
    const QString &PictureFilter() const { return fPictureFilter; }
    // Milliseconds after which a run is killed; 10 minutes unless set.
    void SetTimeLimit(int milliseconds) { fTimeLimit = milliseconds; }
    // Reports Starting, Running once a second with a rising percentage, and Ending.
    void SetOnProgress(TEditorProgressEvent onProgress) { fOnProgress = std::move(onProgress); }

    // Converts the book into Word document bytes. False with Error() on any failure.
    bool EpubToDocx(const QString &epubFile, QByteArray &docx);
    // Writes the Word document bytes as the book `epubFile` with the metadata of `info`. The
    // book replaces an existing file only once the converter has succeeded.
    bool DocxToEpub(const QByteArray &docx, const QString &epubFile, const TPEFDocInfo &info);

    // Kills a running conversion; the run then fails with a "cancelled" error. Nothing
    // happens when none runs.
    void Cancel();
    bool Running() const { return fProcess != nullptr; }

    // The argument list of the last run (tests and the log read it).
    const QStringList &LastArguments() const { return fLastArguments; }
    const QString &Program() const { return fProgram; }

    const QString &Error() const { return fError; } // localized; empty after a success
    int ErrorCode() const { return fErrorCode; }    // 0 after a success

    enum TErrorCode {
        ecNone = 0,
        ecNotStarted = 1,
        ecExitCode = 2,
        ecCancelled = 3,
        ecTimedOut = 4,
        ecFiles = 5,
        ecNoFilter = 6,
    };

private:
    // Runs the converter in `folder` and waits while handling events.
    bool Run(const QStringList &arguments, const QString &folder, TRVLongOperation operation);
    bool Fail(int code, const QString &text);

    QString fProgram;
    QString fPictureFilter;
    int fTimeLimit = 10 * 60 * 1000;
    TEditorProgressEvent fOnProgress;
    QProcess *fProcess = nullptr; // the running one, which Run owns
    bool fCancelled = false;
    QStringList fLastArguments;
    QString fError;
    int fErrorCode = 0;
};

// The picture filter shipped in the program folder.
QString DefaultEpubPictureFilter();
