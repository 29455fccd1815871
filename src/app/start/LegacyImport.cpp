#include "app/start/LegacyImport.h"

#include "app/internal/AppLog.h"
#include "platform/os/IniFile.h"
#include "settings/AppOptions.h"
#include "settings/XMLConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

enum TWriteAs { kText, kFlag };

struct TScalarEntry
{
    const char *Section;
    const char *Key;
    const char *Default;
    const char *Path;
    TWriteAs As;
};

// The legacy settings, in the order they are written, each to the path the settings loader
// reads. Legacy values that this version has no setting for are not carried over: the
// Braille name, the display table (it follows the output code) and the table margins.
constexpr TScalarEntry kSettingsEntries[] = {
    {"General", "UILanguage", "English (US)", "General/UILanguage", kText},
    {"General", "DateTimeFormat", "yyyy/mm/dd", "General/DateTimeFormat", kText},
    {"General", "HFBlankLines", "1", "General/HFBlankLines", kText},
    {"General", "SixKeyMode", "1", "General/SixKeyMode", kText},
    {"General", "HyphenChar", "", "General/HyphenChar", kText},
    {"General", "InstallAddOn", "0", "General/InstallAddOn", kText},
    {"General", "IgnorePageBreaks", "1", "General/IgnorePageBreaks", kFlag},
    {"General", "AutoCheckUpdate", "0", "General/AutoCheckUpdate", kFlag},
    {"General", "ReadObjectDetail", "1", "General/ReadObjectDetail", kFlag},
    {"General", "BrailleCode", DefaultBrailleTable.latin1(), "BrailleOptions/DefaultCode", kText},
    {"General", "BraillePaper", "40x25", "BrailleOptions/PaperSize", kText},
    {"General", "BrailleOutput", "0", "BrailleOptions/OutputCode", kText},
    {"General", "TableToText", "1", "TableOptions/TableToText", kFlag},
    {"DocProperties", "DocTitle", "PEF document exported by Tavren Braille", "DocProperties/Title",
     kText},
    {"DocProperties", "Author", "Tavren", "DocProperties/Author", kText},
    {"DocProperties", "Comments", "Braille transcription by Tavren Works", "DocProperties/Comments",
     kText},
    {"DocProperties", "Publisher", "Tavren Works (TVWK)", "DocProperties/Publisher", kText},
    {"DocProperties", "Subject", "General", "DocProperties/Subject", kText},
    {"DocProperties", "Contributor", "Tavren Works", "DocProperties/Contributor", kText},
    {"DocProperties", "DocType", "Braille", "DocProperties/DocType", kText},
    {"DocProperties", "Source", "Public", "DocProperties/Source", kText},
    {"DocProperties", "Language", "en-us", "DocProperties/Language", kText},
    {"DocProperties", "Relation", "NA", "DocProperties/Relation", kText},
    {"DocProperties", "Coverage", "NA", "DocProperties/Coverage", kText},
    {"DocProperties", "Rights", "TVWK", "DocProperties/Rights", kText},
};

constexpr TScalarEntry kMathEntries[] = {
    {"Math", "MathBrailleCode", "UEB", "MathOptions/BrailleCode", kText},
    {"Math", "MathSpeechStyle", "0", "MathOptions/SpeechStyle", kText},
    {"Math", "MathSpeechVerbosity", "2", "MathOptions/SpeechVerbosity", kText},
    {"Math", "MathNavMode", "0", "MathOptions/NavMode", kText},
    {"Math", "MathNavVerbosity", "2", "MathOptions/NavVerbosity", kText},
    {"Math", "MathNavIndicator", "0", "MathOptions/BrailleNavHighlight", kText},
};

constexpr TScalarEntry kMusicOptionEntries[] = {
    {"MusicXML", "EachPartOnNewPage", "1", "MusicOptions/EachPartOnNewPage", kFlag},
    {"MusicXML", "EachScoreOnNewPage", "1", "MusicOptions/EachScoreOnNewPage", kFlag},
    {"MusicXML", "ParallelOnNewPage", "1", "MusicOptions/ParallelOnNewPage", kFlag},
    {"TOCStyle", "TOCAddPrintPage", "1", "TocOptions/ShowPrintPage", kFlag},
    {"TOCStyle", "TOCLevels", "5", "TocOptions/ShowLevels", kText},
    {"TOCStyle", "TOCPosition", "1", "TocOptions/Position", kText},
    {"TOCStyle", "TOCTabLeader", ".", "TocOptions/TabLeader", kText},
};

// The legacy music profile, entry by entry, into the profile's paths.
constexpr TScalarEntry kMusicProfileEntries[] = {
    {"Format", "FormatType", "0", "Format/DefaultFormat", kText},
    {"Format", "MeasureNumbering", "4", "Format/MeasureNumbering", kText},
    {"Format", "TranslateMode", "0", "Format/TranscriptionMode", kText},
    {"Format", "ShowInstruments", "1", "Format/ShowInstruments", kFlag},
    {"Format", "NumberOfMeasures", "0", "Format/NumberOfMeasures", kText},
    {"Format", "TitlePagePlacement", "0", "Format/TitlePagePlacement", kText},
    {"Format", "AdditionalLyric", "0", "Format/AdditionalLyric", kText},
    {"Format", "ChordSymbol", "0", "Format/ChordSymbol", kText},
    {"Format", "PlaceOctaveSign", "0", "Format/OctaveAtFirstNote", kFlag},
    {"Format", "RestateKeySign", "0", "Format/RestateKeySign", kFlag},
    {"Format", "KeysignWithoutCancel", "0", "Format/KeysignWithoutCancel", kFlag},
    {"Format", "PlaceBlankLine", "0", "Format/InsertBlankLine", kFlag},
    {"Format", "EachPartOnNewPage", "1", "Format/EachPartOnNewPage", kFlag},
    {"Format", "EachScoreOnNewPage", "1", "Format/EachScoreOnNewPage", kFlag},
    {"Format", "ParallelOnNewPage", "1", "Format/KeepParallel", kFlag},
    {"Format", "ShowLineNumber", "1", "Format/ShowLineNumber", kFlag},
    {"Format", "ShowPageNumber", "1", "Format/ShowPageNumber", kText},
    {"Format", "StartFrom", "1", "Format/StartFrom", kText},
    {"Format", "IgnorePrintPage", "0", "Format/IgnorePrintPage", kFlag},
    {"Format", "IgnoreDoubleBarlines", "0", "Format/IgnoreDoubleBarlines", kFlag},
    {"Format", "IgnoreRepetitionBarline", "0", "Format/IgnoreRepetitionBarline", kFlag},
    {"Format", "IgnoreKeyTimeSignChange", "1", "Format/IgnoreKeyTimeSignChange", kFlag},
    {"Format", "NewParallelAfterRepetition", "1", "Format/NewParallelAfterRepetition", kFlag},
    {"Format", "NewParallelFromSegnoSign", "1", "Format/NewParallelFromSegnoSign", kFlag},
    {"Format", "NewParallelAfterCodaSign", "1", "Format/NewParallelAfterCodaSign", kFlag},
    {"Format", "AsPrintLineStarts", "1", "Format/AsPrintLineStarts", kFlag},
    {"Format", "FromRehearsalMark", "1", "Format/FromRehearsalMark", kFlag},
    {"SignOnOff", "ShowArticulation", "1", "Transcription/ShowSigns/Articulation", kFlag},
    {"SignOnOff", "ShowOrnaments", "1", "Transcription/ShowSigns/Ornaments", kFlag},
    {"SignOnOff", "ShowArpeggiate", "1", "Transcription/ShowSigns/Arpeggios", kFlag},
    {"SignOnOff", "ShowGlissando", "1", "Transcription/ShowSigns/Glissando", kFlag},
    {"SignOnOff", "ShowSlide", "1", "Transcription/ShowSigns/Slide", kFlag},
    {"SignOnOff", "ShowSlur", "1", "Transcription/ShowSigns/Slur", kFlag},
    {"SignOnOff", "ShowTie", "1", "Transcription/ShowSigns/Tie", kFlag},
    {"SignOnOff", "ShowFingering", "1", "Transcription/ShowSigns/Fingering", kFlag},
    {"SignOnOff", "ShowPluckedFingers", "1", "Transcription/ShowSigns/PluckedFingers", kFlag},
    {"SignOnOff", "ShowStringNumber", "1", "Transcription/ShowSigns/StringNumber", kFlag},
    {"SignOnOff", "ShowDownAndUpBow", "1", "Transcription/ShowSigns/DownAndUpBow", kFlag},
    {"SignOnOff", "ShowNoteheads", "1", "Transcription/ShowSigns/Noteheads", kFlag},
    {"SignOnOff", "ShowFanBeam", "1", "Transcription/ShowSigns/FanBeam", kFlag},
    {"SignOnOff", "ShowLyric", "1", "Transcription/ShowSigns/Lyric", kFlag},
    {"SignOnOff", "ShowHarmony", "1", "Transcription/ShowSigns/Harmony", kFlag},
    {"SignOnOff", "ShowClef", "1", "Transcription/ShowSigns/Clef", kFlag},
    {"SignOnOff", "ShowValueRangeSigns", "1", "Transcription/ShowSigns/ValueRangeSigns", kFlag},
    {"SignOnOff", "ShowText", "1", "Transcription/ShowSigns/Text", kFlag},
    {"SignOnOff", "ShowDynamics", "1", "Transcription/ShowSigns/Dynamics", kFlag},
    {"SignOnOff", "ShowWedge", "1", "Transcription/ShowSigns/Wedge", kFlag},
    {"SignOnOff", "ShowPedal", "1", "Transcription/ShowSigns/Pedal", kFlag},
    {"SignOnOff", "ShowDashes", "1", "Transcription/ShowSigns/Dashes", kFlag},
    {"SignOnOff", "ShowHarmonicArtificial", "1", "Transcription/ShowSigns/HarmonicArtificial",
     kFlag},
    {"SignOnOff", "ShowHarmonicNatural", "1", "Transcription/ShowSigns/HarmonicNatural", kFlag},
    {"SignOnOff", "ShowThumbPosition", "1", "Transcription/ShowSigns/ThumbPosition", kFlag},
    {"SignOnOff", "ShowFiguredBass", "1", "Transcription/ShowSigns/FiguredBass", kFlag},
    {"SignOnOff", "ShowMusicParenthesis", "1", "Transcription/ShowSigns/MusicParenthesis", kFlag},
    {"SignOnOff", "ShowAccordionDiagram", "1", "Transcription/ShowSigns/AccordionDiagram", kFlag},
    {"Transcription", "ApplyOnlyTieSign", "0", "Transcription/ApplyOnlyTieSign", kFlag},
    {"Transcription", "UseLongSlurBracket", "1", "Transcription/UseLongSlurBracket", kFlag},
    {"Transcription", "GraceSlur", "1", "Transcription/GraceSlur", kFlag},
    {"Transcription", "StateTie", "1", "Transcription/StateTie", kFlag},
    {"Transcription", "StateLVTie", "1", "Transcription/StateLVTie", kFlag},
    {"Transcription", "RestateSlur", "1", "Transcription/RestateSlur", kFlag},
    {"Transcription", "SlurPosInChord", "0", "Transcription/SlurPosInChord", kText},
    {"Transcription", "InAccordMode", "1", "Transcription/InAccordMode", kText},
    {"Transcription", "ApplyPartial", "1", "Transcription/ApplyPartial", kFlag},
    {"Transcription", "ApplyPartialTuplet", "1", "Transcription/ApplyPartialTuplet", kFlag},
    {"Transcription", "ShowHandSign", "0", "Transcription/ShowHandSign", kFlag},
    {"Transcription", "AddSupplement", "0", "Transcription/AddSupplement", kFlag},
    {"Transcription", "CombineVoices", "1", "Transcription/CombineVoices", kFlag},
    {"Transcription", "DepthStem", "2", "Transcription/DepthStem", kText},
    {"Transcription", "StemDirection", "0", "Transcription/StemDirection", kFlag},
    {"Transcription", "StemChord", "0", "Transcription/StemChord", kFlag},
    {"Transcription", "StemFiguredBass", "0", "Transcription/StemFiguredBass", kFlag},
    {"Transcription", "Arpeggiate", "1", "Transcription/Arpeggios", kText},
    {"Transcription", "Articulations", "1", "Transcription/Articulations", kFlag},
    {"Transcription", "GraceCue", "1", "Transcription/GraceCue", kFlag},
    {"Transcription", "Intervals", "1", "Transcription/Intervals", kFlag},
    {"Transcription", "Noteheads", "2", "Transcription/Noteheads", kText},
    {"Transcription", "OpenString", "1", "Transcription/OpenString", kFlag},
    {"Transcription", "Slur", "1", "Transcription/Slur", kFlag},
    {"Transcription", "Stopped", "1", "Transcription/Stopped", kFlag},
    {"Transcription", "String", "2", "Transcription/String", kText},
    {"Transcription", "Tremolos", "1", "Transcription/Tremolos", kFlag},
    {"Transcription", "Trillmark", "1", "Transcription/Trillmark", kFlag},
    {"Transcription", "Tuplets", "1", "Transcription/Tuplets", kFlag},
    {"Transcription", "UpDownBows", "2", "Transcription/UpDownBows", kText},
    {"Transcription", "HarmonicArtificial", "1", "Transcription/HarmonicArtificial", kFlag},
    {"Transcription", "HarmonicNatural", "1", "Transcription/HarmonicNatural", kFlag},
    {"Transcription", "StopDoublingEndParallel", "1", "Transcription/StopDoublingEndParallel",
     kFlag},
    {"Transcription", "NoteMode", "1", "Transcription/NoteMode", kText},
    {"Transcription", "TreatSignature", "0", "Transcription/TreatSignature", kText},
    {"Transcription", "IntervalDirection", "0", "Transcription/IntervalDirection", kText},
    {"Transcription", "FullMeasure", "2", "Transcription/FullMeasure", kText},
    {"Transcription", "PartialMeasure", "1", "Transcription/PartialMeasure", kText},
    {"Transcription", "PartialFor", "1", "Transcription/PartialRepeat", kText},
    {"Transcription", "LevelPartial", "3", "Transcription/LevelPartial", kText},
    {"Transcription", "InTuplet", "1", "Transcription/InTuplet", kFlag},
    {"Transcription", "MeasureCountbackRepetition", "1", "Transcription/MeasureCountbackRepetition",
     kFlag},
    {"Transcription", "MeasureNumberingRepetition", "1", "Transcription/MeasureNumberingRepetition",
     kFlag},
    {"Transcription", "MeasureRepeatOtherParallel", "1", "Transcription/MeasureRepeatOtherParallel",
     kFlag},
    {"Transcription", "MeasureRepetition", "0", "Transcription/MeasureRepetition", kText},
    {"Transcription", "MeasureRepetitionNum", "1", "Transcription/MeasureRepetitionNum", kText},
    {"Instruments", "OctaveShiftHandling", "0", "Instruments/OctaveShiftHandling", kText},
    {"Instruments", "HarpPedals", "0", "Instruments/HarpPedals", kText},
    {"Instruments", "WindBrassPlusAsStopped", "1", "Instruments/WindBrassPlusAsStopped", kFlag},
    {"Instruments", "StringPlusAsLefthandpizzicato", "1",
     "Instruments/StringPlusAsLefthandpizzicato", kFlag},
    {"Instruments", "StringStoppedAsLefthandpizzicato", "1",
     "Instruments/StringStoppedAsLefthandpizzicato", kFlag},
    {"Instruments", "PluckPIMAText", "1", "Instruments/PluckPIMAText", kFlag},
    {"Instruments", "PluckClafOctaveChange", "1", "Instruments/PluckClafOctaveChange", kFlag},
    {"TextDirection", "ProcessDic", "1", "TextDirection/ProcessDic", kText},
    {"TextDirection", "WordDic", "WordsDictionary.xml", "TextDirection/WordDic", kText},
    {"TextDirection", "Instrument", "Instruments.xml", "TextDirection/Instrument", kText},
    {"SignOrder", "Order", "", "SignOrder/Order", kText},
};

// The sign order a profile of kMusicProfileVersion carries, as one list.
constexpr const char *kSignOrder
    = "coda,segno,pedal,words,dynamics,other-dynamics,wedge,other-direction,tuplet,arpe"
      "ggiate,fret,plop,scoop,hammeron,pulloff,up-bow,down-bow,stopped,lefthandpizzicat"
      "o,grace,cue,string,accidental-mark,trill-mark,mordent,inverted-mordent,turn,inve"
      "rted-turn,delayed-turn,delayed-inverted-turn,schleifer,shake,wavy-line,staccato,"
      "spiccato,staccatissimo,stress,unstress,detached-legato,accent,strong-accent,soft"
      "-accent,tenuto,range,harmonic-artificial,notehead,accidental,octave,cautionary,t"
      "ype,interval,dot,fingering,harmonic-natural,pluck,thumb-position,open-string,sna"
      "p-pizzicato,falloff,doit,slur,tied,elision,arpeggio,glissando,slide,tremolo,caes"
      "ura,figured-bass,fermata,breath-mark,wavy-line-stop";

QString Text(const char *text)
{
    return QString::fromUtf8(text);
}

void WriteEntries(const TIniFile &ini, TXMLConfig &store, const TScalarEntry *first,
                  const TScalarEntry *last)
{
    for (const TScalarEntry *entry = first; entry != last; ++entry) {
        const QString value
            = ini.ReadString(Text(entry->Section), Text(entry->Key), Text(entry->Default));
        store.SetValue(Text(entry->Path), entry->As == kFlag ? IniFlagToBoolText(value) : value);
    }
}

// One path step from a legacy name: itself when it is an XML name, else escaped.
QString Step(const QString &name)
{
    return IsValidXmlName(name) ? name : EncodeXmlName(name);
}

// A list value: "`" stands for "'", "~" for a double quote; the first part is skipped.
QStringList ListParts(const QString &value)
{
    QString text = value;
    text.replace(QLatin1Char('`'), QLatin1Char('\''));
    text.replace(QLatin1Char('~'), QLatin1Char('"'));
    QStringList parts = text.split(QLatin1Char(','));
    if (!parts.isEmpty()) {
        parts.removeFirst();
    }
    return parts;
}

// Writes the parts to "<prefix>/<field>" for as many fields as there are parts; extra parts
// have no field and are dropped.
void WriteParts(TXMLConfig &store, const QString &prefix, const QStringList &parts,
                const QStringList &fields)
{
    const qsizetype count = std::min(parts.size(), fields.size());
    for (qsizetype index = 0; index < count; ++index) {
        store.SetValue(prefix + QLatin1Char('/') + fields.at(index), parts.at(index));
    }
}

QString TextStyleName(const QString &key)
{
    if (key == QLatin1String("Transcriber note")) {
        return QStringLiteral("TranscriberNote");
    }
    for (int number = 1; number <= 5; ++number) {
        if (key == QStringLiteral("Transcriber-defined %1").arg(number)) {
            return QStringLiteral("TranscriberDefined%1").arg(number);
        }
    }
    QString name = key;
    name.remove(QLatin1Char(' '));
    return name;
}

void WriteLists(const TIniFile &ini, TXMLConfig &store)
{
    const QStringList fontFields{QStringLiteral("Letter"), QStringLiteral("Word"),
                                 QStringLiteral("Phrase"), QStringLiteral("Symbol"),
                                 QStringLiteral("ShowSymbol")};
    for (const QString &key :
         {QStringLiteral("Bold"), QStringLiteral("Italic"), QStringLiteral("Underline")}) {
        WriteParts(store, QStringLiteral("FontSymbols/") + key,
                   ListParts(ini.ReadString(QStringLiteral("FontStyle"), key)), fontFields);
    }

    const QStringList styleFields{QStringLiteral("FirstLine"),   QStringLiteral("ListIndent"),
                                  QStringLiteral("LeftIndent"),  QStringLiteral("RightIndent"),
                                  QStringLiteral("LineBefore"),  QStringLiteral("LineAfter"),
                                  QStringLiteral("BeginSymbol"), QStringLiteral("EndSymbol")};
    const QString textStyle = QStringLiteral("TextStyle");
    for (const QString &key : ini.Keys(textStyle)) {
        WriteParts(store, QStringLiteral("TextStyles/") + Step(TextStyleName(key)),
                   ListParts(ini.ReadString(textStyle, key)), styleFields);
    }

    const QString languageStyle = QStringLiteral("LanguageStyle");
    QString previousGroup;
    int grade = 0;
    bool first = true;
    for (const QString &key : ini.Keys(languageStyle)) {
        const qsizetype bar = key.indexOf(QLatin1Char('|'));
        const QString group = bar < 0 ? key : key.left(bar);
        const QString gradeName = bar < 0 ? QString() : key.mid(bar + 1);
        QStringList parts = ini.ReadString(languageStyle, key).split(QLatin1Char(','));
        while (parts.size() < 5) {
            parts.append(QString());
        }
        const qsizetype underscore = group.lastIndexOf(QLatin1Char('_'));
        const QString code = Step(underscore < 0 ? group : group.mid(underscore + 1));
        grade = (first || group != previousGroup) ? 1 : grade + 1;
        first = false;
        previousGroup = group;
        const QString tablePath = QStringLiteral("BrailleTables/") + code;
        if (grade == 1) {
            store.SetValue(tablePath, group);
        }
        const QString g = tablePath + QStringLiteral("/Grade%1").arg(grade);
        store.SetValue(g, gradeName);
        store.SetValue(g + QStringLiteral("/Checked"), parts.at(0) == QLatin1String("6"));
        store.SetValue(g + QStringLiteral("/Color"), parts.at(1));
        store.SetValue(g + QStringLiteral("/StartSymbol"), parts.at(2));
        store.SetValue(g + QStringLiteral("/StopSymbol"), parts.at(3));
        store.SetValue(g + QStringLiteral("/FileName"), parts.at(4));
    }
}

// Moves the INI file to a free ".bak" name and loads it from there; the target is loaded
// first, so nothing is moved when it cannot be read. False when the import cannot run.
bool OpenImport(const QString &iniFile, const QString &target, TIniFile &ini, TXMLConfig &store)
{
    store.SetAutoIndent(true);
    if (!store.LoadFromFile(target)) {
        qCWarning(lcApp).noquote() << "legacy import skipped:" << store.Error();
        return false;
    }
    const QString backup = FreeBackupName(iniFile);
    if (!QFile::rename(iniFile, backup)) {
        qCWarning(lcApp).noquote() << "legacy file not moved, so not imported:" << iniFile;
        return false;
    }
    ini.Load(backup);
    return true;
}

bool CloseImport(TXMLConfig &store)
{
    if (!store.SaveToFile()) {
        qCWarning(lcApp).noquote() << "legacy import not saved:" << store.Error();
        return false;
    }
    return true;
}

} // namespace

QString IniFlagToBoolText(const QString &text)
{
    return text == QLatin1String("0") ? QStringLiteral("False") : QStringLiteral("True");
}

QString FreeBackupName(const QString &file)
{
    QString name = file + QStringLiteral(".bak");
    for (int number = 1; QFileInfo::exists(name); ++number) {
        name = QStringLiteral("%1.%2.bak").arg(file).arg(number);
    }
    return name;
}

bool MigrateIniConfig(const QString &iniFile, const QString &settingsFile, const QString &userName)
{
    TIniFile ini;
    TXMLConfig store;
    if (!OpenImport(iniFile, settingsFile, ini, store)) {
        return false;
    }
    WriteEntries(ini, store, std::begin(kSettingsEntries), std::end(kSettingsEntries));
    for (int number = 0; number <= 4; ++number) {
        const QString key = QStringLiteral("File%1").arg(number);
        const QString value = ini.ReadString(QStringLiteral("RecentFiles"), key);
        if (!value.isEmpty()) {
            store.SetValue(QStringLiteral("RecentFiles/") + key, value);
        }
    }
    for (const QString &key : {QStringLiteral("LastFolder"), QStringLiteral("PicFolder"),
                               QStringLiteral("MusicFolder")}) {
        store.SetValue(QStringLiteral("RecentFolders/") + key,
                       ini.ReadString(QStringLiteral("RecentFolders"), key));
    }
    WriteEntries(ini, store, std::begin(kMathEntries), std::end(kMathEntries));
    // The profile keeps its folder and takes the user's own name.
    const QString profile
        = ini.ReadString(QStringLiteral("MusicXML"), QStringLiteral("MusicXMLProfile"),
                         QStringLiteral("Default.prf"));
    const qsizetype slash
        = std::max(profile.lastIndexOf(QLatin1Char('\\')), profile.lastIndexOf(QLatin1Char('/')));
    store.SetValue(QStringLiteral("MusicOptions/Profile"),
                   profile.left(slash + 1) + userName + QStringLiteral("_Music.profile"));
    WriteEntries(ini, store, std::begin(kMusicOptionEntries), std::end(kMusicOptionEntries));
    WriteLists(ini, store);
    return CloseImport(store);
}

bool MigrateMathIni(const QString &iniFile, const QString &favouritesFile)
{
    TIniFile ini;
    TXMLConfig store;
    if (!OpenImport(iniFile, favouritesFile, ini, store)) {
        return false;
    }
    const QString recent = QStringLiteral("RecentUse");
    for (const QString &key : ini.Keys(recent)) {
        const QString value = ini.ReadString(recent, key);
        if (value.isEmpty()) {
            continue;
        }
        QString name = key;
        name.remove(QLatin1Char(' '));
        const QString path = recent + QLatin1Char('/') + Step(name);
        store.SetAttribute(path, QStringLiteral("name"), key);
        store.SetAttribute(path, QStringLiteral("value"), value);
    }
    const QStringList sections = ini.Sections();
    for (qsizetype index = 1; index < sections.size(); ++index) {
        const QString &section = sections.at(index);
        for (const QString &key : ini.Keys(section)) {
            const QString value = ini.ReadString(section, key);
            if (!value.isEmpty()) {
                store.SetValue(Step(section) + QLatin1Char('/') + Step(key), value);
            }
        }
    }
    return CloseImport(store);
}

bool MigrateMusicPrf(const QString &prfFile, const QString &profileFile)
{
    TIniFile ini;
    TXMLConfig store;
    if (!OpenImport(prfFile, profileFile, ini, store)) {
        return false;
    }
    WriteEntries(ini, store, std::begin(kMusicProfileEntries), std::end(kMusicProfileEntries));
    return CloseImport(store);
}

bool UpgradeMusicProfile(const QString &profileFile)
{
    if (!QFileInfo(profileFile).isFile()) {
        return false;
    }
    TXMLConfig store;
    if (!store.LoadFromFile(profileFile)) {
        qCWarning(lcApp).noquote() << "music profile not upgraded:" << store.Error();
        return false;
    }
    // Compared as text, by character codes, as the profile has always stored it.
    if (store.GetValue(QStringLiteral("Version"), QString()) >= kMusicProfileVersion) {
        return true;
    }
    store.SetValue(QStringLiteral("Version"), QString(kMusicProfileVersion));
    store.SetValue(QStringLiteral("SignOrder/Order"), QString::fromLatin1(kSignOrder));
    if (!store.SaveToFile()) {
        qCWarning(lcApp).noquote() << "music profile not upgraded:" << store.Error();
        return false;
    }
    return true;
}
