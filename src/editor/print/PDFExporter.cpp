#include "editor/print/PDFExporter.h"

#include "editor/internal/EditorLog.h"
#include "editor/tabs/EditorDocument.h"
#include "platform/os/TextFill.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/view/RVPageLayout.h"
#include "platform/richview/view/RVPageRenderer.h"
#include "settings/RVALocalize.h"

#include <QBuffer>
#include <QFileInfo>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QUrl>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace {

constexpr int kMaxHeadingLevel = 6;

} // namespace

// ----- headings

int HeadingLevel(const TRVData &data, int itemNo)
{
    if (itemNo < 0 || itemNo >= data.ItemCount() || data.GetItemStyle(itemNo) == rvsTable) {
        return 0;
    }
    const int level = data.Document()->Style().ParaStyle(data.GetItemPara(itemNo)).OutlineLevel;
    return level >= 1 && level <= kMaxHeadingLevel ? level : 0;
}

bool StartsHeading(const TRVData &data, int itemNo)
{
    if (!data.IsParaStart(itemNo)) {
        return false;
    }
    const int level = HeadingLevel(data, itemNo);
    return level > 0 && (itemNo == 0 || HeadingLevel(data, itemNo - 1) != level);
}

namespace {

struct THeadingMark
{
    TRVData Data;
    int ItemNo;
};

void CollectHeadingMarks(const TRVData &data, QList<THeadingMark> &marks)
{
    for (int i = 0; i < data.ItemCount(); ++i) {
        if (data.GetItemStyle(i) == rvsTable) {
            const TRVTable table = data.GetTable(i);
            for (int r = 0; r < table.RowCount(); ++r) {
                for (int c = 0; c < table.ColCount(); ++c) {
                    if (table.HasCell(r, c)) {
                        CollectHeadingMarks(table.Cell(r, c), marks);
                    }
                }
            }
            continue;
        }
        if (StartsHeading(data, i) && !data.GetItemCheckpoint(i)) {
            marks.append({data, i});
        }
    }
}

} // namespace

int MarkHeadingCheckpoints(TRVData data, int counter)
{
    // All headings are found first and marked from the last one back: a mark invalidates the
    // item cache only from its own item on, so the items still to be marked stay cached and a
    // long book is marked in one pass instead of one cache rebuild per heading.
    QList<THeadingMark> marks;
    CollectHeadingMarks(data, marks);
    for (qsizetype i = marks.size() - 1; i >= 0; --i) {
        marks[i].Data.SetItemCheckpoint(
            marks[i].ItemNo,
            TRVCheckpointInfo{HeadingCheckpointPrefix() + QString::number(counter + i), {}});
    }
    return counter + int(marks.size());
}

QString HeadingOutlineText(const TRVData &data, int itemNo)
{
    const int level = HeadingLevel(data, itemNo);
    QString text;
    for (int i = itemNo; i < data.ItemCount(); ++i) {
        if (i > itemNo && data.IsParaStart(i) && HeadingLevel(data, i) != level) {
            break;
        }
        if (i > itemNo && data.IsFromNewLine(i)) {
            text += QStringLiteral(": ");
        }
        const int style = data.GetItemStyle(i);
        if (style >= 0) {
            text += data.GetItemText(i);
        } else if (style == rvsTab) {
            text += QLatin1Char(' ');
        }
    }
    return text;
}

namespace {

// The first drawn place of each checkpoint name.
QHash<QString, qsizetype> FirstDrawnPlaces(const QList<TCheckpointLocation> &drawn)
{
    QHash<QString, qsizetype> places;
    places.reserve(drawn.size());
    // From the last back, so that the first place of a name is the one kept.
    for (qsizetype i = drawn.size() - 1; i >= 0; --i) {
        places.insert(drawn.at(i).Name, i);
    }
    return places;
}

void CollectOutline(const TRVData &data, const QList<TCheckpointLocation> &drawn,
                    const QHash<QString, qsizetype> &places,
                    std::array<int, kMaxHeadingLevel + 1> &parents, int &unnamed,
                    QList<TPdfOutlineEntry> &out)
{
    for (int i = 0; i < data.ItemCount(); ++i) {
        if (data.GetItemStyle(i) == rvsTable) {
            const TRVTable table = data.GetTable(i);
            for (int r = 0; r < table.RowCount(); ++r) {
                for (int c = 0; c < table.ColCount(); ++c) {
                    if (table.HasCell(r, c)) {
                        CollectOutline(table.Cell(r, c), drawn, places, parents, unnamed, out);
                    }
                }
            }
            continue;
        }
        if (!StartsHeading(data, i)) {
            continue;
        }
        // A heading without a checkpoint goes by the name MarkHeadingCheckpoints would give
        // it, so that an unmarked document and a marked one give the same outline.
        const std::optional<TRVCheckpointInfo> checkpoint = data.GetItemCheckpoint(i);
        const QString name = checkpoint ? checkpoint->Name
                                        : HeadingCheckpointPrefix() + QString::number(unnamed++);
        const auto place = places.constFind(name);
        if (place == places.cend()) {
            continue;
        }
        const TCheckpointLocation *where = &drawn.at(*place);
        const int level = HeadingLevel(data, i);
        TPdfOutlineEntry entry;
        entry.Title = HeadingOutlineText(data, i);
        entry.Level = level;
        entry.PageIndex = where->PageIndex;
        entry.Top = where->Top;
        for (int up = level - 1; up >= 1; --up) {
            if (parents[up] >= 0) {
                entry.Parent = parents[up];
                break;
            }
        }
        out.append(entry);
        parents[level] = int(out.size()) - 1;
        for (int down = level + 1; down <= kMaxHeadingLevel; ++down) {
            parents[down] = -1;
        }
    }
}

} // namespace

QList<TPdfOutlineEntry> BuildPdfOutline(const TRVData &data,
                                        const QList<TCheckpointLocation> &drawn)
{
    std::array<int, kMaxHeadingLevel + 1> parents;
    parents.fill(-1);
    QList<TPdfOutlineEntry> out;
    int unnamed = 0;
    CollectOutline(data, drawn, FirstDrawnPlaces(drawn), parents, unnamed, out);
    return out;
}

QByteArray WebLinkUri(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")
            && scheme != QLatin1String("mailto"))) {
        return QByteArray();
    }
    return url.toEncoded();
}

// ----- the exporter

bool TPDFExporter::Fail(int code, const QString &text)
{
    fErrorCode = code;
    fError = text;
    qCInfo(lcEditor).noquote() << "PDF export:" << text;
    return false;
}

void TPDFExporter::Report(TRVProgressStage stage, int percent)
{
    if (fOnProgress) {
        fOnProgress(nullptr, rvloOtherWrite, stage, percent);
    }
}

bool TPDFExporter::ExportToPDF(const QString &fileName)
{
    fError.clear();
    fErrorCode = ecNone;
    fCheckpoints.clear();
    fLinksToCheckpoints.clear();
    fWebLinks.clear();
    if (!fDocument || PartIsEmpty(fDocument->Body())) {
        return Fail(ecNothingToExport,
                    GetLocalizedText("tvam_msg_PdfNothingToExport",
                                     "The document is empty: there is nothing to "
                                     "export."));
    }
    // The pages of the view that shows the document are already laid out; a document
    // without a view gets a layout of its own for the export.
    std::unique_ptr<TRVPageLayout> ownLayout;
    auto *layout = dynamic_cast<TRVPageLayout *>(fDocument->Paginator());
    if (!layout) {
        ownLayout = std::make_unique<TRVPageLayout>(fDocument);
        layout = ownLayout.get();
    }
    QByteArray drawn;
    Report(rvpstgStarting, 0);
    const bool ok = Draw(*layout, drawn);
    Report(rvpstgEnding, 0);
    if (!ok) {
        return false;
    }
    QList<TPdfOutlineEntry> outline;
    if (fBuildTOC) {
        PlaceUnmarkedHeadings(*layout);
        outline = BuildPdfOutline(fDocument->Body(), fCheckpoints);
    }
    QByteArray update;
    if (!PostPass(drawn, outline, fileName, update)) {
        return false;
    }
    // QSaveFile writes beside the target and renames: the file reaches its name complete.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(drawn) != drawn.size()
        || file.write(update) != update.size() || !file.commit()) {
        return Fail(ecWriting, GetLocalizedText("tvam_msg_PdfNotWritten",
                                                "The PDF file %s could not be written (%s).",
                                                {fileName, file.errorString()}));
    }
    return true;
}

bool TPDFExporter::Draw(TRVPageLayout &layout, QByteArray &pdf)
{
    TRVPageRenderer renderer(layout);
    renderer.SetOnCheckpointDrawn(
        [this](const TRVData &, int, const TRVCheckpointInfo &checkpoint, const QRectF &rect) {
            fCheckpoints.append({checkpoint.Name, fCurPageIndex, rect.top()});
        });
    renderer.SetOnHyperlinkDrawn([this](const TRVData &data, int itemNo, const QRectF &rect) {
        const QString tag = data.GetItemTag(itemNo);
        if (tag.isEmpty()) {
            return;
        }
        if (tag.startsWith(QLatin1Char('#'))) {
            fLinksToCheckpoints.append({tag.mid(1), fCurPageIndex, rect});
        } else if (const QByteArray uri = WebLinkUri(tag); !uri.isEmpty()) {
            fWebLinks.append({uri, fCurPageIndex, rect});
        }
    });

    const int count = renderer.PageCount();
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(fPixelsPerInch);
    writer.setCreator(fCreator);
    writer.setTitle(fTitle);
    const QSizeF size = renderer.PageSizeMm();
    const bool landscape = size.width() > size.height();
    QPageLayout pageLayout(QPageSize(landscape ? size.transposed() : size, QPageSize::Millimeter),
                           landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                           QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    pageLayout.setMode(QPageLayout::FullPageMode);
    writer.setPageLayout(pageLayout);
    QPainter painter;
    if (count < 1 || !painter.begin(&writer)) {
        return Fail(ecDrawing,
                    GetLocalizedText("tvam_msg_PdfNotDrawn", "The pages could not be drawn."));
    }
    for (int page = 1; page <= count; ++page) {
        if (page > 1 && !writer.newPage()) {
            painter.end();
            return Fail(ecDrawing,
                        GetLocalizedText("tvam_msg_PdfNotDrawn", "The pages could not be drawn."));
        }
        fCurPageIndex = page - 1;
        renderer.DrawPage(painter, page, fPixelsPerInch);
        Report(rvpstgRunning, qRound(fCurPageIndex * 100.0 / count));
    }
    painter.end();
    return true;
}

void TPDFExporter::PlaceUnmarkedHeadings(TRVPageLayout &layout)
{
    QList<THeadingMark> headings;
    CollectHeadingMarks(fDocument->Body(), headings);
    const int pageCount = layout.PageCount();
    const double pageHeight = layout.PageSize().height();
    const double scale = fPixelsPerInch / layout.Dpi();
    for (qsizetype k = 0; k < headings.size(); ++k) {
        const THeadingMark &heading = headings.at(k);
        const QList<TRVDrawItem> pieces = layout.ParagraphDrawItems(heading.Data, heading.ItemNo);
        const auto first = std::find_if(pieces.cbegin(), pieces.cend(), [&](const auto &piece) {
            return piece.ItemNo == heading.ItemNo;
        });
        if (first == pieces.cend() || pageHeight <= 0) {
            continue; // not laid out (hidden): left out of the outline alone
        }
        // Pages lie one under the other in the body's coordinates; a place on the edge
        // between two belongs to the first, which is drawn first.
        const QPointF at = first->Rect.topLeft();
        int page = int(std::floor(at.y() / pageHeight)) + 1;
        if (page > 1 && layout.PageRect(page - 1).contains(at)) {
            --page;
        }
        if (page < 1 || page > pageCount || !layout.PageRect(page).contains(at)) {
            continue;
        }
        const double top = (at.y() + layout.PartOrigin(rvdpBody, page).y()) * scale;
        fCheckpoints.append({HeadingCheckpointPrefix() + QString::number(k), page - 1, top});
    }
}

bool TPDFExporter::PostPass(const QByteArray &drawn, const QList<TPdfOutlineEntry> &outline,
                            const QString &fileName, QByteArray &update)
{
    // The drawing's own link annotations are replaced, so each link exists once, as made here.
    QList<TPdfLinkArea> links;
    const QHash<QString, qsizetype> places = FirstDrawnPlaces(fCheckpoints);
    for (const TLinkToCheckpoint &link : std::as_const(fLinksToCheckpoints)) {
        const auto place = places.constFind(link.CheckpointName);
        if (place != places.cend()) {
            const TCheckpointLocation &target = fCheckpoints.at(*place);
            links.append({link.PageIndex, link.Area, {}, target.PageIndex, target.Top});
        }
    }
    for (const TWebLink &link : std::as_const(fWebLinks)) {
        links.append({link.PageIndex, link.Area, link.Uri, 0, 0});
    }
    const TPdfInfo info{fTitle, fAuthor, fSubject, fKeywords, fCreator};
    QString error;
    if (!FinishDrawnPdf(drawn, fPixelsPerInch, info, links, outline, update, error)) {
        return Fail(ecPostPass, GetLocalizedText("tvam_msg_PdfNotWritten",
                                                 "The PDF file %s could not be written (%s).",
                                                 {fileName, error}));
    }
    return true;
}
