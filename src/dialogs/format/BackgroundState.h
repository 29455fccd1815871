#pragma once

#include "platform/imaging/PictureFile.h"
#include "platform/richview/model/RVColor.h"
#include "platform/richview/model/RVDocument.h"

#include <QString>

// What the background dialog edits: the colour, the picture and its position of a document,
// shown on a sample and written back only where the user changed them. The dialog offers no
// corner positions; a document in a corner shows as centred and stays in its corner unless
// another position is chosen. Plain logic: no widgets.
class TBackgroundState
{
public:
    // Fills the sample from the document's background.
    void Init(const TRVBackground &document);

    // The background as the sample shows it.
    const TRVBackground &Sample() const { return fSample; }
    // No colour leaves the document without a colour of its own.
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
    TRVColor fShownColor;
    int fShownStyle = rvbgNoBitmap;
    bool fImageChanged = false;
};
