#include "app/edit/DateTimeFormats.h"

#include "app/edit/DlgInsDateTime.h"
#include "common/QtPrinters.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Thursday, 5 March 2026, 14:07, in United States English ("/" and ":" as separators).
const QDateTime kWhen(QDate(2026, 3, 5), QTime(14, 7));
const QLocale kLocale(QLocale::English, QLocale::UnitedStates);

struct FormatCase
{
    const char *name;
    const char *format;
    const char *expected;
};

class DateTimeFormat : public testing::TestWithParam<FormatCase>
{
};

} // namespace

TEST_P(DateTimeFormat, WritesTheDateOrTimeInTheFormatLetters)
{
    const FormatCase &c = GetParam();
    EXPECT_EQ(TDateTimeChoices::Format(QString::fromLatin1(c.format), kWhen, kLocale),
              QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, DateTimeFormat,
    testing::Values(FormatCase{"shortDayAndMonth", "d/m/yy", "5/3/26"},
                    FormatCase{"twoDigitsEach", "dd/mm/yyyy", "05/03/2026"},
                    FormatCase{"yearFirst", "yy-mm-dd", "26-03-05"},
                    FormatCase{"shortMonthName", "mmm dd, yy", "Mar 05, 26"},
                    FormatCase{"longMonthName", "mmmm d", "March 5"},
                    FormatCase{"longWeekday", "dddd, dd mmmm yyyy", "Thursday, 05 March 2026"},
                    FormatCase{"shortWeekday", "ddd", "Thu"},
                    FormatCase{"minutesAfterTheHour", "hh:mm", "14:07"},
                    FormatCase{"twelveHourClock", "h:mm am/pm", "2:07 pm"},
                    FormatCase{"twelveHourTwoDigits", "hh:mm am/pm", "02:07 pm"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DateTimeChoices, ALocaleWithoutANumericDateFormatSeparatesWithASlash)
{
    // The C locale writes short dates as "d MMM yyyy".
    EXPECT_EQ(TDateTimeChoices::Format(QStringLiteral("dd/mm/yy"), kWhen, QLocale::c()),
              QStringLiteral("05/03/26"));
}

TEST(DateTimeChoices, OffersEveryFormatAndJoinsDateAndTime)
{
    const TDateTimeChoices choices(kWhen, kLocale);
    ASSERT_EQ(choices.Dates().size(), 13);
    ASSERT_EQ(choices.Times().size(), 3);
    const int isoDate = int(TDateTimeChoices::DateFormats().indexOf(QStringLiteral("yyyy-mm-dd")));
    EXPECT_EQ(choices.TextFor(TDateTimeChoices::mrDateAndTime, isoDate, 0),
              QStringLiteral("2026-03-05, 14:07"));
    EXPECT_EQ(choices.TextFor(TDateTimeChoices::mrTime, isoDate, 1), QStringLiteral("2:07 pm"));
    EXPECT_TRUE(choices.TextFor(TDateTimeChoices::mrClose, 0, 0).isEmpty());
    EXPECT_TRUE(choices.TextFor(0, 0, 0).isEmpty()) << "Esc";
}

TEST(InsDateTimeDialog, ButtonsEndWithTheirResultAndCloseInsertsNothing)
{
    TfrmInsDateTime dialog(nullptr, kWhen);
    dialog.lstDate->setCurrentRow(5);
    dialog.btnInsDate->click();
    EXPECT_EQ(dialog.result(), TDateTimeChoices::mrDate);
    EXPECT_EQ(dialog.Text(), QStringLiteral("2026-03-05"));
    dialog.btnClose->click();
    EXPECT_TRUE(dialog.Text().isEmpty());
    // A double click in the time list inserts the time.
    dialog.lstTime->setCurrentRow(0);
    emit dialog.lstTime->itemDoubleClicked(dialog.lstTime->item(0));
    EXPECT_EQ(dialog.result(), TDateTimeChoices::mrTime);
}
