#include "app/translate/EquationBraille.h"

#include "platform/mathcat/MathReader.h"
#include "platform/os/TextFill.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "platform/richview/view/SRichViewEdit.h"
#include "settings/AppOptions.h"
#include "settings/RVALocalize.h"
#include "translation/DocMarkers.h"
#include "translation/EquationBraille.h"
#include "translation/MathCat.h"

bool RemakeEquationBraille(TSRichViewEdit &editor, int equationItem, TLouisTranslator &translator,
                           const TMathOptions &math, const TBrailleOptions &options, QString &error)
{
    error.clear();
    if (!editor.Document()) {
        return false;
    }
    TRVData body = editor.Document()->Body();
    if (equationItem < 0 || equationItem >= body.ItemCount()
        || body.GetItemStyle(equationItem) != rvsEquation) {
        return false;
    }
    const auto item = body.GetItem(equationItem);
    const auto *equation = dynamic_cast<const TRVMathItemInfo *>(item.get());
    QString braille;
    if (!equation
        || !MakeEquationBraille(translator, equation->LaTeX, math, options, options.DefaultCode,
                                braille, error)) {
        return false;
    }
    int old = -1;
    for (int i = equationItem + 1; i < body.ItemCount(); ++i) {
        if (body.GetItemStyle(i) == rvsEquation) {
            break;
        }
        if (body.GetItemTag(i) == MathTag) {
            old = i;
            break;
        }
    }
    TTVBTextItemInfo text(old >= 0 ? body.GetItemStyle(old) : body.GetItemTextStyle(equationItem));
    text.ItemText = braille;
    text.Tag = MathTag;
    if (old >= 0) {
        editor.SetSelection(body, old, body.GetOffsBeforeItem(old), old,
                            body.GetOffsAfterItem(old));
    } else {
        const int after = body.GetOffsAfterItem(equationItem);
        editor.SetSelection(body, equationItem, after, equationItem, after);
    }
    return editor.InsertItem(text);
}

QString EquationBrailleKeptText(const QString &error)
{
    return FillText(GetLocalizedText(QStringLiteral("tvam_msg_EquationBrailleKept"),
                                     QStringLiteral("The Braille of the equation could not be "
                                                    "remade and was left as it was: %s")),
                    {error});
}

bool InsertEquationItem(TSRichViewEdit &editor, const TRVMathItemInfo &item,
                        const TEquationInsertion &where, TLouisTranslator &translator,
                        const TMathOptions &math, const TBrailleOptions &options, QString &error)
{
    error.clear();
    TRVInnerEditor *inner = editor.TopLevelEditor();
    if (!editor.Document() || !inner) {
        return false;
    }
    TRVUndoGroup undo(*editor.Document(), inner->Part(), inner->CaretPosition());
    TRVMathItemInfo equation(item);
    if (where.BrailleDocument) {
        equation.Hidden = !where.ShowHiddenObjects;
    }
    const int textStyle = inner->CurTextStyleNo();
    if (!editor.InsertItem(equation)) {
        return false;
    }
    if (!where.BrailleDocument) {
        return true;
    }
    QString braille;
    if (!MakeEquationBraille(translator, equation.LaTeX, math, options, options.DefaultCode,
                             braille, error)
        || braille.isEmpty()) {
        return true;
    }
    TTVBTextItemInfo text(textStyle);
    text.ItemText = braille;
    text.Tag = MathTag;
    editor.InsertItem(text);
    return true;
}

void ApplyMathOptions(TMathCat &reader, const TMathOptions &math)
{
    reader.SetRulesFolder(MathRulesFolder());
    reader.SetBrailleCode(EquationBrailleCode(math));
    reader.SetUseDropNumber(math.UseDropNumber);
    reader.SetBrailleNavHighlight(TBrailleNavHighlight(qBound(0, math.BrailleNavHighlight, 3)));
    reader.SetSpeechLanguage(math.SpeechLanguage);
    reader.SetSpeechStyle(TSpeechStyle(qBound(0, math.SpeechStyle, 1)));
    reader.SetSpeechVerbosity(TSpeechVerbosity(qBound(0, math.SpeechVerbosity, 2)));
    reader.SetSpeechSound(math.SpeechSound);
    reader.SetImpairment(TSpeechImpairment(qBound(0, math.Impairment, 2)));
    reader.SetMathRate(math.MathRate);
    reader.SetPauseFactor(math.PauseFactor);
    reader.SetSubjectArea(TSubjectArea(0));
    reader.SetSpeechChemistry(TSpeechChemistry(qBound(0, math.Chemistry, 1)));
    reader.SetNavMode(TNavMode(qBound(0, math.NavMode, 2)));
    reader.SetResetNavMode(math.ResetNavMode);
    reader.SetNavSpeech(math.NavSpeech);
    reader.SetResetNavSpeech(math.ResetNavSpeech);
    reader.SetNavVerbosity(TNavVerbosity(qBound(0, math.NavVerbosity, 2)));
    reader.SetAutoZoomOut(math.AutoZoomOut);
}
