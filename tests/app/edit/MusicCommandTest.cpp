#include "CommandWindowFixture.h"
#include "app/translate/MusicActions.h"
#include "app/window/MainActions.h"
#include "app/window/TVBActions.h"
#include "common/QtPrinters.h"
#include "common/TestPaths.h"
#include "dialogs/mathmusic/DlgScoreInfo.h"
#include "platform/richview/actions/RVActionUI.h"
#include "platform/richview/actions/RVControlPanel.h"
#include "settings/AppConfig.h"
#include "translation/DocMarkers.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Answers the score file dialog with one file and records the message boxes.
class ScoreUI : public IRVActionUI
{
public:
    QString FileName;
    QStringList Messages;

    bool ChooseFile(const TRVFileDialogRequest &, QString &fileName, int &filterIndex) override
    {
        fileName = FileName;
        filterIndex = 1;
        return !fileName.isEmpty();
    }
    int MessageBox(QWidget *, const QString &text, const QString &, int) override
    {
        Messages.append(text);
        return rvmrOK;
    }
    std::optional<QColor> ChooseColor(QWidget *, const QColor &, const QString &) override
    {
        return std::nullopt;
    }
    void Beep() override {}
    bool SetUpPrinter(QWidget *, QPrinter &, int, int) override { return false; }
    void PrepareQuickPrinter(QPrinter &) override {}
    void ShowPrintPreview(QWidget *, const std::function<void(QPrinter &)> &) override {}
};

class MusicCommand : public CommandWindow
{
protected:
    void SetUp() override
    {
        CommandWindow::SetUp();
        fWindow->ControlPanel()->SetUI(&fUI);
    }
    void InsertScore(TSRichViewEditor *editor, const QString &fileName)
    {
        fUI.FileName = fileName;
        fWindow->Actions().tvbInsMusicXML->ExecuteTarget(editor);
    }
    static QString Scale() { return FixturePath(QStringLiteral("../music/scale.musicxml")); }

    ScoreUI fUI;
};

TEST_F(MusicCommand, AScoreInAPrintDocumentTranslatesBetweenTheMusicCheckpoints)
{
    AppConfig->BrailleOptions().OutputCode = 1;
    TSRichViewEditor *source = Source(dtPrintRich, {"Song"});
    source->RichViewEdit()->SetCaret(0, 5);
    InsertScore(source, Scale());
    ASSERT_TRUE(fUI.Messages.isEmpty()) << fUI.Messages.value(0).toStdString();
    const TRVData print = source->Document()->Body();
    ASSERT_EQ(print.ItemCount(), 2);
    EXPECT_EQ(print.GetItemStyle(1), rvsMusic);

    fWindow->MenuItem("mnuTranslateRichText")->trigger();
    ASSERT_TRUE(fMessages.isEmpty()) << fMessages.value(0).Text.toStdString();
    ASSERT_EQ(Active()->DocType(), dtBrailleRich);
    const TRVData braille = Active()->Document()->Body();
    int start = -1;
    int end = -1;
    QStringList lines;
    for (int i = 0; i < braille.ItemCount(); ++i) {
        const auto checkpoint = braille.GetItemCheckpoint(i);
        if (checkpoint && checkpoint->Name == MusicStartCheckpoint) {
            start = i;
        }
        if (start >= 0 && end < 0) {
            lines.append(braille.GetItemText(i));
        }
        if (checkpoint && checkpoint->Name == MusicEndCheckpoint) {
            end = i;
        }
    }
    ASSERT_GE(start, 0);
    ASSERT_GT(end, start);
    EXPECT_EQ(braille.GetItemStyle(start - 1), rvsMusic);
    EXPECT_TRUE(braille.IsItemHidden(start - 1));
    // The title, the signatures and the two measures, ended by the final bar; by the profile's
    // defaults each measure starts with its octave mark.
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("⠐⠹⠱⠫⠻⠀⠐⠳⠪⠺⠹⠣⠅")))
        << lines.join(QLatin1Char('\n')).toStdString();
}

// An imported score keeps its fingering, dynamics, endings and tied chords in the Braille.
TEST_F(MusicCommand, TheSignsOfAnImportedScoreReachTheBraille)
{
    AppConfig->BrailleOptions().OutputCode = 1;
    TSRichViewEditor *source = Source(dtPrintRich, {"Song"});
    source->RichViewEdit()->SetCaret(0, 5);
    InsertScore(source, FixturePath(QStringLiteral("../music/signs.musicxml")));
    ASSERT_TRUE(fUI.Messages.isEmpty()) << fUI.Messages.value(0).toStdString();
    fWindow->MenuItem("mnuTranslateRichText")->trigger();
    ASSERT_TRUE(fMessages.isEmpty()) << fMessages.value(0).Text.toStdString();
    const TRVData braille = Active()->Document()->Body();
    QString text;
    for (int i = 0; i < braille.ItemCount(); ++i) {
        text += braille.GetItemText(i) + QLatin1Char('\n');
    }
    const struct
    {
        const char *what;
        QString cells;
    } signs[] = {
        // p, then C with finger 1 and E with finger 3.
        {"dynamic and fingering", QStringLiteral("⠜⠏⠐⠹⠁⠫⠇")},
        // G and E tied as a chord.
        {"tied chord", QStringLiteral("⠗⠬⠨⠉")},
        {"first ending", QStringLiteral("⠼⠂⠐⠷⠬")},
        {"second ending", QStringLiteral("⠼⠆⠨⠽⠣⠅")},
    };
    for (const auto &sign : signs) {
        EXPECT_TRUE(text.contains(sign.cells)) << sign.what << "\n" << text.toStdString();
    }
}

TEST_F(MusicCommand, FilesThatCannotBeLoadedAreReportedAndNothingIsInserted)
{
    TSRichViewEditor *source = Source(dtPrintRich, {"Song"});
    QTemporaryDir folder;
    const QString midi = folder.filePath(QStringLiteral("tune.mid"));
    QFile file(midi);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("MThd");
    file.close();
    fWindow->Actions().tvbInsMusicXML->SetMuseScoreApp(QString());
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(folder.path()));
    InsertScore(source, midi);
    qputenv("PATH", path);
    ASSERT_EQ(fUI.Messages.size(), 1);
    // The missing notation program is named.
    EXPECT_TRUE(fUI.Messages.first().contains(QStringLiteral("MuseScore 3")));
    InsertScore(source, folder.filePath(QStringLiteral("missing.musicxml")));
    ASSERT_EQ(fUI.Messages.size(), 2);
    EXPECT_EQ(fUI.Messages.last(), QStringLiteral("The file holds no MusicXML score."));
    EXPECT_EQ(source->Document()->Body().ItemCount(), 1);
}

TEST_F(MusicCommand, InABrailleDocumentTheHiddenScoreIsFollowedByItsBraille)
{
    AppConfig->BrailleOptions().OutputCode = 1;
    TSRichViewEditor *target = Source(dtBrailleRich, {"x"});
    target->RichViewEdit()->SetCaret(0, 2);
    InsertScore(target, Scale());
    const TRVData body = target->Document()->Body();
    int music = -1;
    int start = -1;
    int end = -1;
    for (int i = 0; i < body.ItemCount(); ++i) {
        const auto checkpoint = body.GetItemCheckpoint(i);
        music = body.GetItemStyle(i) == rvsMusic ? i : music;
        start = checkpoint && checkpoint->Name == MusicStartCheckpoint ? i : start;
        end = checkpoint && checkpoint->Name == MusicEndCheckpoint ? i : end;
    }
    ASSERT_GE(music, 0);
    EXPECT_TRUE(body.IsItemHidden(music));
    EXPECT_GT(start, music);
    EXPECT_GT(end, start);
    EXPECT_TRUE(body.GetItemText(end).endsWith(QStringLiteral("⠣⠅")));
}

bool IsMusicCheckpoint(const TRVData &body, int itemNo, QLatin1String name)
{
    const auto checkpoint = body.GetItemCheckpoint(itemNo);
    return checkpoint && checkpoint->Name == name;
}

// The lines of a body as "text" with "|" before a paragraph start, "^" before a page break,
// "<" and ">" after the music checkpoints' items.
QString Layout(const TRVData &body, int from)
{
    QString out;
    for (int i = from; i < body.ItemCount(); ++i) {
        if (body.GetItemStyle(i) < 0) {
            continue;
        }
        out += body.PageBreakBefore(i) && body.IsParaStart(i) ? QStringLiteral("^")
               : body.IsParaStart(i)                          ? QStringLiteral("|")
                                                              : QStringLiteral("/");
        out += body.GetItemText(i);
        if (IsMusicCheckpoint(body, i, MusicStartCheckpoint)) {
            out += u'<';
        }
        if (IsMusicCheckpoint(body, i, MusicEndCheckpoint)) {
            out += u'>';
        }
    }
    return out;
}

struct BrailleTextCase
{
    const char *name;
    QString braille;
    bool eachPartOnNewPage;
    QString expected;
};

class MusicBrailleText : public MusicCommand, public testing::WithParamInterface<BrailleTextCase>
{
};

TEST_P(MusicBrailleText, BlocksLinesAndPagesAtTheCaret)
{
    const BrailleTextCase &c = GetParam();
    AppConfig->BrailleOptions().OutputCode = 1;
    AppConfig->MusicOptions().EachPartOnNewPage = c.eachPartOnNewPage;
    AppConfig->MusicOptions().EachScoreOnNewPage = false;
    TSRichViewEditor *target = Source(dtBrailleRich, {"before", "after"});
    target->RichViewEdit()->SetCaret(1, 1);
    ASSERT_TRUE(InsertMusicBrailleText(*target, c.braille));
    EXPECT_EQ(Layout(target->Document()->Body(), 0), "|before" + c.expected + "|after");
}

INSTANTIATE_TEST_SUITE_P(Texts, MusicBrailleText,
                         testing::Values(
                             // A block is a paragraph; its further lines are line breaks inside it.
                             BrailleTextCase{"twoBlocks", "L1\rL2[EOP]\rL3", false, "|L1</L2|L3>"},
                             BrailleTextCase{"newPageForAPart", "L1\r[NP]\rL2\rL3", true,
                                             "|L1<^L2/L3>"},
                             BrailleTextCase{"newPageIgnored", "L1\r[NP]\rL2", false, "|L1</L2>"},
                             BrailleTextCase{"oneLine", "L1\r", false, "|L1<"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(MusicCommand, BrailleAsciiOutputReencodesTheLines)
{
    AppConfig->BrailleOptions().OutputCode = 0;
    TSRichViewEditor *target = Source(dtBrailleRich, {"x"});
    target->RichViewEdit()->SetCaret(0, 1);
    ASSERT_TRUE(InsertMusicBrailleText(*target, QStringLiteral("⠁⠃\r")));
    const QString text = Layout(target->Document()->Body(), 0);
    EXPECT_FALSE(text.contains(QStringLiteral("⠁"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("AB"), Qt::CaseInsensitive)) << text.toStdString();
}

TEST_F(MusicCommand, ScoreInformationMakesTheChangedScoresAgainBetweenTheirOwnCheckpoints)
{
    AppConfig->BrailleOptions().OutputCode = 1;
    TSRichViewEditor *target = Source(dtBrailleRich, {"one", "two", "three"});
    target->RichViewEdit()->SetCaret(0, 4);
    InsertScore(target, Scale());
    TRVData body = target->Document()->Body();
    const int second = body.ItemCount() - 2; // "two"
    ASSERT_EQ(body.GetItemText(second), "two");
    target->RichViewEdit()->SetCaret(second, 4);
    InsertScore(target, Scale());
    ASSERT_TRUE(fUI.Messages.isEmpty());
    const QString inserted = Layout(body, 0);

    // Both scores are marked; their Braille was spoilt in between.
    QList<int> scores;
    for (int i = 0; i < body.ItemCount(); ++i) {
        if (body.GetItemStyle(i) == rvsMusic) {
            scores.append(i);
            body.SetItemTag(i, QStringLiteral("keep") + TfrmScoreInfo::ModifiedMark
                                   + TfrmScoreInfo::ModifiedMark);
            int first = -1;
            int last = -1;
            ASSERT_TRUE(FindMusicBrailleRegion(body, i, first, last));
            body.SetItemText(last, QStringLiteral("spoilt"));
        }
    }
    ASSERT_EQ(scores.size(), 2);
    auto *action = static_cast<TTVBActionScoreInfo *>(fWindow->Actions().tvbScoreInfo);
    int shownAt = -1;
    action->SetScoreInfoDialog([&shownAt](TSRichViewEditor *, const TRVData &, int itemNo) {
        shownAt = itemNo;
        return TfrmScoreInfo::CloseResult;
    });
    target->RichViewEdit()->SetCaret(body.ItemCount() - 1, 1);
    action->ExecuteTarget(target);
    EXPECT_EQ(shownAt, scores.last()); // the nearest score, searched backwards
    EXPECT_EQ(Layout(body, 0), inserted);
    EXPECT_EQ(body.GetItemTag(scores.first()), "keep");
    EXPECT_TRUE(BodyText(target).endsWith(QStringLiteral("three")));
}

TEST_F(MusicCommand, ScoreInformationWithoutAScoreWarns)
{
    TSRichViewEditor *target = Source(dtBrailleRich, {"x"});
    auto *action = static_cast<TTVBActionScoreInfo *>(fWindow->Actions().tvbScoreInfo);
    bool shown = false;
    action->SetScoreInfoDialog([&shown](TSRichViewEditor *, const TRVData &, int) {
        shown = true;
        return 0;
    });
    action->ExecuteTarget(target);
    EXPECT_FALSE(shown);
    EXPECT_EQ(fUI.Messages, QStringList{"There is no score in the document."});
}

} // namespace
