#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// What a transcriber edits in a score before it is transcribed into music Braille: titles,
// creators, printed parts, and per part its names, instrument family, Braille names of the
// part, its staves and instrument changes, lyric tables and new print pages. Read from the
// MusicXML (score-partwise) of a music item and written back into the same text, where the
// program's Braille elements travel with the score to the music library. Plain classes: no
// widgets, no files.

// Text that was UTF-8 read as Windows-1252: when its characters, taken as Windows-1252 bytes,
// are valid UTF-8 holding at least one multi-byte sequence, those bytes decoded as UTF-8;
// otherwise the text unchanged.
QString RepairUTF8Text(const QString &text);

// The instrument families the part's instrument-type element takes; stored values, not texts
// of the user interface.
QStringList InstrumentTypes();

// Numbers of measures and lyrics are kept as written: MusicXML numbers measures with tokens
// such as "X1" or "2a", and a reader that insisted on integers would stop on them.

struct TStaffInfo
{
    QString MeasureNumber; // the measure's number attribute as written
    int MeasureIndex = 0;  // the measure's place in the part, from 0: orders "X1" and "2a"
    int StaffNumber = 1;
    QString StaffName; // display label built by the reader
    QString BrailleName;
    QString MultiNaming; // "auto" or "off"
    QString Interval;    // "auto", "up" or "down"
    bool Visible = true;
};

struct TInstrumentInfo
{
    QString MeasureNumber; // the measure's number attribute as written
    QString Info;          // what the score shows at the change
    QString BrailleName;
    QString BrailleAbbr;
};

struct TLyricInfo
{
    QString LyricNumber;  // the lyric's number as written; "1" when it has none
    QString BrailleTable; // file name of a liblouis table, no folder
};

struct TPagingMeasure
{
    QString MeasureName;   // display label
    QString MeasureNumber; // the measure's number attribute as written
    int PageNumber = 0;    // the print page to restart from; 0 = no new page
    int Tag = 0;           // 1 while a save has written this entry
};

// An owning list of one kind of entry.
template <typename T> class TInfoList
{
public:
    // Appends an empty entry and returns it; the reference holds until the next Add.
    T &Add()
    {
        fItems.append(T());
        return fItems.last();
    }
    void Clear() { fItems.clear(); }
    int Count() const { return int(fItems.size()); }
    T &Items(int index) { return fItems[index]; }
    const T &Items(int index) const { return fItems[index]; }
    auto begin() { return fItems.begin(); }
    auto end() { return fItems.end(); }
    auto begin() const { return fItems.begin(); }
    auto end() const { return fItems.end(); }

protected:
    QList<T> fItems;
};

class TStaffInfos : public TInfoList<TStaffInfo>
{
public:
    // The first entry of that measure and staff; -1 when there is none.
    int FindStaffNumber(const QString &measure, int staff) const;
    // Orders by measure (its place in the part), then by staff number.
    void Sort();
};

class TInstrumentInfos : public TInfoList<TInstrumentInfo>
{
};

class TLyricInfos : public TInfoList<TLyricInfo>
{
public:
    // The first line with that number; -1 when there is none.
    int SearchByNumber(const QString &number) const;
};

class TPagingMeasures : public TInfoList<TPagingMeasure>
{
public:
    // The first entry of that measure whose Tag is 0; -1 when there is none.
    int SearchByNumber(const QString &number) const;
};

// One score-part of the score, as the score information lists it.
struct TPartEntry
{
    QString Id;
    QString Name; // "Unnamed" (localized) when the part has none
    bool Print = true;

    QString Caption() const { return Id + QStringLiteral(": ") + Name; }
};

// The score level of a score: titles, creators and the printed parts.
class TScoreInfo
{
public:
    // Reads the score level of MusicXML in UTF-8. Never fails: what cannot be read stays empty.
    void LoadXML(const QByteArray &utf8);
    // Writes the six fields and the print flag of every score-part (printParts: "yes" or
    // "no" per score-part in document order) into the MusicXML. A text without
    // score-partwise comes back unchanged. False, with `result` untouched and Error() set,
    // when the text is no well-formed XML.
    bool SaveXML(const QByteArray &utf8, const QStringList &printParts, QByteArray &result);
    const QString &Error() const { return fError; }

    bool Modified = false; // set by the dialog; false after LoadXML and SaveXML
    QString Title;
    QString Subtitle;
    QString Composer;
    QString Arranger;
    QString Lyricist;
    QString Copyright;
    QList<TPartEntry> PartNames;

private:
    QString fError;
};

// One part of the score: its names, instrument family, staves, instrument changes, lyric
// lines and new print pages.
class TPartInfo
{
public:
    void Clear();
    // Reads the part with the id `partId` from MusicXML. Reading goes on over numbers that
    // are not integers; a text that is no well-formed XML keeps what was read before the fault.
    void LoadXML(const QString &xml, const QString &partId);
    // Writes the part's fields into the MusicXML (UTF-8 out). A text without score-partwise
    // comes back unchanged. False, with `result` untouched and Error() set, when the text is
    // no well-formed XML. Modified stays as it was.
    bool SaveXML(const QString &xml, QByteArray &result);
    const QString &Error() const { return fError; }

    bool Modified = false;
    bool PrintPart = true;
    QString PartID;
    QString PartName;
    QString PartAbbr;
    QString BrailleName;
    QString BrailleAbbr;
    QString InstrumentType;
    TPagingMeasures PagingMeasures;
    TStaffInfos Staffs;
    TInstrumentInfos Instruments;
    TLyricInfos Lyrics;

private:
    QString fError;
};

// The selected parts as ranges ("1-3,5,7-8") from the ticks of the part list, entry 1 first.
// A run that reaches the last entry is always written as a range.
QString GetSelectedPartsText(const QList<bool> &ticks);
// The ticks for `count` parts from ranges typed as "1-3,5": pieces split at commas, a range
// given backwards is swapped, numbers outside 1..count are ignored.
QList<bool> SetSelectedPartsText(const QString &text, int count);
