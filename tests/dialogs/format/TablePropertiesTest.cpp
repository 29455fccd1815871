/*
 * Checks the table properties dialog against a 2 x 2 table, from filling the controls to writing
 * the table back. A test prepares the table first, then Open() builds the dialog from it and a
 * cell range, the controls are driven by their object names, and Ok() clicks the button and
 * applies the state. Preparation has to come before Open(), because the state is filled there.
 * Width and border rules also run as parameterised cases, the border ones directly on the static
 * ApplyBorderType() without a dialog. The last test walks the pages by keyboard to check focus
 * order and accessible names.
 */
#include "common/QtPrinters.h"
#include "common/ScopedLocalizer.h"
#include "dialogs/format/DlgTableProp.h"
#include "dialogs/format/FormatControls.h"
#include "platform/richview/model/RVDocument.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace {

// Finds a control by type and object name, so renaming one in the dialog makes the tests here
// fail. EXPECT_NE reports the name that was not found but does not end the test, and the null
// pointer is still returned.
template <typename T> T *Control(QWidget &dialog, const char *name)
{
    T *control = dialog.findChild<T *>(QLatin1String(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

// A 2 x 2 table, the dialog filled from it and the given cells; display unit millimetres.
struct PropertiesFixture
{
    // Members are destroyed in reverse order: the dialog goes before the table and document it was
    // filled from, and the localizer outlives them all.
    TScopedLocalizer english;
    TRVDocument doc;
    TRVTable table;
    std::unique_ptr<TfrmTableProperties> dialog;

    PropertiesFixture()
    {
        doc.Body().Clear();
        table = doc.Body().AddTable(2, 2);
    }
    // Fill() has to run before ShowState(), which puts the filled state into the controls. An
    // empty range {} means the table with no cells selected, while {0, 0, 0, 0} is the single cell
    // in the first row and column. The returned reference points into the dialog, so a second
    // Open() would leave it dangling.
    TTablePropertiesState &Open(const TRVCellRect &cells)
    {
        dialog = std::make_unique<TfrmTableProperties>(nullptr, rvuMillimeters);
        dialog->State().Fill(table, cells);
        dialog->ShowState();
        return dialog->State();
    }
    // OK, then what the command does.
    bool Ok()
    {
        // The click lets the dialog do its own OK handling before Apply() writes to the table.
        // Apply() returns true when it changed something and false when the table already matched.
        Control<QPushButton>(*dialog, "btnOk")->click();
        return dialog->State().Apply(table);
    }
    template <typename T> T *Find(const char *name) { return Control<T>(*dialog, name); }
};

} // namespace

// Sets up values that a round trip through the controls could easily lose: a colour outside the
// list, a percentage width, a tiled picture in one cell and differing cell colours. OK has to
// report no change and leave them all equal.
TEST(TableProperties, OkWithoutChangesChangesNothing)
{
    PropertiesFixture f;
    TRVTable::Properties p = f.table.GetProperties();
    p.CellBorderStyle = TRVTable::rvtbRaised;
    p.CellBorderColor = QColor(10, 20, 30);
    p.Color = QColor(1, 2, 3); // none of the box's entries
    // Negative widths are percentages, so this is 40 per cent; positive ones are pixels.
    p.BestWidth = -40;
    f.table.SetProperties(p);
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    TRVTable::CellProperties pictured = f.table.GetCellProperties(0, 1);
    pictured.BackgroundImage = picture;
    pictured.BackgroundStyle = TRVTable::rvbsTiled;
    f.table.SetCellProperties(0, 1, pictured);
    TRVTable::CellProperties red = f.table.GetCellProperties(0, 0);
    red.Color = Qt::red;
    f.table.SetCellProperties(0, 0, red);
    // The copies are taken after the preparation, so they hold exactly what the dialog starts
    // from.
    const TRVTable::Properties before = f.table.GetProperties();
    const auto cell00 = f.table.GetCellProperties(0, 0);
    const auto cell01 = f.table.GetCellProperties(0, 1);

    f.Open({0, 0, 1, 1});
    // The cells differ in colour: the box shows "unchanged".
    EXPECT_TRUE(f.Find<TRVColorBox>("cboCellBkColor")->Unchanged());
    EXPECT_TRUE(f.Find<QRadioButton>("radCellBorderRaised")->isChecked());
    EXPECT_FALSE(f.Ok());
    EXPECT_EQ(f.table.GetProperties(), before);
    EXPECT_EQ(f.table.GetCellProperties(0, 0), cell00);
    EXPECT_EQ(f.table.GetCellProperties(0, 1), cell01);
    // Cell (1, 1) is in the range too but has no picture, and the one from (0, 1) must not spread
    // to it.
    EXPECT_TRUE(f.table.GetCellProperties(1, 1).BackgroundImage.isNull());
}

// The range is row 0, columns 0 and 1: a red cell beside one without a colour. Picking yellow ends
// the mixed state and is written to both, while (1, 0) lies outside the range and keeps its
// invalid, that is unset, colour.
TEST(TableProperties, AColourPickedForMixedCellsGoesToEveryCell)
{
    PropertiesFixture f;
    TRVTable::CellProperties red = f.table.GetCellProperties(0, 0);
    red.Color = Qt::red;
    f.table.SetCellProperties(0, 0, red);
    f.Open({0, 0, 0, 1});
    f.Find<TRVColorBox>("cboCellBkColor")->SetValue(QColor(Qt::yellow));
    EXPECT_TRUE(f.Ok());
    EXPECT_EQ(f.table.GetCellProperties(0, 0).Color, QColor(Qt::yellow));
    EXPECT_EQ(f.table.GetCellProperties(0, 1).Color, QColor(Qt::yellow));
    EXPECT_FALSE(f.table.GetCellProperties(1, 0).Color.isValid());
}

// With no cells in the range the dialog hides pages 1 and 3, and OK writes table properties alone.
// The copy of cell (1, 1) shows that the cells were left as they were.
TEST(TableProperties, TheTableAloneShowsOnlyItsPageAndTouchesNoCell)
{
    PropertiesFixture f;
    const auto cell = f.table.GetCellProperties(1, 1);
    f.Open({});
    auto *pages = f.Find<QTabWidget>("pagTableProps");
    EXPECT_TRUE(pages->isTabVisible(0));
    EXPECT_FALSE(pages->isTabVisible(1));
    EXPECT_FALSE(pages->isTabVisible(3));
    f.Find<TRVSpinEdit>("spnHeadingRows")->SetValue(1.0);
    f.Find<TRVSpinEdit>("spnCellHSpacing")->SetValue(3.0);
    EXPECT_TRUE(f.Ok());
    EXPECT_EQ(f.table.GetProperties().HeadingRowCount, 1);
    // Entered in points but stored in pixels at 96 to the inch: 3 x 96 / 72 = 4.
    EXPECT_EQ(f.table.GetProperties().CellSpacing, 4); // 3 points
    EXPECT_EQ(f.table.GetCellProperties(1, 1), cell);
}

// Cells (0, 0) and (1, 0) differ in width and in their left side, so the dialog shows both as
// undecided: index -1, an indeterminate field and a half-checked box. Whatever stays undecided is
// kept cell by cell on OK, so the widths remain 50 and 0.
TEST(TableProperties, DifferingWidthsShowNoModeAndAGreySideLeavesEachCell)
{
    PropertiesFixture f;
    TRVTable::CellProperties narrow = f.table.GetCellProperties(0, 0);
    narrow.BestWidth = 50;
    narrow.VisibleBorders = 0xE; // no left side
    f.table.SetCellProperties(0, 0, narrow);
    TTablePropertiesState &state = f.Open({0, 0, 1, 0});
    EXPECT_FALSE(state.V.CellWidthMode.has_value());
    EXPECT_EQ(f.Find<QComboBox>("cboCellMeasureIn")->currentIndex(), -1);
    EXPECT_TRUE(f.Find<TRVSpinEdit>("spnCellWidth")->Indeterminate());
    EXPECT_EQ(f.Find<QCheckBox>("chkCellLeft")->checkState(), Qt::PartiallyChecked);
    f.Find<QCheckBox>("chkCellBottom")->setChecked(false);
    EXPECT_TRUE(f.Ok());
    // Bit 0 is the left side and bit 3 the bottom. Clearing the bottom turns 0xE into 0x6 and 0xF
    // into 0x7, so the left side stays off in one cell and on in the other.
    EXPECT_EQ(f.table.GetCellProperties(0, 0).VisibleBorders, 0x6);
    EXPECT_EQ(f.table.GetCellProperties(1, 0).VisibleBorders, 0x7);
    EXPECT_EQ(f.table.GetCellProperties(0, 0).BestWidth, 50);
    EXPECT_EQ(f.table.GetCellProperties(1, 0).BestWidth, 0);
}

// A border of width 0 opens on None. Choosing Sunken leaves the field at 0; the one pixel is set
// when the state is applied, since a border without width would not show.
TEST(TableProperties, BorderWidthZeroShowsNoneAndSunkenSetsOnePixel)
{
    PropertiesFixture f;
    TRVTable::Properties p = f.table.GetProperties();
    p.BorderWidth = 0;
    f.table.SetProperties(p);
    f.Open({});
    EXPECT_TRUE(f.Find<QRadioButton>("radNone")->isChecked());
    f.Find<QRadioButton>("radSunken")->click();
    EXPECT_EQ(f.Find<TRVSpinEdit>("spnTableBorderWidth")->Value(), std::optional<double>(0));
    EXPECT_TRUE(f.Ok());
    EXPECT_EQ(f.table.GetProperties().BorderWidth, 1);
    EXPECT_EQ(f.table.GetProperties().BorderStyle, TRVTable::rvtbLowered);
}

// One run of the width test: the table starts with the width before and must end with the width
// after.
struct WidthCase
{
    const char *name;
    int before;
    int mode;      // chosen in the dialog
    QString typed; // into the width field just before OK
    int after;
};

// Adds nothing to its base; it gives TEST_P a suite name and the parameter type.
class TablePropertiesWidth : public testing::TestWithParam<WidthCase>
{
};

TEST_P(TablePropertiesWidth, IsReadAsTyped)
{
    const WidthCase &c = GetParam();
    PropertiesFixture f;
    TRVTable::Properties p = f.table.GetProperties();
    p.BestWidth = c.before;
    f.table.SetProperties(p);
    f.Open({});
    auto *mode = f.Find<QComboBox>("cboTableMeasureIn");
    if (mode->currentIndex() != c.mode) {
        mode->setCurrentIndex(c.mode);
        // Qt emits activated() for a choice by the user but not for setCurrentIndex(), so the test
        // sends it to stand in for one. Without it, a handler on that signal would not run.
        emit mode->activated(c.mode);
    }
    // Writing into the inner line edit leaves the text as typed, with no Enter or focus change to
    // commit it, so OK itself has to read it.
    f.Find<TRVSpinEdit>("spnTableWidth")->findChild<QLineEdit *>()->setText(c.typed);
    // The result is not checked, because the case with the emptied field changes nothing.
    f.Ok();
    EXPECT_EQ(f.table.GetProperties().BestWidth, c.after);
}

// 150 per cent is capped at 100 and stored as -100. An emptied field counts as no entry, so -30
// stays. For the length, 100 / 25.4 x 96 = 377.95, which rounds to 378.
INSTANTIATE_TEST_SUITE_P(Widths, TablePropertiesWidth,
                         testing::Values(WidthCase{"perCentAboveAHundred", 0, 1, "150", -100},
                                         WidthCase{"emptiedLeavesTheWidth", -30, 1, "", -30},
                                         // 100 millimetres are 378 pixels.
                                         WidthCase{"lengthInMillimetres", 0, 2, "100", 378}),
                         [](const auto &info) { return std::string(info.param.name); });

// The positive width makes the field show a length, so it takes the millimetre limit and two
// decimals. The border width stays in points although the dialog was given millimetres, hence the
// other limit.
TEST(TableProperties, WidthFieldsTakeTheLimitsOfTheUnitTheyShow)
{
    PropertiesFixture f;
    TRVTable::Properties p = f.table.GetProperties();
    p.BestWidth = 378;
    f.table.SetProperties(p);
    f.Open({});
    auto *width = f.Find<TRVSpinEdit>("spnTableWidth");
    EXPECT_EQ(width->Maximum(), 550); // millimetres
    EXPECT_EQ(width->Digits(), 2);
    EXPECT_EQ(f.Find<TRVSpinEdit>("spnTableBorderWidth")->Maximum(), 1500); // points
    EXPECT_EQ(f.Find<TRVSpinEdit>("spnHorz")->Maximum(), 1500);
}

// The state that changes a table can also fill the properties for new ones. It belongs to the
// dialog, which is still alive after OK, and the defaults start out fresh, so the values checked
// must come from the state. The 3 points become 4 pixels here as well.
TEST(TableProperties, DefaultsForNewTablesAreInPixels)
{
    PropertiesFixture f;
    TTablePropertiesState &state = f.Open({0, 0, 0, 0});
    f.Find<TRVSpinEdit>("spnCellHSpacing")->SetValue(3.0);
    f.Find<TRVSpinEdit>("spnCellBorderWidth")->SetValue(3.0);
    f.Find<TRVColorBox>("cboTableBkColor")->SetValue(QColor(Qt::green));
    f.Ok();
    TRVTable::Properties defaults;
    state.FillDefaults(defaults);
    EXPECT_EQ(defaults.CellSpacing, 4);
    EXPECT_EQ(defaults.CellBorderWidth, 4);
    EXPECT_EQ(defaults.Color, QColor(Qt::green));
}

// The border colour boxes' "Auto" is the system colours, apart from black: a table without
// border colours opens on them, and a flat border left on "Auto" follows the window text.
TEST(TableProperties, BorderAutoColoursAreTheSystemColours)
{
    PropertiesFixture f;
    TRVTable::Properties p = f.table.GetProperties();
    p.BorderWidth = 0;
    f.table.SetProperties(p);
    f.Open({});
    auto *dark = f.Find<TRVColorBox>("cboTableBorderDarkColor");
    auto *light = f.Find<TRVColorBox>("cboTableBorderLightColor");
    // Entry 0 is "Auto"; unset colours have to land there.
    EXPECT_EQ(dark->currentIndex(), 0);
    EXPECT_EQ(light->currentIndex(), 0);
    EXPECT_EQ(dark->Value(), TRVColor::WindowText());
    EXPECT_EQ(light->Value(), TRVColor::ButtonHighlight());

    f.Find<QRadioButton>("radFlat")->click();
    ASSERT_TRUE(f.Ok());
    // A flat border has one colour, taken from the dark box.
    EXPECT_EQ(f.table.GetProperties().BorderStyle, TRVTable::rvtbColor);
    EXPECT_EQ(f.table.GetProperties().BorderColor, TRVColor::WindowText());
}

// Inputs and expected results of ApplyBorderType(). An empty optional means that the box gives no
// colour. Green in darkColor or lightColor means that the table's colour must stay as it was.
struct BorderTypeCase
{
    const char *name;
    int type;
    std::optional<TRVColor> dark;
    std::optional<TRVColor> light;
    TRVTable::TBorderStyle style;
    TRVColor darkColor;
    TRVColor lightColor;
};

class TableBorderType : public testing::TestWithParam<BorderTypeCase>
{
};

// Shaded borders stay plain while both boxes show black or their "Auto" colours; any other
// colour makes them coloured, with "Auto" filling in the other box's colour.
TEST_P(TableBorderType, GivesTheStyleAndColours)
{
    const BorderTypeCase &c = GetParam();
    // The starting values make writes visible: width 0 has to be raised to 1, and green, which
    // none of the cases picks, marks a colour that was not touched.
    int width = 0;
    TRVTable::TBorderStyle style = TRVTable::rvtbColor;
    TRVColor dark = Qt::green;
    TRVColor light = Qt::green;
    TTablePropertiesState::ApplyBorderType(c.type, c.dark, c.light, width, style, dark, light);
    EXPECT_EQ(width, 1);
    EXPECT_EQ(style, c.style);
    EXPECT_EQ(dark, c.darkColor);
    EXPECT_EQ(light, c.lightColor);
}

// SunkenOnAuto and RaisedOnBlack keep the plain styles and write no colour. In RaisedInRed the red
// dark box switches to the coloured style, and the light colour becomes the "Auto" highlight.
// FlatOnAuto writes the dark colour alone.
INSTANTIATE_TEST_SUITE_P(
    TableProperties, TableBorderType,
    testing::Values(
        BorderTypeCase{"SunkenOnAuto", TTablePropertiesState::btSunken, TRVColor::WindowText(),
                       TRVColor::ButtonHighlight(), TRVTable::rvtbLowered, Qt::green, Qt::green},
        BorderTypeCase{"RaisedOnBlack", TTablePropertiesState::btRaised, TRVColor(Qt::black),
                       TRVColor(Qt::black), TRVTable::rvtbRaised, Qt::green, Qt::green},
        BorderTypeCase{"RaisedInRed", TTablePropertiesState::btRaised, TRVColor(Qt::red),
                       TRVColor::ButtonHighlight(), TRVTable::rvtbRaisedColor, Qt::red,
                       TRVColor::ButtonHighlight()},
        BorderTypeCase{"FlatOnAuto", TTablePropertiesState::btFlat, TRVColor::WindowText(),
                       std::nullopt, TRVTable::rvtbColor, TRVColor::WindowText(), Qt::green}),
    [](const testing::TestParamInfo<BorderTypeCase> &info) { return info.param.name; });

// The dialog fits a screen 900 pixels high with room for a title bar and a panel, and on
// every page Tab reaches each field that can take the focus (of radio buttons, the group's
// checked one), each with a name.
TEST(TableProperties, FitsAScreen900PixelsHighAndTabReachesEveryNamedField)
{
    PropertiesFixture f;
    // A cell is selected so that the pages for cells can be walked too.
    f.Open({0, 0, 0, 0});
    TfrmTableProperties &dialog = *f.dialog;
    dialog.show();
    // focusWidget() is null while no window of the application is active, and the walk below could
    // not start. Processing events lets the showing and activation take effect.
    dialog.activateWindow();
    QApplication::processEvents();
    // frameGeometry() includes the window frame, and 840 leaves 60 of the 900 pixels for a panel.
    EXPECT_LE(dialog.frameGeometry().height(), 840);
    EXPECT_LE(dialog.sizeHint().height(), 840);

    auto *pages = f.Find<QTabWidget>("pagTableProps");
    ASSERT_EQ(pages->count(), 4);
    for (int page = 0; page < pages->count(); ++page) {
        SCOPED_TRACE(pages->tabText(page).toStdString());
        pages->setCurrentIndex(page);
        // Starting from the tab bar gives each page's walk the same known beginning.
        pages->tabBar()->setFocus();
        QApplication::processEvents();
        QSet<QWidget *> reached;
        // Tab runs in a circle, so meeting a widget again ends the walk; 200 is the upper limit of
        // steps.
        for (int step = 0; step < 200; ++step) {
            QWidget *focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            if (reached.contains(focus)) {
                break;
            }
            reached.insert(focus);
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(focus);
            ASSERT_NE(accessible, nullptr);
            EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty())
                << focus->objectName().toStdString();
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        for (QWidget *field : pages->widget(page)->findChildren<QWidget *>()) {
            const auto *radio = qobject_cast<QRadioButton *>(field);
            // Leaves out what Tab cannot stop on: fields that are hidden, disabled or without Tab
            // in their focus policy. One with a focus proxy hands the focus on, so focusWidget()
            // reports the proxy instead.
            if (!field->isVisible() || !field->isEnabled() || !(field->focusPolicy() & Qt::TabFocus)
                || field->focusProxy() || (radio && !radio->isChecked())) {
                continue;
            }
            EXPECT_TRUE(reached.contains(field)) << field->objectName().toStdString();
        }
    }
}
