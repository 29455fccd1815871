#pragma once

#include <QHash>
#include <QList>
#include <QString>

// One option the music library knows: the key a transcription profile stores it under, the
// library's option name, its default, and whether it is text (else a decimal number).
struct TMusicOptionInfo
{
    const char *ProfileKey;
    const char *Name;
    const char *Default;
    bool IsText;
};

// The 181 options of a transcription profile, in the order they are passed to the library.
const QList<TMusicOptionInfo> &MusicOptionTable();

// The options of the library: every option of MusicOptionTable at its default, plus the ones a
// caller adds for one translation (table folder, literary table, line width). Set() takes the
// library's option text, pairs "name=value" joined by ";"; a pair it names replaces only that
// value. Plain data: copy it into a translation.
class TMusicOptionSet
{
public:
    TMusicOptionSet();

    // Applies the pairs of an option text (UTF-8 already decoded); unknown names are kept too.
    void Set(const QString &options);
    QString Text(const QString &name) const { return fValues.value(name); }
    // The value as a number; `def` when it is missing or not a number.
    int Number(const QString &name, int def = 0) const;
    bool Flag(const QString &name) const { return Number(name, 0) != 0; }
    int Count() const { return int(fValues.size()); }

    // Whether an option changes the Braille this library writes when the score holds what it
    // names. The others are accepted and kept without effect; Unhonoured() says why, by name.
    static bool Honoured(const QString &name);
    static const QHash<QString, QString> &Unhonoured();

private:
    QHash<QString, QString> fValues;
};
