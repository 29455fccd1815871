// Recognizing a scanned page through the OCR window's page step (page objects, HTML, then
// the engine over the page image) against the bare Tesseract call on the same image. Goal:
// at most 1.15 times the bare call.
#include "BenchRatio.h"
#include "app/ocr/OcrDocument.h"
#include "app/ocr/OcrEngine.h"

#include <QGuiApplication>
#include <QPainter>
#include <omp.h>
#include <tesseract/baseapi.h>

namespace {

// A page of twenty lines of text, as a scanner gives it at 300 dpi.
const QImage &ScannedPage()
{
    static const QImage page = [] {
        QImage image(2480, 3508, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setPixelSize(50);
        painter.setFont(font);
        painter.setPen(Qt::black);
        for (int line = 0; line < 20; ++line) {
            painter.drawText(
                200, 300 + 140 * line,
                QStringLiteral("Line %1 of the scanned page holds ordinary words.").arg(line + 1));
        }
        return image;
    }();
    return page;
}

void BM_RecognizePage(benchmark::State &state)
{
    TOcrDocument document;
    document.AddPicture(ScannedPage());
    TOcrEngine engine({QStringLiteral("English")}, QString());
    if (!engine.Ready()) {
        state.SkipWithError("no English OCR data");
        return;
    }
    for (auto _ : state) {
        double height = 0;
        const QList<TPageObject> objects = document.Objects(0, height);
        QString html = PageObjectsHtml(objects, height, 1, QString());
        int confidence = 0;
        if (html.isEmpty()) {
            html = engine.Recognize(document.Render(0, 300), QRect(), confidence);
        }
        benchmark::DoNotOptimize(html);
    }
}

void BM_TesseractPage(benchmark::State &state)
{
    tesseract::TessBaseAPI api;
    if (api.Init(TOcrEngine::SystemDataPath().toLocal8Bit().constData(), "eng",
                 tesseract::OEM_DEFAULT)
        != 0) {
        state.SkipWithError("no English OCR data");
        return;
    }
    api.SetPageSegMode(tesseract::PSM_AUTO);
    const QImage gray = ScannedPage().convertToFormat(QImage::Format_Grayscale8);
    for (auto _ : state) {
        api.SetImage(gray.constBits(), gray.width(), gray.height(), 1, int(gray.bytesPerLine()));
        api.SetSourceResolution(300);
        std::unique_ptr<char[]> text(api.GetUTF8Text());
        benchmark::DoNotOptimize(api.MeanTextConf());
        benchmark::DoNotOptimize(text.get());
        api.Clear();
    }
    api.End();
}

} // namespace

BENCHMARK(BM_RecognizePage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TesseractPage)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // Both sides on one thread, as the program runs its pages.
    omp_set_num_threads(1);
    RunWithRatios(&argc, argv, {{"BM_RecognizePage", "BM_TesseractPage", 1.15}});
    return 0;
}
