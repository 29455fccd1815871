#include "app/edit/DlgInsDateTime.h"
#include "app/window/MainEditor.h"
#include "app/window/TVBActions.h"
#include "editor/tabs/TabEditor.h"
#include "settings/AppConfig.h"
#include "translation/BrailleConverter.h"

#include <QAction>

void TfrmMain::WireInsertCommands()
{
    connect(MenuItem(QStringLiteral("mnuInsDateTime")), &QAction::triggered, this,
            [this] { mnuInsDateTimeClick(); });
}

void TfrmMain::mnuInsDateTimeClick()
{
    TSRichViewEditor *editor = GetActiveEditor();
    if (!editor || !editor->Document()) {
        return;
    }
    QString text;
    {
        TfrmInsDateTime dialog;
        dialog.exec();
        text = dialog.Text();
    }
    if (text.isEmpty()) {
        return;
    }
    const TEditorDocType kind = editor->DocType();
    if (kind == dtBrailleRich || kind == dtBraillePlain) {
        const TBrailleOptions &braille = AppConfig->BrailleOptions();
        text = translator->TranslateText(text, cdToBraille, braille.DefaultCode, braille.DisFile);
    }
    // InsertText works in the top-level editor: a header, footer or table cell at the caret.
    editor->InsertText(text);
}
