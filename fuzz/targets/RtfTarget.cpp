#include "FuzzEntries.h"
#include "FuzzInput.h"
#include "platform/richview/formats/RtfReader.h"
#include "platform/richview/model/RVDocument.h"

bool FuzzRtf(const QByteArray &file)
{
    TRVDocument document;
    TRVRtfReader reader;
    return Explained(reader.LoadFromData(file, document), reader.Error());
}
