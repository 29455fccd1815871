#include "editor/embossing/EmbossJob.h"

#include "common/RecordingPrintSink.h"
#include "common/TestPaths.h"
#include "editor/embossing/EmbosserModel.h"
#include "editor/embossing/EmbosserProfile.h"
#include "platform/printing/FileRawSink.h"
#include "platform/richview/model/RVData.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/TVBItemInfo.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr int kGeneric = 0;
constexpr int kIndexBraille = 2;
constexpr int kNipponTelesoft = 3;
constexpr int kLetter = 1;
constexpr int kBrailleDisplay = 6;

// The shipped profile file's selected profile, turned to one embosser and paper in memory.
class EmbossJobTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const QString file = fTmp.filePath(QStringLiteral("Embossers.profile"));
        ASSERT_TRUE(QFile::copy(ShippedDataPath(QStringLiteral("Embossers.profile")), file));
        QString error;
        fProfile = LoadEmbossProfile(file, &error);
        ASSERT_NE(fProfile, nullptr) << error.toStdString();
        fProfile->SetDriverName(QStringLiteral("Embosser"));
        Use(kIndexBraille, kLetter);
    }
    void Use(int embosser, int paper)
    {
        fProfile->SetEmbosserIndex(embosser);
        fProfile->SetPaperIndex(paper);
        fProfile->SetTopMargin(0);
        fProfile->SetLeftMargin(0);
        fProfile->SetDoubleSide(false);
        fProfile->SetInkPrinting(false);
    }
    TEmbossJob Job() { return TEmbossJob(fProfile.get(), Model()); }
    TEmbosserModel *Model() { return fProfile->SelectedEmbosser()->EmbosserModel(); }
    QByteArray ReadFile(const QString &name)
    {
        QFile file(fTmp.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir fTmp;
    std::unique_ptr<TEmbosserProfile> fProfile;
};

// Three one-line pages as the layout makes them: every page after the first starts with a
// form feed.
QList<TEmbossPage> ThreePages()
{
    return {{{"P1", {}, 0}}, {{"\fP2", {}, 0}}, {{"\fP3", {}, 0}}};
}

// The pieces of an Index Braille job in words: "Doc", the line texts, "Page" and "End".
QString Describe(const QList<QByteArray> &pieces)
{
    QStringList words;
    for (const QByteArray &piece : pieces) {
        if (piece.startsWith("\x1b"
                             "DBT")) {
            words << QStringLiteral("Doc");
        } else if (piece == "\f") {
            words << QStringLiteral("Page");
        } else if (piece == "\f\x1a") {
            words << QStringLiteral("End");
        } else {
            words << QString::fromLatin1(piece).replace(QStringLiteral("\r\n"), QString());
        }
    }
    return words.join(QLatin1Char(' '));
}

// The sink's calls with runs of writes shown once.
QString Calls(const TRecordingPrintSink &sink)
{
    QStringList calls;
    for (const QString &call : sink.calls) {
        if (calls.isEmpty() || call != calls.last() || call != QLatin1String("write")) {
            calls << call;
        }
    }
    return calls.join(QLatin1Char(' '));
}

enum TProfileCase { kSelected, kNoProfile, kNoPaperSize };

struct TSinkCase
{
    const char *name;
    TEmbossRange range;
    TProfileCase profile;
    TRecordingPrintSink::TStep failAt;
    bool ok;
    const char *pieces;
    const char *calls;
};

class EmbossJobOnSink : public EmbossJobTest, public testing::WithParamInterface<TSinkCase>
{
};

TEST_P(EmbossJobOnSink, SendsThePiecesInOrderOrNothing)
{
    const TSinkCase &c = GetParam();
    if (c.profile == kNoPaperSize) {
        Use(kIndexBraille, kBrailleDisplay);
    }
    TEmbossJob job = c.profile == kNoProfile ? TEmbossJob(nullptr, nullptr) : Job();
    TRecordingPrintSink sink;
    sink.failAt = c.failAt;

    EXPECT_EQ(job.Send(ThreePages(), c.range, QStringLiteral("Letter"), sink), c.ok);

    EXPECT_EQ(Describe(sink.pieces), QString(c.pieces));
    EXPECT_EQ(Calls(sink), QString(c.calls));
    EXPECT_EQ(job.Error().isEmpty(), c.ok) << job.Error().toStdString();
    if (c.profile == kNoPaperSize) {
        EXPECT_TRUE(job.Error().contains(QStringLiteral("Braille display")));
    }
    if (c.failAt != TRecordingPrintSink::kNone) {
        EXPECT_TRUE(job.Error().contains(QStringLiteral("Embosser")));
    }
    if (c.ok) {
        EXPECT_EQ(sink.title, QString("Letter"));
    }
}

const TEmbossRange kAll{0, 0, 1, true, false};
const TEmbossRange kTwoCollated{1, 3, 2, true, false};
const TEmbossRange kTwoUncollated{1, 3, 2, false, false};
const TEmbossRange kBackwards{3, 2, 1, true, false};
const TEmbossRange kBeyondTheEnd{2, 9, 1, true, false};
constexpr auto kNoFail = TRecordingPrintSink::kNone;

INSTANTIATE_TEST_SUITE_P(
    Cases, EmbossJobOnSink,
    testing::Values(
        TSinkCase{"AllPages", kAll, kSelected, kNoFail, true, "Doc P1 Page P2 Page P3 End",
                  "open:Embosser write close"},
        TSinkCase{"CollatedCopiesRepeatTheRange", kTwoCollated, kSelected, kNoFail, true,
                  "Doc P1 Page P2 Page P3 End P1 Page P2 Page P3 End", "open:Embosser write close"},
        TSinkCase{"UncollatedCopiesRepeatEachPage", kTwoUncollated, kSelected, kNoFail, true,
                  "Doc P1 Page P1 Page P2 Page P2 Page P3 End P3 End", "open:Embosser write close"},
        TSinkCase{"BackwardsRangeIsTurnedRound", kBackwards, kSelected, kNoFail, true,
                  "Doc P2 Page P3 End", "open:Embosser write close"},
        TSinkCase{"RangeBeyondTheEndStopsAtTheLastPage", kBeyondTheEnd, kSelected, kNoFail, true,
                  "Doc P2 Page P3 End", "open:Embosser write close"},
        TSinkCase{"NoProfileSendsNothing", kAll, kNoProfile, kNoFail, false, "", ""},
        TSinkCase{"PaperWithoutSizeSendsNothing", kAll, kNoPaperSize, kNoFail, false, "", ""},
        TSinkCase{"SinkFailingAtOpen", kAll, kSelected, TRecordingPrintSink::kOpen, false, "",
                  "open:Embosser cancel"},
        TSinkCase{"SinkFailingAtWriteStopsTheJob", kAll, kSelected, TRecordingPrintSink::kWrite,
                  false, "", "open:Embosser write cancel"},
        TSinkCase{"SinkFailingAtClose", kAll, kSelected, TRecordingPrintSink::kClose, false,
                  "Doc P1 Page P2 Page P3 End", "open:Embosser write close cancel"}),
    [](const testing::TestParamInfo<TSinkCase> &info) { return std::string(info.param.name); });

} // namespace

TEST_F(EmbossJobTest, PictureLinesCarryTheirDotDistanceAndGraphicsCodes)
{
    const QList<TEmbossPage> pages{{{"ab", QStringLiteral("BeginPic"), 2},
                                    {"cd", {}, 0},
                                    {"ef", QStringLiteral("EndPic"), 0}}};
    TEmbossJob job = Job();
    TRecordingPrintSink sink;
    ASSERT_TRUE(job.Send(pages, {0, 0, 1, true, true}, QString(), sink));
    ASSERT_EQ(sink.pieces.size(), 5);
    EXPECT_EQ(sink.pieces[1], QByteArray("\x1b"
                                         "DGD1;"
                                         "\x1b"
                                         "1"
                                         "ab\r\n"));
    EXPECT_EQ(sink.pieces[2], QByteArray("cd\r\n"));
    EXPECT_EQ(sink.pieces[3], QByteArray("ef\r\n\x1b]"));

    // Without the picture's own distance the profile's (index 1, 2.5 mm) stays.
    TRecordingPrintSink profileRes;
    ASSERT_TRUE(Job().Send(pages, {0, 0, 1, true, false}, QString(), profileRes));
    EXPECT_EQ(profileRes.pieces[1], QByteArray("\x1b"
                                               "DGD0;"
                                               "\x1b"
                                               "1"
                                               "ab\r\n"));
}

TEST_F(EmbossJobTest, TopMarginFramesThePageInTheJobAndEmptiesInTheFile)
{
    Use(kNipponTelesoft, kLetter);
    fProfile->SetTopMargin(2);
    TEmbossPage page;
    for (int i = 0; i < 25; ++i) {
        page.append({QStringLiteral("a"), {}, 0});
    }
    QList<QByteArray> pieces;
    TEmbossJob job = Job();
    ASSERT_TRUE(job.Pieces({page}, {}, false, &pieces));
    ASSERT_GE(pieces.size(), 2);
    EXPECT_TRUE(pieces[1].startsWith(QByteArray("\x02\x01\x1b\x02\r\n\x02\r\n")))
        << pieces[1].toHex().toStdString();

    ASSERT_TRUE(job.Pieces({page}, {}, true, &pieces));
    ASSERT_GE(pieces.size(), 2);
    EXPECT_EQ(pieces[1], QByteArray());
}

// A file job holds the very bytes of the spooler job, so that it can be sent to the embosser
// later: no line ends added after page ends or anywhere else.
TEST_F(EmbossJobTest, FileJobHoldsTheBytesOfTheSpoolerJob)
{
    for (const int embosser : {kGeneric, kIndexBraille, kNipponTelesoft}) {
        Use(embosser, kLetter);
        fProfile->SetTopMargin(3);
        const QList<TEmbossPage> pages{{{"ab  ", {}, 0}}, {{"\fcd", {}, 0}}};
        const QString sent = fTmp.filePath(QStringLiteral("sent.bin"));
        const QString saved = fTmp.filePath(QStringLiteral("saved.bin"));
        fProfile->SetDriverName(sent);
        TFileRawSink sink;
        TEmbossJob job = Job();
        ASSERT_TRUE(job.Send(pages, {}, QStringLiteral("job"), sink)) << job.Error().toStdString();
        ASSERT_TRUE(job.SaveToFile(pages, {}, saved, sink)) << job.Error().toStdString();
        EXPECT_EQ(ReadFile(QStringLiteral("saved.bin")), ReadFile(QStringLiteral("sent.bin")))
            << "embosser " << embosser;
    }
}

// ----- whole jobs against their reference bytes

// Compares byte strings and names the first offset where they differ.
testing::AssertionResult SameBytes(const QByteArray &actual, const QByteArray &expected)
{
    if (actual == expected) {
        return testing::AssertionSuccess();
    }
    qsizetype offset = 0;
    while (offset < actual.size() && offset < expected.size()
           && actual.at(offset) == expected.at(offset)) {
        ++offset;
    }
    return testing::AssertionFailure()
           << "first difference at offset " << offset << " (actual " << actual.size()
           << " bytes, expected " << expected.size() << ")";
}

struct TGoldenCase
{
    const char *name;
    int embosser;
    int topMargin;
    bool useImageRes;
    bool toFile;
    const char *ref; // under tests/fixtures/editor/emboss/
};

class EmbossJobGolden : public EmbossJobTest, public testing::WithParamInterface<TGoldenCase>
{
};

// Three pages of a plain-Braille document as the layout writes them: form feeds at the
// starts of pages 2 and 3, a tagged tactile graphic on page 2, trailing blanks on page 1.
void AddThreePages(TRVData &body)
{
    const struct
    {
        const char *text;
        const char *tag;
        int res;
    } lines[] = {{",! F/ PAGE4  ", "", 0},  {"  ,TEXT ON ! F/ PAGE4", "", 0}, {"", "", 0},
                 {"\f,A PICTURE3", "", 0},  {"::::::::", "BeginPic", 2},      {"::    ::", "", 0},
                 {"::::::::", "EndPic", 0}, {"\f,! La/ PAGE4", "", 0},        {"  #C", "", 0}};
    body.Clear();
    for (const auto &line : lines) {
        TTVBTextItemInfo item;
        item.ItemText = QString::fromLatin1(line.text);
        item.NewTag = QString::fromLatin1(line.tag);
        item.GraphicRes = line.res;
        body.AddItem(item, 0);
    }
}

TEST_P(EmbossJobGolden, MatchesItsReference)
{
    const TGoldenCase &c = GetParam();
    Use(c.embosser, kLetter);
    fProfile->SetTopMargin(c.topMargin);
    TRVDocument doc;
    TRVData body = doc.Body();
    AddThreePages(body);
    const QList<TEmbossPage> pages = EmbossPages(body, 25);
    ASSERT_EQ(pages.size(), 3);

    // The spooler job goes to the profile's printer: here a file path.
    const QString name = fTmp.filePath(QStringLiteral("job.bin"));
    fProfile->SetDriverName(name);
    TFileRawSink sink;
    TEmbossJob job = Job();
    const TEmbossRange range{0, 0, 1, true, c.useImageRes};
    ASSERT_TRUE(c.toFile ? job.SaveToFile(pages, range, name, sink)
                         : job.Send(pages, range, QStringLiteral("Three pages"), sink))
        << job.Error().toStdString();
    const QString ref = FixturePath(QStringLiteral("emboss/") + QLatin1String(c.ref));
    if (qEnvironmentVariableIsSet("TVB_WRITE_REFS")) {
        QFile::remove(ref);
        ASSERT_TRUE(QFile::copy(name, ref));
    }
    QFile expected(ref);
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly)) << ref.toStdString();
    EXPECT_TRUE(SameBytes(ReadFile(QStringLiteral("job.bin")), expected.readAll()));
}

INSTANTIATE_TEST_SUITE_P(
    Jobs, EmbossJobGolden,
    testing::Values(TGoldenCase{"IndexBraillePictureAtItsOwnDistance", kIndexBraille, 0, true,
                                false, "IndexBraille-picture-ref.bin"},
                    TGoldenCase{"NipponTelesoftTopMargin", kNipponTelesoft, 2, false, false,
                                "NipponTelesoft-topmargin-ref.bin"},
                    TGoldenCase{"GenericTextFile", kGeneric, 3, false, true,
                                "Generic-textfile-ref.bin"}),
    [](const testing::TestParamInfo<TGoldenCase> &info) { return std::string(info.param.name); });

TEST_F(EmbossJobTest, FileJobNeedsAFileName)
{
    TFileRawSink sink;
    TEmbossJob job = Job();
    EXPECT_FALSE(job.SaveToFile(ThreePages(), {}, QString(), sink));
    EXPECT_FALSE(job.Error().isEmpty());
}

TEST(EmbossJob, DriverNameChoosesTheSink)
{
    EXPECT_NE(
        dynamic_cast<TFileRawSink *>(CreateRawPrintSink(QStringLiteral("/dev/usb/lp0")).get()),
        nullptr);
    EXPECT_EQ(dynamic_cast<TFileRawSink *>(CreateRawPrintSink(QStringLiteral("Embosser")).get()),
              nullptr);
}

TEST(EmbossJob, PagesFollowTheLayoutMarksAndTheLineCount)
{
    TRVDocument doc;
    TRVData body = doc.Body();
    auto add = [&](const QString &text, const QString &tag = QString(), int res = 0) {
        TTVBTextItemInfo item;
        item.ItemText = text;
        item.NewTag = tag;
        item.GraphicRes = res;
        body.AddItem(item, 0);
    };
    add(QStringLiteral("a"), QStringLiteral("BeginPic"), 2);
    add(QStringLiteral("b"));
    add(QStringLiteral("c"), QStringLiteral("EndPic"));
    add(QStringLiteral("d"));
    add(QStringLiteral("\fe"));

    // A new document starts with one empty paragraph, item 0: the first line.
    const QList<TEmbossPage> pages = EmbossPages(body, 4);
    ASSERT_EQ(pages.size(), 3);
    ASSERT_EQ(pages[0].size(), 4);
    EXPECT_EQ(pages[0][1].newTag, QString("BeginPic"));
    EXPECT_EQ(pages[0][1].graphicRes, 2);
    EXPECT_EQ(pages[0][3].newTag, QString("EndPic"));
    EXPECT_EQ(pages[1][0].text, QString("d"));
    EXPECT_EQ(pages[2][0].text, QString("\fe"));

    EXPECT_EQ(PagesHoldingItems(pages, 2, 4), qMakePair(1, 2));
    EXPECT_EQ(PagesHoldingItems(pages, 5, 5), qMakePair(3, 3));
}
