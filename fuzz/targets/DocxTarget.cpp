#include "FuzzEntries.h"
#include "FuzzInput.h"
#include "platform/richview/formats/DocxReader.h"
#include "platform/richview/model/RVDocument.h"

bool FuzzDocx(const QByteArray &file)
{
    TRVDocument document;
    TRVDocxReader reader;
    return Explained(reader.LoadFromData(file, document), reader.Error());
}
