#pragma once

#include "platform/richview/formats/RVFileFormats.h"

#include <QByteArray>
#include <QString>

class TRVDocument;

// Writes a rich document as RTF: style templates as the style sheet, character and
// paragraph formatting, lists, tables with merged and nested cells, pictures, links,
// checkpoints as bookmarks, page fields, headers, footers, the page setup and the document
// information. The program's own items write themselves as RTF has room for them: a music
// score as its label followed by its MusicXML as text, a tactile graphic as its picture
// followed by its item text; an equation writes its LaTeX source. Files are replaced only
// once completely written.
class TRVRtfWriter : public TRVDocumentWriter
{
public:
    bool SaveToData(const TRVDocument &document, QByteArray &data) override;

    void SetProperties(const TRVDocProperties &properties) { fProperties = properties; }
    const TRVDocProperties &Properties() const { return fProperties; }

private:
    TRVDocProperties fProperties;
};
