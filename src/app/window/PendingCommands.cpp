#include "app/window/PendingCommands.h"

#include "platform/os/TextFill.h"
#include "settings/RVALocalize.h"

namespace {

using R = TPendingReason;

struct TReasonText
{
    R Reason;
    const char *Key;
    const char *English;
};

constexpr TReasonText kReasonTexts[] = {
    {R::FormatDialogs, "tvam_pending_FormatDialogs", "this format dialog"},
    {R::Tools, "tvam_pending_Tools", "spelling and the language choice"},
};

QList<TPendingCommand> BuildTable()
{
    QList<TPendingCommand> table;
    auto add = [&table](R reason, std::initializer_list<const char *> names) {
        for (const char *name : names) {
            table.append({QLatin1String(name), reason});
        }
    };
    // Format
    add(R::FormatDialogs, {"mnuLineSpacing"});
    // Tools
    add(R::Tools, {"mnuLanguage", "btnLanguage"});
    return table;
}

const TPendingCommand *Find(const QString &name)
{
    for (const TPendingCommand &command : PendingCommands()) {
        if (command.Name == name) {
            return &command;
        }
    }
    return nullptr;
}

} // namespace

const QList<TPendingCommand> &PendingCommands()
{
    static const QList<TPendingCommand> table = BuildTable();
    return table;
}

const TPendingCommand *FindPendingCommand(const QString &name, const QString &action)
{
    if (const TPendingCommand *command = name.isEmpty() ? nullptr : Find(name)) {
        return command;
    }
    return action.isEmpty() ? nullptr : Find(action);
}

QString PendingReasonText(TPendingReason reason)
{
    for (const TReasonText &text : kReasonTexts) {
        if (text.Reason == reason) {
            return GetLocalizedText(QLatin1String(text.Key), QLatin1String(text.English));
        }
    }
    return QString();
}

QString PendingHint(const QString &hint, TPendingReason reason)
{
    const QString reasonText = PendingReasonText(reason);
    if (hint.isEmpty()) {
        return FillText(GetLocalizedText(QStringLiteral("tvam_pending_Reason"),
                                         QStringLiteral("Not available yet: %s")),
                        {reasonText});
    }
    const QString pattern = GetLocalizedText(QStringLiteral("tvam_pending_Hint"),
                                             QStringLiteral("%s (not available yet: %s)"));
    QStringList halves = hint.split(QLatin1Char('|'));
    for (QString &half : halves) {
        half = FillText(pattern, {half, reasonText});
    }
    return halves.join(QLatin1Char('|'));
}
