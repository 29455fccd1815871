#include "app/EquationBraille.h"

#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "platform/richview/view/SRichViewEdit.h"
#include "settings/AppOptions.h"
#include "settings/RVALocalize.h"
#include "translation/DocMarkers.h"
#include "translation/EquationBraille.h"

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
    return GetLocalizedText(QStringLiteral("tvam_msg_EquationBrailleKept"),
                            QStringLiteral("The Braille of the equation could not be remade and "
                                           "was left as it was: %s"))
        .replace(QStringLiteral("%s"), error);
}
