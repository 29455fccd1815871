#include "dialogs/mathmusic/ScoreInfo.h"

#include "common/QtPrinters.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {

// Two printed parts and one without a name; a piano part with a hidden second staff, an
// implicit measure "X1", lyrics with and without a Braille table, an instrument change and
// new print pages in both parts.
const QByteArray kScore = R"(<?xml version="1.0" encoding="UTF-8"?>
<score-partwise version="3.1">
  <identification>
    <creator type="composer">Ann</creator>
    <creator type="poet">Bo</creator>
    <encoding><software>x</software></encoding>
  </identification>
  <part-list>
    <score-part id="P1">
      <part-name>Piano</part-name>
      <lyric-braille-table number="2">de-g1.ctb</lyric-braille-table>
    </score-part>
    <score-part id="P2" print-part="no"><part-name></part-name></score-part>
    <score-part id="P3"/>
  </part-list>
  <part id="P1">
    <measure number="1">
      <attributes>
        <staves>2</staves>
        <clef number="1"><sign>G</sign></clef>
        <clef number="2"><sign>F</sign></clef>
      </attributes>
      <note><lyric number="1"><text>la</text></lyric><lyric number="2"><text>le</text></lyric></note>
    </measure>
    <measure number="X1">
      <print new-page="yes" page-number="4"><part-name-display><display-text>Flute</display-text></part-name-display></print>
      <attributes><staff-details number="2" print-object="no"/></attributes>
      <note><lyric><text>lo</text></lyric></note>
    </measure>
    <measure number="3">
      <print new-page="yes"/>
      <note/>
    </measure>
  </part>
  <part id="P2">
    <measure number="1"><note/></measure>
    <measure number="3"><print new-page="yes" page-number="9"/><note/></measure>
  </part>
  <part id="P3">
    <measure number="1"><note/></measure>
  </part>
</score-partwise>
)";

// Every field the score level writes is present, so saving the score level changes nothing.
// CR LF line ends, a document type, a comment and empty elements must survive byte for byte.
const QByteArray kComplete
    = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
      "<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 3.1 Partwise//EN\" "
      "\"http://www.musicxml.org/dtds/partwise.dtd\">\r\n"
      "<score-partwise version=\"3.1\">\r\n"
      "  <work><work-title>Song</work-title></work>\r\n"
      "  <movement-title>One</movement-title>\r\n"
      "  <identification>\r\n"
      "    <creator type=\"composer\">C</creator>\r\n"
      "    <creator type=\"arranger\">A</creator>\r\n"
      "    <creator type=\"lyricist\">L</creator>\r\n"
      "    <rights>R</rights>\r\n"
      "  </identification>\r\n"
      "  <!-- layout -->\r\n"
      "  <part-list><score-part id=\"P1\" print-part=\"yes\"><part-name>Voice</part-name>"
      "</score-part></part-list>\r\n"
      "  <part id=\"P1\">\r\n"
      "    <measure number=\"1\"><forward/><note default-x=\"1\"><rest/></note></measure>\r\n"
      "  </part>\r\n"
      "</score-partwise>\r\n";

const QByteArray kTimewise = R"(<?xml version="1.0" encoding="UTF-8"?>
<score-timewise><part-list><score-part id="P1"><part-name>X</part-name></score-part></part-list></score-timewise>
)";

// Names of the element children of the node at `path`, in order.
QStringList ChildNames(const QByteArray &xml, const char *path)
{
    pugi::xml_document doc;
    doc.load_buffer(xml.constData(), size_t(xml.size()));
    QStringList names;
    for (pugi::xml_node child : doc.first_element_by_path(path).children()) {
        if (child.type() == pugi::node_element) {
            QString name = QString::fromUtf8(child.name());
            if (const char *type = child.attribute("type").value(); *type) {
                name += QLatin1Char(':') + QString::fromUtf8(type);
            }
            names.append(name);
        }
    }
    return names;
}

QStringList PagingOf(const TPartInfo &part)
{
    QStringList list;
    for (const TPagingMeasure &entry : part.PagingMeasures) {
        list.append(entry.MeasureNumber + QLatin1Char('=') + QString::number(entry.PageNumber));
    }
    return list;
}

TEST(ScoreInfo, ListsPartsWithTheirPrintFlagAndUnnamedOnce)
{
    TScoreInfo info;
    info.LoadXML(kScore);
    ASSERT_EQ(info.PartNames.size(), 3);
    EXPECT_EQ(info.PartNames[0].Caption(), "P1: Piano");
    EXPECT_TRUE(info.PartNames[0].Print);
    EXPECT_EQ(info.PartNames[1].Caption(), "P2: Unnamed");
    EXPECT_FALSE(info.PartNames[1].Print);
    EXPECT_EQ(info.PartNames[2].Caption(), "P3: Unnamed");
    EXPECT_EQ(info.Composer, "Ann");
    EXPECT_EQ(info.Lyricist, "Bo"); // a poet is the lyricist

    info.LoadXML(kComplete);
    EXPECT_EQ(info.Composer, "C");
    EXPECT_EQ(info.Title, "Song");
    ASSERT_EQ(info.PartNames.size(), 1);
}

TEST(ScoreInfo, SavingUpdatesThePoetAndInsertsMissingElementsInSchemaOrder)
{
    TScoreInfo info;
    info.LoadXML(kScore);
    info.Title = QStringLiteral("T");
    info.Lyricist = QStringLiteral("Cy");
    QByteArray out;
    ASSERT_TRUE(info.SaveXML(kScore, {"yes", "yes", "no"}, out)) << info.Error().toStdString();
    EXPECT_EQ(ChildNames(out, "score-partwise"),
              QStringList({"work", "movement-title", "identification", "part-list", "part", "part",
                           "part"}));
    EXPECT_EQ(ChildNames(out, "score-partwise/identification"),
              QStringList(
                  {"creator:composer", "creator:poet", "creator:arranger", "rights", "encoding"}));
    info.LoadXML(out);
    EXPECT_EQ(info.Title, "T");
    EXPECT_EQ(info.Lyricist, "Cy");
    EXPECT_TRUE(info.PartNames[1].Print);
    EXPECT_FALSE(info.PartNames[2].Print);
}

TEST(ScoreInfo, ScoreWithoutIdentificationGetsItWithItsFourChildren)
{
    const QByteArray bare = "<score-partwise><part-list/></score-partwise>";
    TScoreInfo info;
    info.LoadXML(bare);
    info.Composer = QStringLiteral("C");
    QByteArray out;
    ASSERT_TRUE(info.SaveXML(bare, {}, out));
    EXPECT_EQ(ChildNames(out, "score-partwise"),
              QStringList({"work", "movement-title", "identification", "part-list"}));
    EXPECT_EQ(ChildNames(out, "score-partwise/identification"),
              QStringList({"creator:composer", "creator:arranger", "creator:lyricist", "rights"}));
}

TEST(ScoreInfo, UntouchedNodesStayByteForByte)
{
    TScoreInfo info;
    info.LoadXML(kComplete);
    QByteArray out;
    ASSERT_TRUE(info.SaveXML(kComplete, {"yes"}, out));
    EXPECT_EQ(out, kComplete);

    TPartInfo part;
    part.LoadXML(QString::fromUtf8(kComplete), QStringLiteral("P1"));
    ASSERT_TRUE(part.SaveXML(QString::fromUtf8(kComplete), out));
    EXPECT_EQ(out, kComplete);
}

TEST(ScoreInfo, TimewiseScoreComesBackUnchangedAndBrokenXmlFails)
{
    TScoreInfo info;
    info.LoadXML(kTimewise);
    EXPECT_TRUE(info.PartNames.isEmpty());
    QByteArray out;
    ASSERT_TRUE(info.SaveXML(kTimewise, {"no"}, out));
    EXPECT_EQ(out, kTimewise);

    TPartInfo part;
    part.LoadXML(QString::fromUtf8(kTimewise), QStringLiteral("P1"));
    EXPECT_EQ(part.PartID, QString());
    ASSERT_TRUE(part.SaveXML(QString::fromUtf8(kTimewise), out));
    EXPECT_EQ(out, kTimewise);

    out = "kept";
    EXPECT_FALSE(info.SaveXML("<score-partwise><work>", {}, out));
    EXPECT_FALSE(info.Error().isEmpty());
    EXPECT_EQ(out, "kept");
}

TEST(PartInfo, ReadsStavesClefsAndHiddenStaves)
{
    TPartInfo part;
    part.LoadXML(QString::fromUtf8(kScore), QStringLiteral("P1"));
    EXPECT_EQ(part.PartName, "Piano");
    QStringList staves;
    for (const TStaffInfo &staff : part.Staffs) {
        staves.append(staff.StaffName + (staff.Visible ? "" : " (hidden)"));
    }
    EXPECT_EQ(staves, QStringList({"Measure 1: Staff 1, Clef G", "Measure 1: Staff 2, Clef F",
                                   "Measure X1: Staff 1", "Measure X1: Staff 2 (hidden)"}));
}

TEST(PartInfo, HiddenStavesGetNoBrailleStaffName)
{
    TPartInfo part;
    part.LoadXML(QString::fromUtf8(kScore), QStringLiteral("P1"));
    for (TStaffInfo &staff : part.Staffs) {
        staff.BrailleName = QStringLiteral("⠎");
        staff.Interval = QStringLiteral("up");
        staff.MultiNaming = QStringLiteral("auto");
    }
    QByteArray out;
    ASSERT_TRUE(part.SaveXML(QString::fromUtf8(kScore), out));
    EXPECT_EQ(out.count("<braille-staff-name"), 3);
    EXPECT_EQ(ChildNames(out, "score-partwise/part/measure/attributes").last(),
              "braille-staff-name");

    part.LoadXML(QString::fromUtf8(out), QStringLiteral("P1"));
    EXPECT_EQ(part.Staffs.Items(0).BrailleName, "⠎");
    EXPECT_EQ(part.Staffs.Items(0).Interval, "up");
    EXPECT_EQ(part.Staffs.Items(0).MultiNaming, "auto");
}

TEST(PartInfo, EmptyStaffDetailsWithoutPrintObjectLeavesTheStaffVisible)
{
    const QString xml = QStringLiteral(
        R"(<score-partwise><part-list><score-part id="P1"/></part-list><part id="P1">
<measure number="1"><attributes><staves>2</staves></attributes></measure>
<measure number="2"><attributes><staff-details number="2"/></attributes></measure>
</part></score-partwise>)");
    TPartInfo part;
    part.LoadXML(xml, QStringLiteral("P1"));
    ASSERT_EQ(part.Staffs.Count(), 4);
    for (const TStaffInfo &staff : part.Staffs) {
        EXPECT_TRUE(staff.Visible) << staff.StaffName.toStdString();
    }
}

TEST(PartInfo, LyricLinesKeepTheirOrderAndAreWrittenInIt)
{
    TPartInfo part;
    part.LoadXML(QString::fromUtf8(kScore), QStringLiteral("P1"));
    ASSERT_EQ(part.Lyrics.Count(), 2);
    EXPECT_EQ(part.Lyrics.Items(0).LyricNumber, "2");
    EXPECT_EQ(part.Lyrics.Items(0).BrailleTable, "de-g1.ctb");
    EXPECT_EQ(part.Lyrics.Items(1).LyricNumber, "1"); // a lyric without number is line 1
    EXPECT_EQ(part.Lyrics.Items(1).BrailleTable, "");

    part.Lyrics.Items(1).BrailleTable = QStringLiteral("en-us-g2.ctb");
    QByteArray out;
    ASSERT_TRUE(part.SaveXML(QString::fromUtf8(kScore), out));
    EXPECT_EQ(out.count("<lyric-braille-table"), 2);
    EXPECT_LT(out.indexOf("number=\"2\">de-g1.ctb"), out.indexOf("number=\"1\">en-us-g2.ctb"));
}

TEST(PartInfo, NewPagesComeFromTheRequestedPartOnly)
{
    TPartInfo part;
    part.LoadXML(QString::fromUtf8(kScore), QStringLiteral("P1"));
    EXPECT_EQ(PagingOf(part), QStringList({"1=0", "X1=4", "3=0"}));
    part.LoadXML(QString::fromUtf8(kScore), QStringLiteral("P2"));
    EXPECT_EQ(PagingOf(part), QStringList({"1=0", "3=9"}));
    EXPECT_EQ(part.PartName, "Unnamed");
    EXPECT_FALSE(part.PrintPart);
}

TEST(PartInfo, SavingTwiceEqualsSavingOnce)
{
    TPartInfo part;
    part.LoadXML(QString::fromUtf8(kScore), QStringLiteral("P1"));
    part.PagingMeasures.Items(0).PageNumber = 2;
    part.PagingMeasures.Items(2).PageNumber = 7;
    part.BrailleName = QStringLiteral("⠏");
    part.PartAbbr = QStringLiteral("Pno.");
    part.Instruments.Items(0).BrailleName = QStringLiteral("⠋");
    QByteArray once;
    ASSERT_TRUE(part.SaveXML(QString::fromUtf8(kScore), once));
    QByteArray twice;
    ASSERT_TRUE(part.SaveXML(QString::fromUtf8(once), twice));
    EXPECT_EQ(twice, once);

    EXPECT_EQ(ChildNames(once, "score-partwise/part-list/score-part"),
              QStringList({"part-name", "part-abbreviation", "braille-part-name",
                           "lyric-braille-table", "lyric-braille-table"}));
    part.LoadXML(QString::fromUtf8(once), QStringLiteral("P1"));
    EXPECT_EQ(PagingOf(part), QStringList({"1=2", "X1=4", "3=7"}));
    ASSERT_EQ(part.Instruments.Count(), 1);
    EXPECT_EQ(part.Instruments.Items(0).MeasureNumber, "X1");
    EXPECT_EQ(part.Instruments.Items(0).Info, "Flute");
    EXPECT_EQ(part.Instruments.Items(0).BrailleName, "⠋");
    // The second part's page is untouched.
    part.LoadXML(QString::fromUtf8(once), QStringLiteral("P2"));
    EXPECT_EQ(PagingOf(part), QStringList({"1=0", "3=9"}));
}

TEST(PartInfo, NumbersThatAreNoIntegersDoNotStopTheReading)
{
    const QString xml = QStringLiteral(
        R"(<score-partwise><part-list><score-part id="P1"><part-name>V</part-name>
<instrument-type>Vocal</instrument-type></score-part></part-list><part id="P1">
<measure number="2a"><attributes><staves>x</staves></attributes>
<print><staff-layout number="q"><staff-distance>wide</staff-distance></staff-layout></print>
<note><lyric number="verse"><text>a</text></lyric></note></measure>
<measure><print new-page="yes" page-number="two"/></measure>
<measure number="5"><print new-page="YES" page-number="6"/></measure>
</part></score-partwise>)");
    TPartInfo part;
    part.LoadXML(xml, QStringLiteral("P1"));
    EXPECT_EQ(part.Error(), QString());
    EXPECT_EQ(part.InstrumentType, "Vocal");
    ASSERT_EQ(part.Staffs.Count(), 1);
    EXPECT_EQ(part.Staffs.Items(0).StaffName, "Measure 2a: Staff 1");
    EXPECT_TRUE(part.Staffs.Items(0).Visible);
    ASSERT_EQ(part.Lyrics.Count(), 1);
    EXPECT_EQ(part.Lyrics.Items(0).LyricNumber, "verse");
    EXPECT_EQ(PagingOf(part), QStringList({"2a=0", "=0", "5=6"}));
}

TEST(StaffInfos, SortByMeasureThenStaffWhateverTheStaffCount)
{
    TStaffInfos staves;
    const QList<QPair<int, int>> entries{{1, 12}, {0, 3}, {1, 2}, {0, 11}};
    for (const auto &[measure, staff] : entries) {
        TStaffInfo &entry = staves.Add();
        entry.MeasureIndex = measure;
        entry.StaffNumber = staff;
    }
    staves.Sort();
    QList<int> order;
    for (const TStaffInfo &entry : staves) {
        order.append(entry.MeasureIndex * 100 + entry.StaffNumber);
    }
    EXPECT_EQ(order, QList<int>({3, 11, 102, 112}));
}

struct RepairCase
{
    const char *name;
    QString text;
    QString expected;
};

class RepairUTF8TextTest : public testing::TestWithParam<RepairCase>
{
};

TEST_P(RepairUTF8TextTest, RepairsOnlyUtf8ReadAsAnsi)
{
    EXPECT_EQ(RepairUTF8Text(GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RepairUTF8TextTest,
    testing::Values(RepairCase{"utf8ReadAsAnsi", QString::fromUtf8("GrÃ¼ÃŸe"), "Grüße"},
                    RepairCase{"euroSignFromCp1252", QString::fromUtf8("â‚¬"), "€"},
                    RepairCase{"plainAscii", "plain", "plain"},
                    RepairCase{"realAnsiText", QString::fromUtf8("Müller"), "Müller"},
                    RepairCase{"notInTheCodePage", QString::fromUtf8("Ã¼Ω"), "Ã¼Ω"}),
    [](const auto &info) { return std::string(info.param.name); });

struct PartsTextCase
{
    const char *name;
    QList<bool> ticks;
    QString text;
};

class SelectedPartsTextTest : public testing::TestWithParam<PartsTextCase>
{
};

TEST_P(SelectedPartsTextTest, TicksAndRangesMatch)
{
    const PartsTextCase &c = GetParam();
    EXPECT_EQ(GetSelectedPartsText(c.ticks), c.text);
    EXPECT_EQ(SetSelectedPartsText(c.text, int(c.ticks.size())), c.ticks);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, SelectedPartsTextTest,
    testing::Values(PartsTextCase{"runsAndSingles",
                                  {true, true, true, false, true, false, true, true},
                                  "1-3,5,7-8"},
                    PartsTextCase{"onePartTicked", {true}, "1-1"},
                    PartsTextCase{"lastOfFive", {false, false, false, false, true}, "5-5"},
                    PartsTextCase{"pairInTheMiddle", {false, true, true, false}, "2-3"},
                    PartsTextCase{"noneTicked", {false, false}, ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SelectedPartsText, TypedRangesAreForgiving)
{
    using Ticks = QList<bool>;
    EXPECT_EQ(SetSelectedPartsText(QStringLiteral("3-1"), 4), Ticks({true, true, true, false}));
    EXPECT_EQ(SetSelectedPartsText(QStringLiteral("0,9"), 4), Ticks({false, false, false, false}));
    EXPECT_EQ(SetSelectedPartsText(QStringLiteral(",,2-,4"), 4), Ticks({false, true, false, true}));
    EXPECT_EQ(SetSelectedPartsText(QStringLiteral("0-2"), 3), Ticks({true, true, false}));
}

} // namespace
