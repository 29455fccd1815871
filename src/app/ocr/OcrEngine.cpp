#include "app/ocr/OcrEngine.h"

#include "options/OptionsGeneral.h"
#include "platform/os/TextFill.h"
#include "settings/RVALocalize.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <omp.h>
#include <tesseract/baseapi.h>

struct TOcrEngine::TApi
{
    tesseract::TessBaseAPI Api;
};

namespace {

// The code of a language name, whatever the case of the name.
QString CodeOfName(const QString &name)
{
    const QString exact = OcrLanguageCode(name);
    if (!exact.isEmpty()) {
        return exact;
    }
    // Names are stored as the list shows them; a name typed into an old settings file may
    // differ in case only.
    const QString title = name.left(1).toUpper() + name.mid(1).toLower();
    return OcrLanguageCode(title);
}

bool HoldsAll(const QString &folder, const QStringList &codes)
{
    for (const QString &code : codes) {
        if (!QFileInfo::exists(QDir(folder).filePath(code + QStringLiteral(".traineddata")))) {
            return false;
        }
    }
    return !codes.isEmpty();
}

} // namespace

QString TOcrEngine::SystemDataPath()
{
    for (const char *path : {"/usr/share/tesseract-ocr/5/tessdata",
                             "/usr/share/tesseract-ocr/4.00/tessdata", "/usr/share/tessdata"}) {
        if (QFileInfo(QLatin1String(path)).isDir()) {
            return QLatin1String(path);
        }
    }
    return QString();
}

TOcrEngine::TOcrEngine(const QStringList &languages, const QString &dataFolder)
    : fApi(std::make_unique<TApi>())
{
    // Tesseract's OpenMP threads wait by spinning, which makes a page many times slower
    // when the cores are busy with other work: this thread's pages run on one thread.
    omp_set_num_threads(1);
    QStringList codes;
    for (const QString &name : languages) {
        QString plain = name;
        plain.remove(QLatin1Char('&'));
        const QString code = CodeOfName(plain);
        if (code.isEmpty()) {
            fError = FillText(GetLocalizedText(QStringLiteral("tvam_ocr_NoLanguage"),
                                               QStringLiteral("The OCR language %s is not known.")),
                              {plain});
            return;
        }
        codes << code;
    }
    if (codes.isEmpty()) {
        fError = GetLocalizedText(QStringLiteral("tvam_ocr_NoLanguages"),
                                  QStringLiteral("No OCR language is selected."));
        return;
    }
    fCodes = codes.join(QLatin1Char('+'));
    const QString own = QDir(dataFolder).filePath(QStringLiteral("OCR"));
    const QString path = HoldsAll(own, codes) ? own : SystemDataPath();
    if (!HoldsAll(path, codes)) {
        fError = FillText(GetLocalizedText(QStringLiteral("tvam_ocr_MissingLanguage"),
                                           QStringLiteral("The OCR language data %s is not "
                                                          "installed.")),
                          {fCodes});
        return;
    }
    const QByteArray pathBytes = QFile::encodeName(path);
    const QByteArray codeBytes = fCodes.toLatin1();
    // The default engine and automatic page segmentation.
    if (fApi->Api.Init(pathBytes.constData(), codeBytes.constData(), tesseract::OEM_DEFAULT) != 0) {
        fError = FillText(GetLocalizedText(QStringLiteral("tvam_ocr_MissingLanguage"),
                                           QStringLiteral("The OCR language data %s is not "
                                                          "installed.")),
                          {fCodes});
        return;
    }
    fApi->Api.SetPageSegMode(tesseract::PSM_AUTO);
    fReady = true;
}

TOcrEngine::~TOcrEngine()
{
    if (fReady) {
        fApi->Api.End();
    }
}

QString TOcrEngine::Recognize(const QImage &image, const QRect &area, int &confidence)
{
    confidence = 0;
    if (!fReady || image.isNull()) {
        return QString();
    }
    QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    if (!area.isEmpty()) {
        const QRect rect = area.intersected(gray.rect());
        if (rect.isEmpty()) {
            return QString();
        }
        // The engine's own rectangle reads a line of a page as garbage; a copy of the part,
        // framed in white, reads as a page of its own.
        constexpr int kFrame = 16;
        QImage part(rect.size() + QSize(2 * kFrame, 2 * kFrame), QImage::Format_Grayscale8);
        part.fill(255);
        QPainter painter(&part);
        painter.drawImage(QPoint(kFrame, kFrame), gray, rect);
        painter.end();
        gray = part;
    }
    fApi->Api.SetImage(gray.constBits(), gray.width(), gray.height(), 1, int(gray.bytesPerLine()));
    fApi->Api.SetSourceResolution(300);
    std::unique_ptr<char[]> text(fApi->Api.GetUTF8Text());
    confidence = fApi->Api.MeanTextConf();
    fApi->Api.Clear();
    return text ? QString::fromUtf8(text.get()) : QString();
}
