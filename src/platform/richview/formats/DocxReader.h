#pragma once

#include "platform/richview/formats/RVFileFormats.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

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

    // Whether the bytes are a package that a password protects: an encrypted package in a
    // compound file, as word processors save a document with a password to open, or a ZIP
    // archive whose main part is stored encrypted. Such a file is refused with rvfeEncrypted.
    static bool IsPasswordProtected(const QByteArray &data);
    static bool IsPasswordProtectedFile(const QString &fileName);

    // The core properties of the last file read (title, author and the rest).
    const TRVDocProperties &Properties() const { return fProperties; }
    // What the last read could not keep as it was (pictures left empty, symbols replaced),
    // each said once, in English for the log.
    const QStringList &Warnings() const { return fWarnings; }

private:
    TRVDocProperties fProperties;
    QStringList fWarnings;
};
