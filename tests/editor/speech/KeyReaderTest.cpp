#include "editor/speech/KeyReader.h"

#include "common/QtPrinters.h"
#include "common/RecordingSpeaker.h"
#include "editor/SpeechFixture.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct Key
{
    int key;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
    char typed = 0; // the character the key types, when it is not the key's own
};

struct KeyCase
{
    const char *name;
    std::function<void(TSpeechDoc &)> build;
    std::function<void(TSpeechDoc &)> setup; // options and the caret
    std::vector<Key> keys;
    QStringList spoken;
};

class KeyReaderTest : public testing::TestWithParam<KeyCase>
{
};

void Press(TSpeechDoc &doc, const std::vector<Key> &keys)
{
    for (const Key &k : keys) {
        if (k.typed) {
            QTest::keyClick(&doc.editor, k.typed, k.mods);
        } else {
            QTest::keyClick(&doc.editor, Qt::Key(k.key), k.mods);
        }
    }
}

TEST_P(KeyReaderTest, SpeaksAfterTheKeys)
{
    const KeyCase &c = GetParam();
    TSpeechDoc doc;
    c.build(doc);
    doc.editor.show();
    c.setup(doc);
    TKeyReader::ResetSelBounds();
    TScopedScreenReader speech;
    Press(doc, c.keys);
    EXPECT_EQ(speech.Spoken(), c.spoken);
}

void TextThenPicture(TSpeechDoc &d)
{
    d.Para("abc");
    d.Picture(40, 30, "map");
}
std::function<void(TSpeechDoc &)> At(int item, int offset,
                                     std::function<void(TSpeechDoc &)> more = {})
{
    return [=](TSpeechDoc &d) {
        if (more) {
            more(d);
        }
        d.Caret(item, offset);
    };
}
void Styled(TSpeechDoc &d, const QString &templateName)
{
    TRVStyleTemplate templ;
    templ.Name = templateName;
    const int id = d.Doc().Style().StyleTemplates.Add(templ);
    d.Para("intro");
    d.Para("title", d.Style([id](TFontInfo &f) { f.ParaStyleTemplateId = id; }));
}
void PictureLine(TSpeechDoc &d)
{
    d.Para("x");
    TTVBTextItemInfo line(0);
    line.ItemText = "pic line";
    line.NewTag = "BeginPic";
    d.Body().AddItem(line, 0);
}

const Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyReaderTest,
    testing::Values(
        KeyCase{
            "rightOntoAPicture", TextThenPicture, At(0, 3), {{Qt::Key_Right}}, {"page 1, graphic"}},
        KeyCase{"rightOntoAPictureWithDetails",
                TextThenPicture,
                At(0, 3, [](TSpeechDoc &d) { d.editor.SetReadObjectDetail(true); }),
                {{Qt::Key_Right}},
                {"page 1, graphic, map, 40x30"}},
        KeyCase{"aLoneCommaIsNamedNotTrimmed",
                [](TSpeechDoc &d) { d.Para("a,b"); },
                At(0, 1),
                {{Qt::Key_Right}},
                {"page 1, comma"}},
        KeyCase{
            "ctrlShiftLeftReadsTheSelectionThenEachWord",
            [](TSpeechDoc &d) { d.Para("one two three four"); },
            At(0, 19),
            {{Qt::Key_Left, kCtrlShift}, {Qt::Key_Left, kCtrlShift}, {Qt::Key_Left, kCtrlShift}},
            {"page 1, four selected", "three selected", "two selected"}},
        KeyCase{"shiftRightUndoesShiftLeft",
                [](TSpeechDoc &d) { d.Para("abc"); },
                At(0, 3),
                {{Qt::Key_Left, Qt::ShiftModifier}, {Qt::Key_Right, Qt::ShiftModifier}},
                {"page 1, b selected", "b unselected"}},
        KeyCase{"downIntoAHeadingNamesIt",
                [](TSpeechDoc &d) { Styled(d, "heading 1"); },
                At(0, 1),
                {{Qt::Key_Down}},
                {"page 1, heading 1 title"}},
        KeyCase{"capitalHeadingIsNoHeading",
                [](TSpeechDoc &d) { Styled(d, "Heading 1"); },
                At(0, 1),
                {{Qt::Key_Down}},
                {"page 1, title"}},
        KeyCase{"downOntoAPictureLine",
                PictureLine,
                At(0, 1),
                {{Qt::Key_Down}},
                {"page 1, begin picture pic line"}},
        KeyCase{"pageDownOntoAPictureLine",
                PictureLine,
                At(0, 1),
                {{Qt::Key_PageDown}},
                {"page 1, graphic pic line"}},
        KeyCase{"leftAtTheStartSaysTopOnly",
                [](TSpeechDoc &d) { d.Para("abc"); },
                At(0, 1),
                {{Qt::Key_Left}},
                {"top of document"}},
        KeyCase{"deleteNamesTheCharacter",
                [](TSpeechDoc &d) { d.Para("x"); },
                At(0, 1),
                {{Qt::Key_Delete}},
                {"delete x"}},
        KeyCase{"deleteBeforeAnEquation",
                [](TSpeechDoc &d) {
                    d.Para("a");
                    d.Equation("x^2");
                },
                At(0, 2),
                {{Qt::Key_Delete}},
                {"delete equation"}},
        KeyCase{"typedCapitalLetter",
                [](TSpeechDoc &d) { d.Para("x"); },
                At(0, 1),
                {{Qt::Key_End}, {Qt::Key_A, Qt::ShiftModifier, 'A'}},
                {"page 1, x", "cap A"}},
        KeyCase{"typedCapitalLetterLeftToTheScreenReader",
                [](TSpeechDoc &d) { d.Para("x"); },
                At(0, 1, [](TSpeechDoc &d) { d.editor.SetUseReader(true); }),
                {{Qt::Key_End}, {Qt::Key_A, Qt::ShiftModifier, 'A'}},
                {"page 1, x"}},
        KeyCase{"ctrlUpInTheFirstParagraph",
                [](TSpeechDoc &d) { d.Para("abc"); },
                At(0, 2),
                {{Qt::Key_Up, Qt::ControlModifier}},
                {"page 1, top of document"}},
        KeyCase{"sentenceKeysMoveAndRead",
                [](TSpeechDoc &d) { d.Para("First. Second."); },
                At(0, 1),
                {{Qt::Key_Right, Qt::ControlModifier | Qt::AltModifier},
                 {Qt::Key_Left, Qt::ControlModifier | Qt::AltModifier}},
                {"page 1, Second", "First"}},
        KeyCase{"readingShortcuts",
                [](TSpeechDoc &d) { d.Para("One two. Three"); },
                At(0, 6),
                {{Qt::Key_F6},
                 {Qt::Key_F6, Qt::ControlModifier},
                 {Qt::Key_F5},
                 {Qt::Key_F5, Qt::ControlModifier},
                 {Qt::Key_F7}},
                {"page 1, One two. Three", "One two", "w", "two", "One two. Three"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(KeyReader, PageIsAnnouncedOncePerPage)
{
    TSpeechDoc doc;
    for (int i = 0; i < 120; ++i) {
        doc.Para(QStringLiteral("line %1").arg(i));
    }
    doc.editor.show();
    int last = 0;
    while (doc.editor.GetPageNo(doc.Body(), last + 1, 1) == 1) {
        ++last;
    }
    ASSERT_LT(last, 119) << "the document spans two pages";
    doc.Caret(last - 1, 1);
    TScopedScreenReader speech;
    QTest::keyClick(&doc.editor, Qt::Key_Down);
    QTest::keyClick(&doc.editor, Qt::Key_Down);
    QTest::keyClick(&doc.editor, Qt::Key_Down);
    EXPECT_EQ(speech.Spoken(), (QStringList{QStringLiteral("page 1, line %1").arg(last),
                                            QStringLiteral("page 2, line %1").arg(last + 1),
                                            QStringLiteral("line %1").arg(last + 2)}));
}

TEST(KeyReader, SecondDownInTheSameParagraphReadsTheLineOnly)
{
    TSpeechDoc doc;
    Styled(doc, "heading 1");
    doc.Body().SetItemText(1, QString("word ").repeated(60));
    doc.editor.show();
    doc.Caret(0, 1);
    TScopedScreenReader speech;
    QTest::keyClick(&doc.editor, Qt::Key_Down);
    QTest::keyClick(&doc.editor, Qt::Key_Down);
    ASSERT_EQ(speech.Spoken().size(), 2);
    EXPECT_TRUE(speech.Spoken().at(0).startsWith("page 1, heading 1 word"));
    EXPECT_TRUE(speech.Spoken().at(1).startsWith("word")) << speech.Spoken().at(1).toStdString();
}

TEST(KeyReader, TableTaggedLinesDropTheStyleName)
{
    TSpeechDoc doc;
    Styled(doc, "heading 1");
    doc.Body().SetItemTag(1, "tvb_Table");
    doc.editor.show();
    doc.Caret(0, 1);
    TScopedScreenReader speech;
    QTest::keyClick(&doc.editor, Qt::Key_Down);
    EXPECT_EQ(speech.Spoken(), QStringList{"page 1, title"});
}

} // namespace
