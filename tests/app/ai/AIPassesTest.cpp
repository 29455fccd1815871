#include "app/ai/AIPasses.h"

#include "app/ai/OpenAILib.h"
#include "platform/richview/model/RVDocument.h"

#include <QPainter>
#include <QTextDocument>
#include <cmath>
#include <deque>
#include <gtest/gtest.h>

namespace {

// A client that answers from a queue of outcomes and records what it was sent.
class TFakeChat : public IChatClient
{
public:
    struct TOutcome
    {
        bool Success = true;
        int ErrCode = 0;
        QStringList Answers;
    };

    bool SpellCheck(const QString &request, const QString &text, QString &error,
                    int &errCode) override
    {
        Sent << request + QStringLiteral("|") + text;
        return Next(error, errCode);
    }
    bool SendImageRequest(const QString &request, const QByteArray &, QString &error,
                          int &errCode) override
    {
        Sent << request;
        return Next(error, errCode);
    }
    int AnswerCount() const override { return int(fAnswers.size()); }
    QString Answers(int index) const override { return fAnswers.value(index); }

    std::deque<TOutcome> Outcomes;
    TOutcome Otherwise{true, 0, {QStringLiteral("echo")}};
    QStringList Sent;

private:
    bool Next(QString &error, int &errCode)
    {
        TOutcome outcome = Otherwise;
        if (!Outcomes.empty()) {
            outcome = Outcomes.front();
            Outcomes.pop_front();
        }
        fAnswers = outcome.Answers;
        errCode = outcome.ErrCode;
        error = outcome.Success ? QString() : QStringLiteral("too many requests");
        return outcome.Success;
    }
    QStringList fAnswers;
};

struct TReport
{
    int Completed;
    int Total;
};

class AIPassesTest : public testing::Test
{
protected:
    AIPassesTest()
    {
        fHooks.Progress = [this](const QString &, int completed, int total) {
            Reports.push_back({completed, total});
        };
        fHooks.Wait = [this](int ms) {
            Waits.push_back(ms);
            return true;
        };
        fHooks.ShowMessage = [this](const QString &text) { Messages << text; };
    }

    void AddPicture(TRVData data, const QString &alt = QString())
    {
        TRVGraphicItemInfo picture;
        picture.Image = QImage(8, 8, QImage::Format_RGB32);
        picture.Image.fill(Qt::red);
        picture.AltText = alt;
        data.AddItem(picture, 0);
    }
    // The alternative texts of the list's pictures, in order.
    static QStringList Alts(TRVData data)
    {
        QStringList alts;
        for (int i = 0; i < data.ItemCount(); ++i) {
            auto item = data.GetItem(i);
            if (auto *picture = dynamic_cast<TRVGraphicItemInfo *>(item.get())) {
                alts << picture->AltText;
            }
        }
        return alts;
    }

    TRVDocument fDocument;
    TAIPassHooks fHooks;
    TFakeChat fChat;
    std::vector<TReport> Reports;
    std::vector<int> Waits;
    QStringList Messages;
};

} // namespace

struct CutCase
{
    const char *name;
    QString answer;
    QString sent;
    QString expected;
};

class SpellAnswerCut : public testing::TestWithParam<CutCase>
{
};

TEST_P(SpellAnswerCut, KeepsOnlyTheCorrectedText)
{
    EXPECT_EQ(CutSpellAnswer(GetParam().answer, GetParam().sent), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, SpellAnswerCut,
    testing::Values(
        CutCase{"LabelColonAndQuotes", "Corrected: \"The cat sat.\"", "Teh cat sat.",
                "The cat sat."},
        CutCase{"SingleQuoteAndColon", "Result:  He said \"hi.  ", "He sed hi.", "He said \"hi."},
        CutCase{"NoQuotesNoColon", "The cat sat.", "Teh cat sat.", "The cat sat."},
        // The text before the colon begins the sent text: nothing is a label there.
        CutCase{"LabelBeforeTheColonCut", "Fixed: 10:30 sharp", "10:03 sharp", "10:30 sharp"},
        CutCase{"ColonOfTheSentTextKept", "Time: 10:30 sharp.", "Time: 10:30 sharp",
                "Time: 10:30 sharp."},
        CutCase{"QuotesOfTheSentTextKept", "He said \"hello\" today.", "He sed \"hello\" today.",
                "He said \"hello\" today."},
        // One item stays one item.
        CutCase{"LineBreaksBecomeBlanks", "First line\r\nsecond\nthird", "Frist line second third",
                "First line second third"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(AIPassesTest, SpellCheckReplacesEachTextRunInOneUndoStep)
{
    TRVData body = fDocument.Body();
    body.Clear();
    body.AddText(QStringLiteral("Teh cat"), 0, 0);
    body.AddText(QStringLiteral("   "), 0, 0);
    AddPicture(body);
    body.AddText(QStringLiteral("a dgo"), 0, 0);
    fChat.Outcomes = {{true, 0, {QStringLiteral("Corrected: \"The cat\"")}},
                      {true, 0, {QStringLiteral("a dog")}}};

    EXPECT_TRUE(AISpellCheckPass(fDocument, fChat, QString(), QStringLiteral("English"), fHooks));
    // Blank runs and pictures are not sent; the built-in prompt names the language.
    EXPECT_EQ(fChat.Sent,
              (QStringList{QStringLiteral("Spell check in English, just only return the result, "
                                          "no add more words|Teh cat"),
                           QStringLiteral("Spell check in English, just only return the result, "
                                          "no add more words|a dgo")}));
    EXPECT_EQ(body.GetItemText(0), QStringLiteral("The cat"));
    EXPECT_EQ(body.GetItemText(3), QStringLiteral("a dog"));
    // Each item is 25 points of four: the blank run reports, the picture does not.
    std::vector<int> completed;
    for (const TReport &report : Reports) {
        completed.push_back(report.Completed);
    }
    EXPECT_EQ(completed, (std::vector<int>{0, 1, 2, 4, 4}));

    fDocument.TextDocument(rvdpBody)->undo();
    EXPECT_EQ(body.GetItemText(0), QStringLiteral("Teh cat"));
    EXPECT_EQ(body.GetItemText(3), QStringLiteral("a dgo"));
}

TEST_F(AIPassesTest, AFailedSpellCheckRequestEndsThePassKeepingEarlierChanges)
{
    TRVData body = fDocument.Body();
    body.Clear();
    for (const char *text : {"one", "two", "three"}) {
        body.AddText(QLatin1String(text), 0, 0);
    }
    fChat.Outcomes = {{true, 0, {QStringLiteral("ONE")}}, {false, 500, {}}};
    EXPECT_FALSE(AISpellCheckPass(fDocument, fChat, QStringLiteral("Fix:"), QString(), fHooks));
    EXPECT_EQ(fChat.Sent.size(), 2);
    EXPECT_EQ(body.GetItemText(0), QStringLiteral("ONE"));
    EXPECT_EQ(body.GetItemText(2), QStringLiteral("three"));
    EXPECT_EQ(Reports.back().Completed, 3);
}

struct StepCase
{
    const char *name;
    int items;
    int step;
};

class AIProgressSteps : public AIPassesTest, public testing::WithParamInterface<StepCase>
{
};

TEST_P(AIProgressSteps, ReportWhenThePercentageGrowsByMoreThanTheStep)
{
    const StepCase &c = GetParam();
    EXPECT_EQ(AIProgressStep(c.items), c.step);
    TRVData body = fDocument.Body();
    body.Clear();
    for (int i = 0; i < c.items; ++i) {
        body.AddText(QStringLiteral("w"), 0, 0);
    }
    fChat.Otherwise = {true, 0, {QStringLiteral("w")}};
    AISpellCheckPass(fDocument, fChat, QStringLiteral("p"), QString(), fHooks);
    ASSERT_GE(Reports.size(), 3u);
    EXPECT_EQ(Reports.front().Completed, 0);
    EXPECT_EQ(Reports.back().Completed, c.items);
    int last = 0;
    for (std::size_t i = 1; i + 1 < Reports.size(); ++i) {
        const int percent = int(std::lround(Reports[i].Completed * 100.0 / c.items));
        EXPECT_GT(percent - last, c.step) << "report " << i;
        EXPECT_LE(percent - last, c.step + 1) << "report " << i; // the first item beyond it
        last = percent;
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, AIProgressSteps,
                         testing::Values(StepCase{"SixHundredItems", 600, 10},
                                         StepCase{"TwelveHundredItems", 1200, 15}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(AIPassesTest, DescribesPicturesWithoutAltTextAfterWaitingOutTheRateLimit)
{
    TRVData body = fDocument.Body();
    body.Clear();
    AddPicture(body, QStringLiteral("already described"));
    AddPicture(body);
    fChat.Outcomes = {{false, 429, {}},
                      {false, 520, {}},
                      {false, 429, {}},
                      {true, 0, {QStringLiteral("A red square")}}};
    EXPECT_TRUE(AIDescriptionPass(fDocument, fChat, QString(), QStringLiteral("German"), fHooks));
    // The picture with an alternative text is not sent; the other one four times.
    EXPECT_EQ(fChat.Sent, QStringList(4, QStringLiteral("Describe this image in German in no "
                                                        "more than 10 words")));
    EXPECT_EQ(Waits, (std::vector<int>{70000, 70000, 70000}));
    EXPECT_EQ(Alts(body),
              (QStringList{QStringLiteral("already described"), QStringLiteral("A red square")}));
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_EQ(Reports.back().Completed, 2);
    EXPECT_EQ(Reports.back().Total, 2);
}

TEST_F(AIPassesTest, TheFourthRateLimitEndsOnlyThatCellsWalk)
{
    TRVData body = fDocument.Body();
    body.Clear();
    TRVTable table = body.AddTable(1, 2, 0);
    AddPicture(table.Cell(0, 0));
    AddPicture(table.Cell(0, 0));
    AddPicture(table.Cell(0, 1));
    AddPicture(body);
    fChat.Outcomes = {{false, 429, {}}, {false, 429, {}}, {false, 429, {}}, {false, 429, {}}};
    fChat.Otherwise = {true, 0, {QStringLiteral("described")}};
    AIDescriptionPass(fDocument, fChat, QStringLiteral("What is it?"), QString(), fHooks);

    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages.first().startsWith(QStringLiteral("imgNo: 1, itemNo: ")))
        << Messages.first().toStdString();
    EXPECT_TRUE(Messages.first().contains(QStringLiteral("err: 429\r\nmsg: too many requests")))
        << Messages.first().toStdString();
    EXPECT_EQ(Waits.size(), 3u);
    // The second picture of the failing cell is not reached; the next cell and the body are.
    EXPECT_EQ(Alts(table.Cell(0, 0)), (QStringList{QString(), QString()}));
    EXPECT_EQ(Alts(table.Cell(0, 1)), QStringList{QStringLiteral("described")});
    EXPECT_EQ(Alts(fDocument.Body()), QStringList{QStringLiteral("described")});
}

TEST_F(AIPassesTest, ACancelledWaitEndsTheDescriptionPass)
{
    TRVData body = fDocument.Body();
    body.Clear();
    AddPicture(body);
    AddPicture(body);
    fChat.Otherwise = {false, 429, {}};
    fHooks.Wait = [this](int ms) {
        Waits.push_back(ms);
        return false;
    };
    EXPECT_FALSE(AIDescriptionPass(fDocument, fChat, QStringLiteral("p"), QString(), fHooks));
    EXPECT_EQ(fChat.Sent.size(), 1);
    EXPECT_EQ(Waits.size(), 1u);
}

TEST_F(AIPassesTest, WithoutPicturesNothingIsSent)
{
    fDocument.Body().Clear();
    fDocument.Body().AddText(QStringLiteral("text only"), 0, 0);
    EXPECT_FALSE(AIDescriptionPass(fDocument, fChat, QStringLiteral("p"), QString(), fHooks));
    EXPECT_TRUE(fChat.Sent.isEmpty());
    ASSERT_EQ(Reports.size(), 2u);
    EXPECT_EQ(Reports.front().Total, 0);
}

TEST_F(AIPassesTest, BackgroundRemovalScalesWidePicturesAndLeavesOthersAlone)
{
    TRVData body = fDocument.Body();
    body.Clear();
    // A black square on a white page, 2,000 pixels wide: white goes, the width is 1,024.
    TRVGraphicItemInfo wide;
    wide.Image = QImage(2000, 1000, QImage::Format_RGB32);
    wide.Image.fill(Qt::white);
    {
        QPainter painter(&wide.Image);
        painter.fillRect(800, 300, 400, 400, Qt::black);
    }
    body.AddItem(wide, 0);
    // 800 pixels wide on white: cleared, and not scaled.
    TRVGraphicItemInfo narrow;
    narrow.Image = QImage(800, 400, QImage::Format_RGB32);
    narrow.Image.fill(Qt::white);
    {
        QPainter painter(&narrow.Image);
        painter.fillRect(300, 100, 200, 200, Qt::darkGreen);
    }
    body.AddItem(narrow, 0);
    // A picture whose background is transparent already: nothing is removed, so it stays
    // exactly as it was.
    TRVGraphicItemInfo cutOut;
    cutOut.Image = QImage(800, 400, QImage::Format_ARGB32);
    cutOut.Image.fill(Qt::transparent);
    {
        QPainter painter(&cutOut.Image);
        painter.fillRect(300, 100, 200, 200, Qt::red);
    }
    body.AddItem(cutOut, 0);

    EXPECT_EQ(AIBackgroundPass(fDocument, fHooks), 2);
    std::vector<QImage> images;
    for (int i = 0; i < body.ItemCount(); ++i) {
        auto item = body.GetItem(i);
        if (auto *picture = dynamic_cast<TRVGraphicItemInfo *>(item.get())) {
            images.push_back(picture->Image);
        }
    }
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0].width(), 1024);
    EXPECT_EQ(qAlpha(images[0].pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(images[0].pixel(512, 256)), 255);
    EXPECT_EQ(images[1].width(), 800);
    EXPECT_EQ(qAlpha(images[1].pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(images[1].pixel(400, 200)), 255);
    EXPECT_EQ(images[2], cutOut.Image);
}
