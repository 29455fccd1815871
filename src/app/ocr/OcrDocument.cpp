#include "app/ocr/OcrDocument.h"

#include "platform/os/TextFill.h"
#include "platform/pdf/PdfJoin.h"
#include "settings/RVALocalize.h"

#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QUrl>
#include <cairo.h>
#include <poppler-qt6.h>
#include <poppler.h>

struct TOcrDocument::TPage
{
    QString File;      // the PDF file of a PDF page
    int PdfIndex = -1; // its index there; -1 for a picture page
    QImage Picture;    // a picture page
    std::shared_ptr<Poppler::Document> Pdf;
    int Rotation = 0; // quarter turns with the clock
};

namespace {

QString ReadError(const QString &fileName)
{
    return FillText(GetLocalizedText(QStringLiteral("tvam_ocr_CannotRead"),
                                     QStringLiteral("The file %s could not be read.")),
                    {fileName});
}

bool IsPdf(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
}

QImage SurfaceImage(cairo_surface_t *surface)
{
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) {
        return QImage();
    }
    cairo_surface_flush(surface);
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) {
        return QImage();
    }
    const QImage view(
        cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
        cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface),
        format == CAIRO_FORMAT_ARGB32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return view.copy(); // the surface's memory goes with the surface
}

} // namespace

TOcrDocument::TOcrDocument() = default;
TOcrDocument::~TOcrDocument() = default;

bool TOcrDocument::Import(const QString &fileName, int *added)
{
    fError.clear();
    if (added) {
        *added = 0;
    }
    if (IsPdf(fileName)) {
        std::shared_ptr<Poppler::Document> pdf = Poppler::Document::load(fileName);
        if (!pdf || pdf->isLocked()) {
            fError = ReadError(fileName);
            return false;
        }
        for (int i = 0; i < pdf->numPages(); ++i) {
            auto page = std::make_unique<TPage>();
            page->File = QFileInfo(fileName).absoluteFilePath();
            page->PdfIndex = i;
            page->Pdf = pdf;
            fPages.push_back(std::move(page));
        }
        if (added) {
            *added = pdf->numPages();
        }
        fModified = fModified || pdf->numPages() > 0;
        return true;
    }
    QImage picture(fileName);
    if (picture.isNull()) {
        fError = ReadError(fileName);
        return false;
    }
    AddPicture(picture);
    if (added) {
        *added = 1;
    }
    return true;
}

void TOcrDocument::AddPicture(const QImage &picture)
{
    auto page = std::make_unique<TPage>();
    page->Picture = picture;
    fPages.push_back(std::move(page));
    fModified = true;
}

void TOcrDocument::Clear()
{
    fPages.clear();
    fModified = false;
}

bool TOcrDocument::DeletePage(int index)
{
    if (index < 0 || index >= PageCount()) {
        return false;
    }
    fPages.erase(fPages.begin() + index);
    fModified = true;
    return true;
}

bool TOcrDocument::MovePage(int from, int to)
{
    if (from < 0 || from >= PageCount() || to < 0 || to >= PageCount()) {
        return false;
    }
    std::unique_ptr<TPage> page = std::move(fPages[std::size_t(from)]);
    fPages.erase(fPages.begin() + from);
    fPages.insert(fPages.begin() + to, std::move(page));
    fModified = fModified || from != to;
    return true;
}

void TOcrDocument::Rotate(int index, int quarterTurns)
{
    if (index < 0 || index >= PageCount()) {
        return;
    }
    TPage &page = *fPages[std::size_t(index)];
    page.Rotation = ((page.Rotation + quarterTurns) % 4 + 4) % 4;
    fModified = true;
}

int TOcrDocument::Rotation(int index) const
{
    return index >= 0 && index < PageCount() ? fPages[std::size_t(index)]->Rotation : 0;
}

QImage TOcrDocument::Render(int index, double dpi) const
{
    if (index < 0 || index >= PageCount()) {
        return QImage();
    }
    const TPage &page = *fPages[std::size_t(index)];
    QImage image;
    if (page.PdfIndex >= 0) {
        const std::unique_ptr<Poppler::Page> pdfPage = page.Pdf->page(page.PdfIndex);
        if (!pdfPage) {
            return QImage();
        }
        image = pdfPage->renderToImage(dpi, dpi);
    } else {
        image = page.Picture;
    }
    if (page.Rotation != 0 && !image.isNull()) {
        image = image.transformed(QTransform().rotate(90.0 * page.Rotation));
    }
    return image;
}

QList<TPageObject> TOcrDocument::Objects(int index, double &pageHeight) const
{
    pageHeight = 0;
    QList<TPageObject> objects;
    if (index < 0 || index >= PageCount() || fPages[std::size_t(index)]->PdfIndex < 0) {
        return objects;
    }
    const TPage &page = *fPages[std::size_t(index)];
    const QByteArray uri = QUrl::fromLocalFile(page.File).toEncoded();
    GError *error = nullptr;
    PopplerDocument *document = poppler_document_new_from_file(uri.constData(), nullptr, &error);
    if (error) {
        g_error_free(error);
    }
    if (!document) {
        return objects;
    }
    PopplerPage *pdfPage = poppler_document_get_page(document, page.PdfIndex);
    if (!pdfPage) {
        g_object_unref(document);
        return objects;
    }
    double width = 0;
    poppler_page_get_size(pdfPage, &width, &pageHeight);

    // Text: one object per run of one font, size and colour on one line. The layout gives a
    // box per character of the page's text, with y growing downward.
    char *utf8 = poppler_page_get_text(pdfPage);
    const QList<uint> text = QString::fromUtf8(utf8 ? utf8 : "").toUcs4();
    g_free(utf8);
    PopplerRectangle *boxes = nullptr;
    guint boxCount = 0;
    poppler_page_get_text_layout(pdfPage, &boxes, &boxCount);
    GList *attributes = poppler_page_get_text_attributes(pdfPage);
    for (GList *entry = attributes; entry; entry = entry->next) {
        const auto *attribute = static_cast<const PopplerTextAttributes *>(entry->data);
        TPageObject object;
        object.Kind = TPageObject::tkText;
        object.FontName = QString::fromUtf8(attribute->font_name ? attribute->font_name : "");
        object.FontSize = attribute->font_size;
        object.Color = QColor(attribute->color.red >> 8, attribute->color.green >> 8,
                              attribute->color.blue >> 8);
        object.Bold = object.FontName.contains(QLatin1String("Bold"), Qt::CaseInsensitive);
        object.Italic = object.FontName.contains(QLatin1String("Italic"), Qt::CaseInsensitive)
                        || object.FontName.contains(QLatin1String("Oblique"), Qt::CaseInsensitive);
        bool hasBox = false;
        auto flush = [&] {
            if (hasBox && !object.Text.trimmed().isEmpty()) {
                objects.append(object);
            }
            object.Text.clear();
            hasBox = false;
        };
        const int last = std::min<int>(attribute->end_index, int(text.size()) - 1);
        for (int i = std::max(0, attribute->start_index); i <= last; ++i) {
            const uint c = text.at(i);
            if (c == '\n' || c == '\r') {
                flush();
                continue;
            }
            object.Text += QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1);
            if (guint(i) < boxCount) {
                const PopplerRectangle &box = boxes[i];
                const double top = pageHeight - box.y1;
                const double bottom = pageHeight - box.y2;
                if (!hasBox) {
                    object.Left = box.x1;
                    object.Right = box.x2;
                    object.Top = top;
                    object.Bottom = bottom;
                    hasBox = true;
                } else {
                    object.Left = std::min(object.Left, box.x1);
                    object.Right = std::max(object.Right, box.x2);
                    object.Top = std::max(object.Top, top);
                    object.Bottom = std::min(object.Bottom, bottom);
                }
            }
        }
        flush();
    }
    poppler_page_free_text_attributes(attributes);
    g_free(boxes);

    GList *mappings = poppler_page_get_image_mapping(pdfPage);
    for (GList *entry = mappings; entry; entry = entry->next) {
        const auto *mapping = static_cast<const PopplerImageMapping *>(entry->data);
        cairo_surface_t *surface = poppler_page_get_image(pdfPage, mapping->image_id);
        TPageObject object;
        object.Kind = TPageObject::tkImage;
        object.Picture = SurfaceImage(surface);
        if (surface) {
            cairo_surface_destroy(surface);
        }
        object.Left = mapping->area.x1;
        object.Right = mapping->area.x2;
        object.Top = pageHeight - mapping->area.y1;
        object.Bottom = pageHeight - mapping->area.y2;
        if (!object.Picture.isNull()) {
            objects.append(object);
        }
    }
    poppler_page_free_image_mapping(mappings);
    g_object_unref(pdfPage);
    g_object_unref(document);
    return objects;
}

bool TOcrDocument::SaveAsPdf(const QString &fileName)
{
    fError.clear();
    QTemporaryDir work;
    if (!work.isValid()) {
        fError = work.errorString();
        return false;
    }
    QList<TPdfPageSource> sources;
    for (std::size_t i = 0; i < fPages.size(); ++i) {
        const TPage &page = *fPages[i];
        if (page.PdfIndex >= 0) {
            sources.append({page.File, page.PdfIndex, page.Rotation});
            continue;
        }
        // A picture becomes a one-page PDF of its own size at 300 dpi.
        const QString source = work.filePath(QStringLiteral("page%1.pdf").arg(i));
        QPdfWriter writer(source);
        writer.setResolution(300);
        writer.setPageSize(QPageSize(
            QSizeF(page.Picture.width() / 300.0 * 72.0, page.Picture.height() / 300.0 * 72.0),
            QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        painter.drawImage(QRect(0, 0, page.Picture.width(), page.Picture.height()), page.Picture);
        painter.end();
        sources.append({source, 0, page.Rotation});
    }
    int missing = -1;
    QString error;
    if (!JoinPdfPages(sources, fileName, missing, error)) {
        fError = missing >= 0 ? ReadError(sources[missing].File) : error;
        return false;
    }
    fModified = false;
    return true;
}
