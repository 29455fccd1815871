#include "common/MathServiceSetup.h"
#include "common/QtPrinters.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "translation/BrailleConverter.h"
#include "translation/DocMarkers.h"
#include "translation/EquationBraille.h"
#include "translation/TranslationTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The target's items as "text|tag", "[style] hidden" for equations.
QStringList Items(const TRVData &data)
{
    QStringList items;
    for (int i = 0; i < data.ItemCount(); ++i) {
        const int style = data.GetItemStyle(i);
        if (style == rvsEquation) {
            items.append(data.IsItemHidden(i) ? QStringLiteral("[eq] hidden")
                                              : QStringLiteral("[eq]"));
        } else {
            items.append(data.GetItemText(i) + QLatin1Char('|') + data.GetItemTag(i));
        }
    }
    return items;
}

class EquationTranslationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_NODE();
        UseTestTableFolders();
        fSettings.BrailleOptions().DefaultCode = StoredTable("en-ueb-g1.ctb");
        fSettings.BrailleOptions().DisFile = QStringLiteral("unicode.dis");
        fSettings.BrailleOptions().OutputCode = 1;
        TRVData body = fPrint.Body();
        body.Clear();
        TRVMathItemInfo equation;
        equation.LaTeX = QStringLiteral("\\frac{1}{2}");
        body.AddItem(equation, 0);
    }
    QStringList Translate()
    {
        int caret = 0;
        EXPECT_TRUE(fTranslator.TranslateDoc(fPrint.Body(), fBraille.Body(), caret, cdToBraille))
            << fTranslator.Error().toStdString();
        return Items(fBraille.Body());
    }

    TScopedMathService fService;
    TSettingsScope fSettings;
    TRVDocument fPrint;
    TRVDocument fBraille;
    TLouisTranslator fTranslator;
};

TEST_F(EquationTranslationTest, EachCodeWithUnicodeOutputIsUnchangedAfterTheHiddenEquation)
{
    const struct
    {
        const char *code;
        const char *braille;
    } cases[] = {{"", "⠹⠂⠌⠆⠼"}, {"UEB", "⠼⠁⠌⠃"}, {"Nemeth", "⠹⠂⠌⠆⠼"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        fSettings.Config().MathOptions().BrailleCode = QString::fromLatin1(c.code);
        EXPECT_EQ(Translate(),
                  (QStringList{"[eq] hidden", QString::fromUtf8(c.braille) + "|" + MathTag}));
    }
    EXPECT_TRUE(TakeEquationBrailleFailure().isEmpty());
}

TEST_F(EquationTranslationTest, AsciiOutputGoesThroughTheDisplayTable)
{
    fSettings.BrailleOptions().OutputCode = 0;
    fSettings.BrailleOptions().DisFile = QStringLiteral("en-us-brf.dis");
    fSettings.Config().MathOptions().BrailleCode = QStringLiteral("Nemeth");
    EXPECT_EQ(Translate(), (QStringList{"[eq] hidden", "?1/2#|" + MathTag}));
}

TEST_F(EquationTranslationTest, BackTranslationShowsTheEquationWithoutBraille)
{
    Translate();
    TRVDocument print;
    int caret = 0;
    ASSERT_TRUE(fTranslator.TranslateDoc(fBraille.Body(), print.Body(), caret, cdToPrint));
    EXPECT_EQ(Items(print.Body()), QStringList{"[eq]"});
}

TEST_F(EquationTranslationTest, RefusedMathMLGivesTheHiddenItemOnlyAndNoWarning)
{
    TMathService::Shared().SetScriptPath(FixturePath("refusing-mathservice.js"));
    EXPECT_EQ(Translate(), QStringList{"[eq] hidden"});
    EXPECT_TRUE(TakeEquationBrailleFailure().isEmpty());
}

TEST_F(EquationTranslationTest, AMissingServiceLeavesEquationsWithoutBrailleAndSaysWhyOnce)
{
    QTemporaryDir folder;
    TMathService::Shared().SetNodeProgram(folder.filePath(QStringLiteral("no-node")));
    TRVMathItemInfo second;
    second.LaTeX = QStringLiteral("x^2");
    fPrint.Body().AddItem(second, 0);
    EXPECT_EQ(Translate(), (QStringList{"[eq] hidden", "[eq] hidden"}));
    const QString reason = TakeEquationBrailleFailure();
    EXPECT_TRUE(reason.contains(QStringLiteral("install-deps"))) << reason.toStdString();
    EXPECT_TRUE(TakeEquationBrailleFailure().isEmpty()); // said once
    // The first equation's two requests; the second equation did not try again.
    EXPECT_EQ(TMathService::Shared().StartCount(), 2);
}

} // namespace
