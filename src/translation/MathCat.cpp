#include "translation/MathCat.h"

#include "platform/math/MathEquation.h"
#include "platform/mathcat/MathReader.h"

namespace {

QString TrueFalse(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

template <size_t N> QString Text(const char *const (&texts)[N], int value)
{
    return value >= 0 && size_t(value) < N ? QString::fromLatin1(texts[value]) : QString();
}

const char *const kSpeechStyles[] = {"ClearSpeak", "SimpleSpeak"};
const char *const kTTSModes[] = {"SSML", "SAPI5", "None"};
const char *const kVerbosities[] = {"Terse", "Medium", "Verbose"};
const char *const kSubjectAreas[] = {"General"};
const char *const kHighlights[] = {"Off", "FirstChar", "EndPoints", "All"};
const char *const kChemistry[] = {"SpellOut", "AsCompound"};
const char *const kImpairments[] = {"LearningDisability", "LowVision", "Blindness"};
const char *const kNavModes[] = {"Enhanced", "Simple", "Character"};
// The reader's word for the most verbose navigation is "Full".
const char *const kNavVerbosities[] = {"Terse", "Medium", "Full"};

} // namespace

TMathCat::TMathCat()
    : fReader(std::make_unique<TMathReader>())
{}

TMathCat::TMathCat(std::unique_ptr<IMathReader> reader)
    : fReader(std::move(reader))
{}

TMathCat::~TMathCat() = default;

bool TMathCat::SetPreference(const char *name, const QString &text)
{
    fError.clear();
    if (!fReader->SetPreference(QString::fromLatin1(name), text).isEmpty()) {
        return true;
    }
    fError = fReader->GetError();
    return false;
}

QString TMathCat::Answer(const QString &answer)
{
    if (answer.isEmpty()) {
        fError = fReader->GetError();
    }
    return answer;
}

bool TMathCat::ServiceFailed() const
{
    return !fError.isEmpty() && fReader->ServiceFailed();
}

void TMathCat::SetSpeechStyle(TSpeechStyle value)
{
    if (value == fSpeechStyle) {
        return;
    }
    if (SetPreference("SpeechStyle", Text(kSpeechStyles, value))) {
        fSpeechStyle = value;
    }
}

void TMathCat::SetTTSMode(TTTSMode value)
{
    if (SetPreference("TTS", Text(kTTSModes, value))) {
        fTTSMode = value;
    }
}

void TMathCat::SetSpeechVerbosity(TSpeechVerbosity value)
{
    if (SetPreference("Verbosity", Text(kVerbosities, value))) {
        fSpeechVerbosity = value;
    }
}

void TMathCat::SetSubjectArea(TSubjectArea value)
{
    if (SetPreference("SubjectArea", Text(kSubjectAreas, value))) {
        fSubjectArea = value;
    }
}

void TMathCat::SetBrailleNavHighlight(TBrailleNavHighlight value)
{
    if (SetPreference("BrailleNavHighlight", Text(kHighlights, value))) {
        fBrailleNavHighlight = value;
    }
}

void TMathCat::SetSpeechChemistry(TSpeechChemistry value)
{
    if (SetPreference("Chemistry", Text(kChemistry, value))) {
        fSpeechChemistry = value;
    }
}

void TMathCat::SetImpairment(TSpeechImpairment value)
{
    if (SetPreference("Impairment", Text(kImpairments, value))) {
        fImpairment = value;
    }
}

void TMathCat::SetNavMode(TNavMode value)
{
    if (SetPreference("NavMode", Text(kNavModes, value))) {
        fNavMode = value;
    }
}

void TMathCat::SetNavVerbosity(TNavVerbosity value)
{
    if (SetPreference("NavVerbosity", Text(kNavVerbosities, value))) {
        fNavVerbosity = value;
    }
}

void TMathCat::SetSpeechSound(bool value)
{
    if (value == fSpeechSound) {
        return;
    }
    if (SetPreference("SpeechSound", value ? QStringLiteral("Beep") : QStringLiteral("None"))) {
        fSpeechSound = value;
    }
}

void TMathCat::SetUseDropNumber(bool value)
{
    if (SetPreference("UseDropNumbers", TrueFalse(value))) {
        fUseDropNumber = value;
    }
}

void TMathCat::SetAutoZoomOut(bool value)
{
    if (SetPreference("AutoZoomOut", TrueFalse(value))) {
        fAutoZoomOut = value;
    }
}

void TMathCat::SetResetNavMode(bool value)
{
    if (SetPreference("ResetNavMode", TrueFalse(value))) {
        fResetNavMode = value;
    }
}

void TMathCat::SetResetNavSpeech(bool value)
{
    if (SetPreference("ResetOverview", TrueFalse(value))) {
        fResetNavSpeech = value;
    }
}

void TMathCat::SetNavSpeech(int value)
{
    if (SetPreference("Overview", TrueFalse(value == 1))) {
        fNavSpeech = value;
    }
}

void TMathCat::SetMathRate(int value)
{
    if (SetPreference("MathRate", QString::number(value))) {
        fMathRate = value;
    }
}

void TMathCat::SetPauseFactor(int value)
{
    if (SetPreference("PauseFactor", QString::number(value))) {
        fPauseFactor = value;
    }
}

void TMathCat::SetBrailleCode(const QString &value)
{
    if (SetPreference("BrailleCode", value)) {
        fBrailleCode = value;
    }
}

void TMathCat::SetSpeechLanguage(const QString &value)
{
    SetPreference("Language", value.isEmpty() ? QStringLiteral("en") : value);
    // Remembered even when refused, as the reader's users expect.
    fSpeechLanguage = value;
}

void TMathCat::SetRulesFolder(const QString &value)
{
    if (value == fRulesFolder) {
        return;
    }
    fError.clear();
    if (!fReader->SetRulesDir(value).isEmpty()) {
        fRulesFolder = value;
    } else {
        fError = fReader->GetError();
    }
}

void TMathCat::SetMathMLText(const QString &value)
{
    if (value == fMathMLText) {
        return;
    }
    fError.clear();
    const QString canonical = fReader->SetMathML(value);
    if (!canonical.isEmpty()) {
        fMathMLText = canonical;
    } else {
        fError = fReader->GetError();
    }
}

QString TMathCat::BrailleText()
{
    fError.clear();
    return Answer(fReader->GetBraille(QString()));
}

QString TMathCat::BrailleTextNode()
{
    fError.clear();
    return Answer(fReader->GetNavigationBraille());
}

QString TMathCat::SpeechText()
{
    fError.clear();
    return Answer(fReader->GetSpokenText());
}

QString TMathCat::CurrentMathML()
{
    fError.clear();
    return Answer(fReader->GetNavigationMathML());
}

TNavigationLocation TMathCat::CurrentMathLocation()
{
    fError.clear();
    quint32 offset = 0;
    TNavigationLocation location;
    location.ID = Answer(fReader->GetNavigationLocation(offset));
    location.Offset = int(offset);
    return location;
}

void TMathCat::SetCurrentMathLocation(const TNavigationLocation &value)
{
    fError.clear();
    Answer(fReader->SetNavigationLocation(value.ID, quint32(qMax(0, value.Offset))));
}

QString TMathCat::Version()
{
    fError.clear();
    return Answer(fReader->GetMathCATVersion());
}

QString TMathCat::NavigateCommand(const QString &command)
{
    fError.clear();
    return Answer(fReader->DoNavigateCommand(command));
}

QString TMathCat::NavigateKeypress(quint16 key, bool shift_key, bool control_key, bool alt_key,
                                   bool meta_key)
{
    fError.clear();
    return Answer(fReader->DoNavigateKeyPress(key, shift_key, control_key, alt_key, meta_key));
}

QString LatexToMathML(const QString &latex)
{
    TMathEquation equation;
    equation.FromLatex(latex);
    return equation.AsMathML(false);
}
