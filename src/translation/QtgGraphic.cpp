#include "translation/QtgGraphic.h"

#include "platform/os/TextFill.h"
#include "settings/RVALocalize.h"
#include "translation/BitmapThreshold.h"

#include <QFile>
#include <QIODevice>
#include <QSaveFile>
#include <QStringConverter>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

enum {
    qtgCannotRead = 1,
    qtgCannotWrite = 2,
    qtgTooLarge = 3,
};

// A Braille graphic fills a page or a few: far larger ones are refused before a picture of
// their size is made (a picture of width 2 x cells and height 3 x lines).
constexpr qsizetype MaxQtgCells = 1000;
constexpr qsizetype MaxQtgLines = 1000;

constexpr int DarkLightness = 100;

QImage NewMonoImage(int width, int height)
{
    QImage image(width, height, QImage::Format_Mono);
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    image.fill(1);
    return image;
}

bool IsBlack(const QImage &image, int x, int y)
{
    return image.valid(x, y) && (image.pixel(x, y) & 0xFFFFFF) == 0;
}

bool IsDark(const QImage &image, int x, int y)
{
    return image.valid(x, y) && ColorLightness(image.pixel(x, y)) < DarkLightness;
}

void SetBlack(QImage &image, int x, int y)
{
    if (image.valid(x, y)) {
        image.setPixel(x, y, 0);
    }
}

// The cell index of a QTG character: its lower-case form's place in QtgBrailleChars, a
// Unicode Braille cell by its dots, and every other character a full cell.
int QtgCellOf(QChar c)
{
    const char16_t u = c.toLower().unicode();
    if (u >= 0x2800 && u <= 0x283F) {
        return u - 0x2800;
    }
    for (int bits = 0; bits < 64; ++bits) {
        if (QtgBrailleChars[bits] == u) {
            return bits;
        }
    }
    return 63;
}

// The file's lines: the encoding by its byte-order mark, else 8-bit. Without a mark every
// byte above 0x7F reads as a full cell whatever the code page, so Latin-1 serves for ANSI.
QStringList ReadLines(const QByteArray &bytes)
{
    QString text;
    if (const auto encoding = QStringConverter::encodingForData(bytes)) {
        QStringDecoder decoder(*encoding);
        text = decoder.decode(bytes);
    } else {
        text = QString::fromLatin1(bytes);
    }
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < text.size()
                && text.at(i + 1) == QLatin1Char('\n')) {
                ++i;
            }
            start = i + 1;
        }
    }
    if (start < text.size()) {
        lines.append(text.mid(start));
    }
    return lines;
}

// The disc of a raised dot: a filled circle in the top-left size x size box of its block.
std::vector<bool> DiscMask(int size)
{
    std::vector<bool> mask(size_t(size) * size);
    const double centre = size / 2.0;
    const double radius2 = centre * centre;
    for (int j = 0; j < size; ++j) {
        for (int i = 0; i < size; ++i) {
            const double dx = i + 0.5 - centre;
            const double dy = j + 0.5 - centre;
            mask[size_t(j) * size + i] = dx * dx + dy * dy <= radius2;
        }
    }
    return mask;
}

} // namespace

void TQtgGraphic::SetError(int code, const QString &key, const QString &defaultText,
                           const QString &fileName)
{
    fErrorCode = code;
    fError = FillText(GetLocalizedText(key, defaultText), {fileName});
}

QString TQtgGraphic::BitmapToString(const QImage &bmp) const
{
    const int d = fPicRes > 0 ? fPicRes : 1;
    const int width = bmp.width();
    const int height = bmp.height();
    QStringList lines{QStringLiteral("\x1b"
                                     "1")};
    QString line;
    int x = 0;
    int y = 0;
    while (x < width && y < height) {
        int bits = 0;
        for (int c = 0; c < 2; ++c) {
            for (int r = 0; r < 3; ++r) {
                if (IsBlack(bmp, x + c * d + d / 4, y + r * d + d / 4)) {
                    bits |= 1 << (c * 3 + r);
                }
            }
        }
        line.append(fUnicode ? QChar(char16_t(0x2800 + bits)) : QChar(QtgBrailleChars[bits]));
        x += 2 * d;
        if (x >= width) {
            x = 0;
            y += 3 * d;
            qsizetype end = line.size();
            while (end > 0 && line.at(end - 1).unicode() <= 0x20) {
                --end;
            }
            lines.append(line.left(end));
            line.clear();
        }
    }
    lines.append(QStringLiteral("\x1b]"));
    return lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n");
}

bool TQtgGraphic::WriteQtg(const QImage &bmp, const QString &qtgFileName)
{
    const QString text = BitmapToString(bmp);
    // QTG files are 8-bit; Unicode Braille would not survive that, so it goes out as UTF-8
    // with a byte-order mark, which QtgToBitmap recognises.
    QByteArray bytes;
    if (fUnicode) {
        bytes = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    } else {
        bytes = text.toLatin1();
    }
    QSaveFile file(qtgFileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        SetError(qtgCannotWrite, QStringLiteral("tvam_msg_QtgCannotWrite"),
                 QStringLiteral("The Braille graphic \"%s\" could not be written."), qtgFileName);
        return false;
    }
    return true;
}

bool TQtgGraphic::BitmapToQtg(const QString &bmpFileName, const QString &qtgFileName)
{
    fError.clear();
    fErrorCode = 0;
    QImage bmp;
    if (!bmp.load(bmpFileName)) {
        SetError(qtgCannotRead, QStringLiteral("tvam_msg_PictureCannotRead"),
                 QStringLiteral("The picture \"%s\" could not be read."), bmpFileName);
        return false;
    }
    return WriteQtg(bmp, qtgFileName);
}

bool TQtgGraphic::BitmapToQtg(QIODevice &bmpStream, const QString &qtgFileName)
{
    fError.clear();
    fErrorCode = 0;
    QImage bmp;
    if (!bmpStream.isOpen() || (!bmpStream.isSequential() && !bmpStream.seek(0))
        || !bmp.load(&bmpStream, nullptr)) {
        SetError(qtgCannotRead, QStringLiteral("tvam_msg_PictureCannotRead"),
                 QStringLiteral("The picture \"%s\" could not be read."), QString());
        return false;
    }
    return WriteQtg(bmp, qtgFileName);
}

bool TQtgGraphic::QtgToBitmap(const QString &qtgFileName, QImage &bmp)
{
    fError.clear();
    fErrorCode = 0;
    QFile file(qtgFileName);
    if (!file.open(QIODevice::ReadOnly)) {
        SetError(qtgCannotRead, QStringLiteral("tvam_msg_QtgCannotRead"),
                 QStringLiteral("The Braille graphic \"%s\" could not be read."), qtgFileName);
        return false;
    }
    const QStringList lines = ReadLines(file.readAll());
    qsizetype longest = 0;
    for (const QString &line : lines) {
        longest = std::max(longest, line.size());
    }
    if (longest > MaxQtgCells || lines.size() > MaxQtgLines) {
        SetError(qtgTooLarge, QStringLiteral("tvam_msg_QtgTooLarge"),
                 QStringLiteral("The Braille graphic \"%s\" is too large to be shown."),
                 qtgFileName);
        return false;
    }
    QImage image = NewMonoImage(int(2 * longest), int(3 * lines.size()));
    int y = 0;
    for (const QString &line : lines) {
        if (!line.isEmpty() && line.at(0) == QChar(0x1B)) {
            continue;
        }
        for (qsizetype i = 0; i < line.size(); ++i) {
            const int bits = QtgCellOf(line.at(i));
            for (int r = 0; r < 3; ++r) {
                if (bits & (1 << r)) {
                    SetBlack(image, int(2 * i), y + r);
                }
                if (bits & (1 << (r + 3))) {
                    SetBlack(image, int(2 * i + 1), y + r);
                }
            }
        }
        y += 3;
    }
    bmp = image;
    return true;
}

bool TQtgGraphic::QtgToBitmap(const QString &qtgFileName, const QString &bmpFileName)
{
    QImage bmp;
    if (!QtgToBitmap(qtgFileName, bmp)) {
        return false;
    }
    if (!bmp.save(bmpFileName)) {
        SetError(qtgCannotWrite, QStringLiteral("tvam_msg_PictureCannotWrite"),
                 QStringLiteral("The picture \"%s\" could not be written."), bmpFileName);
        return false;
    }
    return true;
}

void TQtgGraphic::ZoomIn(QImage &bmp) const
{
    const int r = fPicRes;
    if (r < 2) {
        return;
    }
    const int width = bmp.width();
    const int height = bmp.height();
    QImage zoomed = NewMonoImage(width * r, height * r);
    const int disc = r / 2;
    const std::vector<bool> mask = DiscMask(disc);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!IsDark(bmp, x, y)) {
                continue;
            }
            for (int j = 0; j < disc; ++j) {
                for (int i = 0; i < disc; ++i) {
                    if (mask[size_t(j) * disc + i]) {
                        SetBlack(zoomed, x * r + i, y * r + j);
                    }
                }
            }
        }
    }
    bmp = zoomed;
}

void TQtgGraphic::ZoomOut(QImage &bmp) const
{
    const int r = fPicRes;
    if (r < 2) {
        return;
    }
    // Sizes round to the nearest whole number, halves to the even one.
    const int width = int(std::nearbyint(double(bmp.width()) / r));
    const int height = int(std::nearbyint(double(bmp.height()) / r));
    QImage reduced = NewMonoImage(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (IsBlack(bmp, x * r + r / 4, y * r + r / 4)) {
                reduced.setPixel(x, y, 0);
            }
        }
    }
    bmp = reduced;
}

void TQtgGraphic::Zoom1X(QImage &bmp) const
{
    const int r = fPicRes;
    if (r < 2) {
        return;
    }
    const int width = bmp.width() / r;
    const int height = bmp.height() / r;
    QImage reduced = NewMonoImage(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (IsDark(bmp, x * r + r / 4, y * r + r / 4)) {
                reduced.setPixel(x, y, 0);
            }
        }
    }
    bmp = reduced;
}

namespace {

// The dot group of a cell: its dot numbers in ascending order, "0" for the empty cell.
QString DotGroup(int bits)
{
    if (bits == 0) {
        return QStringLiteral("0");
    }
    QString group;
    for (int dot = 0; dot < 6; ++dot) {
        if (bits & (1 << dot)) {
            group.append(QChar(u'1' + dot));
        }
    }
    return group;
}

int CellOfGroup(const QString &group)
{
    for (int bits = 0; bits < 64; ++bits) {
        if (DotGroup(bits) == group) {
            return bits;
        }
    }
    return -1;
}

int AsciiCellOf(QChar c)
{
    const char16_t lower = c.toLower().unicode();
    for (int bits = 0; bits < 64; ++bits) {
        if (BrailleAsciiChars[bits] == c.unicode()) {
            return bits;
        }
    }
    if (c.isLetter() && lower != c.unicode()) {
        for (int bits = 0; bits < 64; ++bits) {
            if (BrailleAsciiChars[bits] == lower) {
                return bits;
            }
        }
    }
    return -1;
}

} // namespace

QString DotsToBraille(const QString &dots, bool unicode)
{
    QString braille;
    if (dots.isEmpty()) {
        return braille;
    }
    for (const QString &group : dots.split(QLatin1Char('-'))) {
        const int bits = CellOfGroup(group);
        if (bits < 0) {
            continue;
        }
        braille.append(unicode ? QChar(char16_t(0x2800 + bits)) : QChar(BrailleAsciiChars[bits]));
    }
    return braille;
}

QString BrailleToDots(const QString &braille)
{
    if (braille.isEmpty()) {
        return {};
    }
    const bool ascii = braille.at(0).unicode() < 0x2800;
    QStringList groups;
    for (const QChar c : braille) {
        int bits = -1;
        if (ascii) {
            bits = AsciiCellOf(c);
        } else if (c.unicode() >= 0x2800 && c.unicode() <= 0x283F) {
            bits = c.unicode() - 0x2800;
        }
        if (bits >= 0) {
            groups.append(DotGroup(bits));
        }
    }
    return groups.join(QLatin1Char('-'));
}

QImage TactileDotPicture(const QImage &oneBit, int graphicRes)
{
    TQtgGraphic qtg;
    qtg.SetPicRes(GraphicResPixels[std::clamp(graphicRes, 0, 2)]);
    QImage dots = oneBit;
    qtg.ZoomIn(dots);
    return dots;
}
