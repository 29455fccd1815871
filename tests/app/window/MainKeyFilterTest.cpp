#include "app/window/MainKeyFilter.h"

#include "common/QtPrinters.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Counts the key releases that reach a control past the application's filters.
class ReleaseCounter : public QObject
{
public:
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyRelease) {
            ++count;
        }
        return false;
    }
};

class MainKeyFilterTest : public testing::Test
{
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&window);
        editor = new QLineEdit(&window);
        layout->addWidget(editor);
        window.show();
        window.activateWindow();
        editor->setFocus();
        QApplication::processEvents();
        editor->installEventFilter(&counter);
        filter = std::make_unique<TMainKeyFilter>(
            &window, [this] { return state; },
            [this](const TKeyUpAction &action) { actions.push_back(action); });
        qApp->installEventFilter(filter.get());
    }

    void TearDown() override { qApp->removeEventFilter(filter.get()); }

    void Press(QWidget *target, int key, Qt::KeyboardModifiers mods, const QString &text)
    {
        QKeyEvent event(QEvent::KeyPress, key, mods, text);
        QApplication::sendEvent(target, &event);
    }

    void Release(QWidget *target, int key, Qt::KeyboardModifiers mods, bool autoRepeat = false)
    {
        QKeyEvent event(QEvent::KeyRelease, key, mods, QString(), autoRepeat);
        QApplication::sendEvent(target, &event);
    }

    QWidget window;
    QLineEdit *editor = nullptr;
    ReleaseCounter counter;
    TKeyUpState state;
    std::vector<TKeyUpAction> actions;
    std::unique_ptr<TMainKeyFilter> filter;
};

TEST_F(MainKeyFilterTest, ActsOnceOnAReleaseAndLetsItThrough)
{
    ASSERT_EQ(QApplication::focusWidget(), editor);
    Release(editor, Qt::Key_C, Qt::ControlModifier);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].textKey, QStringLiteral("tvam_msg_Copied"));
    EXPECT_EQ(counter.count, 1);
}

TEST_F(MainKeyFilterTest, EscInBrailleViewGoesNoFurther)
{
    state.hasDocument = true;
    state.activeDocKind = 4;
    Release(editor, Qt::Key_Escape, Qt::NoModifier);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].command, TKeyUpCommand::LeaveBrailleView);
    EXPECT_EQ(counter.count, 0);
}

TEST_F(MainKeyFilterTest, AutoRepeatAndOtherWindowsPassUntouched)
{
    Release(editor, Qt::Key_C, Qt::ControlModifier, true);
    QLineEdit dialogEdit;
    dialogEdit.show();
    Release(&dialogEdit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(actions.empty());
}

TEST_F(MainKeyFilterTest, AHeadingShortcutTypesNothingAndAppliesOnRelease)
{
    state.hasDocument = true;
    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    Press(editor, Qt::Key_1, ctrlAlt, QStringLiteral("1"));
    EXPECT_TRUE(editor->text().isEmpty());
    EXPECT_TRUE(actions.empty());
    Release(editor, Qt::Key_1, ctrlAlt);
    ASSERT_EQ(actions.size(), 1u);
    EXPECT_EQ(actions[0].command, TKeyUpCommand::ApplyStyleTemplate);
    EXPECT_EQ(actions[0].templateName, QStringLiteral("heading 1"));

    // Other typing keeps reaching the control.
    Press(editor, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_EQ(editor->text(), QStringLiteral("a"));
}

} // namespace
