#include "translation/MathCat.h"

#include "common/QtPrinters.h"
#include "platform/mathcat/MathReader.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Records every call; SetMathML answers "canonical:" + the input and refuses input holding
// "bad"; preferences whose value is "Refused" are refused.
class TRecordingMathReader : public IMathReader
{
public:
    explicit TRecordingMathReader(QStringList *log)
        : fLog(log)
    {}

    QString SetRulesDir(const QString &folder) override
    {
        return Log("SetRulesDir " + folder, folder);
    }
    QString SetPreference(const QString &name, const QString &value) override
    {
        const QString call = QStringLiteral("SetPreference %1=%2").arg(name, value);
        return Log(call, value == QLatin1String("Refused") ? QString() : value);
    }
    QString SetMathML(const QString &mathml) override
    {
        if (mathml.startsWith(QLatin1String("canonical:"))) {
            return Log("SetMathML " + mathml, mathml);
        }
        return Log("SetMathML " + mathml,
                   mathml.contains(QLatin1String("bad")) ? QString() : "canonical:" + mathml);
    }
    QString GetBraille(const QString &nodeId) override { return Log("GetBraille " + nodeId, "⠃"); }
    QString GetNavigationBraille() override { return Log("GetNavigationBraille", "⣃"); }
    QString GetSpokenText() override { return Log("GetSpokenText", "x"); }
    QString GetNavigationMathML() override { return Log("GetNavigationMathML", "<mi>x</mi>"); }
    QString GetNavigationLocation(quint32 &offset) override
    {
        offset = fOffset;
        return Log("GetNavigationLocation", fId);
    }
    QString SetNavigationLocation(const QString &nodeId, quint32 offset) override
    {
        fId = nodeId;
        fOffset = offset;
        return Log(QStringLiteral("SetNavigationLocation %1,%2").arg(nodeId).arg(offset), nodeId);
    }
    QString DoNavigateCommand(const QString &command) override
    {
        return Log("DoNavigateCommand " + command, command == QLatin1String("MoveNext") ? "" : "y");
    }
    QString DoNavigateKeyPress(int key, bool shift, bool control, bool alt, bool meta) override
    {
        return Log(QStringLiteral("DoNavigateKeyPress %1 %2%3%4%5")
                       .arg(key)
                       .arg(int(shift))
                       .arg(int(control))
                       .arg(int(alt))
                       .arg(int(meta)),
                   "z");
    }
    QString GetMathCATVersion() override { return Log("GetMathCATVersion", "1.0"); }
    QString GetError() override { return QStringLiteral("refused by the reader"); }

private:
    QString Log(const QString &call, const QString &answer)
    {
        fLog->append(call);
        return answer;
    }
    QStringList *fLog;
    QString fId;
    quint32 fOffset = 0;
};

struct MathCatCase
{
    const char *name;
    std::function<void(TMathCat &)> act;
    QStringList calls;
    std::function<bool(TMathCat &)> check; // what the object remembers afterwards
};

class MathCatCalls : public testing::TestWithParam<MathCatCase>
{
};

TEST_P(MathCatCalls, SendsThePreferenceTextsAndRemembersWhatWasAccepted)
{
    const MathCatCase &c = GetParam();
    QStringList log;
    TMathCat cat(std::make_unique<TRecordingMathReader>(&log));
    c.act(cat);
    EXPECT_EQ(log, c.calls);
    if (c.check) {
        EXPECT_TRUE(c.check(cat));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Preferences, MathCatCalls,
    testing::Values(
        MathCatCase{"navVerbosityVerboseSendsFull",
                    [](TMathCat &m) { m.SetNavVerbosity(nvVerbose); },
                    {"SetPreference NavVerbosity=Full"},
                    [](TMathCat &m) { return m.NavVerbosity() == nvVerbose; }},
        MathCatCase{"speechSoundFalseOnAFreshObjectSendsNothing",
                    [](TMathCat &m) { m.SetSpeechSound(false); },
                    {},
                    nullptr},
        MathCatCase{"speechSoundTrueSendsBeep",
                    [](TMathCat &m) { m.SetSpeechSound(true); },
                    {"SetPreference SpeechSound=Beep"},
                    [](TMathCat &m) { return m.SpeechSound(); }},
        MathCatCase{"speechStyleUnchangedSendsNothing",
                    [](TMathCat &m) { m.SetSpeechStyle(ssClearSpeak); },
                    {},
                    nullptr},
        MathCatCase{"otherPreferencesAreSentEvenUnchanged",
                    [](TMathCat &m) {
                        m.SetTTSMode(tmSSML);
                        m.SetSpeechVerbosity(veTerse);
                        m.SetBrailleNavHighlight(bnhEndPoints);
                        m.SetSpeechChemistry(scAsCompound);
                        m.SetImpairment(siBlindness);
                        m.SetNavMode(nmCharacter);
                        m.SetUseDropNumber(true);
                        m.SetAutoZoomOut(false);
                        m.SetResetNavMode(true);
                        m.SetResetNavSpeech(true);
                        m.SetSubjectArea(saGeneral);
                    },
                    {"SetPreference TTS=SSML", "SetPreference Verbosity=Terse",
                     "SetPreference BrailleNavHighlight=EndPoints",
                     "SetPreference Chemistry=AsCompound", "SetPreference Impairment=Blindness",
                     "SetPreference NavMode=Character", "SetPreference UseDropNumbers=True",
                     "SetPreference AutoZoomOut=False", "SetPreference ResetNavMode=True",
                     "SetPreference ResetOverview=True", "SetPreference SubjectArea=General"},
                    nullptr},
        MathCatCase{"navSpeechTwoSendsFalse",
                    [](TMathCat &m) {
                        m.SetNavSpeech(2);
                        m.SetNavSpeech(1);
                    },
                    {"SetPreference Overview=False", "SetPreference Overview=True"},
                    [](TMathCat &m) { return m.NavSpeech() == 1; }},
        MathCatCase{"numbersInDecimal",
                    [](TMathCat &m) {
                        m.SetMathRate(80);
                        m.SetPauseFactor(120);
                    },
                    {"SetPreference MathRate=80", "SetPreference PauseFactor=120"},
                    nullptr},
        MathCatCase{
            "emptyLanguageSendsEnAndIsRemembered",
            [](TMathCat &m) { m.SetSpeechLanguage(QString()); },
            {"SetPreference Language=en"},
            [](TMathCat &m) { return m.SpeechLanguage().isEmpty() && m.Error().isEmpty(); }},
        MathCatCase{"refusedLanguageIsRememberedAnyway",
                    [](TMathCat &m) { m.SetSpeechLanguage(QStringLiteral("Refused")); },
                    {"SetPreference Language=Refused"},
                    [](TMathCat &m) {
                        return m.SpeechLanguage() == QLatin1String("Refused")
                               && !m.Error().isEmpty();
                    }},
        MathCatCase{"refusedCodeKeepsTheOldOne",
                    [](TMathCat &m) {
                        m.SetBrailleCode(QStringLiteral("Nemeth"));
                        m.SetBrailleCode(QStringLiteral("Refused"));
                    },
                    {"SetPreference BrailleCode=Nemeth", "SetPreference BrailleCode=Refused"},
                    [](TMathCat &m) {
                        return m.BrailleCode() == QLatin1String("Nemeth")
                               && m.Error() == QLatin1String("refused by the reader");
                    }},
        MathCatCase{"rulesFolderOnceWhileUnchanged",
                    [](TMathCat &m) {
                        m.SetRulesFolder(QStringLiteral("Rules"));
                        m.SetRulesFolder(QStringLiteral("Rules"));
                    },
                    {"SetRulesDir Rules"},
                    nullptr}),
    [](const testing::TestParamInfo<MathCatCase> &info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Expressions, MathCatCalls,
    testing::Values(
        MathCatCase{
            "sameMathMLTwiceIsSentTwice",
            [](TMathCat &m) {
                m.SetMathMLText(QStringLiteral("<math/>"));
                m.SetMathMLText(QStringLiteral("<math/>"));
            },
            {"SetMathML <math/>", "SetMathML <math/>"},
            [](TMathCat &m) { return m.MathMLText() == QLatin1String("canonical:<math/>"); }},
        MathCatCase{"theCanonicalFormSendsNothing",
                    [](TMathCat &m) {
                        m.SetMathMLText(QStringLiteral("<math/>"));
                        m.SetMathMLText(m.MathMLText());
                    },
                    {"SetMathML <math/>"},
                    nullptr},
        MathCatCase{"refusedMathMLKeepsThePreviousExpression",
                    [](TMathCat &m) {
                        m.SetMathMLText(QStringLiteral("<math/>"));
                        m.SetMathMLText(QStringLiteral("bad"));
                    },
                    {"SetMathML <math/>", "SetMathML bad"},
                    [](TMathCat &m) {
                        return m.MathMLText() == QLatin1String("canonical:<math/>")
                               && m.Error() == QLatin1String("refused by the reader");
                    }},
        MathCatCase{"locationWrittenReadsBack",
                    [](TMathCat &m) {
                        m.SetCurrentMathLocation({QStringLiteral("7"), 2});
                        EXPECT_EQ(m.CurrentMathLocation(), (TNavigationLocation{"7", 2}));
                    },
                    {"SetNavigationLocation 7,2", "GetNavigationLocation"},
                    nullptr},
        MathCatCase{
            "readsAndNavigation",
            [](TMathCat &m) {
                EXPECT_EQ(m.BrailleText(), QStringLiteral("⠃"));
                EXPECT_EQ(m.BrailleTextNode(), QStringLiteral("⣃"));
                EXPECT_EQ(m.SpeechText(), QStringLiteral("x"));
                EXPECT_EQ(m.CurrentMathML(), QStringLiteral("<mi>x</mi>"));
                EXPECT_EQ(m.Version(), QStringLiteral("1.0"));
                EXPECT_EQ(m.NavigateKeypress(0x27, true, false, true, false), QStringLiteral("z"));
                EXPECT_TRUE(m.NavigateCommand(QStringLiteral("MoveNext")).isEmpty());
            },
            {"GetBraille ", "GetNavigationBraille", "GetSpokenText", "GetNavigationMathML",
             "GetMathCATVersion", "DoNavigateKeyPress 39 1010", "DoNavigateCommand MoveNext"},
            [](TMathCat &m) { return !m.Error().isEmpty(); }}),
    [](const testing::TestParamInfo<MathCatCase> &info) { return std::string(info.param.name); });

TEST(MathCat, EachObjectHasItsOwnReader)
{
    QStringList first;
    QStringList second;
    TMathCat a(std::make_unique<TRecordingMathReader>(&first));
    TMathCat b(std::make_unique<TRecordingMathReader>(&second));
    a.SetNavMode(nmCharacter);
    b.SetNavMode(nmEnhanced);
    EXPECT_EQ(first, QStringList{"SetPreference NavMode=Character"});
    EXPECT_EQ(second, QStringList{"SetPreference NavMode=Enhanced"});
}

} // namespace
