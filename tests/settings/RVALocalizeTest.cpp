#include "settings/RVALocalize.h"

#include "common/FileBytes.h"
#include "common/QtPrinters.h"
#include "common/ScopedLocalizer.h"
#include "common/TestPaths.h"
#include "platform/os/IniFile.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void WriteAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// A program folder of its own: the shipped message lists and the language files a test writes.
class LocalizeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        program = tmp.filePath("program");
        QDir().mkpath(program + "/Lang");
        for (const char *list : {"TRVAMessageID.msg", "SRVAMessageID.msg"}) {
            ASSERT_TRUE(QFile::copy(ShippedDataPath(list), program + "/" + list));
        }
    }

    QString LangPath(const QString &fileName) const { return program + "/Lang/" + fileName; }

    void WriteLanguage(const QString &fileName, const QString &english, const QString &native,
                       const QByteArray &controls = QByteArray(), int charset = 1)
    {
        WriteAll(LangPath(fileName),
                 "\xEF\xBB\xBF[LANGUAGE]\r\nEnglishLanguageName=" + english.toUtf8()
                     + "\r\nNativeLanguageName=" + native.toUtf8()
                     + "\r\nCharset=" + QByteArray::number(charset) + "\r\nBidiMode=1\r\nHelpFile="
                     + english.toUtf8() + ".chm\r\n\r\n[CONTROLS]\r\n" + controls);
    }

    std::unique_ptr<TRVALocalizer> Started()
    {
        auto localizer = std::make_unique<TRVALocalizer>(program);
        EXPECT_TRUE(localizer->Initialize()) << localizer->Error().toStdString();
        return localizer;
    }

    QString ControlsValue(const QString &path, const QString &key)
    {
        TIniFile ini;
        ini.Load(path);
        return ini.ReadString("CONTROLS", key, "(absent)");
    }

    QTemporaryDir tmp;
    QString program;
};

} // namespace

TEST_F(LocalizeTest, StoredTextIsFoundWhateverTheCaseAndItsLineBreaksExpanded)
{
    WriteLanguage("TVB.English", "English (US)", "English (US)",
                  "tvam_msg_Warning=Warning\r\ntvam_msg_Two=first\\nsecond\r\n");
    const QByteArray before = ReadBytes(LangPath("TVB.English"));
    {
        auto loc = Started();
        ASSERT_TRUE(loc->SelectUILanguage("English (US)"));
        EXPECT_EQ(loc->GetLocalizedText("TVAM_MSG_WARNING"), QString("Warning"));
        EXPECT_EQ(loc->GetLocalizedText("tvam_msg_Two"), QString("first\r\nsecond"));
    }
    EXPECT_EQ(ReadBytes(LangPath("TVB.English")), before); // nothing to write back
}

TEST_F(LocalizeTest, MissingTextIsDerivedFromTheKeyAndWrittenBackOnce)
{
    WriteLanguage("TVB.English", "English (US)", "English (US)", "tvam_msg_Empty=\r\n");
    {
        auto loc = Started();
        ASSERT_TRUE(loc->SelectUILanguage("English (US)"));
        EXPECT_EQ(loc->GetLocalizedText("tvam_msg_TOC"), QString("T O C"));
        EXPECT_EQ(loc->GetLocalizedText("tvam_msg_TOC"), QString("T O C"));
        // An empty value counts as missing and is replaced.
        EXPECT_EQ(loc->GetLocalizedText("tvam_msg_Empty"), QString("Empty"));
        EXPECT_EQ(loc->GetLocalizedText("tvam_msg_Given", "Given text"), QString("Given text"));
    }
    const QByteArray file = ReadBytes(LangPath("TVB.English"));
    EXPECT_EQ(file.count("tvam_msg_TOC=T O C\r\n"), 1);
    EXPECT_EQ(file.count("tvam_msg_Empty"), 1);
    EXPECT_TRUE(file.contains("tvam_msg_Empty=Empty\r\n"));
    EXPECT_TRUE(file.contains("tvam_msg_Given=Given text\r\n"));
}

TEST_F(LocalizeTest, ADefaultWithLineBreaksIsWrittenBackAsOneLineAndReadBackTheSame)
{
    WriteLanguage("TVB.English", "English (US)", "English (US)");
    const QString twoLines = "line one\r\nline two";
    {
        auto loc = Started();
        loc->SelectUILanguage("English (US)");
        EXPECT_EQ(loc->GetLocalizedText("tvam_msg_Lines", twoLines), twoLines);
        loc->GetLocalizedText("tvam_msg_After");
    }
    const QByteArray file = ReadBytes(LangPath("TVB.English"));
    EXPECT_TRUE(file.contains("tvam_msg_Lines=line one\\nline two\r\ntvam_msg_After=After\r\n"));
    auto loc = Started();
    loc->SelectUILanguage("English (US)");
    EXPECT_EQ(loc->GetLocalizedText("tvam_msg_Lines"), twoLines);
}

struct DerivedCase
{
    const char *name;
    QString key;
    QString expected;
    friend void PrintTo(const DerivedCase &c, std::ostream *os) { *os << c.name; }
};

class DerivedText : public testing::TestWithParam<DerivedCase>
{
};

TEST_P(DerivedText, SplitsThePartAfterTheLastUnderscore)
{
    EXPECT_EQ(DerivedTextOfKey(GetParam().key), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DerivedText,
    testing::Values(DerivedCase{"words", "tvam_msg_DocAlreadyToView", "Doc Already To View"},
                    DerivedCase{"capitals", "tvam_msg_TOC", "T O C"},
                    DerivedCase{"twoCapitals", "rvam_btn_OK", "O K"},
                    // The digit flag stays set until the next capital.
                    DerivedCase{"digitsInWords", "x_Page2of10", "Page 2of10"},
                    DerivedCase{"oneDigit", "x_5", "5"},
                    // The first digit opens an empty result: no blank, flag not set.
                    DerivedCase{"twoDigits", "x_12", "1 2"},
                    DerivedCase{"threeDigits", "x_123", "1 23"},
                    DerivedCase{"endsInUnderscore", "tvam_msg_", ""},
                    DerivedCase{"noUnderscore", "HelloWorld", "Hello World"},
                    DerivedCase{"onlyAsciiCapitals", "x_caf\u00C9Ok", "caf\u00C9 Ok"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(LocalizeTest, MessagesAreLookedUpByTheirLineInTheList)
{
    WriteLanguage("TVB.English", "English (US)", "English (US)",
                  "rvam_err_Title=Error\r\nsrvam_Header=Header\r\n");
    {
        auto loc = Started();
        ASSERT_EQ(loc->MessageIdNames().size(), 1345);
        ASSERT_EQ(loc->SRVMessageIdNames().size(), 65);
        loc->SelectUILanguage("English (US)");
        EXPECT_EQ(loc->GetLocalizedMessage(341), QString("Error"));
        EXPECT_EQ(loc->GetLocalizedSRVMessage(1), QString("Header"));
        EXPECT_EQ(loc->GetLocalizedMessage(323), QString("<untranslated>"));
        EXPECT_EQ(loc->GetLocalizedSRVMessage(2), QString("<untranslated>"));
    }
    const QByteArray file = ReadBytes(LangPath("TVB.English"));
    EXPECT_TRUE(file.contains("rvam_btn_OK=<untranslated>\r\n"));
    EXPECT_TRUE(file.contains("srvam_Footer=<untranslated>\r\n"));
}

TEST_F(LocalizeTest, MessageNumbersOutsideTheListGiveTheDefaultAndWriteNothing)
{
    WriteLanguage("TVB.English", "English (US)", "English (US)");
    const QByteArray before = ReadBytes(LangPath("TVB.English"));
    {
        auto loc = Started();
        loc->SelectUILanguage("English (US)");
        for (int number : {-1, 1345, 1360}) {
            EXPECT_EQ(loc->GetLocalizedMessage(number), QString("<untranslated>")) << number;
        }
        EXPECT_EQ(loc->GetLocalizedSRVMessage(65), QString("<untranslated>"));
        // A math number the table lacks has no key: an empty text, nothing written.
        EXPECT_EQ(loc->GetLocalizedMathMessage(5000), QString());
    }
    EXPECT_EQ(ReadBytes(LangPath("TVB.English")), before);
}

TEST(MathMessageKeys, FindsEveryKnownNumberIncludingTheOneNumberedOutOfOrder)
{
    EXPECT_EQ(MathMessageKey(1), QString("aditmath_Empty"));
    EXPECT_EQ(MathMessageKey(1001), QString("aditmath_btn_Cancel"));
    EXPECT_EQ(MathMessageKey(6033), QString("aditmath_matrixStyle_ScriptScript"));
    EXPECT_EQ(MathMessageKey(6041), QString("aditmath_matrixStyle_Text"));
    EXPECT_EQ(MathMessageKey(6042), QString("aditmath_matrixStyle_Script"));
    EXPECT_EQ(MathMessageKey(12046), QString("aditmath_meOMMLInvalidRoot"));
    EXPECT_EQ(MathMessageKey(0), QString());
    EXPECT_EQ(MathMessageKey(6034), QString());
    EXPECT_EQ(MathMessageKey(99999), QString());
}

TEST_F(LocalizeTest, SelectionFallsBackToTheLastEnglishUsThenToTheFirstLanguage)
{
    WriteLanguage("TVB.A", "German", "Deutsch");
    WriteLanguage("TVB.B", "English (US)", "English (US)", "k=first english\r\n");
    WriteLanguage("TVB.C", "English (US)", "English (US)", "k=second english\r\n");
    auto loc = Started();

    ASSERT_TRUE(loc->SelectUILanguage("Deutsch")); // a native name alone matches
    EXPECT_EQ(loc->GetLanguageEnglishName(), QString("German"));
    EXPECT_EQ(loc->GetLanguageHelpFile(), QString("German.chm"));

    ASSERT_TRUE(loc->SelectUILanguage("Klingon"));
    EXPECT_EQ(loc->CurrentLanguageIndex(), 2);
    EXPECT_EQ(loc->GetLocalizedText("k"), QString("second english"));

    ASSERT_TRUE(loc->SelectUILanguage("german")); // names match with their case only
    EXPECT_EQ(loc->CurrentLanguageIndex(), 2);

    ASSERT_TRUE(QFile::remove(LangPath("TVB.B")));
    ASSERT_TRUE(QFile::remove(LangPath("TVB.C")));
    loc->LoadLanguageList();
    ASSERT_TRUE(loc->SelectUILanguage("Klingon"));
    EXPECT_EQ(loc->GetLanguageEnglishName(), QString("German"));
}

TEST_F(LocalizeTest, LanguageListReadsEachFileOnceInNameOrder)
{
    WriteLanguage("TVB.b", "Beta", "Beta");
    WriteLanguage("TVB.A", "Alpha", "Alfa", QByteArray(), 300); // cut to 8 bits
    WriteAll(LangPath("TVB.Bare"), "[CONTROLS]\r\n");
    WriteAll(LangPath("Other.txt"), "[LANGUAGE]\r\nEnglishLanguageName=No\r\n");
    auto loc = Started();

    const auto &list = loc->LanguageList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].LangFile, QString(".\\Lang\\TVB.A"));
    EXPECT_EQ(list[0].Charset, 300 & 0xFF);
    EXPECT_EQ(list[1].LangFile, QString(".\\Lang\\TVB.b"));
    EXPECT_EQ(list[2].LangFile, QString(".\\Lang\\TVB.Bare"));
    EXPECT_EQ(list[2].Charset, 0);
    EXPECT_EQ(list[2].BidiMode, 0);

    EXPECT_EQ(loc->GetLanguageNames(true, true), (QStringList{"Alpha - Alfa", "Beta", ""}));
    EXPECT_EQ(loc->GetLanguageNames(true, false), (QStringList{"Alpha", "Beta", ""}));
    EXPECT_EQ(loc->GetLanguageNames(false, true), (QStringList{"Alfa", "Beta", ""}));
    EXPECT_EQ(loc->GetLanguageNames(false, false), (QStringList{"Alpha", "Beta", ""}));
}

TEST_F(LocalizeTest, WithoutACurrentLanguageTheGettersGiveTheirDefaults)
{
    WriteLanguage("TVB.English", "English (US)", "English (US)");
    auto loc = Started();
    EXPECT_EQ(loc->CurrentLanguageIndex(), -1);
    EXPECT_EQ(loc->GetLanguageEnglishName(), QString());
    EXPECT_EQ(loc->GetLanguageHelpFile(), QString());
    EXPECT_EQ(loc->GetLanguageCharset(), 1);
    EXPECT_EQ(loc->GetLanguageBiDiMode(), 1);
    EXPECT_EQ(loc->GetLanguageComma(), QString(","));
    loc->SetLanguageBiDiMode(2); // nothing to set
    EXPECT_EQ(loc->GetLanguageBiDiMode(), 1);

    loc->SelectUILanguage("English (US)");
    loc->SetLanguageBiDiMode(2);
    EXPECT_EQ(loc->GetLanguageBiDiMode(), 2);
    EXPECT_FALSE(ReadBytes(LangPath("TVB.English")).contains("BidiMode=2"));
}

TEST_F(LocalizeTest, ListCommaFollowsTheCharacterSet)
{
    WriteLanguage("TVB.Armenian", "Armenian", "Hayeren", QByteArray(), 1);
    WriteLanguage("TVB.Chinese", "Chinese", "Zhongwen", QByteArray(), 134);
    WriteLanguage("TVB.Taiwan", "Chinese (Taiwan)", "Zhongwen (T)", QByteArray(), 136);
    WriteLanguage("TVB.Arabic", "Arabic", "Arabiya", QByteArray(), 178);
    WriteLanguage("TVB.Russian", "Russian", "Russkiy", QByteArray(), 204);
    WriteLanguage("TVB.English", "English (US)", "English (US)", QByteArray(), 1);
    auto loc = Started();
    const std::pair<const char *, QString> cases[] = {{"Armenian", QString(QChar(0x055D))},
                                                      {"Chinese", QString(QChar(0xFF0C))},
                                                      {"Chinese (Taiwan)", QString(QChar(0xFF0C))},
                                                      {"Arabic", QString(QChar(0x060C))},
                                                      {"Russian", ","},
                                                      {"English (US)", ","}};
    for (const auto &[name, comma] : cases) {
        ASSERT_TRUE(loc->SelectUILanguage(name));
        ASSERT_EQ(loc->GetLanguageEnglishName(), QString(name));
        EXPECT_EQ(loc->GetLanguageComma(), comma) << name;
    }
}

TEST_F(LocalizeTest, DeletingTheCurrentLanguageLeavesNoIndexAndDoesNotBringTheFileBack)
{
    WriteLanguage("TVB.A", "Alpha", "Alpha", "k=alpha\r\n");
    WriteLanguage("TVB.B", "Beta", "Beta");
    WriteLanguage("TVB.C", "Gamma", "Gamma");
    {
        auto loc = Started();
        ASSERT_TRUE(loc->SelectUILanguage("Gamma"));
        ASSERT_TRUE(loc->DeleteLanguage("Alpha")); // before the current one
        EXPECT_EQ(loc->CurrentLanguageIndex(), 1);
        EXPECT_EQ(loc->GetLanguageEnglishName(), QString("Gamma"));
        EXPECT_FALSE(QFile::exists(LangPath("TVB.A")));

        ASSERT_TRUE(loc->DeleteLanguage("Gamma")); // the current one
        EXPECT_EQ(loc->CurrentLanguageIndex(), -1);
        EXPECT_EQ(loc->GetLanguageEnglishName(), QString());
        EXPECT_EQ(loc->GetLanguageCharset(), 1);
        EXPECT_EQ(loc->GetLocalizedText("tvam_msg_StillAnswered"), QString("Still Answered"));

        EXPECT_FALSE(loc->DeleteLanguage("Gamma"));
        EXPECT_EQ(loc->LanguageList().size(), 1u);
    }
    EXPECT_FALSE(QFile::exists(LangPath("TVB.C")));
    EXPECT_TRUE(QFile::exists(LangPath("TVB.B")));
}

TEST_F(LocalizeTest, WithAnOverlayFolderAdditionsGoThereAndTheShippedFileStaysAsItIs)
{
    WriteLanguage("TVB.English", "English (US)", "English (US)",
                  "tvam_msg_Shipped=Shipped\r\ntvam_msg_Overridden=Shipped text\r\n");
    const QByteArray shipped = ReadBytes(LangPath("TVB.English"));
    const QString data = tmp.filePath("data");
    WriteAll(data + "/Lang/TVB.English",
             "\xEF\xBB\xBF[CONTROLS]\r\ntvam_msg_Overridden=User text\r\n");
    {
        auto loc = Started();
        loc->SetOverlayFolder(data);
        loc->SelectUILanguage("English (US)");
        EXPECT_EQ(loc->GetLocalizedText("tvam_msg_Shipped"), QString("Shipped"));
        EXPECT_EQ(loc->GetLocalizedText("tvam_msg_Overridden"), QString("User text"));
        EXPECT_EQ(loc->GetLocalizedText("tvam_msg_NewKey"), QString("New Key"));
        EXPECT_EQ(loc->GetLocalizedMessage(323), QString("<untranslated>"));
    }
    EXPECT_EQ(ReadBytes(LangPath("TVB.English")), shipped);
    EXPECT_EQ(ControlsValue(data + "/Lang/TVB.English", "tvam_msg_NewKey"), QString("New Key"));
    EXPECT_EQ(ControlsValue(data + "/Lang/TVB.English", "rvam_btn_OK"), QString("<untranslated>"));
    EXPECT_EQ(ControlsValue(data + "/Lang/TVB.English", "tvam_msg_Shipped"), QString("(absent)"));
}

TEST_F(LocalizeTest, AFreshOverlayIsCreatedInTheShippedFilesEncoding)
{
    WriteAll(LangPath("TVB.Ansi"),
             "[LANGUAGE]\r\nEnglishLanguageName=English (US)\r\n[CONTROLS]\r\nk=caf\xE9\r\n");
    const QString data = tmp.filePath("data");
    {
        auto loc = Started();
        loc->SetOverlayFolder(data);
        loc->SelectUILanguage("English (US)");
        EXPECT_EQ(loc->GetLocalizedText("k"), QString::fromUtf8("caf\u00E9"));
        loc->GetLocalizedText("tvam_msg_Added");
    }
    EXPECT_EQ(ReadBytes(data + "/Lang/TVB.Ansi"),
              QByteArray("[CONTROLS]\r\ntvam_msg_Added=Added\r\n"));
}

TEST_F(LocalizeTest, AnOverlayFolderThatIsTheProgramFolderWritesIntoTheShippedFile)
{
    WriteLanguage("TVB.English", "English (US)", "English (US)");
    {
        auto loc = Started();
        loc->SetOverlayFolder(program); // a portable run
        loc->SelectUILanguage("English (US)");
        loc->GetLocalizedText("tvam_msg_Portable");
    }
    EXPECT_EQ(ControlsValue(LangPath("TVB.English"), "tvam_msg_Portable"), QString("Portable"));
    EXPECT_FALSE(QFile::exists(program + "/Lang/Lang"));
}

TEST_F(LocalizeTest, AFailedWriteBackIsReportedAndNothingElseHappens)
{
    WriteLanguage("TVB.English", "English (US)", "English (US)");
    const QString blocked = tmp.filePath("blocked");
    WriteAll(blocked, "a file where the overlay folder should be");
    auto loc = Started();
    loc->SetOverlayFolder(blocked);
    loc->SelectUILanguage("English (US)");
    EXPECT_EQ(loc->GetLocalizedText("tvam_msg_Lost"), QString("Lost"));
    EXPECT_FALSE(loc->SaveLanguageFile());
    EXPECT_EQ(loc->ErrorCode(), TRVALocalizer::WriteFailed);
    EXPECT_EQ(loc->GetLocalizedText("tvam_msg_Lost"), QString("Lost"));
}

TEST_F(LocalizeTest, MissingMessageListsAndLanguageFolderFallBackToTheBuiltInEnglish)
{
    ASSERT_TRUE(QFile::remove(program + "/TRVAMessageID.msg"));
    ASSERT_TRUE(QDir(program + "/Lang").removeRecursively());
    TRVALocalizer loc(program);
    EXPECT_FALSE(loc.Initialize());
    EXPECT_TRUE(loc.Error().contains("TRVAMessageID.msg")) << loc.Error().toStdString();
    EXPECT_TRUE(loc.Error().contains("Lang")) << loc.Error().toStdString();

    EXPECT_EQ(loc.MessageIdNames().size(), 1345);
    ASSERT_TRUE(loc.SelectUILanguage("Deutsch"));
    EXPECT_EQ(loc.GetLanguageEnglishName(), QString("English (US)"));
    EXPECT_EQ(loc.GetLocalizedMessage(377), QString("Black"));
    EXPECT_EQ(loc.GetLocalizedText("tvam_msg_NotThere"), QString("Not There"));
    EXPECT_TRUE(loc.SaveLanguageFile()); // nowhere to write: kept in memory, no failure
}

struct StripCase
{
    const char *name;
    QString text;
    QString expected;
    friend void PrintTo(const StripCase &c, std::ostream *os) { *os << c.name; }
};

class StripAcceleratorCases : public testing::TestWithParam<StripCase>
{
};

TEST_P(StripAcceleratorCases, RemovesOnlyTheFirstSingleAmpersand)
{
    EXPECT_EQ(StripAccelerator(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, StripAcceleratorCases,
                         testing::Values(StripCase{"leading", "&Save", "Save"},
                                         StripCase{"doubledStays", "Save && Exit", "Save && Exit"},
                                         StripCase{"afterADoubled", "A&&B &C", "A&&B C"},
                                         StripCase{"onlyTheFirst", "&a&b", "a&b"},
                                         StripCase{"trailing", "Save&", "Save"},
                                         StripCase{"tripledStays", "a&&&b", "a&&&b"},
                                         StripCase{"none", "Save", "Save"},
                                         StripCase{"empty", "", ""}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ComposedTexts, UseTheShippedEnglishTexts)
{
    TScopedLocalizer english;
    EXPECT_EQ(PrintingProgressText(7, 0), QString("Preparing to print..."));
    EXPECT_EQ(PrintingProgressText(7, 1), QString("Printing page 7..."));
    EXPECT_EQ(PrintingProgressText(7, 2), QString());

    EXPECT_EQ(UnitsCaption(0), QString("inches"));
    EXPECT_EQ(UnitsCaption(5, true), QString("pt"));
    EXPECT_EQ(UnitsCaption(6), QString());
    EXPECT_EQ(TextWithUnits("Margins", 1), QString(" Margins, centimeters "));
    EXPECT_EQ(MessageWithUnits(377, 3), QString(" Black, picas "));
    EXPECT_EQ(SpacedMessage(416), QString(" White "));
    EXPECT_EQ(GetLanguageEnglishName(), QString("English (US)"));
}

// The shipped files other parts of the program rely on.
TEST(ShippedLanguageData, MessageListsHaveTheirNumberingAndTheEnglishFileItsKeys)
{
    TRVALocalizer loc(ShippedDataPath(""));
    EXPECT_TRUE(loc.Initialize()) << loc.Error().toStdString();
    const QStringList &names = loc.MessageIdNames();
    ASSERT_EQ(names.size(), 1345);
    EXPECT_EQ(names[0], QString("rvam_Empty"));
    EXPECT_EQ(names[1], QString("rvam_unit_Inches"));
    EXPECT_EQ(names[323], QString("rvam_btn_OK"));
    EXPECT_EQ(names[341], QString("rvam_err_Title"));
    EXPECT_EQ(names[377], QString("rvam_cl_Black"));
    EXPECT_EQ(names[416], QString("rvam_cl_White"));
    EXPECT_EQ(names[1344], QString("rvam_eq_err_OMMLInvalidRoot"));
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
    ASSERT_EQ(loc.SRVMessageIdNames().size(), 65);
    EXPECT_EQ(loc.SRVMessageIdNames()[64], QString("srvam_ps_SpecialHFOddEven"));

    TIniFile english;
    ASSERT_TRUE(english.Load(ShippedDataPath("Lang/TVB.English")));
    EXPECT_EQ(english.Encoding(), TIniEncoding::Utf8);
    EXPECT_EQ(english.LineBreak(), QString("\r\n"));
    EXPECT_EQ(english.ReadString("LANGUAGE", "EnglishLanguageName"), QString("English (US)"));
    QStringList keys;
    QByteArray text = ReadBytes(ShippedDataPath("Lang/TVB.English"));
    const qsizetype controls = text.indexOf("[CONTROLS]");
    ASSERT_GE(controls, 0);
    for (const QByteArray &line : text.mid(controls).split('\n')) {
        if (line.contains('=')) {
            keys.append(QString::fromUtf8(line.left(line.indexOf('='))).toLower());
        }
    }
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), keys.size())
        << "a key stands twice in [CONTROLS]";
    for (int n = 377; n <= 416; ++n) {
        EXPECT_FALSE(english.ReadString("CONTROLS", names[n]).isEmpty()) << names[n].toStdString();
    }
}
