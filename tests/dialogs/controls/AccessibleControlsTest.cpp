#include "common/QtPrinters.h"
#include "common/RecordingEvents.h"
#include "common/ScopedLocalizer.h"
#include "dialogs/controls/ColorCombo.h"
#include "dialogs/controls/ComboBoxAccessible.h"
#include "dialogs/controls/GroupBox.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// What a screen reader is told of a combo box: its name, value and number of children, and
// the text it reads (on Linux the value reaches it only as this text).
struct Announced
{
    QString Name;
    QString Value;
    int Children;
    QString Text;
};

Announced AnnouncedOf(QComboBox &combo)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(&combo);
    if (!face) {
        return {};
    }
    QAccessibleTextInterface *text = face->textInterface();
    return {face->text(QAccessible::Name), face->text(QAccessible::Value), face->childCount(),
            text ? text->text(0, text->characterCount()) : QStringLiteral("(no text)")};
}

} // namespace

// A combo box is named by its label or accessible name, not by the entry it shows; the entry
// is its value. One without either keeps the entry as its name.
TEST(ComboBoxNames, ComeFromTheLabelOrNameAndTheEntryIsTheValue)
{
    InstallComboBoxNames();
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *label = new QLabel(QStringLiteral("Number &type:"), &window);
    auto *labelled = new QComboBox(&window);
    labelled->addItems({QStringLiteral("1, 2, 3, ..."), QStringLiteral("a, b, c, ...")});
    labelled->setCurrentIndex(1);
    label->setBuddy(labelled);
    auto *named = new QComboBox(&window);
    named->addItem(QStringLiteral("Top"));
    named->setAccessibleName(QStringLiteral("Position"));
    auto *bare = new QComboBox(&window);
    bare->addItem(QStringLiteral("Only"));
    auto *editable = new QComboBox(&window);
    editable->setEditable(true);
    editable->setEditText(QStringLiteral("#intro"));
    editable->setAccessibleName(QStringLiteral("Target"));
    for (QWidget *w : {static_cast<QWidget *>(label), static_cast<QWidget *>(labelled),
                       static_cast<QWidget *>(named), static_cast<QWidget *>(bare),
                       static_cast<QWidget *>(editable)}) {
        layout->addWidget(w);
    }

    const struct
    {
        QComboBox *combo;
        Announced expected;
    } cases[] = {
        {labelled, {QStringLiteral("Number type:"), QStringLiteral("a, b, c, ..."), 1, {}}},
        {named, {QStringLiteral("Position"), QStringLiteral("Top"), 1, {}}},
        {bare, {QStringLiteral("Only"), QStringLiteral("Only"), 1, {}}},
        {editable, {QStringLiteral("Target"), QStringLiteral("#intro"), 2, {}}},
    };
    for (const auto &c : cases) {
        const Announced got = AnnouncedOf(*c.combo);
        EXPECT_EQ(got.Name, c.expected.Name);
        EXPECT_EQ(got.Value, c.expected.Value) << c.expected.Name.toStdString();
        EXPECT_EQ(got.Children, c.expected.Children) << c.expected.Name.toStdString();
        EXPECT_EQ(got.Text, c.expected.Value) << c.expected.Name.toStdString();
    }
}

TEST(ColorCombo, ControlTextNamesTheChosenColour)
{
    TScopedLocalizer english;
    TColorCombo combo;
    combo.SetCaption("Color");
    EXPECT_EQ(combo.ControlText(), QString("Color"));

    combo.SetChosenColor(QColor(0xFF, 0, 0));
    EXPECT_EQ(combo.ControlText(), QString("Color Red"));
    EXPECT_EQ(combo.accessibleName(), QString("Color Red"));
    EXPECT_EQ(combo.currentText(), QString("Red"));

    combo.SetChosenColor(QColor(18, 52, 86));
    EXPECT_EQ(combo.ControlText(), QString("Color R: 18, G: 52, B: 86"));
    EXPECT_EQ(combo.currentText(), QString("R: 18, G: 52, B: 86"));
    EXPECT_EQ(combo.ChosenColor(), QColor(18, 52, 86));

    combo.SetAutoEntry("Automatic", QColor(0, 0, 0));
    combo.SetChosenColor(QColor(0, 0, 0));
    EXPECT_EQ(combo.ControlText(), QString("Color "));
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(combo.currentText(), QString("Automatic"));
}

TEST(ColorCombo, PickingWithTheKeyboardRenamesAndRaisesOnColorChange)
{
    TScopedLocalizer english;
    QWidget window;
    auto *combo = new TColorCombo(&window);
    new QVBoxLayout(&window);
    window.layout()->addWidget(combo);
    combo->SetCaption("Background");
    combo->SetAutoEntry("No color", QColor());
    combo->SetChosenColor(QColor());
    TNotifyRecorder changes;
    combo->SetOnColorChange(changes.Handler());
    window.show();
    combo->setFocus();

    QTest::keyClick(combo, Qt::Key_Down); // from "No color" to the first named colour
    ASSERT_EQ(changes.Senders().size(), 1u);
    EXPECT_EQ(changes.Senders()[0], combo);
    EXPECT_EQ(combo->ChosenColor(), QColor(0, 0, 0));
    EXPECT_EQ(combo->ControlText(), QString("Background Black"));

    combo->SetChosenColor(QColor(0xFF, 0, 0)); // a program's choice raises nothing
    EXPECT_EQ(changes.Senders().size(), 1u);
}

TEST(OfficeRadioGroup, IsNoTabStopAndItsRadioButtonsAre)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *before = new QLineEdit(&window);
    auto *group = new TGroupBox("Find what", &window);
    group->SetItems({"Text", "Picture", "Equation"});
    group->SetItemIndex(1);
    auto *after = new QLineEdit(&window);
    layout->addWidget(before);
    layout->addWidget(group);
    layout->addWidget(after);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_FALSE(group->TabStop());

    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), group);
    EXPECT_EQ(QApplication::focusWidget()->parent(), group); // straight into its buttons
    for (int i = 0; i < 5 && QApplication::focusWidget() != after; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), group);
    }
    EXPECT_EQ(QApplication::focusWidget(), after);

    group->SetTabStop(true);
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), group);
}

TEST(OfficeRadioGroup, ItemsAreExclusiveAndAClickIsReported)
{
    TOfficeRadioGroup group;
    group.SetItems({"one", "two"});
    EXPECT_EQ(group.ItemIndex(), -1);
    TNotifyRecorder clicks;
    group.SetOnClick(clicks.Handler());

    group.findChild<QRadioButton *>("item1")->click();
    EXPECT_EQ(group.ItemIndex(), 1);
    ASSERT_EQ(clicks.Senders().size(), 1u);
    EXPECT_EQ(clicks.Senders()[0], &group);

    group.SetItemIndex(0);
    EXPECT_EQ(group.ItemIndex(), 0);
    group.SetItemIndex(-1);
    EXPECT_EQ(group.ItemIndex(), -1);
    EXPECT_EQ(clicks.Senders().size(), 1u); // the program's changes raise nothing
}
