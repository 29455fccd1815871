#include "platform/pdf/PdfPostPass.h"

#include <exception>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <utility>
#include <vector>

namespace {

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

bool FinishDrawnPdf(const QByteArray &drawn, double dpi, const TPdfInfo &info,
                    const QList<TPdfLinkArea> &links, const QList<TPdfOutlineEntry> &outline,
                    QByteArray &finished, QString &error)
{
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
        QPDFObjectHandle infoDictionary = trailer.getKey("/Info");
        if (!infoDictionary.isDictionary()) {
            infoDictionary = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            trailer.replaceKey("/Info", infoDictionary);
        }
        const std::pair<const char *, QString> fields[] = {{"/Title", info.Title},
                                                           {"/Author", info.Author},
                                                           {"/Subject", info.Subject},
                                                           {"/Keywords", info.Keywords},
                                                           {"/Creator", info.Creator}};
        for (const auto &[key, value] : fields) {
            if (value.isEmpty()) {
                infoDictionary.removeKey(key);
            } else {
                infoDictionary.replaceKey(key, QPDFObjectHandle::newUnicodeString(Utf8(value)));
            }
        }

        // Links: the drawing's own go first, then each link exists once, as made here.
        for (QPDFObjectHandle &page : pages) {
            RemoveDrawnLinks(page);
        }
        for (const TPdfLinkArea &link : links) {
            QPDFObjectHandle page = pageAt(link.PageIndex);
            if (page.isNull()) {
                continue;
            }
            QPDFObjectHandle annot = LinkAnnotation(PageHeightPt(page), link.Area, dpi);
            if (link.Uri.isEmpty()) {
                QPDFObjectHandle targetPage = pageAt(link.TargetPage);
                annot.replaceKey("/Dest", Destination(targetPage, PdfY(PageHeightPt(targetPage),
                                                                       link.TargetTop, dpi)));
            } else {
                QPDFObjectHandle action = QPDFObjectHandle::newDictionary();
                action.replaceKey("/Type", Name("/Action"));
                action.replaceKey("/S", Name("/URI"));
                action.replaceKey("/URI", QPDFObjectHandle::newString(link.Uri.toStdString()));
                annot.replaceKey("/A", action);
            }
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
        error = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}
