/*
 * Lists the settings of a music profile in constant tables and moves their values between a
 * profile file and memory. BuildKeys() turns the tables into one flat list, built on first use,
 * and a profile object holds its values in a second list with the same indexes. Callers name a key
 * by its path, KeyIndex() turns that into the position, and LoadFrom() and SaveTo() walk the whole
 * list by type. The free functions at the end convert order texts, list navigation languages and
 * check profile names.
 */
#include "options/OptionsMusic.h"

#include "settings/XMLConfig.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTextStream>

namespace {

using V = TProfileValueKind;

struct TKeyRow
{
    const char *Key;
    V Kind;
    // Ignored for text keys, which is why their rows carry 0.
    int Default; // integer and boolean keys
    const char *Control;
};

// Keys that a control of its own edits, by section; the text default of the few text keys
// is given in TextDefault().
constexpr TKeyRow kFormatKeys[] = {
    {"Format/DefaultFormat", V::Integer, 0, "cboFormatType"},
    {"Format/SectionBySectionStyle", V::Integer, 0, "cboSBSStyle"},
    {"Format/FirstMeasureAlignment", V::Integer, 0, "cboFirstMeasureAlignment"},
    {"Format/RunoverLine", V::Integer, 0, "spnRunoverLine"},
    {"Format/MeasureNumbering", V::Integer, 1, "cboMeasureNumbering"},
    {"Format/MeasureNumberPos", V::Integer, 0, "cboMeasureNumberPos"},
    {"Format/OpenIndicator", V::Text, 0, "edtOpenIndicator"},
    {"Format/CloseIndicator", V::Text, 0, "edtCloseIndicator"},
    {"Format/TranscriptionMode", V::Integer, 5, "cboTranscriptionMode"},
    {"Format/ShowInstruments", V::Boolean, 1, "chkShowInstruments"},
    {"Format/TitlePagePlacement", V::Integer, 1, "cboTitlePagePlacement"},
    {"Format/NumberOfMeasures", V::Integer, 0, "cboNumberOfMeasures"},
    {"Format/WriteBass", V::Boolean, 0, "chkWriteBass"},
    {"Format/OctaveAtFirstNote", V::Boolean, 1, "chkPlaceOctaveSign"},
    {"Format/RestateKeySign", V::Boolean, 1, "chkRestate"},
    {"Format/KeysignWithoutCancel", V::Boolean, 1, "chkStateKeySign"},
    {"Format/InsertBlankLine", V::Boolean, 0, "chkPlaceBlankLine"},
    {"Format/EachPartOnNewPage", V::Boolean, 1, "chkEachPart"},
    {"Format/EachScoreOnNewPage", V::Boolean, 1, "chkEachScore"},
    {"Format/KeepParallel", V::Boolean, 1, "chkParallelOnNewPage"},
    {"Format/ShowLineNumber", V::Boolean, 1, "chkShowLineNumber"},
    {"Format/ShowPageNumber", V::Integer, 0, "cboShowPageNumber"},
    {"Format/PageIndicator", V::Text, 0, "edtPageIndicator"},
    {"Format/PageBreakIndicator", V::Boolean, 1, "chkPageBreak"},
    {"Format/StartFrom", V::Integer, 1, "spnStartPageFrom"},
    {"Format/AdditionalLyric", V::Integer, 1, "cboWriteAdditionalLyrics"},
    {"Format/AlignLyric", V::Boolean, 1, "chkAlignLyric"},
    {"Format/ChordSymbol", V::Integer, 0, "cboWriteChordSymbols"},
};

// A name's position becomes its Item number, so inserting or moving one renumbers the boxes after
// it. BuildKeys() puts "Format/" in front.
constexpr const char *kBreakToNewKeys[] = {
    "IgnorePrintPage",          "IgnoreDoubleBarlines",       "IgnoreRepetitionBarline",
    "IgnoreKeyTimeSignChange",  "NewParallelAfterRepetition", "NewParallelFromSegnoSign",
    "NewParallelAfterCodaSign", "AsPrintLineStarts",          "FromRehearsalMark",
};

// The last name is the one that starts unticked, because BuildKeys() passes lastOff for this list:
// a name appended after "CreditMessage" would take over that default and switch "CreditMessage"
// on.
constexpr const char *kShownSignKeys[] = {
    "Articulation",
    "Ornaments",
    "Arpeggios",
    "Glissando",
    "Slide",
    "Slur",
    "Tie",
    "Fingering",
    "PluckedFingers",
    "StringNumber",
    "DownAndUpBow",
    "Noteheads",
    "FanBeam",
    "Lyric",
    "Harmony",
    "Clef",
    "ValueRangeSigns",
    "Text",
    "Dynamics",
    "Wedge",
    "Pedal",
    "Dashes",
    "HarmonicArtificial",
    "HarmonicNatural",
    "ThumbPosition",
    "FiguredBass",
    "MusicParenthesis",
    "AccordionDiagram",
    "Rehearsal",
    "SlurTieLineType",
    "NoteSize",
    "Fret",
    "Metronome",
    "TempoText",
    "MusicLine",
    "ChordLine",
    "LyricLine",
    "FiguredBassLine",
    "SoloMelodyLine",
    "CreditMessage",
};

constexpr TKeyRow kTranscriptionKeys[] = {
    {"Transcription/ApplyOnlyTieSign", V::Boolean, 1, "chkApplyTieSign"},
    {"Transcription/UseLongSlurBracket", V::Boolean, 1, "chkLongSlurBracket"},
    {"Transcription/GraceSlur", V::Boolean, 1, "chkGraceSlur"},
    {"Transcription/StateTie", V::Boolean, 1, "chkStateTie"},
    {"Transcription/StateLVTie", V::Boolean, 1, "chkStateLVTie"},
    {"Transcription/RestateSlur", V::Boolean, 1, "chkRestateSlur"},
    {"Transcription/RestateAccidental", V::Boolean, 0, "chkRestateAccidental"},
    {"Transcription/SlurPosInChord", V::Integer, 0, "cboSlurPosInChord"},
    {"Transcription/IgnoreSameNote", V::Boolean, 1, "chkIgnoreSameNote"},
    {"Transcription/InAccordMode", V::Integer, 0, "cboInAccordMode"},
    {"Transcription/ApplyPartial", V::Boolean, 1, "chkApplyPartial"},
    {"Transcription/ApplyPartialTuplet", V::Boolean, 1, "chkApplyPartialTuplet"},
    {"Transcription/ShowHandSign", V::Boolean, 1, "chkShowHandSign"},
    {"Transcription/AddSupplement", V::Boolean, 1, "chkAddSupplement"},
    {"Transcription/CombineVoices", V::Boolean, 1, "chkCombineVoices"},
    {"Transcription/RearrangeFingerings", V::Boolean, 1, "chkRearrangeFingerings"},
    {"Transcription/CombineHiddenVoices", V::Boolean, 1, "chkCombineHiddenVoices"},
    {"Transcription/DepthStem", V::Integer, 2, "cboDepthStem"},
    {"Transcription/StemDirection", V::Boolean, 0, "chkApplyStemDirection"},
    {"Transcription/StemChord", V::Boolean, 1, "chkApplyStemChord"},
    {"Transcription/StemFiguredBass", V::Boolean, 1, "chkApplyStemFigured"},
    {"Transcription/StemPedals", V::Boolean, 1, "chkApplyStemPedals"},
};

// The prefix "Transcription/" is shared with two row tables, so a name here must not repeat one of
// theirs: KeyIndex() would keep only the later position.
constexpr const char *kDoublingKeys[] = {
    "Arpeggios",
    "Articulations",
    "GraceCue",
    "Intervals",
    "Noteheads",
    "OpenString",
    "Slur",
    "Stopped",
    "String",
    "Tremolos",
    "Trillmark",
    "Tuplets",
    "UpDownBows",
    "HarmonicArtificial",
    "HarmonicNatural",
};

constexpr TKeyRow kRepetitionKeys[] = {
    {"Transcription/OnlyDoubling", V::Boolean, 1, "chkOnlyDoubling"},
    {"Transcription/StopDoublingEndParallel", V::Boolean, 1, "chkStopDoubling"},
    {"Transcription/NoteMode", V::Integer, 1, "cboNoteGrpMode"},
    {"Transcription/TreatSignature", V::Integer, 0, "cboTreatSignature"},
    {"Transcription/IntervalDirection", V::Integer, 0, "cboIntervalDirection"},
    {"Transcription/VoiceOrder", V::Integer, 1, "cboVoiceOrder"},
    {"Transcription/FullMeasure", V::Integer, 2, "cboFullMeasure"},
    {"Transcription/PartialMeasure", V::Integer, 2, "cboPartialMeasure"},
    {"Transcription/PartialRepeat", V::Integer, 1, "cboPartialFor"},
    {"Transcription/LevelPartial", V::Integer, 3, "spnLevelPartial"},
    {"Transcription/PartialRepetition", V::Boolean, 1, "chkPartialRepetition"},
    {"Transcription/InTuplet", V::Integer, 2, "cboApplyInTuplet"},
    {"Transcription/MeasureCountbackRepetition", V::Boolean, 1, "chkCountbackRepetition"},
    {"Transcription/MeasureNumberingRepetition", V::Boolean, 1, "chkNumberingRepetition"},
    {"Transcription/MeasureRepeatOtherParallel", V::Boolean, 1, "chkRepeatOtherParallel"},
    {"Transcription/MeasureRepetition", V::Integer, 0, "cboMultipleRepetition"},
    {"Transcription/MeasureRepetitionNum", V::Integer, 2, "spnMinNumber"},
    {"Transcription/LyricRepeat", V::Boolean, 1, "chkLyricRepeat"},
    {"Transcription/OneShotRepeat", V::Boolean, 1, "chkOneShotRepeat"},
    {"Transcription/MatchPitchAndNotated", V::Boolean, 1, "chkMatchPitchAndNotated"},
};

// The spelling of a path is part of the file format: a respelled key would miss the value in
// existing profiles and read its default instead.
constexpr TKeyRow kInstrumentKeys[] = {
    {"Instruments/OctaveShiftHandling", V::Integer, 0, "cboOctaveShift"},
    {"Instruments/HarpPedals", V::Integer, 0, "cboHarpPedal"},
    {"Instruments/WindBrassPlusAsStopped", V::Boolean, 1, "chkTranslateAsStopped"},
    {"Instruments/StringPlusAsLefthandpizzicato", V::Boolean, 1, "chkTranslateAsLeftHand"},
    {"Instruments/StringStoppedAsLefthandpizzicato", V::Boolean, 1, "chkTranslateStoppedTech"},
    {"Instruments/PluckPIMAText", V::Boolean, 1, "chkTranslatePIMA"},
    {"Instruments/PluckClafOctaveChange", V::Boolean, 1, "chkChangeToCorrect"},
    {"Instruments/VocalStyle", V::Integer, 1, "cboVocalStyle"},
    {"Instruments/ApplySyllable", V::Boolean, 1, "chkApplySyllable"},
    {"Instruments/RewriteSyllable", V::Boolean, 0, "chkRewriteSyllable"},
    {"Instruments/WritePlucked", V::Boolean, 0, "chkWritePlucked"},
};

constexpr TKeyRow kTextDirectionKeys[] = {
    {"TextDirection/ProcessDic", V::Integer, 0, "cboProcessDic"},
    {"TextDirection/WordDic", V::Text, 0, "edtWordDic"},
    {"TextDirection/Instrument", V::Text, 0, "edtInstrument"},
    {"TextDirection/LineBreakToSpace", V::Boolean, 1, "chkLineBreakToSpace"},
};

// The index is the kind number used by TextKindName(), Align() and SetAlign(). An extra name fails
// to compile, but a missing one only leaves a null pointer, so change kTextKindCount with the
// list.
constexpr const char *kTextKinds[kTextKindCount] = {
    "Title",     "Movement", "Subtitle", "Composer", "Arranger", "Lyricist",
    "Copyright", "Source",   "Others",   "PartName", "SysText",
};

constexpr TKeyRow kOrderAndNavigationKeys[] = {
    {"SignOrder/Order", V::Text, 0, "lstSignOrder"},
    {"LineOrder/Order", V::Text, 0, "lstLineOrder"},
    {"NavMode/TextLanguage", V::Text, 0, "cboTextLang"},
    {"NavMode/ReportOctave", V::Integer, 0, "cboReportOctave"},
    {"NavMode/ReportChord", V::Integer, 0, "cboReportChord"},
    {"NavMode/ReportNotes", V::Integer, 1, "cboReportNotes"},
    {"NavMode/ReportAccidentals", V::Integer, 1, "cboReportAccidentals"},
    {"NavMode/ReportBeatPos", V::Boolean, 1, "chkReportBeatPos"},
};

// The paths must match the tables exactly; a path not found here gives an empty string, which is
// the default of the remaining text keys.
QString TextDefault(const QString &key)
{
    static const QHash<QString, QString> defaults{
        {QStringLiteral("Format/PageIndicator"), QStringLiteral("5-25")},
        {QStringLiteral("LineOrder/Order"), QStringLiteral("0123456789")},
        {QStringLiteral("NavMode/TextLanguage"), QStringLiteral("nav.en.yaml")},
    };
    return defaults.value(key);
}

// Gives the default the QVariant type that matches the kind, since the constructor copies it into
// the values as it stands.
TMusicProfileKey MakeKey(const QString &key, V kind, int def, const QString &control, int item = -1)
{
    QVariant value;
    switch (kind) {
    case V::Text:
        value = TextDefault(key);
        break;
    case V::Integer:
        value = def;
        break;
    case V::Boolean:
        value = def != 0;
        break;
    }
    return {key, kind, value, control, item};
}

template <class Rows> void AddRows(QList<TMusicProfileKey> &keys, const Rows &rows)
{
    for (const TKeyRow &row : rows) {
        keys.append(
            MakeKey(QLatin1String(row.Key), row.Kind, row.Default, QLatin1String(row.Control)));
    }
}

// A list of check boxes: one boolean per item, all ticked by default unless `lastOff`.
template <class Names>
void AddCheckList(QList<TMusicProfileKey> &keys, const char *prefix, const Names &names,
                  const char *control, bool lastOff = false)
{
    const int count = int(std::size(names));
    for (int item = 0; item < count; ++item) {
        // With lastOff and 40 names, items 0 to 38 start ticked and item 39 does not.
        const bool on = !(lastOff && item == count - 1);
        keys.append(MakeKey(QLatin1String(prefix) + QLatin1String(names[item]), V::Boolean,
                            on ? 1 : 0, QLatin1String(control), item));
    }
}

// The order of these calls fixes each key's index. Files are keyed by path, so a changed order
// does not affect reading them.
QList<TMusicProfileKey> BuildKeys()
{
    QList<TMusicProfileKey> keys;
    keys.append(
        MakeKey(QStringLiteral("Description"), V::Text, 0, QStringLiteral("edtDescription")));
    AddRows(keys, kFormatKeys);
    AddCheckList(keys, "Format/", kBreakToNewKeys, "chkListBreakToNew");
    AddCheckList(keys, "Transcription/ShowSigns/", kShownSignKeys, "chkListSymbols", true);
    AddRows(keys, kTranscriptionKeys);
    AddCheckList(keys, "Transcription/", kDoublingKeys, "chkListDoubling");
    AddRows(keys, kRepetitionKeys);
    AddRows(keys, kInstrumentKeys);
    AddRows(keys, kTextDirectionKeys);
    // Kind 0 gives "TextDirection/TitleAlign", "TextDirection/TitleFirstLine" and
    // "TextDirection/TitleRemLines", all with item 0. Align() and SetAlign() build the same names,
    // and the defaults 0, 6 and 6 repeat those of TObjectAlign, so change these places together.
    for (int kind = 0; kind < kTextKindCount; ++kind) {
        const QString prefix = QStringLiteral("TextDirection/") + QLatin1String(kTextKinds[kind]);
        const QString control = QStringLiteral("cboAlignObjects");
        keys.append(MakeKey(prefix + QStringLiteral("Align"), V::Integer, 0, control, kind));
        keys.append(MakeKey(prefix + QStringLiteral("FirstLine"), V::Integer, 6, control, kind));
        keys.append(MakeKey(prefix + QStringLiteral("RemLines"), V::Integer, 6, control, kind));
    }
    AddRows(keys, kOrderAndNavigationKeys);
    return keys;
}

// Spares each lookup a scan of the list. The positions stay valid because the key list is constant
// once built.
const QHash<QString, int> &KeyIndex()
{
    static const QHash<QString, int> index = [] {
        QHash<QString, int> map;
        const QList<TMusicProfileKey> &keys = MusicProfileKeys();
        for (int i = 0; i < keys.size(); ++i) {
            map.insert(keys.at(i).Key, i);
        }
        return map;
    }();
    return index;
}

} // namespace

const QList<TMusicProfileKey> &MusicProfileKeys()
{
    static const QList<TMusicProfileKey> keys = BuildKeys();
    return keys;
}

QString TextKindName(int kind)
{
    return kind >= 0 && kind < kTextKindCount ? QLatin1String(kTextKinds[kind]) : QString();
}

// Sets up the rule the other methods rely on: fValues has one entry per key, at the key's own
// index. Later code only replaces entries in place.
TMusicProfile::TMusicProfile()
{
    for (const TMusicProfileKey &key : MusicProfileKeys()) {
        fValues.append(key.Default);
    }
}

// A misspelled path stops a debug build at the assertion. In a release build -1 comes back
// instead, so each caller tests for it before touching fValues.
int TMusicProfile::IndexOf(const QString &key) const
{
    const int index = KeyIndex().value(key, -1);
    Q_ASSERT_X(index >= 0, "TMusicProfile", "unknown profile key");
    return index;
}

// Replaces all values, not only those present in the file, so nothing of an earlier profile is
// left over.
bool TMusicProfile::LoadFrom(const QString &fileName)
{
    fError.clear();
    TXMLConfig store;
    if (!store.LoadFromFile(fileName)) {
        fError = store.Error();
        return false;
    }
    const QList<TMusicProfileKey> &keys = MusicProfileKeys();
    for (int i = 0; i < keys.size(); ++i) {
        const TMusicProfileKey &key = keys.at(i);
        // The default goes in as QString, int or bool according to the kind, which selects the
        // matching GetValue() and keeps each entry in the type its key declares.
        switch (key.Kind) {
        case V::Text:
            fValues[i] = store.GetValue(key.Key, key.Default.toString());
            break;
        case V::Integer:
            fValues[i] = store.GetValue(key.Key, key.Default.toInt());
            break;
        case V::Boolean:
            fValues[i] = store.GetValue(key.Key, key.Default.toBool());
            break;
        }
    }
    return true;
}

// Lays all values over the loaded base file. Values equal to their default are written too, so a
// saved profile keeps its settings even if a default in the tables changes later.
bool TMusicProfile::SaveTo(const QString &fileName, const QString &baseFile)
{
    fError.clear();
    TXMLConfig store;
    store.SetAutoIndent(true);
    if (!store.LoadFromFile(baseFile)) {
        fError = store.Error();
        return false;
    }
    const QList<TMusicProfileKey> &keys = MusicProfileKeys();
    for (int i = 0; i < keys.size(); ++i) {
        const TMusicProfileKey &key = keys.at(i);
        // Converts by the key's kind, not by what the entry holds: a number put into a text key
        // with SetInteger() is still saved as text.
        switch (key.Kind) {
        case V::Text:
            store.SetValue(key.Key, fValues.at(i).toString());
            break;
        case V::Integer:
            store.SetValue(key.Key, fValues.at(i).toInt());
            break;
        case V::Boolean:
            store.SetValue(key.Key, fValues.at(i).toBool());
            break;
        }
    }
    if (!store.SaveToFile(fileName)) {
        fError = store.Error();
        return false;
    }
    return true;
}

QString TMusicProfile::Text(const QString &key) const
{
    const int index = IndexOf(key);
    return index < 0 ? QString() : fValues.at(index).toString();
}

// The getters do not check the key's kind but let QVariant convert: asking for the Integer() of a
// text key that holds "5-25" gives 0.
int TMusicProfile::Integer(const QString &key) const
{
    const int index = IndexOf(key);
    return index < 0 ? 0 : fValues.at(index).toInt();
}

bool TMusicProfile::Boolean(const QString &key) const
{
    const int index = IndexOf(key);
    return index >= 0 && fValues.at(index).toBool();
}

// Only the value in memory changes; it reaches a file with SaveTo(). An unknown key is ignored in
// a release build.
void TMusicProfile::SetText(const QString &key, const QString &value)
{
    if (const int index = IndexOf(key); index >= 0) {
        fValues[index] = value;
    }
}

void TMusicProfile::SetInteger(const QString &key, int value)
{
    if (const int index = IndexOf(key); index >= 0) {
        fValues[index] = value;
    }
}

void TMusicProfile::SetBoolean(const QString &key, bool value)
{
    if (const int index = IndexOf(key); index >= 0) {
        fValues[index] = value;
    }
}

// A kind outside 0 to 10 leads to the path "TextDirection/Align", which is no key: a debug build
// stops in IndexOf(), and a release build returns zeros, not the 6 and 6 of a new TObjectAlign.
TObjectAlign TMusicProfile::Align(int kind) const
{
    const QString prefix = QStringLiteral("TextDirection/") + TextKindName(kind);
    return {Integer(prefix + QStringLiteral("Align")),
            Integer(prefix + QStringLiteral("FirstLine")),
            Integer(prefix + QStringLiteral("RemLines"))};
}

void TMusicProfile::SetAlign(int kind, const TObjectAlign &align)
{
    const QString prefix = QStringLiteral("TextDirection/") + TextKindName(kind);
    SetInteger(prefix + QStringLiteral("Align"), align.Alignment);
    SetInteger(prefix + QStringLiteral("FirstLine"), align.FirstLine);
    SetInteger(prefix + QStringLiteral("RemLines"), align.RemLines);
}

// Sets `error` only on failure and does not clear it on success, so a caller that tests it must
// pass in an empty string.
QString ReadProfileDescription(const QString &fileName, QString *error)
{
    TXMLConfig store;
    if (!store.LoadFromFile(fileName)) {
        if (error) {
            *error = store.Error();
        }
        return QString();
    }
    return store.GetValue(QStringLiteral("Description"), QString());
}

// Each pass of the outer loop reads one name, then the blanks and at most one comma after it. For
// example, a,"b ""c""", gives three names: a, then b "c", then an empty one. An empty text gives
// an empty list.
QStringList CommaTextToList(const QString &text)
{
    QStringList names;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto separator = [](QChar c) { return c == QLatin1Char(',') || c.isSpace(); };
    while (i < n) {
        while (i < n && text.at(i).isSpace()) {
            ++i;
        }
        // Blanks at the end of the text finish the list without adding an empty name.
        if (i >= n) {
            break;
        }
        QString name;
        if (text.at(i) == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (text.at(i) == QLatin1Char('"')) {
                    // A doubled quote stands for one quote character, a single one closes the
                    // name. Without a closing quote the name runs to the end of the text.
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                        name += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                name += text.at(i++);
            }
            // Text directly after the closing quote still belongs to the name: "ab"cd gives abcd.
            while (i < n && !separator(text.at(i))) {
                name += text.at(i++);
            }
        } else {
            while (i < n && !separator(text.at(i))) {
                name += text.at(i++);
            }
        }
        names.append(name);
        while (i < n && text.at(i).isSpace()) {
            ++i;
        }
        // Only one comma is taken per name, so in a,,b the next pass starts at the second comma
        // and adds an empty name.
        if (i < n && text.at(i) == QLatin1Char(',')) {
            ++i;
            // A comma at the very end stands for one more, empty, name.
            if (i == n) {
                names.append(QString());
            }
        }
    }
    return names;
}

// A name without special characters is written bare: the two names a and b c become a,"b c".
QString ListToCommaText(const QStringList &names)
{
    QStringList parts;
    for (const QString &name : names) {
        const bool quote = name.contains(QLatin1Char(' ')) || name.contains(QLatin1Char(','))
                           || name.contains(QLatin1Char('"'));
        if (quote) {
            QString inner = name;
            // Inner quotes are doubled before the outer pair is added, or the outer pair would be
            // doubled as well.
            inner.replace(QLatin1String("\""), QLatin1String("\"\""));
            parts.append(QLatin1Char('"') + inner + QLatin1Char('"'));
        } else {
            parts.append(name);
        }
    }
    return parts.join(QLatin1Char(','));
}

// The result has one entry per character, so positions are kept even where a character is
// unusable: "31x" gives 3, 1, 0.
QList<int> OrderTextToKinds(const QString &text)
{
    QList<int> kinds;
    for (const QChar c : text) {
        // The range test admits only ASCII digits, for which the subtraction gives 0 to 9; digits
        // of other scripts count as 0.
        kinds.append(c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : 0);
    }
    return kinds;
}

// Reverses OrderTextToKinds() only for kinds 0 to 9: a 10 would be written as two characters and
// read back as the kinds 1 and 0.
QString KindsToOrderText(const QList<int> &kinds)
{
    QString text;
    for (int kind : kinds) {
        text += QString::number(kind);
    }
    return text;
}

// Reads the table of codes first, then pairs each file with it. If the table cannot be opened, the
// files are still listed, each with nothing after the colon.
QStringList ListMusicTextLanguages(const QString &programFolder)
{
    QHash<QString, QString> names;
    QFile codes(QDir(programFolder).filePath(QStringLiteral("Rules/Languages/LangCodes.txt")));
    if (codes.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QTextStream in(&codes);
        while (!in.atEnd()) {
            const QString line = in.readLine();
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            // Skips lines without "=" or with nothing before it. The split is at the first "=",
            // and when a code occurs twice, the last line wins.
            if (equals > 0) {
                names.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
            }
        }
    }
    QStringList languages;
    const QStringList files = QDir(QDir(programFolder).filePath(QStringLiteral("Yaml")))
                                  .entryList({QStringLiteral("*.yaml")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        // Fields count from 0, so "nav.en.yaml" gives "en", while a file "en.yaml" would give
        // "yaml".
        const QString code = file.section(QLatin1Char('.'), 1, 1);
        languages.append(file + QLatin1Char(':') + names.value(code));
    }
    return languages;
}

bool MusicProfileNameAccepted(const QString &name)
{
    return !name.trimmed().isEmpty() && !name.contains(QLatin1Char('/'))
           && !name.contains(QLatin1Char('\\')) && !name.startsWith(QLatin1Char('.'));
}
