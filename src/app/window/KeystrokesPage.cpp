#include "app/window/KeystrokesPage.h"

#include "app/window/MainActions.h"
#include "app/window/MainMenus.h"
#include "platform/richview/actions/RVActionTexts.h"
#include "platform/richview/actions/RVActions.h"
#include "settings/RVALocalize.h"

#include <QSet>

namespace {

QString Caption(const QString &text)
{
    return StripMenuCaption(text).trimmed();
}

} // namespace

QList<TKeystroke> MainWindowKeystrokes(const TMainActions &actions)
{
    QList<TKeystroke> keystrokes;
    QSet<QString> listed;
    for (const TMainMenuEntry &entry : MainMenuEntries()) {
        const TrvAction *action = actions.ByName.value(entry.Action);
        QKeySequence keys
            = entry.Shortcut.isEmpty() ? QKeySequence() : QKeySequence(entry.Shortcut);
        if (keys.isEmpty() && action) {
            keys = action->shortcut();
        }
        if (keys.isEmpty()) {
            continue;
        }
        QString caption;
        if (!entry.CaptionKey.isEmpty()) {
            caption = GetLocalizedText(entry.CaptionKey);
        } else if (entry.CaptionMessage != 0) {
            caption = GetLocalizedMessage(entry.CaptionMessage);
        } else if (action) {
            caption = action->text();
        }
        if (Caption(caption).isEmpty() && action) {
            caption = action->text();
        }
        if (Caption(caption).isEmpty()) {
            continue; // a command without a name of its own yet
        }
        keystrokes.append({Caption(caption), keys.toString(QKeySequence::NativeText)});
        if (action) {
            listed.insert(action->objectName());
        }
    }
    for (const QList<TrvAction *> &group : {actions.Program, actions.Pack}) {
        for (const TrvAction *action : group) {
            if (action->shortcut().isEmpty() || listed.contains(action->objectName())
                || Caption(action->text()).isEmpty()) {
                continue;
            }
            listed.insert(action->objectName());
            keystrokes.append(
                {Caption(action->text()), action->shortcut().toString(QKeySequence::NativeText)});
        }
    }
    return keystrokes;
}

QString KeystrokesHtml(const QList<TKeystroke> &keystrokes, const QString &title)
{
    QString html = QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta "
                                  "charset=\"utf-8\">\n<title>%1</title>\n</head>\n<body>\n"
                                  "<h1>%1</h1>\n<table>\n")
                       .arg(title.toHtmlEscaped());
    for (const TKeystroke &keystroke : keystrokes) {
        html += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>\n")
                    .arg(keystroke.Command.toHtmlEscaped(), keystroke.Keys.toHtmlEscaped());
    }
    html += QStringLiteral("</table>\n</body>\n</html>\n");
    return html;
}
