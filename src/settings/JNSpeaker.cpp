#include "settings/JNSpeaker.h"

#include "platform/speech/SpeechBackend.h"
#include "platform/speech/SpeechDispatcherBackend.h"

#include <QChar>

namespace {

std::unique_ptr<TJawsNVDASpeaker> &InstalledSpeaker()
{
    static std::unique_ptr<TJawsNVDASpeaker> speaker;
    return speaker;
}

} // namespace

TJawsNVDASpeaker::TJawsNVDASpeaker(std::unique_ptr<ISpeechBackend> backend, QObject *parent)
    : QObject(parent)
    , fBackend(std::move(backend))
{}

TJawsNVDASpeaker::~TJawsNVDASpeaker() = default;

QString TJawsNVDASpeaker::SpokenForm(const QString &text)
{
    // One character may be a surrogate pair: count code points, not UTF-16 units.
    const QList<uint> codePoints = text.toUcs4();
    if (codePoints.size() == 1
        && QChar::category(char32_t(codePoints.front())) == QChar::Letter_Uppercase) {
        return QStringLiteral("cap ") + text;
    }
    return text;
}

void TJawsNVDASpeaker::SpeakText(const QString &text)
{
    if (text.isEmpty()) {
        return;
    }
    const QString spoken = SpokenForm(text);
    if (fBackend) {
        fBackend->Cancel();
        fBackend->Say(spoken);
    }
    if (fOnSpeak) {
        fOnSpeak(this, spoken);
    }
}

TJawsNVDASpeaker &ScreenReader()
{
    if (auto &installed = InstalledSpeaker()) {
        return *installed;
    }
    static TJawsNVDASpeaker silent(nullptr);
    return silent;
}

std::unique_ptr<TJawsNVDASpeaker> InstallScreenReader(std::unique_ptr<TJawsNVDASpeaker> speaker)
{
    std::unique_ptr<TJawsNVDASpeaker> previous = std::move(InstalledSpeaker());
    InstalledSpeaker() = std::move(speaker);
    return previous;
}

std::unique_ptr<TJawsNVDASpeaker> CreateDefaultScreenReader()
{
    return std::make_unique<TJawsNVDASpeaker>(
        std::make_unique<TSpeechDispatcherBackend>(QStringLiteral("TVB")));
}
