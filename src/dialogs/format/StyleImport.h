#pragma once

#include "platform/richview/actions/RVFileFormatRegistry.h"
#include "platform/richview/model/RVStyle.h"

#include <QList>
#include <QString>

// Reading the style templates of another file for the styles dialog's import: a style file
// or a document of the program, RTF, Word or HTML, read by the program's own readers (with
// their limits: nothing linked or remote is fetched) into a scratch document of which only
// the templates are kept.

enum TStyleImportResult {
    sirRead = 0,     // templates were found
    sirNotRead = 1,  // the file could not be read, or the filter names no reader
    sirNoStyles = 2, // a readable file without templates
};

// The lines of the import's file dialog, in this order: style files, documents of the
// program, RTF, Word and HTML.
QList<TRVFileFilterLine> StyleImportFilters();

// Reads the templates of the file with the reader of the 1-based filter line, their lengths
// converted into `units`. `templates` is replaced only when templates were found.
TStyleImportResult ReadStyleTemplates(const QString &fileName, int filterIndex, TRVStyleUnits units,
                                      TRVStyleTemplateCollection &templates);
