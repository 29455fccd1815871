#include "common/PefCheck.h"
#include "common/QtPrinters.h"
#include "common/TestPaths.h"
#include "editor/tabs/TabEditor.h"
#include "platform/richview/formats/RVTextFile.h"
#include "platform/richview/model/RVDocument.h"
#include "translation/LibLouis.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QStringList Paragraphs(const TSRichViewEditor &editor)
{
    return TRVTextFile::PlainText(editor.Document()->Body()).split(QStringLiteral("\r\n"));
}

void SetParagraphs(TSRichViewEditor &editor, const QStringList &lines)
{
    TRVData body = editor.Document()->Body();
    body.Clear();
    body.AddText(lines.join(u'\n'), 0, 0);
}

bool WriteFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class BrailleFilesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        editor.SetDocType(dtBraillePlain);
    }
    QTemporaryDir dir;
    TSRichViewEditor editor;
};

TEST_F(BrailleFilesTest, Utf16BrfLoadsAsUnicodeBrailleWithItsMeasuredPage)
{
    QString text;
    for (int n = 1; n <= 7; ++n) {
        text += (n == 4 ? QStringLiteral("\f") : QString()) + QString::fromUtf8("⠁⠃⠉⠙") + "\r\n";
    }
    const QString fileName = dir.filePath("book.brf");
    QByteArray bytes("\xFF\xFE");
    bytes += QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    ASSERT_TRUE(WriteFile(fileName, bytes));

    ASSERT_TRUE(editor.LoadBRF(fileName, {40, 25})) << editor.Error().toStdString();
    EXPECT_TRUE(editor.BrailleUnicode());
    EXPECT_EQ(editor.BraillePaper(), (TBraillePaper{4, 3}));
    const QStringList paragraphs = Paragraphs(editor);
    ASSERT_EQ(paragraphs.size(), 7);
    EXPECT_EQ(paragraphs.at(0), QString::fromUtf8("⠁⠃⠉⠙"));
    EXPECT_EQ(paragraphs.at(3), QString::fromUtf8("\f⠁⠃⠉⠙")) << "the page mark stays";
}

TEST_F(BrailleFilesTest, AnsiBrfWithAStrayZeroByteLoadsAsBrailleAscii)
{
    const QString fileName = dir.filePath("book.brf");
    ASSERT_TRUE(WriteFile(fileName, QByteArray("ABC DEF\r\nGH", 11) + QByteArray(1, '\0')
                                        + QByteArray("I\r\n\x0C"
                                                     "JK\r\n")));
    ASSERT_TRUE(editor.LoadBRF(fileName, {40, 25}));
    EXPECT_FALSE(editor.BrailleUnicode());
    EXPECT_EQ(editor.BraillePaper(), (TBraillePaper{7, 2}));
    EXPECT_EQ(Paragraphs(editor),
              (QStringList{"ABC DEF", QStringLiteral("GH") + QChar(0) + "I", "\fJK"}));
}

TEST_F(BrailleFilesTest, UnreadableBrfLeavesTheDocumentAlone)
{
    SetParagraphs(editor, {"KEPT"});
    editor.SetBraillePaper({30, 20});
    EXPECT_FALSE(editor.LoadBRF(dir.filePath("missing.brf"), {40, 25}));
    EXPECT_FALSE(editor.Error().isEmpty());
    EXPECT_EQ(Paragraphs(editor), QStringList{"KEPT"});
    EXPECT_EQ(editor.BraillePaper(), (TBraillePaper{30, 20}));
}

TEST_F(BrailleFilesTest, BrailleAsciiSavesAsUnicodePefThatReadsBack)
{
    SetLouisTableFolders({ShippedDataPath("tables"), LouisSystemTableFolder()});
    editor.SetBrailleUnicode(false);
    editor.SetBraillePaper({10, 2});
    editor.DocInfo().SetTitle("Cats & Dogs");
    SetParagraphs(editor, {"AB C", "\f  ,D", "   ", "ab"});
    const QString fileName = dir.filePath("book.pef");
    ASSERT_TRUE(editor.SavePEF(fileName)) << editor.Error().toStdString();
    const QByteArray written = ReadFile(fileName);
    EXPECT_TRUE(IsValidPef(written));
    EXPECT_EQ(editor.DocInfo().PaperSize(), (TBraillePaper{10, 2}));
    EXPECT_EQ(editor.DocInfo().Subject(), "General") << "the defaults stay in the document";
    EXPECT_EQ(editor.DocInfo().ModifiedDate(), QDate::currentDate().toString("yyyy-MM-dd"));

    TSRichViewEditor reader;
    reader.SetDocType(dtBraillePlain);
    ASSERT_TRUE(reader.LoadPEF(fileName)) << reader.Error().toStdString();
    EXPECT_EQ(Paragraphs(reader), (QStringList{QString::fromUtf8("⠁⠃⠀⠉"), QString::fromUtf8("⠀⠀⠠⠙"),
                                               QString(), QString::fromUtf8("⠁⠃")}));
    EXPECT_EQ(reader.DocInfo().Title(), "Cats & Dogs");
    EXPECT_EQ(reader.DocInfo().PaperSize(), (TBraillePaper{10, 2}));
}

TEST_F(BrailleFilesTest, SavePefRefusesAPageWithoutLines)
{
    editor.SetBrailleUnicode(true);
    editor.SetBraillePaper({40, 0});
    SetParagraphs(editor, {QString::fromUtf8("⠁")});
    const TPEFDocInfo before = editor.DocInfo();
    const QString fileName = dir.filePath("book.pef");
    EXPECT_FALSE(editor.SavePEF(fileName));
    EXPECT_FALSE(editor.Error().isEmpty());
    EXPECT_FALSE(QFile::exists(fileName));
    EXPECT_EQ(editor.DocInfo(), before);
}

TEST_F(BrailleFilesTest, DamagedPefLeavesTheDocumentAndItsInfoAlone)
{
    SetParagraphs(editor, {"KEPT"});
    editor.DocInfo().SetTitle("before");
    const QString fileName = dir.filePath("bad.pef");
    ASSERT_TRUE(WriteFile(fileName, "<pef>\n<body>\n<volume cols=\"40\" rows=\"25\">\n"
                                    "<section><page><row>\xE2\xA0\x81</row>\n<row>\n"));
    EXPECT_FALSE(editor.LoadPEF(fileName));
    EXPECT_TRUE(editor.Error().contains("line")) << editor.Error().toStdString();
    EXPECT_EQ(Paragraphs(editor), QStringList{"KEPT"});
    EXPECT_EQ(editor.DocInfo().Title(), "before");
}

} // namespace
