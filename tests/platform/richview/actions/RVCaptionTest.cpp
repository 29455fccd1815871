#include "common/QtPrinters.h"
#include "platform/richview/actions/RVInsertActions.h"
#include "platform/richview/view/SRichViewEdit.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// The body's paragraphs: runs as their text, caption numbers as their numbers, pictures and
// tables as "[picture]" and "[table]".
QStringList Paragraphs(const TRVData &data)
{
    QStringList paragraphs;
    for (int i = 0; i < data.ItemCount(); ++i) {
        if (data.IsParaStart(i) || paragraphs.isEmpty()) {
            paragraphs.append(QString());
        } else if (data.IsFromNewLine(i)) {
            paragraphs.last() += u'|';
        }
        const int style = data.GetItemStyle(i);
        const auto item = data.GetItem(i);
        if (style >= 0) {
            paragraphs.last() += data.GetItemText(i);
        } else if (const auto *seq = dynamic_cast<const TRVSeqItemInfo *>(item.get())) {
            paragraphs.last() += seq->GetDisplayString(data.GetSeqNumber(i));
        } else if (style == rvsTable) {
            paragraphs.last() += QStringLiteral("[table]");
        } else {
            paragraphs.last() += QStringLiteral("[picture]");
        }
    }
    return paragraphs;
}

TRVGraphicItemInfo Picture()
{
    TRVGraphicItemInfo picture;
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    picture.Image = image;
    return picture;
}

struct CaptionFixture
{
    TRVDocument document;
    TSRichViewEdit editor;

    CaptionFixture() { document.Body().Clear(); }
    void Show()
    {
        editor.SetDocument(&document);
        editor.Format();
    }
    // Makes the body item the caret's current item: an object selected, else the caret at
    // its end.
    void SelectItem(int itemNo)
    {
        TRVInnerEditor *body = editor.RichViewEdit();
        const TRVData data = body->Data();
        body->SetSelectionBounds(itemNo, data.GetOffsBeforeItem(itemNo), itemNo,
                                 data.GetOffsAfterItem(itemNo));
    }
};

} // namespace

// The caption takes a line of its own: breaks are added only where the item does not already
// start or fill a line.
TEST(TrvActionInsertCaption, AboveAnObjectInTheMiddleOfAParagraphBreaksBeforeAndAfter)
{
    CaptionFixture f;
    TRVData body = f.document.Body();
    body.AddText(QStringLiteral("ab"), 0, 0);
    body.AddItem(Picture());
    body.AddText(QStringLiteral("cd"), 0);
    f.Show();
    f.SelectItem(1);
    ASSERT_TRUE(TrvActionInsertCaption::InsertCaption(
        &f.editor, QStringLiteral("Figure"), rvpntDecimal, QStringLiteral("A photo"), false, true));
    EXPECT_EQ(Paragraphs(f.document.Body()),
              (QStringList{"ab", "Figure 1. A photo", "[picture]cd"}));

    // Everything the command did is one step.
    f.editor.undo();
    EXPECT_EQ(Paragraphs(f.document.Body()), (QStringList{"ab[picture]cd"}));
}

TEST(TrvActionInsertCaption, BelowATableThatEndsTheDocumentNeedsNoBreak)
{
    CaptionFixture f;
    TRVData body = f.document.Body();
    body.AddText(QStringLiteral("before"), 0, 0);
    body.AddTable(1, 2, 0);
    f.Show();
    f.editor.RichViewEdit()->SetCaret(1, 1);
    ASSERT_EQ(f.editor.TopLevelEditor()->CurItemNo(), 1);
    ASSERT_TRUE(TrvActionInsertCaption::InsertCaption(
        &f.editor, QStringLiteral("Table"), rvpntUpperRoman, QStringLiteral("Sums"), false, false));
    EXPECT_EQ(Paragraphs(f.document.Body()), (QStringList{"before", "[table]", "Table I. Sums"}));
}

// Numbers count the items of their own sequence in document order; a caption without its
// label is the number, ". " and the text.
TEST(TrvActionInsertCaption, NumbersFollowTheOrderOfTheirSequence)
{
    CaptionFixture f;
    TRVData body = f.document.Body();
    body.AddText(QStringLiteral("one"), 0, 0);
    body.AddText(QStringLiteral("two"), 0, 0);
    f.Show();
    f.SelectItem(1);
    ASSERT_TRUE(TrvActionInsertCaption::InsertCaption(&f.editor, QStringLiteral("Figure"),
                                                      rvpntLowerAlpha, QStringLiteral("second"),
                                                      true, false));
    f.SelectItem(0);
    ASSERT_TRUE(TrvActionInsertCaption::InsertCaption(&f.editor, QStringLiteral("Figure"),
                                                      rvpntLowerAlpha, QStringLiteral("first"),
                                                      false, false));
    EXPECT_EQ(Paragraphs(f.document.Body()),
              (QStringList{"one", "Figure a. first", "two", "b. second"}));
    const auto names = TrvActionInsertCaption::SequenceNames(f.document);
    ASSERT_EQ(names.size(), 1);
    EXPECT_EQ(names.first().first, QStringLiteral("Figure"));
    EXPECT_EQ(names.first().second, rvpntLowerAlpha);
}
