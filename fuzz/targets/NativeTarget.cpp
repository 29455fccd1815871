#include "FuzzEntries.h"
#include "FuzzInput.h"
#include "platform/richview/formats/RVNativeFile.h"
#include "platform/richview/model/RVDocument.h"

bool FuzzNative(const QByteArray &file)
{
    TRVDocument document;
    TRVNativeFile reader;
    return Explained(reader.Load(AsFile(file, QStringLiteral("input.tvd")), document),
                     reader.Error());
}
