#pragma once

#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <memory>

class TMathService;
class TMathNavigator;

namespace pugi {
class xml_document;
}

// The calls of the math reader: MathML to Braille, to speech, and navigation inside an
// equation. Each answers a string; the empty string means failure and GetError() then gives
// the reason. Strings are owned by the caller, so nothing is handed back to be freed. The
// seam where tests put a recording fake.
class IMathReader
{
public:
    virtual ~IMathReader() = default;

    virtual QString SetRulesDir(const QString &folder) = 0;
    virtual QString SetPreference(const QString &name, const QString &value) = 0;
    // Answers the canonical MathML of `mathml`.
    virtual QString SetMathML(const QString &mathml) = 0;
    // The Braille of the node `nodeId`; the empty id means the whole expression.
    virtual QString GetBraille(const QString &nodeId) = 0;
    virtual QString GetNavigationBraille() = 0;
    virtual QString GetSpokenText() = 0;
    virtual QString GetNavigationMathML() = 0;
    // Answers the node id; `offset` gets the position inside it.
    virtual QString GetNavigationLocation(quint32 &offset) = 0;
    virtual QString SetNavigationLocation(const QString &nodeId, quint32 offset) = 0;
    virtual QString DoNavigateCommand(const QString &command) = 0;
    // `key` is a Windows virtual-key code (VK_LEFT 0x25 ...).
    virtual QString DoNavigateKeyPress(int key, bool shift, bool control, bool alt, bool meta) = 0;
    virtual QString GetMathCATVersion() = 0;
    virtual QString GetError() = 0;
    // Whether the last failure was the service missing, ending or not answering, rather than
    // a refusal of what was asked.
    virtual bool ServiceFailed() const { return false; }
};

// The rules folder the program's readers use: the program folder's "Rules", unless a
// folder was set (tests point it at the source tree's data).
QString MathRulesFolder();
void SetMathRulesFolder(const QString &folder);

// The Windows virtual-key code of a Qt key, as the navigation takes keys; 0 for a key it
// does not know.
int WindowsKeyCode(int qtKey);

// The math reader of this program: canonical MathML from the speech engine's enriched tree,
// UEB Braille by our own translator, Nemeth Braille and speech from the math service,
// navigation by our own walkers. Each object keeps its own preferences, expression and
// position; the service process is shared. GUI thread only.
class TMathReader : public IMathReader
{
public:
    // `service` must outlive the reader; null uses TMathService::Shared().
    explicit TMathReader(TMathService *service = nullptr);
    ~TMathReader() override;

    QString SetRulesDir(const QString &folder) override;
    QString SetPreference(const QString &name, const QString &value) override;
    QString SetMathML(const QString &mathml) override;
    QString GetBraille(const QString &nodeId) override;
    QString GetNavigationBraille() override;
    QString GetSpokenText() override;
    QString GetNavigationMathML() override;
    QString GetNavigationLocation(quint32 &offset) override;
    QString SetNavigationLocation(const QString &nodeId, quint32 offset) override;
    QString DoNavigateCommand(const QString &command) override;
    QString DoNavigateKeyPress(int key, bool shift, bool control, bool alt, bool meta) override;
    QString GetMathCATVersion() override;
    QString GetError() override { return fError; }
    bool ServiceFailed() const override { return fServiceFailed; }

    // The current value of a preference (its default before it is set).
    QString Preference(const QString &name) const;
    // The Braille codes and speech languages the rules folder offers.
    static QStringList BrailleCodes();
    static QStringList SpeechLanguages();

private:
    TMathService &Service() const;
    // A service call; a refusal or no answer gives an undefined value.
    QJsonValue Call(const QJsonObject &request);
    QString Fail(const QString &error);
    bool HasExpression() const;
    // The canonical MathML of the node with `id` (the whole expression for an empty id).
    QString NodeMathML(const QString &id) const;
    QString Speak(const QString &mathml, bool summary);
    // The Braille of the node and its cell range in the whole expression's Braille.
    QString BrailleOf(const QString &id, int *first, int *last);
    QString NavigationAnswer();

    TMathService *fService;
    QString fRulesDir;
    QHash<QString, QString> fPreferences;
    std::unique_ptr<pugi::xml_document> fDocument;
    std::unique_ptr<TMathNavigator> fNavigator;
    QString fCanonical;
    QString fWholeBraille; // cache of the whole expression's Braille, for fBrailleCode
    QString fBrailleCode;
    QHash<QString, QPair<int, int>> fUebRanges;
    QString fError;
    bool fServiceFailed = false;
};
