#pragma once

#include <QImage>
#include <QString>

class QIODevice;

// A Braille cell's six dots are the bits of a number 0 to 63: dot n is bit n - 1; dots 1 to 3
// are the left column from the top, dots 4 to 6 the right column.

// Pixels per dot position of a dot picture, by tactile resolution index (1.6, 2.0, 2.5 mm).
inline constexpr int GraphicResPixels[3] = {6, 7, 9};

// The Braille ASCII characters of QTG text, indexed by dot bits.
inline constexpr char16_t QtgBrailleChars[]
    = u" a1b'k2l@cif/msp\"e3h9o6r^djg>ntq,*5<-u8v.%[$+x!&;:4\\0z7(_?w}#y)=";
// The Braille ASCII of the dot-group conversions: QtgBrailleChars with ']' for dots 12456.
inline constexpr char16_t BrailleAsciiChars[]
    = u" a1b'k2l@cif/msp\"e3h9o6r^djg>ntq,*5<-u8v.%[$+x!&;:4\\0z7(_?w]#y)=";
static_assert(sizeof(QtgBrailleChars) / sizeof(char16_t) == 65);
static_assert(sizeof(BrailleAsciiChars) / sizeof(char16_t) == 65);

// Converts between the forms of a tactile graphic: the one-bit picture (one pixel per dot
// position, black = raised), the dot picture shown in documents (each dot position a block of
// PicRes x PicRes pixels with a small black disc) and QTG text (one character per cell,
// ".qtg" files). Made for a conversion or a few by its caller. Pictures it makes are one bit
// per pixel (QImage::Format_Mono: index 0 black, index 1 white).
class TQtgGraphic
{
public:
    int PicRes() const { return fPicRes; }
    void SetPicRes(int picRes) { fPicRes = picRes; }
    // QTG text in Unicode Braille instead of Braille ASCII; ".qtg" files are written without.
    bool Unicode() const { return fUnicode; }
    void SetUnicode(bool unicode) { fUnicode = unicode; }

    // Reads a picture (file or stream, from its start) and writes its QTG text into a file.
    // False with Error() set when the picture cannot be read or the file cannot be written.
    bool BitmapToQtg(const QString &bmpFileName, const QString &qtgFileName);
    bool BitmapToQtg(QIODevice &bmpStream, const QString &qtgFileName);
    QString BitmapToString(const QImage &bmp) const;

    // Reads a QTG file into a one-bit picture, one pixel per dot position; the file form
    // writes that picture into a picture file (format by its extension).
    bool QtgToBitmap(const QString &qtgFileName, QImage &bmp);
    bool QtgToBitmap(const QString &qtgFileName, const QString &bmpFileName);

    // In place; nothing happens when PicRes is below 2.
    void ZoomIn(QImage &bmp) const;  // one pixel per dot position to dot picture
    void ZoomOut(QImage &bmp) const; // dot picture back, sampling exactly black pixels
    void Zoom1X(QImage &bmp) const;  // as ZoomOut, sampling dark pixels, sizes rounded down

    const QString &Error() const { return fError; }
    int ErrorCode() const { return fErrorCode; } // 0 after a success

private:
    bool WriteQtg(const QImage &bmp, const QString &qtgFileName);
    void SetError(int code, const QString &key, const QString &defaultText,
                  const QString &fileName);

    int fPicRes = 5;
    bool fUnicode = false;
    QString fError;
    int fErrorCode = 0;
};

// The dot picture of a tactile graphic at tactile resolution index `graphicRes` (0 to 2, out
// of range clamped) from a black-and-white picture whose dark pixels are the raised dots.
QImage TactileDotPicture(const QImage &oneBit, int graphicRes);

// Dot groups ("1", "12", "0" for the empty cell; cells joined by "-") to Braille: Unicode
// Braille or BrailleAsciiChars. A group that matches no cell is skipped.
QString DotsToBraille(const QString &dots, bool unicode);

// Braille to dot groups joined by "-". Braille ASCII when the first character is below U+2800
// (an upper-case letter reads as its lower-case cell), else Unicode Braille. A character that
// stands for no six-dot cell is skipped.
QString BrailleToDots(const QString &braille);
