#include "editor/search/DocumentSearch.h"

#include "common/QtPrinters.h"
#include "editor/tabs/TabEditor.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/TVBItemInfo.h"

#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// An editor over one document; the caret helpers work on the part being edited.
class SearchFixture : public testing::Test
{
protected:
    void SetUp() override { Body().Clear(); }

    TRVData Body() { return fEditor.Document()->Body(); }
    QString Text() const { return fEditor.document()->toPlainText(); }

    void AddPicture(TRVData data, const char *tag)
    {
        TRVGraphicItemInfo picture;
        picture.Image = QImage(4, 4, QImage::Format_Mono);
        picture.Image.fill(0);
        picture.Tag = QLatin1String(tag);
        data.AddItem(picture);
    }
    void AddEquation(TRVData data, const char *tag)
    {
        TRVMathItemInfo equation;
        equation.LaTeX = QStringLiteral("x^2");
        equation.Tag = QLatin1String(tag);
        data.AddItem(equation);
    }

    void Caret(int position)
    {
        QTextCursor cursor(fEditor.document());
        cursor.setPosition(position);
        fEditor.setTextCursor(cursor);
    }
    int End() const { return fEditor.document()->characterCount() - 1; }
    QString Selected() const { return fEditor.textCursor().selectedText(); }
    int SelStart() const { return fEditor.textCursor().selectionStart(); }
    // The tag of the one object selected; empty when the selection is not one object.
    QString SelectedTag() const
    {
        const QTextCursor cursor = fEditor.textCursor();
        if (cursor.selectionEnd() - cursor.selectionStart() != 1) {
            return QString();
        }
        TRVGraphicItemInfo item;
        item.ReadFormat(cursor.charFormat());
        return item.Tag;
    }

    TSRichViewEditor fEditor;
};

// ----- text search

struct TextCase
{
    const char *name;
    TEditorDocType docType;
    const char *text;
    TFindOptions options;
    bool fromEnd;
    int expected; // start of the hit; -1 none
};

class TextSearch : public SearchFixture, public testing::WithParamInterface<TextCase>
{
};

TEST_P(TextSearch, FindsTheFirstOccurrenceFromTheCaret)
{
    const TextCase &c = GetParam();
    //                 0         1         2
    //                 012345678901234567890123
    Body().AddText("Cat concat cat. scat cat", 0, 0);
    TDocumentSearch search(&fEditor, c.docType);
    Caret(c.fromEnd ? End() : 0);
    const bool found = search.FindText(QLatin1String(c.text), c.options);
    EXPECT_EQ(found ? SelStart() : -1, c.expected);
    if (found) {
        EXPECT_EQ(Selected().compare(QLatin1String(c.text), Qt::CaseInsensitive), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextSearch,
    testing::Values(
        TextCase{"anyCase", dtPrintRich, "cat", frDown, false, 0},
        TextCase{"matchCaseInsideAWord", dtPrintRich, "cat", frDown | frMatchCase, false, 7},
        // In print text punctuation ends a word ...
        TextCase{"wholeWordBeforeFullStopInPrint", dtPrintRich, "cat",
                 frDown | frMatchCase | frWholeWord, false, 11},
        // ... in Braille only the blank does, since punctuation is part of the cells.
        TextCase{"wholeWordBeforeFullStopInBraille", dtBrailleRich, "cat",
                 frDown | frMatchCase | frWholeWord, false, 21},
        TextCase{"wholeWordAnyCaseInBraille", dtBrailleRich, "cat", frDown | frWholeWord, false, 0},
        TextCase{"backwardFromTheEnd", dtPrintRich, "cat", 0, true, 21},
        TextCase{"backwardWholeWordInPrint", dtPrintRich, "scat", frWholeWord, true, 16},
        TextCase{"backwardWholeWordMatchCaseInBraille", dtBrailleRich, "Cat",
                 frMatchCase | frWholeWord, true, 0},
        TextCase{"notThere", dtPrintRich, "dog", frDown, false, -1}),
    [](const auto &info) { return std::string(info.param.name); });

using PartSearch = SearchFixture;

TEST_F(PartSearch, SearchesThePartBeingEdited)
{
    Body().AddText("body word", 0, 0);
    TRVData header = fEditor.Document()->Part(rvdpHeader);
    header.Clear();
    header.AddText("header word", 0, 0);
    TDocumentSearch search(&fEditor, dtPrintRich);
    fEditor.StartEditing(rvdpHeader);
    Caret(0);
    EXPECT_TRUE(search.FindText(QStringLiteral("header"), frDown));
    Caret(0);
    EXPECT_FALSE(search.FindText(QStringLiteral("body"), frDown));
    fEditor.StartEditing(rvdpBody);
    Caret(0);
    EXPECT_FALSE(search.FindText(QStringLiteral("header"), frDown));
    EXPECT_TRUE(search.FindText(QStringLiteral("body"), frDown));
}

// ----- the fixture with objects: text, pictures (one in a cell), equations, a music item and
// a table inside a cell

class ObjectSearch : public SearchFixture
{
protected:
    void SetUp() override
    {
        SearchFixture::SetUp();
        TRVData body = Body();
        body.AddText("Intro ", 0, 0);
        AddPicture(body, "pic1");
        body.AddText(" after", 0);
        body.AddText(QString(), 0, 0);
        AddEquation(body, "eq1");
        body.AddText(" middle cat", 0);
        TRVTable table = body.AddTable(2, 2, 0);
        table.Cell(0, 0).Clear();
        table.Cell(0, 0).AddText("cell cat", 0, 0);
        table.Cell(0, 1).Clear();
        table.Cell(0, 1).AddText("pic ", 0, 0);
        AddPicture(table.Cell(0, 1), "pic2");
        table.Cell(1, 0).Clear();
        TRVTable inner = table.Cell(1, 0).AddTable(1, 1);
        inner.Cell(0, 0).Clear();
        inner.Cell(0, 0).AddText("deep", 0, 0);
        body.AddText("Music ", 0, 0);
        TTVBMusicItemInfo music;
        music.Text = QStringLiteral("score");
        music.Tag = QStringLiteral("ms1");
        body.AddItem(music);
        AddEquation(body, "eq2");
        AddPicture(body, "pic3");
        body.AddText(" end", 0);
        // Inside "cell", after its first letter.
        fCellPosition = table.Cell(0, 0).ItemPosition(0, 2);
        fTableItemNo = Body().ItemCount() - 6;
    }

    // Each search in a row from the caret; the tags selected, "-" for a failed one.
    QStringList Walk(int styleNo, bool forward, int count)
    {
        TDocumentSearch search(&fEditor, dtPrintRich);
        QStringList tags;
        for (int i = 0; i < count; ++i) {
            const bool found
                = forward ? search.FindObjectForward(styleNo) : search.FindObjectBackward(styleNo);
            tags.append(found ? SelectedTag() : QStringLiteral("-"));
        }
        return tags;
    }

    int fCellPosition = 0;
    int fTableItemNo = -1;
};

TEST_F(ObjectSearch, RepeatedSearchesMoveFromObjectToObjectThroughTheCell)
{
    Caret(0);
    EXPECT_EQ(Walk(rvsPicture, true, 4), (QStringList{"pic1", "pic2", "pic3", "-"}));
    Caret(End());
    EXPECT_EQ(Walk(rvsPicture, false, 4), (QStringList{"pic3", "pic2", "pic1", "-"}));
    Caret(0);
    EXPECT_EQ(Walk(rvsEquation, true, 3), (QStringList{"eq1", "eq2", "-"}));
    EXPECT_EQ(Walk(rvsMusic, false, 2), (QStringList{"ms1", "-"}));
    // From inside a cell, the search goes on in the cells after it.
    Caret(fCellPosition);
    EXPECT_EQ(Walk(rvsPicture, true, 1), QStringList{"pic2"});
    Caret(fCellPosition);
    EXPECT_EQ(Walk(rvsPicture, false, 1), QStringList{"pic1"});
}

TEST_F(ObjectSearch, TokensSearchObjectsAndTextIsFoundInCells)
{
    TDocumentSearch search(&fEditor, dtPrintRich);
    Caret(0);
    ASSERT_TRUE(search.FindOnce(QStringLiteral("$ms$"), frDown));
    EXPECT_EQ(SelectedTag(), QString("ms1"));
    Caret(0);
    ASSERT_TRUE(search.FindOnce(QStringLiteral("cat"), frDown));
    ASSERT_TRUE(search.FindOnce(QStringLiteral("cat"), frDown));
    EXPECT_EQ(SelStart(), fCellPosition + 4);
    EXPECT_EQ(FindWhatOfToken(QStringLiteral("$gr$")), fwPicture);
    EXPECT_EQ(FindWhatOfToken(QStringLiteral("$gr")), fwText);
}

struct WrapCase
{
    const char *name;
    const char *text;
    bool down;
    int caret; // 0 start, 1 end, 2 in a cell
    int scope;
    bool answer;
    bool asked;
    TDocumentSearch::TResult result;
};

class WrapDecision : public ObjectSearch, public testing::WithParamInterface<WrapCase>
{
};

TEST_P(WrapDecision, AsksOnlyWhereTheSearchMayGoOnFromTheOtherEnd)
{
    const WrapCase &c = GetParam();
    const int caret = c.caret == 0 ? 0 : c.caret == 1 ? End() : fCellPosition;
    Caret(caret);
    TDocumentSearch search(&fEditor, dtPrintRich);
    bool asked = false;
    const auto result
        = search.Find(QLatin1String(c.text), c.down ? frDown : 0, c.scope, [&](bool down) {
              asked = true;
              EXPECT_EQ(down, c.down);
              return c.answer;
          });
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(result, c.result);
    if (result != TDocumentSearch::srFound) {
        // Nothing found, declined or a failed wrapped search: the caret is where it was.
        EXPECT_EQ(fEditor.textCursor().position(), caret);
        EXPECT_FALSE(fEditor.textCursor().hasSelection());
    }
}

using R = TDocumentSearch::TResult;
INSTANTIATE_TEST_SUITE_P(
    Cases, WrapDecision,
    testing::Values(
        WrapCase{"atStartDownNothingToAsk", "zzz", true, 0, 1, true, false, R::srNotFound},
        WrapCase{"atEndUpNothingToAsk", "zzz", false, 1, 1, true, false, R::srNotFound},
        WrapCase{"atEndDownAskedYes", "Intro", true, 1, 1, true, true, R::srFound},
        WrapCase{"atEndDownAskedNo", "Intro", true, 1, 1, false, true, R::srDeclined},
        WrapCase{"atStartUpAskedYes", "end", false, 0, 1, true, true, R::srFound},
        WrapCase{"scopeZeroNeverWraps", "Intro", true, 1, 0, true, false, R::srNotFound},
        WrapCase{"scopeTwoWrapsWithoutAsking", "$gr$", true, 1, 2, false, false, R::srFound},
        WrapCase{"inACellAlwaysAsked", "zzz", true, 2, 1, true, true, R::srNotFound},
        WrapCase{"inACellUpAsked", "zzz", false, 2, 1, true, true, R::srNotFound}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ObjectSearch, ReplaceOneWithATokenPutsTextInPlaceOfTheObject)
{
    TDocumentSearch search(&fEditor, dtPrintRich);
    Caret(0);
    ASSERT_EQ(search.Find(QStringLiteral("$eq$"), frDown, 1, {}), TDocumentSearch::srFound);
    ASSERT_TRUE(search.SelectionMatches(QStringLiteral("$eq$"), frDown));
    EXPECT_FALSE(search.SelectionMatches(QStringLiteral("$gr$"), frDown));
    search.ReplaceSelection(QStringLiteral("E=mc2"), true);
    EXPECT_TRUE(Text().contains(QStringLiteral("E=mc2 middle")));
    EXPECT_EQ(fEditor.textCursor().position(), Text().indexOf(QStringLiteral(" middle")));
    Caret(0);
    EXPECT_EQ(Walk(rvsEquation, true, 2), (QStringList{"eq2", "-"}));
}

TEST_F(ObjectSearch, ReplaceAllIsOneUndoStepAndCountsEveryPlace)
{
    const QString before = Text();
    TDocumentSearch search(&fEditor, dtPrintRich);
    Caret(0);
    const auto result = search.ReplaceAll(QStringLiteral("CAT"), QStringLiteral("dog"), frDown, 1,
                                          [](int, bool) { return true; });
    EXPECT_EQ(result.Count, 2);
    EXPECT_FALSE(result.Declined);
    EXPECT_EQ(Text().count(QStringLiteral("dog")), 2);
    const auto pictures
        = search.ReplaceAll(QStringLiteral("$gr$"), QStringLiteral("[p]"), frDown, 2, {});
    EXPECT_EQ(pictures.Count, 3);
    Caret(0);
    EXPECT_EQ(Walk(rvsPicture, true, 1), QStringList{"-"});
    fEditor.document()->undo();
    fEditor.document()->undo();
    EXPECT_EQ(Text(), before);
}

struct ReplaceAllCase
{
    const char *name;
    int caret;
    bool down;
    int scope;
    bool answer;
    int askedCount; // -1: not asked
    int count;
    const char *result;
};

class ReplaceAllWrap : public SearchFixture, public testing::WithParamInterface<ReplaceAllCase>
{
};

TEST_P(ReplaceAllWrap, TheSecondPassStopsWhereTheFirstBegan)
{
    const ReplaceAllCase &c = GetParam();
    //              0123456789
    Body().AddText("a b a b a", 0, 0);
    TDocumentSearch search(&fEditor, dtPrintRich);
    Caret(c.caret);
    int asked = -1;
    const auto result = search.ReplaceAll(QStringLiteral("a"), QStringLiteral("aa"),
                                          c.down ? frDown : 0, c.scope, [&](int count, bool) {
                                              asked = count;
                                              return c.answer;
                                          });
    EXPECT_EQ(asked, c.askedCount);
    EXPECT_EQ(result.Count, c.count);
    EXPECT_EQ(result.Declined, c.askedCount >= 0 && !c.answer);
    EXPECT_EQ(Text(), QString(c.result));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceAllWrap,
    testing::Values(
        ReplaceAllCase{"downFromTheMiddleBothPasses", 3, true, 1, true, 2, 3, "aa b aa b aa"},
        ReplaceAllCase{"downFromTheMiddleDeclined", 3, true, 1, false, 2, 2, "a b aa b aa"},
        ReplaceAllCase{"downFromTheStartOnePass", 0, true, 1, true, -1, 3, "aa b aa b aa"},
        ReplaceAllCase{"upFromTheMiddleBothPasses", 3, false, 1, true, 1, 3, "aa b aa b aa"},
        ReplaceAllCase{"scopeZeroOnlyToTheEnd", 3, true, 0, true, -1, 2, "a b aa b aa"},
        ReplaceAllCase{"scopeTwoTheWholeText", 3, true, 2, true, -1, 3, "aa b aa b aa"}),
    [](const auto &info) { return std::string(info.param.name); });

// ----- going to the n-th object

TEST_F(ObjectSearch, GoesToTheNthObjectInDocumentOrder)
{
    TDocumentSearch search(&fEditor, dtPrintRich);
    int curObjNo = 0;
    int curItemNo = -1;
    QStringList tags;
    for (int n : {1, 2, 3}) {
        ASSERT_TRUE(search.GotoNthObject(rvsPicture, n, curObjNo, curItemNo)) << n;
        tags.append(SelectedTag());
        EXPECT_EQ(curObjNo, n);
    }
    EXPECT_EQ(tags, (QStringList{"pic1", "pic2", "pic3"}));
    EXPECT_EQ(curItemNo, Body().ItemCount() - 2);
    EXPECT_FALSE(search.GotoNthObject(rvsPicture, 4, curObjNo, curItemNo));
    EXPECT_EQ(curObjNo, 3);
    EXPECT_EQ(SelectedTag(), QString("pic3"));
    // A smaller number counts again from the start.
    ASSERT_TRUE(search.GotoNthObject(rvsPicture, 2, curObjNo, curItemNo));
    EXPECT_EQ(SelectedTag(), QString("pic2"));
    EXPECT_EQ(curItemNo, 1); // its item number in its cell
    // The same number again, or 0, moves nothing.
    Caret(0);
    EXPECT_TRUE(search.GotoNthObject(rvsPicture, 2, curObjNo, curItemNo));
    EXPECT_TRUE(search.GotoNthObject(rvsPicture, 0, curObjNo, curItemNo));
    EXPECT_EQ(fEditor.textCursor().position(), 0);
}

TEST_F(ObjectSearch, ATableInACellIsNeverCountedAndItemsHaveBounds)
{
    TDocumentSearch search(&fEditor, dtPrintRich);
    int curObjNo = 0;
    int curItemNo = -1;
    ASSERT_TRUE(search.GotoNthObject(rvsTable, 1, curObjNo, curItemNo));
    EXPECT_EQ(Body().GetItemStyle(curItemNo), rvsTable);
    EXPECT_FALSE(search.GotoNthObject(rvsTable, 2, curObjNo, curItemNo));

    const int count = Body().ItemCount();
    ASSERT_TRUE(search.GotoItem(0));
    EXPECT_EQ(Selected(), QString("Intro "));
    ASSERT_TRUE(search.GotoItem(count - 1));
    EXPECT_EQ(Selected(), QString(" end"));
    EXPECT_FALSE(search.GotoItem(count));
    EXPECT_FALSE(search.GotoItem(-1));
}

TEST(DocumentSearchBookmarks, TheProgramsOwnMarksAreNotOffered)
{
    const QStringList checkpoints
        = {"<tvbToc", "intro",     "tvbToc>",   "tvbToc12", "tvbTocky", "begintoc",
           "endtoc",  "<tvbMusic", "tvbMusic>", "tvbToc",   "chapter 2"};
    EXPECT_EQ(UserBookmarks(checkpoints),
              (QStringList{"intro", "tvbTocky", "tvbToc", "chapter 2"}));
}

TEST_F(ObjectSearch, CheckpointsInCellsAreListedInTheirPlace)
{
    TRVData body = Body();
    body.SetItemCheckpoint(0, {QStringLiteral("first"), QString()});
    ASSERT_EQ(body.GetItemStyle(fTableItemNo), rvsTable);
    TRVData cell = body.GetTable(fTableItemNo).Cell(0, 0);
    cell.SetItemCheckpoint(0, {QStringLiteral("in cell"), QString()});
    body.SetItemCheckpoint(body.ItemCount() - 1, {QStringLiteral("last"), QString()});
    EXPECT_EQ(EnumCheckpoints(body), (QStringList{"first", "in cell", "last"}));
}

} // namespace
