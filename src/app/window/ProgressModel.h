#pragma once

#include <QString>
#include <functional>

// Who reports: the music library object reports the steps of one score inside an outer
// operation; every other sender reports an operation of its own.
enum class TProgressSender {
    Other,
    MusicBridge,
};

// What the status-bar gauge shows.
struct TGaugeState
{
    bool visible = false;
    int value = 0; // 0 to 100
    QString text;
};

// The one progress handler of the main window, without the window: every report sets the
// gauge, plays a rising tone and, while the program is the active one, speaks the percentage
// at most every three seconds. The clock, the tone player, the speaker, the activity flag
// and the event pump are handed in, so the handler runs and is tested with no window.
class TProgressModel
{
public:
    // Milliseconds since some fixed start, wrapping at 32 bits like a tick count.
    using TClock = std::function<quint32()>;
    using TSpeaker = std::function<void(const QString &text)>;
    using TActiveFlag = std::function<bool()>;
    using TGaugeEvent = std::function<void(const TGaugeState &gauge)>;
    using TPumpEvents = std::function<void()>;

    // The tone player: `open` before the first tone of a run (opening an open player does
    // nothing); `play` sounds one tone of the frequency and returns when it has ended.
    struct TToneSink
    {
        std::function<void()> open;
        std::function<void(int frequency)> play;
    };

    TProgressModel(TClock clock, TToneSink tone, TSpeaker speaker, TActiveFlag appActive);

    // Called after the gauge has changed and before the tone; the window paints it here.
    void SetOnGaugeChanged(TGaugeEvent onGaugeChanged)
    {
        fOnGaugeChanged = std::move(onGaugeChanged);
    }
    // Called at the end of every report; the window lets the application process events.
    void SetPumpEvents(TPumpEvents pumpEvents) { fPumpEvents = std::move(pumpEvents); }

    // One report: `completed` of `total` done, `msg` already localized or empty. A total of 0
    // (or less) carries no fraction and counts as work that is complete.
    void ShowProgress(TProgressSender sender, const QString &msg, qint32 completed, qint32 total);

    const TGaugeState &Gauge() const { return fGauge; }
    int Frequency() const { return fFrequency; }

    // completed × 100 / total in 64 bits, rounded to the nearest integer with a half going
    // to the even neighbour; 100 for a total of 0 or less.
    static qint64 Percentage(qint64 completed, qint64 total);

private:
    TClock fClock;
    TToneSink fTone;
    TSpeaker fSpeaker;
    TActiveFlag fAppActive;
    TGaugeEvent fOnGaugeChanged;
    TPumpEvents fPumpEvents;

    TGaugeState fGauge;
    int fFrequency = 200;
    quint32 fLastSpoken = 0;
    qint64 fOuterTotal = 100;
    qint64 fOuterPercent = 0;
};
