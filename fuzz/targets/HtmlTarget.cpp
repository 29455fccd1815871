#include "FuzzEntries.h"
#include "FuzzInput.h"
#include "platform/richview/formats/HtmlFormat.h"
#include "platform/richview/model/RVDocument.h"

bool FuzzHtml(const QByteArray &file)
{
    TRVDocument document;
    TRVHtmlReader reader;
    return Explained(reader.LoadFromFile(AsFile(file, QStringLiteral("input.html")), document),
                     reader.Error());
}
