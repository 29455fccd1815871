#include "editor/files/EpubConverter.h"

#include "common/QtPrinters.h"
#include "common/TestPaths.h"
#include "editor/tabs/TabEditor.h"
#include "platform/richview/formats/DocxReader.h"
#include "platform/richview/formats/DocxWriter.h"
#include "platform/richview/model/RVDocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <zip.h>

namespace {

const QString kPictureFilter = ShippedDataPath(QStringLiteral("pandoc/LocalPictures.lua"));

using TEntries = QList<std::pair<QString, QByteArray>>;

// Writes a ZIP archive of the entries, in order, stored or deflated as libzip likes.
void WriteZip(const QString &fileName, const TEntries &entries)
{
    int code = 0;
    zip_t *zip
        = zip_open(QFile::encodeName(fileName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(zip, nullptr);
    for (const auto &[name, data] : entries) {
        zip_source_t *source = zip_source_buffer(zip, data.constData(), data.size(), 0);
        ASSERT_GE(zip_file_add(zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

QStringList ZipEntryNames(const QByteArray &data)
{
    QStringList names;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(data.constData(), data.size(), 0, &error);
    zip_t *zip = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (zip) {
        for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
            names.append(QString::fromUtf8(zip_get_name(zip, zip_uint64_t(i), 0)));
        }
        zip_discard(zip);
    } else if (source) {
        zip_source_free(source);
    }
    zip_error_fini(&error);
    return names;
}

QByteArray Container(const QString &fullPath)
{
    return QStringLiteral("<?xml version=\"1.0\"?>\n"
                          "<container version=\"1.0\" "
                          "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">"
                          "<rootfiles><rootfile full-path=\"%1\" "
                          "media-type=\"application/oebps-package+xml\"/></rootfiles></container>")
        .arg(fullPath)
        .toUtf8();
}

QByteArray Package(const QString &metadata, const QString &manifest = QString())
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\" "
                          "unique-identifier=\"id\"><metadata "
                          "xmlns:dc=\"http://purl.org/dc/elements/1.1/\">%1</metadata>"
                          "<manifest>%2</manifest><spine>%3</spine></package>")
        .arg(metadata, manifest,
             manifest.isEmpty() ? QString() : QStringLiteral("<itemref idref=\"c1\"/>"))
        .toUtf8();
}

// A complete small book whose one chapter holds `body`.
TEntries Book(const QString &body)
{
    const QString chapter
        = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>c</title>"
                         "</head><body>%1</body></html>")
              .arg(body);
    return {{QStringLiteral("mimetype"), "application/epub+zip"},
            {QStringLiteral("META-INF/container.xml"), Container(QStringLiteral("OEBPS/book.opf"))},
            {QStringLiteral("OEBPS/book.opf"),
             Package(QStringLiteral("<dc:identifier id=\"id\">b1</dc:identifier>"
                                    "<dc:title>Small Book</dc:title><dc:language>en</dc:language>"),
                     QStringLiteral("<item id=\"c1\" href=\"text/c1.xhtml\" "
                                    "media-type=\"application/xhtml+xml\"/>"))},
            {QStringLiteral("OEBPS/text/c1.xhtml"), chapter.toUtf8()}};
}

struct TFakeRun
{
    QStringList Arguments;
    QString Folder; // the working folder the converter ran in
};

// A stand-in converter: records its arguments (NUL-separated) and working folder, writes
// something to the file after "-o", prints `errorText` and exits with `exitCode`.
class FakeConverter
{
public:
    FakeConverter(int exitCode, const QString &errorText = QString(), int sleepSeconds = 0)
    {
        fRecord = fDir.filePath(QStringLiteral("args"));
        const QString script
            = QStringLiteral("#!/bin/sh\n"
                             "pwd > '%1.dir'\n"
                             "out=''; prev=''\n"
                             "for a in \"$@\"; do printf '%s\\0' \"$a\" >> '%1';"
                             " [ \"$prev\" = '-o' ] && out=\"$a\"; prev=\"$a\"; done\n"
                             "[ %4 -gt 0 ] && exec sleep %4\n"
                             "[ -n \"$out\" ] && printf converted > \"$out\"\n"
                             "printf '%2\\n' >&2\n"
                             "exit %3\n")
                  .arg(fRecord, errorText, QString::number(exitCode))
                  .arg(sleepSeconds);
        fProgram = fDir.filePath(QStringLiteral("converter"));
        QFile file(fProgram);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script.toUtf8());
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    const QString &Program() const { return fProgram; }
    QString Dir() const { return fDir.path(); }

    TFakeRun Run() const
    {
        TFakeRun run;
        QFile args(fRecord);
        if (args.open(QIODevice::ReadOnly)) {
            QByteArray data = args.readAll();
            data.chop(1);
            for (const QByteArray &a : data.split('\0')) {
                run.Arguments.append(QString::fromUtf8(a));
            }
        }
        QFile folder(fRecord + QStringLiteral(".dir"));
        if (folder.open(QIODevice::ReadOnly)) {
            run.Folder = QString::fromUtf8(folder.readAll()).trimmed();
        }
        return run;
    }

private:
    QTemporaryDir fDir;
    QString fRecord;
    QString fProgram;
};

TPEFDocInfo SampleInfo()
{
    TPEFDocInfo info;
    info.SetTitle(QStringLiteral("Say \"hi\" -o /tmp/x"));
    info.SetAuthor(QStringLiteral("Ann Author"));
    info.SetLanguage(QStringLiteral("en"));
    return info;
}

TEST(EpubConverter, ExportPassesEachFileAndMetadataValueAsOneArgument)
{
    QTemporaryDir dir;
    FakeConverter fake(0);
    TEpubConverter converter(fake.Program());
    converter.SetPictureFilter(kPictureFilter);
    const QString book = dir.filePath(QStringLiteral("my book.epub"));
    ASSERT_TRUE(converter.DocxToEpub("docx bytes", book, SampleInfo()))
        << converter.Error().toStdString();

    const TFakeRun run = fake.Run();
    ASSERT_GE(run.Arguments.size(), 5);
    EXPECT_TRUE(run.Arguments.at(0).endsWith(QStringLiteral(".docx")));
    EXPECT_EQ(run.Arguments.mid(1, 1), QStringList{QStringLiteral("-o")});
    EXPECT_EQ(run.Arguments.mid(3, 2), (QStringList{"-s", "--mathml"}));
    EXPECT_EQ(run.Arguments.mid(5, 26), EpubMetadataArguments(SampleInfo()));
    EXPECT_TRUE(run.Arguments.contains(QStringLiteral("title=Say \"hi\" -o /tmp/x")));
    EXPECT_TRUE(run.Arguments.contains(QStringLiteral("format=epub")));
    EXPECT_TRUE(run.Arguments.contains(QStringLiteral("subject=")))
        << "an empty value is passed all the same";
    EXPECT_EQ(run.Arguments.last(), QStringLiteral("--lua-filter=") + kPictureFilter);
    EXPECT_EQ(run.Arguments, converter.LastArguments());

    QFile written(book);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("converted")) << "the book reaches its name";
    EXPECT_FALSE(QFileInfo::exists(run.Folder)) << "the private folder is removed";
}

TEST(EpubConverter, NonZeroExitFailsWithCodeAndFirstErrorLinesAndLeavesNothing)
{
    QTemporaryDir dir;
    FakeConverter fake(1, QStringLiteral("pandoc: unexpected end of input"));
    TEpubConverter converter(fake.Program());
    converter.SetPictureFilter(kPictureFilter);
    const QString book = dir.filePath(QStringLiteral("out.epub"));
    EXPECT_FALSE(converter.DocxToEpub("docx", book, TPEFDocInfo()));
    EXPECT_EQ(converter.ErrorCode(), TEpubConverter::ecExitCode);
    EXPECT_TRUE(converter.Error().contains(QStringLiteral("1")));
    EXPECT_TRUE(converter.Error().contains(QStringLiteral("unexpected end of input")));
    EXPECT_FALSE(QFileInfo::exists(book)) << "a failed run leaves no book";
    EXPECT_FALSE(QFileInfo::exists(fake.Run().Folder));

    QByteArray docx;
    EXPECT_FALSE(converter.EpubToDocx(dir.filePath(QStringLiteral("in.epub")), docx));
    EXPECT_EQ(converter.ErrorCode(), TEpubConverter::ecExitCode);
    EXPECT_FALSE(QFileInfo::exists(fake.Run().Folder));
}

TEST(EpubConverter, MissingProgramOrFilterIsSaidByName)
{
    TEpubConverter missing(QStringLiteral("/nonexistent/folder/pandoc-x"));
    missing.SetPictureFilter(kPictureFilter);
    QByteArray docx;
    EXPECT_FALSE(missing.EpubToDocx(QStringLiteral("/tmp/none.epub"), docx));
    EXPECT_EQ(missing.ErrorCode(), TEpubConverter::ecNotStarted);
    EXPECT_TRUE(missing.Error().contains(QStringLiteral("/nonexistent/folder/pandoc-x")))
        << missing.Error().toStdString();

    FakeConverter fake(0);
    TEpubConverter noFilter(fake.Program());
    noFilter.SetPictureFilter(QStringLiteral("/nonexistent/LocalPictures.lua"));
    EXPECT_FALSE(noFilter.EpubToDocx(QStringLiteral("/tmp/none.epub"), docx));
    EXPECT_EQ(noFilter.ErrorCode(), TEpubConverter::ecNoFilter);
    EXPECT_TRUE(fake.Run().Arguments.isEmpty()) << "never run without the filter";

    EXPECT_EQ(TEpubConverter(QString()).Program(), QStringLiteral("pandoc"));
}

TEST(EpubConverter, CancelAndTimeLimitKillAHungConverter)
{
    FakeConverter fake(0, QString(), 30);
    QByteArray docx;
    {
        TEpubConverter converter(fake.Program());
        converter.SetPictureFilter(kPictureFilter);
        QTimer::singleShot(200, [&] { converter.Cancel(); });
        EXPECT_FALSE(converter.EpubToDocx(QStringLiteral("/tmp/none.epub"), docx));
        EXPECT_EQ(converter.ErrorCode(), TEpubConverter::ecCancelled);
        EXPECT_FALSE(converter.Running());
    }
    TEpubConverter converter(fake.Program());
    converter.SetPictureFilter(kPictureFilter);
    converter.SetTimeLimit(300);
    QList<TRVProgressStage> stages;
    converter.SetOnProgress(
        [&](QObject *, TRVLongOperation, TRVProgressStage stage, int) { stages.append(stage); });
    EXPECT_FALSE(converter.EpubToDocx(QStringLiteral("/tmp/none.epub"), docx));
    EXPECT_EQ(converter.ErrorCode(), TEpubConverter::ecTimedOut);
    EXPECT_EQ(stages, (QList<TRVProgressStage>{rvpstgStarting, rvpstgEnding}));
}

// ----- the package document

struct MetadataCase
{
    const char *name;
    TEntries entries;
    bool ok;
    QString author; // when ok
};

void PrintTo(const MetadataCase &c, std::ostream *os)
{
    *os << c.name;
}

class EpubMetadataTest : public testing::TestWithParam<MetadataCase>
{
};

TEST_P(EpubMetadataTest, ReadsTheArchiveInMemory)
{
    const MetadataCase &c = GetParam();
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("book.epub"));
    if (c.entries.isEmpty()) {
        QFile file(book);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("plain text, not an archive");
    } else {
        WriteZip(book, c.entries);
    }
    TPEFDocInfo info;
    info.SetAuthor(QStringLiteral("kept"));
    QString error;
    EXPECT_EQ(ReadEpubMetadata(book, info, &error), c.ok) << error.toStdString();
    EXPECT_EQ(error.isEmpty(), c.ok);
    EXPECT_EQ(info.Author(), c.ok ? c.author : QStringLiteral("kept"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{QStringLiteral("book.epub")})
        << "nothing is extracted";
}

INSTANTIATE_TEST_SUITE_P(
    Books, EpubMetadataTest,
    testing::Values(
        MetadataCase{
            "secondCreatorWins",
            {{"META-INF/container.xml", Container("OPS/p.opf")},
             {"OPS/p.opf", Package("<dc:creator opf:role=\"aut\">First  Writer</dc:creator>"
                                   "<dc:creator>\n  Second\n Writer </dc:creator>")}},
            true,
            "Second Writer"},
        MetadataCase{"parentFolderPathIsOnlyAName",
                     {{"META-INF/container.xml", Container("../p.opf")}, {"p.opf", Package("")}},
                     false,
                     {}},
        MetadataCase{"noContainer", {{"OPS/p.opf", Package("")}}, false, {}},
        MetadataCase{"noRootfile",
                     {{"META-INF/container.xml", "<container><rootfiles/></container>"}},
                     false,
                     {}},
        MetadataCase{"damagedPackage",
                     {{"META-INF/container.xml", Container("p.opf")}, {"p.opf", "<package><"}},
                     false,
                     {}},
        MetadataCase{"notAnArchive", {}, false, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(EpubMetadata, EveryDublinCoreElementHasItsField)
{
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("book.epub"));
    WriteZip(book, {{"META-INF/container.xml", Container("content.opf")},
                    {"content.opf",
                     Package("<dc:identifier>urn:1</dc:identifier><dc:title>T &amp; U</dc:title>"
                             "<dc:date>2024-01-02</dc:date><dc:description>D</dc:description>"
                             "<dc:publisher>P</dc:publisher><dc:subject>S</dc:subject>"
                             "<dc:contributor>C</dc:contributor><dc:type>Ty</dc:type>"
                             "<dc:source>So</dc:source><dc:language>de</dc:language>"
                             "<dc:relation>R</dc:relation><dc:coverage>Co</dc:coverage>"
                             "<dc:rights>Ri</dc:rights><dc:format>F</dc:format>"
                             "<title>not dublin core</title>")}});
    EXPECT_EQ(EpubOpfPath(book), QStringLiteral("content.opf"));
    TPEFDocInfo info;
    ASSERT_TRUE(ReadEpubMetadata(book, info));
    const QStringList read{info.Identifier(), info.Title(),    info.ModifiedDate(), info.Comments(),
                           info.Publisher(),  info.Subject(),  info.Contributor(),  info.DocType(),
                           info.Source(),     info.Language(), info.Relation(),     info.Coverage(),
                           info.Rights(),     info.Format()};
    EXPECT_EQ(read, (QStringList{"urn:1", "T & U", "2024-01-02", "D", "P", "S", "C", "Ty", "So",
                                 "de", "R", "Co", "Ri", "F"}));
}

TEST(EpubMetadata, EditorKeepsTheMetadataWhenTheConversionFails)
{
    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("book.epub"));
    WriteZip(book, Book(QStringLiteral("<p>Text</p>")));
    FakeConverter fake(1, QStringLiteral("broken"));
    TSRichViewEditor editor;
    editor.Document()->Body().AddText(QStringLiteral("before"), 0, 0);
    const QString before = editor.Document()->TextDocument(rvdpBody)->toPlainText();
    EXPECT_FALSE(editor.LoadEpub(book, fake.Program()));
    EXPECT_FALSE(editor.Error().isEmpty());
    EXPECT_EQ(editor.DocInfo().Title(), QStringLiteral("Small Book"));
    EXPECT_EQ(editor.Document()->TextDocument(rvdpBody)->toPlainText(), before);

    const QString noContainer = dir.filePath(QStringLiteral("bad.epub"));
    WriteZip(noContainer, {{"mimetype", "application/epub+zip"}});
    TSRichViewEditor other;
    EXPECT_FALSE(other.LoadEpub(noContainer, fake.Program()));
    EXPECT_TRUE(other.Error().contains(QStringLiteral("META-INF/container.xml")));
    EXPECT_EQ(other.DocInfo(), TPEFDocInfo());
}

// ----- with the installed converter

QString InstalledConverter()
{
    return QStandardPaths::findExecutable(QStringLiteral("pandoc"));
}

QStringList Words(const QString &text)
{
    return text.split(QRegularExpression(QStringLiteral("\\W+")), Qt::SkipEmptyParts);
}

TEST(EpubConverterInstalled, PrintDocumentMakesTheRoundTripThroughABook)
{
    if (InstalledConverter().isEmpty()) {
        GTEST_SKIP() << "the document converter is not installed";
    }
    TRVDocument document;
    TRVData body = document.Body();
    body.AddText(QStringLiteral("The quick brown fox"), 0, 0);
    body.AddText(QStringLiteral("jumps over the lazy dog."), 0, 0);
    QByteArray docx;
    TRVDocxWriter writer;
    ASSERT_TRUE(writer.SaveToData(document, docx)) << writer.Error().toStdString();

    QTemporaryDir dir;
    const QString book = dir.filePath(QStringLiteral("fox.epub"));
    TEpubConverter converter(InstalledConverter());
    converter.SetPictureFilter(kPictureFilter);
    ASSERT_TRUE(converter.DocxToEpub(docx, book, SampleInfo())) << converter.Error().toStdString();
    TPEFDocInfo info;
    ASSERT_TRUE(ReadEpubMetadata(book, info));
    EXPECT_EQ(info.Title(), SampleInfo().Title());
    EXPECT_EQ(info.Author(), SampleInfo().Author());

    QByteArray back;
    ASSERT_TRUE(converter.EpubToDocx(book, back)) << converter.Error().toStdString();
    TRVDocument read;
    TRVDocxReader reader;
    ASSERT_TRUE(reader.LoadFromData(back, read)) << reader.Error().toStdString();
    const QStringList words = Words(read.TextDocument(rvdpBody)->toPlainText());
    const QStringList expected
        = Words(QStringLiteral("The quick brown fox jumps over the lazy dog."));
    // The converter puts the book's title page in front of the text.
    ASSERT_GE(words.size(), expected.size());
    EXPECT_EQ(words.mid(words.size() - expected.size()), expected);
}

TEST(EpubConverterInstalled, PicturesOutsideTheBookAreNeverFetched)
{
    if (InstalledConverter().isEmpty()) {
        GTEST_SKIP() << "the document converter is not installed";
    }
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    int connections = 0;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        ++connections;
        delete server.nextPendingConnection();
    });
    QTemporaryDir dir;
    const QString secret = dir.filePath(QStringLiteral("secret.png"));
    QFile file(secret);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("local file that must stay local");
    file.close();
    const QString book = dir.filePath(QStringLiteral("pictures.epub"));
    WriteZip(book, Book(QStringLiteral("<p>Look <img src=\"http://127.0.0.1:%1/p.png\" "
                                       "alt=\"remote picture\"/> and <img src=\"%2\" "
                                       "alt=\"local picture\"/> and <img "
                                       "src=\"../../../../../../../../%2\" alt=\"up\"/></p>")
                            .arg(server.serverPort())
                            .arg(secret)));

    TEpubConverter converter(InstalledConverter());
    converter.SetPictureFilter(kPictureFilter);
    QByteArray docx;
    ASSERT_TRUE(converter.EpubToDocx(book, docx)) << converter.Error().toStdString();
    QCoreApplication::processEvents();
    EXPECT_EQ(connections, 0);
    for (const QString &entry : ZipEntryNames(docx)) {
        EXPECT_FALSE(entry.startsWith(QStringLiteral("word/media/"))) << entry.toStdString();
    }
    TRVDocument read;
    TRVDocxReader reader;
    ASSERT_TRUE(reader.LoadFromData(docx, read));
    const QString text = read.TextDocument(rvdpBody)->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("remote picture"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("local picture")));
}

} // namespace
