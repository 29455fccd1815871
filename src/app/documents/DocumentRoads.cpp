#include "app/documents/DocumentRoads.h"

#include "editor/tabs/EditorDocument.h"
#include "editor/tabs/MultiTabEditor.h"
#include "editor/tabs/TabEditor.h"
#include "platform/richview/formats/RVTextFile.h"
#include "platform/richview/model/RVData.h"

#include <QFileInfo>

namespace {

const QString kProgramTitle = QStringLiteral("Tavren Braille");

bool IsBrailleFileExtension(const QString &ext)
{
    return ext == QLatin1String(".brf") || ext == QLatin1String(".bra")
           || ext == QLatin1String(".brl") || ext == QLatin1String(".pef");
}

bool IsNativeExtension(const QString &ext)
{
    return ext == QLatin1String(".tvd") || ext == QLatin1String(".tvb")
           || ext == QLatin1String(".tvdt") || ext == QLatin1String(".tvbt");
}

} // namespace

QString LowerExtension(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot).toLower();
}

QList<int> OpenListMessages()
{
    return {kMsgSupportedFiles,
            kMsgTvd,
            kMsgTvb,
            kMsgTvdt,
            kMsgTvbt,
            kMsgBrf,
            kMsgBra,
            kMsgBrl,
            kMsgPef,
            kMsgEpub};
}

TOpenRoad OpenRoadByDialog(const QString &fileName)
{
    const QString ext = LowerExtension(fileName);
    TOpenRoad road;
    if (IsBrailleFileExtension(ext)) {
        road.DocType = dtBraillePlain;
    } else if (ext == QLatin1String(".tvb") || ext == QLatin1String(".tvbt")) {
        road.DocType = dtBrailleRich;
        road.AddMode = aemBackTranslated;
    } else if (ext == QLatin1String(".txt")) {
        road.DocType = dtPrintText;
    } else {
        road.DocType = dtPrintRich;
    }
    return road;
}

TOpenRoad OpenRoadByName(const QString &fileName)
{
    const QString ext = LowerExtension(fileName);
    TOpenRoad road;
    road.DocType = dtPrintRich;
    if (ext == QLatin1String(".brf")) {
        road = {dtBraillePlain, aemNone, ffiCustom, cfiBrf};
    } else if (ext == QLatin1String(".bra")) {
        road = {dtBraillePlain, aemNone, ffiCustom, cfiBra};
    } else if (ext == QLatin1String(".brl")) {
        road = {dtBraillePlain, aemNone, ffiCustom, cfiBrl};
    } else if (ext == QLatin1String(".pef")) {
        road = {dtBraillePlain, aemNone, ffiCustom, cfiPef};
    } else if (ext == QLatin1String(".tvb") || ext == QLatin1String(".tvbt")) {
        road = {dtBrailleRich, aemNone, ffiCustom, cfiTvb};
    } else if (ext == QLatin1String(".txt")) {
        road = {dtPrintRich, aemNone, ffiTextAuto, 2};
    } else if (ext == QLatin1String(".docx")) {
        road = {dtPrintRich, aemNone, ffiDocX, 0};
    } else if (ext == QLatin1String(".rtf")) {
        road = {dtPrintRich, aemNone, ffiRTF, 1};
    } else if (ext == QLatin1String(".htm") || ext == QLatin1String(".html")) {
        road = {dtPrintRich, aemNone, ffiHTML, 3};
    } else if (ext == QLatin1String(".epub")) {
        road = {dtPrintRich, aemNone, ffiCustom, cfiEpub};
    } else {
        road = {dtPrintRich, aemNone, ffiCustom, cfiTvd};
    }
    return road;
}

TDispatchChoice DispatchChoiceOf(int customFilterIndex, const QString &fileName)
{
    int index = customFilterIndex;
    if (index == cfiSupportedFiles) {
        static const QList<std::pair<QString, int>> byExtension
            = {{QStringLiteral(".tvd"), cfiTvd},   {QStringLiteral(".tvb"), cfiTvb},
               {QStringLiteral(".tvdt"), cfiTvdt}, {QStringLiteral(".tvbt"), cfiTvbt},
               {QStringLiteral(".brf"), cfiBrf},   {QStringLiteral(".bra"), cfiBra},
               {QStringLiteral(".brl"), cfiBrl},   {QStringLiteral(".pef"), cfiPef},
               {QStringLiteral(".epub"), cfiEpub}};
        const QString ext = LowerExtension(fileName);
        for (const auto &[extension, extensionIndex] : byExtension) {
            if (ext == extension) {
                index = extensionIndex;
            }
        }
        if (index == cfiSupportedFiles) {
            TDispatchReader reader = drDocx;
            if (ext == QLatin1String(".rtf")) {
                reader = drRtf;
            } else if (ext == QLatin1String(".txt")) {
                reader = drText;
            } else if (ext == QLatin1String(".htm") || ext == QLatin1String(".html")) {
                reader = drHtml;
            }
            return {cfiSupportedFiles, reader};
        }
    }
    switch (index) {
    case cfiTvd:
    case cfiTvb:
    case cfiTvdt:
    case cfiTvbt:
        return {index, drNative};
    case cfiBrf:
    case cfiBra:
        return {index, drBrf};
    case cfiBrl:
        return {index, drBrl};
    case cfiPef:
        return {index, drPef};
    case cfiEpub:
        return {index, drEpub};
    default:
        return {index, drDocx};
    }
}

bool IsPlainBrailleIndex(int customFilterIndex)
{
    return customFilterIndex >= cfiBrf && customFilterIndex <= cfiPef;
}

TSaveRoute SaveRouteOf(const QString &fileName, int docType)
{
    const QString ext = LowerExtension(fileName);
    if (ext == QLatin1String(".pdf")) {
        return srPdf;
    }
    if (ext == QLatin1String(".epub")) {
        return srEpub;
    }
    if (IsNativeExtension(ext)) {
        return srNative;
    }
    if (IsBrailleFileExtension(ext)) {
        if (docType == dtBrailleRich) {
            return srBrailleFile;
        }
        return docType == dtBraillePlain ? srPlainBrailleFile : srRefused;
    }
    return srNotOurs;
}

int PlainBrailleMode(const QString &fileName)
{
    const QString ext = LowerExtension(fileName);
    if (ext == QLatin1String(".pef")) {
        return 9;
    }
    if (ext == QLatin1String(".bra")) {
        return 7;
    }
    if (ext == QLatin1String(".brl")) {
        return 8;
    }
    return 6;
}

TSaveLists SaveListsForKind(int docType)
{
    constexpr TrvFileFilterSet printFormats = RVFilterBit(ffeRTF) | RVFilterBit(ffeTextUnicode)
                                              | RVFilterBit(ffeDocX) | RVFilterBit(ffeHTMLCSS)
                                              | RVFilterBit(ffeCustom);
    TSaveLists lists;
    switch (docType) {
    case dtPrintRich:
        lists = {true, QStringLiteral(".tvd"), true,
                 true, printFormats,           {kMsgTvd, kMsgTvdt, kMsgPdf, kMsgEpub}};
        break;
    case dtPrintText:
        lists = {true, QStringLiteral(".txt"), false, true, printFormats, {kMsgTvd}};
        break;
    case dtBrailleRich:
        lists = {true,
                 QStringLiteral(".tvb"),
                 false,
                 true,
                 RVFilterBit(ffeTextUnicode) | RVFilterBit(ffeCustom),
                 {kMsgTvb, kMsgTvbt, kMsgBrf, kMsgBra, kMsgBrl, kMsgPef}};
        break;
    case dtBraillePlain:
        lists = {true, QStringLiteral(".brf"), false,
                 true, RVFilterBit(ffeCustom), {kMsgTvb, kMsgBrf, kMsgBra, kMsgBrl, kMsgPef}};
        break;
    default:
        break; // a Braille view keeps what its source set
    }
    return lists;
}

QStringList AddRecentFile(const QStringList &recent, const QString &fileName)
{
    QStringList result = recent;
    result.removeAll(fileName);
    result.prepend(fileName);
    while (result.size() > kMaxRecentFiles) {
        result.removeLast();
    }
    return result;
}

QString MainWindowCaption(const QString &fileName, int docType)
{
    if (docType == dtNone) {
        return kProgramTitle;
    }
    const QString kind = docType == dtPrintRich || docType == dtPrintText
                             ? QStringLiteral("Print")
                             : QStringLiteral("Braille");
    const QFileInfo info(fileName);
    const QString name = info.fileName();
    const bool hasFolder
        = fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\'));
    if (!hasFolder) {
        return QStringLiteral("%1 - %2 - %3").arg(name, kind, kProgramTitle);
    }
    return QStringLiteral("%1 - %2 - %3 - %4").arg(name, kind, info.absolutePath(), kProgramTitle);
}

int FindSixKeyMode(int docType, int sixKeyMode, bool brailleUnicode)
{
    const bool braille
        = docType == dtBrailleRich || docType == dtBraillePlain || docType == dtBrailleView;
    if (!braille || (sixKeyMode != 1 && sixKeyMode != 2)) {
        return 0;
    }
    return 2 * (sixKeyMode - 1) + 1 + (brailleUnicode ? 1 : 0);
}

QString TranslationBarText(int mode, const QString &character, const QString &word,
                           const QString &line)
{
    QStringList lines;
    if (mode & 1) {
        lines.append(character);
    }
    if (mode & 2) {
        lines.append(word);
    }
    if (mode & 4) {
        lines.append(line);
    }
    return lines.join(QLatin1Char('\n'));
}

bool HasUnicodeBraille(const TRVData &data)
{
    for (int item = 0; item < data.ItemCount(); ++item) {
        if (data.GetItemStyle(item) < 0) {
            continue; // objects carry no Braille text
        }
        const QString text = data.GetItemText(item);
        for (const QChar c : text) {
            if (c.unicode() >= 0x2800) {
                return true;
            }
        }
    }
    return false;
}

QString DecodeTextFile(const QByteArray &bytes, int &codePage)
{
    const TRVTextEncoding encoding = TRVTextFile::DetectEncoding(bytes);
    codePage = encoding == rvteUTF16  ? kCodePageUtf16
               : encoding == rvteUTF8 ? kCodePageUtf8
                                      : kCodePageAnsi;
    return TRVTextFile::Decode(bytes, encoding);
}
