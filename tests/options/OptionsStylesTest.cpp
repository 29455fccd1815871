#include "options/OptionsStyles.h"

#include "OptionsFixture.h"
#include "common/QtPrinters.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QSpinBox>
#include <QTest>

namespace {

TEST(OptionsStylesLimits, RightIndentLeavesRoomForTheWiderIndent)
{
    // 32 cells, first indent 4, left indent 2: the right indent takes 0 to 27.
    const TListIndentLimits limits = ListIndentLimits(32, 4, 2);
    EXPECT_EQ(limits.MaxFirst, 30);
    EXPECT_EQ(limits.MaxLeft, 30);
    EXPECT_EQ(limits.MaxRight, 27);
    EXPECT_EQ(ListIndentLimits(1, 5, 0).MaxRight, 0);
}

using OptionsStyles = OptionsFixture;

TEST_F(OptionsStyles, HeadingsLeaveOutListLevelsAndTheRunTimeStylesByName)
{
    // A real style at the end of the stored list stays; the run-time ones do not.
    auto style = std::make_unique<TParaStyle>();
    style->Name = "Poem";
    auto &styles = fSettings.ParaStyles();
    styles.insert(styles.end() - fSettings.RunTimeParaStyleCount(), std::move(style));
    TStylesPageModel model(fSettings);
    model.Load();
    EXPECT_TRUE(model.Headings.contains("Poem"));
    EXPECT_TRUE(model.Headings.contains("Normal"));
    for (const QString &name : model.Headings) {
        EXPECT_FALSE(name == "TOC" || name == "Body" || name.contains("Bullet")
                     || name.contains("Numbering"))
            << name.toStdString();
    }
    ASSERT_FALSE(model.LevelStyles.isEmpty());
    for (const QString &name : model.LevelStyles) {
        EXPECT_TRUE(name.startsWith("level", Qt::CaseInsensitive)) << name.toStdString();
    }
}

TEST_F(OptionsStyles, ListStyleAndBlankLinesGoToAllSixLevels)
{
    TStylesPageModel model(fSettings);
    model.Load();
    model.SetListStyle(1, 1);
    model.SetBlankLines(0, true, false);
    for (int level = 0; level < 6; ++level) {
        SCOPED_TRACE(level);
        ASSERT_NE(model.LevelStyle(1, level), nullptr);
        EXPECT_EQ(model.LevelStyle(1, level)->ListStyle, 1);
        EXPECT_EQ(model.LevelStyle(0, level)->LineBefore, 1);
        EXPECT_EQ(model.LevelStyle(0, level)->LineAfter, 0);
    }
    EXPECT_EQ(model.ListStyle(1), 1);
    EXPECT_EQ(model.LevelStyleName(0, 3), "3Bullet");
}

TEST_F(OptionsStyles, ThePagesEditListsAtOnceAndTablesOnOk)
{
    fSettings.TOCOptions().TabLeader = "-";
    fSettings.TableOptions().KeepWithNext = true;
    fSettings.BrailleOptions().CPL = 32;
    auto dialog = OpenDialog();
    dialog->ShowNode(11);
    EXPECT_TRUE(dialog->Visited(TOptionsFiller::Styles));

    auto *type = dialog->findChild<QComboBox *>("cboListType");
    auto *style = dialog->findChild<QComboBox *>("cboListStyle");
    auto *custom = dialog->findChild<QGroupBox *>("grpCustomListStyle");
    const int bulletStyle = style->currentIndex();
    type->setCurrentIndex(1);
    style->setCurrentIndex(1);
    emit style->activated(1);
    EXPECT_TRUE(custom->isEnabled());
    EXPECT_EQ(dialog->Config().SearchParaStyle("5Numbering")->ListStyle, 1);
    type->setCurrentIndex(0);
    EXPECT_EQ(style->currentIndex(), bulletStyle) << "bullets show their own style";

    auto *before = dialog->findChild<QCheckBox *>("chkInsBlankLineBefore");
    if (before->isChecked()) {
        before->click();
    }
    before->click();
    EXPECT_EQ(dialog->Config().SearchParaStyle("4Bullet")->LineBefore, 1);

    // The list limits follow the settings' 32 cells while the embosser page is unvisited.
    EXPECT_EQ(dialog->findChild<QSpinBox *>("spnListFirstIndent")->maximum(), 30);

    // A heading keeps what was typed when another is chosen and it is chosen again.
    dialog->ShowNode(9);
    auto *headings = dialog->findChild<QListWidget *>("lstHeadings");
    auto *space = dialog->findChild<QSpinBox *>("spnSpaceBefore");
    headings->setCurrentRow(0);
    space->setValue(space->value() == 2 ? 3 : 2);
    const int typed = space->value();
    headings->setCurrentRow(1);
    headings->setCurrentRow(0);
    EXPECT_EQ(space->value(), typed);

    dialog->ShowNode(12);
    EXPECT_EQ(dialog->findChild<QComboBox *>("cboTabLeader")->currentIndex(), 2);
    dialog->ShowNode(13);
    EXPECT_TRUE(dialog->findChild<QCheckBox *>("chkKeepWithNext")->isChecked());
    auto *row = dialog->findChild<QComboBox *>("cboRowStyle");
    ASSERT_GT(row->count(), 0);
    row->setCurrentIndex(row->count() - 1);
    dialog->WriteBack();
    EXPECT_EQ(dialog->Config().TOCOptions().TabLeader, "_");
    EXPECT_EQ(dialog->Config().TableOptions().RowListOptions.RowStyle, row->currentText());
}

} // namespace
