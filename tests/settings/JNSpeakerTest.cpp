#include "settings/JNSpeaker.h"

#include "common/QtPrinters.h"
#include "common/RecordingEvents.h"
#include "common/RecordingSpeaker.h"

#include <gtest/gtest.h>

struct CapCase
{
    const char *name;
    QString text;
    QString spoken;
    friend void PrintTo(const CapCase &c, std::ostream *os) { *os << c.name; }
};

class JNSpeakerCapRule : public testing::TestWithParam<CapCase>
{
};

TEST_P(JNSpeakerCapRule, SpeaksTheTextAsExpected)
{
    const CapCase &c = GetParam();
    auto backend = std::make_unique<TRecordingSpeechBackend>();
    auto log = backend->Log();
    TJawsNVDASpeaker speaker(std::move(backend));
    speaker.SpeakText(c.text);
    EXPECT_EQ(*log, (QStringList{"cancel", "say:" + c.spoken}));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JNSpeakerCapRule,
    testing::Values(
        CapCase{"latinCapital", "A", "cap A"},
        CapCase{"accentedCapital", QString::fromUtf8("\u00C9"), QString::fromUtf8("cap \u00C9")},
        CapCase{"greekCapital", QString::fromUtf8("\u03A9"), QString::fromUtf8("cap \u03A9")},
        // One letter outside the basic plane is two UTF-16 units.
        CapCase{"mathBoldCapital", QString::fromUcs4(U"\U0001D400"),
                QStringLiteral("cap ") + QString::fromUcs4(U"\U0001D400")},
        CapCase{"smallLetter", "a", "a"}, CapCase{"digit", "1", "1"},
        CapCase{"twoCapitals", "AB", "AB"},
        // Title case is not upper case.
        CapCase{"titleCaseLetter", QString::fromUtf8("\u01C5"), QString::fromUtf8("\u01C5")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(JNSpeaker, EachTextCutsOffTheOneBeforeAndIsReported)
{
    auto backend = std::make_unique<TRecordingSpeechBackend>();
    auto log = backend->Log();
    TJawsNVDASpeaker speaker(std::move(backend));
    TSpeakRecorder spoke;
    speaker.SetOnSpeak(spoke.Handler());

    speaker.SpeakText("Saved");
    speaker.SpeakText("B");

    EXPECT_EQ(*log, (QStringList{"cancel", "say:Saved", "cancel", "say:cap B"}));
    ASSERT_EQ(spoke.Calls().size(), 2u);
    EXPECT_EQ(spoke.Calls()[0].sender, &speaker);
    EXPECT_EQ(spoke.Calls()[0].text, QString("Saved"));
    EXPECT_EQ(spoke.Calls()[1].text, QString("cap B"));
}

TEST(JNSpeaker, EmptyTextDoesNothingAtAll)
{
    auto backend = std::make_unique<TRecordingSpeechBackend>();
    auto log = backend->Log();
    TJawsNVDASpeaker speaker(std::move(backend));
    TSpeakRecorder spoke;
    speaker.SetOnSpeak(spoke.Handler());

    speaker.SpeakText(QString());

    EXPECT_TRUE(log->isEmpty());
    EXPECT_TRUE(spoke.Calls().empty());
}

TEST(JNSpeaker, WithoutABackendStillReportsWhatItWouldSay)
{
    TJawsNVDASpeaker speaker(nullptr);
    TSpeakRecorder spoke;
    speaker.SetOnSpeak(spoke.Handler());

    speaker.SpeakText("x");

    ASSERT_EQ(spoke.Calls().size(), 1u);
    EXPECT_EQ(spoke.Calls()[0].text, QString("x"));
    EXPECT_FALSE(speaker.IsNVDARunning());
    EXPECT_FALSE(speaker.IsJawsRunning());
}

TEST(JNSpeaker, ScopedScreenReaderReplacesAndRestoresTheGlobalSpeaker)
{
    TJawsNVDASpeaker *before = &ScreenReader();
    {
        TScopedScreenReader speech;
        EXPECT_EQ(&ScreenReader(), &speech.Speaker());
        ScreenReader().SpeakText("Hello");
        EXPECT_EQ(speech.Spoken(), QStringList{"Hello"});
    }
    EXPECT_EQ(&ScreenReader(), before);
    ScreenReader().SpeakText("nobody records this"); // the silent speaker must not fail
}
