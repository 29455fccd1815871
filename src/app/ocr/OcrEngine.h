#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <memory>

// Text recognition of page images through Tesseract: the languages by their names in the OCR
// language list, the data from the data folder's "OCR" folder when it holds every language,
// else the system's Tesseract data. Pages are taken as scanned at 300 dpi.
class TOcrEngine
{
public:
    // `languages`: names as the OCR language list gives them ("English"); `dataFolder`: the
    // program's data folder.
    TOcrEngine(const QStringList &languages, const QString &dataFolder);
    ~TOcrEngine();

    // False when no language is known or its data is missing; Error() then says which.
    bool Ready() const { return fReady; }
    const QString &Error() const { return fError; }
    // The Tesseract codes joined by "+" ("eng+deu").
    const QString &LanguageCodes() const { return fCodes; }

    // The text of `area` of the image (the whole image when `area` is empty), and its mean
    // word confidence 0..100 in `confidence`.
    QString Recognize(const QImage &image, const QRect &area, int &confidence);

    // Where Debian's packages put Tesseract's language data.
    static QString SystemDataPath();

private:
    struct TApi;
    std::unique_ptr<TApi> fApi;
    bool fReady = false;
    QString fError;
    QString fCodes;
};
