#include "app/translate/EquationBraille.h"
#include "app/window/MainEditor.h"
#include "app/window/TVBActions.h"
#include "dialogs/mathmusic/DlgAdvInsEquation.h"
#include "dialogs/mathmusic/DlgEquation.h"
#include "dialogs/mathmusic/DlgInsEquation.h"
#include "dialogs/mathmusic/EquationDialogLogic.h"
#include "dialogs/mathmusic/MathView.h"
#include "editor/tabs/TabEditor.h"
#include "platform/os/PathHelper.h"
#include "platform/richview/model/RVItem.h"
#include "settings/AppConfig.h"
#include "translation/BrailleConverter.h"
#include "translation/MathCat.h"

namespace {

// The document takes the keyboard back when an equation dialog closes, also where no window
// manager gives the main window its focus again.
void RestoreEditorFocus(QWidget *editor)
{
    if (editor) {
        editor->activateWindow();
        editor->setFocus();
    }
}

} // namespace

void TfrmMain::SetUpMathReader()
{
    if (!mathReader) {
        mathReader = std::make_unique<TMathCat>();
    }
    ApplyMathOptions(*mathReader, AppConfig->MathOptions());
    fActions.tvbNavMode->SetMathBrailleCode(AppConfig->MathOptions().BrailleCode);
}

void TfrmMain::WireEquationCommands()
{
    static_cast<TTVBActionInsertEquation *>(fActions.tvbInsEquation)
        ->SetOnInsertEquation([this](QTextEdit *target) { InsertEquationCommand(target); });
    fActions.tvbItemProp->Dialogs().SetDialog(idkEquation,
                                              [this](QTextEdit *editor, TRVData data, int itemNo) {
                                                  return EditEquationItem(editor, data, itemNo);
                                              });
    static_cast<TTVBActionOpenMathEditor *>(fActions.tvbOpenMathEditor)
        ->SetOnOpenMathEditor([this](QTextEdit *target) { OpenMathEditorCommand(target); });
    static_cast<TTVBActionToEquation *>(fActions.tvbToEquation)
        ->SetOnConverted([this](QObject *, bool success) { EquationsConverted(success); });
    fActions.tvbNavMode->SetEquationDialog(
        [this](TTVBActionNavMode *, const TRVData &data, int itemNo) {
            const std::unique_ptr<TCustomRVItemInfo> item = data.GetItem(itemNo);
            if (const auto *math = dynamic_cast<const TRVMathItemInfo *>(item.get())) {
                ShowMathNavigation(math->LaTeX);
            }
        });
}

void TfrmMain::InsertEquationCommand(QTextEdit *target)
{
    auto *editor = qobject_cast<TSRichViewEditor *>(target);
    if (!editor) {
        editor = GetActiveEditor();
    }
    if (!editor || !editor->Document()) {
        return;
    }
    TRVDocument &document = *editor->Document();
    TRVMathItemInfo item;
    {
        TfrmInsEquation dialog(this);
        dialog.OpenFavourites(JoinPath(DataFolder(), QStringLiteral("Math.custom")));
        dialog.Init(QString(), document.MathDefaults());
        const int result = dialog.exec();
        if (result == QDialog::Accepted) {
            dialog.ChangeDefaults(document.MathDefaults());
            item = dialog.NewMathItem();
        } else if (result == TfrmInsEquation::OpenEditorResult) {
            TfrmAdvInsEquation mathEditor(AppConfig->MathOptions(), this);
            mathEditor.SetMathItem(dialog.Expression());
            if (mathEditor.exec() != QDialog::Accepted) {
                return;
            }
            item = mathEditor.NewMathItem();
        } else {
            return;
        }
    }
    // What the dialog leaves open, a new equation takes from the document's defaults.
    const TRVMathDefaults &defaults = document.MathDefaults();
    if (item.FontSizeDouble == 0) {
        item.FontSizeDouble = defaults.FontSizeDouble;
    }
    if (item.FontName.isEmpty()) {
        item.FontName = defaults.FontName;
    }
    if (!item.TextColor.isValid() && defaults.Color != QColor(Qt::black)) {
        item.TextColor = defaults.Color;
    }
    if (TRVInnerEditor *inner = editor->TopLevelEditor()) {
        item.TextStyleNo = inner->CurTextStyleNo();
    }
    RestoreEditorFocus(editor);
    TEquationInsertion where;
    where.BrailleDocument = editor->DocType() == dtBrailleRich;
    where.ShowHiddenObjects = editor->ShowHiddenObjects();
    QString error;
    InsertEquationItem(*editor, item, where, *translator, AppConfig->MathOptions(),
                       AppConfig->BrailleOptions(), error);
}

bool TfrmMain::EditEquationItem(QTextEdit *target, const TRVData &data, int itemNo)
{
    auto *editor = qobject_cast<TSRichViewEditor *>(target);
    if (!editor) {
        editor = GetActiveEditor();
    }
    const std::unique_ptr<TCustomRVItemInfo> item = data.GetItem(itemNo);
    const auto *math = dynamic_cast<const TRVMathItemInfo *>(item.get());
    if (!editor || !editor->Document() || !math) {
        return false;
    }
    TRVDocument &document = *editor->Document();
    TRVMathItemInfo changed(*math);
    {
        TfrmInsEquation dialog(this);
        dialog.OpenFavourites(JoinPath(DataFolder(), QStringLiteral("Math.custom")));
        dialog.SetMathItem(*math, document.MathDefaults());
        const int result = dialog.exec();
        if (result == QDialog::Accepted) {
            dialog.ChangeDefaults(document.MathDefaults());
            dialog.GetMathItem(changed);
        } else if (result == TfrmInsEquation::OpenEditorResult) {
            TfrmAdvInsEquation mathEditor(AppConfig->MathOptions(), this);
            mathEditor.SetMathItem(dialog.Expression());
            if (mathEditor.exec() != QDialog::Accepted) {
                return true;
            }
            mathEditor.GetMathItem(changed);
        } else {
            return true;
        }
    }
    RestoreEditorFocus(editor);
    const bool latexChanged = changed.LaTeX != math->LaTeX;
    QString error;
    bool brailleKept = false;
    {
        TRVUndoGroup undo(data, itemNo);
        TRVData place = data;
        editor->SetSelection(place, itemNo, place.GetOffsBeforeItem(itemNo), itemNo,
                             place.GetOffsAfterItem(itemNo));
        if (!editor->InsertItem(changed)) {
            return true;
        }
        if (latexChanged && editor->DocType() == dtBrailleRich && data.Part() == rvdpBody
            && !editor->TopLevelEditor()->IsCell()) {
            brailleKept
                = !RemakeEquationBraille(*editor, itemNo, *translator, AppConfig->MathOptions(),
                                         AppConfig->BrailleOptions(), error)
                  && !error.isEmpty();
        }
    }
    if (brailleKept) {
        ShowError(EquationBrailleKeptText(error));
    }
    return true;
}

void TfrmMain::ShowMathNavigation(const QString &latex)
{
    TfrmEquation dialog(this);
    dialog.mathBrailleCode = AppConfig->MathOptions().BrailleCode;
    dialog.mv->SetMathCatEngine(mathReader.get());
    int index = 0;
    int position = 0;
    QString error;
    QString source = latex;
    source.remove(QStringLiteral("\r\n"));
    dialog.mv->LoadFromLatex(source, index, error, position);
    dialog.exec();
    RestoreEditorFocus(GetActiveEditor());
}

void TfrmMain::OpenMathEditorCommand(QTextEdit *target)
{
    auto *editor = qobject_cast<TSRichViewEditor *>(target);
    if (!editor) {
        editor = GetActiveEditor();
    }
    if (!editor) {
        return;
    }
    TfrmAdvInsEquation mathEditor(AppConfig->MathOptions(), this);
    const int result = mathEditor.exec();
    RestoreEditorFocus(editor);
    if (result != QDialog::Accepted) {
        return;
    }
    TRVMathItemInfo item = mathEditor.NewMathItem();
    if (TRVInnerEditor *inner = editor->TopLevelEditor()) {
        item.TextStyleNo = inner->CurTextStyleNo();
    }
    editor->InsertItem(item);
}
