#include "common/MathServiceSetup.h"
#include "common/QtPrinters.h"
#include "common/TestPaths.h"
#include "platform/math/MathEquation.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// A document keeps an equation as LaTeX and turns it back into MathML for its Braille. Every
// MathML of the fixtures (web MathML with comments, spacing, primes, typefaces, unpaired
// fences, function names, scripted bases ...) must come back with the same Braille in both
// codes, and never as an empty equation.
class MathRoundTripTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_NODE();
        ASSERT_FALSE(fReader.SetRulesDir(MathRulesFolder()).isEmpty());
    }

    QString Braille(const QString &mathml, const QString &code)
    {
        fReader.SetPreference(QStringLiteral("BrailleCode"), code);
        if (fReader.SetMathML(mathml).isEmpty()) {
            return QStringLiteral("<refused: %1>").arg(fReader.GetError());
        }
        return fReader.GetBraille(QString());
    }

    TScopedMathService fService;
    TMathReader fReader;
};

TEST_F(MathRoundTripTest, StoredLatexGivesTheBrailleOfTheMathMLItCameFrom)
{
    const QDir folder(FixturePath(QStringLiteral("roundtrip")));
    const QStringList files = folder.entryList({QStringLiteral("*.mml")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString source = QString::fromUtf8(file.readAll()).trimmed();

        TMathEquation pasted;
        ASSERT_TRUE(pasted.FromMathML(source));
        const QString latex = pasted.AsLatex();
        ASSERT_FALSE(latex.trimmed().isEmpty());
        TMathEquation stored;
        ASSERT_TRUE(stored.FromLatex(latex))
            << latex.toStdString() << ": " << stored.Error().toStdString();
        const QString back = stored.AsMathML();
        for (const QString code : {QStringLiteral("UEB"), QStringLiteral("Nemeth")}) {
            SCOPED_TRACE(code.toStdString() + " via " + latex.toStdString());
            const QString direct = Braille(source, code);
            EXPECT_FALSE(direct.isEmpty());
            EXPECT_EQ(Braille(back, code), direct);
        }
    }
}

TEST_F(MathRoundTripTest, MathMLWithNothingToShowGivesNoLatexAndSaysWhy)
{
    TMathEquation equation;
    ASSERT_TRUE(equation.FromMathML(QStringLiteral("<math><!-- empty --></math>")));
    EXPECT_TRUE(equation.AsLatex().isEmpty());
    EXPECT_FALSE(TMathService::Shared().Error().isEmpty());
}

} // namespace
