#include "common/FileBytes.h"
#include "common/QtPrinters.h"
#include "settings/AppConfig.h"
#include "settings/XMLConfig.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QDate kToday(2025, 3, 15);

// A settings file in a temporary folder and a settings object named after it.
class SettingsFile : public testing::Test
{
protected:
    void SetUp() override
    {
        fPath = fDir.filePath("TVB.config");
        fConfig.SetToday(kToday);
    }
    bool Load(const QByteArray &xml)
    {
        EXPECT_TRUE(WriteBytes(fPath, xml));
        const bool ok = fConfig.LoadSettings();
        EXPECT_TRUE(ok) << fConfig.Error().toStdString();
        return ok;
    }
    bool Save()
    {
        const bool ok = fConfig.SaveSettings();
        EXPECT_TRUE(ok) << fConfig.Error().toStdString();
        return ok;
    }
    QString Value(const QString &path, const QString &attr = "value")
    {
        TXMLConfig store;
        EXPECT_TRUE(store.LoadFromFile(fPath));
        return store.GetAttribute(path, attr, QString("<missing>"));
    }
    QStringList Children(const QString &path)
    {
        TXMLConfig store;
        EXPECT_TRUE(store.LoadFromFile(fPath));
        QStringList names;
        for (const auto &node : TXMLConfig::ChildElements(store.FindNode(path))) {
            names << TXMLConfig::NodeName(node);
        }
        return names;
    }

    QTemporaryDir fDir;
    QString fPath;
    TAppConfig fConfig{fDir.filePath("TVB.config")};
};

QByteArray Wrap(const QByteArray &body)
{
    return "<Config>\n  <Version value=\"2504\"/>\n" + body + "</Config>\n";
}

TEST_F(SettingsFile, MissingKeysTakeTheirDefaults)
{
    ASSERT_TRUE(Load(Wrap("")));
    EXPECT_EQ(fConfig.Version(), QString("2504"));
    EXPECT_TRUE(fConfig.Loaded());

    const TGeneralOptions &g = fConfig.GeneralOptions();
    // Without "General" the lists stay empty: no default dictionary either.
    EXPECT_EQ(g.MenuLanguageCount() + g.OCRCount() + g.SpellDictsCount(), 0);
    EXPECT_TRUE(g.UILanguage.isEmpty());
    EXPECT_EQ(g.DateTimeFormat, QString("yyyy/mm/dd"));
    EXPECT_EQ(g.HFBlankLines, 1);
    EXPECT_EQ(g.SixKeyMode, 1);
    EXPECT_TRUE(g.IgnorePageBreaks);
    EXPECT_FALSE(g.AutoCheckUpdate);
    EXPECT_TRUE(g.ReadObjectDetail);
    EXPECT_TRUE(g.RemoveTopBlankLines);
    EXPECT_EQ(g.TranslationBarMode, 4);
    EXPECT_FALSE(g.LiveCheckSpelling);
    EXPECT_FALSE(g.ShowItemInfoDlg());

    EXPECT_EQ(fConfig.DocProperties().Title, QString("PEF document exported by Tavren Braille"));
    EXPECT_EQ(fConfig.DocProperties().Rights, QString("TVWK"));
    const TBrailleOptions &b = fConfig.BrailleOptions();
    EXPECT_EQ(b.DefaultCode, QString(".\\tables\\en-ueb-g1.ctb"));
    EXPECT_EQ(b.CPL, 32);
    EXPECT_EQ(b.LPP, 25);
    EXPECT_EQ(b.AlwaysSaveAs, 1);
    EXPECT_EQ(b.DisFile, QString("en-us-brf.dis"));

    const TTableOptions &t = fConfig.TableOptions();
    EXPECT_TRUE(t.TableToText);
    EXPECT_EQ(t.TopLine, QString("3"));
    EXPECT_EQ(t.MidLine, QString("7"));
    EXPECT_EQ(t.RowListOptions.RowStyle, QString("Level 03-01"));
    EXPECT_EQ(t.CellListOptions.SecondStyle, QString("Level 01-03"));
    EXPECT_EQ(t.PrintTableOptions.HeaderLine, QString("\"3"));
    EXPECT_EQ(t.PrintTableOptions.GuideDot, QString("\""));

    const TMathOptions &m = fConfig.MathOptions();
    EXPECT_EQ(m.BrailleCode, QString("UEB"));
    EXPECT_EQ(m.SpeechLanguage, QString("en"));
    EXPECT_EQ(m.MathRate, 100);
    EXPECT_EQ(m.PauseFactor, 100);
    EXPECT_EQ(m.Impairment, 2);
    EXPECT_EQ(m.BrailleNavHighlight, 2);
    EXPECT_EQ(m.SpeechVerbosity, 1);
    EXPECT_EQ(m.NavVerbosity, 1);
    EXPECT_TRUE(m.ResetNavSpeech);
    EXPECT_TRUE(m.AutoZoomOut);
    EXPECT_FALSE(m.ResetNavMode);
    EXPECT_EQ(m.SpeechStyle + m.SubjectArea + m.Chemistry + m.NavMode + m.NavSpeech, 0);

    EXPECT_EQ(fConfig.MusicOptions().Profile, QString(".\\Music.profile"));
    EXPECT_EQ(fConfig.MusicOptions().NavMode.Volume, 10);
    EXPECT_EQ(fConfig.MusicOptions().NavMode.TextLanguage, QString("nav.en.yaml"));
    EXPECT_TRUE(fConfig.TactileOptions().KeepOrgPicture);
    EXPECT_EQ(fConfig.TOCOptions().ShowLevels, 4);
    EXPECT_EQ(fConfig.TOCOptions().BraillePrefix, QString(",b"));
    EXPECT_TRUE(fConfig.ParaStyles().empty());
}

TEST_F(SettingsFile, PresentElementsWithoutOrWithBadValues)
{
    ASSERT_TRUE(Load(Wrap("  <General/>\n"
                          "  <TableOptions><PrintTableOptions><HeaderLine/></PrintTableOptions>"
                          "<TableType value=\"two\"/></TableOptions>\n"
                          "  <TocOptions><ShowPrintPage value=\"yes\"/><ShowLevels/>"
                          "<ShowPrintNumberInBraille value=\"FALSE\"/></TocOptions>\n"
                          "  <MusicOptions><NavMode><Volume value=\"loud\"/>"
                          "<Tempo value=\"TRUE\"/></NavMode></MusicOptions>\n")));
    // "General" without "LiveCheckSpelling": off, and the one default dictionary.
    EXPECT_FALSE(fConfig.GeneralOptions().LiveCheckSpelling);
    ASSERT_EQ(fConfig.GeneralOptions().SpellDictsCount(), 1);
    EXPECT_EQ(fConfig.GeneralOptions().GetSpellDicts(0), QString("en_us.dic"));
    EXPECT_TRUE(fConfig.TableOptions().PrintTableOptions.HeaderLine.isEmpty());
    EXPECT_EQ(fConfig.TableOptions().TableType, 0);
    EXPECT_TRUE(fConfig.TOCOptions().ShowPrintPage);
    EXPECT_EQ(fConfig.TOCOptions().ShowLevels, 4);
    EXPECT_FALSE(fConfig.TOCOptions().ShowPrintNumberInBraille);
    EXPECT_EQ(fConfig.MusicOptions().NavMode.Volume, 10);
    EXPECT_EQ(fConfig.MusicOptions().NavMode.Tempo, 1);
}

TEST_F(SettingsFile, UILanguageListReadsAllAndSavesTheCurrentOne)
{
    ASSERT_TRUE(Load(Wrap("  <General>\n"
                          "    <UILanguage>\n"
                          "      <A value=\"English (US)\"/>\n"
                          "      <B value=\"Deutsch\" selected=\"TRUE\"/>\n"
                          "      <C value=\"Dansk\" selected=\"False\"/>\n"
                          "    </UILanguage>\n"
                          "  </General>\n")));
    const TGeneralOptions &g = fConfig.GeneralOptions();
    ASSERT_EQ(g.MenuLanguageCount(), 3);
    EXPECT_EQ(g.GetMenuLanguage(2), QString("Dansk"));
    EXPECT_EQ(g.UILanguage, QString("Deutsch"));

    ASSERT_TRUE(Save());
    EXPECT_EQ(Children("General/UILanguage"), QStringList{"Language"});
    EXPECT_EQ(Value("General/UILanguage/Language"), QString("Deutsch"));
    EXPECT_EQ(Value("General/UILanguage/Language", "selected"), QString("True"));
}

TEST_F(SettingsFile, OCRListIsRewrittenWithTheEntriesInMemory)
{
    QByteArray list;
    for (int i = 1; i <= 5; ++i) {
        list += "      <OCRLang" + QByteArray::number(i) + " value=\"L" + QByteArray::number(i)
                + "\" selected=\"" + (i % 2 ? "True" : "false") + "\"/>\n";
    }
    ASSERT_TRUE(Load(Wrap("  <General>\n    <OCRLanguages>\n" + list
                          + "    </OCRLanguages>\n"
                            "  </General>\n")));
    TGeneralOptions &g = fConfig.GeneralOptions();
    ASSERT_EQ(g.OCRCount(), 5);
    EXPECT_TRUE(g.GetSelectedOCRs(0));
    EXPECT_FALSE(g.GetSelectedOCRs(1));
    g.ClearOCR();
    g.AddOCR("English", false);
    g.AddOCR("German", true);

    ASSERT_TRUE(Save());
    EXPECT_EQ(Children("General/OCRLanguages"), QStringList({"OCRLang1", "OCRLang2"}));
    EXPECT_EQ(Value("General/OCRLanguages/OCRLang1", "selected"), QString("False"));
    EXPECT_EQ(Value("General/OCRLanguages/OCRLang2"), QString("German"));
    EXPECT_EQ(Value("General/OCRLanguages/OCRLang2", "selected"), QString("True"));
}

struct PackedCase
{
    const char *name;
    QByteArray element; // empty: no element at all
    int first;
    int second;
};

void PrintTo(const PackedCase &c, std::ostream *os)
{
    *os << c.name;
}

class PaperSize : public SettingsFile, public testing::WithParamInterface<PackedCase>
{
};

TEST_P(PaperSize, SplitsCellsAndLinesAtX)
{
    const PackedCase &c = GetParam();
    ASSERT_TRUE(Load(Wrap("  <BrailleOptions>" + c.element + "</BrailleOptions>\n")));
    EXPECT_EQ(fConfig.BrailleOptions().CPL, c.first);
    EXPECT_EQ(fConfig.BrailleOptions().LPP, c.second);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PaperSize,
    testing::Values(PackedCase{"missing", "", 32, 25},
                    PackedCase{"bothNumbers", "<PaperSize value=\"40x28\"/>", 40, 28},
                    PackedCase{"firstNotANumber", "<PaperSize value=\"wx28\"/>", 40, 28},
                    PackedCase{"secondNotANumber", "<PaperSize value=\"38xz\"/>", 38, 25},
                    PackedCase{"singleNumber", "<PaperSize value=\"38\"/>", 38, 25},
                    PackedCase{"emptyValue", "<PaperSize/>", 40, 25}),
    [](const auto &info) { return std::string(info.param.name); });

class WindowPos : public SettingsFile, public testing::WithParamInterface<PackedCase>
{
};

TEST_P(WindowPos, TakesExactlyFourNumbers)
{
    const PackedCase &c = GetParam();
    ASSERT_TRUE(Load(Wrap("  <General>" + c.element + "</General>\n")));
    const TWindowPos &pos = fConfig.GeneralOptions().WindowPos;
    EXPECT_EQ(pos.Left, c.first);
    EXPECT_EQ(pos.Bottom, c.second);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowPos,
    testing::Values(PackedCase{"fourNumbers", "<WindowPos value=\"10,20,810,620\"/>", 10, 620},
                    PackedCase{"maximized", "<WindowPos value=\"-1,0,0,0\"/>", -1, 0},
                    PackedCase{"threeNumbers", "<WindowPos value=\"10,20,810\"/>", 0, 0},
                    PackedCase{"oneNotANumber", "<WindowPos value=\"10,x,810,620\"/>", 0, 0},
                    PackedCase{"fiveNumbers", "<WindowPos value=\"1,2,3,4,5\"/>", 0, 0},
                    PackedCase{"missing", "", 0, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SettingsFile, WindowPosAndPaperSizeAreWrittenPacked)
{
    ASSERT_TRUE(Load(Wrap("")));
    fConfig.GeneralOptions().WindowPos = {-2, 0, 5, 6};
    fConfig.BrailleOptions().CPL = 38;
    fConfig.BrailleOptions().LPP = 27;
    ASSERT_TRUE(Save());
    EXPECT_EQ(Value("General/WindowPos"), QString("-2,0,5,6"));
    EXPECT_EQ(Value("BrailleOptions/PaperSize"), QString("38x27"));
}

struct UpdateCheckCase
{
    const char *name;
    QByteArray element; // the "General/AutoCheckUpdate" element
    int cycle;
    bool due;
    QString lastCheck;
};

void PrintTo(const UpdateCheckCase &c, std::ostream *os)
{
    *os << c.name;
}

class UpdateCheck : public SettingsFile, public testing::WithParamInterface<UpdateCheckCase>
{
};

TEST_P(UpdateCheck, IsDueAfterAWholeCycle)
{
    const UpdateCheckCase &c = GetParam();
    ASSERT_TRUE(Load(Wrap("  <General>" + c.element + "</General>\n")));
    const TGeneralOptions &g = fConfig.GeneralOptions();
    EXPECT_EQ(g.CheckUpdateCycle, c.cycle);
    EXPECT_EQ(g.CanCheckUpdate(), c.due);
    EXPECT_EQ(g.LastCheckUpdate, c.lastCheck);
}

QByteArray AutoCheck(const char *on, const char *cycle, const char *last)
{
    return QByteArray("<AutoCheckUpdate value=\"") + on + "\"><CheckCycle value=\"" + cycle
           + "\"/><LastCheck value=\"" + last + "\"/></AutoCheckUpdate>";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UpdateCheck,
    testing::Values(
        UpdateCheckCase{"offReadsNeitherCycleNorDate", AutoCheck("False", "2", "2025/01/01"), 0,
                        false, ""},
        UpdateCheckCase{"cycleZeroIsMonthly", AutoCheck("True", "0", "2025/02/14"), 3, false,
                        "2025/02/14"},
        UpdateCheckCase{"monthlyAfterThirtyDays", AutoCheck("True", "3", "2025/02/13"), 3, true,
                        "2025/03/15"},
        UpdateCheckCase{"weeklySixDaysAgo", AutoCheck("True", "2", "2025/03/09"), 2, false,
                        "2025/03/09"},
        UpdateCheckCase{"weeklySevenDaysAgo", AutoCheck("True", "2", "2025/03/08"), 2, true,
                        "2025/03/15"},
        UpdateCheckCase{"dailyYesterday", AutoCheck("True", "1", "2025/3/14"), 1, true,
                        "2025/03/15"},
        UpdateCheckCase{"notADateCountsAsToday", AutoCheck("True", "1", "soon"), 1, false,
                        "2025/03/15"},
        UpdateCheckCase{
            "missingDateIsToday",
            "<AutoCheckUpdate value=\"true\"><CheckCycle value=\"1\"/></AutoCheckUpdate>", 1, false,
            "2025/03/15"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SettingsFile, UpdateCheckOffSavesCycleZeroAndNoDate)
{
    ASSERT_TRUE(Load(Wrap("  <General>" + AutoCheck("False", "2", "2025/01/01") + "</General>\n")));
    ASSERT_TRUE(Save());
    EXPECT_EQ(Value("General/AutoCheckUpdate"), QString("False"));
    EXPECT_EQ(Value("General/AutoCheckUpdate/CheckCycle"), QString("0"));
    EXPECT_EQ(Value("General/AutoCheckUpdate/LastCheck"), QString());
}

TEST_F(SettingsFile, DisFileFollowsTheOutputCode)
{
    const QByteArray tables = "<AsciiEncoding value=\"a.dis\"/><UnicodeEncoding value=\"u.dis\"/>";
    ASSERT_TRUE(
        Load(Wrap("  <BrailleOptions>" + tables + "<OutputCode value=\"1\"/></BrailleOptions>\n")));
    EXPECT_EQ(fConfig.BrailleOptions().DisFile, QString("u.dis"));
    ASSERT_TRUE(
        Load(Wrap("  <BrailleOptions>" + tables + "<OutputCode value=\"0\"/></BrailleOptions>\n")));
    EXPECT_EQ(fConfig.BrailleOptions().DisFile, QString("a.dis"));
}

const QByteArray kSections
    = "  <General>\n"
      "    <UILanguage><L value=\"English (US)\" selected=\"True\"/></UILanguage>\n"
      "    <OCRLanguages><O value=\"English\" selected=\"True\"/></OCRLanguages>\n"
      "    <LiveCheckSpelling value=\"True\"><D value=\"en_US.dic\"/></LiveCheckSpelling>\n"
      "  </General>\n"
      "  <RecentFiles><File0 value=\"/a.tvd\"/><File1 value=\"/b.tvd\"/></RecentFiles>\n"
      "  <FontSymbols>\n"
      "    <Bold><Letter value=\"^2\"/><ShowSymbol value=\"1\"/></Bold>\n"
      "    <Italic><Word value=\".1\"/></Italic>\n"
      "  </FontSymbols>\n"
      "  <TextStyles>\n"
      "    <Normal><StyleName value=\"Normal\"/><FirstLine value=\"2\"/></Normal>\n"
      "    <Bullet><StyleName value=\"List\"/></Bullet>\n"
      "    <Plain/>\n"
      "  </TextStyles>\n"
      "  <BrailleTables>\n"
      "    <Ascii>\n"
      "      <tvam_tables_ascii_liblouis value=\"x.dis\"/>\n"
      "      <tvam_tables_ascii_north_american value=\"en-us-brf.dis\"/>\n"
      "    </Ascii>\n"
      "    <Unicode><tvam_tables_unicode value=\"unicode.dis\"/></Unicode>\n"
      "    <Thai value=\"tvam_tables_Thai\" model=\"m1\" extra=\"kept\">\n"
      "      <Grade1 value=\"tvam_tables_Grade0Uncontracted\"><Checked value=\"TRUE\"/>"
      "<Color value=\"red\"/><StartSymbol value=\"s\"/><StopSymbol value=\"e\"/>"
      "<FileName value=\".\\tables\\th-g0.utb\"/></Grade1>\n"
      "      <Grade2 value=\"tvam_tables_Grade1\"><Color value=\"255\"/></Grade2>\n"
      "    </Thai>\n"
      "    <Welsh value=\"tvam_tables_Welsh\"><Uncontracted value=\"tvam_tables_G1\"/></Welsh>\n"
      "  </BrailleTables>\n";

TEST_F(SettingsFile, SectionsLoadTheirEntries)
{
    ASSERT_TRUE(Load(Wrap(kSections)));
    ASSERT_EQ(fConfig.FontSymbols().size(), 2u);
    EXPECT_EQ(fConfig.FontSymbols()[0]->Name, QString("Bold"));
    EXPECT_EQ(fConfig.FontSymbols()[0]->Letter, QString("^2"));
    EXPECT_EQ(fConfig.FontSymbols()[0]->ShowSymbol, 1);

    // "Normal", the six levels of "Bullet", and a plain style without keys.
    const TParaStyleList &styles = fConfig.ParaStyles();
    ASSERT_EQ(styles.size(), 8u);
    EXPECT_EQ(styles[0]->ListStyle, -1);
    for (int level = 0; level <= 5; ++level) {
        const TParaStyle &style = *styles[level + 1];
        EXPECT_EQ(style.Name, QString("%1List").arg(level));
        EXPECT_EQ(style.TagName, QString("Bullet"));
        EXPECT_EQ(style.FirstLine, 2 * level + 2);
        EXPECT_EQ(style.LeftIndent + style.RightIndent + style.ListStyle + style.ListIndent, 0);
    }
    EXPECT_TRUE(styles[7]->Name.isEmpty());
    EXPECT_EQ(styles[7]->TagName, QString("Plain"));
    EXPECT_EQ(styles[7]->ListStyle, -1);
    EXPECT_EQ(styles[7]->FirstLine, 2);

    const TBrailleTables &tables = fConfig.BrailleTables();
    ASSERT_EQ(tables.AsciiTables.size(), 1); // the liblouis entry is never read
    EXPECT_EQ(tables.AsciiTables[0].second, QString("en-us-brf.dis"));
    ASSERT_EQ(tables.UnicodeTables.size(), 1);
    ASSERT_EQ(tables.LouisLanguages.size(), 2u);
    const TLouisLanguage &thai = *tables.LouisLanguages[0];
    EXPECT_EQ(thai.Value, QString("tvam_tables_Thai"));
    EXPECT_EQ(thai.Model, QString("m1"));
    ASSERT_EQ(thai.LouisTables.size(), 2u);
    const TLouisTable &first = *thai.LouisTables[0];
    EXPECT_TRUE(first.Checked);
    EXPECT_EQ(first.Color, 0);
    EXPECT_EQ(first.BeginSymbol, QString("s"));
    EXPECT_EQ(first.EndSymbol, QString("e"));
    EXPECT_EQ(first.FileName, QString(".\\tables\\th-g0.utb"));
    EXPECT_EQ(thai.LouisTables[1]->Color, 255);
    EXPECT_EQ(tables.LouisLanguages[1]->LouisTables[0]->Name, QString("tvam_tables_G1"));
}

TEST_F(SettingsFile, LoadingTwiceDoublesNothing)
{
    ASSERT_TRUE(Load(Wrap(kSections)));
    ASSERT_TRUE(fConfig.LoadSettings());
    EXPECT_EQ(fConfig.FontSymbols().size(), 2u);
    EXPECT_EQ(fConfig.ParaStyles().size(), 8u);
    EXPECT_EQ(fConfig.BrailleTables().AsciiTables.size(), 1);
    EXPECT_EQ(fConfig.BrailleTables().UnicodeTables.size(), 1);
    EXPECT_EQ(fConfig.BrailleTables().LouisLanguages.size(), 2u);
    EXPECT_EQ(fConfig.RecentFiles().size(), 2);
    EXPECT_EQ(fConfig.GeneralOptions().MenuLanguageCount(), 1);
    EXPECT_EQ(fConfig.GeneralOptions().OCRCount(), 1);
    EXPECT_EQ(fConfig.GeneralOptions().SpellDictsCount(), 1);
}

TEST_F(SettingsFile, SaveWritesSectionsInPlaceAndKeepsTheModelAttribute)
{
    ASSERT_TRUE(Load(Wrap(kSections)));
    fConfig.AppendRunTimeParaStyles();
    ASSERT_TRUE(Save());

    const QByteArray saved = ReadBytes(fPath);
    EXPECT_TRUE(saved.contains("<Thai value=\"tvam_tables_Thai\" model=\"m1\" extra=\"kept\">"));
    EXPECT_TRUE(saved.contains("<tvam_tables_ascii_liblouis value=\"x.dis\"/>"));
    // The list levels are written out, each with its own values.
    for (int level = 0; level <= 5; ++level) {
        EXPECT_EQ(Value(QString("TextStyles/Bullet/Level%1/FirstLine").arg(level)),
                  QString::number(2 * level + 2));
    }
    EXPECT_EQ(Value("TextStyles/Bullet/StyleName"), QString("List"));
    EXPECT_EQ(Children("TextStyles"), QStringList({"Normal", "Bullet", "Plain"}));
    // Tables stored under other names are written as numbered grades only.
    EXPECT_EQ(Children("BrailleTables/Welsh"), QStringList{"Grade1"});
    EXPECT_EQ(Value("BrailleTables/Thai/Grade1/Checked"), QString("True"));

    TAppConfig again(fPath);
    ASSERT_TRUE(again.LoadSettings());
    EXPECT_EQ(again.ParaStyles().size(), 8u);
    EXPECT_EQ(again.BrailleTables().LouisLanguages[1]->LouisTables.size(), 1u);
    EXPECT_EQ(again.BrailleTables().LouisLanguages[0]->Model, QString("m1"));
}

TEST_F(SettingsFile, RunTimeStylesAreNeverWrittenAndLoadedStylesAlwaysAre)
{
    ASSERT_TRUE(Load(Wrap("")));
    fConfig.AppendRunTimeParaStyles();
    ASSERT_TRUE(Save());
    EXPECT_TRUE(Children("TextStyles").isEmpty()); // "TOC" and "Body" stay out of the file

    // Without run-time styles (a save during migration) every style is written.
    ASSERT_TRUE(Load(Wrap("  <TextStyles><A><StyleName value=\"A\"/></A><B><StyleName value=\"B\"/>"
                          "</B></TextStyles>\n")));
    ASSERT_TRUE(Save());
    EXPECT_EQ(Children("TextStyles"), QStringList({"A", "B"}));
}

TEST_F(SettingsFile, DeletedEntriesStayDeleted)
{
    QByteArray files;
    for (int i = 0; i < 9; ++i) {
        files += "<File" + QByteArray::number(i) + " value=\"/f" + QByteArray::number(i) + "\"/>";
    }
    ASSERT_TRUE(
        Load(Wrap(kSections).replace("<File0 value=\"/a.tvd\"/><File1 value=\"/b.tvd\"/>", files)));
    ASSERT_EQ(fConfig.RecentFiles().size(), 9);

    fConfig.RecentFiles() = fConfig.RecentFiles().mid(0, 5);
    fConfig.FontSymbols().erase(fConfig.FontSymbols().begin() + 1); // Italic
    fConfig.ParaStyles().erase(fConfig.ParaStyles().begin());       // Normal
    TBrailleTables &tables = fConfig.BrailleTables();
    tables.AsciiTables.clear();
    tables.UnicodeTables.clear();
    tables.LouisLanguages[0]->LouisTables.pop_back(); // Thai's second table
    tables.LouisLanguages.pop_back();                 // Welsh
    fConfig.AppendRunTimeParaStyles();
    ASSERT_TRUE(Save());

    EXPECT_EQ(Children("RecentFiles"), QStringList({"File0", "File1", "File2", "File3", "File4"}));
    EXPECT_EQ(Children("FontSymbols"), QStringList{"Bold"});
    EXPECT_EQ(Children("TextStyles"), QStringList({"Bullet", "Plain"}));
    EXPECT_EQ(Children("BrailleTables/Ascii"), QStringList{"tvam_tables_ascii_liblouis"});
    EXPECT_TRUE(Children("BrailleTables/Unicode").isEmpty());
    EXPECT_EQ(Children("BrailleTables"), QStringList({"Ascii", "Unicode", "Thai"}));
    EXPECT_EQ(Children("BrailleTables/Thai"), QStringList{"Grade1"});
    EXPECT_TRUE(ReadBytes(fPath).contains("model=\"m1\" extra=\"kept\""));

    TAppConfig again(fPath);
    ASSERT_TRUE(again.LoadSettings());
    EXPECT_EQ(again.RecentFiles().size(), 5);
    EXPECT_EQ(again.FontSymbols().size(), 1u);
    EXPECT_EQ(again.ParaStyles().size(), 7u);
    EXPECT_EQ(again.BrailleTables().LouisLanguages.size(), 1u);
    EXPECT_EQ(again.BrailleTables().LouisLanguages[0]->LouisTables.size(), 1u);
    EXPECT_TRUE(again.BrailleTables().AsciiTables.isEmpty());
    EXPECT_FALSE(ReadBytes(fPath).contains("\n\n")); // removed elements leave no blank lines
}

TEST_F(SettingsFile, NamesThatAreNoXmlNamesSaveAndLoadBack)
{
    ASSERT_TRUE(Load(Wrap("")));
    auto style = std::make_unique<TParaStyle>();
    style->Name = "Block quote";
    style->TagName = "Block quote";
    fConfig.ParaStyles().push_back(std::move(style));
    auto symbol = std::make_unique<TFontSymbol>();
    symbol->Name = "Bold/Italic";
    fConfig.FontSymbols().push_back(std::move(symbol));
    auto language = std::make_unique<TLouisLanguage>();
    language->Name = "Chinese (Traditional)";
    language->LouisTables.push_back(std::make_unique<TLouisTable>());
    fConfig.BrailleTables().LouisLanguages.push_back(std::move(language));
    fConfig.BrailleTables().AsciiTables.emplace_back("1st table", "a.dis");
    ASSERT_TRUE(Save());

    TAppConfig again(fPath);
    ASSERT_TRUE(again.LoadSettings()) << again.Error().toStdString();
    ASSERT_EQ(again.ParaStyles().size(), 1u);
    EXPECT_EQ(again.ParaStyles()[0]->TagName, QString("Block quote"));
    EXPECT_EQ(again.FontSymbols()[0]->Name, QString("Bold/Italic"));
    EXPECT_EQ(again.BrailleTables().LouisLanguages[0]->Name, QString("Chinese (Traditional)"));
    EXPECT_EQ(again.BrailleTables().LouisLanguages[0]->LouisTables.size(), 1u);
    EXPECT_EQ(again.BrailleTables().AsciiTables[0].first, QString("1st table"));

    ASSERT_TRUE(again.SaveSettings()); // a second save finds the same elements
    TAppConfig third(fPath);
    ASSERT_TRUE(third.LoadSettings());
    EXPECT_EQ(third.BrailleTables().LouisLanguages.size(), 1u);
}

TEST_F(SettingsFile, AFailedLoadReportsAndNothingIsWrittenOverTheFile)
{
    const QByteArray broken = "<Config><Version value=\"2504\"/><General>";
    ASSERT_TRUE(WriteBytes(fPath, broken));
    fConfig.GeneralOptions().UILanguage = "Deutsch";
    EXPECT_FALSE(fConfig.LoadSettings());
    EXPECT_EQ(fConfig.ErrorCode(), TXMLConfig::xeMalformed);
    EXPECT_FALSE(fConfig.Error().isEmpty());
    EXPECT_FALSE(fConfig.Loaded());
    EXPECT_TRUE(fConfig.GeneralOptions().UILanguage.isEmpty()); // the values of Clear
    EXPECT_FALSE(fConfig.SaveSettings());
    EXPECT_EQ(ReadBytes(fPath), broken);

    const QString missing = fDir.filePath("none.config");
    EXPECT_FALSE(fConfig.LoadSettings(missing));
    EXPECT_EQ(fConfig.ErrorCode(), TXMLConfig::xeFileNotFound);
    EXPECT_FALSE(fConfig.SaveSettings(missing));
    EXPECT_FALSE(QFile::exists(missing)); // a save never creates the file
}

TEST_F(SettingsFile, ShutdownSavesOnlyLoadedSettings)
{
    const TDataFolderRoots roots{fDir.filePath("tvb"), fDir.filePath("home")};
    const QByteArray broken = "<Config><General>";
    ASSERT_TRUE(WriteBytes(fPath, broken));
    ASSERT_TRUE(InitializeAppConfig(roots));
    EXPECT_FALSE(AppConfig->SetConfigFile(fPath));
    EXPECT_FALSE(AppConfig->LoadSettings());
    EXPECT_TRUE(FinalizeAppConfig());
    EXPECT_EQ(ReadBytes(fPath), broken);

    ASSERT_TRUE(WriteBytes(fPath, Wrap("")));
    ASSERT_TRUE(InitializeAppConfig(roots));
    ASSERT_TRUE(AppConfig->SetConfigFile(fPath));
    ASSERT_TRUE(AppConfig->LoadSettings());
    AppConfig->GeneralOptions().UILanguage = "Deutsch";
    QFile::remove(fPath); // the file went away while the program ran
    QString error;
    EXPECT_FALSE(FinalizeAppConfig(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(AppConfig, nullptr);
}

TEST_F(SettingsFile, SaveWritesMaxWidthNowhereAndLoadResetsIt)
{
    ASSERT_TRUE(Load(Wrap("")));
    fConfig.TactileOptions().MaxWidth = 640;
    ASSERT_TRUE(Save());
    EXPECT_FALSE(ReadBytes(fPath).contains("640"));
    ASSERT_TRUE(fConfig.LoadSettings());
    EXPECT_EQ(fConfig.TactileOptions().MaxWidth, 0);
}

TEST_F(SettingsFile, ReplacingTheConfigFileReadsItsVersion)
{
    ASSERT_TRUE(Load(Wrap("")));
    const QString other = fDir.filePath("other.config");
    ASSERT_TRUE(WriteBytes(other, "<C><Version value=\"2411\"/></C>"));
    ASSERT_TRUE(fConfig.SaveSettings(other, true));
    EXPECT_EQ(fConfig.ConfigFile(), other);
    EXPECT_EQ(fConfig.Version(), QString("2411"));
    EXPECT_EQ(Value("Version"), QString("2504")); // the first file is untouched
}

} // namespace
