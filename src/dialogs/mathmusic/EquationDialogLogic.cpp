#include "dialogs/mathmusic/EquationDialogLogic.h"

#include "platform/math/MathEquation.h"
#include "platform/os/CodePage.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <cmath>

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
    if (!ok || points <= 0 || points > 1000) {
        return false;
    }
    sizeDouble = int(std::lround(points * 2));
    return true;
}

int BorderWidthPixels(int index)
{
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
    if (!QFileInfo(chosen).suffix().isEmpty()) {
        return chosen;
    }
    return chosen + (kind == efkMathML ? QStringLiteral(".mathml") : QStringLiteral(".latex"));
}

QByteArray EquationExportBytes(TMathEquation &equation, const QString &expression,
                               TEquationFileKind kind)
{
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
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        text = AnsiToUnicode(bytes);
    }
    if (text.startsWith(QChar(0xFEFF))) {
        text.remove(0, 1);
    }
    if (kind == efkLatex) {
        return text;
    }
    return equation.FromMathML(text) ? equation.AsLatex() : QString();
}
