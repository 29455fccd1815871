#include "dialogs/format/BackgroundState.h"

#include <QSaveFile>

void TBackgroundState::Init(const TRVBackground &document, const TRVColor &styleColor)
{
    fDocument = document;
    fSample = document;
    if (!fSample.Color.isValid()) {
        fSample.Color = styleColor;
    }
    fImageChanged = false;
    // The corner positions are not offered: the sample shows them centred.
    if (fSample.Style > rvbgCentered) {
        fSample.Style = rvbgCentered;
    }
    fShownStyle = fSample.Style;
}

void TBackgroundState::SetPosition(int style)
{
    if (style >= rvbgNoBitmap && style <= rvbgCentered) {
        fSample.Style = style;
    }
}

int TBackgroundState::ShownPosition() const
{
    return fSample.Style > rvbgCentered ? rvbgCentered : fSample.Style;
}

TPictureStatus TBackgroundState::OpenPicture(const QString &fileName)
{
    TPicture picture;
    const TPictureStatus status = LoadPictureFile(fileName, picture);
    if (status != TPictureStatus::Ok) {
        return status;
    }
    if (picture.Image.hasAlphaChannel()) {
        // Transparent parts show white, as the pages under them; the file is kept as PNG.
        fSample.Image = FlattenOnWhite(picture.Image);
        fSample.ImageBytes = EncodePicture(fSample.Image, "png", &fSample.ImageFormat);
    } else {
        fSample.Image = picture.Image;
        fSample.ImageBytes = picture.Bytes;
        fSample.ImageFormat = picture.Format;
    }
    if (fSample.Style == rvbgNoBitmap) {
        fSample.Style = rvbgTiledAndScrolled;
    }
    fImageChanged = true;
    return TPictureStatus::Ok;
}

void TBackgroundState::ClearPicture()
{
    fSample.Image = QImage();
    fSample.ImageBytes.clear();
    fSample.ImageFormat.clear();
    fImageChanged = true;
}

QString TBackgroundState::PictureExtension() const
{
    return ::PictureExtension(PictureWriteFormat(
        fSample.ImageFormat.isEmpty() ? QByteArray("png") : fSample.ImageFormat));
}

bool TBackgroundState::SavePicture(const QString &fileName) const
{
    if (!fSample.HasPicture()) {
        return false;
    }
    QByteArray bytes = fSample.ImageBytes;
    if (bytes.isEmpty() || PictureWriteFormat(fSample.ImageFormat) != fSample.ImageFormat) {
        bytes = EncodePicture(fSample.Image, fSample.ImageFormat);
    }
    QSaveFile file(fileName);
    return !bytes.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()
           && file.commit();
}

TRVBackground TBackgroundState::Result() const
{
    TRVBackground result = fDocument;
    // The colour shown is the document's: a document without one takes the style sheet's.
    result.Color = fSample.Color;
    // A corner position left as it was shown stays in its corner.
    if (fSample.Style != fShownStyle) {
        result.Style = fSample.Style;
    }
    if (fImageChanged) {
        result.Image = fSample.Image;
        result.ImageBytes = fSample.ImageBytes;
        result.ImageFormat = fSample.ImageFormat;
    }
    return result;
}
