#pragma once

#include "platform/richview/formats/RVFileFormats.h"

#include <QByteArray>
#include <QString>

class TRVDocument;

// How RTF is read. Text is always read as Unicode (\u with its ANSI stand-ins skipped) and
// text and paragraph styles are added to the document as they are needed.
struct TRVRTFReaderProperties
{
    bool ReadHiddenText = true;    // false: hidden text (\v) is dropped
    bool ReadDocParameters = true; // page size, margins and header positions
};

// Reads RTF into a rich document: the style sheet as style templates, character and
// paragraph formatting, lists, tables with merged and nested cells, pictures, fields (links,
// page number, page count), bookmarks as checkpoints, headers, footers, the page setup and
// the document information. The file is read into a fresh document that replaces the
// target's content only when the whole file has been read: a truncated or foreign file
// leaves the target as it was.
class TRVRtfReader : public TRVDocumentReader
{
public:
    TRVRTFReaderProperties &Properties() { return fReadProperties; }

    bool LoadFromData(const QByteArray &data, TRVDocument &document) override;

    // The document information of the last file read.
    const TRVDocProperties &DocProperties() const { return fDocProperties; }

private:
    TRVRTFReaderProperties fReadProperties;
    TRVDocProperties fDocProperties;
};
