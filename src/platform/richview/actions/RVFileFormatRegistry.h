#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>

class TRVDocument;

// The file formats the rich-text actions save and export (numbers fixed: the program's file
// handling and its settings use them).
enum TrvFileSaveFilter {
    ffeRVF = 0,
    ffeRTF = 1,
    ffeXML = 2,
    ffeTextANSI = 3,
    ffeTextUnicode = 4,
    ffeCustom = 5, // the program's own formats, written through the control panel's handler
    ffeDocX = 6,
    ffeMarkdown = 7,
    ffeHTMLCSS = 8,
    ffeHTML = 9,
    ffeOfficeConverters = 10
};

// The file formats the rich-text actions open and insert.
enum TrvFileImportFilter {
    ffiRVF = 0,
    ffiRTF = 1,
    ffiXML = 2,
    ffiTextANSI = 3,
    ffiTextUnicode = 4,
    ffiTextAuto = 5, // UTF-16 when the file says so, else ANSI
    ffiCustom = 6,   // the program's own formats, read through the control panel's handler
    ffiDocX = 7,
    ffiMarkdown = 8,
    ffiHTML = 9,
    ffiOfficeConverters = 10
};

// A set of formats: bit n for the format numbered n.
using TrvFileFilterSet = std::uint32_t;
constexpr TrvFileFilterSet RVFilterBit(int format)
{
    return TrvFileFilterSet(1) << format;
}
constexpr bool RVFilterHas(TrvFileFilterSet set, int format)
{
    return (set & RVFilterBit(format)) != 0;
}

// The format a document read in an import format is saved back in.
TrvFileSaveFilter SaveFilterOfImport(TrvFileImportFilter format);

// One line of a file dialog's type list: "Word documents" with "*.docx" (patterns joined by
// ";"), and the format it stands for. Custom lines carry ffeCustom / ffiCustom and their
// 1-based CustomFilterIndex.
struct TRVFileFilterLine
{
    QString Description;
    QString Patterns;
    int Format = 0;
    int CustomFilterIndex = 0;

    bool operator==(const TRVFileFilterLine &other) const = default;
};

// Splits a custom filter text "desc|pattern|desc|pattern" into lines of `format` numbered
// from 1. A trailing description without pattern is dropped.
QList<TRVFileFilterLine> ParseCustomFilter(const QString &filter, int format);

// The type lists of the open and save dialogs: the standard formats of the set in their
// number order (localized descriptions), then, when the custom format is in the set, the
// lines of `customFilter`.
QList<TRVFileFilterLine> OpenFilterLines(TrvFileFilterSet formats, const QString &customFilter);
QList<TRVFileFilterLine> SaveFilterLines(TrvFileFilterSet formats, const QString &customFilter);

// The 1-based line of `lines` for a format (custom formats by their index); 0 when absent.
int FilterLineOf(const QList<TRVFileFilterLine> &lines, int format, int customFilterIndex);

// What a save dialog's answer is written as: the name and the 1-based line of `lines`.
struct TRVSaveTarget
{
    QString FileName;
    int FilterIndex = 0;
};
// A typed extension that a line names decides the format (the first such line), whatever
// line was chosen; a name without one, or with one no line names, keeps the chosen line and
// gets that line's first extension appended.
TRVSaveTarget ResolveSaveTarget(const QList<TRVFileFilterLine> &lines, const QString &fileName,
                                int chosenLine);

// Readers and writers of the standard formats. The format modules register theirs at
// start-up; an action finds none for a format that nobody registered and reports the failure.
// `error` takes an English detail for the log.
using TRVDocumentLoader
    = std::function<bool(TRVDocument &document, const QString &fileName, QString &error)>;
using TRVDocumentSaver
    = std::function<bool(TRVDocument &document, const QString &fileName, QString &error)>;

// A writer that saves a text back in the code page it was read in (65001 UTF-8, 1252 ANSI).
using TRVCodePageSaver = std::function<bool(TRVDocument &document, const QString &fileName,
                                            int codePage, QString &error)>;

class TRVFileFormatRegistry
{
public:
    void SetLoader(TrvFileImportFilter format, TRVDocumentLoader loader);
    void SetSaver(TrvFileSaveFilter format, TRVDocumentSaver saver);
    void SetCodePageSaver(TrvFileSaveFilter format, TRVCodePageSaver saver);
    // Null when no reader or writer is registered for the format.
    const TRVDocumentLoader *Loader(TrvFileImportFilter format) const;
    const TRVDocumentSaver *Saver(TrvFileSaveFilter format) const;
    const TRVCodePageSaver *CodePageSaver(TrvFileSaveFilter format) const;

private:
    std::map<int, TRVDocumentLoader> fLoaders;
    std::map<int, TRVDocumentSaver> fSavers;
    std::map<int, TRVCodePageSaver> fCodePageSavers;
};
