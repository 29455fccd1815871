#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// A music transcription profile as plain values: every key the music option pages edit, with
// its type and read default, read from and written into a profile file. No widgets.

enum class TProfileValueKind { Text, Integer, Boolean };

// One key of a profile: its path in the file, its type and read default, and the control of
// the music pages that edits it (with the item, for the lists of check boxes).
struct TMusicProfileKey
{
    QString Key;            // "Format/DefaultFormat"
    TProfileValueKind Kind; // how it is stored
    QVariant Default;       // QString, int or bool
    QString Control;        // object name of the editing control
    int Item = -1;          // item of a check-box list or text kind; -1 for a control of its own
};

// The keys in the order they are written (new elements are appended in that order).
const QList<TMusicProfileKey> &MusicProfileKeys();

// The eleven kinds of score text whose layout a profile holds, in list order.
constexpr int kTextKindCount = 11;
QString TextKindName(int kind); // "Title", "Movement", ... "SysText"

// The layout of one kind of score text: 0 centre, 1 left, 2 right, 3 custom, and the cell
// positions of the first and the remaining lines for the custom alignment.
struct TObjectAlign
{
    int Alignment = 0;
    int FirstLine = 6;
    int RemLines = 6;
    friend bool operator==(const TObjectAlign &, const TObjectAlign &) = default;
};

// The values of all keys. Starts at the read defaults.
class TMusicProfile
{
public:
    TMusicProfile();

    // Reads every key of the file; a missing element or an unreadable value gives the key's
    // default. False when the file is missing or no well-formed XML: the values stay as they
    // were and Error() says why.
    bool LoadFrom(const QString &fileName);
    // Writes every key into a copy of `baseFile` (so that keys this class does not know, such
    // as "Version", keep their values) and saves it as `fileName`. False, with no file
    // changed, when the base cannot be read or the file cannot be written.
    bool SaveTo(const QString &fileName, const QString &baseFile);

    const QString &Error() const { return fError; }

    QString Text(const QString &key) const;
    int Integer(const QString &key) const;
    bool Boolean(const QString &key) const;
    void SetText(const QString &key, const QString &value);
    void SetInteger(const QString &key, int value);
    void SetBoolean(const QString &key, bool value);

    TObjectAlign Align(int kind) const;
    void SetAlign(int kind, const TObjectAlign &align);

private:
    int IndexOf(const QString &key) const;

    QList<QVariant> fValues; // by key index
    QString fError;
};

// The profile's one-line description without the rest of it; empty when it has none or the
// file cannot be read.
QString ReadProfileDescription(const QString &fileName, QString *error = nullptr);

// Sign order: names joined by commas; a name holding a blank, a comma or a double quote is
// quoted with inner quotes doubled. On reading, blanks outside quotes also separate names.
QStringList CommaTextToList(const QString &text);
QString ListToCommaText(const QStringList &names);

// Line order: one digit per line kind, the top line first. A character that is no digit
// counts as 0.
QList<int> OrderTextToKinds(const QString &text);
QString KindsToOrderText(const QList<int> &kinds);

// The navigation language files "<programFolder>/Yaml/*.yaml", each as "file:language" with
// the language named by "Rules/Languages/LangCodes.txt" for the file's code (the part after
// the first "."), or "file:" when the code is not listed.
QStringList ListMusicTextLanguages(const QString &programFolder);

// A profile name that can only name a file inside the profile folder: not empty, no "/" or
// "\", not starting with ".".
bool MusicProfileNameAccepted(const QString &name);
