#include "translation/MusicImport.h"

#include "common/QtPrinters.h"
#include "common/TestPaths.h"
#include "platform/musiclib/MusicLibrary.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "translation/LibLouis.h"
#include "translation/MusicBraille.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

QString MusicFixture(const char *name)
{
    return FixturePath(QStringLiteral("../music/") + QLatin1String(name));
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Writes a ZIP of the entries given (name, content).
void WriteZip(const QString &path, const QList<QPair<QByteArray, QByteArray>> &entries)
{
    int error = 0;
    zip_t *archive
        = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    QList<QByteArray> keep;
    for (const auto &entry : entries) {
        keep.append(entry.second);
        zip_source_t *source = zip_source_buffer(archive, keep.last().constData(),
                                                 zip_uint64_t(keep.last().size()), 0);
        ASSERT_GE(zip_file_add(archive, entry.first.constData(), source, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

QByteArray Container(const QByteArray &rootPath)
{
    return "<?xml version=\"1.0\"?><container><rootfiles><rootfile full-path=\"" + rootPath
           + "\"/></rootfiles></container>";
}

// A converter script standing in for the notation program: `body` runs with the output
// path as $2 and the input as $3.
QString WriteConverter(const QTemporaryDir &folder, const QByteArray &body)
{
    const QString path = folder.filePath(QStringLiteral("fake-converter"));
    WriteAll(path, "#!/bin/sh\n" + body + "\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

class MusicImportTest : public testing::Test
{
protected:
    QString Path(const char *name) const { return fFolder.filePath(QLatin1String(name)); }
    int Load(const QString &file, const QString &converter = {})
    {
        return LoadMusicFromFile(fItem, file, converter, fLimits);
    }

    QTemporaryDir fFolder;
    TTVBMusicItemInfo fItem;
    TMusicImportLimits fLimits;
};

struct TextCase
{
    const char *name;
    QByteArray bytes;
    QString expected;
};

class MusicXmlText : public testing::TestWithParam<TextCase>
{
};

TEST_P(MusicXmlText, DecodesAndNormalisesTheFirstLines)
{
    EXPECT_EQ(MusicXmlItemText(GetParam().bytes), GetParam().expected);
}

QByteArray Utf16(const QString &text, QStringEncoder::Encoding encoding)
{
    QStringEncoder encoder(encoding, QStringEncoder::Flag::WriteBom);
    return encoder(text);
}

const QString Declaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");

INSTANTIATE_TEST_SUITE_P(
    Files, MusicXmlText,
    testing::Values(
        TextCase{"doctypeOnTheSecondLineIsDropped",
                 "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!DOCTYPE score-partwise>\n"
                 "<score-partwise/>\n",
                 Declaration + QStringLiteral("<score-partwise/>\r\n")},
        TextCase{"twoLinesKeepTheirDoctype", "<?xml version=\"1.0\"?>\n<!DOCTYPE x>",
                 Declaration + QStringLiteral("<!DOCTYPE x>\r\n")},
        TextCase{"utf8WithItsMark", "\xef\xbb\xbf<?xml version=\"1.0\"?>\n<a>\xc3\xa9</a>",
                 Declaration + QStringLiteral("<a>é</a>\r\n")},
        TextCase{"utf8WithoutAMark", "<?xml version=\"1.0\"?>\r\n<a>\xc3\xa9</a>\r\n",
                 Declaration + QStringLiteral("<a>é</a>\r\n")},
        TextCase{"utf16LittleEndian",
                 Utf16(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<a>é</a>"),
                       QStringEncoder::Utf16LE),
                 Declaration + QStringLiteral("<a>é</a>\r\n")},
        TextCase{"utf16BigEndian",
                 Utf16(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<a>é</a>"),
                       QStringEncoder::Utf16BE),
                 Declaration + QStringLiteral("<a>é</a>\r\n")},
        TextCase{"emptyFile", "", QString()}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(MusicImportTest, CompressedScoresAreReadInMemory)
{
    const QByteArray xml = ReadAll(MusicFixture("scale.musicxml"));
    WriteZip(Path("score.mxl"),
             {{"META-INF/container.xml", Container("score.musicxml")}, {"score.musicxml", xml}});
    EXPECT_EQ(Load(Path("score.mxl")), mirLoaded);
    EXPECT_EQ(fItem.ItemText, MusicXmlItemText(xml));
    // Nothing was unpacked beside the archive.
    EXPECT_EQ(QDir(fFolder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{QStringLiteral("score.mxl")});

    // In capitals the extension is no compressed score; the archive is no MusicXML.
    QFile::copy(Path("score.mxl"), Path("upper.MXL"));
    TTVBMusicItemInfo untouched;
    fItem = untouched;
    EXPECT_EQ(Load(Path("upper.MXL")), mirNoMusicXml);
    EXPECT_TRUE(fItem.ItemText.isEmpty());
}

TEST_F(MusicImportTest, ArchivesWithoutAUsableRootGiveCodeThree)
{
    const QByteArray xml = ReadAll(MusicFixture("scale.musicxml"));
    const struct
    {
        const char *name;
        QList<QPair<QByteArray, QByteArray>> entries;
    } cases[] = {
        {"pdfRoot", {{"META-INF/container.xml", Container("score.pdf")}, {"score.pdf", "%PDF"}}},
        {"rootOutsideTheArchive",
         {{"META-INF/container.xml", Container("../score.musicxml")}, {"score.musicxml", xml}}},
        {"noContainer", {{"score.musicxml", xml}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WriteZip(Path("case.mxl"), c.entries);
        EXPECT_EQ(Load(Path("case.mxl")), mirNoMusicXml);
    }
    EXPECT_EQ(Load(Path("missing.mxl")), mirNoMusicXml);
    EXPECT_EQ(Load(Path("missing.musicxml")), mirNoMusicXml);

    // A "../" entry is only ever read from memory.
    WriteZip(Path("dots.mxl"),
             {{"META-INF/container.xml", Container("../up.musicxml")}, {"../up.musicxml", xml}});
    EXPECT_EQ(Load(Path("dots.mxl")), mirLoaded);
    EXPECT_FALSE(QFile::exists(QDir(fFolder.path()).filePath(QStringLiteral("../up.musicxml"))));

    // Too many entries, or a root too large to unpack.
    WriteZip(Path("big.mxl"),
             {{"META-INF/container.xml", Container("score.musicxml")}, {"score.musicxml", xml}});
    fLimits.MaxUnpackedBytes = 100;
    EXPECT_EQ(Load(Path("big.mxl")), mirNoMusicXml);
    fLimits = TMusicImportLimits();
    fLimits.MaxEntries = 1;
    EXPECT_EQ(Load(Path("big.mxl")), mirNoMusicXml);
}

TEST_F(MusicImportTest, ConverterResultsAndItsPrivateFolder)
{
    const QString fixture = MusicFixture("scale.musicxml");
    WriteAll(Path("song.mscz"), "not a real score");
    WriteAll(Path("song.xml"), "the user's own file");
    const QString copying
        = WriteConverter(fFolder, "cp '" + QFile::encodeName(fixture) + "' \"$2\"");
    EXPECT_EQ(Load(Path("song.mscz"), copying), mirLoaded);
    EXPECT_EQ(fItem.ItemText, MusicXmlItemText(ReadAll(fixture)));
    EXPECT_EQ(ReadAll(Path("song.xml")), QByteArray("the user's own file"));
    // The uncompressed form of the notation program's scores goes the same way.
    WriteAll(Path("song.mscx"), "<museScore version=\"3.02\"/>");
    EXPECT_EQ(Load(Path("song.mscx"), copying), mirLoaded);
    EXPECT_EQ(fItem.ItemText, MusicXmlItemText(ReadAll(fixture)));

    // A stale conversion beside the input is never taken for the program's output.
    WriteAll(Path("tune.mid"), "MThd");
    WriteAll(Path("tune.xml"), ReadAll(fixture));
    EXPECT_EQ(Load(Path("tune.mid"), WriteConverter(fFolder, "exit 0")), mirNoOutput);
    EXPECT_TRUE(QFile::exists(Path("tune.xml")));

    // A converter that hangs is stopped.
    fLimits.ConverterTimeoutMs = 300;
    EXPECT_EQ(Load(Path("tune.mid"), WriteConverter(fFolder, "exec sleep 30")), mirNoOutput);
}

TEST_F(MusicImportTest, WithoutAConverterTheCodeIsOne)
{
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(fFolder.path()));
    WriteAll(Path("tune.midi"), "MThd");
    const int result = Load(Path("tune.midi"));
    qputenv("PATH", path);
    EXPECT_EQ(result, mirNoConverter);
    EXPECT_TRUE(fItem.ItemText.isEmpty());
}

// Each way into a document gives the same music Braille.
TEST_F(MusicImportTest, MusicXmlCompressedAndConvertedScoresTranslateAlike)
{
    const QString fixture = MusicFixture("scale.musicxml");
    const QByteArray xml = ReadAll(fixture);
    WriteZip(Path("score.mxl"),
             {{"META-INF/container.xml", Container("score.musicxml")}, {"score.musicxml", xml}});
    WriteAll(Path("score.mscz"), "zip");
    const QString converter
        = WriteConverter(fFolder, "cp '" + QFile::encodeName(fixture) + "' \"$2\"");
    TMusicLibrary library(LouisTableFolders());
    TMusicBraille music(library);
    QStringList brailles;
    for (const QString &file : {fixture, Path("score.mxl"), Path("score.mscz")}) {
        TTVBMusicItemInfo item;
        ASSERT_EQ(LoadMusicFromFile(item, file, converter), mirLoaded) << file.toStdString();
        brailles.append(music.TextTranslate(item.ItemText.toUtf8(), true, QStringLiteral("all")));
        EXPECT_EQ(music.ErrorCode(), 0);
    }
    // The library's own defaults mark the octave at the first note of every measure.
    EXPECT_TRUE(brailles.first().contains(QStringLiteral("⠐⠹⠱⠫⠻⠀⠐⠳⠪⠺⠹⠣⠅")))
        << brailles.first().toStdString();
    EXPECT_EQ(brailles.at(1), brailles.first());
    EXPECT_EQ(brailles.at(2), brailles.first());
}

} // namespace
