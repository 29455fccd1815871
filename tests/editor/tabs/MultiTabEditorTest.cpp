#include "editor/tabs/MultiTabEditor.h"

#include "common/QtPrinters.h"
#include "editor/tabs/BrailleSixKeys.h"
#include "editor/tabs/EditorRuler.h"
#include "editor/tabs/TabEditor.h"
#include "platform/richview/model/RVDocument.h"

#include <QAccessible>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A shown tab set with a change counter.
class TabSet : public testing::Test
{
protected:
    void SetUp() override
    {
        tabs.resize(600, 400);
        tabs.SetOnChange([this](QObject *) { ++changes; });
        tabs.show();
    }

    TSRichViewEditor *AddNew(TEditorDocType kind = dtPrintRich)
    {
        const QString name
            = kind == dtPrintRich ? tabs.DefaultFileName() : tabs.DefaultBrailleFileName();
        return tabs.AddEditor(name, aemNewDocument, -1, kind);
    }

    QStringList Names() const
    {
        QStringList names;
        for (int i = 0; i < tabs.Count(); ++i) {
            names << tabs.TabBar()->tabText(i);
        }
        return names;
    }

    TMultiTabEditor tabs;
    int changes = 0;
};

TEST_F(TabSet, NewDocumentsAreNumberedAndCountersStartAgainWhenAllTabsAreGone)
{
    AddNew();
    AddNew();
    AddNew();
    AddNew(dtBrailleRich);
    EXPECT_EQ(Names(),
              (QStringList{"Document1.tvd", "Document2.tvd", "Document3.tvd", "Braille4.tvb"}));
    EXPECT_EQ(tabs.GetEditor(3)->objectName(), QString("srv4"));
    // The text area is read by its document's name, and follows a rename.
    EXPECT_EQ(tabs.GetEditor(3)->accessibleName(), QString("Braille4.tvb"));
    tabs.SetFileName(0, QStringLiteral("/tmp/Letter.tvd"));
    EXPECT_EQ(tabs.GetEditor(0)->accessibleName(), QString("Letter.tvd"));
    EXPECT_EQ(tabs.ActiveIndex(), 3);
    EXPECT_EQ(tabs.ActiveEditor(), tabs.GetEditor(3));

    while (tabs.Count() > 0) {
        tabs.RemoveEditor(0);
    }
    EXPECT_EQ(tabs.ActiveEditor(), nullptr);
    EXPECT_EQ(tabs.ActiveIndex(), -1);
    TSRichViewEditor *again = AddNew();
    EXPECT_EQ(again->FileName(), QString("Document1.tvd"));
    EXPECT_EQ(again->objectName(), QString("srv1"));
}

TEST_F(TabSet, TranslatedNamesFollowTheirOwnCounters)
{
    EXPECT_EQ(tabs.GetDefaultTranslatedFileName("/home/u/report.docx", dtBrailleRich),
              QString("/home/u/report-1.tvb"));
    tabs.AddEditor(tabs.GetDefaultTranslatedFileName("/home/u/report.docx", dtBrailleRich),
                   aemTranslated, -1, dtBrailleRich);
    EXPECT_EQ(tabs.GetDefaultTranslatedFileName("/home/u/report.docx", dtBrailleRich),
              QString("/home/u/report-2.tvb"));
    EXPECT_EQ(tabs.GetDefaultTranslatedFileName("report.tvb", dtPrintRich),
              QString("report-1.tvd"));
    EXPECT_EQ(tabs.GetDefaultTranslatedFileName("C:\\a.b\\report", dtPrintText),
              QString("C:\\a.b\\report"));
    EXPECT_EQ(Names(), QStringList{"report-1.tvb"});

    tabs.SetDefaultFileName("Letter %d.tvd");
    EXPECT_EQ(tabs.DefaultFileName(), QString("Letter 1.tvd"));
    tabs.SetDefaultBrailleFileName("%s %n %d.tvb"); // only %d is filled in
    EXPECT_EQ(tabs.DefaultBrailleFileName(), QString("%s %n 1.tvb"));
}

struct RemoveCase
{
    const char *name;
    int selected;
    int removed;
    int expectedIndex;
    QString expectedName; // of the active tab
    friend void PrintTo(const RemoveCase &c, std::ostream *os) { *os << c.name; }
};

class TabSetRemove : public TabSet, public testing::WithParamInterface<RemoveCase>
{
};

TEST_P(TabSetRemove, SelectsAgainByTheRule)
{
    const RemoveCase &c = GetParam();
    AddNew();
    AddNew();
    AddNew();
    tabs.GotoEditor(c.selected);
    tabs.RemoveEditor(c.removed);
    EXPECT_EQ(tabs.Count(), 2);
    EXPECT_EQ(tabs.ActiveIndex(), c.expectedIndex);
    ASSERT_NE(tabs.ActiveEditor(), nullptr);
    EXPECT_EQ(tabs.ActiveEditor()->FileName(), c.expectedName);
    EXPECT_EQ(tabs.TabBar()->currentIndex(), c.expectedIndex);
    EXPECT_TRUE(tabs.ActiveEditor()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Removal, TabSetRemove,
                         testing::Values(RemoveCase{"afterSelected", 0, 1, 0, "Document1.tvd"},
                                         RemoveCase{"beforeSelected", 2, 0, 1, "Document3.tvd"},
                                         RemoveCase{"selectedLast", 2, 2, 1, "Document2.tvd"},
                                         RemoveCase{"selectedFirst", 0, 0, 0, "Document2.tvd"},
                                         RemoveCase{"beyondCountMeansSelected", 1, 7, 1,
                                                    "Document3.tvd"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(TabSet, NegativeIndexesAndClosingVetoedTabsChangeNothing)
{
    AddNew();
    AddNew();
    tabs.RemoveEditor(-1);
    tabs.GotoEditor(5);
    tabs.SetTabCaption(9, "x", 1);
    EXPECT_EQ(tabs.Count(), 2);
    EXPECT_EQ(tabs.GetEditor(2), nullptr);
    EXPECT_EQ(tabs.GetEditor(-1), nullptr);

    TSRichViewEditor *asked = nullptr;
    tabs.SetOnCloseTab([&](QObject *, TSRichViewEditor *srv, bool &canClose) {
        asked = srv;
        canClose = false;
    });
    emit tabs.TabBar()->tabCloseRequested(0);
    EXPECT_EQ(asked, tabs.GetEditor(0));
    EXPECT_EQ(tabs.Count(), 2);

    tabs.SetOnCloseTab([](QObject *, TSRichViewEditor *, bool &) {});
    emit tabs.TabBar()->tabCloseRequested(1); // the active one
    EXPECT_EQ(tabs.Count(), 1);
    EXPECT_EQ(tabs.ActiveIndex(), 0);
    EXPECT_EQ(tabs.ActiveEditor()->FileName(), QString("Document1.tvd"));
}

TEST_F(TabSet, NextAndPriorSkipHiddenTabsAndWrap)
{
    AddNew();
    AddNew();
    AddNew();
    tabs.SetEditorVisible(1, false);
    tabs.GotoEditor(1);
    EXPECT_EQ(tabs.ActiveIndex(), 2) << "a hidden tab can't be gone to";
    tabs.NextEditor();
    EXPECT_EQ(tabs.ActiveIndex(), 0);
    tabs.NextEditor();
    EXPECT_EQ(tabs.ActiveIndex(), 2);
    tabs.PriorEditor();
    EXPECT_EQ(tabs.ActiveIndex(), 0);
    tabs.PriorEditor();
    EXPECT_EQ(tabs.ActiveIndex(), 2);

    tabs.SetEditorVisible(2, false); // the active one: moves on
    EXPECT_EQ(tabs.ActiveIndex(), 0);
    EXPECT_FALSE(tabs.GetEditorVisible(2));
    tabs.ShowAllEditors(true);
    EXPECT_TRUE(tabs.GetEditorVisible(1));
}

TEST_F(TabSet, NextWithOneTabDoesNothing)
{
    AddNew();
    const int before = changes;
    tabs.NextEditor();
    tabs.PriorEditor();
    EXPECT_EQ(changes, before);
    EXPECT_EQ(tabs.ActiveIndex(), 0);
}

TEST_F(TabSet, ViewTabIsReadOnlyInTheBrailleFontAndHidesTheRulers)
{
    AddNew();
    EXPECT_TRUE(tabs.RulersVisible());
    TSRichViewEditor *view = tabs.AddEditor("/tmp/x.brf", aemNone, -1, dtBrailleView);
    EXPECT_TRUE(view->isReadOnly());
    const TRVStyle &style = view->Document()->Style();
    ASSERT_EQ(style.TextStyles.size(), 1);
    EXPECT_EQ(style.TextStyles.at(0).FontName, QString("TVBraille 6 dots"));
    EXPECT_EQ(style.TextStyles.at(0).Size, 20.0);
    EXPECT_FALSE(tabs.RulersVisible());
    tabs.GotoEditor(0);
    EXPECT_TRUE(tabs.RulersVisible());
    EXPECT_EQ(tabs.HorizontalRuler()->Editor(), tabs.GetEditor(0));
    EXPECT_EQ(tabs.HorizontalRuler()->Units(), ruMillimeters);
    EXPECT_EQ(tabs.VerticalRuler()->Editor(), tabs.GetEditor(0));
    EXPECT_EQ(tabs.HorizontalRuler()->SnapOptions(),
              rsIndents | rsMargins | rsTabs | rsTableColumns);
    EXPECT_FALSE(tabs.HorizontalRuler()->grab().isNull());
    EXPECT_FALSE(tabs.VerticalRuler()->grab().isNull());
    EXPECT_FALSE(tabs.GetEditor(0)->isReadOnly());
}

TEST_F(TabSet, SixKeyModeReachesBrailleRichAndPlainTabsOnly)
{
    TSRichViewEditor *print = AddNew(dtPrintRich);
    TSRichViewEditor *rich = AddNew(dtBrailleRich);
    TSRichViewEditor *plain = tabs.AddEditor("p.brf", aemNone, -1, dtBraillePlain);
    TSRichViewEditor *view = tabs.AddEditor("v.brf", aemNone, -1, dtBrailleView);
    tabs.SetSixKeyMode(1);
    EXPECT_EQ(print->SixKeyMode(), 0);
    EXPECT_EQ(rich->SixKeyMode(), 1);
    EXPECT_EQ(plain->SixKeyMode(), 1);
    EXPECT_EQ(view->SixKeyMode(), 0);
    EXPECT_TRUE(rich->UseSixKey());
}

TEST_F(TabSet, CaptionsFileNamesAndFindingEditors)
{
    TSRichViewEditor *a = tabs.AddEditor("/docs/same.tvd", aemNone, -1, dtPrintRich);
    TSRichViewEditor *b = tabs.AddEditor("/docs/same.tvd", aemNone, -1, dtPrintRich);
    EXPECT_EQ(tabs.FindEditorByName("/docs/same.tvd"), 0);
    EXPECT_EQ(tabs.FindEditorByName("/docs/SAME.tvd"), -1);
    EXPECT_EQ(tabs.FindEditor(a), 0);
    EXPECT_EQ(tabs.FindEditor(b), 1) << "two tabs of one file are told apart";

    tabs.SetImages({QIcon(), QIcon()});
    tabs.SetTabCaption(0, "-", 1);
    EXPECT_EQ(tabs.TabBar()->tabText(0), QString("same.tvd"));
    EXPECT_EQ(tabs.TabBar()->tabData(0).toInt(), 1);
    tabs.SetTabCaption(0, "x", -2);
    EXPECT_EQ(tabs.TabBar()->tabText(0), QString("x"));
    EXPECT_EQ(tabs.TabBar()->tabData(0).toInt(), 1);

    tabs.SetFileName(1, "/other/new name.tvd");
    EXPECT_EQ(b->FileName(), QString("/other/new name.tvd"));
    EXPECT_EQ(tabs.TabBar()->tabText(1), QString("new name.tvd"));
}

TEST_F(TabSet, DraggedTabsKeepTheEditorsInTabOrder)
{
    TSRichViewEditor *first = AddNew();
    TSRichViewEditor *second = AddNew();
    TSRichViewEditor *third = AddNew();
    tabs.TabBar()->moveTab(0, 2);
    EXPECT_EQ(tabs.GetEditor(0), second);
    EXPECT_EQ(tabs.GetEditor(1), third);
    EXPECT_EQ(tabs.GetEditor(2), first);
    EXPECT_EQ(tabs.ActiveEditor(), third);
    EXPECT_EQ(tabs.ActiveIndex(), 1);
    tabs.GotoEditor(2);
    EXPECT_EQ(tabs.ActiveEditor(), first);
}

TEST_F(TabSet, ReadObjectDetailReachesEveryEditor)
{
    TSRichViewEditor *before = AddNew();
    tabs.SetReadObjectDetail(true);
    TSRichViewEditor *after = AddNew();
    EXPECT_TRUE(before->ReadObjectDetail());
    EXPECT_TRUE(after->ReadObjectDetail());
}

TEST_F(TabSet, ChangeEventFollowsActivationAndTheTabRowCanBeHidden)
{
    AddNew();
    AddNew();
    const int before = changes;
    tabs.GotoEditor(0);
    EXPECT_EQ(changes, before + 1);
    EXPECT_EQ(tabs.TabBar()->accessibleName(), QString("documents"));
    tabs.SetTabsVisible(false);
    EXPECT_FALSE(tabs.TabsVisible());
    EXPECT_EQ(tabs.Count(), 2);
}

} // namespace

// A screen reader sees the row by its own name, empty or not, and one page tab per document
// that it can read and press.
TEST_F(TabSet, ScreenReaderSeesTheNamedRowAndOnePressablePageTabPerDocument)
{
    tabs.Localize();
    QAccessibleInterface *row = QAccessible::queryAccessibleInterface(tabs.TabBar());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->role(), QAccessible::PageTabList);
    EXPECT_EQ(row->text(QAccessible::Name), QString("documents"));
    EXPECT_EQ(row->childCount(), 0);

    AddNew();
    AddNew(dtBrailleRich);
    ASSERT_EQ(row->childCount(), 2);
    EXPECT_EQ(row->text(QAccessible::Name), QString("documents"));
    QAccessibleInterface *first = row->child(0);
    QAccessibleInterface *second = row->child(1);
    EXPECT_EQ(first->role(), QAccessible::PageTab);
    EXPECT_EQ(first->text(QAccessible::Name), QString("Document1.tvd"));
    EXPECT_EQ(second->text(QAccessible::Name), QString("Braille2.tvb"));
    EXPECT_FALSE(first->state().selected);
    EXPECT_TRUE(second->state().selected);
    EXPECT_EQ(row->indexOfChild(second), 1);
    EXPECT_EQ(first->parent(), row);

    first->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(tabs.ActiveIndex(), 0);
    EXPECT_TRUE(first->state().selected);

    tabs.RemoveEditor(1);
    EXPECT_EQ(row->childCount(), 1);
    EXPECT_FALSE(second->isValid());
    EXPECT_EQ(row->child(1), nullptr);
}
