#include "translation/DocTranslator.h"

#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "settings/AppConfig.h"
#include "translation/BrailleConverter.h"
#include "translation/internal/DocTranslation.h"

int FindParaStyleByTemplateName(TRVStyle &sheet, const QString &templateName, const TParaInfo *para,
                                int options)
{
    const TRVStyleTemplate *templ = sheet.StyleTemplates.FindByName(templateName);
    if (!templ) {
        templ = sheet.StyleTemplates.NormalStyleTemplate();
    }
    if (!templ) {
        return 0;
    }
    TParaInfo style = para ? *para : templ->ParaStyle;
    if (options & rvpaoKeepLinesTogether) {
        style.KeepLinesTogether = true;
    }
    if (options & rvpaoKeepWithNext) {
        style.KeepWithNext = true;
    }
    style.StyleTemplateId = templ->Id;
    return sheet.FindOrAddParaStyle(style);
}

int ParaStyleWithAlignment(TRVStyle &sheet, int paraNo, TRVAlignment alignment)
{
    if (paraNo < 0 || paraNo >= sheet.ParaStyles.size()) {
        paraNo = 0;
    }
    TParaInfo style = sheet.ParaStyle(paraNo);
    if (style.Alignment == alignment) {
        return paraNo;
    }
    style.Alignment = alignment;
    style.Standard = false;
    return sheet.FindOrAddParaStyle(style);
}

QString TextStyleTemplateName(const TRVStyle &sheet, int styleNo)
{
    const TFontInfo &font = sheet.TextStyle(styleNo);
    const TRVStyleTemplate *templ = sheet.StyleTemplates.FindById(font.StyleTemplateId);
    if (!templ) {
        templ = sheet.StyleTemplates.FindById(font.ParaStyleTemplateId);
    }
    return templ ? templ->DisplayName() : QString();
}

bool TLouisTranslator::TranslateDoc(const TRVData &rvFrom, const TRVData &rvTo, int &caretItem,
                                    TConvertDirection convertTo)
{
    TBrailleOptions options;
    bool ignorePageBreaks = false;
    if (AppConfig) {
        options = AppConfig->BrailleOptions();
        ignorePageBreaks = AppConfig->GeneralOptions().IgnorePageBreaks;
    }
    TDocTranslation translation(*this, rvFrom, rvTo, caretItem, convertTo, options,
                                ignorePageBreaks);
    const bool done = translation.Run();
    fError = translation.Error();
    fErrorCode = translation.ErrorCode();
    if (done) {
        caretItem = translation.MappedCaret();
    }
    return done;
}

bool AddBraillePageNumber(TRVDocument &document, const QString &table)
{
    for (int part = rvdpHeader; part < rvdpCount; ++part) {
        const TRVData data = document.Part(TRVDocPart(part));
        for (int i = 0; i < data.ItemCount(); ++i) {
            if (data.GetItemStyle(i) == rvsPageNumber) {
                return false;
            }
        }
    }
    TRVData footer = document.Part(rvdpFooter);
    for (int i = 0; i < footer.ItemCount(); ++i) {
        if (footer.GetItemStyle(i) != rvsPageNumber && !footer.GetItemText(i).trimmed().isEmpty()) {
            return false;
        }
    }
    footer.Clear();
    TTVBPageNumberItemInfo number;
    number.LouisTable.FileName = table;
    footer.AddItem(number, ParaStyleWithAlignment(document.Style(), 0, rvaRight));
    return true;
}
