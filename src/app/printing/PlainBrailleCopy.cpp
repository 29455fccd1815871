#include "app/printing/PlainBrailleCopy.h"

#include "platform/richview/formats/RVTextFile.h"
#include "settings/AppOptions.h"
#include "translation/BrailleConverter.h"
#include "translation/BrailleText.h"

TPlainBrailleConversion PlainBrailleConversion(TBrailleCopyMode mode, bool sourceUnicode,
                                               const TBrailleOptions &options)
{
    TBrailleEncoding option = beNone;
    if (mode == bcmPrint) {
        option = sourceUnicode ? beToAscii : beNone; // embossers take Braille ASCII
    } else if (mode == bcmPEF) {
        option = sourceUnicode ? beNone : beToUnicode; // PEF holds Unicode Braille
    } else if (options.AlwaysSaveAs == 1 && sourceUnicode) {
        option = beToAscii;
    } else if (options.AlwaysSaveAs == 2 && !sourceUnicode) {
        option = beToUnicode;
    }

    TPlainBrailleConversion conversion;
    conversion.Option = option;
    switch (option) {
    case beNone:
        conversion.Tables = {NoTranslateTable, QString()};
        break;
    case beToAscii:
        conversion.Tables = {kUnicodeToAsciiTable, options.AsciiEncoding};
        break;
    case beToUnicode:
        // PEF names the display table in the list itself, ahead of the conversion table.
        conversion.Tables
            = {mode == bcmPEF ? options.UnicodeEncoding + QLatin1Char(',') + kAsciiToUnicodeTable
                              : QString(kAsciiToUnicodeTable),
               options.UnicodeEncoding};
        break;
    }
    return conversion;
}

bool PlainBrailleCopyIsUnicode(const TPlainBrailleConversion &conversion, bool sourceUnicode)
{
    switch (conversion.Option) {
    case beToAscii:
        return false;
    case beToUnicode:
        return true;
    case beNone:
        break;
    }
    return sourceUnicode;
}

QByteArray BrailleFileBytes(const QStringList &lines, int cellsPerLine, bool unicode)
{
    static const QString lineEnd = QStringLiteral("\r\n");
    QString text;
    for (const QString &line : lines) {
        QString cells = line;
        if (cells.startsWith(BrailleMark::FormFeed)) {
            text += BrailleMark::FormFeed;
            cells.remove(0, 1);
        }
        if (cellsPerLine <= 0) {
            text += cells + lineEnd;
            continue;
        }
        do {
            text += cells.left(cellsPerLine) + lineEnd;
            cells.remove(0, cellsPerLine);
        } while (!cells.isEmpty());
    }
    return TRVTextFile::Encode(text, unicode ? rvteUTF16 : rvteAnsi, unicode);
}
