#include "platform/pdf/PdfPostPass.h"

#include <exception>
#include <map>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <utility>
#include <vector>

// qpdf only reads here: it finds the pages, the catalogue, the information and the drawing's
// annotations in the drawn bytes without parsing the pages' contents. The update's new
// objects are written as text, since every object made through qpdf costs several
// allocations and a book has thousands of links.

namespace {

QByteArray Real(double value)
{
    return QByteArray::number(value, 'f', 2);
}

QByteArray Ref(int objectNo)
{
    return QByteArray::number(objectNo) + " 0 R";
}

QByteArray Ref(const QPDFObjGen &id)
{
    return QByteArray::number(id.getObj()) + ' ' + QByteArray::number(id.getGen()) + " R";
}

// A PDF literal string of the bytes, with the characters that end or escape it escaped and
// anything outside printable ASCII written in octal.
QByteArray LiteralString(const QByteArray &bytes)
{
    QByteArray out = "(";
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u > 0x7e) {
            out += '\\' + QByteArray::number(u, 8).rightJustified(3, '0');
        } else {
            out += c;
        }
    }
    return out + ')';
}

// A PDF text string: plain ASCII as it is, anything else as UTF-16BE with a byte-order mark.
QByteArray TextString(const QString &text)
{
    bool ascii = true;
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) {
            ascii = false;
            break;
        }
    }
    if (ascii) {
        return LiteralString(text.toLatin1());
    }
    QByteArray out = "<FEFF";
    for (const QChar c : text) {
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    }
    return out + '>';
}

std::string Utf8(const QString &text)
{
    return text.toStdString();
}

// PDF user space runs upwards in points from the page's bottom edge; the drawing ran
// downwards in dots of `dpi` from the top edge.
double PdfY(double pageHeightPt, double dots, double dpi)
{
    return pageHeightPt - dots * 72.0 / dpi;
}

double PageHeightPt(QPDFObjectHandle page)
{
    if (page.isNull()) {
        return 0;
    }
    QPDFObjectHandle box = page.getKey("/MediaBox");
    if (box.isArray() && box.getArrayNItems() == 4) {
        return box.getArrayItem(3).getNumericValue() - box.getArrayItem(1).getNumericValue();
    }
    return 0;
}

// The objects an incremental update writes: changed objects under their own numbers, new
// ones under numbers after the drawn file's last, and removed ones as null.
class TPdfUpdate
{
public:
    explicit TPdfUpdate(int firstNewObject)
        : fNext(firstNewObject)
    {}

    int Reserve() { return fNext++; }
    void Write(int objectNo, QByteArray body) { fObjects[{objectNo, 0}] = std::move(body); }
    void Write(const QPDFObjGen &id, QByteArray body)
    {
        fObjects[{id.getObj(), id.getGen()}] = std::move(body);
    }
    void Remove(const QPDFObjGen &id)
    {
        fObjects.emplace(std::pair{id.getObj(), id.getGen()}, "null");
    }

    // The bytes to append to `drawn`: the objects, their cross-reference section and a
    // trailer with `trailer`'s entries (an update's trailer repeats the drawn one's) that
    // chains to the drawn file's own section at `previousXref`.
    QByteArray Make(const QByteArray &drawn, qint64 previousXref, const QByteArray &trailer) const;

private:
    std::map<std::pair<int, int>, QByteArray> fObjects;
    int fNext;
};

QByteArray TPdfUpdate::Make(const QByteArray &drawn, qint64 previousXref,
                            const QByteArray &trailer) const
{
    QByteArray update;
    if (!drawn.endsWith('\n')) {
        update += '\n';
    }
    const qint64 base = drawn.size();
    std::vector<std::pair<std::pair<int, int>, qint64>> offsets;
    offsets.reserve(fObjects.size());
    for (const auto &[id, body] : fObjects) {
        offsets.emplace_back(id, base + update.size());
        update += QByteArray::number(id.first) + ' ' + QByteArray::number(id.second) + " obj\n";
        update += body;
        update += "\nendobj\n";
    }

    // One subsection per run of consecutive object numbers; every entry is 20 bytes.
    const qint64 xref = base + update.size();
    update += "xref\n";
    for (size_t first = 0; first < offsets.size();) {
        size_t end = first + 1;
        while (end < offsets.size()
               && offsets[end].first.first == offsets[end - 1].first.first + 1) {
            ++end;
        }
        update += QByteArray::number(offsets[first].first.first) + ' '
                  + QByteArray::number(qulonglong(end - first)) + '\n';
        for (size_t k = first; k < end; ++k) {
            update += QByteArray::number(offsets[k].second).rightJustified(10, '0') + ' '
                      + QByteArray::number(offsets[k].first.second).rightJustified(5, '0')
                      + " n \n";
        }
        first = end;
    }
    const int size = std::max(fNext, offsets.empty() ? 0 : offsets.back().first.first + 1);
    update += "trailer\n<< " + trailer + " /Size " + QByteArray::number(size) + " /Prev "
              + QByteArray::number(previousXref) + " >>\nstartxref\n" + QByteArray::number(xref)
              + "\n%%EOF\n";
    return update;
}

// The offset after the drawn file's last "startxref": where its cross-reference section
// starts; -1 when there is none.
qint64 LastXrefOffset(const QByteArray &drawn)
{
    const qsizetype at = drawn.lastIndexOf("startxref");
    if (at < 0) {
        return -1;
    }
    qsizetype i = at + qsizetype(sizeof("startxref")) - 1;
    while (i < drawn.size() && (drawn.at(i) == ' ' || drawn.at(i) == '\r' || drawn.at(i) == '\n')) {
        ++i;
    }
    qsizetype end = i;
    while (end < drawn.size() && drawn.at(end) >= '0' && drawn.at(end) <= '9') {
        ++end;
    }
    bool ok = false;
    const qint64 offset = drawn.mid(i, end - i).toLongLong(&ok);
    return ok ? offset : -1;
}

// A dictionary as qpdf writes it, with `entries` added before its end.
QByteArray DictionaryWith(QPDFObjectHandle dictionary, const QByteArray &entries)
{
    const std::string text = dictionary.unparseResolved();
    QByteArray out(text.data(), qsizetype(text.size()));
    if (!out.endsWith(">>")) {
        return out;
    }
    out.chop(2);
    return out + entries + " >>";
}

struct TPage
{
    QPDFObjectHandle Object;
    double HeightPt = 0;
    QByteArray Annots; // references of the annotations the page keeps and gets
    bool Changed = false;
};

// Takes the drawing's link annotations off the page, so every link of the file is one the
// post-pass made; the other annotations stay. The removed ones that were objects of their
// own become null.
void RemoveDrawnLinks(TPage &page, TPdfUpdate &update)
{
    QPDFObjectHandle annots = page.Object.getKey("/Annots");
    if (!annots.isArray()) {
        return;
    }
    for (int i = 0; i < annots.getArrayNItems(); ++i) {
        QPDFObjectHandle annot = annots.getArrayItem(i);
        if (annot.isDictionary() && annot.getKey("/Subtype").isName()
            && annot.getKey("/Subtype").getName() == "/Link") {
            if (annot.isIndirect()) {
                update.Remove(annot.getObjGen());
            }
            continue;
        }
        const std::string kept = annot.unparse();
        page.Annots += ' ' + QByteArray(kept.data(), qsizetype(kept.size()));
    }
    page.Object.removeKey("/Annots");
    page.Changed = true;
}

QByteArray Destination(const TPage *page, double top, double dpi)
{
    // Left and zoom null: the viewer keeps them.
    const QByteArray target = page ? Ref(page->Object.getObjGen()) : QByteArray("null");
    return "[" + target + " /XYZ null " + Real(PdfY(page ? page->HeightPt : 0, top, dpi))
           + " null]";
}

QByteArray LinkAnnotation(const TPage &page, const QRectF &area, double dpi)
{
    const double k = 72.0 / dpi;
    return "<< /Type /Annot /Subtype /Link /Rect [" + Real(area.left() * k) + ' '
           + Real(PdfY(page.HeightPt, area.bottom(), dpi)) + ' ' + Real(area.right() * k) + ' '
           + Real(PdfY(page.HeightPt, area.top(), dpi)) + "] /Border [0 0 0] /P "
           + Ref(page.Object.getObjGen());
}

} // namespace

bool FinishDrawnPdf(const QByteArray &drawn, double dpi, const TPdfInfo &info,
                    const QList<TPdfLinkArea> &links, const QList<TPdfOutlineEntry> &outline,
                    QByteArray &update, QString &error)
{
    // qpdf reports damaged input by exceptions; none may leave here.
    try {
        const qint64 previousXref = LastXrefOffset(drawn);
        if (previousXref < 0) {
            error = QStringLiteral("the drawn file has no cross-reference offset");
            return false;
        }
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // qpdf reads the drawn bytes in place, without a copy.
        pdf.processMemoryFile("drawn pages", drawn.constData(), size_t(drawn.size()));
        QPDFObjectHandle trailer = pdf.getTrailer();
        QPDFObjectHandle size = trailer.getKey("/Size");
        TPdfUpdate changes(size.isInteger() ? int(size.getIntValue())
                                            : int(pdf.getObjectCount()) + 1);

        std::vector<TPage> pages;
        for (QPDFPageObjectHelper &helper : QPDFPageDocumentHelper(pdf).getAllPages()) {
            TPage page;
            page.Object = helper.getObjectHandle();
            page.HeightPt = PageHeightPt(page.Object);
            pages.push_back(std::move(page));
        }
        auto pageAt = [&](int index) -> TPage * {
            return index >= 0 && size_t(index) < pages.size() ? &pages[size_t(index)] : nullptr;
        };

        // Links: the drawing's own go first, then each link exists once, as made here.
        for (TPage &page : pages) {
            RemoveDrawnLinks(page, changes);
        }
        for (const TPdfLinkArea &link : links) {
            TPage *page = pageAt(link.PageIndex);
            if (!page) {
                continue;
            }
            QByteArray annot = LinkAnnotation(*page, link.Area, dpi);
            if (link.Uri.isEmpty()) {
                annot += " /Dest " + Destination(pageAt(link.TargetPage), link.TargetTop, dpi);
            } else {
                annot += " /A << /Type /Action /S /URI /URI " + LiteralString(link.Uri) + " >>";
            }
            const int objectNo = changes.Reserve();
            changes.Write(objectNo, annot + " >>");
            page->Annots += ' ' + Ref(objectNo);
            page->Changed = true;
        }
        for (const TPage &page : pages) {
            if (page.Changed) {
                changes.Write(page.Object.getObjGen(),
                              DictionaryWith(page.Object, page.Annots.isEmpty()
                                                              ? QByteArray()
                                                              : " /Annots [" + page.Annots + " ]"));
            }
        }

        // The outline, every entry open: /Count is the number of descendants shown.
        QPDFObjectHandle root = pdf.getRoot();
        root.removeKey("/Outlines");
        QByteArray rootEntries;
        if (!outline.isEmpty()) {
            const int outlinesNo = changes.Reserve();
            std::vector<int> numbers(size_t(outline.size()));
            for (int &number : numbers) {
                number = changes.Reserve();
            }
            std::vector<int> descendants(numbers.size(), 0);
            std::vector<int> first(numbers.size(), -1);
            std::vector<int> last(numbers.size(), -1);
            std::vector<int> previous(numbers.size(), -1);
            std::vector<int> next(numbers.size(), -1);
            int topFirst = -1;
            int topLast = -1;
            for (qsizetype i = outline.size() - 1; i >= 0; --i) {
                const int parent = outline.at(i).Parent;
                if (parent >= 0) {
                    descendants[size_t(parent)] += descendants[size_t(i)] + 1;
                }
            }
            for (qsizetype i = 0; i < outline.size(); ++i) {
                const int parent = outline.at(i).Parent;
                int &parentFirst = parent >= 0 ? first[size_t(parent)] : topFirst;
                int &parentLast = parent >= 0 ? last[size_t(parent)] : topLast;
                if (parentLast >= 0) {
                    next[size_t(parentLast)] = int(i);
                    previous[size_t(i)] = parentLast;
                } else {
                    parentFirst = int(i);
                }
                parentLast = int(i);
            }
            auto refOf = [&](int index) { return Ref(numbers[size_t(index)]); };
            for (qsizetype i = 0; i < outline.size(); ++i) {
                const TPdfOutlineEntry &entry = outline.at(i);
                const size_t k = size_t(i);
                QByteArray node = "<< /Title " + TextString(entry.Title) + " /Parent "
                                  + (entry.Parent >= 0 ? refOf(entry.Parent) : Ref(outlinesNo));
                if (previous[k] >= 0) {
                    node += " /Prev " + refOf(previous[k]);
                }
                if (next[k] >= 0) {
                    node += " /Next " + refOf(next[k]);
                }
                if (first[k] >= 0) {
                    node += " /First " + refOf(first[k]) + " /Last " + refOf(last[k]);
                }
                if (descendants[k] > 0) {
                    node += " /Count " + QByteArray::number(descendants[k]);
                }
                node += " /Dest " + Destination(pageAt(entry.PageIndex), entry.Top, dpi) + " >>";
                changes.Write(numbers[k], node);
            }
            changes.Write(outlinesNo, "<< /Type /Outlines /First " + refOf(topFirst) + " /Last "
                                          + refOf(topLast) + " /Count "
                                          + QByteArray::number(outline.size()) + " >>");
            root.removeKey("/PageMode");
            rootEntries = " /Outlines " + Ref(outlinesNo) + " /PageMode /UseOutlines";
        }
        changes.Write(root.getObjGen(), DictionaryWith(root, rootEntries));

        // Document information.
        QPDFObjectHandle infoDictionary = trailer.getKey("/Info");
        if (!infoDictionary.isDictionary()) {
            infoDictionary = QPDFObjectHandle::newDictionary();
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
        QByteArray infoRef;
        if (infoDictionary.isIndirect()) {
            changes.Write(infoDictionary.getObjGen(), DictionaryWith(infoDictionary, {}));
            infoRef = Ref(infoDictionary.getObjGen());
        } else {
            const int infoNo = changes.Reserve();
            changes.Write(infoNo, DictionaryWith(infoDictionary, {}));
            infoRef = Ref(infoNo);
        }

        // The new trailer: the drawn one's entries, the information, the chain.
        QByteArray trailerEntries;
        for (const std::string &key : trailer.getKeys()) {
            if (key != "/Prev" && key != "/XRefStm" && key != "/Size" && key != "/Info") {
                const std::string value = trailer.getKey(key).unparse();
                trailerEntries += QByteArray(key.data(), qsizetype(key.size())) + ' '
                                  + QByteArray(value.data(), qsizetype(value.size())) + ' ';
            }
        }
        trailerEntries += "/Info " + infoRef;
        update = changes.Make(drawn, previousXref, trailerEntries);
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
        return false;
    }
    return true;
}
