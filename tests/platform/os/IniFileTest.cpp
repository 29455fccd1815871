/*
 * Exercises TIniFile as a store that keeps the text of a file and changes it line by line. Most
 * tests load bytes or a file, write or delete keys, then compare ToBytes() with the exact expected
 * bytes or read the values back through a second object. Tests that need real files put them in a
 * temporary directory and use ReadAll and WriteAll, which bypass the class, so that its idea of
 * the disk is not checked against itself. Two parameterised suites repeat one scenario over
 * encodings and over positions of a section in a large file.
 */
#include "platform/os/IniFile.h"

#include "common/QtPrinters.h"
#include "platform/os/CodePage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray ReadAll(const QString &path)
{
    // A file that cannot be opened reads as no bytes, so a check for a non-empty prefix then fails
    // instead of passing unnoticed.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failed ASSERT leaves just this helper; the calling test carries on. The bytes are flushed
    // when the QFile is destroyed on return, so callers can load the path at once.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The blanks around "= Bee ", the comment between two keys and the empty line closing each section
// are deliberate: tests compare against these exact bytes, so changing one here means changing the
// expected results too.
const QByteArray kLayout = "; shipped file\r\n"
                           "[LANGUAGE]\r\n"
                           "EnglishLanguageName=English (US)\r\n"
                           "\r\n"
                           "[CONTROLS]\r\n"
                           "tvam_msg_B = Bee \r\n"
                           "; a note\r\n"
                           "tvam_msg_D=Dee\r\n"
                           "\r\n";

} // namespace

struct EncodingCase
{
    const char *name;
    TIniEncoding encoding;
    // Prefix the saved file must start with. The ANSI case has no mark, so it expects "[", the
    // start of the section header.
    QByteArray bom;
    QString stored; // a value the encoding can hold
    // GoogleTest finds this by argument-dependent lookup and prints the case name in place of a
    // dump of the object's bytes.
    friend void PrintTo(const EncodingCase &c, std::ostream *os) { *os << c.name; }
};

class IniFileEncoding : public testing::TestWithParam<EncodingCase>
{
};

TEST_P(IniFileEncoding, ReadsAndWritesBackInTheSameEncoding)
{
    const EncodingCase &c = GetParam();
    QTemporaryDir tmp;
    const QString path = tmp.filePath("TVB.Test");
    {
        TIniFile source;
        source.SetEncoding(c.encoding);
        source.WriteString("CONTROLS", "first", c.stored);
        WriteAll(path, source.ToBytes());
    }
    // Stops here if the mark is wrong, because the encoding found by the load below would then
    // prove nothing.
    ASSERT_TRUE(ReadAll(path).startsWith(c.bom));

    TIniFile ini;
    ASSERT_TRUE(ini.Load(path));
    EXPECT_EQ(ini.Encoding(), c.encoding);
    EXPECT_EQ(ini.ReadString("CONTROLS", "first"), c.stored);

    // Adding a key makes Save() write changed content, so both the old and the new value pass
    // through the encoder again.
    ini.WriteString("CONTROLS", "second", c.stored + "2");
    ASSERT_TRUE(ini.Save()) << ini.Error().toStdString();

    // A fresh object can know the values only from the disk, not from what the first one still
    // holds in memory.
    TIniFile again;
    ASSERT_TRUE(again.Load(path));
    EXPECT_EQ(again.Encoding(), c.encoding);
    EXPECT_EQ(again.ReadString("CONTROLS", "first"), c.stored);
    EXPECT_EQ(again.ReadString("CONTROLS", "second"), c.stored + "2");
    EXPECT_TRUE(ReadAll(path).startsWith(c.bom));
}

// Each text fits its encoding: the euro sign exists in the ANSI page as byte 0x80, and U+1D400
// takes two UTF-16 units. GoogleTest requires the generated names to be unique and free of spaces
// and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Files, IniFileEncoding,
    testing::Values(EncodingCase{"utf8WithBom", TIniEncoding::Utf8, "\xEF\xBB\xBF",
                                 QString::fromUtf8("\u00C9t\u00E9 \u03A9 \u2800")},
                    EncodingCase{"utf16LeWithBom", TIniEncoding::Utf16LE, "\xFF\xFE",
                                 QString::fromUtf8("\u00C9t\u00E9 \u03A9 ")
                                     + QString::fromUcs4(U"\U0001D400")},
                    EncodingCase{"utf16BeWithBom", TIniEncoding::Utf16BE, "\xFE\xFF",
                                 QString::fromUtf8("\u00C9t\u00E9 \u03A9")},
                    // Without a byte-order mark the file is the ANSI code page.
                    EncodingCase{"ansiWithoutBom", TIniEncoding::Ansi, "[",
                                 QString::fromUtf8("\u00C9t\u00E9 \u20AC")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(IniFile, AnAnsiFileThatWouldLoseATextIsWrittenAsUtf8)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("ansi.ini");
    // The single byte E9 is é in the ANSI page. It must be decoded before the switch to UTF-8,
    // since copying it over unchanged would not be valid there.
    WriteAll(path, "[CONTROLS]\r\nold=caf\xE9\r\n");
    TIniFile ini;
    ASSERT_TRUE(ini.Load(path));
    ASSERT_EQ(ini.Encoding(), TIniEncoding::Ansi);

    // Omega has no place in the ANSI page and would turn into a question mark, which is what
    // forces the change of encoding on saving.
    ini.WriteString("CONTROLS", "new", QString::fromUtf8("\u03A9"));
    ASSERT_TRUE(ini.Save());

    TIniFile again;
    ASSERT_TRUE(again.Load(path));
    EXPECT_EQ(again.Encoding(), TIniEncoding::Utf8);
    EXPECT_EQ(again.ReadString("CONTROLS", "old"), QString::fromUtf8("caf\u00E9"));
    EXPECT_EQ(again.ReadString("CONTROLS", "new"), QString::fromUtf8("\u03A9"));
}

TEST(IniFile, SavingUnchangedKeepsEveryByte)
{
    TIniFile ini;
    ini.LoadFromBytes(kLayout);
    EXPECT_EQ(ini.ToBytes(), kLayout);

    TIniFile lf;
    lf.LoadFromBytes("[A]\nx=1\n");
    // The line break comes from the loaded text, and the line added next must use it as well, or
    // the file would end up with mixed endings.
    EXPECT_EQ(lf.LineBreak(), QString("\n"));
    lf.WriteString("A", "y", "2");
    EXPECT_EQ(lf.ToBytes(), QByteArray("[A]\nx=1\ny=2\n"));

    // A new section after one only read so far starts after a blank line.
    TIniFile next;
    next.LoadFromBytes("[A]\nx=1\n");
    next.WriteString("B", "k", "v");
    EXPECT_EQ(next.ToBytes(), QByteArray("[A]\nx=1\n\n[B]\nk=v\n"));
}

TEST(IniFile, WritesTouchOnlyTheirOwnLinesAndKeepTheOrder)
{
    TIniFile ini;
    ini.LoadFromBytes(kLayout);

    // The name matches without regard to case and the file's own spelling of the key stays, but
    // the rewritten line loses its blanks: "tvam_msg_B = Bee " becomes "tvam_msg_B=Bee again".
    ini.WriteString("controls", "TVAM_MSG_B", "Bee again");
    // A new key goes after the last line with content in its section, ahead of the empty line that
    // separates it from the next section.
    ini.WriteString("CONTROLS", "tvam_msg_E", "Ee");
    // The layout already ends in an empty line, so no second one is added before the new header.
    ini.WriteString("NEW", "k", "v");

    EXPECT_TRUE(ini.Modified());
    EXPECT_EQ(ini.ToBytes(), QByteArray("; shipped file\r\n"
                                        "[LANGUAGE]\r\n"
                                        "EnglishLanguageName=English (US)\r\n"
                                        "\r\n"
                                        "[CONTROLS]\r\n"
                                        "tvam_msg_B=Bee again\r\n"
                                        "; a note\r\n"
                                        "tvam_msg_D=Dee\r\n"
                                        "tvam_msg_E=Ee\r\n"
                                        "\r\n"
                                        "[NEW]\r\n"
                                        "k=v\r\n"));
    EXPECT_EQ(ini.Sections(), (QStringList{"LANGUAGE", "CONTROLS", "NEW"}));
    EXPECT_EQ(ini.Keys("Controls"), (QStringList{"tvam_msg_B", "tvam_msg_D", "tvam_msg_E"}));
}

TEST(IniFile, ReadsMatchNamesWithoutCaseAndTrimTheBlanksAroundTheEqualsSign)
{
    TIniFile ini;
    // Adds a second LANGUAGE section, whose keys must stay hidden behind the first.
    ini.LoadFromBytes(kLayout + "[LANGUAGE]\r\nCharset=7\r\nBidiMode=x\r\nraw=a \\n b=c\r\n");
    EXPECT_EQ(ini.ReadString("controls", "TVAM_MSG_b"), QString("Bee"));
    EXPECT_EQ(ini.ReadString("CONTROLS", "; a note", "none"), QString("none"));
    EXPECT_EQ(ini.ReadString("CONTROLS", "missing", "dflt"), QString("dflt"));
    // A repeated section is looked up in its first occurrence only.
    EXPECT_EQ(ini.ReadInteger("LANGUAGE", "Charset", -1), -1);
    EXPECT_EQ(ini.ReadString("LANGUAGE", "EnglishLanguageName"), QString("English (US)"));
    EXPECT_FALSE(ini.Modified());

    TIniFile other;
    other.LoadFromBytes("[L]\r\nCharset=7\r\nBidiMode=x\r\nraw=a \\n b=c\r\n");
    EXPECT_EQ(other.ReadInteger("L", "Charset", 0), 7);
    // Text that is not a number gives the default, here 0.
    EXPECT_EQ(other.ReadInteger("L", "BidiMode", 0), 0);
    // The value starts after the first equals sign, so later ones belong to it, and a backslash
    // followed by n stays two characters.
    EXPECT_EQ(other.ReadString("L", "raw"), QString("a \\n b=c"));
}

TEST(IniFile, KeysWrittenManyTimesOverAndRemovedReadBackAsWritten)
{
    // Lines written after the load hold their own text while the table of keys grows and the
    // lines around them move; a key written again or removed must leave no stale entry.
    TIniFile ini;
    ini.LoadFromBytes(kLayout);
    QByteArray expected = "; shipped file\r\n[LANGUAGE]\r\nEnglishLanguageName=English (US)\r\n"
                          "\r\n[CONTROLS]\r\ntvam_msg_B=first\r\n; a note\r\n";
    for (int i = 0; i < 300; ++i) {
        ini.WriteString("CONTROLS", QString("Key%1").arg(i), QString("v%1").arg(i));
    }
    ini.WriteString("controls", "TVAM_MSG_B", "first");
    ini.DeleteKey("CONTROLS", "tvam_msg_d");
    for (int i = 0; i < 300; ++i) {
        // Every third key is removed and the others are written twice. Key3 disappears, while Key4
        // goes from "v4" through "again 4" to "last 4", keeps its first spelling "Key4" and its
        // place in the order.
        if (i % 3 == 0) {
            ini.DeleteKey("CONTROLS", QString("KEY%1").arg(i));
        } else {
            ini.WriteString("CONTROLS", QString("key%1").arg(i), QString("again %1").arg(i));
            ini.WriteString("CONTROLS", QString("Key%1").arg(i), QString("last %1").arg(i));
            expected += QString("Key%1=last %1\r\n").arg(i).toUtf8();
        }
    }
    // The empty line that closed the section in the layout must still follow the last of the added
    // keys.
    expected += "\r\n";
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(ini.ReadString("CONTROLS", QString("key%1").arg(i), "gone"),
                  i % 3 == 0 ? QString("gone") : QString("last %1").arg(i));
    }
    EXPECT_EQ(ini.ReadString("CONTROLS", "tvam_msg_b"), QString("first"));
    EXPECT_FALSE(ini.ValueExists("CONTROLS", "tvam_msg_D"));
    // tvam_msg_B plus the 200 keys left when 100 of the 300 are removed; tvam_msg_D is gone.
    EXPECT_EQ(ini.Keys("CONTROLS").size(), 1 + 200);
    EXPECT_EQ(ini.ToBytes(), expected);
}

TEST(IniFile, AValueIsKeptOnOneLine)
{
    TIniFile ini;
    // A CR LF pair becomes one space, as does a lone LF. A raw break would split the value and
    // leave its rest as a separate line.
    ini.WriteString("S", "k", "one\r\ntwo\nthree");
    EXPECT_EQ(ini.ReadString("S", "k"), QString("one two three"));
    // A store that was never loaded writes UTF-8 with a byte-order mark and CR LF line ends.
    EXPECT_EQ(ini.ToBytes(), QByteArray("\xEF\xBB\xBF[S]\r\nk=one two three\r\n"));
}

TEST(IniFile, DeletesKeysAndSections)
{
    TIniFile ini;
    ini.LoadFromBytes(kLayout);
    ini.DeleteKey("CONTROLS", "tvam_msg_d");
    // Erasing takes the header, the keys and the empty line after them, but leaves the comment
    // above the header, which stands before the section.
    ini.EraseSection("language");
    EXPECT_FALSE(ini.ValueExists("CONTROLS", "tvam_msg_D"));
    EXPECT_TRUE(ini.ValueExists("CONTROLS", "tvam_msg_B"));
    EXPECT_FALSE(ini.SectionExists("LANGUAGE"));
    EXPECT_EQ(ini.ToBytes(), QByteArray("; shipped file\r\n[CONTROLS]\r\ntvam_msg_B = Bee \r\n"
                                        "; a note\r\n\r\n"));
}

TEST(IniFile, MissingFileIsAnEmptyStoreAndUnreadableFileIsAnError)
{
    QTemporaryDir tmp;
    TIniFile ini;
    // A missing file counts as success, so that a first run can start from nothing and create it
    // on saving.
    EXPECT_TRUE(ini.Load(tmp.filePath("none.ini")));
    EXPECT_TRUE(ini.Sections().isEmpty());

    // A folder exists but cannot be read as a file, which gives a failure to open without
    // depending on access rights.
    ASSERT_TRUE(QDir(tmp.path()).mkdir("folder.ini"));
    EXPECT_FALSE(ini.Load(tmp.filePath("folder.ini")));
    EXPECT_NE(ini.ErrorCode(), 0);
    EXPECT_FALSE(ini.Save()); // a folder cannot be replaced by a file
    EXPECT_FALSE(ini.Error().isEmpty());
}

TEST(IniFile, AutoSaveWritesChangesWhenReleased)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath("auto.ini");
    {
        TIniFile ini;
        ini.Load(path);
        // Set after the load, and the write below marks the store as modified; the file is then
        // written when the object goes out of scope.
        ini.SetAutoSave(true);
        ini.WriteString("CONTROLS", "k", "v");
    }
    TIniFile again;
    ASSERT_TRUE(again.Load(path));
    EXPECT_EQ(again.ReadString("CONTROLS", "k"), QString("v"));

    {
        TIniFile unchanged;
        unchanged.Load(tmp.filePath("untouched.ini"));
        unchanged.SetAutoSave(true);
    }
    // With nothing modified, releasing the object must not leave an empty file behind.
    EXPECT_FALSE(QFile::exists(tmp.filePath("untouched.ini")));
}

struct SectionPlaceCase
{
    const char *name;
    QByteArray bom;
    // Least size of the filler, measured in UTF-8 whatever encoding the file is finally written
    // in; 0 leaves it out.
    int bytesBefore; // filler lines ahead of the section
    bool later;      // another section follows it
    friend void PrintTo(const SectionPlaceCase &c, std::ostream *os) { *os << c.name; }
};

class IniFileSectionPlace : public testing::TestWithParam<SectionPlaceCase>
{
};

// A file is read in pieces, and a section from the head of the file as far as it reaches;
// whatever characters straddle the pieces, both read as the whole file's bytes do.
TEST_P(IniFileSectionPlace, ReadsTheSectionAsAWholeLoadDoes)
{
    const SectionPlaceCase &c = GetParam();
    // A line longer than a piece read, and two-byte and three-byte UTF-8 characters, so that
    // pieces end inside one.
    QString text = c.bytesBefore > 0 ? "; " + QString(20000, 'x') + "\r\n" : QString();
    // The long comment line alone takes 20004 bytes, so a request for 5000 adds no filler
    // sections, while 40000 adds them until the size is reached.
    for (int i = 0; text.toUtf8().size() < c.bytesBefore; ++i) {
        text += QString("[Filler%1]\r\nkey=\u00e9t\u00e9 \u20ac %1\r\n").arg(i);
    }
    text += "[Language]\r\n";
    for (int i = 0; i < 400; ++i) {
        text += QString("Key%1 = caf\u00e9 \u20ac%1\r\n").arg(i);
    }
    if (c.later) {
        // Key1 occurs here too, so a section read that ran past its end would show up in the
        // checks below. The 2000 tail lines add 30000 bytes in UTF-8, leaving plenty of file after
        // the section.
        text += "[Other]\r\nKey1=other\r\n";
        for (int i = 0; i < 2000; ++i) {
            text += "; \u00e9\u00e9\u00e9 tail\r\n";
        }
    }
    QByteArray bytes = c.bom;
    if (c.bom == QByteArray("\xFF\xFE")) {
        // Each UTF-16 unit is two bytes, hence the doubled size. The units are in the host's byte
        // order, which agrees with the FF FE mark on a little-endian machine.
        bytes += QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    } else if (c.bom.isEmpty()) {
        // The accented letters and the euro sign used above all exist in the ANSI page, so nothing
        // is lost here.
        bytes += UnicodeToAnsi(text);
    } else {
        bytes += text.toUtf8();
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("big.ini");
    WriteAll(path, bytes);

    TIniFile whole;
    ASSERT_TRUE(whole.Load(path));
    // Loading from memory serves as the reference for the load from disk, which has to join
    // characters cut between two pieces.
    TIniFile fromBytes;
    fromBytes.LoadFromBytes(bytes);
    EXPECT_EQ(whole.Encoding(), fromBytes.Encoding());
    EXPECT_EQ(whole.ToBytes(), bytes);
    TIniFile part;
    ASSERT_TRUE(part.LoadSection(path, "LANGUAGE"));
    // The section is asked for as "LANGUAGE" but listed with the file's own spelling.
    EXPECT_EQ(part.Sections(), QStringList{"Language"});
    EXPECT_EQ(part.Keys("Language"), whole.Keys("Language"));
    for (const QString &key : whole.Keys("Language")) {
        EXPECT_EQ(part.ReadString("language", key), whole.ReadString("Language", key))
            << key.toStdString();
    }
    // A literal check on the last key, since comparing the two objects alone would not notice if
    // both stopped early.
    EXPECT_EQ(part.ReadString("Language", "Key399"), QString("caf\u00e9 \u20ac399"));
    EXPECT_FALSE(part.ValueExists("Other", "Key1"));
}

INSTANTIATE_TEST_SUITE_P(
    Places, IniFileSectionPlace,
    testing::Values(SectionPlaceCase{"AtTheTopOfALargeFile", "\xEF\xBB\xBF", 0, true},
                    SectionPlaceCase{"PastTheFirstPieces", "\xEF\xBB\xBF", 40000, true},
                    SectionPlaceCase{"RunningToTheEnd", "\xEF\xBB\xBF", 5000, false},
                    SectionPlaceCase{"AnsiPastTheFirstPieces", "", 40000, true},
                    SectionPlaceCase{"Utf16PastTheFirstPiece", "\xFF\xFE", 5000, true}),
    [](const testing::TestParamInfo<SectionPlaceCase> &info) { return info.param.name; });

TEST(IniFile, LoadingOneSectionReadsItsKeysAsAWholeLoadDoesAndNothingElse)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lang.ini"));
    // The first section name returns later in other case with another Name and an Extra key.
    // Lookup stops at the first occurrence, so "First" has to win in both kinds of load.
    WriteAll(path, QByteArray("\xEF\xBB\xBF")
                       + "; comment\r\n"
                         "[Language]\r\n"
                         "Name = First\r\n"
                         "[Other]\r\n"
                         "Name=Other\r\n"
                         "[LANGUAGE]\r\n"
                         "Name=Second\r\n"
                         "Extra=1\r\n");
    TIniFile whole;
    ASSERT_TRUE(whole.Load(path));
    TIniFile part;
    ASSERT_TRUE(part.LoadSection(path, QStringLiteral("language")));
    EXPECT_EQ(part.ReadString(QStringLiteral("LANGUAGE"), QStringLiteral("name")),
              whole.ReadString(QStringLiteral("LANGUAGE"), QStringLiteral("name")));
    EXPECT_EQ(part.ReadString(QStringLiteral("LANGUAGE"), QStringLiteral("name")),
              QStringLiteral("First"));
    // The later [LANGUAGE] must not appear as a second entry, nor [Other] at all.
    EXPECT_EQ(part.Sections(), QStringList{QStringLiteral("Language")});

    TIniFile missing;
    // A section that is not in the file is no error: the call succeeds and the store stays empty.
    EXPECT_TRUE(missing.LoadSection(path, QStringLiteral("Nowhere")));
    EXPECT_TRUE(missing.Sections().isEmpty());
}
