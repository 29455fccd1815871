#include "platform/math/MathEquation.h"

#include "platform/mathcat/MathService.h"
#include "platform/mathcat/MathTexts.h"

#include <QJsonObject>
#include <pugixml.hpp>

namespace {

struct TMathErrorInfo
{
    int code;
    const char *texId; // the LaTeX reader's name of the error
    const char *key;
    const char *text;
};

// Codes 1 to 14 are messages 1298 to 1311, 15 to 46 messages 1329 to 1360, 0 message 1314;
// the keys are those of the message list where it reaches that far.
constexpr TMathErrorInfo kErrors[] = {
    {0, "", "rvam_eq_err_None", "No error"},
    {1, "MissingCloseBrace", "rvam_eq_err_MissingCloseBrace", "Missing close brace"},
    {2, "ExtraCloseMissingOpen", "rvam_eq_err_ExtraCloseMissingOpen",
     "Extra close brace or missing open brace"},
    {3, "UndefinedControlSequence", "rvam_eq_err_UndefinedControlSequence",
     "Undefined control sequence"},
    {4, "MissingArgFor", "rvam_eq_err_MissingArgFor", "Missing argument for a command"},
    {5, "ExtraOpenMissingClose", "rvam_eq_err_ExtraOpenMissingClose",
     "Extra open brace or missing close brace"},
    {6, "MissingLeftExtraRight", "rvam_eq_err_MissingLeftExtraRight",
     "Missing \\left or extra \\right"},
    {7, "ExtraLeftMissingRight", "rvam_eq_err_ExtraLeftMissingRight",
     "Extra \\left or missing \\right"},
    {8, "Misplaced", "rvam_eq_err_Misplaced", "Misplaced symbol"},
    {9, "DoubleExponent", "rvam_eq_err_DoubleExponent", "Double exponent: use braces to clarify"},
    {10, "DoubleSubscripts", "rvam_eq_err_DoubleSubscripts",
     "Double subscripts: use braces to clarify"},
    {11, "DoubleExponentPrime", "rvam_eq_err_DoubleExponentPrime",
     "Prime causes double exponent: use braces to clarify"},
    {12, "MissingOpenForSub", "rvam_eq_err_MissingOpenForSub", "Missing open brace for subscript"},
    {13, "MissingOpenForSup", "rvam_eq_err_MissingOpenForSup",
     "Missing open brace for superscript"},
    {14, "ExtraAlignTab", "rvam_eq_err_ExtraAlignTab", "Extra alignment tab"},
    {15, "MissingBoxFor", "rvam_eq_err_MissingBoxFor", "Missing box for a command"},
    {16, "UnknownEnv", "rvam_eq_err_UnknownEnv", "Unknown environment"},
    {17, "EnvBadEnd", "rvam_eq_err_EnvBadEnd", "An environment ended by the wrong \\end"},
    {18, "EnvMissingEnd", "rvam_eq_err_EnvMissingEnd", "Missing \\end of an environment"},
    {19, "ExtraCloseLooking", "rvam_eq_err_ExtraCloseLooking",
     "Extra close brace while looking for a closing symbol"},
    {20, "MissingCS", "rvam_eq_err_MissingCS", "A command name must follow"},
    {21, "IllegalControlSequenceName", "rvam_eq_err_IllegalControlSequenceName",
     "Illegal command name"},
    {22, "MissingReplacementString", "rvam_eq_err_MissingReplacementString",
     "Missing replacement text in a definition"},
    {23, "IllegalParamNumber", "rvam_eq_err_IllegalParamNumber", "Illegal number of parameters"},
    {24, "MissingScript", "rvam_eq_err_MissingScript", "Missing superscript or subscript argument"},
    {25, "MissingOrUnrecognizedDelim", "rvam_eq_err_MissingOrUnrecognizedDelim",
     "Missing or unrecognized delimiter"},
    {26, "MisplacedLimits", "rvam_eq_err_MisplacedLimits", "\\limits is allowed only on operators"},
    {27, "MisplacedMoveRoot", "rvam_eq_err_MisplacedMoveRoot",
     "A root position command can appear only within a root"},
    {28, "MultipleMoveRoot", "rvam_eq_err_MultipleMoveRoot", "A root position command is repeated"},
    {29, "IntegerArg", "rvam_eq_err_IntegerArg", "The argument must be an integer"},
    {30, "", "rvam_eq_err_OMMLInvalidRoot", "The Office math has a wrong root element"},
    {31, "InvalidNumber", "rvam_eq_err_InvalidNumber", "Invalid number"},
    {32, "MissingDimOrUnits", "rvam_eq_err_MissingDimOrUnits", "Missing dimension or its units"},
    {33, "BadMathStyleFor", "rvam_eq_err_BadMathStyleFor", "Bad math style"},
    {34, "NoClosingDelim", "rvam_eq_err_NoClosingDelim", "Cannot find the closing delimiter"},
    {35, "MissingCloseBracket", "rvam_eq_err_MissingCloseBracket",
     "Missing close bracket of an option"},
    {36, "RunawayArgument", "rvam_eq_err_RunawayArgument", "Runaway argument"},
    {37, "UndefinedColorModel", "rvam_eq_err_UndefinedColorModel", "Undefined colour model"},
    {38, "BadUnicode", "rvam_eq_err_BadUnicode", "Invalid character code"},
    {39, "MultipleCommand", "rvam_eq_err_MultipleCommand", "A command is used more than once"},
    {40, "MultipleLabel", "rvam_eq_err_MultipleLabel", "A label is defined more than once"},
    {41, "CommandNotAllowedInEnv", "rvam_eq_err_CommandNotAllowedInEnv",
     "A command is not allowed in this environment"},
    {42, "NotInAlignment", "rvam_eq_err_NotInAlignment", "A command is used outside an alignment"},
    {43, "MathNotTerminated", "rvam_eq_err_MathNotTerminated", "Math is not terminated"},
    {44, "MaxBufferSize", "rvam_eq_err_MaxBufferSize", "The expression is too large"},
    {45, "", "rvam_eq_err_InvalidMathML", "The MathML cannot be read"},
    {46, "", "rvam_eq_err_Other", "The expression cannot be read"},
};

int CodeOfTexId(const QString &texId)
{
    for (const TMathErrorInfo &info : kErrors) {
        if (info.texId[0] != '\0' && texId == QLatin1String(info.texId)) {
            return info.code;
        }
    }
    return meOther;
}

QString Escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

void CollectText(const pugi::xml_node &node, QString &out)
{
    bool hasElements = false;
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element) {
            hasElements = true;
            CollectText(child, out);
        }
    }
    const QString name = QString::fromUtf8(node.name());
    if (!hasElements && name != QLatin1String("annotation")) {
        const QString text = QString::fromUtf8(node.child_value()).trimmed();
        // Invisible operators stand for nothing in plain text.
        if (!(text.size() == 1 && text.at(0).unicode() >= 0x2061
              && text.at(0).unicode() <= 0x2063)) {
            out += text;
        }
    }
}

} // namespace

QString MathErrorText(int code)
{
    if (code < 0 || code > meLast) {
        return MathText(QStringLiteral("rvam_eq_err_Unknown"), QStringLiteral("unknown error"));
    }
    const TMathErrorInfo &info = kErrors[code];
    return MathText(QString::fromLatin1(info.key), QString::fromLatin1(info.text));
}

TMathEquation::TMathEquation(TMathService *service)
    : fService(service)
{}

TMathService &TMathEquation::Service() const
{
    return fService ? *fService : TMathService::Shared();
}

void TMathEquation::SetError(int code, const QString &text, int position)
{
    fErrorCode = code;
    fError = text;
    fErrorPosition = position;
}

bool TMathEquation::FromLatex(const QString &latex, int &errorCode, QString &errorText,
                              int &position)
{
    const bool ok = FromLatex(latex);
    errorCode = fErrorCode;
    errorText = fError;
    position = fErrorPosition;
    return ok;
}

bool TMathEquation::FromLatex(const QString &latex)
{
    SetError(meNone, QString(), 0);
    fLatex = latex;
    const QJsonObject answer = Service().Request(
        {{QStringLiteral("cmd"), QStringLiteral("tex2mml")}, {QStringLiteral("latex"), latex}});
    if (answer.contains(QStringLiteral("result"))) {
        fMathML = answer.value(QStringLiteral("result")).toString();
        return true;
    }
    // The source stays readable as text, so what cannot be read is still shown and brailled.
    fMathML = QStringLiteral("<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><merror><mtext>")
              + Escaped(latex) + QStringLiteral("</mtext></merror></math>");
    if (answer.isEmpty()) {
        SetError(meOther, Service().Error(), 0);
        return false;
    }
    const int code = CodeOfTexId(answer.value(QStringLiteral("texId")).toString());
    const QString detail = answer.value(QStringLiteral("error")).toString();
    QString text = MathErrorText(code);
    if (code == meOther && !detail.isEmpty()) {
        text = detail;
    }
    SetError(code, text, answer.value(QStringLiteral("position")).toInt());
    return false;
}

bool TMathEquation::FromLatexSingleline(const QString &latex)
{
    QString line = latex;
    line.remove(QLatin1Char('\r'));
    line.remove(QLatin1Char('\n'));
    return FromLatex(line);
}

bool TMathEquation::FromMathML(const QString &mathml)
{
    SetError(meNone, QString(), 0);
    pugi::xml_document document;
    const QByteArray utf8 = mathml.toUtf8();
    const QString root = document.load_buffer(utf8.constData(), size_t(utf8.size()))
                             ? QString::fromUtf8(document.document_element().name())
                             : QString();
    if (root != QLatin1String("math") && !root.endsWith(QLatin1String(":math"))) {
        SetError(meInvalidMathML, MathErrorText(meInvalidMathML), 0);
        return false;
    }
    fMathML = mathml;
    fLatex.clear();
    return true;
}

QString TMathEquation::AsLatex(bool singleLine) const
{
    QString latex = fLatex;
    if (latex.isEmpty() && !fMathML.isEmpty()) {
        latex = Service()
                    .Call({{QStringLiteral("cmd"), QStringLiteral("mml2tex")},
                           {QStringLiteral("mathml"), fMathML}})
                    .toString();
    }
    if (singleLine) {
        latex.remove(QLatin1Char('\r'));
        latex.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    return latex;
}

QString TMathEquation::AsMathML(bool xmlHeader) const
{
    if (xmlHeader && !fMathML.isEmpty()) {
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n") + fMathML;
    }
    return fMathML;
}

QString TMathEquation::GetText() const
{
    pugi::xml_document document;
    const QByteArray utf8 = fMathML.toUtf8();
    if (!document.load_buffer(utf8.constData(), size_t(utf8.size()))) {
        return QString();
    }
    QString text;
    CollectText(document.document_element(), text);
    return text;
}

bool TMathEquation::IsCorrectLatex(const QString &latex) const
{
    TMathEquation probe(fService);
    return probe.FromLatex(latex);
}
