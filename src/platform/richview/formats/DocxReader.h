#pragma once

#include "platform/richview/formats/RVFileFormats.h"

#include <QByteArray>
#include <QString>

class TRVDocument;

// Reads Word documents (DOCX) into a rich document: styles as style templates, paragraphs
// and runs with their formatting, lists, tables, pictures, links, bookmarks as checkpoints,
// page fields, headers, footers and the page setup. What has no place in the document model
// is skipped; text is never dropped. The file is read into a fresh document that replaces
// the target's content only when the whole file has been read, so a failure leaves the
// target as it was.
class TRVDocxReader : public TRVDocumentReader
{
public:
    bool LoadFromData(const QByteArray &data, TRVDocument &document) override;

    // The core properties of the last file read (title, author and the rest).
    const TRVDocProperties &Properties() const { return fProperties; }

private:
    TRVDocProperties fProperties;
};
