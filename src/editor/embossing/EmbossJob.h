#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>

class IRawPrintSink;
class TRVData;
class TEmbosserModel;
class TEmbosserProfile;

// One Braille line of a laid-out page: Braille ASCII text and the picture tag of its item
// ("BeginPic", "EndPic" or empty) with the picture's own dot distance index.
struct TEmbossLine
{
    QString text;
    QString newTag;
    int graphicRes = 0;
    int itemNo = -1; // the first item of the line in its document; -1 when not from one
};
using TEmbossPage = QList<TEmbossLine>;

// What to emboss of the pages. Pages count from 1; 0 means the first or the last page; a range
// given backwards is turned round and one beyond the document ends at its last page.
struct TEmbossRange
{
    int fromPage = 0;
    int toPage = 0;
    int copies = 1;
    bool collate = true;
    // Each picture uses its own dot distance instead of the profile's.
    bool useImageRes = false;
};

// Turns laid-out Braille pages into the byte pieces of an embossing job for the selected
// embosser of a loaded profile, and sends them to a raw print sink or writes them as a text
// file. Owns neither the profile nor the model; sets the job values on the model. Shows nothing:
// failures leave a localized Error().
class TEmbossJob
{
public:
    // `profile` is loaded and `model` is the model of its selected embosser; null for either
    // refuses every job.
    TEmbossJob(const TEmbosserProfile *profile, TEmbosserModel *model);

    // The pieces in the order the embosser takes them: the document start, then the pages of
    // the range for every copy. A file job asks each page start for no line count and leaves
    // out empty document and page pieces. False, with nothing produced, when the profile or the
    // paper cannot drive the model.
    bool Pieces(const QList<TEmbossPage> &pages, const TEmbossRange &range, bool forFile,
                QList<QByteArray> *pieces);

    // Sends the job to the profile's DriverName through `sink`, one Write per piece. False when
    // the job cannot be made or started, or the sink fails; nothing is sent in the first two
    // cases and the sink cancels what it had in the last.
    bool Send(const QList<TEmbossPage> &pages, const TEmbossRange &range, const QString &title,
              IRawPrintSink &sink);
    // Writes the job into `fileName` through `sink`: the same bytes that Send gives the
    // embosser.
    bool SaveToFile(const QList<TEmbossPage> &pages, const TEmbossRange &range,
                    const QString &fileName, IRawPrintSink &sink);

    const QString &Error() const { return fError; } // empty after a success

private:
    bool SetUpModel();
    bool Fail(const QString &text);
    bool SinkFailed(const IRawPrintSink &sink, const QString &destination);

    const TEmbosserProfile *fProfile;
    TEmbosserModel *fModel;
    QString fError;
};

// The laid-out pages of a plain-Braille document: one line per paragraph, a new page at a line
// that starts with a form feed (the layout's page mark) or after `linesPerPage` lines (none
// when 0). The first item of a paragraph gives the line's picture tag.
QList<TEmbossPage> EmbossPages(const TRVData &body, int linesPerPage);
// The 1-based pages holding the items `firstItem` and `lastItem`; 0 and 0 when neither is on
// a page.
QPair<int, int> PagesHoldingItems(const QList<TEmbossPage> &pages, int firstItem, int lastItem);

// The selected profile of the profile file `fileName`, loaded; null when it cannot be read,
// holds no profile or its profile names no embosser, model or paper (`error` says which).
std::unique_ptr<TEmbosserProfile> LoadEmbossProfile(const QString &fileName, QString *error);

// The sink for a profile's DriverName: an absolute path ("/...") is a file or a printer device
// node, anything else a CUPS printer queue.
std::unique_ptr<IRawPrintSink> CreateRawPrintSink(const QString &driverName);

// The user's words for a failure of `sink` on `destination`.
QString RawPrintErrorText(const IRawPrintSink &sink, const QString &destination);
