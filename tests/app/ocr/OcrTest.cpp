#include "app/ocr/DlgOCR.h"
#include "app/ocr/OcrEngine.h"
#include "app/ocr/OcrPage.h"
#include "app/ocr/Scanner.h"
#include "common/AltKeys.h"
#include "common/QtPrinters.h"
#include "platform/richview/formats/HtmlNesting.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPdfWriter>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// A page of black text on white, as a scanner gives it at 300 dpi.
QImage TextImage(const QStringList &lines)
{
    QImage image(1600, 200 + 120 * int(lines.size()), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(60);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (int i = 0; i < lines.size(); ++i) {
        painter.drawText(100, 150 + 120 * i, lines.at(i));
    }
    return image;
}

TPageObject TextObject(const char *text, double left, double bottom, double right, double top,
                       const char *font = "Helvetica", double size = 12)
{
    TPageObject object;
    object.Kind = TPageObject::tkText;
    object.Text = QString::fromUtf8(text);
    object.Left = left;
    object.Bottom = bottom;
    object.Right = right;
    object.Top = top;
    object.FontName = QLatin1String(font);
    object.FontSize = size;
    return object;
}

} // namespace

struct RangeCase
{
    const char *name;
    const char *text;
    QList<int> pages;
};

class PageRanges : public testing::TestWithParam<RangeCase>
{
};

TEST_P(PageRanges, ListThePagesInOrder)
{
    EXPECT_EQ(ParsePageRange(QLatin1String(GetParam().text)), GetParam().pages);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PageRanges,
    testing::Values(RangeCase{"OnePage", "3", {3}}, RangeCase{"TwoPages", "2,5", {2, 5}},
                    RangeCase{"Range", "3-6", {3, 4, 5, 6}},
                    RangeCase{"ReversedRange", "6-3", {3, 4, 5, 6}},
                    RangeCase{"OpenEnd", "4-", {4, 5}}, RangeCase{"LeadingDash", "-4", {3, 4}},
                    RangeCase{"DashOne", "-1", {1}}, RangeCase{"ZeroListsNothing", "0,2", {2}},
                    RangeCase{"BlanksSeparate", "2 5,,7", {2, 5, 7}},
                    RangeCase{"Repetitions", "2,2", {2, 2}},
                    RangeCase{"NotANumber", "a,3-b,4", {4}},
                    RangeCase{"BeyondInt", "99999999999", {}}, RangeCase{"Empty", "", {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(OcrPage, ReadingOrderIsTopDownThenLeftToRight)
{
    // Two lines; on each line the boxes overlap vertically, so left decides.
    QList<TPageObject> objects{
        TextObject("d", 300, 600, 350, 620), TextObject("b", 200, 700, 250, 720),
        TextObject("c", 100, 598, 150, 622), TextObject("a", 100, 702, 150, 718)};
    SortReadingOrder(objects);
    QString order;
    for (const TPageObject &object : objects) {
        order += object.Text;
    }
    EXPECT_EQ(order, QStringLiteral("abcd"));
}

TEST(OcrPage, HtmlOfTextObjectsHasLinesSpansAndEscapes)
{
    QTemporaryDir dir;
    TPageObject title = TextObject("Tom & <Jerry>", 72, 700, 300, 720, "ABCDEF+Name-Bold", 1);
    title.Bold = true;
    TPageObject red = TextObject("red", 72, 650, 100, 662, "Name", 12);
    red.Color = QColor(255, 0, 0);
    TPageObject plain = TextObject(" words", 100, 650, 160, 662, "Name", 12);
    TPageObject picture;
    picture.Kind = TPageObject::tkImage;
    picture.Picture = QImage(10, 5, QImage::Format_RGB32);
    picture.Picture.fill(Qt::blue);
    picture.Left = 72;
    picture.Right = 172;
    picture.Bottom = 500;
    picture.Top = 550;

    const QString html = PageObjectsHtml({plain, picture, title, red}, 792, 3, dir.path());
    const QString imageFile = dir.filePath(QStringLiteral("temp3-3.png"));
    EXPECT_EQ(html, QStringLiteral(
                        "<p><b><span style=\"font-family:Name;font-size:10pt;\">Tom &amp; "
                        "&lt;Jerry&gt;</span></b></p>\r\n"
                        "<p><span style=\"font-family:Name;font-size:12pt;color:RGB(255,0,0);\">"
                        "red</span><span style=\"font-family:Name;font-size:12pt;\"> "
                        "words</span></p>\r\n"
                        "<p><img src=\"%1\" width=\"100\" height=\"50\"/></p>\r\n")
                        .arg(imageFile));
    EXPECT_TRUE(QFile::exists(imageFile));
    EXPECT_EQ(PlainFontName(QStringLiteral("ABCDEF+Name-Bold")), QStringLiteral("Name"));
    EXPECT_EQ(PageObjectsHtml({}, 792, 1, dir.path()), QString());
}

TEST(OcrEngine, RecognizesAPageAt300Dpi)
{
    TOcrEngine engine({QStringLiteral("English")}, QStringLiteral("/nonexistent"));
    ASSERT_TRUE(engine.Ready()) << engine.Error().toStdString();
    EXPECT_EQ(engine.LanguageCodes(), QStringLiteral("eng"));
    const QImage page = TextImage(
        {QStringLiteral("The quick brown fox"), QStringLiteral("jumps over the lazy dog")});
    int confidence = 0;
    const QString all = engine.Recognize(page, QRect(), confidence);
    EXPECT_TRUE(all.contains(QStringLiteral("quick brown fox"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("lazy dog"))) << all.toStdString();
    EXPECT_GT(confidence, 50);
}

TEST(OcrEngine, ARectangleReadsOnlyWhatItHolds)
{
    TOcrEngine engine({QStringLiteral("English")}, QStringLiteral("/nonexistent"));
    ASSERT_TRUE(engine.Ready()) << engine.Error().toStdString();
    const QImage page = TextImage(
        {QStringLiteral("The quick brown fox"), QStringLiteral("jumps over the lazy dog")});
    int confidence = 0;
    // The second line's baseline is at 270 pixels, the first one's at 150.
    const QString second = engine.Recognize(page, QRect(0, 200, page.width(), 110), confidence);
    EXPECT_TRUE(second.contains(QStringLiteral("lazy dog"))) << second.toStdString();
    EXPECT_FALSE(second.contains(QStringLiteral("quick"))) << second.toStdString();
    EXPECT_GT(confidence, 50);
}

TEST(OcrEngine, AnUnknownOrMissingLanguageIsAnError)
{
    for (const char *language : {"Klingon", "Tibetan"}) {
        TOcrEngine engine({QLatin1String(language)}, QStringLiteral("/nonexistent"));
        EXPECT_FALSE(engine.Ready()) << language;
        EXPECT_FALSE(engine.Error().isEmpty()) << language;
        int confidence = 7;
        EXPECT_EQ(engine.Recognize(TextImage({QStringLiteral("x")}), QRect(), confidence),
                  QString());
        EXPECT_EQ(confidence, 0);
    }
}

namespace {

class OcrWindowTest : public testing::Test
{
protected:
    void SetUp() override
    {
        fHooks.OpenFiles = [this](const QString &, const QString &, bool) { return fFiles; };
        fHooks.Speak = [this](const QString &text) { fSpoken << text; };
        fHooks.ShowError = [this](const QString &text) { fErrors << text; };
        fHooks.Languages = [] {
            return QList<QPair<QString, bool>>{{QStringLiteral("English"), true}};
        };
        fHooks.Ask = [](const QString &) { return false; };
    }

    // A PDF of `pages` pages, each with a line of text in its text layer.
    QString MakePdf(int pages)
    {
        const QString file = fDir.filePath(QStringLiteral("made.pdf"));
        QPdfWriter writer(file);
        writer.setResolution(72);
        QPainter painter(&writer);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(14);
        painter.setFont(font);
        for (int page = 1; page <= pages; ++page) {
            if (page > 1) {
                writer.newPage();
            }
            painter.drawText(72, 100, QStringLiteral("Page %1 says hello & goodbye").arg(page));
        }
        painter.end();
        return file;
    }

    QTemporaryDir fDir;
    TOcrWindowHooks fHooks;
    QStringList fFiles;
    QStringList fSpoken;
    QStringList fErrors;
};

} // namespace

TEST_F(OcrWindowTest, APdfWithATextLayerIsReadWithoutTheEngine)
{
    fFiles = {MakePdf(3)};
    QString pictureFolder;
    {
        TfrmOCR window(QStringLiteral("/nonexistent"), nullptr, fHooks);
        window.OpenFiles(false);
        ASSERT_EQ(window.Document().PageCount(), 3);
        EXPECT_EQ(fSpoken.last(), QStringLiteral("3 pages"));
        // The result labels are empty until a page is read, but never nameless.
        EXPECT_EQ(window.lblConfidence->accessibleName(), QStringLiteral("Confidence"));
        EXPECT_EQ(window.lblOCRPage->accessibleName(), QStringLiteral("Recognized page"));
        window.edtPageRange->setText(QStringLiteral("2-"));
        window.Recognize(window.edtPageRange->text());
        EXPECT_EQ(window.Confidence(), 99);
        EXPECT_EQ(window.lblConfidence->accessibleName(), QStringLiteral("Confidence 99%"));
        EXPECT_EQ(window.lblOCRPage->accessibleName(), QStringLiteral("Page 3"));
        const QString text = window.trvPreview->toPlainText();
        EXPECT_FALSE(text.contains(QStringLiteral("Page 1 says"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Page 2 says hello & goodbye")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Page 3 says"))) << text.toStdString();
        EXPECT_TRUE(window.Action(QStringLiteral("actExitAndInsert"))->isEnabled());
        EXPECT_FALSE(window.lblConfidence->font().italic());

        window.Recognize(QStringLiteral("5"));
        EXPECT_EQ(fSpoken.last(), QStringLiteral("No text was recognized."));
        EXPECT_FALSE(window.Action(QStringLiteral("actExitAndInsert"))->isEnabled());
        pictureFolder = window.PictureFolder();
        ASSERT_TRUE(QDir(pictureFolder).exists());
    }
    EXPECT_FALSE(QDir(pictureFolder).exists());
    EXPECT_TRUE(fErrors.isEmpty()) << fErrors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(OcrWindowTest, AScannedPictureGoesToTheEngine)
{
    const QString picture = fDir.filePath(QStringLiteral("scan.png"));
    ASSERT_TRUE(TextImage({QStringLiteral("Scanned pages are read")}).save(picture));
    fFiles = {picture};
    TfrmOCR window(QStringLiteral("/nonexistent"), nullptr, fHooks);
    window.OpenFiles(true);
    window.Recognize(QStringLiteral("all"));
    EXPECT_GT(window.Confidence(), 50);
    EXPECT_LT(window.Confidence(), 99);
    EXPECT_TRUE(window.trvPreview->toPlainText().contains(QStringLiteral("Scanned pages")))
        << window.trvPreview->toPlainText().toStdString();
    // The page's rotation wraps: left from upright is three quarter turns with the clock.
    window.RotatePage(-1);
    EXPECT_EQ(window.Document().Rotation(0), 3);
}

TEST_F(OcrWindowTest, PagesMoveAndTheSavedPdfKeepsThemAll)
{
    fFiles = {MakePdf(2)};
    TfrmOCR window(QStringLiteral("/nonexistent"), nullptr, fHooks);
    window.OpenFiles(false);
    const QString picture = fDir.filePath(QStringLiteral("scan.png"));
    ASSERT_TRUE(TextImage({QStringLiteral("x")}).save(picture));
    fFiles = {picture};
    window.OpenFiles(true);
    ASSERT_EQ(window.Document().PageCount(), 3);
    window.GoToPage(3);
    window.MovePage(0);
    EXPECT_EQ(window.spnPageNo->value(), 1);
    window.RotatePage(1);

    const QString saved = fDir.filePath(QStringLiteral("saved.pdf"));
    fHooks.SaveFile = [&saved](const QString &) { return saved; };
    TfrmOCR reader(QStringLiteral("/nonexistent"), nullptr, fHooks);
    ASSERT_TRUE(window.Document().SaveAsPdf(saved)) << window.Document().Error().toStdString();
    fFiles = {saved};
    reader.OpenFiles(false);
    EXPECT_EQ(reader.Document().PageCount(), 3);
}

namespace {

// A scanner with the given devices; each scan gives one white sheet.
class TFakeScanner : public IScanner
{
public:
    explicit TFakeScanner(QStringList devices)
        : fDevices(std::move(devices))
    {}
    QStringList Devices() override { return fDevices; }
    bool Acquire(int device, QImage &image, QString &) override
    {
        Acquired << device;
        image = QImage(850, 1100, QImage::Format_Grayscale8);
        image.fill(Qt::white);
        return true;
    }
    QList<int> Acquired;

private:
    QStringList fDevices;
};

} // namespace

// HTML pasted into the preview goes through Qt's importer: nested too deep, it is refused with
// a message and the preview stays as it was; ordinary HTML comes in.
TEST_F(OcrWindowTest, ThePreviewRefusesPastedHtmlNestedTooDeep)
{
    TfrmOCR window(QStringLiteral("/nonexistent"), nullptr, fHooks);
    window.trvPreview->setPlainText(QStringLiteral("kept"));
    window.trvPreview->moveCursor(QTextCursor::End);
    auto *deep = new QMimeData;
    deep->setHtml(QStringLiteral("<div>").repeated(50000) + QStringLiteral("x"));
    QGuiApplication::clipboard()->setMimeData(deep);
    window.trvPreview->paste();
    EXPECT_EQ(window.trvPreview->toPlainText(), QStringLiteral("kept"));
    ASSERT_EQ(fErrors.size(), 1);
    EXPECT_TRUE(fErrors.first().contains(QString::number(kHtmlNestingLimit)))
        << fErrors.first().toStdString();

    auto *ordinary = new QMimeData;
    ordinary->setHtml(QStringLiteral("<b>bold</b><script>var s = '<i>';</script>"));
    QGuiApplication::clipboard()->setMimeData(ordinary);
    window.trvPreview->paste();
    EXPECT_EQ(window.trvPreview->toPlainText(), QStringLiteral("keptbold"));
    EXPECT_EQ(fErrors.size(), 1);
}

TEST_F(OcrWindowTest, ScanningWithoutAScannerSaysSoAndASheetBecomesAPage)
{
    {
        auto scanner = std::make_unique<TFakeScanner>(QStringList());
        TFakeScanner *fake = scanner.get();
        TfrmOCR window(QStringLiteral("/nonexistent"), std::move(scanner), fHooks);
        window.Action(QStringLiteral("actScanPages"))->trigger();
        EXPECT_EQ(fErrors,
                  QStringList{"No scanner was found. Check that it is connected and switched on."});
        EXPECT_TRUE(fake->Acquired.isEmpty());
        EXPECT_EQ(window.Document().PageCount(), 0);
    }
    fErrors.clear();
    auto scanner = std::make_unique<TFakeScanner>(QStringList{QStringLiteral("Flatbed")});
    TFakeScanner *fake = scanner.get();
    TfrmOCR window(QStringLiteral("/nonexistent"), std::move(scanner), fHooks);
    window.Action(QStringLiteral("actScanPages"))->trigger();
    EXPECT_TRUE(fErrors.isEmpty()) << fErrors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(fake->Acquired, QList<int>{0});
    EXPECT_EQ(window.Document().PageCount(), 1);
    EXPECT_EQ(fSpoken.last(), QStringLiteral("1 page"));
    window.Action(QStringLiteral("actScanPages"))->trigger();
    EXPECT_EQ(fSpoken.last(), QStringLiteral("2 pages"));
}

TEST_F(OcrWindowTest, EachAltKeyReachesOneMenuOrField)
{
    TfrmOCR window(QStringLiteral("/nonexistent"), nullptr, fHooks);
    EXPECT_EQ(AltKeyClashes(window), QStringList());
}
