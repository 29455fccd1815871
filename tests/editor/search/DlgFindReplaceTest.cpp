#include "editor/search/DlgFindReplace.h"

#include "common/QtPrinters.h"
#include "common/ScopedLocalizer.h"
#include "editor/search/DlgGoto.h"
#include "editor/tabs/BrailleSixKeys.h"
#include "platform/os/TextFill.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A dialog opened as the find command opens it, recording its events.
class FindDialogTest : public testing::Test
{
protected:
    void Open(bool replace, int sixKeyMode = 0)
    {
        fDialog.SetShowReplaceText(replace);
        fDialog.SetSixKeyMode(sixKeyMode);
        fDialog.SetOnFind([this](QObject *sender) { Record("find", sender); });
        fDialog.SetOnReplace([this](QObject *sender) { Record("replace", sender); });
        fDialog.SetOnClose([this](QObject *) { fEvents.append("close"); });
        ASSERT_TRUE(fDialog.Execute());
        fForm = fDialog.Form();
        ASSERT_NE(fForm, nullptr);
    }
    void Record(const char *event, QObject *sender)
    {
        fEvents.append(QStringLiteral("%1 %2 tag %3")
                           .arg(QLatin1String(event), sender->objectName())
                           .arg(FindButtonTag(sender)));
        fTexts.append(fDialog.FindText());
        fOptions.append(fDialog.Options());
    }
    template <typename T> T *Control(const char *name) const
    {
        T *control = fForm->findChild<T *>(QLatin1String(name));
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    // Presses a button or check box with the space bar.
    void Press(const char *name) { QTest::keyClick(Control<QAbstractButton>(name), Qt::Key_Space); }

    TScopedLocalizer fEnglish;
    TFindReplaceDialog fDialog;
    TfrmFindReplace *fForm = nullptr;
    QStringList fEvents;
    QStringList fTexts;
    QList<TFindOptions> fOptions;
};

TEST_F(FindDialogTest, PictureWithAnEmptyBoxSearchesForPictures)
{
    Open(true);
    const char *searchButtons[] = {"btnFindNext", "btnFindPrev", "btnReplace", "btnReplaceAll"};
    for (const char *name : searchButtons) {
        EXPECT_FALSE(Control<QPushButton>(name)->isEnabled()) << name;
    }
    Press("rbPicture");
    for (const char *name : searchButtons) {
        EXPECT_TRUE(Control<QPushButton>(name)->isEnabled()) << name;
    }
    for (const char *name : {"edtFindWhat", "chkMatchWord", "chkMatchCase"}) {
        EXPECT_FALSE(Control<QWidget>(name)->isEnabled()) << name;
    }
    Press("btnFindNext");
    EXPECT_EQ(fEvents, QStringList{"find btnFindNext tag 0"});
    EXPECT_EQ(fTexts, QStringList{"$gr$"});
}

TEST_F(FindDialogTest, ButtonsPassTheirTagAndReplacingSearchesDown)
{
    Open(true);
    QTest::keyClicks(Control<QLineEdit>("edtFindWhat"), "cat");
    QTest::keyClicks(Control<QLineEdit>("edtReplaceWith"), "dog");
    Press("chkMatchCase");
    Press("btnFindPrev");
    Press("btnReplaceAll");
    EXPECT_EQ(fEvents, (QStringList{"find btnFindPrev tag 1", "replace btnReplaceAll tag 1"}));
    EXPECT_EQ(fTexts, (QStringList{"cat", "cat"}));
    EXPECT_EQ(fOptions, (QList<TFindOptions>{frMatchCase, frDown | frMatchCase}));
    EXPECT_EQ(fDialog.ReplaceText(), QString("dog"));

    // Enter in a box presses its own button, and only that one.
    fEvents.clear();
    QTest::keyClick(Control<QLineEdit>("edtFindWhat"), Qt::Key_Return);
    QTest::keyClick(Control<QLineEdit>("edtReplaceWith"), Qt::Key_Return);
    EXPECT_EQ(fEvents, (QStringList{"find btnFindNext tag 0", "replace btnReplace tag 0"}));
}

TEST_F(FindDialogTest, ClosingKeepsTheKindAndTheTextOfTheBox)
{
    fDialog.SetFindText(QStringLiteral("abc"));
    Open(false);
    EXPECT_FALSE(Control<QWidget>("edtReplaceWith")->isVisible());
    EXPECT_FALSE(Control<QWidget>("btnReplaceAll")->isVisible());
    EXPECT_TRUE(Control<QPushButton>("btnFindNext")->isEnabled());
    Press("rbPicture");
    Press("btnFindNext");
    QTest::keyClick(fForm, Qt::Key_Escape);
    EXPECT_EQ(fEvents.last(), QString("close"));
    EXPECT_EQ(fDialog.FindWhat(), 1);
    EXPECT_EQ(fDialog.FindText(), QString("abc"));
    EXPECT_EQ(fDialog.Form(), nullptr);
}

TEST_F(FindDialogTest, EveryControlHasANameAScreenReaderReads)
{
    Open(true);
    EXPECT_EQ(fForm->windowTitle(), GetLocalizedText("tvam_finddlg_ReplaceCaption"));
    for (QWidget *control : fForm->findChildren<QWidget *>()) {
        if (control->focusPolicy() != Qt::NoFocus || qobject_cast<QGroupBox *>(control)) {
            EXPECT_FALSE(control->accessibleName().isEmpty())
                << control->objectName().toStdString();
        }
    }
    EXPECT_EQ(Control<QLineEdit>("edtFindWhat")->accessibleName(), QString("Find what"));
}

struct SixKeyCase
{
    const char *name;
    int mode;
    const char *keys;
    bool unicode;
    int dot1Key; // the keys of dots 1 and 2
    int dot2Key;
};

// Presses both keys of a chord, then releases them, with the text a US layout gives.
void Chord(QWidget *w, int first, int second)
{
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        for (int key : {first, second}) {
            QKeyEvent e(type, key, Qt::NoModifier, QString(QChar(char16_t('a' + key - Qt::Key_A))));
            QApplication::sendEvent(w, &e);
        }
    }
}

class FindDialogSixKeys : public FindDialogTest, public testing::WithParamInterface<SixKeyCase>
{
};

TEST_P(FindDialogSixKeys, BothBoxesTypeBrailleInTheBrailleFont)
{
    const SixKeyCase &c = GetParam();
    Open(true, c.mode);
    for (const char *name : {"edtFindWhat", "edtReplaceWith"}) {
        auto *box = Control<QLineEdit>(name);
        TSixKeyFilter *filter = SixKeyInputFilter(box);
        ASSERT_NE(filter, nullptr) << name;
        EXPECT_EQ(filter->Keys(), QString(c.keys));
        EXPECT_EQ(filter->Unicode(), c.unicode);
        EXPECT_EQ(box->font().family(), QString(FindBoxBrailleFont));
        // A chord types one cell in the box's form; Ctrl+A still selects the whole box.
        Chord(box, c.dot1Key, c.dot2Key);
        EXPECT_EQ(box->text(), QString(SixKeyCell(3, c.unicode)));
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(box->selectedText(), box->text());
    }
    // Closing takes six-key typing away again.
    auto *findBox = Control<QLineEdit>("edtFindWhat");
    fForm->close();
    EXPECT_EQ(SixKeyInputFilter(findBox), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, FindDialogSixKeys,
    testing::Values(SixKeyCase{"asciiLeftHand", 1, "FDSJKL", false, Qt::Key_F, Qt::Key_D},
                    SixKeyCase{"unicodeLowerRow", 4, "VCXM,.", true, Qt::Key_V, Qt::Key_C}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(GotoDialog, OpensOnThePageKindAndSwitchesToTheBookmarkList)
{
    TScopedLocalizer english;
    TfrmGoto form;
    form.cboItems->addItems({"intro", "end"});
    QStringList changes;
    form.SetOnChange([&](QObject *) { changes.append(form.cboGotoWhat->currentText()); });
    form.show();
    EXPECT_EQ(form.Kind(), gkPage);
    EXPECT_EQ(form.cboGotoWhat->count(), 7);
    const QString page = form.cboGotoWhat->currentText();
    EXPECT_EQ(form.lblObjectNo->text(),
              FillText(GetLocalizedText("tvam_goto_ObjectNo"), {page.toLower()}));
    EXPECT_TRUE(form.edtObjectNo->isVisible());
    EXPECT_FALSE(form.cboItems->isVisible());

    QTest::keyClick(form.cboGotoWhat, Qt::Key_Up);
    EXPECT_EQ(form.Kind(), gkBookmark);
    EXPECT_EQ(form.lblObjectNo->text(), GetLocalizedText("tvam_goto_SelectBookmark"));
    EXPECT_TRUE(form.cboItems->isVisible());
    EXPECT_FALSE(form.edtObjectNo->isVisible());
    EXPECT_EQ(form.cboItems->currentText(), QString("intro"));
    EXPECT_FALSE(form.cboItems->accessibleName().isEmpty());
    EXPECT_EQ(changes.size(), 2); // on opening and on the change

    // A text that is no number counts as 1; letters cannot be typed.
    form.cboGotoWhat->setCurrentIndex(gkPicture);
    QTest::keyClicks(form.edtObjectNo, "x");
    EXPECT_EQ(form.edtObjectNo->text(), QString());
    EXPECT_EQ(form.ObjectNo(), 1);
    QTest::keyClicks(form.edtObjectNo, "12");
    EXPECT_EQ(form.ObjectNo(), 12);
}

} // namespace
