#include "settings/internal/SettingsText.h"

#include "platform/os/TextFill.h"
#include "settings/RVALocalize.h"

QString LocalizedError(const char *key, const char *defaultText, const QStringList &args)
{
    return FillText(GetLocalizedText(QString::fromLatin1(key), QString::fromUtf8(defaultText)),
                    args);
}

bool EqualsIgnoringAsciiCase(const QString &a, const QString &b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a.at(i).unicode();
        char16_t y = b.at(i).unicode();
        if (x >= 'A' && x <= 'Z') {
            x = x - 'A' + 'a';
        }
        if (y >= 'A' && y <= 'Z') {
            y = y - 'A' + 'a';
        }
        if (x != y) {
            return false;
        }
    }
    return true;
}
