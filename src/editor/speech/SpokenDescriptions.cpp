#include "editor/speech/SpokenDescriptions.h"

#include "editor/internal/SpokenFormat.h"
#include "editor/speech/ReaderHost.h"
#include "editor/speech/UIStrings.h"
#include "editor/tabs/KeyboardShortcut.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "platform/richview/view/RVPageLayout.h"
#include "platform/richview/view/SRichViewEdit.h"
#include "settings/NamedColors.h"
#include "settings/RVALocalize.h"
#include "translation/QtgGraphic.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace {

// Width of one cell of the editor's Braille font, in hundredths of a millimetre: Braille
// ASCII, then Unicode Braille.
constexpr int BrailleCellWidth[2] = {410, 425};

QString ColorName(const QColor &color)
{
    for (const TColorName &named : LocalizedColorNames()) {
        if (named.Color.rgb() == color.rgb()) {
            return named.Name;
        }
    }
    return QStringLiteral("RGB(%1,%2,%3)").arg(color.red()).arg(color.green()).arg(color.blue());
}

void Join(QString &result, const QString &part, const QString &separator = QStringLiteral(", "))
{
    if (part.isEmpty()) {
        return;
    }
    if (!result.isEmpty()) {
        result += separator;
    }
    result += part;
}

} // namespace

const QString &TSpokenDescriptions::GraphicResName(int graphicRes)
{
    static const QString names[3]
        = {QStringLiteral("1.6"), QStringLiteral("2.0"), QStringLiteral("2.5")};
    return names[std::clamp(graphicRes, 0, 2)];
}

TRVData TSpokenDescriptions::Data() const
{
    TRVInnerEditor *editor = fEditor.TopLevelEditor();
    return editor ? editor->Data() : TRVData();
}

QString TSpokenDescriptions::DescribeObject(const TRVData &data, int itemNo, int mode) const
{
    if (!data.IsValid() || itemNo < 0 || itemNo >= data.ItemCount()) {
        return {};
    }
    if (mode == dmShort && fHost.ReadObjectDetail()) {
        mode = dmDetailed;
    }
    const TUIStrings &s = fHost.UIStrings();
    const int style = data.GetItemStyle(itemNo);
    switch (style) {
    case rvsPicture:
    case rvsTactileGraphic: {
        if (mode == dmNothing) {
            return {};
        }
        QString text = s.stBeginGraphic;
        if (mode == dmShort) {
            return text;
        }
        const std::unique_ptr<TCustomRVItemInfo> item = data.GetItem(itemNo);
        const auto *picture = dynamic_cast<const TRVGraphicItemInfo *>(item.get());
        if (!picture) {
            return text;
        }
        if (!picture->AltText.isEmpty()) {
            text = SpokenFormat(QStringLiteral("%s, %s"), {text, picture->AltText});
        }
        const int width = picture->Width > 0 ? picture->Width : picture->Image.width();
        const int height = picture->Height > 0 ? picture->Height : picture->Image.height();
        if (style == rvsPicture) {
            return SpokenFormat(QStringLiteral("%s, %dx%d"), {text, width, height});
        }
        const auto *tactile = dynamic_cast<const TTVBGraphicItemInfo *>(item.get());
        const int res = tactile ? std::clamp(tactile->GraphicRes, 0, 2) : 0;
        const int p = GraphicResPixels[res];
        return SpokenFormat(QStringLiteral("%s, %dx%dx%s"),
                            {text, width / p, height / p, GraphicResName(res)});
    }
    case rvsMusic: {
        const std::unique_ptr<TCustomRVItemInfo> item = data.GetItem(itemNo);
        const auto *music = dynamic_cast<const TTVBMusicItemInfo *>(item.get());
        if (!music || music->Hidden || mode == dmNothing) {
            return {};
        }
        const QString shortText
            = SpokenFormat(QStringLiteral("%s, %s"), {s.stBeginMusic, music->Text});
        if (mode == dmShort) {
            return shortText;
        }
        const QString text = mode == dmRequest ? music->ItemText : music->Text;
        QString spoken;
        return fHost.SpeakMusic(text, mode, spoken) ? spoken : shortText;
    }
    case rvsEquation: {
        const std::unique_ptr<TCustomRVItemInfo> item = data.GetItem(itemNo);
        const auto *math = dynamic_cast<const TRVMathItemInfo *>(item.get());
        if (!math || math->Hidden || mode == dmNothing) {
            return {};
        }
        if (mode == dmShort) {
            return s.stBeginEquation;
        }
        QString spoken;
        if (fHost.SpeakMath(math->LaTeX, mode, spoken)) {
            return spoken;
        }
        return SpokenFormat(QStringLiteral("%s, %s"), {s.stBeginEquation, math->LaTeX});
    }
    case rvsTable: {
        const TRVTable table = data.GetTable(itemNo);
        int row = 0;
        int col = 0;
        int rowOffs = 0;
        int colOffs = 0;
        if (!table.IsValid() || fEditor.GetCellSelection(table, row, col, rowOffs, colOffs)) {
            return {};
        }
        return SpokenFormat(s.stBeginTable, {table.RowCount(), table.ColCount()});
    }
    case rvsTab:
        return QString(QChar(0x0009));
    case rvsBreak:
        return mode == dmNothing ? QString() : s.stBeginHorzLine;
    default:
        return {};
    }
}

int TSpokenDescriptions::ListMarkerOf(const TRVData &data, int itemNo) const
{
    if (!data.IsValid() || itemNo < 0 || itemNo >= data.ItemCount()) {
        return -1;
    }
    const int first = data.GetFirstParaItem(itemNo);
    return data.GetItemStyle(first) == rvsListMarker ? first : -1;
}

QString TSpokenDescriptions::GetStyleInfo(int itemNo, int opt) const
{
    const TEditorDocType kind = fHost.DocType();
    if (kind == dtPrintText || kind == dtBraillePlain) {
        return {};
    }
    TRVInnerEditor *editor = fEditor.TopLevelEditor();
    const TRVData data = Data();
    if (!editor || !data.IsValid() || itemNo < 0 || itemNo >= data.ItemCount()) {
        return {};
    }
    const TRVStyle &style = data.Document()->Style();
    const TParaInfo &para = style.ParaStyle(editor->CurParaStyleNo());
    const int itemStyle = data.GetItemStyle(itemNo);
    const TFontInfo &font = style.TextStyle(itemStyle >= 0 ? itemStyle : editor->CurTextStyleNo());
    const TUIStrings &s = fHost.UIStrings();
    QString result;
    if (opt & 1) {
        const int id = font.StyleTemplateId != -1 ? font.StyleTemplateId : font.ParaStyleTemplateId;
        if (const TRVStyleTemplate *templ = style.StyleTemplates.FindById(id)) {
            result = templ->DisplayName();
        }
        // Alone, the name is an announcement of headings and titles only.
        if (opt == 1 && result != QLatin1String("Title") && result != QLatin1String("Subtitle")
            && !result.startsWith(QLatin1String("heading"))) {
            result.clear();
        }
        const int marker = ListMarkerOf(data, editor->CurItemNo());
        if (marker >= 0) {
            const std::unique_ptr<TCustomRVItemInfo> item = data.GetItem(marker);
            if (const auto *m = dynamic_cast<const TRVMarkerItemInfo *>(item.get())) {
                bool numbered = false;
                if (m->ListNo >= 0 && m->ListNo < style.ListStyles.size()) {
                    const TRVListInfo &list = style.ListStyles.at(m->ListNo);
                    numbered = m->Level >= 0 && m->Level < list.Levels.size()
                               && list.Levels.at(m->Level).IsNumbered();
                }
                result = numbered ? SpokenFormat(s.stNumberList,
                                                 {result, m->Level + 1, m->DisplayString})
                                  : SpokenFormat(s.stBulletList, {result, m->Level + 1});
            }
        }
    }
    if (opt & 2) {
        switch (para.Alignment) {
        case rvaRight:
            Join(result, s.stAlignRight);
            break;
        case rvaCenter:
            Join(result, s.stAlignCenter);
            break;
        case rvaJustify:
            Join(result, s.stAlignJustify);
            break;
        default:
            Join(result, s.stAlignLeft);
            break;
        }
    }
    if (opt & 4) {
        const double firstMm = para.FirstIndent / RVPixelsPerMm;
        const double leftMm = para.LeftIndent / RVPixelsPerMm;
        const double rightMm = para.RightIndent / RVPixelsPerMm;
        if (kind == dtPrintRich) {
            const auto mm = [](double v) { return int(std::lround(v)); };
            if (mm(firstMm) != 0) {
                Join(result,
                     SpokenFormat(QStringLiteral("%s %d mm"), {s.stFirstIndent, mm(firstMm)}));
            }
            if (mm(leftMm) != 0) {
                Join(result,
                     SpokenFormat(QStringLiteral("%s %d mm"), {s.stLeftIndent, mm(leftMm)}));
            }
            if (mm(rightMm) != 0) {
                Join(result,
                     SpokenFormat(QStringLiteral("%s %d mm"), {s.stRightIndent, mm(rightMm)}));
            }
        } else {
            const int width = BrailleCellWidth[fHost.BrailleUnicode() ? 1 : 0];
            const auto cells = [width](double v) { return int(std::lround(v * 100.0 / width)); };
            if (para.Alignment == rvaLeft) {
                if (cells(firstMm + leftMm) != 0) {
                    Join(result, SpokenFormat(QStringLiteral("%s %d spaces"),
                                              {s.stFirstIndent, cells(firstMm + leftMm)}));
                }
                if (para.LeftIndent != 0) {
                    Join(result, SpokenFormat(QStringLiteral("%s %d spaces"),
                                              {s.stLeftIndent, cells(leftMm)}));
                }
            }
            if (para.Alignment != rvaCenter && para.RightIndent != 0) {
                Join(result, SpokenFormat(QStringLiteral("%s %d spaces"),
                                          {s.stRightIndent, cells(rightMm)}));
            }
        }
    }
    if (opt & 8) {
        TLouisTableInfo table;
        const std::unique_ptr<TCustomRVItemInfo> item = data.GetItem(itemNo);
        if (const auto *text = dynamic_cast<const TTVBTextItemInfo *>(item.get())) {
            table = text->LouisTable;
        } else if (const auto *field = dynamic_cast<const TTVBPageNumberItemInfo *>(item.get())) {
            table = field->LouisTable;
        } else if (const auto *music = dynamic_cast<const TTVBMusicItemInfo *>(item.get())) {
            table = music->LouisTable;
        }
        if (!table.FileName.isEmpty()) {
            QString t
                = QFileInfo(QString(table.FileName).replace(QLatin1Char('\\'), QLatin1Char('/')))
                      .fileName();
            if (!table.BeginSymbol.isEmpty()) {
                t = SpokenFormat(
                    QStringLiteral("%s, %s: %s"),
                    {t, GetLocalizedText(QStringLiteral("tvam_options_OnTag")), table.BeginSymbol});
            }
            if (!table.EndSymbol.isEmpty()) {
                t = SpokenFormat(
                    QStringLiteral("%s, %s: %s"),
                    {t, GetLocalizedText(QStringLiteral("tvam_options_OffTag")), table.EndSymbol});
            }
            result += QStringLiteral(", ") + t;
        }
    }
    return result;
}

QString TSpokenDescriptions::GetFontInfo(bool getNameSize) const
{
    TRVInnerEditor *editor = fEditor.TopLevelEditor();
    const TRVData data = Data();
    if (!editor || !data.IsValid() || data.ItemCount() == 0) {
        return {};
    }
    int itemNo = editor->CurItemNo();
    if (editor->OffsetInCurItem() >= data.GetOffsAfterItem(itemNo)
        && itemNo + 1 < data.ItemCount()) {
        ++itemNo;
    }
    const TRVStyle &style = data.Document()->Style();
    const int outline = style.ParaStyle(data.GetItemPara(itemNo)).OutlineLevel;
    const TFontInfo &font = style.TextStyle(editor->CurTextStyleNo());
    const TUIStrings &s = fHost.UIStrings();
    QString parts;
    if (font.Jump) {
        Join(parts, s.stBeginLink);
    }
    if (outline > 0) {
        Join(parts, SpokenFormat(s.stHeadingLevel, {outline}));
    }
    if (font.Bold) {
        Join(parts, s.stBold);
    }
    if (font.Italic) {
        Join(parts, s.stItalic);
    }
    if (font.Underline) {
        Join(parts, s.stUnderline);
    }
    if (font.StrikeOut) {
        Join(parts, s.stStrikeOut);
    }
    const QPalette palette = QGuiApplication::palette();
    QColor text = font.Color;
    if (!text.isValid() || text == palette.color(QPalette::WindowText)) {
        text = Qt::black;
    }
    QColor back = font.BackColor;
    if (!back.isValid() || back == palette.color(QPalette::Base)) {
        back = Qt::white;
    }
    if (text.rgb() != QColor(Qt::black).rgb() || back.rgb() != QColor(Qt::white).rgb()) {
        Join(parts, SpokenFormat(QStringLiteral("%s on %s"), {ColorName(text), ColorName(back)}));
    }
    if (!getNameSize) {
        return parts;
    }
    return SpokenFormat(QStringLiteral("%s%s, %d %s"),
                        {parts.isEmpty() ? QString() : parts + QStringLiteral(", "), font.FontName,
                         int(std::lround(font.Size)), s.stUnitPoints});
}

QString TSpokenDescriptions::GetEquation() const
{
    TRVInnerEditor *editor = fEditor.TopLevelEditor();
    const TRVData data = Data();
    if (!editor || !data.IsValid() || data.ItemCount() == 0) {
        return {};
    }
    int itemNo = editor->CurItemNo();
    if (data.GetItemStyle(itemNo) != rvsEquation
        && editor->OffsetInCurItem() >= data.GetOffsAfterItem(itemNo)
        && itemNo + 1 < data.ItemCount()) {
        ++itemNo;
    }
    if (data.GetItemStyle(itemNo) != rvsEquation) {
        return {};
    }
    const std::unique_ptr<TCustomRVItemInfo> item = data.GetItem(itemNo);
    const auto *math = dynamic_cast<const TRVMathItemInfo *>(item.get());
    return math ? math->LaTeX : QString();
}

TRVAlignment TSpokenDescriptions::GetItemAlignment(int itemNo) const
{
    const TRVData data = Data();
    if (!data.IsValid() || itemNo < 0 || itemNo >= data.ItemCount()) {
        return rvaLeft;
    }
    return data.Document()->Style().ParaStyle(data.GetItemPara(itemNo)).Alignment;
}

int TSpokenDescriptions::GetItemListLevel(int itemNo) const
{
    const TRVData data = Data();
    const int marker = ListMarkerOf(data, itemNo);
    if (marker < 0) {
        return 0;
    }
    const std::unique_ptr<TCustomRVItemInfo> item = data.GetItem(marker);
    const auto *m = dynamic_cast<const TRVMarkerItemInfo *>(item.get());
    return m ? m->Level + 1 : 0;
}

int TSpokenDescriptions::GetItemOutlineLevel(int itemNo) const
{
    const TRVData data = Data();
    if (!data.IsValid() || itemNo < 0 || itemNo >= data.ItemCount()) {
        return 0;
    }
    return data.Document()->Style().ParaStyle(data.GetItemPara(itemNo)).OutlineLevel;
}

QString TSpokenDescriptions::GetItemStyleName(int itemNo) const
{
    const TRVData data = Data();
    if (!data.IsValid() || itemNo < 0 || itemNo >= data.ItemCount()) {
        return {};
    }
    const std::optional<TRVCheckpointInfo> checkpoint = data.GetItemCheckpoint(itemNo);
    const QString tag = data.GetItemTag(itemNo);
    if ((checkpoint && checkpoint->Name == QLatin1String("<tvbToc"))
        || tag == QLatin1String("tvbToc0")) {
        return QStringLiteral("Body");
    }
    if (tag.startsWith(QLatin1String("tvbToc"))) {
        return QStringLiteral("TOC");
    }
    const int itemStyle = data.GetItemStyle(itemNo);
    if (itemStyle == rvsListMarker) {
        return QStringLiteral("Bullets, Numbering");
    }
    const TRVStyle &style = data.Document()->Style();
    const TFontInfo &font = style.TextStyle(data.GetItemTextStyle(itemNo));
    int id = font.StyleTemplateId;
    if (id == -1) {
        id = style.ParaStyle(data.GetItemPara(itemNo)).StyleTemplateId;
    }
    const TRVStyleTemplate *templ = style.StyleTemplates.FindById(id);
    return templ ? templ->DisplayName() : QString();
}
