#include "translation/MusicBraille.h"

#include "common/QtPrinters.h"
#include "common/TestPaths.h"
#include "platform/musiclib/MusicLibrary.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "translation/BrailleConverter.h"
#include "translation/DocMarkers.h"
#include "translation/TranslationTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// A music library that answers from a script: the statuses and progress values of the polls
// in turn, the result, and a record of the options and buffers it was handed.
class TScriptedMusicLibrary : public IMusicLibrary
{
public:
    int StartResult = 0;
    QList<int> Statuses; // one per status call; the last repeats
    QList<int> Progress; // one per progress call; the last repeats
    QByteArray Result;
    QStringList Options;
    QList<int> FetchLengths;
    QByteArray Part;
    int Frees = 0;

    int tv_mxl_translate_text(const char *, int, const char *part) override
    {
        Part = part;
        return StartResult;
    }
    int tv_mxl_translate_status() override { return Next(Statuses, fStatus); }
    int tv_mxl_translate_progress() override { return Next(Progress, fProgress); }
    int tv_mxl_get_translated_text(char *buffer, int start, int length) override
    {
        FetchLengths.append(length);
        const int count = qMin(length, int(Result.size()) - start);
        std::memcpy(buffer, Result.constData() + start, size_t(qMax(0, count)));
        return count;
    }
    int tv_mxl_options(const char *options) override
    {
        Options.append(QString::fromUtf8(options));
        return 0;
    }
    int tv_mxl_get_version(char *buffer, int capacity) override
    {
        const char version[] = "V 1.0.0";
        const int length = qMin(int(sizeof version) - 1, capacity - 1);
        std::memcpy(buffer, version, size_t(length));
        buffer[length] = '\0';
        return length;
    }
    void tv_mxl_free() override { ++Frees; }
    int tv_mxl_translate_wfile_to_wfile(const char16_t *, const char *, const char16_t *) override
    {
        return StartResult;
    }
    int tv_mxl_translate_wfile(const char16_t *, const char *) override { return StartResult; }

    // A finished translation of `text`.
    void Finish(const QString &text)
    {
        Result = text.toUtf8();
        Statuses = {int(Result.size())};
    }

private:
    static int Next(const QList<int> &values, int &index)
    {
        if (values.isEmpty()) {
            return 0;
        }
        const int value = values.at(qMin(index, int(values.size()) - 1));
        ++index;
        return value;
    }
    int fStatus = 0;
    int fProgress = 0;
};

class MusicBrailleTest : public testing::Test
{
protected:
    MusicBrailleTest()
        : fMusic(fLibrary)
    {
        fMusic.SetOnPoll([] {});
    }

    TScriptedMusicLibrary fLibrary;
    TMusicBraille fMusic;
};

TEST_F(MusicBrailleTest, ReportsProgressOnlyWhenItMovedMoreThanTwentyPoints)
{
    fLibrary.Statuses = {-1, -1, -1, -1, -1, 3};
    fLibrary.Progress = {10, 25, 40, 70, 95};
    fLibrary.Result = "\xe2\xa0\x81"; // one cell
    QList<int> reports;
    fMusic.SetOnTranslating([&](QObject *, const QString &, int completed, int total) {
        reports.append(completed);
        EXPECT_EQ(total, 100);
    });
    EXPECT_EQ(fMusic.TextTranslate("<score/>", true, QStringLiteral("all")), QStringLiteral("⠁"));
    EXPECT_EQ(reports, (QList<int>{0, 25, 70, 95, 100}));
    // The buffer is sized from the reported length.
    EXPECT_EQ(fLibrary.FetchLengths, QList<int>{3});
    EXPECT_EQ(fLibrary.Frees, 1);
    EXPECT_EQ(fLibrary.Part, QByteArray("all"));
}

TEST_F(MusicBrailleTest, FinishedStatusesAndErrors)
{
    fLibrary.Statuses = {0};
    EXPECT_TRUE(fMusic.TextTranslate("<score/>", false, QStringLiteral("all")).isEmpty());
    EXPECT_EQ(fMusic.ErrorCode(), 0);
    EXPECT_EQ(fMusic.Error(), QStringLiteral("OK"));

    fLibrary.Statuses = {-1, -12};
    fLibrary.FetchLengths.clear();
    EXPECT_TRUE(fMusic.TextTranslate("<score/>", false, QStringLiteral("all")).isEmpty());
    EXPECT_EQ(fMusic.ErrorCode(), -12);
    EXPECT_EQ(fMusic.Error(), QStringLiteral("xml parser error"));
    EXPECT_TRUE(fLibrary.FetchLengths.isEmpty());

    fLibrary.StartResult = -13;
    EXPECT_TRUE(fMusic.TextTranslate("<score/>", false, QStringLiteral("P9")).isEmpty());
    EXPECT_EQ(fMusic.Error(), QStringLiteral("part id not found"));
    fMusic.SetOnError([](QObject *, int code) { return QStringLiteral("code %1").arg(code); });
    EXPECT_EQ(fMusic.Error(), QStringLiteral("code -13"));
}

TEST_F(MusicBrailleTest, ATranslationStartedWhileOneRunsReturnsEmptyAndKeepsTheError)
{
    fLibrary.Statuses = {-1, -1, 3};
    fLibrary.Progress = {50};
    fLibrary.Result = "\xe2\xa0\x81";
    fMusic.SetOnTranslating([&](QObject *, const QString &, int completed, int) {
        if (completed == 50) {
            EXPECT_TRUE(fMusic.IsRunning());
            EXPECT_TRUE(fMusic.TextTranslate("<other/>", true, QStringLiteral("all")).isEmpty());
            EXPECT_EQ(fMusic.ErrorCode(), 0);
            fMusic.SetOptions(QStringLiteral("opt_show_slur=0"));
        }
    });
    EXPECT_EQ(fMusic.TextTranslate("<score/>", true, QStringLiteral("all")), QStringLiteral("⠁"));
    // Options passed while running are ignored.
    EXPECT_TRUE(fLibrary.Options.isEmpty());
    EXPECT_EQ(fMusic.Version(), QStringLiteral("V 1.0.0"));
}

TEST_F(MusicBrailleTest, AnEmptyProfilePassesEveryOptionAtItsDefault)
{
    QTemporaryDir folder;
    const QString profile = folder.filePath(QStringLiteral("empty.profile"));
    QFile file(profile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MusicProfile/>\n");
    file.close();
    ASSERT_TRUE(fMusic.LoadOptions(profile));
    QFile golden(FixturePath(QStringLiteral("music-empty-profile-options.txt")));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    ASSERT_EQ(fLibrary.Options.size(), 1);
    EXPECT_EQ(fLibrary.Options.first(), QString::fromUtf8(golden.readAll()).trimmed());
    EXPECT_TRUE(fLibrary.Options.first().contains(QStringLiteral(";opt_page_indicator=5-25;")));

    // An unreadable profile changes nothing.
    EXPECT_FALSE(fMusic.LoadOptions(folder.filePath(QStringLiteral("missing.profile"))));
    EXPECT_EQ(fLibrary.Options.size(), 1);
}

TEST_F(MusicBrailleTest, TheShippedProfileHoldsEveryKeyAtItsDefault)
{
    QTemporaryDir folder;
    const QString empty = folder.filePath(QStringLiteral("empty.profile"));
    QFile file(empty);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MusicProfile/>\n");
    file.close();
    QString shipped
        = TMusicBraille::ProfileOptions(ShippedDataPath(QStringLiteral("Music.profile")));
    const QString defaults = TMusicBraille::ProfileOptions(empty);
    // Only the sign order differs: the shipped profile lists the 72 signs.
    const QString order = QStringLiteral("opt_symbol_order=");
    const qsizetype at = shipped.indexOf(order) + order.size();
    const QString signs = shipped.mid(at, shipped.indexOf(QLatin1Char(';'), at) - at);
    EXPECT_EQ(signs.split(QLatin1Char(',')).size(), 72);
    EXPECT_EQ(signs.size(), 691);
    shipped.remove(at, signs.size());
    EXPECT_EQ(shipped, defaults);
}

class MusicItemTest : public MusicBrailleTest
{
protected:
    void SetUp() override
    {
        SetMusicBraille(&fMusic);
        fSettings.BrailleOptions().CPL = 32;
    }
    void TearDown() override { SetMusicBraille(nullptr); }

    QString WriteProfile(const QString &name, const char *format)
    {
        const QString path = fFolder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("<?xml version=\"1.0\"?>\n<MusicProfile><Format><DefaultFormat "
                              "value=\"")
                   + format + "\"/></Format></MusicProfile>\n");
        return path;
    }

    QTemporaryDir fFolder;
    TSettingsScope fSettings;
};

TEST_F(MusicItemTest, TranslatesWithTheItemsProfileOrTheSettingsOne)
{
    fSettings.Config().MusicOptions().Profile = WriteProfile(QStringLiteral("user.profile"), "1");
    fLibrary.Finish(QStringLiteral("a\r\nb\r\n[EOP]\r\n"));
    TTVBMusicItemInfo item;
    item.ItemText = QStringLiteral("<score-partwise/>");
    EXPECT_EQ(MusicItemToBraille(item, QStringLiteral(".\\tables\\en-us-g2.ctb"), 1),
              QStringLiteral("a\rb\r[EOP]\r"));
    ASSERT_EQ(fLibrary.Options.size(), 2);
    EXPECT_TRUE(fLibrary.Options.at(0).startsWith(QStringLiteral("opt_format_type=1;")));
    // Only the table's file name reaches the library, with the settings' line width.
    EXPECT_EQ(fLibrary.Options.at(1),
              QStringLiteral("table_dir=Tables;braille_table_for_literature_text=en-us-g2.ctb;"
                             "opt_braille_line_width=32;opt_hyphen_folder=HyphenDic"));

    item.Profile = WriteProfile(QStringLiteral("own.profile"), "2");
    fLibrary.Finish(QStringLiteral("c\r\n"));
    MusicItemToBraille(item, QStringLiteral("/usr/share/liblouis/tables/en-ueb-g1.ctb"), 0);
    EXPECT_TRUE(fLibrary.Options.at(2).startsWith(QStringLiteral("opt_format_type=2;")));
    EXPECT_TRUE(fLibrary.Options.at(3).contains(QStringLiteral("=en-ueb-g1.ctb;")));

    // A name that is no table file cannot smuggle options in: the default table is used.
    fSettings.BrailleOptions().DefaultCode = QStringLiteral(".\\tables\\en-us-g1.ctb");
    MusicItemToBraille(item, QStringLiteral("x.ctb;opt_show_slur=0"), 1);
    EXPECT_TRUE(fLibrary.Options.last().startsWith(
        QStringLiteral("table_dir=Tables;braille_table_for_literature_text=en-us-g1.ctb;")));
    EXPECT_FALSE(fLibrary.Options.last().contains(QStringLiteral("opt_show_slur")));

    SetMusicBraille(nullptr);
    EXPECT_TRUE(MusicItemToBraille(item, QString(), 1).isEmpty());
}

// A profile that cannot be read is reported with its path; the library keeps the options it
// had, so only the per-translation options reach it.
TEST_F(MusicItemTest, AnUnreadableProfileIsReportedAndTheOptionsKept)
{
    const QString broken = fFolder.filePath(QStringLiteral("broken.profile"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<MusicProfile><Format>");
    file.close();
    fSettings.Config().MusicOptions().Profile = broken;
    QStringList reported;
    fMusic.SetOnProfileError(
        [&reported](QObject *, const QString &profile) { reported.append(profile); });
    fLibrary.Finish(QStringLiteral("a\r\n"));
    TTVBMusicItemInfo item;
    item.ItemText = QStringLiteral("<score-partwise/>");
    EXPECT_EQ(MusicItemToBraille(item, QStringLiteral("en-us-g2.ctb"), 1), QStringLiteral("a\r"));
    EXPECT_EQ(reported, QStringList{broken});
    EXPECT_EQ(fMusic.ProfileError(), broken);
    ASSERT_EQ(fLibrary.Options.size(), 1);
    EXPECT_TRUE(fLibrary.Options.first().startsWith(QStringLiteral("table_dir=")));

    // A readable profile clears the report.
    fSettings.Config().MusicOptions().Profile = WriteProfile(QStringLiteral("good.profile"), "1");
    MusicItemToBraille(item, QStringLiteral("en-us-g2.ctb"), 1);
    EXPECT_TRUE(fMusic.ProfileError().isEmpty());
    EXPECT_EQ(reported.size(), 1);
}

TEST(MusicProfilePath, RelativePathsResolveFromTheProgramFolderThenTheDataFolder)
{
    QTemporaryDir program;
    QTemporaryDir data;
    ASSERT_TRUE(QDir(data.path()).mkpath(QStringLiteral("MusicProfiles")));
    for (const QString &path : {program.filePath(QStringLiteral("Music.profile")),
                                data.filePath(QStringLiteral("Music.profile")),
                                data.filePath(QStringLiteral("MusicProfiles/Mine.profile"))}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString mine = data.filePath(QStringLiteral("MusicProfiles/Mine.profile"));
    const struct
    {
        QString stored;
        QString expected;
    } cases[] = {
        // The shipped profile beside the program wins over a copy in the data folder.
        {QStringLiteral(".\\Music.profile"), program.filePath(QStringLiteral("Music.profile"))},
        // A profile that only the data folder holds, in the stored backslash form.
        {QStringLiteral("MusicProfiles\\Mine.profile"), mine},
        {mine, mine},
        // Nowhere: the program folder's path, so that the failure names it.
        {QStringLiteral("Gone.profile"), program.filePath(QStringLiteral("Gone.profile"))},
        {QString(), QString()},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ResolveMusicProfile(c.stored, program.path(), data.path()), c.expected)
            << c.stored.toStdString();
    }
}

// The document translator adds a score's Braille after the hidden score item.
class MusicTranslationTest : public MusicItemTest
{
protected:
    void SetUp() override
    {
        MusicItemTest::SetUp();
        UseTestTableFolders();
        fSettings.BrailleOptions().DefaultCode = StoredTable("en-ueb-g1.ctb");
        fSettings.BrailleOptions().DisFile = QStringLiteral("unicode.dis");
        fSettings.BrailleOptions().OutputCode = 1;
    }

    // Items as "text|checkpoint", with "¶" before a paragraph start, "↵" before a new line
    // and "⇟" before a page break.
    QStringList Translate(const QString &braille, bool scoreFirst = true)
    {
        TRVData body = fPrint.Body();
        body.Clear();
        if (!scoreFirst) {
            body.AddText(QStringLiteral("x"), 0, 0);
        }
        TTVBMusicItemInfo score;
        score.Text = QStringLiteral("Air");
        score.ItemText = QStringLiteral("<score-partwise/>");
        body.AddItem(score, 0);
        fLibrary.Finish(braille);
        int caret = 0;
        EXPECT_TRUE(fTranslator.TranslateDoc(fPrint.Body(), fBraille.Body(), caret, cdToBraille))
            << fTranslator.Error().toStdString();
        const TRVData to = fBraille.Body();
        QStringList items;
        for (int i = 0; i < to.ItemCount(); ++i) {
            QString text;
            if (to.PageBreakBefore(i) && to.IsParaStart(i)) {
                text += QStringLiteral("⇟");
            }
            text += to.IsParaStart(i)     ? QStringLiteral("¶")
                    : to.IsFromNewLine(i) ? QStringLiteral("↵")
                                          : QString();
            if (to.GetItemStyle(i) == rvsMusic) {
                text += to.IsItemHidden(i) ? QStringLiteral("[score] hidden")
                                           : QStringLiteral("[score]");
            } else {
                text += to.GetItemText(i);
            }
            const auto checkpoint = to.GetItemCheckpoint(i);
            if (checkpoint) {
                text += QLatin1Char('|') + checkpoint->Name;
            }
            items.append(text);
        }
        return items;
    }

    TRVDocument fPrint;
    TRVDocument fBraille;
    TLouisTranslator fTranslator;
};

TEST_F(MusicTranslationTest, BlocksBecomeParagraphsAndLinesBetweenTheMusicCheckpoints)
{
    EXPECT_EQ(Translate(QStringLiteral("a\r\nb\r\n[EOP]\r\nc\r\n[EOP]\r\n")),
              (QStringList{QStringLiteral("¶[score] hidden"),
                           QStringLiteral("¶a|") + MusicStartCheckpoint, QStringLiteral("↵b"),
                           QStringLiteral("¶c|") + MusicEndCheckpoint}));
    EXPECT_EQ(Translate(QStringLiteral("a\r\n[EOP]\r\n")),
              (QStringList{QStringLiteral("¶[score] hidden"),
                           QStringLiteral("¶a|") + MusicStartCheckpoint}));
    // Nothing but a part break: no line, so nothing to mark.
    EXPECT_EQ(Translate(QStringLiteral("[NP]\r\n[EOP]\r\n")),
              (QStringList{QStringLiteral("¶[score] hidden")}));
}

TEST_F(MusicTranslationTest, PageBreaksForScoresAndParts)
{
    TMusicOptions &music = fSettings.Config().MusicOptions();
    music.EachPartOnNewPage = true;
    music.EachScoreOnNewPage = false;
    const QString twoParts = QStringLiteral("a\r\n[EOP]\r\n[NP]\r\nb\r\n[EOP]\r\n");
    EXPECT_EQ(Translate(twoParts), (QStringList{QStringLiteral("¶[score] hidden"),
                                                QStringLiteral("¶a|") + MusicStartCheckpoint,
                                                QStringLiteral("⇟¶b|") + MusicEndCheckpoint}));
    // Without the part option the part break cancels a pending score break.
    music.EachPartOnNewPage = false;
    music.EachScoreOnNewPage = true;
    EXPECT_EQ(Translate(QStringLiteral("[NP]\r\na\r\n[EOP]\r\n"), false).last(),
              QStringLiteral("¶a|") + MusicStartCheckpoint);
    EXPECT_EQ(Translate(QStringLiteral("a\r\n[EOP]\r\n"), false).last(),
              QStringLiteral("⇟¶a|") + MusicStartCheckpoint);
}

TEST_F(MusicTranslationTest, AsciiOutputReencodesTheLines)
{
    fSettings.BrailleOptions().OutputCode = 0;
    fSettings.BrailleOptions().AsciiEncoding = QStringLiteral("en-us-brf.dis");
    const QStringList items = Translate(QStringLiteral("⠁⠃\r\n[EOP]\r\n"));
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(1), QStringLiteral("¶AB|") + MusicStartCheckpoint);
}

} // namespace
