#pragma once

#include "editor/tabs/EditorEvents.h"
#include "platform/pdf/PdfPostPass.h"
#include "platform/richview/model/RVData.h"

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QString>

class TRVDocument;
class TRVPageLayout;

// Where a checkpoint was drawn: page from 0, top in dots from the page's top edge.
struct TCheckpointLocation
{
    QString Name;
    int PageIndex = 0;
    double Top = 0;
};

// A link drawn on a page: to a checkpoint ("#name" links) or to a web address.
struct TLinkToCheckpoint
{
    QString CheckpointName;
    int PageIndex = 0;
    QRectF Area; // dots from the page's top-left corner
};

struct TWebLink
{
    QByteArray Uri; // UTF-8, percent-encoded
    int PageIndex = 0;
    QRectF Area;
};

// Prefix of the names the export gives the headings that have no checkpoint: the first such
// heading in document order is "@rvheading@0". The names never enter the document.
inline QString HeadingCheckpointPrefix()
{
    return QStringLiteral("@rvheading@");
}

// The outline level (1 to 6) of the item's paragraph; 0 for body text.
int HeadingLevel(const TRVData &data, int itemNo);
// The item starts a paragraph of a heading that does not continue the heading before it.
bool StartsHeading(const TRVData &data, int itemNo);
// Gives every heading start without a checkpoint the checkpoint "@rvheading@" + counter, in
// document order, table cells included; returns the counter after the last one given.
int MarkHeadingCheckpoints(TRVData data, int counter);
// The text of the heading starting at itemNo, up to the next paragraph of another outline
// level: text runs as they are, a blank for a tab, ": " before each further line.
QString HeadingOutlineText(const TRVData &data, int itemNo);
// The outline of the headings whose checkpoint (or, without one, the name the marking would
// give it) was drawn; a heading not drawn is left out alone. A heading goes under the nearest
// earlier heading of a lower level, else to the top level.
QList<TPdfOutlineEntry> BuildPdfOutline(const TRVData &data,
                                        const QList<TCheckpointLocation> &drawn);
// The address of a link as the PDF gets it: UTF-8 with percent-encoding. Empty for any link
// that may not become an active one (only http, https and mailto do).
QByteArray WebLinkUri(const QString &address);

// Writes a document as a PDF file: its pages as they print, drawn by the page renderer, with
// the document information, an outline of its headings and working links, added by a pass
// over the drawn file. Draws through the layout of the view that shows the document, or a
// layout of its own when none does; the document's content is never changed (headings are
// found by place, not marked). Shows nothing; a failure's reason is in Error().
class TPDFExporter
{
public:
    TPDFExporter() = default;

    void SetDocument(TRVDocument *document) { fDocument = document; } // not owned
    void SetAuthor(const QString &value) { fAuthor = value; }
    void SetCreator(const QString &value) { fCreator = value; }
    void SetKeywords(const QString &value) { fKeywords = value; }
    void SetSubject(const QString &value) { fSubject = value; }
    void SetTitle(const QString &value) { fTitle = value; }
    void SetPixelsPerInch(int value) { fPixelsPerInch = value; }
    void SetBuildTOC(bool value) { fBuildTOC = value; }
    // Starting, Running once per page, Ending; operation rvloOtherWrite.
    void SetOnProgress(TEditorProgressEvent e) { fOnProgress = std::move(e); }

    // Writes the file, which replaces an existing one only when complete. False with Error()
    // for an empty document (ErrorCode ecNothingToExport) and when drawing or writing fails.
    bool ExportToPDF(const QString &fileName);

    // What the last export drew.
    const QList<TCheckpointLocation> &Checkpoints() const { return fCheckpoints; }
    const QList<TLinkToCheckpoint> &LinksToCheckpoints() const { return fLinksToCheckpoints; }
    const QList<TWebLink> &WebLinks() const { return fWebLinks; }

    const QString &Error() const { return fError; } // localized; empty after a success
    int ErrorCode() const { return fErrorCode; }

    enum TErrorCode {
        ecNone = 0,
        ecNothingToExport = 1,
        ecDrawing = 2,
        ecPostPass = 3,
        ecWriting = 4,
    };

private:
    bool Fail(int code, const QString &text);
    void Report(TRVProgressStage stage, int percent);
    bool Draw(TRVPageLayout &layout, QByteArray &pdf);
    // Adds the drawn place of every heading start without a checkpoint of its own, under the
    // name MarkHeadingCheckpoints would give it.
    void PlaceUnmarkedHeadings(TRVPageLayout &layout);
    bool PostPass(const QByteArray &drawn, const QList<TPdfOutlineEntry> &outline,
                  const QString &fileName, QByteArray &update);

    TRVDocument *fDocument = nullptr;
    QString fAuthor;
    QString fCreator;
    QString fKeywords;
    QString fSubject;
    QString fTitle;
    int fPixelsPerInch = 96;
    bool fBuildTOC = true;
    TEditorProgressEvent fOnProgress;

    QList<TCheckpointLocation> fCheckpoints;
    QList<TLinkToCheckpoint> fLinksToCheckpoints;
    QList<TWebLink> fWebLinks;
    int fCurPageIndex = 0;
    QString fError;
    int fErrorCode = 0;
};
