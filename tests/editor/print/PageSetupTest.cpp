#include "editor/print/PageSetup.h"

#include "editor/print/DlgPageSetup.h"
#include "editor/tabs/TabEditor.h"
#include "platform/richview/model/RVDocument.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QRadioButton>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

struct NameCase
{
    const char *name;
    QString enumName;
    QString expected;
    friend void PrintTo(const NameCase &c, std::ostream *os) { *os << c.name; }
};

class PageSetupFormatNames : public testing::TestWithParam<NameCase>
{
};

TEST_P(PageSetupFormatNames, DropThePrefixAndSpaceTheWords)
{
    EXPECT_EQ(PageFormatName(GetParam().enumName), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, PageSetupFormatNames,
    testing::Values(NameCase{"a4", "srvfmA4", "A4"}, NameCase{"leadingDigit", "srvfm4A0", "4 A0"},
                    NameCase{"underscoreAndDigits", "srvfmIndexCard3_5", "Index Card3 5"},
                    NameCase{"capitalsStayTogether", "srvfmUSBusinessCard", "USBusiness Card"},
                    NameCase{"underscore", "srvfmANSI_A", "ANSI A"},
                    NameCase{"archE1", "srvfmArch_E1", "Arch E1"},
                    NameCase{"custom", "srvfmCustom", "Custom"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PageSetupFormats, TheGroupsStartAtTheirNumbers)
{
    const std::pair<int, const char *> starts[]
        = {{0, "Custom"},   {1, "4 A0"},     {2, "2 A0"},    {3, "A0"},     {13, "A10"},
           {14, "B0"},      {25, "C0"},      {36, "Letter"}, {37, "Legal"}, {56, "Index Card3 5"},
           {61, "Emperor"}, {80, "PA0"},     {91, "F4"},     {93, "JISB0"}, {106, "ANSI A"},
           {111, "Arch A"}, {116, "Arch E1"}};
    for (const auto &[format, name] : starts) {
        EXPECT_EQ(PageFormatName(format), QString(name)) << format;
    }
    EXPECT_EQ(PageFormatName(117), QString());
    EXPECT_TRUE(PageFormatSize(kPageFormatCustom).isEmpty());
    EXPECT_NEAR(PageFormatSize(kPageFormatA4).width(), 210, 0.5);
    EXPECT_NEAR(PageFormatSize(kPageFormatA4).height(), 297, 0.5);
    // Every size is given portrait, and no format but Custom lacks one.
    for (int format = 1; format < kPageFormatCount; ++format) {
        const QSizeF size = PageFormatSize(format);
        EXPECT_FALSE(size.isEmpty()) << format;
        EXPECT_LE(size.width(), size.height()) << format;
    }
}

TEST(PageSetupFormats, ThePageKeepsEveryFormatAndOlderCustomSizesTellTheirs)
{
    TRVPageProperties page;
    SetPageFormat(page, 19); // B5
    EXPECT_EQ(int(page.PaperFormat), 19);
    EXPECT_EQ(PageFormatOf(page), 19);
    page.PaperFormat = rvpfCustom; // as documents from before the full table kept B5
    EXPECT_EQ(PageFormatOf(page), 19);
    SetPageFormat(page, kPageFormatLetter);
    EXPECT_EQ(page.PaperFormat, rvpfLetter);
    EXPECT_EQ(PageFormatOf(page), kPageFormatLetter);
    page.PaperFormat = rvpfCustom;
    page.PageWidth = 123;
    page.PageHeight = 234;
    EXPECT_EQ(PageFormatOf(page), kPageFormatCustom);
}

TEST(PageSetupUnits, NinetySixPixelsAreAnInchOf25Point40Millimetres)
{
    const double shown = ConvertUnits(96, rvuPixels, rvuMillimeters, 96);
    EXPECT_EQ(QString::number(shown, 'f', PageSpinSettings(rvuMillimeters).Decimals),
              QString("25.40"));
    EXPECT_DOUBLE_EQ(ConvertUnits(shown, rvuMillimeters, rvuPixels, 96), 96);
    EXPECT_DOUBLE_EQ(ConvertUnits(1, rvuInches, rvuPoints, 96), 72);
    EXPECT_EQ(PageSpinSettings(rvuPixels).Decimals, 0);
    EXPECT_EQ(PageSpinSettings(rvuInches).Maximum, 22);
}

// The add menu as "name" lines, "-" for a separator and "|name" for a new column.
QStringList MenuLines(const QSet<int> &offered)
{
    QStringList lines;
    for (const TPageFormatMenuEntry &entry : PageFormatMenuEntries(offered)) {
        lines.append(entry.Format < 0 ? QStringLiteral("-")
                                      : (entry.NewColumn ? QStringLiteral("|") : QString())
                                            + PageFormatName(entry.Format));
    }
    return lines;
}

TEST(PageSetupAddMenu, GroupsBySeparatorsOrColumnsAndOffersNeitherCustomNorWhatIsListed)
{
    const QSet<int> offered{kPageFormatA4, kPageFormatA5, kPageFormatLetter, kPageFormatLegal};
    const QStringList lines = MenuLines(offered);
    EXPECT_EQ(lines.mid(0, 4), (QStringList{"4 A0", "2 A0", "-", "A0"}));
    EXPECT_FALSE(lines.contains("Custom"));
    EXPECT_FALSE(lines.contains("A4"));
    EXPECT_TRUE(lines.contains("|C0"));
    EXPECT_EQ(lines.at(lines.indexOf("Ledger") - 1), QString("Tabloid"));
    EXPECT_EQ(lines.at(lines.indexOf("Tabloid") - 1), QString("-")) << "Letter group, Letter gone";
    EXPECT_TRUE(lines.contains("|Index Card3 5"));

    // With C0 listed, C1 opens its group after a separator line, not in a new column.
    QSet<int> withC0 = offered;
    withC0.insert(25);
    const QStringList c0 = MenuLines(withC0);
    const qsizetype c1 = c0.indexOf("C1");
    ASSERT_GT(c1, 0);
    EXPECT_EQ(c0.at(c1 - 1), QString("-"));
    EXPECT_EQ(c0.count("-") + c0.filter("|").size(), lines.count("-") + lines.filter("|").size());
}

TEST(PageSetupValues, AFieldWithoutAValueIsNotWritten)
{
    TRVPageProperties page;
    page.LeftMargin = 20;
    page.TopMargin = 15;
    TPageSetupValues values = PageSetupValuesOf(page, rvuCentimeters, 96);
    EXPECT_DOUBLE_EQ(*values.Left, 2.0);
    values.Left.reset();
    values.Top = 3.0;
    values.Format = 19;
    values.Landscape = true;
    const TRVPageProperties result = ApplyPageSetupValues(page, values, rvuCentimeters, 96);
    EXPECT_DOUBLE_EQ(result.LeftMargin, 20);
    EXPECT_DOUBLE_EQ(result.TopMargin, 30);
    EXPECT_TRUE(result.Landscape);
    EXPECT_EQ(PageFormatOf(result), 19);
}

TEST(PageSetupDialog, OffersTheDocumentsCustomFormatAndAppliesInOneUndoStep)
{
    TSRichViewEditor editor;
    editor.Document()->Body().AddText("text", 0);
    TRVPageProperties page = editor.Document()->PageProperties();
    page.PaperFormat = rvpfCustom;
    page.PageWidth = 123;
    page.PageHeight = 234;
    editor.Document()->PageProperties() = page;
    editor.Format();

    TfrmPageSetup dialog;
    dialog.Init(&editor, {kPageFormatA4, kPageFormatA5, kPageFormatLetter, kPageFormatLegal});
    auto *sizes = dialog.findChild<QComboBox *>("cboSize");
    ASSERT_NE(sizes, nullptr);
    QStringList names;
    for (int i = 0; i < sizes->count(); ++i) {
        names.append(sizes->itemText(i));
    }
    EXPECT_EQ(names, (QStringList{"Custom", "A4", "A5", "Letter", "Legal"}));
    EXPECT_EQ(sizes->currentText(), QString("Custom"));

    // B5 from the add menu joins the list and is not offered again.
    dialog.mnuAddPopup();
    const auto menuHas = [&](const QString &name) {
        for (QAction *action : dialog.AddMenu()->actions()) {
            if (action->text() == name) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(menuHas("B5"));
    dialog.FormatMenuItemClick(19);
    EXPECT_EQ(sizes->currentText(), QString("B5"));
    dialog.mnuAddPopup();
    EXPECT_FALSE(menuHas("B5"));

    dialog.findChild<QRadioButton *>("radLandscape")->setChecked(true);
    dialog.findChild<QDoubleSpinBox *>("spnLeft")->setValue(30);
    const TRVPageProperties before = editor.Document()->PageProperties();
    dialog.Apply(&editor);
    const TRVPageProperties after = editor.Document()->PageProperties();
    EXPECT_TRUE(after.Landscape);
    EXPECT_EQ(PageFormatOf(after), 19);
    EXPECT_NEAR(after.LeftMargin, 30, 0.01);
    editor.Document()->TextDocument(rvdpBody)->undo();
    EXPECT_EQ(editor.Document()->PageProperties(), before);
}

} // namespace
