#include "platform/richview/formats/RVDocumentFormats.h"

#include "platform/richview/actions/RVFileFormatRegistry.h"
#include "platform/richview/formats/DocxReader.h"
#include "platform/richview/formats/DocxWriter.h"
#include "platform/richview/formats/HtmlFormat.h"
#include "platform/richview/formats/RtfReader.h"
#include "platform/richview/formats/RtfWriter.h"

namespace {

template <typename Reader> TRVDocumentLoader Loader()
{
    return [](TRVDocument &document, const QString &fileName, QString &error) {
        Reader reader;
        const bool ok = reader.LoadFromFile(fileName, document);
        error = reader.Error();
        return ok;
    };
}

template <typename Writer> TRVDocumentSaver Saver()
{
    return [](const TRVDocument &document, const QString &fileName, QString &error) {
        Writer writer;
        const bool ok = writer.SaveToFile(fileName, document);
        error = writer.Error();
        return ok;
    };
}

} // namespace

void RegisterDocumentFormats(TRVFileFormatRegistry &registry)
{
    registry.SetLoader(ffiDocX, Loader<TRVDocxReader>());
    registry.SetSaver(ffeDocX, Saver<TRVDocxWriter>());
    registry.SetLoader(ffiRTF, Loader<TRVRtfReader>());
    registry.SetSaver(ffeRTF, Saver<TRVRtfWriter>());
    registry.SetLoader(ffiHTML, Loader<TRVHtmlReader>());
    registry.SetSaver(ffeHTMLCSS, Saver<TRVHtmlWriter>());
}
