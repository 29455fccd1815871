/*
 * Covers the dialogs that insert bookmarks, captions and hyperlinks, together with the bookmark
 * list that two of them depend on. Most tests start from the same small document, built by
 * BuildBookmarks, whose item numbers they use directly. The list is tested first on its own, then
 * through the bookmark dialog over an editor, and last as the source of link targets in the
 * hyperlink dialog. The caption dialog needs no document: its state is filled by hand, shown, and
 * read again after OK.
 */
#include "common/QtPrinters.h"
#include "common/ScopedLocalizer.h"
#include "dialogs/format/BookmarkList.h"
#include "dialogs/format/DlgInsBookmark.h"
#include "dialogs/format/DlgInsCaption.h"
#include "dialogs/format/DlgInsHyperlink.h"
#include "platform/richview/view/SRichViewEdit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// One text with a caret and the bookmark name proposed for it. The caret counts the characters
// before it, so 5 in "the 1st place" stands just after the 1. An empty expected name means that
// nothing is proposed.
struct ProposalCase
{
    const char *name;
    QString text;
    int caret;
    QString expected;
};

class BookmarkNameProposal : public testing::TestWithParam<ProposalCase>
{
};

TEST_P(BookmarkNameProposal, ComesFromTheWordAtTheCaret)
{
    const ProposalCase &c = GetParam();
    EXPECT_EQ(TBookmarkList::ProposeName(c.text, c.caret), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Words, BookmarkNameProposal,
    testing::Values(ProposalCase{"digitFirst", "the 1st place", 5, "bmk1st"},
                    ProposalCase{"wordAroundCaret", "see chapter two", 7, "chapter"},
                    ProposalCase{"caretAtWordEnd", "intro", 5, "intro"},
                    ProposalCase{"underscoreStarts", "_id", 0, "_id"},
                    ProposalCase{"unicodeLetters", "Gr\u00fc\u00dfe", 2, "Gr\u00fc\u00dfe"},
                    ProposalCase{"notANameCharacter", "x\u00bdy", 1, "x_y"},
                    ProposalCase{"betweenBlanks", "a  b", 2, ""},
                    ProposalCase{"cutTo43", QString(50, u'w'), 3, QString(43, u'w')},
                    ProposalCase{"prefixCountsInTheLength", QString(50, u'7'), 0,
                                 QStringLiteral("bmk") + QString(40, u'7')}),
    [](const auto &info) { return std::string(info.param.name); });

// A body of three paragraphs: "intro" with the bookmark "start", "alpha beta", and "end" with
// the bookmark "zend", between the program's own marks.
void BuildBookmarks(TRVDocument &document)
{
    // The tests rely on the item numbers made here: 1 is "intro", 3 is "alpha beta" and 4 is
    // "end". Inserting an item before these breaks them.
    TRVData body = document.Body();
    body.Clear();
    body.AddText(QStringLiteral("toc"), 0, 0);
    // The program's marks come in three shapes, with a leading <, with a trailing > and with
    // neither, and all three must stay out of the list.
    body.SetItemCheckpoint(0, {QStringLiteral("<tvbToc"), QString()});
    body.AddText(QStringLiteral("intro"), 0, 0);
    body.SetItemCheckpoint(1, {QStringLiteral("start"), QStringLiteral("old tag")});
    body.AddText(QStringLiteral("heading"), 0, 0);
    body.SetItemCheckpoint(2, {QStringLiteral("tvbToc1"), QString()});
    body.AddText(QStringLiteral("alpha beta"), 0, 0);
    body.AddText(QStringLiteral("end"), 0, 0);
    body.SetItemCheckpoint(4, {QStringLiteral("zend"), QString()});
    body.AddText(QStringLiteral("music"), 0, 0);
    body.SetItemCheckpoint(5, {QStringLiteral("tvbMusic>"), QString()});
}

TEST(BookmarkList, ProgramMarksAreNeitherListedNorLinkTargets)
{
    TRVDocument document;
    BuildBookmarks(document);
    const TBookmarkList list(&document);
    EXPECT_EQ(list.Entries(), (QList<TBookmarkEntry>{{"start", 0}, {"zend", 0}}));
    // A link target is the bookmark's name with # in front.
    EXPECT_EQ(list.LinkTargets(), (QStringList{"#start", "#zend"})) << "in document order";
}

// Entries follow their checkpoints: adding a bookmark inside a run splits it and renumbers
// the items after it, and Rename and Delete still reach the bookmark they were given.
TEST(BookmarkList, EntriesFollowTheirCheckpointAfterAnAddSplitsAnItem)
{
    TRVDocument document;
    BuildBookmarks(document);
    TBookmarkList list(&document);
    QList<TBookmarkEntry> entries = list.Entries();
    // Offsets in a text item start at 1 for the place before the first character, so 7 lies behind
    // the six characters of "alpha ".
    const int beta = document.Body().ItemPosition(3, 7); // before "beta"
    // The split leaves "alpha " as item 3 and makes "beta" item 4, so "end" moves from 4 to 5. The
    // entries in the local list were taken before that and are used on purpose afterwards.
    ASSERT_TRUE(list.Add(QStringLiteral("mid"), rvdpBody, beta)) << list.Error().toStdString();
    const auto mid = list.Find({QStringLiteral("mid"), 0});
    ASSERT_TRUE(mid);
    EXPECT_EQ(mid->Data.GetItemText(mid->ItemNo), QStringLiteral("beta"));

    // A successful rename also writes the new name into the caller's entry; without that the Find
    // below would look for "zend" and miss.
    ASSERT_TRUE(list.Rename(entries[1], QStringLiteral("omega")));
    EXPECT_EQ(entries[1].Name, QStringLiteral("omega"));
    const auto omega = list.Find(entries[1]);
    ASSERT_TRUE(omega);
    EXPECT_EQ(omega->Data.GetItemText(omega->ItemNo), QStringLiteral("end"));
    ASSERT_TRUE(list.Remove(entries[0]));
    EXPECT_EQ(list.Entries(), (QList<TBookmarkEntry>{{"mid", 0}, {"omega", 0}}));
    EXPECT_EQ(document.Body().GetItemCheckpoint(1), std::nullopt) << "intro lost its bookmark";
    EXPECT_FALSE(list.Remove(entries[0])) << "a deleted bookmark is gone";
}

TEST(BookmarkList, EmptyUsedAndReservedNamesAreRefused)
{
    TScopedLocalizer english;
    TRVDocument document;
    BuildBookmarks(document);
    TBookmarkList list(&document);
    const int place = document.Body().ItemPosition(3, 1);
    // Blanks alone count as no name, "start" is in use, and the last two begin like the program's
    // own marks. Each refusal must also leave a message in Error.
    for (const QString &name : {QString(), QStringLiteral("  "), QStringLiteral("start"),
                                QStringLiteral("tvbToc7"), QStringLiteral("<tvbMusic")}) {
        EXPECT_FALSE(list.Add(name, rvdpBody, place)) << name.toStdString();
        EXPECT_FALSE(list.Error().isEmpty()) << name.toStdString();
    }
    TBookmarkEntry zend{QStringLiteral("zend"), 0};
    // Renaming obeys the same rule against names in use. The comparison below then shows that none
    // of the refused calls changed the document.
    EXPECT_FALSE(list.Rename(zend, QStringLiteral("start")));
    EXPECT_EQ(list.Entries(), (QList<TBookmarkEntry>{{"start", 0}, {"zend", 0}}));
}

// The bookmark dialog over a paged editor of a document.
struct BookmarkDialogFixture
{
    TScopedLocalizer english;
    TRVDocument document;
    // Declared after the document, so it is destroyed first, while the document it shows still
    // exists.
    TSRichViewEdit editor;
    QStringList errors;

    BookmarkDialogFixture()
    {
        BuildBookmarks(document);
        editor.SetDocument(&document);
    }
    // Routes the dialog's messages into errors so that tests can count them. The handler keeps a
    // pointer to this fixture, so the fixture must outlive the dialog; the tests declare it first.
    void Init(TfrmInsBookmark &dialog)
    {
        dialog.SetOnError([this](const QString &message) { errors.append(message); });
        dialog.Init(&editor);
    }
    // The names in the order of the list's rows, so comparisons check the sorting as well as the
    // content.
    static QStringList Shown(const TfrmInsBookmark &dialog)
    {
        QStringList names;
        for (int row = 0; row < dialog.lstBookmarks->count(); ++row) {
            names.append(dialog.lstBookmarks->item(row)->text());
        }
        return names;
    }
};

TEST(BookmarkDialog, ProposesFromTheCaretWordAndAddsOnceUntilTheListIsEmptied)
{
    BookmarkDialogFixture f;
    TRVData body = f.document.Body();
    body.AddText(QStringLiteral("the 1st try"), 0, 0);
    // Offset 6 lies behind the five characters of "the 1".
    f.editor.RichViewEdit()->SetCaret(body.ItemCount() - 1, 6); // in "1st"
    TfrmInsBookmark dialog;
    f.Init(dialog);
    EXPECT_EQ(dialog.edtBookmarkName->text(), QStringLiteral("bmk1st"));
    EXPECT_EQ(BookmarkDialogFixture::Shown(dialog), (QStringList{"start", "zend"}));
    EXPECT_TRUE(dialog.btnGoTo->isEnabled());

    // A refused name leaves Add enabled, so the user can correct the name and try again.
    dialog.edtBookmarkName->setText(QStringLiteral("start"));
    dialog.btnAdd->click();
    EXPECT_EQ(f.errors.size(), 1) << "a used name is refused with a message";
    EXPECT_TRUE(dialog.btnAdd->isEnabled());
    dialog.edtBookmarkName->setText(QStringLiteral("bmk1st"));
    dialog.btnAdd->click();
    // The new bookmark lies at the end of the document but is listed first, since the list opens
    // in name order.
    EXPECT_EQ(BookmarkDialogFixture::Shown(dialog), (QStringList{"bmk1st", "start", "zend"}));
    EXPECT_FALSE(dialog.btnAdd->isEnabled());
    // Three bookmarks are listed, so two deletions leave one and Add stays disabled. The third
    // empties the list, which enables Add again and leaves Go to with no target.
    for (int k = 0; k < 2; ++k) {
        dialog.btnDelete->click();
        EXPECT_FALSE(dialog.btnAdd->isEnabled());
    }
    dialog.btnDelete->click();
    EXPECT_TRUE(dialog.btnAdd->isEnabled());
    EXPECT_FALSE(dialog.btnGoTo->isEnabled());
    EXPECT_TRUE(TBookmarkList(&f.document).Entries().isEmpty());
}

TEST(BookmarkDialog, NoNameOnAPictureAndLocationOrderKeepsTheList)
{
    BookmarkDialogFixture f;
    TRVData body = f.document.Body();
    TRVGraphicItemInfo picture;
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    picture.Image = image;
    body.AddItem(picture, 0);
    const int pictureItem = body.ItemCount() - 1;
    // Selects the picture alone, from offset 0 before it to 1 behind it, so there is no word at
    // the caret to propose a name from.
    f.editor.RichViewEdit()->SetSelectionBounds(pictureItem, 0, pictureItem, 1);
    TfrmInsBookmark dialog;
    f.Init(dialog);
    EXPECT_TRUE(dialog.edtBookmarkName->text().isEmpty());

    // By name "aaa" would come first. By location it comes last, because the picture is the last
    // item, and adding it must not switch the order back.
    dialog.radLocation->click();
    dialog.edtBookmarkName->setText(QStringLiteral("aaa"));
    dialog.btnAdd->click();
    EXPECT_EQ(BookmarkDialogFixture::Shown(dialog), (QStringList{"start", "zend", "aaa"}));

    // Go to moves the caret to the bookmark and closes the dialog.
    dialog.lstBookmarks->setCurrentRow(1);
    dialog.btnGoTo->click();
    EXPECT_EQ(dialog.result(), TfrmInsBookmark::mrGoTo);
    // Row 1 is "zend", which sits on item 4, and offset 1 is the start of that item's text.
    EXPECT_EQ(f.editor.textCursor().position(), f.document.Body().ItemPosition(4, 1));
}

TEST(CaptionDialog, OKNeedsAUsableNameAndAnEntryBringsItsNumbering)
{
    TScopedLocalizer english;
    TfrmInsertCaption dialog;
    dialog.State().Names
        = {{"Plate", rvpntUpperRoman}, {"Figure", rvpntDecimal}, {"Table", rvpntDecimal}};
    dialog.State().SeqName = QStringLiteral("Plate");
    dialog.State().NumberType = rvpntUpperRoman;
    dialog.ShowState();
    EXPECT_TRUE(dialog.btnOk->isEnabled());
    // The rows of the numbering list follow the values of the enumeration, so a row number and a
    // numbering type convert directly.
    EXPECT_EQ(dialog.cboNumType->currentIndex(), int(rvpntUpperRoman));
    // A leading @, blanks alone and an empty name each disable OK.
    for (const QString &name : {QStringLiteral("@Figure"), QStringLiteral("   "), QString()}) {
        dialog.cboName->setEditText(name);
        EXPECT_FALSE(dialog.btnOk->isEnabled()) << name.toStdString();
    }
    dialog.cboName->setCurrentIndex(2);
    // Setting the index from code does not emit activated, which Qt keeps for a choice by the
    // user, so the test emits it to bring in the numbering of "Table".
    emit dialog.cboName->activated(2);
    EXPECT_TRUE(dialog.btnOk->isEnabled());
    EXPECT_EQ(dialog.cboNumType->currentIndex(), int(rvpntDecimal));

    dialog.edtCaption->setText(QStringLiteral("Sums"));
    dialog.radAbove->setChecked(true);
    dialog.btnOk->click();
    EXPECT_EQ(dialog.result(), TfrmInsertCaption::mrOK);
    // Name, caption and position are expected in the state after the click on OK, which is where a
    // caller picks them up.
    EXPECT_EQ(dialog.State().SeqName, QStringLiteral("Table"));
    EXPECT_EQ(dialog.State().Caption, QStringLiteral("Sums"));
    EXPECT_TRUE(dialog.State().Above);
}

// The focus lands in the edit field of an editable combo box, so a screen reader announces
// that field: it carries the label's text as the combo box does.
TEST(InsertDialogs, EditFieldsOfEditableComboBoxesAreNamedByTheirLabel)
{
    TScopedLocalizer english;
    TfrmInsertCaption caption;
    TfrmInsHyperlink hyperlink;
    hyperlink.ShowState(); // the hyperlink dialog takes its texts when shown
    for (QComboBox *combo : {caption.cboName, hyperlink.cboTarget}) {
        ASSERT_NE(combo->lineEdit(), nullptr);
        EXPECT_FALSE(combo->accessibleName().isEmpty());
        EXPECT_EQ(combo->lineEdit()->accessibleName(), combo->accessibleName());
    }
}

TEST(InsertHyperlinkDialog, OffersBookmarksInDocumentOrderAndKeepsAnExistingLinksText)
{
    TScopedLocalizer english;
    TRVDocument document;
    BuildBookmarks(document);
    TfrmInsHyperlink dialog;
    dialog.State().Fill(document);
    dialog.State().Text = QStringLiteral("old link");
    // Stands for a link whose text cannot be edited as plain text here: the field is disabled and
    // OK must hand the text back untouched.
    dialog.State().TextEditable = false;
    dialog.State().Target = QStringLiteral("https://example.org/");
    dialog.ShowState();
    QStringList offered;
    for (int k = 0; k < dialog.cboTarget->count(); ++k) {
        offered.append(dialog.cboTarget->itemText(k));
    }
    EXPECT_EQ(offered, (QStringList{"#start", "#zend"}));
    EXPECT_FALSE(dialog.txtText->isEnabled());
    EXPECT_FALSE(dialog.cboStyle->isVisibleTo(&dialog)) << "the document uses no templates";
    // Choosing an offered bookmark replaces the address that the dialog was opened with.
    dialog.cboTarget->setCurrentIndex(1);
    dialog.btnOk->click();
    EXPECT_EQ(dialog.State().Target, QStringLiteral("#zend"));
    EXPECT_EQ(dialog.State().Text, QStringLiteral("old link"));
}

} // namespace
