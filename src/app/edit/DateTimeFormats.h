#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

// What the date/time dialog offers and inserts. The formats are written in the program's
// format letters: d day, dd two-digit day, ddd short and dddd long weekday name, m month, mm
// two-digit month, mmm short and mmmm long month name, yy and yyyy year, h and hh hour, mm
// after an hour the minute, am/pm the 12-hour clock with "am" or "pm"; "/" and ":" stand for
// the locale's date and time separators. Plain logic: no widgets.
class TDateTimeChoices
{
public:
    // The results of the dialog, which say what is inserted.
    static constexpr int mrDate = 1;
    static constexpr int mrTime = 6;
    static constexpr int mrDateAndTime = 14;
    static constexpr int mrClose = 8;

    static const QStringList &DateFormats();
    static const QStringList &TimeFormats();

    // `when` in `format`, with the names and separators of `locale`.
    static QString Format(const QString &format, const QDateTime &when, const QLocale &locale);

    // The lists' entries: every format applied to `when`.
    explicit TDateTimeChoices(const QDateTime &when, const QLocale &locale = QLocale());
    const QStringList &Dates() const { return fDates; }
    const QStringList &Times() const { return fTimes; }

    // The text a dialog result inserts with the chosen entries; empty for any other result.
    QString TextFor(int result, int dateIndex, int timeIndex) const;

private:
    QStringList fDates;
    QStringList fTimes;
};
