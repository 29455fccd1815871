#include "app/window/MainWindowLogic.h"

#include "app/window/ToolbarImages.h"
#include "common/QtPrinters.h"
#include "common/ScopedLocalizer.h"
#include "common/TestPaths.h"
#include "settings/AppOptions.h"

#include <QFile>
#include <QFont>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The value of one property of one name after all changes (later ones win).
std::optional<bool> StateOf(const QList<TMenuStateChange> &changes, const QString &name,
                            TMenuStateChange::TProperty property)
{
    std::optional<bool> value;
    for (const TMenuStateChange &change : changes) {
        if (change.Name == name && change.Property == property) {
            value = change.Value;
        }
    }
    return value;
}

struct KindCase
{
    const char *name;
    int docType;
    QString fileName;
    const char *item;
    TMenuStateChange::TProperty property;
    bool expected;
    friend void PrintTo(const KindCase &c, std::ostream *os) { *os << c.name; }
};

class MenuStateTest : public testing::TestWithParam<KindCase>
{
};

TEST_P(MenuStateTest, ShowsTheCommandsOfTheDocumentKind)
{
    const KindCase &c = GetParam();
    const auto changes = MenuStateForDocType(TEditorDocType(c.docType), true, c.fileName, 1);
    EXPECT_EQ(StateOf(changes, c.item, c.property), std::optional<bool>(c.expected));
}

using P = TMenuStateChange;
INSTANTIATE_TEST_SUITE_P(
    Kinds, MenuStateTest,
    testing::Values(
        KindCase{"noDocumentNoProperties", -1, {}, "mnuProperties", P::Enabled, false},
        KindCase{"noDocumentNoObjectsItem", -1, {}, "mnuMathMusicObjects", P::Visible, false},
        KindCase{"noDocumentNoTranslationBar", -1, {}, "txtTransBar", P::Visible, false},
        KindCase{"noDocumentNoTables", -1, {}, "mnuTransTables", P::Enabled, false},
        KindCase{"brailleRichShowsObjectsItem", 2, "a.tvb", "mnuMathMusicObjects", P::Visible,
                 true},
        KindCase{"printHidesObjectsItem", 0, "a.tvd", "mnuMathMusicObjects", P::Visible, false},
        KindCase{"plainPefHasProperties", 3, "a.pef", "mnuProperties", P::Enabled, true},
        KindCase{"plainBrfHasNoProperties", 3, "a.brf", "mnuProperties", P::Enabled, false},
        KindCase{"upperCasePefHasProperties", 3, "a.PEF", "mnuProperties", P::Enabled, true},
        KindCase{"viewCannotSaveAs", 4, "BRF", "mnuSaveAs", P::Enabled, false},
        KindCase{"viewHidesFormat", 4, "BRF", "mnuFormat", P::Visible, false},
        KindCase{"plainKeepsFormat", 3, "a.brf", "mnuFormat", P::Visible, true},
        KindCase{"plainHasNoStyles", 3, "a.brf", "cboStyles", P::Enabled, false},
        KindCase{"onlyRichBrailleViewsBrf", 0, "a.tvd", "mnuViewBRF", P::Enabled, false},
        KindCase{"richBrailleViewsBrf", 2, "a.tvb", "mnuViewBRL", P::Enabled, true},
        KindCase{"barFollowsItsTick", 1, "a.txt", "txtTransBar", P::Visible, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MainWindowLogic, TablesMenuListsTheUsedTablesWithTheirFlatIndex)
{
    TScopedLocalizer english;
    TBrailleTables tables;
    for (int l = 0; l < 2; ++l) {
        auto language = std::make_unique<TLouisLanguage>();
        language->Value
            = l == 0 ? QStringLiteral("tvam_tables_Thai") : QStringLiteral("tvam_tables_Welsh");
        for (int t = 0; t < 3; ++t) {
            auto table = std::make_unique<TLouisTable>();
            table->Name = QStringLiteral("tvam_tables_Grade1Uncontracted");
            table->Checked = l == 1 && t == 1;
            language->LouisTables.push_back(std::move(table));
        }
        tables.LouisLanguages.push_back(std::move(language));
    }
    const QList<TTableMenuItem> items = TranslationTableMenuItems(tables);
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0].Tag, kTagDefaultTranslation);
    EXPECT_EQ(items[1].Tag, kTagNoTranslation);
    EXPECT_TRUE(items[2].Separator);
    EXPECT_EQ(items[3].Tag, 4);
    EXPECT_EQ(items[3].Shortcut, QKeySequence("Alt+1"));
    EXPECT_EQ(items[3].Caption, QString("Welsh (Grade 1 (uncontracted))"));
}

TEST(MainWindowLogic, OnlyTheFirstNineTablesGetShortcuts)
{
    TScopedLocalizer english;
    TBrailleTables tables;
    auto language = std::make_unique<TLouisLanguage>();
    for (int t = 0; t < 11; ++t) {
        auto table = std::make_unique<TLouisTable>();
        table->Checked = true;
        language->LouisTables.push_back(std::move(table));
    }
    tables.LouisLanguages.push_back(std::move(language));
    const QList<TTableMenuItem> items = TranslationTableMenuItems(tables);
    ASSERT_EQ(items.size(), 14);
    EXPECT_EQ(items[11].Shortcut, QKeySequence("Alt+9"));
    EXPECT_TRUE(items[12].Shortcut.isEmpty());
    EXPECT_EQ(items[13].Tag, 10);
}

TEST(MainWindowLogic, GraphicWidthFollowsPaperAndResolution)
{
    EXPECT_EQ(GraphicMaxWidth(QStringLiteral("11.5x11"), 0), 183);
    EXPECT_EQ(GraphicMaxWidth(QString::fromUtf8("\u2013--"), 2), 244);
    EXPECT_EQ(GraphicMaxWidth(QStringLiteral("8.5x11"), 1), 108);
    EXPECT_EQ(GraphicMaxWidth(QString(), 2), 244); // no readable paper: the widest width
    int resolution = -1;
    EXPECT_EQ(GraphicMaxWidthFromProfile(QStringLiteral("/nowhere/Embossers.profile"), resolution),
              GraphicMaxWidth(QString(), 1));
    EXPECT_EQ(resolution, 1);
}

// Where the size of Braille pages comes from: the selected embosser profile whenever it
// gives one, from the first start on; the settings only without a readable profile.
struct PageSizeCase
{
    const char *name;
    const char *profileText; // null: no profile file
    QSize settings;
    QSize expected;
};

class BraillePageSizeSource : public testing::TestWithParam<PageSizeCase>
{
};

TEST_P(BraillePageSizeSource, FollowsTheSelectedProfile)
{
    const PageSizeCase &c = GetParam();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Embossers.profile"));
    if (c.profileText) {
        QFile shipped(ShippedDataPath(QStringLiteral("Embossers.profile")));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        QByteArray text = shipped.readAll();
        // The profile as the user left it: its cells and lines replaced.
        text.replace("<CPL value=\"34\"/>", QByteArray(c.profileText).split(',').at(0));
        text.replace("<LPP value=\"27\"/>", QByteArray(c.profileText).split(',').at(1));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
    }
    EXPECT_EQ(BraillePageSizeFromProfile(file, c.settings), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BraillePageSizeSource,
    testing::Values(
        // First start: the settings' 32 x 25 against the shipped profile's 34 x 27.
        PageSizeCase{"firstStartTakesTheShippedProfile", "<CPL value=\"34\"/>,<LPP value=\"27\"/>",
                     QSize(32, 25), QSize(34, 27)},
        // After the profile was changed in the options.
        PageSizeCase{"changedProfile", "<CPL value=\"40\"/>,<LPP value=\"30\"/>", QSize(34, 27),
                     QSize(40, 30)},
        // A profile without cells and lines of its own takes its paper's.
        PageSizeCase{"profileWithoutItsOwnSizeTakesItsPapers",
                     "<CPL value=\"0\"/>,<LPP value=\"0\"/>", QSize(32, 25), QSize(34, 27)},
        PageSizeCase{"noProfileFileKeepsTheSettings", nullptr, QSize(32, 25), QSize(32, 25)}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MainWindowLogic, TranslationBarHeightByMode)
{
    EXPECT_EQ(TranslationBarHeight(7), 90);
    EXPECT_EQ(TranslationBarHeight(3), 60);
    for (int mode : {1, 2, 4}) {
        EXPECT_EQ(TranslationBarHeight(mode), 30) << mode;
    }
}

TEST(MainWindowLogic, RecentFilesAreNumberedAndShortened)
{
    const QString longPath = QStringLiteral("/home/reader/") + QString(200, QLatin1Char('x'))
                             + QStringLiteral("/letter.tvd");
    const QStringList captions
        = RecentFileCaptions({QStringLiteral("/a.tvd"), longPath}, QFont(), 200);
    ASSERT_EQ(captions.size(), 2);
    EXPECT_EQ(captions[0], QString("1. /a.tvd"));
    EXPECT_TRUE(captions[1].startsWith("2. /home"));
    EXPECT_TRUE(captions[1].endsWith("letter.tvd"));
    EXPECT_LT(captions[1].size(), longPath.size());
}

TEST(ToolbarImages, EveryNamedImageHasANormalAndAGreyDisabledLook)
{
    for (int index = 0; index < kToolbarImageCount; ++index) {
        const QIcon icon = ToolbarIcon(index);
        if (ToolbarImageName(index).isEmpty()) {
            EXPECT_TRUE(icon.isNull()) << index;
            continue;
        }
        ASSERT_FALSE(icon.isNull()) << index;
        const QImage normal = icon.pixmap(16, QIcon::Normal).toImage();
        const QImage disabled = icon.pixmap(16, QIcon::Disabled).toImage();
        bool drawn = false;
        bool grey = true;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                drawn = drawn || qAlpha(normal.pixel(x, y)) > 0;
                const QRgb pixel = disabled.pixel(x, y);
                grey = grey && qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel);
            }
        }
        EXPECT_TRUE(drawn) << ToolbarImageName(index).toStdString();
        EXPECT_TRUE(grey) << ToolbarImageName(index).toStdString();
    }
    EXPECT_EQ(ToolbarImageName(tiSave), QString("save"));
    EXPECT_EQ(ToolbarImageName(tiMusicalNote), QString("MusicalNote"));
}

} // namespace
