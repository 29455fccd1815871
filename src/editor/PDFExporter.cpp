#include "editor/PDFExporter.h"

#include "editor/EditorDocument.h"
#include "editor/internal/EditorLog.h"
#include "platform/os/TextFill.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/view/RVPageLayout.h"
#include "platform/richview/view/RVPageRenderer.h"
#include "settings/RVALocalize.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QUrl>
#include <algorithm>
#include <array>
#include <exception>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace {

constexpr int kMaxHeadingLevel = 6;

QString Localized(const char *key, const char *english, const QStringList &args = {})
{
    return FillText(GetLocalizedText(QLatin1String(key), QLatin1String(english)), args);
}

std::string Utf8(const QString &text)
{
    return text.toStdString();
}

QPDFObjectHandle Name(const char *name)
{
    return QPDFObjectHandle::newName(name);
}

// PDF user space runs upwards in points from the page's bottom edge; the drawing ran
// downwards in dots of `dpi` from the top edge.
double PdfY(double pageHeightPt, double dots, double dpi)
{
    return pageHeightPt - dots * 72.0 / dpi;
}

double PageHeightPt(QPDFObjectHandle page)
{
    QPDFObjectHandle box = page.getKey("/MediaBox");
    if (box.isArray() && box.getArrayNItems() == 4) {
        return box.getArrayItem(3).getNumericValue() - box.getArrayItem(1).getNumericValue();
    }
    return 0;
}

QPDFObjectHandle Destination(QPDFObjectHandle page, double top)
{
    // Left and zoom null: the viewer keeps them.
    return QPDFObjectHandle::newArray({page, Name("/XYZ"), QPDFObjectHandle::newNull(),
                                       QPDFObjectHandle::newReal(top, 2),
                                       QPDFObjectHandle::newNull()});
}

QPDFObjectHandle LinkAnnotation(double pageHeight, const QRectF &area, double dpi)
{
    const double k = 72.0 / dpi;
    QPDFObjectHandle annot = QPDFObjectHandle::newDictionary();
    annot.replaceKey("/Type", Name("/Annot"));
    annot.replaceKey("/Subtype", Name("/Link"));
    annot.replaceKey("/Rect",
                     QPDFObjectHandle::newArray({
                         QPDFObjectHandle::newReal(area.left() * k, 2),
                         QPDFObjectHandle::newReal(PdfY(pageHeight, area.bottom(), dpi), 2),
                         QPDFObjectHandle::newReal(area.right() * k, 2),
                         QPDFObjectHandle::newReal(PdfY(pageHeight, area.top(), dpi), 2),
                     }));
    annot.replaceKey("/Border", QPDFObjectHandle::newArray({QPDFObjectHandle::newInteger(0),
                                                            QPDFObjectHandle::newInteger(0),
                                                            QPDFObjectHandle::newInteger(0)}));
    return annot;
}

// Removes the link annotations the drawing wrote for drawn anchors, so every link of the file
// is one the post-pass made.
void RemoveDrawnLinks(QPDFObjectHandle page)
{
    QPDFObjectHandle annots = page.getKey("/Annots");
    if (!annots.isArray()) {
        return;
    }
    QPDFObjectHandle kept = QPDFObjectHandle::newArray();
    for (int i = 0; i < annots.getArrayNItems(); ++i) {
        QPDFObjectHandle annot = annots.getArrayItem(i);
        if (annot.isDictionary() && annot.getKey("/Subtype").isName()
            && annot.getKey("/Subtype").getName() == "/Link") {
            continue;
        }
        kept.appendItem(annot);
    }
    if (kept.getArrayNItems() == 0) {
        page.removeKey("/Annots");
    } else {
        page.replaceKey("/Annots", kept);
    }
}

void AddAnnotation(QPDF &pdf, QPDFObjectHandle page, QPDFObjectHandle annot)
{
    annot.replaceKey("/P", page);
    QPDFObjectHandle annots = page.getKey("/Annots");
    if (!annots.isArray()) {
        annots = QPDFObjectHandle::newArray();
        page.replaceKey("/Annots", annots);
    }
    annots.appendItem(pdf.makeIndirectObject(annot));
}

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

void CollectOutline(const TRVData &data, const QList<TCheckpointLocation> &drawn,
                    std::array<int, kMaxHeadingLevel + 1> &parents, QList<TPdfOutlineEntry> &out)
{
    for (int i = 0; i < data.ItemCount(); ++i) {
        if (data.GetItemStyle(i) == rvsTable) {
            const TRVTable table = data.GetTable(i);
            for (int r = 0; r < table.RowCount(); ++r) {
                for (int c = 0; c < table.ColCount(); ++c) {
                    if (table.HasCell(r, c)) {
                        CollectOutline(table.Cell(r, c), drawn, parents, out);
                    }
                }
            }
            continue;
        }
        const std::optional<TRVCheckpointInfo> checkpoint = data.GetItemCheckpoint(i);
        if (!checkpoint || !StartsHeading(data, i)) {
            continue;
        }
        const auto where = std::find_if(drawn.cbegin(), drawn.cend(), [&](const auto &location) {
            return location.Name == checkpoint->Name;
        });
        if (where == drawn.cend()) {
            continue;
        }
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
    CollectOutline(data, drawn, parents, out);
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
    if (!fDocument) {
        return Fail(ecNothingToExport, Localized("tvam_msg_PdfNothingToExport",
                                                 "The document is empty: there is nothing to "
                                                 "export."));
    }
    // The export's own checkpoints go into a copy; the user's document stays as it is.
    TRVDocument copy;
    copy.Assign(*fDocument);
    if (PartIsEmpty(copy.Body())) {
        return Fail(ecNothingToExport, Localized("tvam_msg_PdfNothingToExport",
                                                 "The document is empty: there is nothing to "
                                                 "export."));
    }
    if (fBuildTOC) {
        MarkHeadingCheckpoints(copy.Body(), 0);
    }
    QByteArray drawn;
    Report(rvpstgStarting, 0);
    const bool ok = Draw(copy, drawn);
    Report(rvpstgEnding, 0);
    if (!ok) {
        return false;
    }
    const QList<TPdfOutlineEntry> outline
        = fBuildTOC ? BuildPdfOutline(copy.Body(), fCheckpoints) : QList<TPdfOutlineEntry>();
    QByteArray finished;
    if (!PostPass(drawn, outline, fileName, finished)) {
        return false;
    }
    // QSaveFile writes beside the target and renames: the file reaches its name complete.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(finished) != finished.size()
        || !file.commit()) {
        return Fail(ecWriting, Localized("tvam_msg_PdfNotWritten",
                                         "The PDF file %s could not be written (%s).",
                                         {fileName, file.errorString()}));
    }
    return true;
}

bool TPDFExporter::Draw(TRVDocument &copy, QByteArray &pdf)
{
    TRVPageLayout layout(&copy);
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
        return Fail(ecDrawing, Localized("tvam_msg_PdfNotDrawn", "The pages could not be drawn."));
    }
    for (int page = 1; page <= count; ++page) {
        if (page > 1 && !writer.newPage()) {
            painter.end();
            return Fail(ecDrawing,
                        Localized("tvam_msg_PdfNotDrawn", "The pages could not be drawn."));
        }
        fCurPageIndex = page - 1;
        renderer.DrawPage(painter, page, fPixelsPerInch);
        Report(rvpstgRunning, qRound(fCurPageIndex * 100.0 / count));
    }
    painter.end();
    return true;
}

bool TPDFExporter::PostPass(const QByteArray &drawn, const QList<TPdfOutlineEntry> &outline,
                            const QString &fileName, QByteArray &finished)
{
    const double dpi = fPixelsPerInch;
    // qpdf reports damaged input and failed writes by exceptions; none may leave here.
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processMemoryFile("drawn pages", drawn.constData(), size_t(drawn.size()));
        std::vector<QPDFObjectHandle> pages;
        for (QPDFPageObjectHelper &page : QPDFPageDocumentHelper(pdf).getAllPages()) {
            pages.push_back(page.getObjectHandle());
        }
        auto pageAt = [&](int index) {
            return index >= 0 && size_t(index) < pages.size() ? pages[size_t(index)]
                                                              : QPDFObjectHandle::newNull();
        };

        // Document information.
        QPDFObjectHandle trailer = pdf.getTrailer();
        QPDFObjectHandle info = trailer.getKey("/Info");
        if (!info.isDictionary()) {
            info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            trailer.replaceKey("/Info", info);
        }
        const std::pair<const char *, QString> fields[] = {{"/Title", fTitle},
                                                           {"/Author", fAuthor},
                                                           {"/Subject", fSubject},
                                                           {"/Keywords", fKeywords},
                                                           {"/Creator", fCreator}};
        for (const auto &[key, value] : fields) {
            if (value.isEmpty()) {
                info.removeKey(key);
            } else {
                info.replaceKey(key, QPDFObjectHandle::newUnicodeString(Utf8(value)));
            }
        }

        // Links: the drawing's own go first, then each link exists once, as made here.
        for (QPDFObjectHandle &page : pages) {
            RemoveDrawnLinks(page);
        }
        for (const TLinkToCheckpoint &link : std::as_const(fLinksToCheckpoints)) {
            const auto target = std::find_if(
                fCheckpoints.cbegin(), fCheckpoints.cend(),
                [&](const TCheckpointLocation &c) { return c.Name == link.CheckpointName; });
            QPDFObjectHandle page = pageAt(link.PageIndex);
            if (target == fCheckpoints.cend() || page.isNull()) {
                continue;
            }
            QPDFObjectHandle targetPage = pageAt(target->PageIndex);
            QPDFObjectHandle annot = LinkAnnotation(PageHeightPt(page), link.Area, dpi);
            annot.replaceKey(
                "/Dest", Destination(targetPage, PdfY(PageHeightPt(targetPage), target->Top, dpi)));
            AddAnnotation(pdf, page, annot);
        }
        for (const TWebLink &link : std::as_const(fWebLinks)) {
            QPDFObjectHandle page = pageAt(link.PageIndex);
            if (page.isNull()) {
                continue;
            }
            QPDFObjectHandle action = QPDFObjectHandle::newDictionary();
            action.replaceKey("/Type", Name("/Action"));
            action.replaceKey("/S", Name("/URI"));
            action.replaceKey("/URI", QPDFObjectHandle::newString(link.Uri.toStdString()));
            QPDFObjectHandle annot = LinkAnnotation(PageHeightPt(page), link.Area, dpi);
            annot.replaceKey("/A", action);
            AddAnnotation(pdf, page, annot);
        }

        // The outline.
        QPDFObjectHandle root = pdf.getRoot();
        root.removeKey("/Outlines");
        if (!outline.isEmpty()) {
            QPDFObjectHandle outlines = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            outlines.replaceKey("/Type", Name("/Outlines"));
            std::vector<QPDFObjectHandle> nodes;
            for (const TPdfOutlineEntry &entry : outline) {
                QPDFObjectHandle node = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
                node.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(Utf8(entry.Title)));
                QPDFObjectHandle page = pageAt(entry.PageIndex);
                node.replaceKey("/Dest",
                                Destination(page, PdfY(PageHeightPt(page), entry.Top, dpi)));
                nodes.push_back(node);
            }
            // Every entry open: /Count is the number of descendants shown.
            std::vector<int> descendants(nodes.size(), 0);
            for (qsizetype i = outline.size() - 1; i >= 0; --i) {
                const int parent = outline.at(i).Parent;
                if (parent >= 0) {
                    descendants[size_t(parent)] += descendants[size_t(i)] + 1;
                }
            }
            int shown = 0;
            for (qsizetype i = 0; i < outline.size(); ++i) {
                const int parentIndex = outline.at(i).Parent;
                QPDFObjectHandle parent = parentIndex >= 0 ? nodes[size_t(parentIndex)] : outlines;
                QPDFObjectHandle node = nodes[size_t(i)];
                node.replaceKey("/Parent", parent);
                if (parent.hasKey("/Last")) {
                    QPDFObjectHandle previous = parent.getKey("/Last");
                    previous.replaceKey("/Next", node);
                    node.replaceKey("/Prev", previous);
                } else {
                    parent.replaceKey("/First", node);
                }
                parent.replaceKey("/Last", node);
                if (descendants[size_t(i)] > 0) {
                    node.replaceKey("/Count", QPDFObjectHandle::newInteger(descendants[size_t(i)]));
                }
                ++shown;
            }
            outlines.replaceKey("/Count", QPDFObjectHandle::newInteger(shown));
            root.replaceKey("/Outlines", outlines);
            root.replaceKey("/PageMode", Name("/UseOutlines"));
        }

        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        writer.write();
        const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
        finished = QByteArray(reinterpret_cast<const char *>(buffer->getBuffer()),
                              qsizetype(buffer->getSize()));
    } catch (const std::exception &e) {
        return Fail(ecPostPass, Localized("tvam_msg_PdfNotWritten",
                                          "The PDF file %s could not be written (%s).",
                                          {fileName, QString::fromUtf8(e.what())}));
    }
    return true;
}
