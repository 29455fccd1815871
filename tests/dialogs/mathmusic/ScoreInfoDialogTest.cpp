#include "common/QtPrinters.h"
#include "dialogs/mathmusic/BrailleEdit.h"
#include "dialogs/mathmusic/DlgScoreInfo.h"
#include "platform/richview/model/RVDocument.h"
#include "settings/AppConfig.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

QString Score(const char *partName)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                          "<score-partwise>\r\n"
                          "  <part-list>\r\n"
                          "    <score-part id=\"P1\"><part-name>%1</part-name></score-part>\r\n"
                          "    <score-part id=\"P2\"><part-name>Bass</part-name></score-part>\r\n"
                          "  </part-list>\r\n"
                          "  <part id=\"P1\"><measure number=\"1\"/></part>\r\n"
                          "  <part id=\"P2\"><measure number=\"1\"/></part>\r\n"
                          "</score-partwise>\r\n")
        .arg(QString::fromLatin1(partName));
}

// A document with text, two scores and text again; the settings with six-key mode 1.
class ScoreInfoDialog : public testing::Test
{
protected:
    void SetUp() override
    {
        fPrevious = AppConfig;
        AppConfig = &fConfig;
        fConfig.GeneralOptions().SixKeyMode = 1;
        TRVData body = fDocument.Body();
        body.Clear();
        body.AddText(QStringLiteral("intro"), 0, 0);
        for (const char *name : {"Flute", "Oboe"}) {
            TTVBMusicItemInfo item;
            item.Text = QString::fromLatin1(name) + QStringLiteral(".musicxml");
            item.ItemText = Score(name);
            item.Tag = QStringLiteral("t");
            body.AddItem(item, 0);
        }
        body.AddText(QStringLiteral("end"), 0, 0);
        fDialog = std::make_unique<TfrmScoreInfo>();
        fDialog->SetConfirmFunction([this](const QString &) {
            ++fQuestions;
            return fAnswer;
        });
        fDialog->SetItem(body, 1);
        fDialog->show();
    }
    void TearDown() override
    {
        fDialog.reset();
        AppConfig = fPrevious;
    }
    TTVBMusicItemInfo Item(int itemNo)
    {
        auto item = fDocument.Body().GetItem(itemNo);
        return *dynamic_cast<TTVBMusicItemInfo *>(item.get());
    }
    static void Type(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->clear();
        edit->insert(text);
        emit edit->textEdited(edit->text());
    }

    TAppConfig fConfig;
    TAppConfig *fPrevious = nullptr;
    TRVDocument fDocument;
    std::unique_ptr<TfrmScoreInfo> fDialog;
    int fQuestions = 0;
    bool fAnswer = true;
};

TEST_F(ScoreInfoDialog, SavingWritesThePartAndMarksTheItemEachTime)
{
    EXPECT_EQ(fDialog->edtPartName->text(), "Flute");
    EXPECT_FALSE(fDialog->btnSave->isEnabled());
    Type(fDialog->edtBrPartName, QStringLiteral("⠋⠇"));
    EXPECT_TRUE(fDialog->btnSave->isEnabled());
    fDialog->btnSaveClick();
    EXPECT_FALSE(fDialog->btnSave->isEnabled());
    TTVBMusicItemInfo item = Item(1);
    EXPECT_TRUE(
        item.ItemText.contains(QStringLiteral("<braille-part-name>⠋⠇</braille-part-name>")));
    EXPECT_EQ(item.Tag, "t|hasModified");
    fDialog->btnSaveClick();
    EXPECT_EQ(Item(1).Tag, "t|hasModified|hasModified");
    EXPECT_EQ(Item(2).Tag, "t");
}

TEST_F(ScoreInfoDialog, PartEditsSurviveChoosingAnotherPartAndANoDiscardsThem)
{
    Type(fDialog->edtPartAbbr, QStringLiteral("Fl."));
    fDialog->lstParts->setCurrentRow(1);
    EXPECT_EQ(fDialog->edtPartName->text(), "Bass");
    fDialog->lstParts->setCurrentRow(0);
    EXPECT_EQ(fDialog->edtPartAbbr->text(), "Fl.");

    fAnswer = false;
    fDialog->btnCloseClick();
    EXPECT_EQ(fQuestions, 1);
    EXPECT_EQ(fDialog->result(), TfrmScoreInfo::CloseResult);
    EXPECT_EQ(Item(1).ItemText, Score("Flute")); // the document is untouched
}

TEST_F(ScoreInfoDialog, UntickedPartIsSavedAsNotPrinted)
{
    fDialog->SetSelectedParts(QStringLiteral("2"));
    EXPECT_EQ(fDialog->edtSelectParts->text(), "2-2");
    EXPECT_EQ(fDialog->lstParts->item(0)->checkState(), Qt::Unchecked);
    fDialog->btnSaveClick();
    EXPECT_TRUE(Item(1).ItemText.contains(QStringLiteral("id=\"P1\" print-part=\"no\"")));
    EXPECT_TRUE(Item(1).ItemText.contains(QStringLiteral("id=\"P2\" print-part=\"yes\"")));
}

TEST_F(ScoreInfoDialog, NextAndPreviousStopAtTheEndsOfTheDocument)
{
    fDialog->btnNextClick();
    EXPECT_EQ(fDialog->SelectedItemNo(), 2);
    EXPECT_EQ(fDialog->edtPartName->text(), "Oboe");
    fDialog->btnNextClick();
    EXPECT_EQ(fDialog->SelectedItemNo(), 2);
    EXPECT_FALSE(fDialog->btnNext->isEnabled());
    EXPECT_EQ(fDialog->focusWidget(), fDialog->btnPrev);
    fDialog->btnPrevClick();
    EXPECT_EQ(fDialog->SelectedItemNo(), 1);
    EXPECT_TRUE(fDialog->btnNext->isEnabled());
    fDialog->btnPrevClick();
    EXPECT_EQ(fDialog->SelectedItemNo(), 1);
    EXPECT_FALSE(fDialog->btnPrev->isEnabled());
    EXPECT_EQ(fQuestions, 0);
}

TEST_F(ScoreInfoDialog, TypedTextSurvivesTheWindowBeingActivatedAgain)
{
    Type(fDialog->edtTitle, QStringLiteral("Sonata"));
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(fDialog.get(), &activate);
    fDialog->hide();
    fDialog->show();
    EXPECT_EQ(fDialog->edtTitle->text(), "Sonata");
    EXPECT_TRUE(fDialog->ScoreModified());
}

// Key events as the window system delivers them, with the text a US layout gives.
void Key(QWidget *w, QEvent::Type type, int key, const QString &text,
         Qt::KeyboardModifiers mods = Qt::NoModifier, bool autoRepeat = false)
{
    QKeyEvent e(type, key, mods, text, autoRepeat);
    QApplication::sendEvent(w, &e);
}

void Chord(QWidget *w, const std::vector<std::pair<int, QString>> &keys)
{
    for (const auto &[key, text] : keys) {
        Key(w, QEvent::KeyPress, key, text);
    }
    for (const auto &[key, text] : keys) {
        Key(w, QEvent::KeyRelease, key, text);
    }
}

TEST(BrailleEdit, ChordsTypeCellsInBothModes)
{
    TBrailleEdit edit;
    edit.SetSixKeyMode(1);
    Chord(&edit, {{Qt::Key_F, "f"}, {Qt::Key_J, "j"}});
    Chord(&edit, {{Qt::Key_F, "f"},
                  {Qt::Key_D, "d"},
                  {Qt::Key_S, "s"},
                  {Qt::Key_J, "j"},
                  {Qt::Key_K, "k"},
                  {Qt::Key_L, "l"}});
    EXPECT_EQ(edit.text(), QString::fromUtf8("⠉⠿"));

    edit.clear();
    edit.SetSixKeyMode(2);
    Chord(&edit, {{Qt::Key_Comma, ","}, {Qt::Key_Period, "."}});
    EXPECT_EQ(edit.text(), QString::fromUtf8("⠰"));

    edit.SetSixKeyMode(0);
    Chord(&edit, {{Qt::Key_F, "f"}});
    EXPECT_EQ(edit.text(), QString::fromUtf8("⠰f"));
}

TEST(BrailleEdit, CtrlCCopiesWithoutACellAndAutoRepeatTypesOne)
{
    TBrailleEdit edit;
    edit.SetSixKeyMode(1);
    edit.setText(QString::fromUtf8("⠁"));
    edit.selectAll();
    Key(&edit, QEvent::KeyPress, Qt::Key_Control, QString(), Qt::ControlModifier);
    Key(&edit, QEvent::KeyPress, Qt::Key_C, QStringLiteral("\x03"), Qt::ControlModifier);
    Key(&edit, QEvent::KeyRelease, Qt::Key_C, QStringLiteral("\x03"), Qt::ControlModifier);
    Key(&edit, QEvent::KeyRelease, Qt::Key_Control, QString());
    EXPECT_EQ(edit.text(), QString::fromUtf8("⠁"));
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("⠁"));

    edit.clear();
    Key(&edit, QEvent::KeyPress, Qt::Key_F, QStringLiteral("f"));
    for (int i = 0; i < 3; ++i) {
        Key(&edit, QEvent::KeyPress, Qt::Key_F, QStringLiteral("f"), Qt::NoModifier, true);
    }
    Key(&edit, QEvent::KeyRelease, Qt::Key_F, QStringLiteral("f"));
    EXPECT_EQ(edit.text(), QString::fromUtf8("⠁"));
}

} // namespace
