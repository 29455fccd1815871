#include "editor/embossing/EmbosserModel.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <functional>

namespace {

constexpr char ESC = '\x1B';
constexpr char FF = '\x0C';
constexpr char SUB = '\x1A';
constexpr char NUL = '\0';

QByteArray CrLf()
{
    return QByteArrayLiteral("\r\n");
}

// Embosser commands carry single bytes; a value outside 0..255 is held at the nearest end
// rather than wrapped into a different, valid-looking value.
char ByteOf(int value)
{
    return char(qBound(0, value, 255));
}

// Nearest integer, halves to the even neighbour (the default floating-point rounding mode).
int RoundHalfEven(double value)
{
    return int(std::nearbyint(value));
}

QByteArray Repeat(const QByteArray &piece, int count)
{
    return count > 0 ? piece.repeated(count) : QByteArray();
}

// Braille ASCII lines hold one byte per character.
QByteArray LineBytes(const QString &line)
{
    return line.toLatin1();
}

} // namespace

// ---- base behaviour ----

void TEmbosserModel::SetGraphicRes(int value)
{
    fGraphicRes = value;
    fResolution.clear();
}

QByteArray TEmbosserModel::StartGraphicDoc()
{
    return {};
}

QByteArray TEmbosserModel::StartPage(int lines)
{
    return Repeat(CrLf(), fTopMargin);
}

QByteArray TEmbosserModel::StartInkPage()
{
    return {};
}

QByteArray TEmbosserModel::StartGraphicPage(int lines)
{
    return {};
}

QByteArray TEmbosserModel::EndDoc()
{
    return QByteArray(1, FF);
}

QByteArray TEmbosserModel::EndPage()
{
    return QByteArray(1, FF);
}

QByteArray TEmbosserModel::PrintLine(const QString &line, int page)
{
    return LineBytes(line) + CrLf();
}

QByteArray TEmbosserModel::PrintInkLine(const QString &line)
{
    return {};
}

QByteArray TEmbosserModel::PrintGraphicLine(const QString &line)
{
    return {};
}

// ---- TGeneric ----

QByteArray TGeneric::StartDoc()
{
    fGraphicOn.clear();
    fGraphicOff.clear();
    return {};
}

QByteArray TGeneric::PrintLine(const QString &line, int page)
{
    int margin = fLeftMargin;
    if (fDoubleSide && page % 2 == 0) {
        margin = fMaxCPL - fLeftMargin - fCPL;
    }
    return Repeat(" ", margin) + LineBytes(line) + CrLf();
}

// ---- TBraillo ----

QByteArray TBraillo::StartDoc()
{
    fGraphicOn.clear();
    fGraphicOff.clear();
    QByteArray bytes;
    bytes += ESC;
    bytes += "M00";
    bytes += ESC;
    bytes += "J0";
    bytes += ESC;
    bytes += "S1";
    bytes += ESC;
    bytes += "H0";
    // Cells per line and the page length in half inches, each at least two digits.
    bytes += QString::asprintf("%cC%d%cB%.2d%cA%.2d", ESC, fDoubleSide ? 1 : 0, ESC, fCPL, ESC,
                               RoundHalfEven(double(fPageHeight) * 2))
                 .toLatin1();
    return bytes;
}

// ---- TIndexBraille ----

void TIndexBraille::SetGraphicRes(int value)
{
    TEmbosserModel::SetGraphicRes(value);
    // The embosser numbers its dot distances 2.0 mm, 2.5 mm, 1.6 mm.
    static const char *const commands[] = {"DGD2;", "DGD0;", "DGD1;"};
    if (value >= 0 && value <= 2) {
        fResolution = QByteArray(1, ESC) + commands[value];
    }
}

QByteArray TIndexBraille::StartDoc()
{
    fGraphicOn = QByteArray(1, ESC) + "1";
    fGraphicOff = QByteArray(1, ESC) + "]";
    return QByteArray(1, ESC) + "DBT0,LS50,"
           + QString::asprintf("CH%d,BI%d,LP%d,TM%d,DP%d;", fCPL, fLeftMargin, fLPP, fTopMargin,
                               fDoubleSide ? 2 : 1)
                 .toLatin1();
}

QByteArray TIndexBraille::StartPage(int lines)
{
    return {};
}

QByteArray TIndexBraille::EndDoc()
{
    return QByteArray{} + FF + SUB;
}

// ---- TNipponTelesoft ----

namespace {

QByteArray Command(char letter, int value)
{
    return QByteArray{} + ESC + ESC + letter + ByteOf(value);
}

// A record whose first byte counts the bytes that follow it; content that would not fit in
// that byte is cut so that the count stays true.
QByteArray CountedRecord(QByteArray content)
{
    content.truncate(255);
    return ByteOf(int(content.size())) + content;
}

} // namespace

QByteArray TNipponTelesoft::StartGraphicDoc()
{
    return QByteArray{} + ByteOf(1) + ByteOf(3) + NUL + ESC + ESC + 'G';
}

QByteArray TNipponTelesoft::StartDoc()
{
    fGraphicOn.clear();
    fGraphicOff.clear();
    int mode;
    if (fInkPrinting) {
        mode = fDoubleSide ? 5 : 2;
    } else {
        mode = fDoubleSide ? 4 : 0;
    }
    QByteArray body;
    body += Command('C', fMaxCPL);
    body += Command('H', RoundHalfEven(double(fPageWidth) * 10));
    body += Command('V', RoundHalfEven(double(fPageHeight) * 10));
    body += Command('I', fInkPrinting ? 0 : 4);
    body += Command('B', 2);
    body += Command('M', mode);
    if (fInkPrinting && fInkDoubleHeight) {
        body += QByteArray{} + ESC + ESC + 'D';
    }
    return QByteArray{} + ByteOf(1) + ByteOf(int(body.size())) + NUL + body;
}

QByteArray TNipponTelesoft::StartPage(int lines)
{
    return QByteArray{} + ByteOf(2) + ByteOf(1) + ByteOf(lines + fTopMargin)
           + Repeat(ByteOf(2) + CrLf(), fTopMargin);
}

QByteArray TNipponTelesoft::StartInkPage()
{
    return QByteArray{} + ByteOf(2) + NUL + ByteOf(fInkDoubleHeight ? fLPP * 2 : fLPP)
           + Repeat(QByteArray{} + ByteOf(2) + NUL + CrLf(), fTopMargin);
}

QByteArray TNipponTelesoft::StartGraphicPage(int lines)
{
    return QByteArray{} + ByteOf(2) + ByteOf(2) + ByteOf(lines);
}

QByteArray TNipponTelesoft::EndDoc()
{
    return QByteArray(1, ByteOf(3));
}

QByteArray TNipponTelesoft::PrintLine(const QString &line, int page)
{
    return CountedRecord(Repeat(" ", fLeftMargin) + LineBytes(line) + CrLf());
}

QByteArray TNipponTelesoft::PrintInkLine(const QString &line)
{
    return fInkPrinting ? RenderInkLine(line) : QByteArray();
}

QByteArray TNipponTelesoft::PrintGraphicLine(const QString &line)
{
    QByteArray bytes(1, ByteOf(8));
    for (int group = 0; group < 8; ++group) {
        int value = 0;
        for (int bit = 0; bit < 8; ++bit) {
            const int index = group * 8 + bit;
            value <<= 1;
            if (index < line.size() && line.at(index) == QLatin1Char('1')) {
                value |= 1;
            }
        }
        bytes += char(value);
    }
    return bytes;
}

namespace {

constexpr int InkBandDots = 24;     // dots of one ink band, across the text
constexpr int MaxInkColumns = 1280; // pixel columns the embosser takes per ink line
constexpr double BrailleCellPixels = 39.6165;
constexpr int ScreenDotsPerMeter = 3780; // 96 dpi, so that point sizes give fixed pixel sizes

QImage BlackImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(ScreenDotsPerMeter);
    image.setDotsPerMeterY(ScreenDotsPerMeter);
    image.fill(Qt::black);
    return image;
}

// The block of one band: the rows' bytes, CR LF, prefixed by its length (low byte first).
QByteArray InkBlock(const QByteArray &rows)
{
    const QByteArray block = rows + CrLf();
    const int size = int(block.size());
    return QByteArray{} + char(size & 0xFF) + char((size >> 8) & 0xFF) + block;
}

} // namespace

QByteArray TNipponTelesoft::RenderInkLine(const QString &line) const
{
    const int widthFactor = fInkDoubleWidth ? 2 : 1;
    const int heightFactor = fInkDoubleHeight ? 2 : 1;

    // White text on black: a set bit is a dot to print.
    QFont font(fInkBrailleWidth ? QStringLiteral("Courier New") : fInkFontName);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setPointSize(14);
    const QImage probe = BlackImage(1, 1);
    while (font.pointSize() > 1 && QFontMetrics(font, &probe).height() > InkBandDots) {
        font.setPointSize(font.pointSize() - 1);
    }
    const QFontMetrics metrics(font, &probe);
    const int textWidth = line.isEmpty() ? 0 : metrics.horizontalAdvance(line);

    // The text is drawn turned by 90 degrees, running upward from the bottom edge, so that
    // each row of the bitmap is one pixel column of the text.
    QImage work;
    if (textWidth > 0) {
        work = BlackImage(InkBandDots, textWidth);
        QPainter painter(&work);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.translate(0, textWidth);
        painter.rotate(-90);
        painter.drawText(QPointF(0, metrics.ascent()), line);
    }

    const int columns = fInkBrailleWidth ? RoundHalfEven(line.size() * BrailleCellPixels)
                                         : widthFactor * textWidth;
    const int bandWidth = InkBandDots * heightFactor;
    QImage stretched;
    if (columns > 0) {
        stretched = BlackImage(bandWidth, columns);
        if (!work.isNull()) {
            QPainter painter(&stretched);
            painter.drawImage(QRect(0, 0, bandWidth, columns), work);
        }
    }

    // Rows from the bottom up: the start of the text first.
    QByteArray upper;
    QByteArray lower;
    const int lastRow = qMax(0, columns - MaxInkColumns);
    for (int y = columns - 1; y >= lastRow; --y) {
        const QRgb *pixels = reinterpret_cast<const QRgb *>(stretched.constScanLine(y));
        for (int byteIndex = 0; byteIndex < bandWidth / 8; ++byteIndex) {
            int value = 0;
            for (int bit = 0; bit < 8; ++bit) {
                value <<= 1;
                if (qGray(pixels[byteIndex * 8 + bit]) >= 128) {
                    value |= 1;
                }
            }
            (byteIndex < 3 ? upper : lower) += char(value);
        }
    }

    QByteArray result = InkBlock(upper);
    if (heightFactor == 2) {
        result += InkBlock(lower);
    }
    return result;
}

// ---- TViewplus ----

QByteArray TViewplus::StartDoc()
{
    fGraphicOn = QByteArray(1, ESC) + "GA";
    fGraphicOff = QByteArray(1, ESC) + "G@";
    QByteArray bytes;
    for (const char *command : {"@", "G@", "F@", "AA"}) {
        bytes += ESC;
        bytes += command;
    }
    const auto setting = [&bytes](char letter, int value) {
        bytes += QByteArray{} + ESC + letter + ByteOf(64 + value);
    };
    setting('R', fLeftMargin + fCPL);
    setting('Q', fLPP + fTopMargin);
    setting('I', fDoubleSide ? 1 : 0);
    setting('S', RoundHalfEven(double(fPageWidth) * 2));
    setting('T', RoundHalfEven(double(fPageHeight) * 2));
    setting('L', fLeftMargin);
    return bytes;
}

// ---- TEnablingTechnology ----

QByteArray TEnablingTechnology::StartDoc()
{
    fGraphicOn = QByteArray(1, ESC) + "1";
    fGraphicOff = QByteArray(1, ESC) + "]";
    return {};
}

// ---- the class registry ----

namespace {

using TModelFactory = std::function<std::unique_ptr<TEmbosserModel>()>;

constexpr char QualifiedPrefix[] = "EmbosserModel.";

template <typename T> std::pair<QString, TModelFactory> Entry(const char *className)
{
    return {QLatin1String(QualifiedPrefix) + QLatin1String(className),
            [] { return std::unique_ptr<TEmbosserModel>(new T); }};
}

// The model classes by qualified name, filled on first use.
const QHash<QString, TModelFactory> &ModelRegistry()
{
    static const QHash<QString, TModelFactory> registry{
        Entry<TGeneric>("TGeneric"),           Entry<TBraillo>("TBraillo"),
        Entry<TIndexBraille>("TIndexBraille"), Entry<TNipponTelesoft>("TNipponTelesoft"),
        Entry<TViewplus>("TViewplus"),         Entry<TEnablingTechnology>("TEnablingTechnology"),
    };
    return registry;
}

} // namespace

QString EmbosserModelClassName(int classID)
{
    static const char *const names[] = {"TGeneric",        "TBraillo",  "TIndexBraille",
                                        "TNipponTelesoft", "TViewplus", "TEnablingTechnology"};
    if (classID < 0 || classID > 5) {
        return {};
    }
    return QLatin1String(names[classID]);
}

std::unique_ptr<TEmbosserModel> CreateEmbosserModel(const QString &className)
{
    const auto factory = ModelRegistry().constFind(QLatin1String(QualifiedPrefix) + className);
    if (factory == ModelRegistry().constEnd()) {
        return nullptr;
    }
    return (*factory)();
}

TPrinterFeature PrinterFeatureFromName(const QString &name)
{
    if (name == QLatin1String("DoubleSide")) {
        return pfDoubleSide;
    }
    if (name == QLatin1String("InkPrinting")) {
        return pfInkPrinting;
    }
    if (name == QLatin1String("GraphicRes")) {
        return pfGraphicRes;
    }
    return pfNone;
}
