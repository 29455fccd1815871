/*
 * Drives the styles dialog through its widgets and handlers, with a fake UI answering the file
 * dialog and recording message boxes so that nothing waits for a user. The fixture builds a small
 * sheet, Normal with a bold child Body, and each case passes it to the dialog's Init. Edits are
 * then read from the dialog's own collection, and two cases compare that with the fixture's sheet.
 */
#include "dialogs/format/DlgStyles.h"

#include "common/QtPrinters.h"
#include "common/ScopedLocalizer.h"
#include "platform/richview/actions/RVActionUI.h"
#include "platform/richview/actions/RVControlPanel.h"
#include "platform/richview/formats/RVNativeFile.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Answers the file dialog with a set file and records the message boxes.
class TFakeUI : public IRVActionUI
{
public:
    // An empty name plays a cancelled file dialog, because ChooseFile then returns false.
    QString File;
    // Reported as the file type picked in the dialog; the import case sets 2 for a document and 1
    // for a style file.
    int Filter = 1;
    QStringList Messages;

    bool ChooseFile(const TRVFileDialogRequest &, QString &fileName, int &filterIndex) override
    {
        fileName = File;
        filterIndex = Filter;
        return !File.isEmpty();
    }
    // Answers OK at once and keeps only the text, in order of appearance, so a case can compare
    // the whole list of messages.
    int MessageBox(QWidget *, const QString &text, const QString &, int) override
    {
        Messages.append(text);
        return rvmrOK;
    }
    // Acts like a colour dialog closed without a choice.
    std::optional<QColor> ChooseColor(QWidget *, const QColor &, const QString &) override
    {
        return std::nullopt;
    }
    void Beep() override {}
    bool SetUpPrinter(QWidget *, QPrinter &, int, int) override { return false; }
    void PrepareQuickPrinter(QPrinter &) override {}
    void ShowPrintPreview(QWidget *, const std::function<void(QPrinter &)> &) override {}
};

class DlgStylesTest : public testing::Test
{
protected:
    // Normal has to be added first, since Body needs its id as the parent.
    DlgStylesTest()
    {
        fPanel.SetUI(&fUI);
        TRVStyleTemplate normal;
        normal.Name = "Normal";
        normal.Kind = rvstkPara;
        fNormal = fSheet.Add(normal);
        TRVStyleTemplate body;
        body.Name = "Body";
        body.Kind = rvstkPara;
        body.ParentId = fNormal;
        body.TextStyle.Bold = true;
        // The mask marks bold as defined by the template itself. The description lists it as the
        // template's own property, and the Reset link later takes it away.
        body.ValidTextProperties = PropertyBit(rvfiBold);
        fBody = fSheet.Add(body);
    }

    // Gives null when no child has both this name and this type.
    template <typename T> T *Find(TfrmStyles &dialog, const char *name)
    {
        return dialog.findChild<T *>(QLatin1String(name));
    }

    TScopedLocalizer fLocalizer;
    // Declared ahead of the panel, which is given its address, so it is destroyed after the panel.
    TFakeUI fUI;
    TRVAControlPanel fPanel;
    TRVStyleTemplateCollection fSheet;
    int fNormal = -1;
    int fBody = -1;
};

} // namespace

TEST_F(DlgStylesTest, OpensOnTheCaretsTemplateAndRenamesItInTheTree)
{
    TfrmStyles dialog(nullptr, &fPanel);
    // The last argument is the id of the template to open on. Cases that pass -1 name no template.
    dialog.Init(fSheet, rvstuPixels, -1, fBody);
    auto *tree = Find<QTreeWidget>(dialog, "tvwStyles");
    auto *name = Find<QLineEdit>(dialog, "edtName");
    ASSERT_NE(tree->currentItem(), nullptr);
    EXPECT_EQ(tree->currentItem()->text(0), QString("Body"));
    EXPECT_EQ(name->text(), QString("Body"));

    name->setText("Normal");
    // Setting the text from code does not emit editingFinished, so the signal is sent by hand to
    // make the dialog take the name.
    emit name->editingFinished();
    // "Normal" belongs to another template already, so the new name gets an underscore to stay
    // unique.
    EXPECT_EQ(dialog.StyleTemplates().FindById(fBody)->Name, QString("Normal_"));
    EXPECT_EQ(tree->currentItem()->text(0), QString("Normal_"));
    EXPECT_EQ(fSheet.FindById(fBody)->Name, QString("Body")) << "the document's own stay";
}

TEST_F(DlgStylesTest, TheDescriptionsLinksAreReachedByTabAndFollowedByEnter)
{
    TfrmStyles dialog(nullptr, &fPanel);
    QList<int> focused;
    // Records the tag of each item that gets the focus, or -1 when the focus is on no item, so the
    // order of the Tab stops can be compared.
    dialog.SetOnFocusedItem([&](QWidget *, const TRVData &data, int itemNo) {
        focused.append(itemNo >= 0 ? data.GetItemTag(itemNo).toInt() : -1);
    });
    dialog.Init(fSheet, rvstuPixels, -1, fBody);
    auto *sample = Find<QTextBrowser>(dialog, "rvSample");
    ASSERT_TRUE(sample->toPlainText().startsWith("Font: + bold [Edit | Reset]"))
        << sample->toPlainText().toStdString();
    dialog.show();
    // The window must be on screen before the text can take the keyboard focus that the Tab
    // presses rely on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    sample->setFocus();
    // Tab from link to link: Edit then Reset of the font group.
    QTest::keyClick(sample, Qt::Key_Tab);
    QTest::keyClick(sample, Qt::Key_Tab);
    ASSERT_EQ(focused, (QList<int>{sdlEditFont, sdlResetFont}));
    // The focus is now on Reset, the second link, so Enter follows that one. Body loses its only
    // property, and the description is rebuilt at once.
    QTest::keyClick(sample, Qt::Key_Return);
    EXPECT_FALSE(dialog.StyleTemplates().FindById(fBody)->DefinesText(rvfiBold))
        << "the Reset link made the font inherited";
    EXPECT_TRUE(sample->toPlainText().startsWith("Font: nothing of its own"))
        << sample->toPlainText().toStdString();
}

TEST_F(DlgStylesTest, AddStandardAsksOnlyWhileSomethingIsLeft)
{
    TfrmStyles dialog(nullptr, &fPanel);
    QStringList offered;
    dialog.SetOnChoose([&](QWidget *, const QString &, const QString &, const QStringList &items) {
        offered = items;
        // The callback answers with an index into the offered names; indexOf would give -1 if
        // "Title" were not among them.
        return int(items.indexOf(QStringLiteral("Title")));
    });
    dialog.Init(fSheet, rvstuPixels, -1, -1);
    dialog.mnuAddStandardClick();
    ASSERT_FALSE(offered.isEmpty());
    EXPECT_FALSE(offered.contains("Normal")) << "it is there already";
    EXPECT_EQ(dialog.Editor().Current()->Name, QString("Title"));
    // The tree adds a suffix for standard styles, while the template's stored name stays plain
    // "Title".
    EXPECT_EQ(Find<QTreeWidget>(dialog, "tvwStyles")->currentItem()->text(0),
              QString("Title (standard)"));
}

TEST_F(DlgStylesTest, ImportingADocumentWithoutTemplatesWarnsAndChangesNothing)
{
    QTemporaryDir dir;
    fUI.File = dir.filePath("empty.tvd");
    fUI.Filter = 2;
    // Writes a valid document that holds no templates, so the import can read the file but finds
    // nothing to take.
    ASSERT_TRUE(TRVNativeFile().Save(fUI.File, TRVDocument()));
    TfrmStyles dialog(nullptr, &fPanel);
    dialog.Init(fSheet, rvstuPixels, -1, -1);
    dialog.btnImportClick();
    EXPECT_EQ(fUI.Messages, QStringList{GetLocalizedMessage(1198)});
    EXPECT_EQ(dialog.StyleTemplates(), fSheet);

    // Emptied so that the next comparison sees only the message of the second import.
    fUI.Messages.clear();
    // No such file was written, so reading fails, and this is reported with a different message
    // from a readable document without templates.
    fUI.File = dir.filePath("missing.rvst");
    fUI.Filter = 1;
    dialog.btnImportClick();
    EXPECT_EQ(fUI.Messages, QStringList{GetLocalizedMessage(1197)});
}
