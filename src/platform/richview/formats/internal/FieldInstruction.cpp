#include "platform/richview/formats/internal/FieldInstruction.h"

namespace {

// A "\*" switch names how a number is shown; MERGEFORMAT and others say nothing of that.
bool NumberTypeOfFormat(const QString &format, TRVPageNumberType &type)
{
    if (format == QLatin1String("roman")) {
        type = rvpntLowerRoman;
    } else if (format == QLatin1String("ROMAN")) {
        type = rvpntUpperRoman;
    } else if (format == QLatin1String("alphabetic")) {
        type = rvpntLowerAlpha;
    } else if (format.compare(QLatin1String("ARABIC"), Qt::CaseInsensitive) == 0) {
        type = rvpntDecimal;
    } else if (format == QLatin1String("ALPHABETIC")) {
        type = rvpntUpperAlpha;
    } else if (format.compare(QLatin1String("ArabicDash"), Qt::CaseInsensitive) == 0) {
        type = rvpntDecimalDash;
    } else {
        return false;
    }
    return true;
}

QString LinkTargetOf(const QStringList &words)
{
    QString url;
    QString anchor;
    for (int i = 1; i < words.size(); ++i) {
        const QString &word = words.at(i);
        if (word == QLatin1String("\\l")) {
            anchor = words.value(++i);
        } else if (word.startsWith(u'\\')) {
            // \o (tip), \t (target frame) and \m carry an argument; \h and \n do not.
            if (word.size() == 2 && QStringLiteral("otm").contains(word.at(1))) {
                ++i;
            }
        } else if (url.isEmpty()) {
            url = word;
        }
    }
    return anchor.isEmpty() ? url : url + u'#' + anchor;
}

} // namespace

QStringList FieldInstructionWords(const QString &instr)
{
    QStringList words;
    QString word;
    bool quoted = false;
    bool inWord = false;
    for (const QChar ch : instr) {
        if (ch == u'"') {
            quoted = !quoted;
            inWord = true;
            continue;
        }
        if (!quoted && ch.isSpace()) {
            if (inWord) {
                words.append(word);
                word.clear();
                inWord = false;
            }
            continue;
        }
        word += ch;
        inWord = true;
    }
    if (inWord) {
        words.append(word);
    }
    return words;
}

TRVFieldInstruction ParseFieldInstruction(const QString &instr)
{
    TRVFieldInstruction result;
    const QStringList words = FieldInstructionWords(instr);
    const QString name = words.value(0).toUpper();
    if (name == QLatin1String("PAGE")) {
        result.FieldKind = TRVFieldInstruction::PageNumber;
    } else if (name == QLatin1String("NUMPAGES") || name == QLatin1String("SECTIONPAGES")) {
        result.FieldKind = TRVFieldInstruction::PageCount;
    } else if (name == QLatin1String("SEQ") && words.size() > 1 && !words.at(1).startsWith(u'\\')) {
        result.FieldKind = TRVFieldInstruction::Sequence;
        result.SeqName = words.at(1);
    } else if (name == QLatin1String("HYPERLINK")) {
        result.FieldKind = TRVFieldInstruction::Link;
        result.LinkTarget = LinkTargetOf(words);
    }
    const QLatin1String formatSwitch("\\*");
    for (int i = 1; i < words.size(); ++i) {
        const QString &word = words.at(i);
        if (!word.startsWith(formatSwitch)) {
            continue;
        }
        // The format may follow the switch as the next word or be written against it.
        const QString format = word.size() > formatSwitch.size() ? word.mid(formatSwitch.size())
                                                                 : words.value(i + 1);
        if (NumberTypeOfFormat(format, result.NumberType)) {
            break;
        }
    }
    return result;
}

QString SequenceInstruction(const QString &name, TRVPageNumberType type)
{
    QString format;
    switch (type) {
    case rvpntDecimal:
        format = QStringLiteral("ARABIC");
        break;
    case rvpntLowerAlpha:
        format = QStringLiteral("alphabetic");
        break;
    case rvpntUpperAlpha:
        format = QStringLiteral("ALPHABETIC");
        break;
    case rvpntLowerRoman:
        format = QStringLiteral("roman");
        break;
    case rvpntUpperRoman:
        format = QStringLiteral("ROMAN");
        break;
    case rvpntDecimalDash:
        format = QStringLiteral("ArabicDash");
        break;
    }
    const bool quote = name.isEmpty() || name.contains(u' ');
    const QString shownName = quote ? u'"' + name + u'"' : name;
    return QStringLiteral(" SEQ %1 \\* %2 ").arg(shownName, format);
}
