/*
 * Feeds damaged or foreign bytes to the DOCX and RTF readers and checks that the failed load
 * reports the expected code and changes nothing in a document that was already filled. A case
 * pairs a loader with a function that makes its bytes, and a single parameterized test runs the
 * cases of both formats. The test dumps the document, loads, and compares a second dump with the
 * first. The loaders are plain function pointers made from one template, which lets two unrelated
 * reader classes share the same test body.
 */
#include "FormatFixture.h"
#include "common/QtPrinters.h"
#include "common/TestPaths.h"
#include "platform/richview/formats/DocxReader.h"
#include "platform/richview/formats/RtfReader.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

// What a reader left behind after loading from memory.
struct LoadOutcome
{
    bool ok;
    TRVFileError code;
    QString error;
};

// The code and the text are copied out because the reader is destroyed on return. They are asked
// for after the load, since they describe its result.
template <class Reader> LoadOutcome LoadWith(const QByteArray &data, TRVDocument &doc)
{
    Reader reader;
    const bool ok = reader.LoadFromData(data, doc);
    return {ok, reader.ErrorCode(), reader.Error()};
}

// The check on opening cannot be an ASSERT, because that needs a function returning void. A
// missing fixture is therefore recorded as a failure and the test goes on with an empty array.
QByteArray Fixture(const QString &name)
{
    QFile file(FixturePath(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

using TLoad = LoadOutcome (*)(const QByteArray &, TRVDocument &);
constexpr TLoad kDocx = &LoadWith<TRVDocxReader>;
constexpr TLoad kRtf = &LoadWith<TRVRtfReader>;

struct DamagedCase
{
    const char *name;
    TLoad load;
    // Bytes are made when the test runs, so the fixtures are not read while the suites are being
    // registered.
    std::function<QByteArray()> make;
    TRVFileError code;
    // Without this GoogleTest would describe a failing case by the raw bytes of the struct.
    friend void PrintTo(const DamagedCase &c, std::ostream *os) { *os << c.name; }
};

// Every reader of a document format fails the same way on a damaged file: false, a code
// that tells damage from another format, a text, and the open document untouched.
class DamagedFile : public testing::TestWithParam<DamagedCase>
{
};

TEST_P(DamagedFile, FailsClearlyAndLeavesTheDocumentAsItWas)
{
    TRVDocument doc;
    BuildFeatureDocument(doc);
    // The snapshot has to be taken before the load, as the reader works on this same document.
    const QStringList before = DumpDocument(doc);
    const TRVPageProperties page = doc.PageProperties();
    const LoadOutcome outcome = GetParam().load(GetParam().make(), doc);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.code, GetParam().code);
    EXPECT_FALSE(outcome.error.isEmpty());
    EXPECT_EQ(DumpDocument(doc), before);
    EXPECT_EQ(doc.PageProperties(), page);
    // Guards against a reader that adds or drops style templates before it finds the damage.
    EXPECT_EQ(doc.Style().StyleTemplates.Count(), 3);
}

// The result becomes part of the test's name, so case names must be unique within a suite and hold
// just letters and digits.
std::string CaseName(const testing::TestParamInfo<DamagedCase> &info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(
    Docx, DamagedFile,
    testing::Values(DamagedCase{"notAZip", kDocx, [] { return QByteArray("{\\rtf1 not a zip}"); },
                                rvfeNotOurFormat},
                    DamagedCase{"emptyFile", kDocx, [] { return QByteArray(); }, rvfeNotOurFormat},
                    DamagedCase{"truncatedZip", kDocx,
                                [] {
                                    // A zip keeps its directory at the end, so half of the file
                                    // still begins like an archive but has lost the list of its
                                    // entries. That is why the case expects damage and not a
                                    // foreign format.
                                    const QByteArray whole
                                        = ZipFolder(FixturePath("word-features"));
                                    return whole.left(whole.size() / 2);
                                },
                                rvfeDamaged},
                    DamagedCase{"noDocumentPart", kDocx,
                                [] {
                                    // The third argument names entries to leave out: the archive
                                    // itself is sound but lacks its main part.
                                    return ZipFolder(FixturePath("word-features"), {},
                                                     {"word/document.xml"});
                                },
                                rvfeDamaged},
                    DamagedCase{"documentPartNotXml", kDocx,
                                [] {
                                    // The replacement leaves its elements open, so the zip opens
                                    // and the fault shows when the part is parsed.
                                    return ZipFolder(
                                        FixturePath("word-features"),
                                        {{"word/document.xml", "<w:document><w:body><w:p>"}});
                                },
                                rvfeDamaged}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    Rtf, DamagedFile,
    testing::Values(DamagedCase{"truncatedInTheText", kRtf,
                                [] {
                                    const QByteArray whole = Fixture("word-features.rtf");
                                    // The phrase marks the cut and must stay in the fixture. What
                                    // remains ends with its outer group still open.
                                    return whole.left(whole.indexOf("Between lists"));
                                },
                                rvfeDamaged},
                    DamagedCase{"lastBraceMissing", kRtf,
                                [] {
                                    QByteArray whole = Fixture("word-features.rtf");
                                    // Cuts from the final brace onward, so the text is complete
                                    // and just the end of the outermost group is lacking.
                                    whole.truncate(whole.lastIndexOf('}'));
                                    return whole;
                                },
                                rvfeDamaged},
                    DamagedCase{"cutInsideAControlWord", kRtf,
                                [] { return QByteArray("{\\rtf1\\ansi Text\\"); }, rvfeDamaged},
                    DamagedCase{"notRtf", kRtf, [] { return QByteArray("PK\x03\x04 a zip"); },
                                rvfeNotOurFormat},
                    DamagedCase{"empty", kRtf, [] { return QByteArray(); }, rvfeNotOurFormat}),
    CaseName);

} // namespace
