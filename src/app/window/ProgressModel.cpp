#include "app/window/ProgressModel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kStartFrequency = 200;
constexpr int kFrequencyStep = 5;
constexpr quint32 kSpeechIntervalMs = 3000;

// Rounds to the nearest integer with a half going to the even neighbour.
qint64 RoundHalfEven(double value)
{
    return qint64(std::nearbyint(value));
}

} // namespace

TProgressModel::TProgressModel(TClock clock, TToneSink tone, TSpeaker speaker,
                               TActiveFlag appActive)
    : fClock(std::move(clock))
    , fTone(std::move(tone))
    , fSpeaker(std::move(speaker))
    , fAppActive(std::move(appActive))
{}

qint64 TProgressModel::Percentage(qint64 completed, qint64 total)
{
    if (total <= 0) {
        return 100;
    }
    return RoundHalfEven(double(completed * 100) / double(total));
}

void TProgressModel::ShowProgress(TProgressSender sender, const QString &msg, qint32 completed,
                                  qint32 total)
{
    const qint64 p = Percentage(completed, total);
    qint64 value;
    if (sender == TProgressSender::MusicBridge) {
        // One step of an outer operation: its share of one outer step on top of the outer
        // percent. An outer total of 0 has no steps to share.
        const qint64 share = fOuterTotal > 0 ? RoundHalfEven(double(p) / double(fOuterTotal)) : 0;
        value = share + fOuterPercent;
    } else {
        fOuterTotal = total;
        fOuterPercent = p;
        value = p;
    }
    value = std::clamp<qint64>(value, 0, 100);

    fGauge.value = int(value);
    fGauge.text = msg.isEmpty() ? QStringLiteral("%1%").arg(value)
                                : QStringLiteral("%1 %2%").arg(msg, QString::number(value));
    if (value == 100) {
        fGauge.visible = false;
    } else if (value == 0) {
        fGauge.visible = true;
        if (fTone.open) {
            fTone.open();
        }
        fFrequency = kStartFrequency;
    }
    if (fOnGaugeChanged) {
        fOnGaugeChanged(fGauge);
    }

    fFrequency += kFrequencyStep;
    if (fTone.play) {
        fTone.play(fFrequency);
    }

    if (fAppActive && fAppActive()) {
        const quint32 now = fClock ? fClock() : 0;
        // Unsigned difference: right across the wrap of the tick count.
        if (value == 100 || quint32(now - fLastSpoken) >= kSpeechIntervalMs) {
            fLastSpoken = now;
            if (fSpeaker) {
                fSpeaker(QStringLiteral("%1%").arg(value));
            }
        }
    }

    if (fPumpEvents) {
        fPumpEvents();
    }
}
