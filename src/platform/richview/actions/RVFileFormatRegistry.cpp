#include "platform/richview/actions/RVFileFormatRegistry.h"

#include "platform/richview/actions/RVActionTexts.h"

#include <algorithm>

namespace {

struct TStandardFilter
{
    int Format;
    const char *Key;
    const char *Default; // "description|patterns"
};

// Open dialogs list the import formats in this order.
constexpr TStandardFilter kOpenFilters[] = {
    {ffiRVF, "rvam_flt_RVF", "Rich documents (*.rvf)|*.rvf"},
    {ffiRTF, "rvam_flt_RTF", "RTF files (*.rtf)|*.rtf"},
    {ffiXML, "rvam_flt_XML", "XML files (*.xml)|*.xml"},
    {ffiTextANSI, "rvam_flt_TextAnsi", "Text files - ANSI (*.txt)|*.txt"},
    {ffiTextUnicode, "rvam_flt_TextUnicode", "Text files - Unicode (*.txt)|*.txt"},
    {ffiTextAuto, "rvam_flt_TextAuto", "Text files - autodetect (*.txt)|*.txt"},
    {ffiDocX, "rvam_flt_DocX", "Word documents (*.docx)|*.docx"},
    {ffiMarkdown, "rvam_flt_Markdown", "Markdown files (*.md)|*.md"},
    {ffiHTML, "rvam_flt_HTMLOpen", "HTML files (*.htm;*.html)|*.htm;*.html"},
};

// Save dialogs list the save formats in this order.
constexpr TStandardFilter kSaveFilters[] = {
    {ffeRVF, "rvam_flt_RVF", "Rich documents (*.rvf)|*.rvf"},
    {ffeRTF, "rvam_flt_RTF", "RTF files (*.rtf)|*.rtf"},
    {ffeXML, "rvam_flt_XML", "XML files (*.xml)|*.xml"},
    {ffeTextANSI, "rvam_flt_TextAnsi", "Text files - ANSI (*.txt)|*.txt"},
    {ffeTextUnicode, "rvam_flt_TextUnicode", "Text files - Unicode (*.txt)|*.txt"},
    {ffeDocX, "rvam_flt_DocX", "Word documents (*.docx)|*.docx"},
    {ffeMarkdown, "rvam_flt_Markdown", "Markdown files (*.md)|*.md"},
    {ffeHTMLCSS, "rvam_flt_HTMLCSS", "HTML files (*.htm;*.html)|*.htm;*.html"},
    {ffeHTML, "rvam_flt_HTMLPlain", "HTML files - simplified (*.htm;*.html)|*.htm;*.html"},
};

template <typename Table>
QList<TRVFileFilterLine> FilterLines(const Table &table, TrvFileFilterSet formats, int customFormat,
                                     const QString &customFilter)
{
    QList<TRVFileFilterLine> lines;
    for (const TStandardFilter &filter : table) {
        if (!RVFilterHas(formats, filter.Format)) {
            continue;
        }
        const QString text
            = RVActionText(QString::fromLatin1(filter.Key), QString::fromLatin1(filter.Default));
        const QList<TRVFileFilterLine> parsed = ParseCustomFilter(text, filter.Format);
        if (!parsed.isEmpty()) {
            TRVFileFilterLine line = parsed.first();
            line.CustomFilterIndex = 0;
            lines.append(line);
        }
    }
    if (RVFilterHas(formats, customFormat)) {
        lines.append(ParseCustomFilter(customFilter, customFormat));
    }
    return lines;
}

} // namespace

TrvFileSaveFilter SaveFilterOfImport(TrvFileImportFilter format)
{
    switch (format) {
    case ffiRVF:
        return ffeRVF;
    case ffiRTF:
        return ffeRTF;
    case ffiXML:
        return ffeXML;
    case ffiTextANSI:
        return ffeTextANSI;
    case ffiTextUnicode:
    case ffiTextAuto:
        return ffeTextUnicode;
    case ffiCustom:
        return ffeCustom;
    case ffiDocX:
        return ffeDocX;
    case ffiMarkdown:
        return ffeMarkdown;
    case ffiHTML:
        return ffeHTMLCSS;
    case ffiOfficeConverters:
        return ffeOfficeConverters;
    }
    return ffeRVF;
}

QList<TRVFileFilterLine> ParseCustomFilter(const QString &filter, int format)
{
    QList<TRVFileFilterLine> lines;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        lines.append({parts.at(i), parts.at(i + 1), format, int(lines.size()) + 1});
    }
    return lines;
}

QList<TRVFileFilterLine> OpenFilterLines(TrvFileFilterSet formats, const QString &customFilter)
{
    return FilterLines(kOpenFilters, formats, ffiCustom, customFilter);
}

QList<TRVFileFilterLine> SaveFilterLines(TrvFileFilterSet formats, const QString &customFilter)
{
    return FilterLines(kSaveFilters, formats, ffeCustom, customFilter);
}

int FilterLineOf(const QList<TRVFileFilterLine> &lines, int format, int customFilterIndex)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const TRVFileFilterLine &line = lines.at(i);
        if (line.Format == format
            && (line.CustomFilterIndex == 0 || line.CustomFilterIndex == customFilterIndex)) {
            return int(i) + 1;
        }
    }
    return 0;
}

namespace {

// The extensions a line's patterns name ("*.txt;*.text" gives "txt", "text"), lower case.
QStringList PatternExtensions(const QString &patterns)
{
    QStringList extensions;
    for (const QString &pattern : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString p = pattern.trimmed();
        if (p.startsWith(QLatin1String("*.")) && p.size() > 2 && p.indexOf(QLatin1Char('*'), 2) < 0
            && !p.contains(QLatin1Char('?'))) {
            extensions << p.mid(2).toLower();
        }
    }
    return extensions;
}

} // namespace

TRVSaveTarget ResolveSaveTarget(const QList<TRVFileFilterLine> &lines, const QString &fileName,
                                int chosenLine)
{
    TRVSaveTarget target{fileName, chosenLine};
    const qsizetype slash
        = std::max(fileName.lastIndexOf(QLatin1Char('/')), fileName.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot > slash + 1) {
        const QString typed = fileName.mid(dot + 1).toLower();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (PatternExtensions(lines.at(i).Patterns).contains(typed)) {
                target.FilterIndex = int(i) + 1;
                return target;
            }
        }
    }
    if (chosenLine >= 1 && chosenLine <= lines.size()) {
        const QStringList extensions = PatternExtensions(lines.at(chosenLine - 1).Patterns);
        if (!extensions.isEmpty()) {
            target.FileName += QLatin1Char('.') + extensions.first();
        }
    }
    return target;
}

void TRVFileFormatRegistry::SetLoader(TrvFileImportFilter format, TRVDocumentLoader loader)
{
    fLoaders[format] = std::move(loader);
}

void TRVFileFormatRegistry::SetSaver(TrvFileSaveFilter format, TRVDocumentSaver saver)
{
    fSavers[format] = std::move(saver);
}

void TRVFileFormatRegistry::SetCodePageSaver(TrvFileSaveFilter format, TRVCodePageSaver saver)
{
    fCodePageSavers[format] = std::move(saver);
}

const TRVCodePageSaver *TRVFileFormatRegistry::CodePageSaver(TrvFileSaveFilter format) const
{
    const auto it = fCodePageSavers.find(format);
    return it == fCodePageSavers.end() ? nullptr : &it->second;
}

const TRVDocumentLoader *TRVFileFormatRegistry::Loader(TrvFileImportFilter format) const
{
    const auto it = fLoaders.find(format);
    return it != fLoaders.end() && it->second ? &it->second : nullptr;
}

const TRVDocumentSaver *TRVFileFormatRegistry::Saver(TrvFileSaveFilter format) const
{
    const auto it = fSavers.find(format);
    return it != fSavers.end() && it->second ? &it->second : nullptr;
}
