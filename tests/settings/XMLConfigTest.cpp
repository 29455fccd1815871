#include "settings/XMLConfig.h"

#include "common/FileBytes.h"
#include "common/QtPrinters.h"
#include "common/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <variant>

namespace {

// A store over a small file in a temporary folder.
class XMLConfigFixture : public testing::Test
{
protected:
    bool Load(const QByteArray &xml)
    {
        fPath = fDir.filePath(QStringLiteral("store.xml"));
        if (!WriteBytes(fPath, xml)) {
            return false;
        }
        return fStore.LoadFromFile(fPath);
    }
    QByteArray Saved()
    {
        const QString out = fDir.filePath(QStringLiteral("out.xml"));
        EXPECT_TRUE(fStore.SaveToFile(out)) << fStore.Error().toStdString();
        return ReadBytes(out);
    }

    QTemporaryDir fDir;
    QString fPath;
    TXMLConfig fStore;
};

const QByteArray kReadXml = "<Config>\n"
                            "  <General>\n"
                            "    <HyphenChar/>\n"
                            "    <DateTimeFormat value=\"yyyy/mm/dd\"/>\n"
                            "    <UpperTrue value=\"True\"/>\n"
                            "    <UpperFalse value=\"FALSE\"/>\n"
                            "    <Mixed value=\"tRuE\"/>\n"
                            "    <One value=\"1\"/>\n"
                            "    <Zero value=\"0\"/>\n"
                            "    <Number value=\"-42\"/>\n"
                            "    <NumberLetters value=\"12abc\"/>\n"
                            "    <EmptyValue value=\"\"/>\n"
                            "    <Twice value=\"first\"/>\n"
                            "    <Twice value=\"second\"/>\n"
                            "  </General>\n"
                            "</Config>\n";

using TReadResult = std::variant<QString, int, bool>;

struct ReadCase
{
    const char *name;
    const char *path;
    TReadResult def;
    TReadResult expected;
};

void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << c.name;
}

class XMLConfigRead : public XMLConfigFixture, public testing::WithParamInterface<ReadCase>
{
};

TEST_P(XMLConfigRead, ReadsByTheRulesOfEachType)
{
    const ReadCase &c = GetParam();
    ASSERT_TRUE(Load(kReadXml)) << fStore.Error().toStdString();
    const QString path = QString::fromLatin1(c.path);
    if (const QString *def = std::get_if<QString>(&c.def)) {
        EXPECT_EQ(fStore.GetValue(path, *def), std::get<QString>(c.expected));
    } else if (const int *def = std::get_if<int>(&c.def)) {
        EXPECT_EQ(fStore.GetValue(path, *def), std::get<int>(c.expected));
    } else {
        EXPECT_EQ(fStore.GetValue(path, std::get<bool>(c.def)), std::get<bool>(c.expected));
    }
    EXPECT_FALSE(fStore.Modified()); // reads never change the tree
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XMLConfigRead,
    testing::Values(
        ReadCase{"textPresent", "General/DateTimeFormat", QString("d"), QString("yyyy/mm/dd")},
        ReadCase{"textElementWithoutValueIsEmpty", "General/HyphenChar", QString("-"), QString()},
        ReadCase{"textMissingElementGivesDefault", "General/Missing", QString("-"), QString("-")},
        ReadCase{"intTrueIsOne", "General/UpperTrue", 7, 1},
        ReadCase{"intFalseAnyCaseIsZero", "General/UpperFalse", 7, 0},
        ReadCase{"intNumber", "General/Number", 7, -42},
        ReadCase{"intNumberWithLettersGivesDefault", "General/NumberLetters", 7, 7},
        ReadCase{"intEmptyValueGivesDefault", "General/EmptyValue", 7, 7},
        ReadCase{"intMissingAttributeGivesDefault", "General/HyphenChar", 7, 7},
        ReadCase{"boolUpperTrue", "General/UpperTrue", false, true},
        ReadCase{"boolMixedCaseTrue", "General/Mixed", false, true},
        ReadCase{"boolFalse", "General/UpperFalse", true, false},
        ReadCase{"boolOneGivesDefault", "General/One", false, false},
        ReadCase{"boolZeroGivesDefault", "General/Zero", true, true},
        ReadCase{"boolMissingGivesDefault", "General/Missing", true, true},
        ReadCase{"firstOfTwoNamesakes", "General/Twice", QString(), QString("first")},
        ReadCase{"emptyPathGivesDefault", "", QString("d"), QString("d")},
        ReadCase{"emptyStepFindsNothing", "General//HyphenChar", QString("d"), QString("d")},
        ReadCase{"rootIsNeverAddressed", "Config", QString("d"), QString("d")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(XMLConfigFixture, WriteAppendsMissingStepsIndentedLikeTheirSiblings)
{
    ASSERT_TRUE(Load("<Config>\r\n"
                     "  <General>\r\n"
                     "    <HyphenChar value=\"-\"/>\r\n"
                     "  </General>\r\n"
                     "</Config>\r\n"));
    fStore.SetAutoIndent(true);
    fStore.SetValue("General/AutoCheckUpdate/CheckCycle", 5);
    fStore.SetValue("General/AutoCheckUpdate", true);
    fStore.SetValue("Other", false);

    EXPECT_EQ(Saved(), QByteArray("<Config>\r\n"
                                  "  <General>\r\n"
                                  "    <HyphenChar value=\"-\"/>\r\n"
                                  "    <AutoCheckUpdate value=\"True\">\r\n"
                                  "      <CheckCycle value=\"5\"/>\r\n"
                                  "    </AutoCheckUpdate>\r\n"
                                  "  </General>\r\n"
                                  "  <Other value=\"False\"/>\r\n"
                                  "</Config>\r\n"));
    const QList<pugi::xml_node> children = TXMLConfig::ChildElements(fStore.FindNode("General"));
    ASSERT_EQ(children.size(), 2);
    EXPECT_EQ(TXMLConfig::NodeName(children.last()), QString("AutoCheckUpdate"));
}

TEST_F(XMLConfigFixture, WriteWithoutAutoIndentAppendsBareElements)
{
    ASSERT_TRUE(Load("<Config>\n  <General/>\n</Config>"));
    fStore.SetValue("General/A/B", QString("x"));
    EXPECT_EQ(Saved(),
              QByteArray("<Config>\n  <General><A><B value=\"x\"/></A></General>\n</Config>"));
}

TEST_F(XMLConfigFixture, WritesReplaceTheValueOfTheFirstNamesakeOnly)
{
    ASSERT_TRUE(Load(kReadXml));
    fStore.SetValue("General/Twice", QString("new"));
    fStore.SetAttribute("General/Twice", "selected", true);
    EXPECT_TRUE(Saved().contains("<Twice value=\"new\" selected=\"True\"/>\n"
                                 "    <Twice value=\"second\"/>"));
}

TEST_F(XMLConfigFixture, EmptyPathOrInvalidStepWritesNothing)
{
    ASSERT_TRUE(Load(kReadXml));
    fStore.SetValue("", QString("x"));
    fStore.SetValue("General//X", QString("x"));
    fStore.SetValue("General/has space", QString("x"));
    EXPECT_FALSE(fStore.Modified());
    EXPECT_EQ(fStore.DeleteKey(""), -1);
    EXPECT_EQ(Saved(), kReadXml);
}

TEST_F(XMLConfigFixture, DeleteKeyGivesThePositionCountingWhiteSpace)
{
    ASSERT_TRUE(Load(kReadXml));
    // Children of General: space, HyphenChar, space, DateTimeFormat, ...
    EXPECT_EQ(fStore.DeleteKey("General/DateTimeFormat"), 3);
    EXPECT_EQ(fStore.GetValue("General/DateTimeFormat", "gone"), QString("gone"));
    EXPECT_EQ(fStore.DeleteKey("General/DateTimeFormat"), -1);
    EXPECT_EQ(fStore.DeleteKey("General/Twice"), 20); // the white space before it stays
    EXPECT_EQ(fStore.GetValue("General/Twice", ""), QString("second"));
}

TEST_F(XMLConfigFixture, DeleteKeyByAttributeMatchesIgnoringAsciiCase)
{
    ASSERT_TRUE(Load("<C><RecentUse><F name=\"a.tvd\" value=\"One\"/><F name=\"b.tvd\" "
                     "value=\"\"/><F value=\"Two\"/></RecentUse></C>"));
    EXPECT_EQ(fStore.DeleteKey("RecentUse", "c.tvd", "name"), -1);
    EXPECT_EQ(fStore.DeleteKey("RecentUse", "", "name"), -1); // empty never equals a name
    EXPECT_FALSE(fStore.Modified());
    EXPECT_EQ(fStore.DeleteKey("RecentUse", "two", ""), 2);
    EXPECT_EQ(fStore.DeleteKey("RecentUse", "", "value"), 1);
    EXPECT_EQ(fStore.DeleteKey("Missing", "One", ""), -1);
    EXPECT_EQ(Saved(),
              QByteArray("<C><RecentUse><F name=\"a.tvd\" value=\"One\"/></RecentUse></C>"));
}

TEST_F(XMLConfigFixture, FindAttributeCreatesAMissingListAndFindsTheFirstMatch)
{
    ASSERT_TRUE(Load("<C><L><E n=\"x\"/><E n=\"X\" k=\"2\"/></L></C>"));
    EXPECT_FALSE(fStore.FindAttribute("New/List", "x", "n"));
    EXPECT_TRUE(fStore.FindNode("New/List"));
    const pugi::xml_node found = fStore.FindAttribute("L", "X", "n");
    ASSERT_TRUE(found);
    EXPECT_EQ(TXMLConfig::NodeAttribute(found, "k"), QString()); // the first, "x"
}

TEST(XMLConfig, StoreWithNothingLoadedReadsDefaultsAndIgnoresWrites)
{
    TXMLConfig store;
    store.SetValue("General/A", 5);
    EXPECT_EQ(store.GetValue("General/A", 7), 7);
    EXPECT_EQ(store.GetValue("General/A", "d"), QString("d"));
    EXPECT_TRUE(store.GetValue("General/A", true));
    EXPECT_FALSE(store.FindNode("General/A", true));
    EXPECT_FALSE(store.FindAttribute("General", "x", ""));
    EXPECT_EQ(store.DeleteKey("General/A"), -1);
    EXPECT_FALSE(store.Modified());
    EXPECT_FALSE(store.SaveToFile());
    EXPECT_EQ(store.ErrorCode(), TXMLConfig::xeNothingLoaded);
}

TEST(XMLConfig, LoadAndSaveKeepTheFileByteForByte)
{
    QTemporaryDir dir;
    const QByteArray original = ReadBytes(FixturePath("layout.xml"));
    ASSERT_FALSE(original.isEmpty());
    const QString path = dir.filePath("layout.xml");
    ASSERT_TRUE(WriteBytes(path, original));

    TXMLConfig store;
    ASSERT_TRUE(store.LoadFromFile(path)) << store.Error().toStdString();
    EXPECT_EQ(store.GetValue("General/Note", ""), QString("a & b < c"));
    ASSERT_TRUE(store.SaveToFile());
    EXPECT_EQ(ReadBytes(path), original);
}

struct LoadErrorCase
{
    const char *name;
    const char *content; // nullptr: no file at all
    int code;
};

void PrintTo(const LoadErrorCase &c, std::ostream *os)
{
    *os << c.name;
}

class XMLConfigLoadError : public testing::TestWithParam<LoadErrorCase>
{
};

TEST_P(XMLConfigLoadError, FailsWithAReasonAndHoldsNothing)
{
    const LoadErrorCase &c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath("bad.xml");
    if (c.content) {
        ASSERT_TRUE(WriteBytes(path, c.content));
    }
    TXMLConfig store;
    EXPECT_FALSE(store.LoadFromFile(path));
    EXPECT_EQ(store.ErrorCode(), c.code);
    EXPECT_TRUE(store.Error().contains("bad.xml")) << store.Error().toStdString();
    EXPECT_FALSE(store.Active());
    store.SetValue("A", 1);
    EXPECT_EQ(store.GetValue("A", 2), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XMLConfigLoadError,
    testing::Values(LoadErrorCase{"missingFile", nullptr, TXMLConfig::xeFileNotFound},
                    LoadErrorCase{"emptyFile", "", TXMLConfig::xeMalformed},
                    LoadErrorCase{"unclosedElement", "<C><A></C>", TXMLConfig::xeMalformed},
                    LoadErrorCase{"twoRoots", "<C/><D/>", TXMLConfig::xeMalformed},
                    LoadErrorCase{"textOutsideRoot", "<C/>text", TXMLConfig::xeMalformed}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(XMLConfig, ChangedStoreWithAutoSaveWritesWhenFreed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("auto.xml");
    const QByteArray original = "<C>\n  <A value=\"1\"/>\n</C>\n";
    ASSERT_TRUE(WriteBytes(path, original));
    {
        TXMLConfig store; // auto-save off: nothing reaches the disk
        ASSERT_TRUE(store.LoadFromFile(path));
        store.SetValue("A", 2);
    }
    EXPECT_EQ(ReadBytes(path), original);
    {
        TXMLConfig store;
        store.SetAutoSave(true);
        ASSERT_TRUE(store.LoadFromFile(path));
        store.SetValue("A", 1); // the same value: no change
        EXPECT_FALSE(store.Modified());
    }
    EXPECT_EQ(ReadBytes(path), original);
    {
        TXMLConfig store;
        store.SetAutoSave(true);
        store.SetAutoIndent(true);
        ASSERT_TRUE(store.LoadFromFile(path));
        store.SetValue("B", 3);
    }
    EXPECT_EQ(ReadBytes(path), QByteArray("<C>\n  <A value=\"1\"/>\n  <B value=\"3\"/>\n</C>\n"));
}

TEST(XMLConfig, SaveIntoAFolderThatIsMissingReportsAndKeepsTheTree)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("s.xml");
    ASSERT_TRUE(WriteBytes(path, "<C/>"));
    TXMLConfig store;
    ASSERT_TRUE(store.LoadFromFile(path));
    store.SetValue("A", 1);
    EXPECT_FALSE(store.SaveToFile(dir.filePath("no/such/folder/s.xml")));
    EXPECT_EQ(store.ErrorCode(), TXMLConfig::xeWriteFailed);
    EXPECT_FALSE(store.Error().isEmpty());
    EXPECT_TRUE(store.Modified());
    EXPECT_EQ(store.GetValue("A", 0), 1);
}

TEST_F(XMLConfigFixture, RemovingNodesKeepsTheIndentationTidy)
{
    ASSERT_TRUE(
        Load("<C>\n  <L>\n    <A/>\n    <B/>\n    <D/>\n  </L>\n  <M>\n    <X/>\n  </M>\n</C>\n"));
    fStore.SetAutoIndent(true);
    fStore.RemoveNode(fStore.FindNode("L/A"));
    fStore.RemoveNode(fStore.FindNode("L/D"));
    fStore.RemoveNode(fStore.FindNode("M/X"));
    fStore.SetValue("M/Y", 1);
    fStore.RemoveAllChildren(fStore.FindNode("L"));
    EXPECT_EQ(Saved(), QByteArray("<C>\n  <L/>\n  <M>\n    <Y value=\"1\"/>\n  </M>\n</C>\n"));
}

TEST(XMLConfig, TempFilePath)
{
    const QString named = TempFilePath("speech.wav");
    EXPECT_EQ(named, GetTempFolder() + "speech.wav");
    EXPECT_TRUE(GetTempFolder().endsWith('/'));

    QString error;
    const QString unique = TempFilePath(QString(), &error);
    ASSERT_FALSE(unique.isEmpty()) << error.toStdString();
    EXPECT_TRUE(unique.startsWith(GetTempFolder()));
    EXPECT_EQ(QFileInfo(unique).size(), 0);
    EXPECT_NE(TempFilePath(QString()), unique);
    QFile::remove(unique);
}

struct NameCase
{
    const char *name;
    QString text;
    QString element;
};

void PrintTo(const NameCase &c, std::ostream *os)
{
    *os << c.name;
}

class XmlNames : public testing::TestWithParam<NameCase>
{
};

TEST_P(XmlNames, EncodeToAValidNameAndBack)
{
    const NameCase &c = GetParam();
    EXPECT_EQ(EncodeXmlName(c.text), c.element);
    EXPECT_TRUE(IsValidXmlName(EncodeXmlName(c.text)));
    EXPECT_EQ(DecodeXmlName(EncodeXmlName(c.text)), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XmlNames,
    testing::Values(NameCase{"plainNameUnchanged", "Heading1", "Heading1"},
                    NameCase{"nonAsciiLetters", QString::fromUtf8("Čeština"),
                             QString::fromUtf8("Čeština")},
                    NameCase{"space", "Chinese Simplified", "Chinese_x0020_Simplified"},
                    NameCase{"leadingDigit", "1Level", "_x0031_Level"},
                    NameCase{"slashAndParens", "a/b (c)", "a_x002F_b_x0020__x0028_c_x0029_"},
                    NameCase{"underscoreBeforeX", "my_xy", "my_x005F_xy"},
                    NameCase{"underscoreElsewhere", "my_name", "my_name"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
