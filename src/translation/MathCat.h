#pragma once

#include <QString>
#include <memory>

class IMathReader;

enum TSpeechStyle { ssClearSpeak, ssSimpleSpeak };
enum TTTSMode { tmSSML, tmSAPI5, tmNone };
enum TSpeechVerbosity { veTerse, veMedium, veVerbose };
enum TSubjectArea { saGeneral };
enum TBrailleNavHighlight { bnhOff, bnhFirstChar, bnhEndPoints, bnhAll };
enum TSpeechChemistry { scSpellOut, scAsCompound };
enum TSpeechImpairment { siLearningDisability, siLowVision, siBlindness };
enum TNavMode { nmEnhanced, nmSimple, nmCharacter };
enum TNavVerbosity { nvTerse, nvMedium, nvVerbose };

// A position inside an equation: the id of a MathML node and the offset inside it.
struct TNavigationLocation
{
    QString ID;
    int Offset = 0;
    bool operator==(const TNavigationLocation &other) const = default;
};

// The program's one way to the math reader: equation Braille, speech and navigation. Each
// object has a reader of its own (its preferences, expression and position), so objects never
// disturb each other. A property remembers the value last accepted; a failure leaves the
// reader's reason in Error() and nothing is shown. Set RulesFolder, then the preferences,
// then MathMLText; check Error(). GUI thread only.
class TMathCat
{
public:
    TMathCat();
    // Takes over `reader` (tests hand a recording fake).
    explicit TMathCat(std::unique_ptr<IMathReader> reader);
    ~TMathCat();
    TMathCat(const TMathCat &) = delete;
    TMathCat &operator=(const TMathCat &) = delete;

    TSpeechStyle SpeechStyle() const { return fSpeechStyle; }
    void SetSpeechStyle(TSpeechStyle value);
    TTTSMode TTSMode() const { return fTTSMode; }
    void SetTTSMode(TTTSMode value);
    TSpeechVerbosity SpeechVerbosity() const { return fSpeechVerbosity; }
    void SetSpeechVerbosity(TSpeechVerbosity value);
    TSubjectArea SubjectArea() const { return fSubjectArea; }
    void SetSubjectArea(TSubjectArea value);
    TBrailleNavHighlight BrailleNavHighlight() const { return fBrailleNavHighlight; }
    void SetBrailleNavHighlight(TBrailleNavHighlight value);
    TSpeechChemistry SpeechChemistry() const { return fSpeechChemistry; }
    void SetSpeechChemistry(TSpeechChemistry value);
    TSpeechImpairment Impairment() const { return fImpairment; }
    void SetImpairment(TSpeechImpairment value);
    TNavMode NavMode() const { return fNavMode; }
    void SetNavMode(TNavMode value);
    TNavVerbosity NavVerbosity() const { return fNavVerbosity; }
    void SetNavVerbosity(TNavVerbosity value);
    bool SpeechSound() const { return fSpeechSound; }
    void SetSpeechSound(bool value);
    bool UseDropNumber() const { return fUseDropNumber; }
    void SetUseDropNumber(bool value);
    bool AutoZoomOut() const { return fAutoZoomOut; }
    void SetAutoZoomOut(bool value);
    bool ResetNavMode() const { return fResetNavMode; }
    void SetResetNavMode(bool value);
    bool ResetNavSpeech() const { return fResetNavSpeech; }
    void SetResetNavSpeech(bool value);
    int NavSpeech() const { return fNavSpeech; }
    void SetNavSpeech(int value); // 1 turns the overview on
    int MathRate() const { return fMathRate; }
    void SetMathRate(int value);
    int PauseFactor() const { return fPauseFactor; }
    void SetPauseFactor(int value);
    const QString &BrailleCode() const { return fBrailleCode; }
    void SetBrailleCode(const QString &value);
    const QString &SpeechLanguage() const { return fSpeechLanguage; }
    void SetSpeechLanguage(const QString &value); // empty sends "en"

    const QString &RulesFolder() const { return fRulesFolder; }
    void SetRulesFolder(const QString &value);
    // Reading gives the reader's canonical MathML of the expression last accepted.
    const QString &MathMLText() const { return fMathMLText; }
    void SetMathMLText(const QString &value);

    QString BrailleText();
    QString BrailleTextNode(); // the navigation node marked as BrailleNavHighlight says
    QString SpeechText();
    QString CurrentMathML();
    TNavigationLocation CurrentMathLocation();
    void SetCurrentMathLocation(const TNavigationLocation &value);
    QString Version();
    const QString &Error() const { return fError; }
    // Whether the last failure was the math service missing, ending or not answering (as
    // opposed to the reader refusing the expression).
    bool ServiceFailed() const;

    // One navigation command ("ReadCurrent", "MoveNext", "ZoomIn"...); answers what to speak.
    QString NavigateCommand(const QString &command);
    // One key press, `key` a Windows key code (WindowsKeyCode maps Qt keys).
    QString NavigateKeypress(quint16 key, bool shift_key, bool control_key, bool alt_key,
                             bool meta_key);

private:
    bool SetPreference(const char *name, const QString &text);
    QString Answer(const QString &answer);

    std::unique_ptr<IMathReader> fReader;
    TSpeechStyle fSpeechStyle = ssClearSpeak;
    TTTSMode fTTSMode = tmSSML;
    TSpeechVerbosity fSpeechVerbosity = veTerse;
    TSubjectArea fSubjectArea = saGeneral;
    TBrailleNavHighlight fBrailleNavHighlight = bnhOff;
    TSpeechChemistry fSpeechChemistry = scSpellOut;
    TSpeechImpairment fImpairment = siLearningDisability;
    TNavMode fNavMode = nmEnhanced;
    TNavVerbosity fNavVerbosity = nvTerse;
    bool fSpeechSound = false;
    bool fUseDropNumber = false;
    bool fAutoZoomOut = false;
    bool fResetNavMode = false;
    bool fResetNavSpeech = false;
    int fNavSpeech = 0;
    int fMathRate = 0;
    int fPauseFactor = 0;
    QString fBrailleCode;
    QString fSpeechLanguage;
    QString fRulesFolder;
    QString fMathMLText;
    QString fError;
};

// The MathML of an equation's LaTeX, without an XML declaration. LaTeX that cannot be read
// fully gives its source as text inside <merror>, so the equation is never dropped.
QString LatexToMathML(const QString &latex);
