#include "translation/EquationBraille.h"

#include "platform/mathcat/MathReader.h"
#include "settings/AppOptions.h"
#include "translation/BrailleConverter.h"
#include "translation/MathCat.h"

#include <utility>

namespace {

QString &FailureReason()
{
    static QString reason;
    return reason;
}

} // namespace

void NoteEquationBrailleFailure(const QString &reason)
{
    if (FailureReason().isEmpty()) {
        FailureReason() = reason;
    }
}

bool EquationBrailleFailed()
{
    return !FailureReason().isEmpty();
}

QString TakeEquationBrailleFailure()
{
    return std::exchange(FailureReason(), QString());
}

QString EquationBrailleCode(const TMathOptions &math)
{
    return math.BrailleCode.isEmpty() ? QStringLiteral("Nemeth") : math.BrailleCode;
}

bool MakeEquationBraille(TLouisTranslator &translator, const QString &latex,
                         const TMathOptions &math, const TBrailleOptions &options,
                         const QString &brTable, QString &braille, QString &error,
                         bool *serviceFailed)
{
    braille.clear();
    error.clear();
    if (serviceFailed) {
        *serviceFailed = false;
    }
    QString source = latex;
    source.remove(QStringLiteral("\r\n"));
    const QString mathml = LatexToMathML(source);

    TMathCat reader;
    reader.SetRulesFolder(MathRulesFolder());
    reader.SetBrailleCode(EquationBrailleCode(math));
    reader.SetSpeechStyle(TSpeechStyle(qBound(0, math.SpeechStyle, 1)));
    reader.SetSpeechVerbosity(TSpeechVerbosity(qBound(0, math.SpeechVerbosity, 2)));
    reader.SetUseDropNumber(math.UseDropNumber);
    reader.SetMathMLText(mathml);
    QString cells;
    if (reader.Error().isEmpty()) {
        cells = reader.BrailleText();
    }
    if (!reader.Error().isEmpty() || cells.isEmpty()) {
        error = reader.Error();
        if (serviceFailed) {
            *serviceFailed = reader.ServiceFailed();
        }
        return false;
    }
    const QString code = reader.BrailleCode();
    if (options.OutputCode != 1 || code == QLatin1String("ASCIIMath")
        || code == QLatin1String("LaTeX")) {
        cells = translator.TranslateText(cells, cdToBraille, brTable, options.DisFile);
    }
    braille = cells;
    return true;
}
