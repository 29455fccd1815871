#include "app/window/TVBActions.h"
#include "common/QtPrinters.h"
#include "common/ScopedLocalizer.h"
#include "dialogs/format/DlgBulletNumbering.h"
#include "dialogs/format/DlgFont.h"
#include "dialogs/format/DlgParaBorderBkg.h"
#include "dialogs/format/DlgParagraph.h"
#include "dialogs/format/FormatControls.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/internal/Formats.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// One editor over the body of a rich document, the default control of a main panel.
struct FormatCommandFixture
{
    TScopedLocalizer english;
    TRVAControlPanel panel;
    TRVDocument document;
    std::unique_ptr<QTextEdit> editor = std::make_unique<QTextEdit>();

    FormatCommandFixture()
    {
        panel.MakeMainControlPanel();
        editor->setDocument(document.TextDocument(rvdpBody));
        panel.SetDefaultControl(editor.get());
    }
    void Select(int from, int to)
    {
        QTextCursor cursor(editor->document());
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
    }
    TFontInfo FontAt(int position) const
    {
        QTextCursor cursor(editor->document());
        cursor.setPosition(position + 1);
        return ReadFontInfo(cursor.charFormat());
    }
};

// Runs `answer` on the modal dialog the command opens, once it shows.
template <typename TDialog> void AnswerDialog(std::function<void(TDialog &)> answer)
{
    QTimer::singleShot(0, [answer] {
        auto *dialog = qobject_cast<TDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(*dialog);
    });
}

template <typename T> T *Control(QWidget &dialog, const char *name)
{
    T *control = dialog.findChild<T *>(QLatin1String(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

} // namespace

TEST(FontCommand, SizeIsStoredToTheHalfPointAndMixedBoldStaysMixed)
{
    FormatCommandFixture f;
    f.editor->setHtml(QStringLiteral("<p><b>bold</b> plain</p>"));
    QObject owner;
    TTVBActionFontEx font(&owner, &f.panel);
    f.Select(0, 10);
    f.panel.UpdateActions();
    ASSERT_TRUE(font.isEnabled());

    bool boldWasGrey = false;
    AnswerDialog<TfrmFont>([&](TfrmFont &dialog) {
        boldWasGrey = Control<QCheckBox>(dialog, "chkBold")->checkState() == Qt::PartiallyChecked;
        Control<QComboBox>(dialog, "cboSize")->setEditText("10.5");
        Control<QPushButton>(dialog, "btnOk")->click();
    });
    ASSERT_TRUE(font.Execute());
    EXPECT_TRUE(boldWasGrey);
    EXPECT_EQ(f.FontAt(1).Size, 10.5); // 21 half points
    EXPECT_EQ(f.FontAt(7).Size, 10.5);
    EXPECT_TRUE(f.FontAt(1).Bold);
    EXPECT_FALSE(f.FontAt(7).Bold);

    // The change is one undo step.
    f.editor->undo();
    EXPECT_NE(f.FontAt(1).Size, 10.5);
    EXPECT_NE(f.FontAt(7).Size, 10.5);
}

TEST(FontCommand, LettersLeaveTheSizeAndCancelChangesNothing)
{
    FormatCommandFixture f;
    f.editor->setHtml(QStringLiteral("<p><span style=\"font-size:144pt\">Big</span></p>"));
    QObject owner;
    TTVBActionFontEx font(&owner, &f.panel);
    f.Select(0, 3);
    f.panel.UpdateActions();

    // A heading above 100 points keeps its size through OK.
    QString shownSize;
    AnswerDialog<TfrmFont>([&](TfrmFont &dialog) {
        shownSize = Control<QComboBox>(dialog, "cboSize")->currentText();
        Control<QPushButton>(dialog, "btnOk")->click();
    });
    ASSERT_TRUE(font.Execute());
    EXPECT_EQ(shownSize, QString("144"));
    EXPECT_EQ(f.FontAt(1).Size, 144.0);

    AnswerDialog<TfrmFont>([&](TfrmFont &dialog) {
        Control<QComboBox>(dialog, "cboSize")->setEditText("big");
        Control<QPushButton>(dialog, "btnOk")->click();
    });
    ASSERT_TRUE(font.Execute());
    EXPECT_EQ(f.FontAt(1).Size, 144.0);

    AnswerDialog<TfrmFont>([&](TfrmFont &dialog) {
        Control<QCheckBox>(dialog, "chkItalic")->setCheckState(Qt::Checked);
        Control<QPushButton>(dialog, "btnCancel")->click();
    });
    font.Execute();
    EXPECT_FALSE(f.FontAt(1).Italic);
}

TEST(ParagraphCommand, OpensOnTheSharedValuesAndAppliesInOneStep)
{
    FormatCommandFixture f;
    f.editor->setPlainText(QStringLiteral("one\ntwo"));
    TParaInfo para;
    para.LineSpacing = 120;
    QTextCursor cursor(f.editor->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    WriteParaInfo(format, para, f.document.Style().FindOrAddParaStyle(para));
    cursor.setBlockFormat(format);
    QObject owner;
    TTVBActionParagraph paragraph(&owner, &f.panel);
    f.Select(0, 5);
    f.panel.UpdateActions();
    ASSERT_TRUE(paragraph.isEnabled());

    int spacingEntry = -1;
    std::optional<double> at;
    AnswerDialog<TfrmParagraph>([&](TfrmParagraph &dialog) {
        spacingEntry = Control<QComboBox>(dialog, "cboSpacing")->currentIndex();
        at = Control<TRVSpinEdit>(dialog, "spnAt")->Value();
        Control<TRVSpinEdit>(dialog, "spnLeftIndent")->SetValue(10);
        Control<QPushButton>(dialog, "btnOk")->click();
    });
    ASSERT_TRUE(paragraph.Execute());
    EXPECT_EQ(spacingEntry, int(lseMultiple));
    EXPECT_EQ(at, 1.2);
    const auto leftIndent = [&](int blockNo) {
        return ReadParaInfo(f.editor->document()->findBlockByNumber(blockNo).blockFormat())
            .LeftIndent;
    };
    EXPECT_EQ(leftIndent(0), GetAsRVUnitsEx(10, rvuMillimeters, rvstuPixels));
    EXPECT_EQ(leftIndent(1), leftIndent(0));
    EXPECT_EQ(ReadParaInfo(f.editor->document()->firstBlock().blockFormat()).LineSpacing, 120);
    f.editor->undo();
    EXPECT_EQ(leftIndent(0), 0);
    EXPECT_EQ(leftIndent(1), 0);
}

// The border command applies what the dialog sets as one undo step; a background that
// differs between the paragraphs stays as each had it.
TEST(ParaBorderCommand, AppliesTheBorderInOneStepAndKeepsAMixedBackground)
{
    FormatCommandFixture f;
    f.editor->setPlainText(QStringLiteral("one\ntwo"));
    TParaInfo shaded;
    shaded.BackColor = QColor(255, 255, 0);
    QTextCursor cursor(f.editor->document());
    QTextBlockFormat format;
    WriteParaInfo(format, shaded, f.document.Style().FindOrAddParaStyle(shaded));
    cursor.setBlockFormat(format);
    QObject owner;
    TTVBActionParaBorder border(&owner, &f.panel);
    f.Select(0, 5);
    f.panel.UpdateActions();
    ASSERT_TRUE(border.isEnabled());

    AnswerDialog<TfrmParaBorderBkg>([&](TfrmParaBorderBkg &dialog) {
        Control<QRadioButton>(dialog, "radDouble")->click();
        Control<QPushButton>(dialog, "btnOk")->click();
    });
    ASSERT_TRUE(border.Execute());
    const auto para = [&](int blockNo) {
        return ReadParaInfo(f.editor->document()->findBlockByNumber(blockNo).blockFormat());
    };
    for (int blockNo : {0, 1}) {
        EXPECT_EQ(para(blockNo).Border.Style, rvbDouble) << blockNo;
        EXPECT_TRUE(para(blockNo).Border.VisibleLeft) << blockNo;
    }
    EXPECT_EQ(para(0).BackColor, QColor(255, 255, 0));
    EXPECT_FALSE(para(1).BackColor.isValid());
    f.editor->undo();
    EXPECT_EQ(para(0).Border.Style, rvbNone);
    EXPECT_EQ(para(1).Border.Style, rvbNone);
    EXPECT_EQ(para(0).BackColor, QColor(255, 255, 0));
}

// The list command applies the chosen list as one undo step, opens again on the list at the
// selection, takes the paragraphs out with "None", and does nothing with the HTML interface.
TEST(ParaListCommand, AppliesTheChosenListInOneStepAndRemovesItWithNone)
{
    FormatCommandFixture f;
    f.editor->setPlainText(QStringLiteral("one\ntwo\nthree"));
    QObject owner;
    TTVBActionParaList lists(&owner, &f.panel);
    f.Select(0, 5);
    f.panel.UpdateActions();
    ASSERT_TRUE(lists.isEnabled());
    const auto markers = [&f] {
        QStringList shown;
        TRVData body = f.document.Body();
        for (int i = 0; i < body.ItemCount(); ++i) {
            if (body.GetItemStyle(i) == rvsListMarker) {
                shown.append(body.GetMarkerText(i));
            }
        }
        return shown;
    };

    AnswerDialog<TfrmBulletsNumbering>([](TfrmBulletsNumbering &dialog) {
        Control<QTabWidget>(dialog, "pagBulletNumbering")->setCurrentIndex(1);
        Control<QRadioButton>(dialog, "radNum3")->click();
        Control<TRVSpinEdit>(dialog, "spnStartFrom")->SetValue(3);
        Control<QPushButton>(dialog, "btnOk")->click();
    });
    ASSERT_TRUE(lists.Execute());
    EXPECT_EQ(markers(), (QStringList{"3.", "4."}));
    f.editor->undo();
    EXPECT_EQ(markers(), QStringList());
    f.editor->redo();

    int position = -1;
    int mode = -1;
    AnswerDialog<TfrmBulletsNumbering>([&](TfrmBulletsNumbering &dialog) {
        position = dialog.State().Position(TListPage::Numbered);
        mode = dialog.State().Mode();
        Control<QRadioButton>(dialog, "radNum1")->click();
        Control<QPushButton>(dialog, "btnOk")->click();
    });
    f.Select(0, 0);
    ASSERT_TRUE(lists.Execute());
    EXPECT_EQ(position, 3);
    EXPECT_EQ(mode, int(nmRestart));
    EXPECT_FALSE(f.editor->document()->firstBlock().textList());
    EXPECT_EQ(markers().size(), 1);

    f.panel.SetUserInterface(rvauiHTML);
    f.panel.UpdateActions();
    EXPECT_FALSE(lists.isEnabled());
    const QStringList before = markers();
    f.Select(0, 0);
    lists.ExecuteTarget(f.editor.get());
    EXPECT_EQ(markers(), before);
}
