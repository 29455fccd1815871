#include "app/ai/AIPasses.h"
#include "app/ai/DlgAI.h"
#include "app/ai/KeyStore.h"
#include "app/ai/OpenAILib.h"
#include "app/internal/EscapeCancel.h"
#include "app/window/MainEditor.h"
#include "app/window/TVBActions.h"
#include "editor/tabs/TabEditor.h"
#include "platform/richview/model/RVDocument.h"
#include "settings/AppConfig.h"
#include "settings/JNSpeaker.h"
#include "settings/RVALocalize.h"

#include <QCoreApplication>

void TfrmMain::SetKeyStore(std::unique_ptr<IKeyStore> store)
{
    fApiKeys = std::make_unique<TApiKeyHolder>(std::move(store));
}

void TfrmMain::SetChatClientFactory(TChatClientFactory factory)
{
    fChatClientFactory = std::move(factory);
}

void TfrmMain::RunAICommand(QTextEdit *target)
{
    QPointer<TSRichViewEditor> editor = GetActiveEditor();
    if (!target || !editor || !editor->Document()) {
        return;
    }
    if (!fApiKeys) {
        fApiKeys = std::make_unique<TApiKeyHolder>(MakeKeychainStore());
    }
    TGeneralOptions &general = AppConfig->GeneralOptions();
    TfrmAI dialog(general.AIServiceAddress, fApiKeys->HasKey(), this);
    if (dialog.exec() != QDialog::Accepted || !editor) {
        return;
    }
    general.AIServiceAddress = dialog.ServiceAddress();
    if (!fApiKeys->SetKey(dialog.ApiKey())) {
        // The reason names the keyring, never the key.
        fMessages({TUserMessage::umWarning,
                   GetLocalizedText(QStringLiteral("tvam_ai_KeySessionOnly"),
                                    QStringLiteral("The key could not be stored in the desktop "
                                                   "keyring, so it is kept only until the "
                                                   "program ends."))
                       + QLatin1Char('\n') + fApiKeys->SessionOnlyReason(),
                   WarningCaption()});
    }

    std::unique_ptr<IChatClient> client;
    if (fChatClientFactory) {
        client = fChatClientFactory(fApiKeys->Key(), general.AIServiceAddress, dialog.Model());
    } else {
        auto web = std::make_unique<TOpenAI>(nullptr, fApiKeys->Key(), general.AIServiceAddress);
        web->SetModel(dialog.Model());
        client = std::move(web);
    }
    if (!client) {
        return;
    }
    TLongOperationScope scope(*this);
    QObject *sender = fActions.tvbAI;
    TAIPassHooks hooks;
    hooks.Progress = [this, sender](const QString &msg, int completed, int total) {
        ShowProgress(sender, msg, completed, total);
    };
    hooks.Wait = [](int ms) { return WaitOrEscape(ms); };
    hooks.PumpEvents = [] { QCoreApplication::processEvents(); };
    hooks.ShowMessage = [this](const QString &text) {
        fMessages({TUserMessage::umError, text, ErrorCaption()});
    };
    hooks.Announce = [](const QString &text) { ScreenReader().SpeakText(text); };

    // Each pass runs whatever the one before returned; a tab closed meanwhile ends the run.
    if (dialog.SpellCheck() && editor) {
        AISpellCheckPass(*editor->Document(), *client, dialog.Request(), dialog.Language(), hooks);
    }
    if (dialog.DescribeImages() && editor) {
        AIDescriptionPass(*editor->Document(), *client, dialog.Request(), dialog.Language(), hooks);
    }
    if (dialog.RemoveBackgrounds() && editor) {
        AIBackgroundPass(*editor->Document(), hooks);
    }
}
