#include "app/window/SpeakingComponent.h"

#include "common/QtPrinters.h"
#include "common/RecordingCustomSpeaker.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A small login form with the speaking layer enabled over a recording engine.
struct SpeakingForm
{
    QDialog form;
    QLabel *lblName = new QLabel("&Name", &form);
    QLineEdit *edtName = new QLineEdit(&form);
    QLabel *lblPassword = new QLabel("&Password", &form);
    QLineEdit *edtPassword = new QLineEdit(&form);
    QCheckBox *chkRemember = new QCheckBox("&Remember me", &form);
    QLineEdit *edtSilent = new QLineEdit(&form);
    TRecordingCustomSpeaker speaker;
    TSpeakingComponent *speaking = new TSpeakingComponent(&form);

    SpeakingForm()
    {
        form.setWindowTitle("Login");
        lblName->setBuddy(edtName);
        lblPassword->setBuddy(edtPassword);
        edtPassword->setEchoMode(QLineEdit::Password);
        edtPassword->setText("secret");
        edtSilent->setProperty("Tag", kSilentTag);
        auto *layout = new QVBoxLayout(&form);
        for (QWidget *w :
             {static_cast<QWidget *>(lblName), static_cast<QWidget *>(edtName),
              static_cast<QWidget *>(lblPassword), static_cast<QWidget *>(edtPassword),
              static_cast<QWidget *>(chkRemember), static_cast<QWidget *>(edtSilent)}) {
            layout->addWidget(w);
        }
        speaking->SetSpeaker(&speaker);
        speaking->SetEnabled(true);
        form.show();
        QApplication::setActiveWindow(&form);
        QTest::qWaitForWindowActive(&form);
        speaker.Log.clear();
    }
    QStringList Focus(QWidget *w)
    {
        speaker.Log.clear();
        w->setFocus(Qt::TabFocusReason);
        return speaker.Spoken();
    }
};

TEST(SpeakingComponent, FocusSpeaksTheDescriptionWithItsLabel)
{
    SpeakingForm f;
    EXPECT_EQ(f.Focus(f.chkRemember), QStringList{"Login Remember me unchecked"});
    EXPECT_EQ(f.Focus(f.edtPassword), QStringList{"Password password field"}) << "never the text";
    EXPECT_EQ(f.Focus(f.edtSilent), QStringList()) << "the silent tag";
    f.speaker.Log.clear();
    QTest::keyClick(f.chkRemember, Qt::Key_Space);
    EXPECT_EQ(f.speaker.Spoken(), QStringList{"Remember me checked"});
}

TEST(SpeakingComponent, TypingSpeaksLettersThenTheWordButNoLoneComma)
{
    SpeakingForm f;
    f.Focus(f.edtName);
    f.speaker.Log.clear();
    QTest::keyClicks(f.edtName, "cat ,");
    EXPECT_EQ(f.speaker.Spoken(), (QStringList{"c", "a", "t", "cat"}));
    f.Focus(f.edtPassword);
    f.speaker.Log.clear();
    QTest::keyClicks(f.edtPassword, "ab");
    EXPECT_EQ(f.speaker.Spoken(), QStringList()) << "typing a password is silent";
}

TEST(SpeakingComponent, ArrowsSpeakTheCharacterAfterTheNewCaret)
{
    SpeakingForm f;
    f.edtName->setText("a,b");
    f.Focus(f.edtName);
    f.edtName->setCursorPosition(3);
    f.speaker.Log.clear();
    QTest::keyClick(f.edtName, Qt::Key_Left);
    QTest::keyClick(f.edtName, Qt::Key_Left);
    EXPECT_EQ(f.speaker.Spoken(), (QStringList{"b", "comma"}));
}

TEST(SpeakingComponent, WithoutAnEngineNothingIsHooked)
{
    QDialog form;
    auto *edit = new QLineEdit(&form);
    TSpeakingComponent speaking(&form);
    speaking.SetEnabled(true);
    EXPECT_FALSE(speaking.IsHooked(edit));
}

TEST(SpeakingForm, NoUISpeakerKeepsFormsPlainAndTheStatusBarTextIsReady)
{
    QDialog form;
    auto *bar = new QStatusBar(&form);
    bar->addWidget(new QLabel("Page 1"));
    bar->addWidget(new QLabel("Modified"));
    TSpeakingForm speaking(&form);
    EXPECT_EQ(TSpeakingForm::GetUISpeaker(), nullptr);
    EXPECT_EQ(speaking.SpeakStatusBarKey(), QKeyCombination(Qt::ControlModifier, Qt::Key_F1));
    EXPECT_EQ(speaking.StatusBarText(), "Page 1, Modified, ");
    bar->showMessage("Ready");
    EXPECT_EQ(speaking.StatusBarText(), "Ready");
}

} // namespace
