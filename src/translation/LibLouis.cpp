#include "translation/LibLouis.h"

#include "platform/os/TextFill.h"
#include "settings/RVALocalize.h"
#include "translation/internal/TranslationLog.h"

namespace {

struct TLastOutcome
{
    TLouisErrorCode errorCode = louisOk;
    QString error;
};

TLastOutcome &LastOutcome()
{
    static TLastOutcome outcome;
    return outcome;
}

QString ErrorText(const TLouisResult &result, const QString &tableList)
{
    switch (result.code) {
    case louisOk:
        return {};
    case louisTableNotFound:
        return FillText(GetLocalizedText(QStringLiteral("tvam_msg_LouisTableNotFound"),
                                         QStringLiteral("The Braille table \"%s\" was not found.")),
                        {result.missingTable});
    case louisTranslationFailed:
        return FillText(
            GetLocalizedText(
                QStringLiteral("tvam_msg_LouisTranslationFailed"),
                QStringLiteral("The Braille translation with the tables \"%s\" failed.")),
            {tableList});
    case louisOutputTooLong:
        return GetLocalizedText(QStringLiteral("tvam_msg_LouisOutputTooLong"),
                                QStringLiteral("The text is too long to translate into Braille."));
    }
    return {};
}

QString Translate(const QString &tableList, const QString &text, bool back,
                  bool withoutUndefined = false)
{
    TLastOutcome &last = LastOutcome();
    const TLouisResult result = LouisBridgeTranslate(tableList, text, back, withoutUndefined);
    last.errorCode = result.code;
    last.error = ErrorText(result, tableList);
    if (result.code != louisOk) {
        if (!result.messages.isEmpty()) {
            last.error += QLatin1Char('\n') + result.messages.join(QLatin1Char('\n'));
        }
        qCDebug(lcTranslation).noquote() << last.error;
    }
    return result.text;
}

} // namespace

QString LouisTranslate(const QString &tableList, const QString &text, bool withoutUndefined)
{
    return Translate(tableList, text, false, withoutUndefined);
}

QString LouisBackTranslate(const QString &tableList, const QString &text)
{
    return Translate(tableList, text, true);
}

TLouisErrorCode LouisLastErrorCode()
{
    return LastOutcome().errorCode;
}

QString LouisLastError()
{
    return LastOutcome().error;
}
