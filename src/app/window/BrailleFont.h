#pragma once

#include <QString>
#include <QStringList>

// The program's private Braille screen font ("TVBraille 6 dots"): loaded for this process only,
// and released when the object goes (the main window holds it for its lifetime).
class TBrailleScreenFont
{
public:
    TBrailleScreenFont() = default;
    ~TBrailleScreenFont();
    TBrailleScreenFont(const TBrailleScreenFont &) = delete;
    TBrailleScreenFont &operator=(const TBrailleScreenFont &) = delete;

    // The shipped font file: fonts/TVBraille6.ttf in the program folder.
    static QString DefaultFileName();

    // Loads the font file; releases one loaded before. False when the file is missing or
    // holds no font; Error() then names the file.
    bool Load(const QString &fileName = DefaultFileName());
    // Removes the font from the process; nothing when none is loaded.
    void Release();

    bool IsLoaded() const { return fId >= 0; }
    // The families the loaded file adds; empty when none is loaded.
    QStringList Families() const;
    const QString &Error() const { return fError; }

private:
    int fId = -1;
    QString fError;
};
