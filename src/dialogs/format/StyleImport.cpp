/*
 * Builds the filter lines of the import's file dialog and turns the file picked there into a
 * collection of style templates. The two halves meet in the filter index, which picks the reader:
 * a style sheet goes straight into a collection, while the other formats pass through a temporary
 * document. Either way the lengths are converted before the caller's collection is touched.
 */
#include "dialogs/format/StyleImport.h"

#include "platform/richview/formats/DocxReader.h"
#include "platform/richview/formats/HtmlFormat.h"
#include "platform/richview/formats/RVNativeFile.h"
#include "platform/richview/formats/RVStyleSheetFile.h"
#include "platform/richview/formats/RtfReader.h"
#include "platform/richview/model/RVDocument.h"
#include "settings/RVALocalize.h"

namespace {

enum : int {
    kMsgFilterRtf = 346,
    kMsgFilterHtml = 351,
    kMsgFilterDocx = 354,
    kMsgFilterStyles = 1196,
};

// Values are the 1-based positions of the lines StyleImportFilters builds, so reordering or adding
// a line there means changing these too, or a file goes to the wrong reader.
enum TImportFilter {
    ifStyleSheet = 1,
    ifNative = 2,
    ifRtf = 3,
    ifDocx = 4,
    ifHtml = 5,
};

// Reads a document into a scratch document; only its templates are wanted.
bool ReadDocument(const QString &fileName, int filterIndex, TRVDocument &document)
{
    switch (filterIndex) {
    case ifNative:
        return TRVNativeFile().Load(fileName, document);
    case ifRtf:
        return TRVRtfReader().LoadFromFile(fileName, document);
    case ifDocx:
        return TRVDocxReader().LoadFromFile(fileName, document);
    case ifHtml:
        return TRVHtmlReader().LoadFromFile(fileName, document);
    default:
        // Reached for 0, for numbers above 5 and for ifStyleSheet, which ReadStyleTemplates
        // handles before calling here.
        return false;
    }
}

} // namespace

QList<TRVFileFilterLine> StyleImportFilters()
{
    QList<TRVFileFilterLine> lines = ParseCustomFilter(GetLocalizedMessage(kMsgFilterStyles), 0);
    lines += ParseCustomFilter(
        GetLocalizedText(QStringLiteral("tvam_sti_DocumentFilter"),
                         QStringLiteral("Documents (*.tvd;*.tvb;*.tvdt;*.tvbt)|*.tvd;*.tvb;"
                                        "*.tvdt;*.tvbt")),
        0);
    for (int message : {kMsgFilterRtf, kMsgFilterDocx, kMsgFilterHtml}) {
        lines += ParseCustomFilter(GetLocalizedMessage(message), 0);
    }
    return lines;
}

TStyleImportResult ReadStyleTemplates(const QString &fileName, int filterIndex, TRVStyleUnits units,
                                      TRVStyleTemplateCollection &templates)
{
    // Filled first, so a failed read or a file without templates leaves the caller's collection as
    // it was.
    TRVStyleTemplateCollection read;
    TRVStyleUnits readUnits = rvstuPixels;
    if (filterIndex == ifStyleSheet) {
        TRVStyleSheetFile file;
        if (!file.Load(fileName, read)) {
            return sirNotRead;
        }
        readUnits = file.Units();
    } else {
        TRVDocument scratch;
        if (!ReadDocument(fileName, filterIndex, scratch)) {
            return sirNotRead;
        }
        read = scratch.Style().StyleTemplates;
        readUnits = scratch.Style().Units;
    }
    if (read.Count() == 0) {
        return sirNoStyles;
    }
    read.ConvertToDifferentUnits(readUnits, units);
    templates = read;
    return sirRead;
}
