#include "editor/speech/EditorReaders.h"

#include "common/QtPrinters.h"
#include "editor/SpeechFixture.h"
#include "platform/richview/view/RVSpell.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kObject{QChar(TEditorReaders::ObjectMarker)};
const QString kLineEnd{QChar(TEditorReaders::LineEndMarker)};

struct ReaderCase
{
    const char *name;
    std::function<void(TSpeechDoc &)> build;
    TEditorDocType kind;
    int item;
    int offset;
    std::function<QString(TEditorReaders &)> read;
    QString expected;
};

class EditorReadersTest : public testing::TestWithParam<ReaderCase>
{
};

TEST_P(EditorReadersTest, ReadsThePieceAtTheCaret)
{
    const ReaderCase &c = GetParam();
    TSpeechDoc doc;
    doc.editor.SetDocType(c.kind);
    c.build(doc);
    doc.Caret(c.item, c.offset);
    EXPECT_EQ(c.read(doc.editor.Readers()), c.expected);
}

QString Char(TEditorReaders &r)
{
    return r.CurrentChar();
}
QString Prior(TEditorReaders &r)
{
    return QString(r.PriorChar());
}
QString Word(TEditorReaders &r)
{
    return r.CurrentWord();
}
QString PriorWord(TEditorReaders &r)
{
    return r.PriorWord();
}
QString Line(TEditorReaders &r)
{
    return r.CurrentLine();
}
QString Sentence(TEditorReaders &r)
{
    return r.CurrentSentence();
}
QString Para(TEditorReaders &r)
{
    return r.CurrentParaText();
}
QString All(TEditorReaders &r)
{
    return r.AllText();
}

void TextThenPicture(TSpeechDoc &d)
{
    d.Para("abc");
    d.Picture(40, 30);
}
void OneTwoThree(TSpeechDoc &d)
{
    d.Para("one two.three");
}
void BoldThenPlain(TSpeechDoc &d)
{
    d.Para("wo", d.Bold());
    d.Add("rd");
}
void BoldThenLink(TSpeechDoc &d)
{
    d.Para("wo", d.Bold());
    d.Add("rd", d.Link());
}
void TwoSentences(TSpeechDoc &d)
{
    d.Para("First. Second.");
}
void TwoParagraphs(TSpeechDoc &d)
{
    d.Para("abc def");
    d.Para("ghi jkl");
}
void TextAndLink(TSpeechDoc &d)
{
    d.Para("see ");
    d.Add("here", d.Link());
}

INSTANTIATE_TEST_SUITE_P(
    Readers, EditorReadersTest,
    testing::Values(
        ReaderCase{"charBeforeAPictureIsTheObjectMarker", TextThenPicture, dtPrintRich, 0, 4, Char,
                   kObject},
        ReaderCase{"charAtTheLineEndIsTheLineEndMarker",
                   [](TSpeechDoc &d) {
                       d.Para("abc");
                       d.Para("def");
                   },
                   dtPrintRich, 0, 4, Char, kLineEnd},
        ReaderCase{"charTakesACombiningMarkWithItsBase",
                   [](TSpeechDoc &d) { d.Para(QStringLiteral("e\u0301x")); }, dtPrintRich, 0, 1,
                   Char, QStringLiteral("e\u0301")},
        ReaderCase{"charTakesASurrogatePairWhole",
                   [](TSpeechDoc &d) { d.Para(QStringLiteral("\U0001D11Ex")); }, dtPrintRich, 0, 1,
                   Char, QStringLiteral("\U0001D11E")},
        ReaderCase{"priorCharIsTheOneBeforeTheCaret", OneTwoThree, dtPrintRich, 0, 3, Prior, "n"},
        ReaderCase{"priorCharAtTheDocumentStartIsNone", OneTwoThree, dtPrintRich, 0, 1, Prior,
                   QString(QChar(0))},
        ReaderCase{"printWordStopsAtTheFullStop", OneTwoThree, dtPrintRich, 0, 6, Word, "two"},
        ReaderCase{"brailleWordStopsOnlyAtBlanks", OneTwoThree, dtBrailleRich, 0, 6, Word,
                   "two.three"},
        ReaderCase{"wordContinuesIntoTheNextRun", BoldThenPlain, dtPrintRich, 0, 2, Word, "word"},
        ReaderCase{"wordStopsBeforeALink", BoldThenLink, dtPrintRich, 0, 2, Word, "wo"},
        ReaderCase{"wordBeforeAnObjectIsTheObjectMarker", TextThenPicture, dtPrintRich, 0, 4, Word,
                   kObject},
        ReaderCase{"wordAtABlankIsABlank", OneTwoThree, dtPrintRich, 0, 4, Word, " "},
        ReaderCase{"priorWordFromInsideAWord", [](TSpeechDoc &d) { d.Para("one two"); },
                   dtPrintRich, 0, 7, PriorWord, "one"},
        ReaderCase{"priorWordAtALineStart", OneTwoThree, dtPrintRich, 0, 1, PriorWord, kLineEnd},
        ReaderCase{"lineReadsPicturesAndLinks",
                   [](TSpeechDoc &d) {
                       TextAndLink(d);
                       d.Picture(40, 30);
                   },
                   dtPrintRich, 0, 1, Line, "see link heregraphic"},
        ReaderCase{"emptyLineIsBlank", [](TSpeechDoc &d) { d.Para(""); }, dtPrintRich, 0, 1, Line,
                   "blank"},
        ReaderCase{"sentenceAroundTheCaret", TwoSentences, dtPrintRich, 0, 10, Sentence, " Second"},
        ReaderCase{"sentenceBeforeAFullStopIsBlank", TwoSentences, dtPrintRich, 0, 6, Sentence,
                   "blank"},
        ReaderCase{"paragraphIsRead", TwoParagraphs, dtPrintRich, 1, 2, Para, "ghi jkl"},
        ReaderCase{"allTextJoinsParagraphs", TwoParagraphs, dtPrintRich, 0, 1, All,
                   "abc def\r\nghi jkl"},
        ReaderCase{"allTextOfOneEmptyParagraphIsBlank", [](TSpeechDoc &d) { d.Para(""); },
                   dtPrintRich, 0, 1, All, "blank"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(EditorReaders, AllTextOfAnEditorWithoutItemsIsEmpty)
{
    TSpeechDoc doc;
    EXPECT_EQ(doc.editor.Readers().AllText(), QString());
}

TEST(EditorReaders, SelectionTextJoinsParagraphsAndLeavesOutAPictureNotSelected)
{
    TSpeechDoc doc;
    TwoParagraphs(doc);
    doc.Select(0, 5, 1, 4);
    EXPECT_EQ(doc.editor.Readers().SelectionText(), "def\r\nghi");

    TSpeechDoc pic;
    TextThenPicture(pic);
    pic.Select(0, 1, 0, 4);
    EXPECT_EQ(pic.editor.Readers().SelectionText(), "abc");
    pic.Select(0, 3, 1, 1);
    EXPECT_EQ(pic.editor.Readers().SelectionText(), "cgraphic");
    EXPECT_EQ(pic.editor.Readers().GetTextRange(1, 1, 0, 3), "cgraphic") << "ends in any order";
}

TEST(EditorReaders, SentenceMovesStopAtSentenceStarts)
{
    TSpeechDoc doc;
    TwoSentences(doc);
    TEditorReaders &r = doc.editor.Readers();
    TRVInnerEditor *e = doc.editor.RichViewEdit();
    doc.Caret(0, 1);
    ASSERT_TRUE(r.NextSentence());
    EXPECT_EQ(e->OffsetInCurItem(), 8) << "before the S";
    doc.Caret(0, 10);
    ASSERT_TRUE(r.PriorSentence());
    EXPECT_EQ(e->OffsetInCurItem(), 1) << "before the F";
    doc.Caret(0, 10);
    EXPECT_FALSE(r.NextSentence()) << "no sentence after the last";
    EXPECT_EQ(e->OffsetInCurItem(), 15) << "at the bottom";

    TSpeechDoc marks;
    marks.Para("Why?! Next");
    marks.Caret(0, 1);
    ASSERT_TRUE(marks.editor.Readers().NextSentence());
    EXPECT_EQ(marks.editor.RichViewEdit()->OffsetInCurItem(), 7) << "?! ends one sentence";
}

TEST(EditorReaders, ParagraphMovesReportTheEdgesWithoutMoving)
{
    TSpeechDoc doc;
    TwoParagraphs(doc);
    TEditorReaders &r = doc.editor.Readers();
    TRVInnerEditor *e = doc.editor.RichViewEdit();
    doc.Caret(0, 3);
    EXPECT_FALSE(r.PriorParagraph());
    EXPECT_EQ(e->OffsetInCurItem(), 3);
    ASSERT_TRUE(r.NextParagraph());
    EXPECT_EQ(e->CurItemNo(), 1);
    EXPECT_FALSE(r.NextParagraph());
    doc.Caret(1, 5);
    ASSERT_TRUE(r.PriorParagraph());
    EXPECT_EQ(e->CurItemNo(), 0);
    EXPECT_EQ(e->OffsetInCurItem(), 1);
}

TEST(EditorReaders, MisspelledWordsAreAnnouncedInTheLine)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("HunSpell");
    const QString folder = dir.filePath("HunSpell");
    QFile aff(folder + "/xx_TEST.aff");
    ASSERT_TRUE(aff.open(QIODevice::WriteOnly));
    aff.write("SET UTF-8\n");
    aff.close();
    QFile dic(folder + "/xx_TEST.dic");
    ASSERT_TRUE(dic.open(QIODevice::WriteOnly));
    dic.write("2\nthe\ncat\n");
    dic.close();
    TRVSpellChecker checker;
    ASSERT_TRUE(checker.AddDictionary("xx_TEST", {folder}));

    TSpeechDoc doc;
    doc.Para("the teh cat");
    doc.editor.SetSpellChecker(&checker);
    doc.editor.show();
    doc.Caret(0, 1);
    EXPECT_EQ(doc.editor.Readers().CurrentLine(), "the misspelled teh cat");
    doc.editor.SetSpellChecker(nullptr);
}

TEST(EditorReaders, CheckpointsInsideTablesComeInItemOrder)
{
    TSpeechDoc doc;
    doc.Para("before");
    doc.Body().SetItemCheckpoint(0, {"first", ""});
    const TRVTable table = doc.Body().AddTable(1, 2);
    TRVData cell = table.Cell(0, 1);
    cell.Clear();
    cell.AddText("cell", 0, 0);
    cell.SetItemCheckpoint(0, {"inCell", ""});
    doc.Para("after");
    doc.Body().SetItemCheckpoint(doc.Body().ItemCount() - 1, {"last", ""});

    QList<TReaderCheckpoint> list;
    doc.editor.Readers().EnumCheckpoints(doc.Body(), list);
    QStringList names;
    for (const TReaderCheckpoint &cp : list) {
        names << cp.Name;
    }
    EXPECT_EQ(names, (QStringList{"first", "inCell", "last"}));
}

} // namespace
