#include "app/window/MainWindowLogic.h"

#include "app/documents/DocumentRoads.h"
#include "editor/embossing/EmbosserProfile.h"
#include "platform/richview/model/RVData.h"
#include "platform/richview/model/RVItem.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "settings/AppOptions.h"
#include "settings/RVALocalize.h"

#include <QFont>
#include <QFontMetrics>

namespace {

void Set(QList<TMenuStateChange> &changes, const QStringList &names,
         TMenuStateChange::TProperty property, bool value)
{
    for (const QString &name : names) {
        changes.append({name, property, value});
    }
}

} // namespace

QList<TMenuStateChange> MenuStateForDocType(TEditorDocType docType, bool translationBarTicked,
                                            const QString &fileName, int tabCount)
{
    using C = TMenuStateChange;
    QList<TMenuStateChange> changes;
    if (docType < 0 || docType > 4) {
        Set(changes,
            {"mnuFormat", "mnuInsSymbol", "mnuInsEquation", "mnuInsHypertextLink",
             "mnuRemoveHyperlinks", "mnuPageSetup", "mnuTable", "mnuInsFile", "mnuInsBookmark",
             "mnuClearFormat", "mnuRemovePageBreak", "mnuTOC", "mnuInsMusicXML", "btnInsMusicXML",
             "btnInsEquation", "btnInsLink", "btnInsTable"},
            C::Visible, true);
        Set(changes,
            {"mnuProperties",
             "mnuSaveAsMP3",
             "mnuTOC",
             "mnuInsMusicXML",
             "btnInsMusicXML",
             "mnuHeaderFooter",
             "mnuFirstPageHeader",
             "mnuEvenPageHeader",
             "mnuSplitDoc",
             "mnuLineSpacing",
             "mnuViewBRF",
             "mnuViewBRL",
             "mnuInsDateTime",
             "mnuTranslateRichText",
             "mnuTranslatePlainText",
             "mnuTextDirection",
             "mnuTransTables",
             "cboStyles",
             "cboFont",
             "cboFontSize"},
            C::Enabled, false);
        Set(changes, {"mnuMathMusicObjects", "txtTransBar"}, C::Visible, false);
        return changes;
    }

    const bool printOrBraille = docType <= 3; // every kind but the Braille view
    const bool richOrPrint = docType <= 2;    // print kinds and rich Braille
    Set(changes, {"txtTransBar"}, C::Visible, translationBarTicked);
    Set(changes,
        {"mnuFormat", "mnuInsSymbol", "mnuInsEquation", "mnuInsHypertextLink",
         "mnuRemoveHyperlinks", "mnuTable", "mnuInsMusicXML", "btnInsMusicXML"},
        C::Visible, printOrBraille);
    Set(changes,
        {"mnuSaveAsMP3",     "mnuSplitDoc",    "mnuLineSpacing", "mnuInsMusicXML", "btnInsMusicXML",
         "mnuTextDirection", "btnJustify",     "btnBullets",     "btnNumbering",   "btnIncIndent",
         "btnDecIndent",     "btnInsEquation", "btnInsLink",     "btnInsTable",    "btnBold",
         "btnItalic",        "btnUnderline",   "btnTextColor",   "btnBkgColor",    "cboFont",
         "cboFontSize"},
        C::Enabled, printOrBraille);
    Set(changes,
        {"cboStyles", "btnStyles", "btnLeft", "btnCenter", "btnRight", "mnuHeaderFooter",
         "mnuFirstPageHeader", "mnuEvenPageHeader", "mnuInsDateTime", "mnuTOC"},
        C::Enabled, richOrPrint);
    Set(changes,
        {"mnuPageSetup", "mnuInsFile", "mnuInsBookmark", "mnuClearFormat", "mnuRemovePageBreak",
         "mnuTOC"},
        C::Visible, richOrPrint);
    // Plain Braille and the view have properties only as PEF files.
    Set(changes, {"mnuProperties"}, C::Enabled,
        richOrPrint || LowerExtension(fileName) == QLatin1String(".pef"));
    Set(changes, {"mnuMathMusicObjects"}, C::Visible, docType == 2);
    Set(changes, {"mnuSaveAs"}, C::Enabled, docType != 4);
    Set(changes, {"mnuTranslateRichText", "mnuTranslatePlainText"}, C::Enabled, printOrBraille);
    Set(changes, {"mnuTransTables"}, C::Enabled, printOrBraille && tabCount > 0);
    Set(changes, {"mnuViewBRF", "mnuViewBRL"}, C::Enabled, docType == 2);
    return changes;
}

int TranslationBarHeight(int mode)
{
    switch (mode) {
    case 7:
        return 90;
    case 1:
    case 2:
    case 4:
        return 30;
    default:
        return 60;
    }
}

QList<TTableMenuItem> TranslationTableMenuItems(const TBrailleTables &tables)
{
    QList<TTableMenuItem> items;
    items.append({GetLocalizedText(QStringLiteral("tvam_menu_DefaultTranslation")),
                  GetLocalizedText(QStringLiteral("tvam_menu_DefaultTranslationH")),
                  kTagDefaultTranslation, QKeySequence(Qt::ALT | Qt::Key_D)});
    items.append({GetLocalizedText(QStringLiteral("tvam_menu_NoTranslation")),
                  GetLocalizedText(QStringLiteral("tvam_menu_NoTranslationH")), kTagNoTranslation,
                  QKeySequence(Qt::ALT | Qt::Key_0)});
    TTableMenuItem separator;
    separator.Separator = true;
    items.append(separator);

    int flatIndex = 0;
    int shortcuts = 0;
    for (const auto &language : tables.LouisLanguages) {
        for (const auto &table : language->LouisTables) {
            if (table->Checked) {
                const QString caption = QStringLiteral("%1 (%2)").arg(
                    GetLocalizedText(language->Value), GetLocalizedText(table->Name));
                TTableMenuItem item{caption, caption, flatIndex, QKeySequence()};
                if (shortcuts < 9) {
                    item.Shortcut = QKeySequence(Qt::ALT | Qt::Key(Qt::Key_1 + shortcuts));
                    ++shortcuts;
                }
                items.append(item);
            }
            ++flatIndex;
        }
    }
    return items;
}

QStringList RecentFileCaptions(const QStringList &recentFiles, const QFont &font, int maxWidth)
{
    const QFontMetrics metrics(font);
    QStringList captions;
    for (qsizetype i = 0; i < recentFiles.size(); ++i) {
        // Menu captions mark accelerators with "&": a path's own must show as it is.
        QString shortened = metrics.elidedText(recentFiles.at(i), Qt::ElideMiddle, maxWidth);
        shortened.replace(QLatin1Char('&'), QLatin1String("&&"));
        captions.append(QStringLiteral("%1. %2").arg(i + 1).arg(shortened));
    }
    return captions;
}

int GraphicMaxWidth(const QString &paperSize, int resolution)
{
    static constexpr double kDotDistance[] = {1.6, 2.0, 2.5}; // millimetres
    const double dot = kDotDistance[qBound(0, resolution, 2)];
    double inches = 24;
    const QString width = paperSize.section(QLatin1Char('x'), 0, 0).trimmed();
    bool ok = false;
    const double value = width.toDouble(&ok);
    if (ok && value > 0) {
        inches = value;
    }
    return int(inches * 25.4 / dot + 1);
}

int GraphicMaxWidthFromProfile(const QString &profileFile, int &resolution)
{
    resolution = 1;
    TEmbosserProfile profile(profileFile);
    profile.LoadProfile();
    QString paperSize;
    if (profile.ErrorCode() != TEmbosserProfile::epFileError
        && profile.ErrorCode() != TEmbosserProfile::epNoFileName) {
        resolution = qBound(0, profile.GraphicRes(), 2);
        if (const TPaper *paper = profile.SelectedPaper()) {
            paperSize = paper->PaperSize();
        }
    }
    return GraphicMaxWidth(paperSize, resolution);
}

QSize BraillePageSizeFromProfile(const QString &profileFile, QSize settings)
{
    TEmbosserProfile profile(profileFile);
    if (!profile.LoadProfile() || profile.CPL() <= 0 || profile.LPP() <= 0) {
        return settings;
    }
    return QSize(profile.CPL(), profile.LPP());
}

void MarkSelectionTable(const TRVData &data, int firstItem, int lastItem,
                        const TLouisTableInfo &info)
{
    TRVData list = data;
    for (int item = std::max(firstItem, 0); item <= lastItem && item < list.ItemCount(); ++item) {
        const int style = list.GetItemStyle(item);
        if (style == rvsTable) {
            const TRVTable table = list.GetTable(item);
            for (int row = 0; row < table.RowCount(); ++row) {
                for (int col = 0; col < table.ColCount(); ++col) {
                    if (table.HasCell(row, col)) {
                        const TRVData cell = table.Cell(row, col);
                        MarkSelectionTable(cell, 0, cell.ItemCount() - 1, info);
                    }
                }
            }
            continue;
        }
        std::unique_ptr<TCustomRVItemInfo> copy = list.GetItem(item);
        if (auto *text = dynamic_cast<TTVBTextItemInfo *>(copy.get())) {
            text->LouisTable = info;
        } else if (auto *music = dynamic_cast<TTVBMusicItemInfo *>(copy.get())) {
            music->LouisTable = info;
        } else if (auto *field = dynamic_cast<TTVBPageNumberItemInfo *>(copy.get())) {
            field->LouisTable = info; // page counts too
        } else {
            continue;
        }
        list.SetItem(item, *copy);
    }
}

bool SelectionItemRange(const TRVData &data, int startItem, int startOffs, int endItem, int endOffs,
                        int &firstItem, int &lastItem)
{
    firstItem = startItem;
    lastItem = endItem;
    if (startItem < 0 || endItem < 0) {
        return false;
    }
    if (startOffs > data.GetOffsBeforeItem(startItem)) {
        ++firstItem; // the first word is only partly selected
    }
    if (firstItem > lastItem) {
        return false;
    }
    const int marker = firstItem - 1;
    if (marker >= 0 && data.GetItemStyle(marker) == rvsListMarker && data.IsParaStart(marker)
        && startOffs <= data.GetOffsBeforeItem(startItem) && startItem == firstItem
        && endOffs >= data.GetOffsAfterItem(endItem)
        && data.GetLastParaItem(firstItem) == endItem) {
        firstItem = marker;
    }
    return true;
}

void SetMathMusicItemsHidden(const TRVData &data, bool hidden)
{
    TRVData list = data;
    for (int item = 0; item < list.ItemCount(); ++item) {
        const int style = list.GetItemStyle(item);
        if (style == rvsTable) {
            const TRVTable table = list.GetTable(item);
            for (int row = 0; row < table.RowCount(); ++row) {
                for (int col = 0; col < table.ColCount(); ++col) {
                    if (table.HasCell(row, col)) {
                        SetMathMusicItemsHidden(table.Cell(row, col), hidden);
                    }
                }
            }
        } else if (style == rvsEquation || style == rvsMusic) {
            list.SetItemHidden(item, hidden);
        }
    }
}

QColor ColorOfTableValue(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

QString MusicLibraryErrorText(int code)
{
    // The library's own status words, as it reports them.
    switch (code) {
    case 0:
        return QStringLiteral("Thanh cong");
    case -1:
        return QStringLiteral("Dang dich");
    case -10:
        return QStringLiteral("khong tim thay bang dich");
    case -11:
        return QStringLiteral("khong tim thay file");
    case -12:
        return QStringLiteral("xml parser bi loi");
    case -13:
        return QStringLiteral("khong tim thay part id");
    default:
        return QString();
    }
}

bool StyleTagsArePair(const QString &tag, const QString &lastTag)
{
    bool tagOk = false;
    bool lastOk = false;
    const int t = tag.toInt(&tagOk);
    const int l = lastTag.toInt(&lastOk);
    if (!tagOk || !lastOk || t < 1 || t > 8 || l < 1 || l > 8) {
        return false;
    }
    // 1-2, 3-4, 5-6, 7-8: the same pair, different members.
    return t != l && (t - 1) / 2 == (l - 1) / 2;
}
