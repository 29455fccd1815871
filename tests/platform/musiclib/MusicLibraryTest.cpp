#include "platform/musiclib/MusicLibrary.h"

#include "common/QtPrinters.h"
#include "platform/musiclib/MusicOptions.h"
#include "platform/musiclib/MusicTestScores.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QByteArray Simple = OnePart(
    Measure(QStringLiteral("1"), QStringLiteral("<attributes><divisions>1</divisions></attributes>")
                                     + Note("C", 4, "whole")));

QStringList Folders()
{
    return {QStringLiteral(TVB_LOUIS_TABLES_DIR)};
}

// Starts a translation and waits for it; the final status.
int TranslateAndWait(TMusicLibrary &library, const QByteArray &xml, const char *part = "all")
{
    const int started = library.tv_mxl_translate_text(xml.constData(), int(xml.size()), part);
    if (started != 0) {
        return started;
    }
    library.WaitForTranslation();
    return library.tv_mxl_translate_status();
}

QString Result(TMusicLibrary &library, int length)
{
    QByteArray buffer(length, '\0');
    const int copied = library.tv_mxl_get_translated_text(buffer.data(), 0, length);
    return copied < 0 ? QString() : QString::fromUtf8(buffer.left(copied));
}

// With the library's own defaults measures are counted and numbered in lower digits.
TEST(MusicLibrary, TranslatesOnAWorkerAndReportsTheResultLength)
{
    TMusicLibrary library(Folders());
    const int status = TranslateAndWait(library, Simple);
    ASSERT_GT(status, 0);
    EXPECT_EQ(library.tv_mxl_translate_progress(), 100);
    EXPECT_EQ(Result(library, status), Dots("2 5-13456") + QStringLiteral("\r\n[EOP]\r\n"));
}

TEST(MusicLibrary, NeverCopiesPastTheLengthGiven)
{
    TMusicLibrary library(Folders());
    const int status = TranslateAndWait(library, Simple);
    ASSERT_GT(status, 4);
    QByteArray buffer(8, 'x');
    EXPECT_EQ(library.tv_mxl_get_translated_text(buffer.data(), 0, 2), 2);
    EXPECT_EQ(buffer.mid(2), QByteArray(6, 'x'));
    // From an offset, only what is left.
    EXPECT_EQ(library.tv_mxl_get_translated_text(buffer.data(), status - 1, 8), 1);

    char version[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(library.tv_mxl_get_version(version, 4), 3);
    EXPECT_EQ(QByteArray(version), QByteArray("V 1"));
    char full[16];
    EXPECT_EQ(library.tv_mxl_get_version(full, sizeof full), 7);
    EXPECT_EQ(QByteArray(full), QByteArray("V 1.0.0"));
}

TEST(MusicLibrary, ErrorsOfTheTranslation)
{
    TMusicLibrary library(Folders());
    EXPECT_EQ(TranslateAndWait(library, "<not xml"), mlcXmlError);
    EXPECT_EQ(TranslateAndWait(library, Simple, "P9"), mlcPartNotFound);
    EXPECT_LT(library.tv_mxl_get_translated_text(nullptr, 0, 0), 0);
    // Without any table, even the default one, the literary text cannot be written.
    TMusicLibrary noTables({QStringLiteral("/nonexistent")});
    EXPECT_EQ(TranslateAndWait(noTables, Simple), mlcTableNotFound);
}

TEST(MusicLibrary, ATableOutsideTheTableFoldersFallsBackToTheDefault)
{
    TMusicLibrary library(Folders());
    const QByteArray titled
        = Score({QString()},
                Part(QStringLiteral("P1"),
                     Measure(QStringLiteral("1"),
                             QStringLiteral("<attributes><divisions>1</divisions></attributes>")
                                 + Note("C", 4, "whole"))),
                QStringLiteral("<work><work-title>ab</work-title></work>"));
    const int plain = TranslateAndWait(library, titled);
    const QString expected = Result(library, plain);
    // A path, and options smuggled into the name, are no table of the folders.
    for (const char *name : {"../../etc/passwd", "/usr/share/liblouis/tables/en-ueb-g1.ctb",
                             "x.ctb;opt_show_slur=0", "missing.ctb"}) {
        library.tv_mxl_options(
            QByteArray("braille_table_for_literature_text=").append(name).constData());
        const int status = TranslateAndWait(library, titled);
        EXPECT_EQ(Result(library, status), expected) << name;
    }
}

TEST(MusicLibrary, NavigationModeKeepsTheScoreAndAnswersOk)
{
    TMusicLibrary library(Folders());
    library.tv_mxl_options("opt_full_score_mode=4");
    const int status = TranslateAndWait(library, Simple);
    EXPECT_EQ(Result(library, status), QStringLiteral("Ok"));
}

TEST(MusicLibrary, FileVariantsReadAndWriteFiles)
{
    QTemporaryDir folder;
    const QString in = folder.filePath(QStringLiteral("in.musicxml"));
    const QString out = folder.filePath(QStringLiteral("out.txt"));
    QFile file(in);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Simple);
    file.close();
    TMusicLibrary library(Folders());
    ASSERT_EQ(library.tv_mxl_translate_wfile_to_wfile(
                  reinterpret_cast<const char16_t *>(in.utf16()), "all",
                  reinterpret_cast<const char16_t *>(out.utf16())),
              0);
    library.WaitForTranslation();
    QFile written(out);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()),
              Dots("2 5-13456") + QStringLiteral("\r\n[EOP]\r\n"));
    const QString missing = folder.filePath(QStringLiteral("none.xml"));
    EXPECT_EQ(
        library.tv_mxl_translate_wfile(reinterpret_cast<const char16_t *>(missing.utf16()), "all"),
        mlcFileNotFound);
}

TEST(MusicOptions, TheTableHoldsEveryProfileOptionOnceWithItsDefault)
{
    const QList<TMusicOptionInfo> &table = MusicOptionTable();
    ASSERT_EQ(table.size(), 181);
    QSet<QString> names;
    for (const TMusicOptionInfo &info : table) {
        names.insert(QString::fromLatin1(info.Name));
    }
    EXPECT_EQ(names.size(), 181);
    TMusicOptionSet options;
    EXPECT_EQ(options.Text(QStringLiteral("opt_page_indicator")), QStringLiteral("5-25"));
    EXPECT_EQ(options.Number(QStringLiteral("opt_offset_stem_sign_depth")), 2);
    options.Set(QStringLiteral("opt_show_slur=0;opt_measure_number_open=a=b;;bad"));
    EXPECT_EQ(options.Number(QStringLiteral("opt_show_slur"), 1), 0);
    EXPECT_EQ(options.Text(QStringLiteral("opt_measure_number_open")), QStringLiteral("a=b"));
    EXPECT_EQ(options.Number(QStringLiteral("opt_show_tie")), 1);
}

} // namespace
