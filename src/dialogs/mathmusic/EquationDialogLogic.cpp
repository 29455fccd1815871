/*
 * Turns what is typed or picked for an equation into the values its item and files hold, and reads
 * them back. The functions share no state and answer from their arguments; export and MathML
 * import also work through the caller's TMathEquation, which first reads the text and then gives
 * it in the wanted form. Input that cannot be used leads to a plain fallback, such as false, index
 * 0 or the word as given.
 */
#include "dialogs/mathmusic/EquationDialogLogic.h"

#include "platform/math/MathEquation.h"
#include "platform/os/CodePage.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Character references made plain characters (UTF-8 holds them all); those of the markup's
// own signs stay references.
QString WithCharacters(const QString &xml)
{
    static const QRegularExpression reference(QStringLiteral("&#(x[0-9A-Fa-f]+|[0-9]+);"));
    QString out;
    qsizetype last = 0;
    auto it = reference.globalMatch(xml);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QString number = match.captured(1);
        bool ok = false;
        const uint code = number.startsWith(QLatin1Char('x')) ? number.mid(1).toUInt(&ok, 16)
                                                              : number.toUInt(&ok, 10);
        out += xml.mid(last, match.capturedStart() - last);
        // A plain "<" here would open a tag, so code 60 stays a reference, as do control codes
        // such as a line feed. A number too large for uint leaves ok false and is copied unchanged
        // too. A reference numbered x3b1 is read as 3b1 in base 16, which is 945, and becomes α.
        const bool markup = code == '<' || code == '>' || code == '&' || code == '"' || code == '\''
                            || code < 0x20;
        if (ok && !markup && code <= 0x10FFFF) {
            const char32_t c = code;
            out += QString::fromUcs4(&c, 1);
        } else {
            out += match.captured(0);
        }
        last = match.capturedEnd();
    }
    out += xml.mid(last);
    return out;
}

} // namespace

QString EquationSingleLine(const QString &latex)
{
    QString line = latex;
    line.remove(QLatin1Char('\r'));
    line.remove(QLatin1Char('\n'));
    return line;
}

TEquationButtons EquationButtonsFor(const QString &expression, bool parses)
{
    // Blank text leaves OpenEditor as the one button on. Text that does not parse leaves just
    // Check on.
    const bool empty = expression.trimmed().isEmpty();
    TEquationButtons buttons;
    buttons.Ok = !empty && parses;
    buttons.Export = buttons.Ok;
    buttons.Check = !empty;
    buttons.OpenEditor = empty || parses;
    return buttons;
}

bool DoubledFontSize(const QString &sizeText, int &sizeDouble)
{
    bool ok = false;
    const double points = sizeText.trimmed().toDouble(&ok);
    // sizeDouble is not touched on failure, so callers must test the result before using it.
    if (!ok || points <= 0 || points > 1000) {
        return false;
    }
    // Rounds to the nearest half point: "10.5" gives 21, and "10.3" gives 20.6, kept as 21.
    sizeDouble = int(std::lround(points * 2));
    return true;
}

int BorderWidthPixels(int index)
{
    // Index and width are the same number from 0 to 5; anything else falls back to 0.
    return index >= 0 && index < kBorderWidthCount ? index : 0;
}

QStringList BorderWidthTexts(const QString &unitName)
{
    QStringList texts;
    for (int i = 0; i < kBorderWidthCount; ++i) {
        texts.append(QStringLiteral("%1 %2").arg(BorderWidthPixels(i)).arg(unitName));
    }
    return texts;
}

int BorderIndexFromTag(const QString &tag)
{
    bool ok = false;
    const int index = tag.trimmed().toInt(&ok);
    return ok && index >= 0 && index < kBorderWidthCount ? index : 0;
}

QString EquationExportFileName(const QString &chosen, TEquationFileKind kind)
{
    // "eq.txt" keeps its name even for MathML, and "v1.2" gets nothing added because "2" counts as
    // its suffix.
    if (!QFileInfo(chosen).suffix().isEmpty()) {
        return chosen;
    }
    return chosen + (kind == efkMathML ? QStringLiteral(".mathml") : QStringLiteral(".latex"));
}

QByteArray EquationExportBytes(TMathEquation &equation, const QString &expression,
                               TEquationFileKind kind)
{
    // This has to come before both branches, since AsMathML and AsLatex give what the equation has
    // just read.
    const bool read = equation.FromLatex(expression);
    if (kind == efkMathML) {
        return WithCharacters(equation.AsMathML(true)).toUtf8();
    }
    const QString latex = read ? equation.AsLatex() : QString();
    return (latex.isEmpty() ? expression : latex).toUtf8();
}

QString EquationImportText(TMathEquation &equation, const QByteArray &bytes, TEquationFileKind kind)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The assignment to a QString runs the decoding, so hasError tells something only after it.
    // Stateless makes a sequence cut off at the end an error as well. One invalid byte is enough
    // to send the whole buffer through AnsiToUnicode.
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        text = AnsiToUnicode(bytes);
    }
    // A byte order mark left in front would become the first character of the expression.
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }
    if (kind == efkLatex) {
        return text;
    }
    return equation.FromMathML(text) ? equation.AsLatex() : QString();
}

bool ColourNamesLocalized(int charset, const QString &languageEnglishName)
{
    static constexpr int kKeepEnglish[] = {1, 128, 129, 130, 134, 136, 178};
    // Both tests must pass: charset 128 gives false in any language, while charset 0 gives true
    // unless the language is English (US).
    return std::find(std::begin(kKeepEnglish), std::end(kKeepEnglish), charset)
               == std::end(kKeepEnglish)
           && languageEnglishName != QLatin1String("English (US)");
}

QString LocalizedColourWord(const QString &word, const std::function<QString(int)> &message)
{
    static constexpr struct
    {
        const char *word;
        int message;
    } kColours[]
        = {{"default", 374}, {"black", 377}, {"silver", 408}, {"gray", 392},    {"white", 416},
           {"maroon", 385},  {"red", 393},   {"purple", 399}, {"fuchsia", 401}, {"green", 388},
           {"lime", 395},    {"olive", 387}, {"yellow", 403}, {"navy", 382},    {"blue", 390},
           {"teal", 389},    {"aqua", 397},  {"orange", 386}};
    for (const auto &colour : kColours) {
        // The comparison is case-sensitive, so "Navy" comes back as it is and message is not
        // called for it.
        if (word == QLatin1String(colour.word)) {
            QString text = message(colour.message);
            // A language file without the message answers with a marker, not a colour.
            if (text.isEmpty() || text.startsWith(QLatin1Char('<'))) {
                return word;
            }
            // For "navy", message(382) answering "dark blue" would give "dark-blue".
            return text.replace(QLatin1Char(' '), QLatin1Char('-'));
        }
    }
    return word;
}
