// Small files of the kinds other programs write, each showing one thing a reader once missed,
// read through the Word, RTF and HTML readers.

#include "FormatFixture.h"
#include "common/QtPrinters.h"
#include "common/TestPaths.h"
#include "platform/richview/formats/DocxReader.h"
#include "platform/richview/formats/HtmlFormat.h"
#include "platform/richview/formats/RtfReader.h"
#include "platform/richview/model/internal/FormatProps.h"

#include <QFileInfo>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <gtest/gtest.h>

namespace {

QString ReaderFixture(const QString &name)
{
    return FixturePath(QStringLiteral("readers/") + name);
}

// Reads a fixture with the reader its extension names; the reader's error on failure.
QString ReadFixture(const QString &name, TRVDocument &doc)
{
    const QString path = ReaderFixture(name);
    const QString extension = QFileInfo(name).suffix();
    if (extension == QLatin1String("docx")) {
        TRVDocxReader reader;
        return reader.LoadFromFile(path, doc) ? QString() : reader.Error();
    }
    if (extension == QLatin1String("rtf")) {
        TRVRtfReader reader;
        return reader.LoadFromFile(path, doc) ? QString() : reader.Error();
    }
    TRVHtmlReader reader;
    return reader.LoadFromFile(path, doc) ? QString() : reader.Error();
}

// Where the item view of the body disagrees with its text: a paragraph whose format names a
// list style that Qt does not show in a list, or the other way round, or whose first item is
// not a marker although it is listed.
QStringList ListDisagreements(TRVDocument &doc)
{
    QStringList faults;
    TRVData body = doc.Body();
    QTextDocument *text = doc.TextDocument(rvdpBody);
    for (int i = 0; i < body.ItemCount(); ++i) {
        if (!body.IsParaStart(i) || body.GetItemStyle(i) == rvsTable) {
            continue;
        }
        const QTextBlock block = text->findBlock(body.ItemPosition(i, 0));
        const bool named = block.blockFormat().hasProperty(RVProp::MarkerListNo);
        const bool listed = block.textList() != nullptr;
        const bool marker = body.GetItemStyle(i) == rvsListMarker;
        if (named != listed || listed != marker) {
            faults << QStringLiteral("item %1 '%2': list style %3, Qt list %4, marker %5")
                          .arg(i)
                          .arg(block.text())
                          .arg(named)
                          .arg(listed)
                          .arg(marker);
        }
    }
    return faults;
}

} // namespace

// Every reader fixture: the item list the reader leaves is the one a fresh build of the same
// text gives, and the lists of the text and of the item view agree paragraph by paragraph.
class ReaderItemLists : public testing::TestWithParam<const char *>
{
};

TEST_P(ReaderItemLists, MatchAFreshBuildAndTheText)
{
    TRVDocument doc;
    const QString error = ReadFixture(QString::fromLatin1(GetParam()), doc);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(ListDisagreements(doc), QStringList());
    TRVDocument fresh;
    fresh.Assign(doc);
    EXPECT_EQ(DumpItems(doc.Body()), DumpItems(fresh.Body()));
    EXPECT_EQ(ListDisagreements(fresh), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ReaderItemLists,
                         testing::Values("list-first.docx", "list-first.rtf", "list-first.html",
                                         "lists-and-quotes.html", "drop-cap.docx",
                                         "undecodable.docx", "undecodable.rtf",
                                         "destination-after-break.rtf"),
                         [](const auto &info) {
                             QString name = QString::fromLatin1(info.param);
                             name.replace(u'-', u'_').replace(u'.', u'_');
                             return name.toStdString();
                         });

struct TextCase
{
    const char *file;
    QStringList paragraphs; // as ParagraphRuns gives them: markers, runs split by "|"
};

class ReaderText : public testing::TestWithParam<TextCase>
{
};

TEST_P(ReaderText, GivesTheTextAndMarkersOfTheFile)
{
    const TextCase &c = GetParam();
    TRVDocument doc;
    const QString error = ReadFixture(QString::fromLatin1(c.file), doc);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // The page reader keeps the white space that ends a page's last paragraph; it is no
    // part of what is checked here.
    QStringList paragraphs = ParagraphRuns(doc.Body());
    for (QString &paragraph : paragraphs) {
        while (paragraph.endsWith(u' ')) {
            paragraph.chop(1);
        }
    }
    EXPECT_EQ(paragraphs, c.paragraphs);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ReaderText,
    testing::Values(
        // A document that opens with a list keeps the marker of its first item.
        TextCase{"list-first.docx", {"1. one", "2. two", "3. three", "After the list."}},
        TextCase{"list-first.rtf", {"1. one", "2. two", "3. three", "After the list."}},
        TextCase{"list-first.html", {"1. one", "2. two", "3. three", "After the list."}},
        // A destination whose brace stands before a line break or a tab is still one:
        // the link's instruction and the bookmark names never become text; a blank
        // before an ordinary word is text.
        TextCase{"destination-after-break.rtf",
                 {"See |the site| and the mark.", " |bold| and |italic| stay."}},
        // Each list starts at its own start or 1, an empty list between them too; a
        // quotation gets its marks, a quotation in it the inner ones.
        TextCase{"lists-and-quotes.html",
                 {"1. one", "2. two", "5. five", "6. six", "1. again one",
                  "She said \u201Che called it \u2018nonsense\u2019 twice\u201D."}},
        // The letter of a drop cap begins its paragraph.
        TextCase{"drop-cap.docx", {"D|rop cap opens this paragraph.", "Second paragraph."}}),
    [](const auto &info) {
        QString name = QString::fromLatin1(info.param.file);
        name.replace(u'-', u'_').replace(u'.', u'_');
        return name.toStdString();
    });

// Pictures of a kind no image reader draws stay as pictures with their alternative text and
// an empty image; symbol codes without a counterpart become the replacement character, said
// once, and no control character reaches the text.
TEST(ReaderFixtures, UndecodablePicturesAndSymbolsKeepTheirPlace)
{
    TRVDocument doc;
    TRVDocxReader reader;
    ASSERT_TRUE(reader.LoadFromFile(ReaderFixture("undecodable.docx"), doc))
        << reader.Error().toStdString();
    const QStringList items = DumpItems(doc.Body());
    const QString all = items.join(u'\n');
    EXPECT_TRUE(all.contains("image=0x0 alt='A bar chart of sales'")) << all.toStdString();
    EXPECT_TRUE(all.contains("image=0x0 alt='Company logo'")) << all.toStdString();
    const QStringList paragraphs = ParagraphRuns(doc.Body());
    ASSERT_EQ(paragraphs.size(), 3) << paragraphs.join(u'\n').toStdString();
    // Symbol's "a" is alpha; its codes 0x94 and 0x80 have no counterpart, nor has a C1
    // control code in a font without a table.
    EXPECT_EQ(paragraphs.at(2), "Signs: \u03B1\uFFFD\uFFFD\uFFFD end");
    for (const QChar ch : paragraphs.join(QString())) {
        EXPECT_FALSE(ch.category() == QChar::Other_Control) << int(ch.unicode());
    }
    EXPECT_EQ(reader.Warnings().filter("U+FFFD").size(), 1)
        << reader.Warnings().join(u'\n').toStdString();

    TRVDocument rtf;
    ASSERT_TRUE(ReadFixture("undecodable.rtf", rtf).isEmpty());
    EXPECT_TRUE(DumpItems(rtf.Body()).join(u'\n').contains("image=0x0 alt='A map of the town'"))
        << DumpItems(rtf.Body()).join(u'\n').toStdString();
    EXPECT_EQ(ParagraphRuns(rtf.Body()), QStringList{"Map: || end."});
}

// A document saved with a password to open is an encrypted package: refused as such, with
// the target left as it was.
TEST(ReaderFixtures, APasswordProtectedPackageIsRefusedForWhatItIs)
{
    TRVDocument doc;
    doc.Body().AddText(QStringLiteral("kept"), 0, 0);
    const QStringList before = DumpItems(doc.Body());
    TRVDocxReader reader;
    EXPECT_FALSE(reader.LoadFromFile(ReaderFixture("password.docx"), doc));
    EXPECT_EQ(reader.ErrorCode(), rvfeEncrypted);
    EXPECT_TRUE(TRVDocxReader::IsPasswordProtectedFile(ReaderFixture("password.docx")));
    EXPECT_EQ(DumpItems(doc.Body()), before);

    // Other files are not taken for one: an ordinary package, a compound file of another
    // kind, and text.
    EXPECT_FALSE(TRVDocxReader::IsPasswordProtectedFile(ReaderFixture("list-first.docx")));
    QByteArray compound = QByteArray::fromHex("d0cf11e0a1b11ae1");
    compound += QByteArray(600, '\0');
    EXPECT_FALSE(TRVDocxReader::IsPasswordProtected(compound));
    EXPECT_FALSE(TRVDocxReader::IsPasswordProtected("{\\rtf1 text}"));

    // A package whose main part is stored encrypted.
    QFile plain(ReaderFixture("list-first.docx"));
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    QByteArray zip = plain.readAll();
    // Set the encrypted flag of every entry in the local and central headers.
    for (const QByteArray signature : {QByteArray("PK\x03\x04"), QByteArray("PK\x01\x02")}) {
        const int flagOffset = signature.at(2) == '\x03' ? 6 : 8;
        for (qsizetype at = zip.indexOf(signature); at >= 0; at = zip.indexOf(signature, at + 4)) {
            zip[at + flagOffset] = char(zip.at(at + flagOffset) | 1);
        }
    }
    EXPECT_TRUE(TRVDocxReader::IsPasswordProtected(zip));
    EXPECT_FALSE(reader.LoadFromData(zip, doc));
    EXPECT_EQ(reader.ErrorCode(), rvfeEncrypted);
}

// An empty document is read into in place; a read that fails there still leaves it as it was,
// its own styles and page setup included.
TEST(ReaderFixtures, AFailedReadIntoAnEmptyDocumentLeavesItAsItWas)
{
    TRVDocument doc;
    TFontInfo font;
    font.FontName = QStringLiteral("Own Font");
    font.Size = 31;
    doc.Style().FindOrAddTextStyle(font);
    doc.PageProperties().LeftMargin = 33;
    doc.DocProperties().Title = QStringLiteral("Mine");
    const TRVStyle style = doc.Style();
    const QStringList items = DumpItems(doc.Body());

    TRVDocxReader docx;
    EXPECT_FALSE(docx.LoadFromFile(ReaderFixture("password.docx"), doc));
    TRVRtfReader rtf;
    EXPECT_FALSE(rtf.LoadFromData("{\\rtf1 cut short {\\b", doc));
    EXPECT_EQ(DumpItems(doc.Body()), items);
    EXPECT_EQ(doc.Style().TextStyles, style.TextStyles);
    EXPECT_EQ(doc.Style().ParaStyles, style.ParaStyles);
    EXPECT_EQ(doc.PageProperties().LeftMargin, 33);
    EXPECT_EQ(doc.DocProperties().Title, QStringLiteral("Mine"));
    EXPECT_FALSE(doc.IsModified());

    // The same document then reads a file in place, and its view is the file's.
    ASSERT_TRUE(ReadFixture("list-first.docx", doc).isEmpty());
    EXPECT_EQ(ParagraphRuns(doc.Body()),
              (QStringList{"1. one", "2. two", "3. three", "After the list."}));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.TextDocument(rvdpBody)->isUndoAvailable());
}
