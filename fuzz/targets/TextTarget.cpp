#include "FuzzEntries.h"
#include "FuzzInput.h"
#include "platform/richview/formats/RVTextFile.h"
#include "platform/richview/model/RVDocument.h"

bool FuzzText(const QByteArray &file)
{
    TRVDocument document;
    TRVTextFile reader;
    return Explained(reader.Load(AsFile(file, QStringLiteral("input.txt")), document.Body(), 0, 0),
                     reader.Error());
}
