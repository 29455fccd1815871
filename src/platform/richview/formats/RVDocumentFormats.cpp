/*
 * Connects the document file formats to a registry as callable loaders and savers, so that code
 * holding a format id can read or write a file without knowing the class behind it. Small
 * factories build the callables; each call creates its own reader or writer, runs it on the file
 * name and document, copies out its error text and returns its success flag. Nothing is shared
 * between calls. RegisterDocumentFormats has to run before the registry can serve these formats.
 */
#include "platform/richview/formats/RVDocumentFormats.h"

#include "platform/richview/actions/RVFileFormatRegistry.h"
#include "platform/richview/formats/DocxReader.h"
#include "platform/richview/formats/DocxWriter.h"
#include "platform/richview/formats/HtmlFormat.h"
#include "platform/richview/formats/RVTextFile.h"
#include "platform/richview/formats/RtfReader.h"
#include "platform/richview/formats/RtfWriter.h"
#include "platform/richview/model/RVDocument.h"

#include <QFile>

namespace {

// For readers that yield only the document itself, as with HTML; the document's DocProperties are
// not touched here.
template <typename Reader> TRVDocumentLoader Loader()
{
    return [](TRVDocument &document, const QString &fileName, QString &error) {
        Reader reader;
        const bool ok = reader.LoadFromFile(fileName, document);
        // Copied on success as well, so the caller's string never keeps a message from an earlier
        // call.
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

// Word and RTF files carry the document's descriptive properties: they come with the text
// and go back with it.
template <typename Reader, typename Get> TRVDocumentLoader PropertiesLoader(Get properties)
{
    // The getter is passed in because the readers name it differently: Properties() in the DOCX
    // reader, DocProperties() in the RTF one. It is captured by value, as the loader outlives this
    // call.
    return [properties](TRVDocument &document, const QString &fileName, QString &error) {
        Reader reader;
        const bool ok = reader.LoadFromFile(fileName, document);
        error = reader.Error();
        // After a failed load the document keeps the properties it had.
        if (ok) {
            document.DocProperties() = properties(reader);
        }
        return ok;
    };
}

template <typename Writer> TRVDocumentSaver PropertiesSaver()
{
    return [](const TRVDocument &document, const QString &fileName, QString &error) {
        Writer writer;
        // Must come before SaveToFile, which is handed the properties by no other way here.
        writer.SetProperties(document.DocProperties());
        const bool ok = writer.SaveToFile(fileName, document);
        error = writer.Error();
        return ok;
    };
}

// Plain text into the body, one paragraph a line, in the document's first styles.
TRVDocumentLoader TextLoader(TRVTextEncoding encoding)
{
    return [encoding](TRVDocument &document, const QString &fileName, QString &error) {
        TRVTextEncoding used = encoding;
        // Only rvteAuto reads the file twice: once whole to detect the encoding, then again in
        // Load. The QFile is local to this block, so it is closed before Load opens the same name.
        if (used == rvteAuto) {
            QFile file(fileName);
            if (!file.open(QIODevice::ReadOnly)) {
                error = file.errorString();
                return false;
            }
            used = TRVTextFile::DetectEncoding(file.readAll());
        }
        TRVTextFile text;
        const bool ok = text.Load(fileName, document.Body(), 0, 0, used);
        error = text.Error();
        return ok;
    };
}

TRVDocumentSaver TextSaver(TRVTextEncoding encoding)
{
    return [encoding](TRVDocument &document, const QString &fileName, QString &error) {
        TRVTextFile text;
        const bool ok = text.Save(fileName, document.Body(), encoding, encoding == rvteUTF16);
        error = text.Error();
        return ok;
    };
}

// Text read as UTF-8 goes back as UTF-8; any other code page is written as ANSI.
TRVCodePageSaver TextCodePageSaver()
{
    return [](TRVDocument &document, const QString &fileName, int codePage, QString &error) {
        TRVTextFile text;
        // Code page 65001 is UTF-8. The number itself goes no further: 1250 and 1252 both end up
        // as rvteAnsi.
        const bool ok
            = text.Save(fileName, document.Body(), codePage == 65001 ? rvteUTF8 : rvteAnsi, false);
        error = text.Error();
        return ok;
    };
}

} // namespace

void RegisterDocumentFormats(TRVFileFormatRegistry &registry)
{
    registry.SetLoader(ffiDocX, PropertiesLoader<TRVDocxReader>([](const TRVDocxReader &reader) {
                           return reader.Properties();
                       }));
    registry.SetSaver(ffeDocX, PropertiesSaver<TRVDocxWriter>());
    registry.SetLoader(ffiRTF, PropertiesLoader<TRVRtfReader>([](const TRVRtfReader &reader) {
                           return reader.DocProperties();
                       }));
    registry.SetSaver(ffeRTF, PropertiesSaver<TRVRtfWriter>());
    registry.SetLoader(ffiHTML, Loader<TRVHtmlReader>());
    registry.SetSaver(ffeHTMLCSS, Saver<TRVHtmlWriter>());
    registry.SetLoader(ffiTextAuto, TextLoader(rvteAuto));
    registry.SetLoader(ffiTextANSI, TextLoader(rvteAnsi));
    registry.SetLoader(ffiTextUnicode, TextLoader(rvteUTF16));
    registry.SetSaver(ffeTextANSI, TextSaver(rvteAnsi));
    registry.SetSaver(ffeTextUnicode, TextSaver(rvteUTF16));
    // ffeTextANSI has two savers: the plain one above always writes rvteAnsi, this one also takes
    // a code page and can write UTF-8.
    registry.SetCodePageSaver(ffeTextANSI, TextCodePageSaver());
}
