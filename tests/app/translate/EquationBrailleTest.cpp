#include "app/translate/EquationBraille.h"

#include "common/MathServiceSetup.h"
#include "common/QtPrinters.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "platform/richview/view/SRichViewEdit.h"
#include "settings/AppOptions.h"
#include "translation/BrailleConverter.h"
#include "translation/DocMarkers.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

TRVMathItemInfo Equation(const QString &latex)
{
    TRVMathItemInfo item;
    item.LaTeX = latex;
    item.Hidden = true;
    return item;
}

TTVBTextItemInfo MathBraille(const QString &cells)
{
    TTVBTextItemInfo item;
    item.ItemText = cells;
    item.Tag = MathTag;
    return item;
}

// A Braille document of equations, each but the last followed by its Braille.
class EquationBrailleTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SKIP_WITHOUT_NODE();
        fOptions.OutputCode = 1;
        fOptions.DisFile = QStringLiteral("unicode.dis");
        fOptions.DefaultCode = QStringLiteral("en-ueb-g1.ctb");
        fMath.BrailleCode = QStringLiteral("UEB");
        TRVData body = fDoc.Body();
        body.Clear();
        body.AddItem(Equation(QStringLiteral("\\frac{1}{2}")), 0);
        body.AddItem(MathBraille(QStringLiteral("old")), -1);
        body.AddItem(Equation(QStringLiteral("x")), 0);
        body.AddItem(MathBraille(QStringLiteral("next")), -1);
        body.AddItem(Equation(QStringLiteral("\\sqrt{x}")), 0);
        fEdit.SetDocument(&fDoc);
        fDoc.TextDocument(rvdpBody)->clearUndoRedoStacks();
    }
    QStringList Texts()
    {
        QStringList texts;
        const TRVData body = fDoc.Body();
        for (int i = 0; i < body.ItemCount(); ++i) {
            texts.append(body.GetItemStyle(i) == rvsEquation ? QStringLiteral("[eq]")
                                                             : body.GetItemText(i));
        }
        return texts;
    }

    TScopedMathService fService;
    TRVDocument fDoc;
    TSRichViewEdit fEdit;
    TLouisTranslator fTranslator;
    TMathOptions fMath;
    TBrailleOptions fOptions;
};

TEST_F(EquationBrailleTest, ReplacesTheEquationsOwnBrailleAsOneUndoStep)
{
    QString error;
    ASSERT_TRUE(RemakeEquationBraille(fEdit, 0, fTranslator, fMath, fOptions, error))
        << error.toStdString();
    EXPECT_EQ(Texts(), (QStringList{"[eq]", "⠼⠁⠌⠃", "[eq]", "next", "[eq]"}));
    EXPECT_EQ(fDoc.Body().GetItemTag(1), MathTag);
    fEdit.undo();
    EXPECT_EQ(Texts(), (QStringList{"[eq]", "old", "[eq]", "next", "[eq]"}));
}

TEST_F(EquationBrailleTest, AnEquationWithoutBrailleGetsItAfterIt)
{
    QString error;
    ASSERT_TRUE(RemakeEquationBraille(fEdit, 4, fTranslator, fMath, fOptions, error))
        << error.toStdString();
    EXPECT_EQ(Texts(), (QStringList{"[eq]", "old", "[eq]", "next", "[eq]", "⠰⠰⠩⠭⠬"}));
}

TEST_F(EquationBrailleTest, BrailleThatCannotBeRemadeIsKeptAndTheReasonGiven)
{
    QTemporaryDir folder;
    TMathService::Shared().SetNodeProgram(folder.filePath(QStringLiteral("no-node")));
    QString error;
    EXPECT_FALSE(RemakeEquationBraille(fEdit, 0, fTranslator, fMath, fOptions, error));
    EXPECT_EQ(Texts(), (QStringList{"[eq]", "old", "[eq]", "next", "[eq]"}));
    EXPECT_FALSE(fDoc.TextDocument(rvdpBody)->isUndoAvailable());
    const QString message = EquationBrailleKeptText(error);
    EXPECT_TRUE(message.contains(QStringLiteral("install-deps"))) << message.toStdString();
}

TEST_F(EquationBrailleTest, InsertingInABrailleDocumentAddsTheHiddenEquationAndItsBraille)
{
    fEdit.TopLevelEditor()->SetCaret(fDoc.Body().ItemCount() - 1, 1);
    QString error;
    ASSERT_TRUE(InsertEquationItem(fEdit, Equation(QStringLiteral("\\frac{3}{4}")), {true, false},
                                   fTranslator, fMath, fOptions, error))
        << error.toStdString();
    EXPECT_EQ(Texts(), (QStringList{"[eq]", "old", "[eq]", "next", "[eq]", "[eq]", "⠼⠉⠌⠙"}));
    TRVData body = fDoc.Body();
    EXPECT_TRUE(body.IsItemHidden(5));
    EXPECT_EQ(body.GetItemTag(6), MathTag);
    fEdit.undo();
    EXPECT_EQ(Texts(), (QStringList{"[eq]", "old", "[eq]", "next", "[eq]"}));
}

TEST_F(EquationBrailleTest, InsertingElsewhereAddsTheEquationAloneAndShown)
{
    fEdit.TopLevelEditor()->SetCaret(fDoc.Body().ItemCount() - 1, 1);
    TRVMathItemInfo shown = Equation(QStringLiteral("y"));
    shown.Hidden = false;
    QString error;
    // A print document, and a Braille document that shows its hidden objects.
    ASSERT_TRUE(
        InsertEquationItem(fEdit, shown, {false, false}, fTranslator, fMath, fOptions, error));
    EXPECT_EQ(Texts(), (QStringList{"[eq]", "old", "[eq]", "next", "[eq]", "[eq]"}));
    EXPECT_FALSE(fDoc.Body().IsItemHidden(5));
    ASSERT_TRUE(
        InsertEquationItem(fEdit, shown, {true, true}, fTranslator, fMath, fOptions, error));
    EXPECT_FALSE(fDoc.Body().IsItemHidden(6));
    EXPECT_EQ(fDoc.Body().GetItemText(7), QStringLiteral("⠰⠽"));
}

} // namespace
