// The items of a document translation that are not text: pictures, tactile graphics, music
// scores, equations and list markers. Each step runs inside the item walk of
// DocTranslation.cpp for the current item and uses its context: Item(), Tag(), TargetPara(),
// the current text style, the item's table, the source checkpoint (EndAdd
// carries it) and the pending page break.
//
// A picture becomes a tactile graphic (or stays a picture, or is left out, as the tactile
// options say) and a tactile graphic becomes a picture again. A music score or an equation stays as
// its item (hidden in Braille) followed by its Braille. A list marker is carried over as a marker
// of the same list, so the list, its levels and its numbering survive.

#include "platform/os/TextFill.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "settings/AppConfig.h"
#include "settings/RVALocalize.h"
#include "translation/BitmapThreshold.h"
#include "translation/DocMarkers.h"
#include "translation/DocTranslator.h"
#include "translation/EquationBraille.h"
#include "translation/MusicBraille.h"
#include "translation/QtgGraphic.h"
#include "translation/internal/DocTranslation.h"
#include "translation/internal/TranslationLog.h"

#include <algorithm>

namespace {

// Every pixel short of white becomes a dot: lightness 240 is reached only by channels of
// 254 and 255.
constexpr quint8 TactileThreshold = 240;

} // namespace

void TDocTranslation::TranslatePicture()
{
    const auto *source = dynamic_cast<const TRVGraphicItemInfo *>(fItem.get());
    if (!source) {
        return;
    }
    const TTactileOptions tactile = AppConfig ? AppConfig->TactileOptions() : TTactileOptions();
    const bool toBraille = fConvertTo == cdToBraille;
    BeginAdd();
    if (toBraille && tactile.ConvertAllImages && !source->Image.isNull()
        && source->Image.width() <= tactile.MaxWidth) {
        QImage oneBit(1, 1, QImage::Format_Mono);
        ThresholdBitmap(source->Image, oneBit, TactileThreshold);
        const int graphicRes = std::clamp(fTranslator.GraphicRes(), 0, 2);
        TTVBGraphicItemInfo target(TactileDotPicture(oneBit, graphicRes), source->VAlign);
        target.Tag = fTag;
        target.GraphicRes = graphicRes;
        target.AltText = source->AltText;
        target.TextStyleNo = TargetTextStyle(source->TextStyleNo);
        fTo.AddItem(target, ParaForAdd());
    } else if (!toBraille || tactile.KeepOrgPicture) {
        // The image alone: its size, alignment and frame stay behind.
        TRVGraphicItemInfo target;
        target.Image = source->Image;
        target.ImageBytes = source->ImageBytes;
        target.ImageFormat = source->ImageFormat;
        target.Tag = fTag;
        target.AltText = source->AltText;
        target.TextStyleNo = TargetTextStyle(source->TextStyleNo);
        fTo.AddItem(target, ParaForAdd());
    }
    // A picture left out passes its checkpoint to the last item before it.
    EndAdd();
}

void TDocTranslation::TranslateTactileGraphic()
{
    const auto *source = dynamic_cast<const TTVBGraphicItemInfo *>(fItem.get());
    if (!source) {
        return;
    }
    TQtgGraphic qtg;
    qtg.SetPicRes(GraphicResPixels[std::clamp(source->GraphicRes, 0, 2)]);
    QImage plain = source->Image;
    qtg.ZoomOut(plain);
    TRVGraphicItemInfo target;
    target.Image = plain;
    target.Tag = fTag;
    target.AltText = source->AltText;
    target.TextStyleNo = TargetTextStyle(source->TextStyleNo);
    BeginAdd();
    fTo.AddItem(target, ParaForAdd());
    EndAdd(false);
}

void TDocTranslation::TranslateMusic()
{
    const auto *source = dynamic_cast<const TTVBMusicItemInfo *>(fItem.get());
    if (!source) {
        return;
    }
    // The item travels without its table, print page and profile.
    TTVBMusicItemInfo target;
    target.Text = source->Text;
    target.ItemText = source->ItemText;
    target.TextStyleNo = TargetTextStyle(source->TextStyleNo);
    target.Tag = fTag;
    target.Hidden = fConvertTo == cdToBraille;
    BeginAdd();
    fTo.AddItem(target, ParaForAdd());
    EndAdd();
    if (fConvertTo != cdToBraille) {
        return;
    }
    const TMusicOptions music = AppConfig ? AppConfig->MusicOptions() : TMusicOptions();
    const int para
        = FindParaStyleByTemplateName(fTo.Document()->Style(), QStringLiteral("Body"), nullptr,
                                      music.ParallelOnNewPage ? rvpaoKeepLinesTogether : 0);
    fCurrentTextStyle = TargetTextStyle(source->TextStyleNo);
    bool pageBreak = music.EachScoreOnNewPage && ItemNo() > 0;
    const QString braille = MusicItemToBraille(*source, fTable, fOptions.OutputCode);

    int first = -1;
    int added = 0;
    QString blocks = braille;
    while (!blocks.isEmpty()) {
        const qsizetype end = blocks.indexOf(QLatin1String("[EOP]"));
        QString lines = end < 0 ? blocks : blocks.left(end);
        blocks = end < 0 ? QString() : blocks.mid(end + 6); // "[EOP]" and its line end
        bool paragraphStart = true;
        while (true) {
            const qsizetype cr = lines.indexOf(QLatin1Char('\r'));
            const QString line = cr < 0 ? lines : lines.left(cr);
            lines = cr < 0 ? QString() : lines.mid(cr + 1);
            if (line == QLatin1String("[NP]")) {
                pageBreak = music.EachPartOnNewPage;
            } else {
                TTVBTextItemInfo text(fCurrentTextStyle);
                text.ItemText = line;
                if (fOptions.OutputCode != 1 && !line.isEmpty()) {
                    text.ItemText = fTranslator.TranslateText(
                        line, fConvertTo, QStringLiteral(".\\tables\\unicode-to-ascii.dis"),
                        fOptions.AsciiEncoding);
                }
                SetParagraphMode(paragraphStart);
                const bool counted = first < 0 || pageBreak;
                const int itemNo = counted ? fTo.ItemCount() : -1;
                fTo.AddItem(text, para);
                if (first < 0) {
                    first = itemNo;
                }
                if (pageBreak) {
                    fTo.SetPageBreakBefore(fTo.GetFirstParaItem(itemNo), true);
                    pageBreak = false;
                }
                ++added;
                paragraphStart = false;
            }
            if (cr < 0 || lines.isEmpty()) {
                break;
            }
        }
    }
    // A score whose Braille adds no line has nothing to mark.
    if (first < 0) {
        return;
    }
    fTargetStarted = true;
    fLineStartPending = false;
    fTo.SetItemCheckpoint(first, {MusicStartCheckpoint, QString()});
    if (added > 1) {
        fTo.SetItemCheckpoint(fTo.ItemCount() - 1, {MusicEndCheckpoint, QString()});
    }
}

void TDocTranslation::TranslateEquation()
{
    const auto *source = dynamic_cast<const TRVMathItemInfo *>(fItem.get());
    if (!source) {
        return;
    }
    TRVMathItemInfo target;
    target.LaTeX = source->LaTeX;
    target.Tag = fTag;
    fCurrentTextStyle = TargetTextStyle(source->TextStyleNo);
    target.TextStyleNo = fCurrentTextStyle;
    target.Hidden = fConvertTo == cdToBraille;
    BeginAdd();
    fTo.AddItem(target, ParaForAdd());
    EndAdd();
    if (fConvertTo != cdToBraille) {
        return;
    }
    // Once the math service has failed in this command, the other equations would only wait
    // for it again.
    if (EquationBrailleFailed()) {
        return;
    }
    const TMathOptions math = AppConfig ? AppConfig->MathOptions() : TMathOptions();
    QString braille;
    QString error;
    bool serviceFailed = false;
    if (!MakeEquationBraille(fTranslator, source->LaTeX, math, fOptions, fTable, braille, error,
                             &serviceFailed)) {
        if (serviceFailed) {
            NoteEquationBrailleFailure(
                FillText(GetLocalizedText(QStringLiteral("tvam_msg_EquationsNotBrailled"),
                                          QStringLiteral("Equations have no Braille: %s")),
                         {error}));
        }
        qCInfo(lcTranslation) << "equation left without Braille:" << error;
        return;
    }
    TTVBTextItemInfo text(fCurrentTextStyle);
    text.ItemText = braille;
    text.Tag = MathTag;
    fTo.AddItem(text, -1);
}

void TDocTranslation::TranslateListMarker()
{
    const auto *marker = dynamic_cast<const TRVMarkerItemInfo *>(fItem.get());
    if (!marker) {
        return;
    }
    TRVMarkerItemInfo target;
    target.Level = marker->Level;
    target.StartFrom = marker->StartFrom;
    target.Reset = marker->Reset;
    target.LouisTable = marker->LouisTable;
    target.Tag = fTag;
    target.TextStyleNo = TargetTextStyle(marker->TextStyleNo);
    const TRVStyle &fromSheet = fFrom.Document()->Style();
    if (marker->ListNo >= 0 && marker->ListNo < fromSheet.ListStyles.size()) {
        TRVListInfo list = fromSheet.ListStyles.at(marker->ListNo);
        for (TRVListLevel &level : list.Levels) {
            level.Font.FontName
                = fConvertTo == cdToBraille ? QString(BrailleFontName) : QString(PrintFontName);
        }
        target.ListNo = fTo.Document()->Style().FindOrAddListStyle(list, list.Name);
    }
    BeginAdd();
    fTo.AddItem(target, fTargetPara);
    EndAdd();
}
