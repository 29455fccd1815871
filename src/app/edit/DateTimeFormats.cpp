#include "app/edit/DateTimeFormats.h"

namespace {

// The first separator of the locale's short date format ("/" in "M/d/yy"); "/" for a
// format that writes the month as a word between blanks ("d MMM yyyy").
QString DateSeparator(const QLocale &locale)
{
    for (const QChar c : locale.dateFormat(QLocale::ShortFormat)) {
        if (!c.isLetter() && c != u'\'' && !c.isSpace()) {
            return QString(c);
        }
    }
    return QStringLiteral("/");
}

QString TimeSeparator(const QLocale &locale)
{
    for (const QChar c : locale.timeFormat(QLocale::ShortFormat)) {
        if (!c.isLetter() && c != u'\'' && !c.isSpace()) {
            return QString(c);
        }
    }
    return QStringLiteral(":");
}

int RunLength(const QString &format, int at)
{
    const QChar c = format.at(at).toLower();
    int n = at;
    while (n < format.size() && format.at(n).toLower() == c) {
        ++n;
    }
    return n - at;
}

QString TwoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

const QStringList &TDateTimeChoices::DateFormats()
{
    static const QStringList formats{QStringLiteral("d/m/yy"),
                                     QStringLiteral("d/m/yyyy"),
                                     QStringLiteral("dd/mm/yy"),
                                     QStringLiteral("dd/mm/yyyy"),
                                     QStringLiteral("yy-mm-dd"),
                                     QStringLiteral("yyyy-mm-dd"),
                                     QStringLiteral("mmm dd, yy"),
                                     QStringLiteral("mmm d"),
                                     QStringLiteral("mmmm dd, yyyy"),
                                     QStringLiteral("mmmm d"),
                                     QStringLiteral("dddd, dd mmmm yyyy"),
                                     QStringLiteral("ddd"),
                                     QStringLiteral("dddd")};
    return formats;
}

const QStringList &TDateTimeChoices::TimeFormats()
{
    static const QStringList formats{QStringLiteral("hh:mm"), QStringLiteral("h:mm am/pm"),
                                     QStringLiteral("hh:mm am/pm")};
    return formats;
}

QString TDateTimeChoices::Format(const QString &format, const QDateTime &when,
                                 const QLocale &locale)
{
    const QDate date = when.date();
    const QTime time = when.time();
    const bool twelveHours = format.contains(QLatin1String("am/pm"), Qt::CaseInsensitive);
    QString out;
    bool afterHour = false; // "m" right after an hour is the minute
    for (int i = 0; i < format.size();) {
        if (format.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            out += time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            i += 5;
            continue;
        }
        const QChar c = format.at(i).toLower();
        const int n = RunLength(format, i);
        if (c == u'd') {
            out += n == 1   ? QString::number(date.day())
                   : n == 2 ? TwoDigits(date.day())
                   : n == 3 ? locale.dayName(date.dayOfWeek(), QLocale::ShortFormat)
                            : locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
        } else if (c == u'm' && afterHour) {
            out += n == 1 ? QString::number(time.minute()) : TwoDigits(time.minute());
            afterHour = false;
        } else if (c == u'm') {
            out += n == 1   ? QString::number(date.month())
                   : n == 2 ? TwoDigits(date.month())
                   : n == 3 ? locale.monthName(date.month(), QLocale::ShortFormat)
                            : locale.monthName(date.month(), QLocale::LongFormat);
        } else if (c == u'y') {
            out += n <= 2 ? TwoDigits(date.year() % 100) : QString::number(date.year());
        } else if (c == u'h') {
            int hour = time.hour();
            if (twelveHours) {
                hour = hour % 12 == 0 ? 12 : hour % 12;
            }
            out += n == 1 ? QString::number(hour) : TwoDigits(hour);
            afterHour = true;
        } else if (c == u'/') {
            out += DateSeparator(locale);
        } else if (c == u':') {
            out += TimeSeparator(locale);
        } else {
            out += format.mid(i, n);
        }
        i += n;
    }
    return out;
}

TDateTimeChoices::TDateTimeChoices(const QDateTime &when, const QLocale &locale)
{
    for (const QString &format : DateFormats()) {
        fDates.append(Format(format, when, locale));
    }
    for (const QString &format : TimeFormats()) {
        fTimes.append(Format(format, when, locale));
    }
}

QString TDateTimeChoices::TextFor(int result, int dateIndex, int timeIndex) const
{
    const QString date = fDates.value(dateIndex);
    const QString time = fTimes.value(timeIndex);
    switch (result) {
    case mrDate:
        return date;
    case mrTime:
        return time;
    case mrDateAndTime:
        return QStringLiteral("%1, %2").arg(date, time);
    default:
        return QString();
    }
}
