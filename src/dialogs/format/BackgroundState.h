#pragma once

#include "platform/imaging/PictureFile.h"
#include "platform/richview/model/RVColor.h"
#include "platform/richview/model/RVDocument.h"

#include <QString>

// What the background dialog edits: the colour, the picture and its position of a document,
// shown on a sample and written back where they differ from the document's. A document
// without a colour of its own shows its style sheet's colour and takes it on OK. The dialog
// offers no corner positions; a document in a corner shows as centred and stays in its corner
// unless another position is chosen. Plain logic: no widgets.
class TBackgroundState
{
public:
    // Fills the sample from the document's background; `styleColor` (the colour of the
    // document's style sheet) stands in for a colour the document does not have.
    void Init(const TRVBackground &document, const TRVColor &styleColor);

    // The background as the sample shows it.
    const TRVBackground &Sample() const { return fSample; }
    void SetColor(const TRVColor &color) { fSample.Color = color; }
    // One of the five offered positions (no picture, stretched, fixed tiles, tiles, centred).
    void SetPosition(int style);
    // The radio button's position that shows the sample's.
    int ShownPosition() const;

    // Reads a picture file (measured before it is decoded) as the sample's picture, drawn on
    // white; a sample without a position gets tiles that scroll with the text. Anything but
    // Ok leaves the sample as it was.
    TPictureStatus OpenPicture(const QString &fileName);
    // Removes the sample's picture; its position stays.
    void ClearPicture();
    bool HasPicture() const { return fSample.HasPicture(); }
    // Writes the sample's picture to a file in its own format; false when there is none or
    // the file cannot be written.
    bool SavePicture(const QString &fileName) const;
    // The file extension the picture is saved with ("png", "jpg"...).
    QString PictureExtension() const;

    // The document's background after OK: what the user changed over what the document had.
    TRVBackground Result() const;
    // Whether OK changes the document at all.
    bool Changed() const { return !(Result() == fDocument); }

private:
    TRVBackground fDocument;
    TRVBackground fSample;
    int fShownStyle = rvbgNoBitmap;
    bool fImageChanged = false;
};
