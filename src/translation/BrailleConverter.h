#pragma once

#include "settings/Events.h"
#include "translation/BraillePlainText.h"
#include "translation/TranslationTables.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

class TRVData;
class TRVDocument;
struct TBrailleOptions;

// The reserved table name of text that is never translated.
inline constexpr QLatin1String NoTranslateTable("<NoTranslate>");

// The direction of a translation, passed on as these numbers. A number other than 1 reads as
// Braille to print; the fixed type makes every int a value the enum may hold.
enum TConvertDirection : int {
    cdToPrint = 0,   // Braille to print (back-translation)
    cdToBraille = 1, // print to Braille
};

// Translates text with the tables it is given and passes untranslatable text through. Holds
// no tables and reads no settings: every call names its tables, or the Braille options they
// come from. Owned by the main window; GUI thread only.
// Translations never fail loudly: a failed one gives the empty text, and Error() and
// ErrorCode() then say why (both cleared when a translation starts).
class TLouisTranslator : public QObject
{
public:
    TLouisTranslator() = default;

    int GraphicRes() const { return fGraphicRes; } // tactile resolution index 0, 1 or 2
    void SetGraphicRes(int res) { fGraphicRes = res; }
    // Progress of a long translation; the main window points it at its one progress handler.
    const TTranslateEvent &OnTranslating() const { return fOnTranslating; }
    void SetOnTranslating(TTranslateEvent handler) { fOnTranslating = std::move(handler); }

    // liblouis's version without its "liblouis-" prefix.
    QString Version() const;

    // Translates the items of rvFrom into rvTo, which is cleared first (DocTranslator.h), with
    // the tables the settings give at the moment of the call. False, with the target cleared
    // and Error() set, when it cannot be done.
    bool TranslateDoc(const TRVData &rvFrom, const TRVData &rvTo, int &caretItem,
                      TConvertDirection convertTo);

    // Translates one string in the direction convertTo. An empty brTable or NoTranslateTable
    // gives the text unchanged; an empty display table translates with brTable alone.
    QString TranslateText(const QString &text, TConvertDirection convertTo, const QString &brTable,
                          const QString &display);
    QString TranslateText(const QString &text, TConvertDirection convertTo,
                          const TTranslationTables &tables)
    {
        return TranslateText(text, convertTo, tables.Table, tables.Display);
    }

    // Lays out the Braille rich document rveFrom on fixed pages and writes one target
    // paragraph per line into rveTo (cleared first): hard lines with form feeds when `wrap`,
    // else soft lines the editor rewraps. An encoding other than beNone passes every block
    // through the `conversion` tables. See BraillePlainText.h.
    void BraillePlainText(TRVDocument &rveFrom, TRVDocument &rveTo, TCaretPos &caretPos, bool wrap,
                          TBrailleCopyMode brMode, TBrailleEncoding encoding,
                          const TTranslationTables &conversion = {});
    // Translates items itNo1 to itNo2 of an item list, each item with its table
    // (TranslationTables.h, from `options`), from offset offs1 of the first item to offset offs2
    // of the last (offsets as the item list counts them: 1 before a run's first character).
    // Only text runs add text; the translations are joined directly. The display table is the
    // options' DisFile with Unicode output (OutputCode 1) and "unicode.dis" otherwise, named in
    // the default table's folder; without a DisFile the tables are used alone. A run that
    // fails adds nothing; Error() keeps the first failure.
    QString TranslateText(const TRVData &rve, int itNo1, int itNo2, int offs1, int offs2,
                          TConvertDirection convertTo, const TBrailleOptions &options);

    const QString &Error() const { return fError; }
    int ErrorCode() const { return fErrorCode; }

private:
    QString Run(const QString &tableList, const QString &text, TConvertDirection convertTo);
    // Whether the tables have no translation for the character (one code point).
    bool IsUndefinedChar(const QString &tableList, const QString &character);

    int fGraphicRes = 0;
    TTranslateEvent fOnTranslating;
    QString fError;
    int fErrorCode = 0;
    // Per table list: the characters already asked about.
    QHash<QString, QHash<QString, bool>> fUndefinedChars;
};

// The table list of a translation table and a display table: the display table's name in the
// translation table's folder, a comma, and the translation table; the translation table alone
// when there is no display table.
QString MakeTableList(const QString &brTable, const QString &displayTable);

// The folder part of a stored path, with its trailing separator ('\' or '/'); empty for a
// bare name.
QString ExtractFileFolder(const QString &path);

// The version text without every "liblouis-" in it.
QString StripLouisPrefix(const QString &version);

// Words: maximal runs of characters other than TAB, LF, CR, the space and the blank cell.
int CountWords(const QString &text);
// The text without its leading spaces (U+0020 only).
QString TrimLeadingSpaces(const QString &text);
// When the text ends in a character up to U+0020, the text without its trailing spaces
// (U+0020 only, so a final TAB stays); otherwise the text unchanged.
QString TrimTrailingSpaces(const QString &text);
QByteArray ToUTF8(const QString &text);

// Whether a list marker's print text is a bullet: no letter or digit in it.
bool IsBulletMarkerText(const QString &print);
// A list marker's print text in the cells of `table` through `display`, without a space after
// it: a number with its punctuation as the table writes it, a bullet as the table's bullet
// sign (dots 456-256 where the table has none or the text is never translated).
QString BrailleMarkerText(TLouisTranslator &translator, const QString &print, bool bullet,
                          const QString &table, const QString &display);
// What a Braille document shows for a list marker (TRVDocument::OnTranslateMarkerText): its
// print text in cells, with the marker's table (the options' default table when it has none)
// and the options' display table.
QString BrailleMarkerTextFor(TLouisTranslator &translator, const QString &print,
                             const QString &table, const TBrailleOptions &options);
