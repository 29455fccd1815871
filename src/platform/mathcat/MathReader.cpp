#include "platform/mathcat/MathReader.h"

#include "platform/mathcat/MathService.h"
#include "platform/mathcat/NemethRules.h"
#include "platform/mathcat/UebMath.h"
#include "platform/mathcat/internal/MathNavigator.h"
#include "platform/os/PathHelper.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <pugixml.hpp>
#include <sstream>

namespace {

struct TPreference
{
    const char *name;
    const char *defaultValue;
    const char *values; // "|"-separated; empty: any text; "#": a whole number
};

// The reader's preferences; the values compare without regard to case.
constexpr TPreference kPreferences[] = {
    {"BrailleCode", "Nemeth", "UEB|Nemeth|LaTeX|ASCIIMath"},
    {"BrailleNavHighlight", "EndPoints", "Off|FirstChar|EndPoints|All"},
    {"Language", "en", ""},
    {"SpeechStyle", "ClearSpeak", "ClearSpeak|SimpleSpeak"},
    {"Verbosity", "Medium", "Terse|Medium|Verbose"},
    {"TTS", "None", "SSML|SAPI5|None"},
    {"NavMode", "Enhanced", "Enhanced|Simple|Character"},
    {"NavVerbosity", "Medium", "Terse|Medium|Full"},
    {"Overview", "False", "True|False"},
    {"SubjectArea", "General", ""},
    {"Chemistry", "SpellOut", "SpellOut|AsCompound|Off"},
    {"Impairment", "Blindness", "LearningDisability|LowVision|Blindness"},
    {"SpeechSound", "None", "Beep|None"},
    {"UseDropNumbers", "False", "True|False"},
    {"AutoZoomOut", "True", "True|False"},
    {"ResetNavMode", "False", "True|False"},
    {"ResetOverview", "False", "True|False"},
    {"MathRate", "100", "#"},
    {"PauseFactor", "100", "#"},
};

const TPreference *FindPreference(const QString &name)
{
    for (const TPreference &pref : kPreferences) {
        if (name == QLatin1String(pref.name)) {
            return &pref;
        }
    }
    return nullptr;
}

// The speech languages the speech engine has.
const char *const kLanguages[]
    = {"af", "ca", "da", "de", "en", "es", "fr", "hi", "it", "ko", "nb", "nn", "sv"};

QString MainLanguage(const QString &code)
{
    return code.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
}

// Windows virtual-key codes, as the navigation keys arrive.
enum : int {
    vkSpace = 0x20,
    vkEnd = 0x23,
    vkHome = 0x24,
    vkLeft = 0x25,
    vkUp = 0x26,
    vkRight = 0x27,
    vkDown = 0x28,
};

// Dots 7 and 8 added to a Unicode Braille cell.
QChar Marked(QChar cell)
{
    if (cell.unicode() < 0x2800 || cell.unicode() > 0x28FF) {
        return cell;
    }
    return QChar(cell.unicode() | 0xC0);
}

QString Serialize(const pugi::xml_node &node)
{
    std::ostringstream out;
    node.print(out, "", pugi::format_raw);
    return QString::fromStdString(out.str());
}

// The service command that writes an expression in a text notation (the codes that are not
// Braille of their own: the text is turned into Braille as text).
QString TextNotationCommand(const QString &code)
{
    return code == QLatin1String("ASCIIMath") ? QStringLiteral("mml2ascii")
                                              : QStringLiteral("mml2tex");
}

// The MathML as the speech engine takes it: without XML declaration, document type and
// comments (which it refuses), without
// namespace prefixes ("m:mi" becomes "mi") and their declarations, and with the spaces at the
// ends of a text kept as no-break spaces (a reader trims them, but they are print spaces).
// Done on the text, so that entities and everything else reach the engine as they were.
QString PlainMathML(const QString &mathml)
{
    static const QRegularExpression comment(QStringLiteral("<!--.*?-->"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression prefix(QStringLiteral("<(/?)[A-Za-z_][\\w.-]*:(?=[A-Za-z_])"));
    static const QRegularExpression declaration(
        QStringLiteral("\\s+xmlns:[\\w.-]+\\s*=\\s*(\"[^\"]*\"|'[^']*')"));
    static const QRegularExpression text(QStringLiteral("(<mtext\\b[^>]*>)([^<]*)(?=<)"));
    static const QRegularExpression edges(QStringLiteral("^[ \\t\\r\\n]+|[ \\t\\r\\n]+$"));
    static const QRegularExpression instruction(
        QStringLiteral("<\\?.*?\\?>|<!DOCTYPE[^>\\[]*(\\[.*?\\])?\\s*>"),
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    QString out = mathml;
    out.remove(instruction);
    out.remove(comment);
    out.replace(prefix, QStringLiteral("<\\1"));
    out.remove(declaration);
    QString result;
    qsizetype last = 0;
    for (auto it = text.globalMatch(out); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        QString body = match.captured(2);
        body.replace(edges, QStringLiteral("\u00A0"));
        result += out.mid(last, match.capturedStart() - last) + match.captured(1) + body;
        last = match.capturedEnd();
    }
    result += out.mid(last);
    return result;
}

} // namespace

namespace {

QString &RulesFolderOverride()
{
    static QString folder;
    return folder;
}

} // namespace

QString MathRulesFolder()
{
    const QString &folder = RulesFolderOverride();
    return folder.isEmpty() ? JoinPath(ProgramFolder(), QStringLiteral("Rules")) : folder;
}

void SetMathRulesFolder(const QString &folder)
{
    RulesFolderOverride() = folder;
}

int WindowsKeyCode(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Space:
        return vkSpace;
    case Qt::Key_End:
        return vkEnd;
    case Qt::Key_Home:
        return vkHome;
    case Qt::Key_Left:
        return vkLeft;
    case Qt::Key_Up:
        return vkUp;
    case Qt::Key_Right:
        return vkRight;
    case Qt::Key_Down:
        return vkDown;
    default:
        break;
    }
    // Letters and digits share their codes.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)) {
        return qtKey;
    }
    return 0;
}

TMathReader::TMathReader(TMathService *service)
    : fService(service)
{
    for (const TPreference &pref : kPreferences) {
        fPreferences.insert(QString::fromLatin1(pref.name), QString::fromLatin1(pref.defaultValue));
    }
}

TMathReader::~TMathReader() = default;

TMathService &TMathReader::Service() const
{
    return fService ? *fService : TMathService::Shared();
}

QJsonValue TMathReader::Call(const QJsonObject &request)
{
    const QJsonObject answer = Service().Request(request);
    fServiceFailed = answer.isEmpty();
    if (answer.isEmpty() || answer.contains(QStringLiteral("error"))) {
        return QJsonValue(QJsonValue::Undefined);
    }
    return answer.value(QStringLiteral("result"));
}

QString TMathReader::Fail(const QString &error)
{
    fError = error;
    return QString();
}

QStringList TMathReader::BrailleCodes()
{
    return {QStringLiteral("UEB"), QStringLiteral("Nemeth"), QStringLiteral("LaTeX"),
            QStringLiteral("ASCIIMath")};
}

QStringList TMathReader::SpeechLanguages()
{
    QStringList list;
    for (const char *code : kLanguages) {
        list.append(QString::fromLatin1(code));
    }
    return list;
}

QString TMathReader::Preference(const QString &name) const
{
    return fPreferences.value(name);
}

QString TMathReader::SetRulesDir(const QString &folder)
{
    fError.clear();
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists(QStringLiteral("Braille"))
        || !dir.exists(QStringLiteral("Languages"))) {
        return Fail(QStringLiteral("The rules folder \"%1\" has no Braille and Languages folders.")
                        .arg(folder));
    }
    fRulesDir = QFileInfo(folder).absoluteFilePath();
    return fRulesDir;
}

QString TMathReader::SetPreference(const QString &name, const QString &value)
{
    fError.clear();
    const TPreference *pref = FindPreference(name);
    if (!pref) {
        return Fail(QStringLiteral("Unknown preference \"%1\".").arg(name));
    }
    QString stored = value;
    const QString values = QString::fromLatin1(pref->values);
    if (values == QLatin1String("#")) {
        bool ok = false;
        value.toInt(&ok);
        if (!ok) {
            return Fail(QStringLiteral("\"%1\" is no number for %2.").arg(value, name));
        }
    } else if (!values.isEmpty()) {
        stored.clear();
        for (const QString &allowed : values.split(QLatin1Char('|'))) {
            if (allowed.compare(value, Qt::CaseInsensitive) == 0) {
                stored = allowed;
            }
        }
        if (stored.isEmpty()) {
            return Fail(QStringLiteral("\"%1\" is not a value of %2.").arg(value, name));
        }
    } else if (name == QLatin1String("Language")) {
        if (!SpeechLanguages().contains(MainLanguage(value))) {
            return Fail(QStringLiteral("There is no speech for the language \"%1\".").arg(value));
        }
    }
    fPreferences.insert(name, stored);
    if (name == QLatin1String("NavMode") && fNavigator) {
        const int mode = values.split(QLatin1Char('|')).indexOf(stored);
        fNavigator->SetMode(TMathNavigator::TMode(mode));
    }
    return stored;
}

bool TMathReader::HasExpression() const
{
    return fDocument && fNavigator;
}

QString TMathReader::SetMathML(const QString &mathml)
{
    fError.clear();
    pugi::xml_document input;
    const QByteArray utf8 = mathml.toUtf8();
    if (!input.load_buffer(utf8.constData(), size_t(utf8.size()))) {
        return Fail(QStringLiteral("The MathML is not well-formed XML."));
    }
    const QString rootName = QString::fromUtf8(input.document_element().name());
    if (rootName != QLatin1String("math") && !rootName.endsWith(QLatin1String(":math"))) {
        return Fail(QStringLiteral("The MathML has no <math> root element."));
    }
    QJsonObject request{{QStringLiteral("cmd"), QStringLiteral("enrich")},
                        {QStringLiteral("mathml"), PlainMathML(mathml)}};
    const QString enriched = Call(request).toString();
    if (enriched.isEmpty()) {
        return Fail(Service().Error());
    }
    auto document = std::make_unique<pugi::xml_document>();
    const QByteArray enrichedUtf8 = enriched.toUtf8();
    if (!document->load_buffer(enrichedUtf8.constData(), size_t(enrichedUtf8.size()))) {
        return Fail(QStringLiteral("The math service gave no readable MathML."));
    }

    // The semantic ids become the element ids; every other element gets a fresh one above
    // them, and the engine's own attributes go.
    QHash<QString, QString> semanticParent;
    QHash<QString, QStringList> semanticChildren;
    QSet<QString> used;
    int nextId = 0;
    std::vector<pugi::xml_node> all;
    struct TCollect : pugi::xml_tree_walker
    {
        std::vector<pugi::xml_node> *nodes;
        bool for_each(pugi::xml_node &node) override
        {
            if (node.type() == pugi::node_element) {
                nodes->push_back(node);
            }
            return true;
        }
    } collect;
    collect.nodes = &all;
    all.push_back(document->document_element());
    document->document_element().traverse(collect);
    for (const pugi::xml_node &node : all) {
        const QString id = QString::fromUtf8(node.attribute("data-semantic-id").value());
        bool ok = false;
        const int number = id.toInt(&ok);
        if (ok) {
            nextId = std::max(nextId, number + 1);
        }
    }
    for (pugi::xml_node node : all) {
        QString id = QString::fromUtf8(node.attribute("data-semantic-id").value());
        if (id.isEmpty() || used.contains(id)) {
            id = QString::number(nextId++);
        } else {
            const pugi::xml_attribute parent = node.attribute("data-semantic-parent");
            if (parent) {
                semanticParent.insert(id, QString::fromUtf8(parent.value()));
            }
            QStringList children;
            for (const char *list : {"data-semantic-children", "data-semantic-content"}) {
                children += QString::fromUtf8(node.attribute(list).value())
                                .split(QLatin1Char(','), Qt::SkipEmptyParts);
            }
            if (!children.isEmpty()) {
                semanticChildren.insert(id, children);
            }
        }
        used.insert(id);
        for (pugi::xml_attribute attr = node.first_attribute(); attr;) {
            const pugi::xml_attribute next = attr.next_attribute();
            const QByteArray attrName(attr.name());
            if (attrName.startsWith("data-semantic-") || attrName.startsWith("data-mjx-")
                || attrName == "id") {
                node.remove_attribute(attr);
            }
            attr = next;
        }
        node.append_attribute("id").set_value(id.toUtf8().constData());
    }

    fDocument = std::move(document);
    fCanonical = Serialize(fDocument->document_element());
    fNavigator = std::make_unique<TMathNavigator>(fDocument->document_element(), semanticParent,
                                                  semanticChildren);
    // A new expression starts in the first navigation mode and speaks its nodes, not their
    // overview, when the reset preferences ask for it.
    if (fPreferences.value(QStringLiteral("ResetNavMode")) == QLatin1String("True")) {
        fPreferences.insert(QStringLiteral("NavMode"), QStringLiteral("Enhanced"));
    }
    if (fPreferences.value(QStringLiteral("ResetOverview")) == QLatin1String("True")) {
        fPreferences.insert(QStringLiteral("Overview"), QStringLiteral("False"));
    }
    const int mode = QStringLiteral("Enhanced|Simple|Character")
                         .split(QLatin1Char('|'))
                         .indexOf(fPreferences.value(QStringLiteral("NavMode")));
    fNavigator->SetMode(TMathNavigator::TMode(std::max(0, mode)));
    fWholeBraille.clear();
    fBrailleCode.clear();
    fUebRanges.clear();
    return fCanonical;
}

QString TMathReader::NodeMathML(const QString &id) const
{
    if (!HasExpression()) {
        return QString();
    }
    if (id.isEmpty()) {
        return fCanonical;
    }
    const pugi::xml_node node = fNavigator->Node(id);
    if (!node) {
        return QString();
    }
    return QStringLiteral("<math>") + Serialize(node) + QStringLiteral("</math>");
}

QString TMathReader::BrailleOf(const QString &id, int *first, int *last)
{
    const QString code = fPreferences.value(QStringLiteral("BrailleCode"));
    if (code != fBrailleCode || fWholeBraille.isEmpty()) {
        fBrailleCode = code;
        fWholeBraille.clear();
        fUebRanges.clear();
        if (code == QLatin1String("UEB")) {
            TUebMathTranslator translator;
            TUebMathTranslator::TResult result
                = translator.Translate(fDocument->document_element());
            fWholeBraille = result.Cells;
            fUebRanges = result.Ranges;
        } else if (code == QLatin1String("Nemeth")) {
            fWholeBraille = Call({{QStringLiteral("cmd"), QStringLiteral("braille")},
                                  {QStringLiteral("mathml"), fCanonical}})
                                .toString();
            if (!fWholeBraille.isEmpty()) {
                fWholeBraille = AdjustNemeth(fWholeBraille, fDocument->document_element());
            }
        } else {
            fWholeBraille = Call({{QStringLiteral("cmd"), TextNotationCommand(code)},
                                  {QStringLiteral("mathml"), fCanonical}})
                                .toString();
        }
        if (fWholeBraille.isEmpty()) {
            fError = Service().Error().isEmpty()
                         ? QStringLiteral("The expression gives no Braille.")
                         : Service().Error();
            return QString();
        }
    }
    if (id.isEmpty()) {
        if (first && last) {
            *first = 0;
            *last = int(fWholeBraille.size());
        }
        return fWholeBraille;
    }
    if (code == QLatin1String("UEB")) {
        const auto range = fUebRanges.constFind(id);
        if (range == fUebRanges.constEnd()) {
            fError = QStringLiteral("There is no node \"%1\".").arg(id);
            return QString();
        }
        if (first && last) {
            *first = range->first;
            *last = range->second;
        }
        return fWholeBraille.mid(range->first, range->second - range->first);
    }
    const QString cmd
        = code == QLatin1String("Nemeth") ? QStringLiteral("braille") : TextNotationCommand(code);
    QString own = Call({{QStringLiteral("cmd"), cmd}, {QStringLiteral("mathml"), NodeMathML(id)}})
                      .toString();
    if (code == QLatin1String("Nemeth") && !own.isEmpty()) {
        own = AdjustNemeth(own, fNavigator->Node(id), false);
    }
    if (own.isEmpty()) {
        fError = Service().Error();
        return QString();
    }
    if (first && last) {
        // The node's own Braille where it stands in the whole; -1 when it does not appear.
        const qsizetype at = fWholeBraille.indexOf(own);
        *first = int(at);
        *last = at < 0 ? -1 : int(at + own.size());
    }
    return own;
}

QString TMathReader::GetBraille(const QString &nodeId)
{
    fError.clear();
    if (!HasExpression()) {
        return Fail(QStringLiteral("There is no expression."));
    }
    if (!nodeId.isEmpty() && !fNavigator->Node(nodeId)) {
        return Fail(QStringLiteral("There is no node \"%1\".").arg(nodeId));
    }
    return BrailleOf(nodeId, nullptr, nullptr);
}

QString TMathReader::GetNavigationBraille()
{
    fError.clear();
    if (!HasExpression()) {
        return Fail(QStringLiteral("There is no expression."));
    }
    int first = 0;
    int last = 0;
    const QString own = BrailleOf(fNavigator->Current(), &first, &last);
    if (own.isEmpty()) {
        return QString();
    }
    const QString mode = fPreferences.value(QStringLiteral("BrailleNavHighlight"));
    if (first < 0) {
        // Not found in the whole: the node's Braille alone, all of it marked.
        QString marked;
        for (QChar cell : own) {
            marked += Marked(cell);
        }
        return marked;
    }
    QString cells = fWholeBraille;
    if (last <= first || mode == QLatin1String("Off")) {
        return cells;
    }
    if (mode == QLatin1String("FirstChar")) {
        cells[first] = Marked(cells.at(first));
    } else if (mode == QLatin1String("EndPoints")) {
        cells[first] = Marked(cells.at(first));
        cells[last - 1] = Marked(cells.at(last - 1));
    } else {
        for (int i = first; i < last; ++i) {
            cells[i] = Marked(cells.at(i));
        }
    }
    return cells;
}

QString TMathReader::Speak(const QString &mathml, bool summary)
{
    const bool clearSpeak
        = fPreferences.value(QStringLiteral("SpeechStyle")) == QLatin1String("ClearSpeak");
    const QString verbosity = fPreferences.value(QStringLiteral("Verbosity"));
    const bool ssml = fPreferences.value(QStringLiteral("TTS")) == QLatin1String("SSML");
    QJsonObject request{
        {QStringLiteral("cmd"), QStringLiteral("speech")},
        {QStringLiteral("mathml"), mathml},
        {QStringLiteral("domain"),
         clearSpeak ? QStringLiteral("clearspeak") : QStringLiteral("mathspeak")},
        {QStringLiteral("style"), clearSpeak                            ? QStringLiteral("default")
                                  : verbosity == QLatin1String("Terse") ? QStringLiteral("sbrief")
                                  : verbosity == QLatin1String("Medium")
                                      ? QStringLiteral("brief")
                                      : QStringLiteral("default")},
        {QStringLiteral("locale"), MainLanguage(fPreferences.value(QStringLiteral("Language")))},
        {QStringLiteral("markup"), ssml ? QStringLiteral("ssml") : QStringLiteral("none")},
        {QStringLiteral("summary"), summary},
    };
    if (ssml) {
        request.insert(QStringLiteral("rate"), fPreferences.value(QStringLiteral("MathRate")));
        request.insert(QStringLiteral("pause"),
                       fPreferences.value(QStringLiteral("PauseFactor")).toInt());
    }
    const QString text = Call(request).toString().trimmed();
    if (text.isEmpty()) {
        fError = Service().Error().isEmpty() ? QStringLiteral("The expression gives no speech.")
                                             : Service().Error();
    }
    return text;
}

QString TMathReader::GetSpokenText()
{
    fError.clear();
    if (!HasExpression()) {
        return Fail(QStringLiteral("There is no expression."));
    }
    return Speak(fCanonical, false);
}

QString TMathReader::GetNavigationMathML()
{
    fError.clear();
    if (!HasExpression()) {
        return Fail(QStringLiteral("There is no expression."));
    }
    const pugi::xml_node node = fNavigator->Node(fNavigator->Current());
    if (!node) {
        return Fail(QStringLiteral("There is no navigation node."));
    }
    return Serialize(node);
}

QString TMathReader::GetNavigationLocation(quint32 &offset)
{
    fError.clear();
    offset = 0;
    if (!HasExpression() || fNavigator->Current().isEmpty()) {
        return Fail(QStringLiteral("There is no navigation node."));
    }
    offset = quint32(fNavigator->Offset());
    return fNavigator->Current();
}

QString TMathReader::SetNavigationLocation(const QString &nodeId, quint32 offset)
{
    fError.clear();
    if (!HasExpression()
        || !fNavigator->SetCurrent(nodeId, int(std::min<quint32>(offset, 1u << 20)))) {
        return Fail(QStringLiteral("There is no node \"%1\".").arg(nodeId));
    }
    return nodeId;
}

QString TMathReader::NavigationAnswer()
{
    const bool overview = fPreferences.value(QStringLiteral("Overview")) == QLatin1String("True");
    QString mathml = NodeMathML(fNavigator->Current());
    if (fNavigator->Mode() == TMathNavigator::nmCharacter
        && fNavigator->LeafLength(fNavigator->Current()) > 1) {
        // One character of a longer leaf is spoken alone, as the same kind of leaf.
        const pugi::xml_node leaf = fNavigator->Node(fNavigator->Current());
        const QList<uint> text = QString::fromUtf8(leaf.child_value()).trimmed().toUcs4();
        const char32_t c = text.value(fNavigator->Offset());
        const QString name = QString::fromUtf8(leaf.name());
        mathml = QStringLiteral("<math><%1>%2</%1></math>")
                     .arg(name, QString::fromUcs4(&c, 1).toHtmlEscaped());
    }
    QString text = Speak(mathml, overview);
    if (text.isEmpty()) {
        return QString();
    }
    if (fPreferences.value(QStringLiteral("NavVerbosity")) == QLatin1String("Full")) {
        const QString word = fNavigator->PositionWord();
        if (!word.isEmpty()) {
            text = word + QStringLiteral(", ") + text;
        }
    }
    return text;
}

QString TMathReader::DoNavigateCommand(const QString &command)
{
    fError.clear();
    if (!HasExpression()) {
        return Fail(QStringLiteral("There is no expression."));
    }
    bool moved = true;
    if (command == QLatin1String("ReadCurrent")) {
        moved = !fNavigator->Current().isEmpty();
    } else if (command == QLatin1String("MoveNext")) {
        moved = fNavigator->Next();
    } else if (command == QLatin1String("MovePrevious")) {
        moved = fNavigator->Previous();
    } else if (command == QLatin1String("ZoomIn")) {
        moved = fNavigator->ZoomIn();
    } else if (command == QLatin1String("ZoomOut")) {
        moved = fNavigator->ZoomOut();
    } else if (command == QLatin1String("MoveStart")) {
        moved = fNavigator->Start();
    } else if (command == QLatin1String("MoveEnd")) {
        moved = fNavigator->End();
    } else {
        return Fail(QStringLiteral("Unknown navigation command \"%1\".").arg(command));
    }
    if (!moved) {
        return Fail(QStringLiteral("There is nothing further in that direction."));
    }
    return NavigationAnswer();
}

QString TMathReader::DoNavigateKeyPress(int key, bool shift, bool control, bool alt, bool meta)
{
    Q_UNUSED(shift)
    Q_UNUSED(alt)
    Q_UNUSED(meta)
    switch (key) {
    case vkLeft:
        return DoNavigateCommand(QStringLiteral("MovePrevious"));
    case vkRight:
        return DoNavigateCommand(QStringLiteral("MoveNext"));
    case vkUp:
        return DoNavigateCommand(QStringLiteral("ZoomOut"));
    case vkDown:
        return DoNavigateCommand(QStringLiteral("ZoomIn"));
    case vkHome:
        return DoNavigateCommand(QStringLiteral("MoveStart"));
    case vkEnd:
        return DoNavigateCommand(QStringLiteral("MoveEnd"));
    case vkSpace:
        return DoNavigateCommand(QStringLiteral("ReadCurrent"));
    default:
        break;
    }
    Q_UNUSED(control)
    fError.clear();
    return Fail(QStringLiteral("The key %1 does not navigate.").arg(key));
}

QString TMathReader::GetMathCATVersion()
{
    fError.clear();
    const QJsonObject versions
        = Call({{QStringLiteral("cmd"), QStringLiteral("version")}}).toObject();
    if (versions.isEmpty()) {
        return Fail(Service().Error());
    }
    return QStringLiteral("%1 (MathJax %2, speech-rule-engine %3)")
        .arg(versions.value(QStringLiteral("service")).toString(),
             versions.value(QStringLiteral("mathjax")).toString(),
             versions.value(QStringLiteral("sre")).toString());
}
