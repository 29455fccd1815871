#pragma once

#include "platform/richview/formats/RVFileFormats.h"

#include <QByteArray>
#include <QString>

class TRVDocument;

// Writes a rich document as a Word document (DOCX): style templates as styles, formatting,
// lists, tables with merged cells, pictures, links, checkpoints as bookmarks, page fields,
// headers, footers, the page setup and the core properties. Music items write their label
// and equations their LaTeX source as text. Files are replaced only once completely written.
class TRVDocxWriter : public TRVDocumentWriter
{
public:
    bool SaveToData(const TRVDocument &document, QByteArray &data) override;

    // Written into the file's core properties.
    void SetProperties(const TRVDocProperties &properties) { fProperties = properties; }
    const TRVDocProperties &Properties() const { return fProperties; }

private:
    TRVDocProperties fProperties;
};
