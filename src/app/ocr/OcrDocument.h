#pragma once

#include "app/ocr/OcrPage.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// The OCR window's working document: a list of pages, each a page of a PDF file, a picture
// file or a scanned sheet, with its own rotation. Pages are shown through Poppler, their text
// layer is read with Poppler's GLib reader, and the whole is saved as one PDF. Plain logic:
// no widgets.
class TOcrDocument
{
public:
    TOcrDocument();
    ~TOcrDocument();

    int PageCount() const { return int(fPages.size()); }
    bool Modified() const { return fModified; }
    void SetModified(bool modified) { fModified = modified; }

    // Appends every page of a PDF file, or the picture of a picture file. False when the file
    // could not be read; Error() then says why. Returns the pages added in `added`.
    bool Import(const QString &fileName, int *added = nullptr);
    void AddPicture(const QImage &picture); // a scanned sheet
    void Clear();
    bool DeletePage(int index);
    // Moves page `from` to index `to`.
    bool MovePage(int from, int to);
    // Quarter turns: +1 with the clock, -1 against; wraps around.
    void Rotate(int index, int quarterTurns);
    int Rotation(int index) const; // 0..3 quarter turns with the clock

    // The page as an image at `dpi`, rotated; null for a bad index.
    QImage Render(int index, double dpi) const;
    // The text and picture objects of a PDF page (none for a picture page) and the page's
    // height in PDF units.
    QList<TPageObject> Objects(int index, double &pageHeight) const;

    // Writes every page, rotated, into one PDF file. False with Error() on failure.
    bool SaveAsPdf(const QString &fileName);

    const QString &Error() const { return fError; }

private:
    struct TPage;
    std::vector<std::unique_ptr<TPage>> fPages;
    bool fModified = false;
    QString fError;
};
