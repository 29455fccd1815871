/*
 * Turns a range of a score into sound in two steps and finds the sound font for the second.
 * MidiSequence walks the measures and gives a list of notes timed in seconds, with clicks mixed in
 * and sorted by start. RenderMidi turns those seconds into sample frames, plays the notes through
 * a FluidSynth instance that lives for one call, and returns interleaved stereo PCM. FindSoundFont
 * returns an empty path when it finds no file, which RenderMidi reports as an error. No state is
 * kept between calls.
 */
#include "platform/musiclib/MusicMidi.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <fluidsynth.h>
#include <memory>
#include <vector>

namespace {

const int SemitoneOfStep[7] = {0, 2, 4, 5, 7, 9, 11};
const int PercussionChannel = 9;
const int ClickKey = 76;  // hi wood block
const int AccentKey = 77; // low wood block, on the first beat

// Counts semitones so that C of octave 4 is key 60. F sharp of that octave, with Step 3 and Alter
// 1, gives 5 * 12 + 5 + 1 = 66. Step is clamped before it indexes the table, and the sum to the
// MIDI range 0 to 127.
int MidiKey(const TMusicElement &note)
{
    return qBound(0, (note.Octave + 1) * 12 + SemitoneOfStep[qBound(0, note.Step, 6)] + note.Alter,
                  127);
}

struct TFluidSettingsDeleter
{
    void operator()(fluid_settings_t *settings) const { delete_fluid_settings(settings); }
};
struct TFluidSynthDeleter
{
    void operator()(fluid_synth_t *synth) const { delete_fluid_synth(synth); }
};

} // namespace

QList<TMidiNote> MidiSequence(const TMusicScore &score, const TMidiRequest &request)
{
    QList<TMidiNote> notes;
    if (request.Part < 0 || request.Part >= score.Parts.size()) {
        return notes;
    }
    QList<int> parts;
    if (request.Range == mprAll) {
        for (int i = 0; i < score.Parts.size(); ++i) {
            parts.append(i);
        }
    } else {
        parts.append(request.Part);
    }
    // The floor of 10 keeps a zero or negative tempo out of the division. At 120 a quarter lasts
    // 0.5 seconds.
    const double secondsPerQuarter = 60.0 / qMax(10, request.Tempo);
    int measures = 0;
    for (int p : parts) {
        measures = qMax(measures, int(score.Parts.at(p).Measures.size()));
    }
    double measureStart = 0;
    int beats = 4;
    int beatType = 4;
    for (int m = request.FromMeasure; m < measures; ++m) {
        double measureLength = 0;
        for (int p : parts) {
            const TMusicPart &part = score.Parts.at(p);
            if (m >= part.Measures.size()) {
                continue;
            }
            const TMusicMeasure &measure = part.Measures.at(m);
            // Parts use the 15 channels other than percussion: parts 0 to 8 keep their number,
            // parts 9 to 14 move up to 10 to 15, and part 15 shares channel 0 again.
            const int channel = p % 15 >= PercussionChannel ? p % 15 + 1 : p % 15;
            const double quarterPerDivision = 1.0 / qMax(1, measure.Divisions);
            double position = 0;
            double lastStart = 0;
            for (const TMusicElement &element : measure.Elements) {
                const double length = element.Duration * quarterPerDivision * secondsPerQuarter;
                // Backup and forward elements move the time cursor without sounding, so that a
                // second voice or staff can start again at an earlier point of the same measure.
                if (element.Kind == mekBackup) {
                    position -= length;
                    continue;
                }
                if (element.Kind == mekForward) {
                    position += length;
                    measureLength = qMax(measureLength, position);
                    continue;
                }
                if (element.Kind != mekNote || element.Grace) {
                    continue;
                }
                // A chord member starts with the note before it, whose start is kept in lastStart,
                // because the cursor has already moved past that note.
                const double start = element.Chord ? lastStart : position;
                // Notes of other staves are only muted. They still move the cursor below, since
                // the positions of later elements depend on them.
                const bool played = request.Range != mprStaff || element.Staff == request.Staff;
                if (!element.Rest && played) {
                    notes.append({measureStart + start, length, channel, MidiKey(element), 90});
                }
                if (!element.Chord) {
                    lastStart = position;
                    position += length;
                }
                measureLength = qMax(measureLength, position);
            }
            // The first part of the range sets the meter. It is read before the clicks are made,
            // so a change of meter counts in its own measure.
            if (p == parts.first() && measure.Attributes.HasTime) {
                beats = measure.Attributes.Beats;
                beatType = measure.Attributes.BeatType;
            }
        }
        if (request.Metronome && measureLength > 0) {
            const double beat = 4.0 / qMax(1, beatType) * secondsPerQuarter;
            int index = 0;
            // Clicks fill the real length of the measure, so a short one gets fewer. In 6/8 at
            // tempo 120 they are 0.25 seconds apart. The small tolerance stops rounding from
            // adding a click on the next barline, and the cap limits an overlong measure to four
            // times its beats.
            for (double t = 0; t < measureLength - 1e-9 && index < qMax(1, beats) * 4; t += beat) {
                notes.append({measureStart + t, qMin(0.1, beat), PercussionChannel,
                              index == 0 ? AccentKey : ClickKey, 100});
                ++index;
            }
        }
        // The longest part decides where the next measure starts, which keeps the parts together
        // when one of them is incomplete.
        measureStart += measureLength;
    }
    std::stable_sort(notes.begin(), notes.end(),
                     [](const TMidiNote &a, const TMidiNote &b) { return a.Start < b.Start; });
    return notes;
}

QByteArray RenderMidi(const QList<TMidiNote> &notes, const QString &soundFont, double volume,
                      int sampleRate, QString &error)
{
    // Declared before the synth so that it is destroyed after it: FluidSynth needs the settings to
    // outlive the synth made from them. The values below are set before the synth is created from
    // them.
    std::unique_ptr<fluid_settings_t, TFluidSettingsDeleter> settings(new_fluid_settings());
    if (!settings) {
        error = QStringLiteral("no synthesizer settings");
        return QByteArray();
    }
    fluid_settings_setnum(settings.get(), "synth.sample-rate", double(sampleRate));
    fluid_settings_setint(settings.get(), "synth.reverb.active", 0);
    fluid_settings_setint(settings.get(), "synth.chorus.active", 0);
    std::unique_ptr<fluid_synth_t, TFluidSynthDeleter> synth(new_fluid_synth(settings.get()));
    if (!synth) {
        error = QStringLiteral("no synthesizer");
        return QByteArray();
    }
    if (soundFont.isEmpty()
        || fluid_synth_sfload(synth.get(), QFile::encodeName(soundFont).constData(), 1)
               == FLUID_FAILED) {
        error = QStringLiteral("the sound font cannot be loaded: %1").arg(soundFont);
        return QByteArray();
    }
    // Volume 1.0 becomes a gain of 0.4, and the clamp at 2.0 limits the gain to 0.8.
    fluid_synth_set_gain(synth.get(), float(qBound(0.0, volume, 2.0) * 0.4));

    struct TEvent
    {
        qint64 Frame;
        bool On;
        int Channel;
        int Key;
        int Velocity;
    };
    std::vector<TEvent> events;
    qint64 last = 0;
    for (const TMidiNote &note : notes) {
        const qint64 on = qint64(std::llround(note.Start * sampleRate));
        // The end is rounded from its absolute time, not from a rounded length, so rounding errors
        // don't add up along the sequence.
        const qint64 off = qint64(std::llround((note.Start + note.Length) * sampleRate));
        events.push_back({on, true, note.Channel, note.Key, note.Velocity});
        // A note end comes at least one frame after its start. On the same frame it would sort
        // before the start and leave the note sounding.
        events.push_back({qMax(on + 1, off), false, note.Channel, note.Key, 0});
        last = qMax(last, off);
    }
    // On a shared frame ends go before starts. Otherwise the end of a repeated key's first note
    // would silence the second one.
    std::stable_sort(events.begin(), events.end(), [](const TEvent &a, const TEvent &b) {
        return a.Frame < b.Frame || (a.Frame == b.Frame && !a.On && b.On);
    });
    const qint64 total = last + sampleRate; // a second for the release
    // Four bytes a frame: a left and a right sample of 16 bits each. An empty sequence still gives
    // one second of silence.
    QByteArray pcm(qsizetype(total * 4), '\0');
    auto *out = reinterpret_cast<qint16 *>(pcm.data());
    std::vector<float> left(4096);
    std::vector<float> right(4096);
    qint64 frame = 0;
    size_t next = 0;
    // Each pass sends the events that are due, then renders up to the next event or a full buffer,
    // whichever is nearer. Events thus take effect on their exact frame and not at buffer borders.
    while (frame < total) {
        while (next < events.size() && events[next].Frame <= frame) {
            const TEvent &event = events[next++];
            if (event.On) {
                fluid_synth_noteon(synth.get(), event.Channel, event.Key, event.Velocity);
            } else {
                fluid_synth_noteoff(synth.get(), event.Channel, event.Key);
            }
        }
        qint64 until = total;
        if (next < events.size()) {
            until = qMin(until, events[next].Frame);
        }
        const int count = int(qMin<qint64>(until - frame, qint64(left.size())));
        if (count <= 0) {
            continue;
        }
        fluid_synth_write_float(synth.get(), count, left.data(), 0, 1, right.data(), 0, 1);
        for (int i = 0; i < count; ++i) {
            // Loud mixes can go beyond 1.0. A sample of 1.5 gives 49150, which is cut to 32767
            // here and would wrap to a negative value without the clamp.
            out[(frame + i) * 2] = qint16(qBound(-32768, int(left[size_t(i)] * 32767.0f), 32767));
            out[(frame + i) * 2 + 1]
                = qint16(qBound(-32768, int(right[size_t(i)] * 32767.0f), 32767));
        }
        frame += count;
    }
    return pcm;
}

QString FindSoundFont(const QString &name, const QString &programFolder)
{
    QString file = name.trimmed();
    // Accepts names written with Windows separators, such as ".\fonts\a.sf2", which becomes
    // "fonts/a.sf2".
    file.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (file.startsWith(QLatin1String("./"))) {
        file = file.mid(2);
    }
    const QString system = QStringLiteral("/usr/share/sounds/sf2");
    if (file.isEmpty()) {
        file = QStringLiteral("FluidR3_GM.sf2");
    }
    // The program folder keeps the subfolders of the name, while the system folder is searched for
    // the bare file name. An absolute path passes through the first entry unchanged. The last
    // entry is a fallback for any name, so the result can be another font than the one asked for.
    const QStringList candidates
        = {QDir(programFolder).filePath(file), QDir(system).filePath(QFileInfo(file).fileName()),
           QDir(system).filePath(QStringLiteral("default-GM.sf2"))};
    for (const QString &candidate : candidates) {
        if (QFileInfo(candidate).isFile()) {
            return candidate;
        }
    }
    return QString();
}
