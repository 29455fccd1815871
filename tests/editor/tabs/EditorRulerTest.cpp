#include "editor/tabs/EditorRuler.h"

#include "editor/tabs/TabEditor.h"
#include "platform/richview/model/RVDocument.h"

#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A ruler above an editor holding one paragraph, both shown.
class RulerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&window);
        ruler = new TSclRVRuler(rtHorizontal, &window);
        ruler->setFixedHeight(24);
        editor = new TSRichViewEditor(&window);
        layout->addWidget(ruler);
        layout->addWidget(editor);
        window.resize(1000, 600);
        editor->Document()->Body().AddText("Some text", 0);
        ruler->SetUnits(ruMillimeters);
        ruler->SetSnapOptions(rsIndents | rsMargins);
        ruler->SetEditor(editor);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    void Drag(double from, double to, int y)
    {
        QTest::mousePress(ruler, Qt::LeftButton, {}, QPoint(int(from), y));
        QTest::mouseMove(ruler, QPoint(int(to), y));
        QTest::mouseRelease(ruler, Qt::LeftButton, {}, QPoint(int(to), y));
    }

    TParaInfo CaretPara() const
    {
        TRVData body = editor->Document()->Body();
        return editor->Document()->Style().ParaStyle(body.GetItemPara(0));
    }

    QWidget window;
    TSclRVRuler *ruler = nullptr;
    TSRichViewEditor *editor = nullptr;
};

TEST_F(RulerTest, DraggingTheLeftIndentSnapsToMillimetresAndKeepsTheFirstLine)
{
    const QList<double> marks = ruler->MarkerPositions();
    ASSERT_EQ(marks.size(), 5);
    EXPECT_NEAR(marks[1], marks[3], 1.0) << "no indent: the left marker stands on the margin";
    Drag(marks[1], marks[1] + 47.3, 22);
    const TParaInfo para = CaretPara();
    // 47.3 screen pixels at 125 % are 10 mm after snapping: 10 mm = 37.8 document pixels
    EXPECT_EQ(para.LeftIndent, 38);
    EXPECT_EQ(para.LeftIndent + para.FirstIndent, 0);
    EXPECT_EQ(editor->Document()->Style().ParaStyle(0).LeftIndent, 0) << "style 0 unchanged";
}

TEST_F(RulerTest, DraggingAMarginEdgeChangesThePageSetup)
{
    const QList<double> marks = ruler->MarkerPositions();
    ASSERT_EQ(marks.size(), 5);
    const double perMm = 1.25 * 96 / 25.4;
    Drag(marks[4], marks[4] - 5 * perMm, 12);
    EXPECT_NEAR(editor->Document()->PageProperties().RightMargin, 25.0, 0.01);
    EXPECT_NEAR(editor->Document()->PageProperties().LeftMargin, 20.0, 0.01);
}

TEST_F(RulerTest, ARulerWithoutAnEditorShowsNothingAndTakesNoDrag)
{
    ruler->SetEditor(nullptr);
    EXPECT_TRUE(ruler->MarkerPositions().isEmpty());
    Drag(100, 150, 22);
    EXPECT_FALSE(ruler->grab().isNull());
}

} // namespace
