#include "app/window/ToolbarImages.h"

#include <QFont>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace {

// Every drawing works in a 16 x 16 grid; the painter is scaled for larger sizes.
using TDraw = std::function<void(QPainter &p)>;

const QColor kInk(0x20, 0x30, 0x40);
const QColor kPaper(0xFF, 0xFF, 0xFF);
const QColor kBlue(0x2A, 0x6F, 0xC9);
const QColor kGreen(0x2E, 0x8B, 0x3E);
const QColor kRed(0xC8, 0x32, 0x32);
const QColor kYellow(0xF2, 0xC1, 0x3A);
const QColor kGrey(0x8A, 0x94, 0x9E);

QPen Pen(const QColor &color, qreal width = 1.2)
{
    QPen pen(color, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void Page(QPainter &p, const QRectF &r = QRectF(3, 1.5, 10, 13))
{
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 3, r.top());
    path.lineTo(r.right(), r.top() + 3);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(Pen(kInk, 1));
    p.setBrush(kPaper);
    p.drawPath(path);
}

void Lines(QPainter &p, qreal left, qreal top, qreal width, int count, qreal step = 2.5)
{
    p.setPen(Pen(kGrey, 1));
    for (int i = 0; i < count; ++i) {
        p.drawLine(QPointF(left, top + i * step), QPointF(left + width, top + i * step));
    }
}

void Letter(QPainter &p, const QString &text, const QColor &color, bool bold = true,
            bool italic = false, const QRectF &r = QRectF(0, 0, 16, 16), qreal size = 12)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(int(size));
    font.setBold(bold);
    font.setItalic(italic);
    p.setFont(font);
    p.setPen(color);
    p.drawText(r, Qt::AlignCenter, text);
}

void Badge(QPainter &p, const QColor &color, const QString &sign)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(9, 9, 7, 7));
    Letter(p, sign, kPaper, true, false, QRectF(9, 8.6, 7, 7), 7);
}

void Folder(QPainter &p, bool open)
{
    p.setPen(Pen(kInk, 1));
    p.setBrush(kYellow.darker(110));
    p.drawRect(QRectF(1.5, 4, 12, 9.5));
    p.drawRect(QRectF(1.5, 2.5, 5, 1.5));
    if (open) {
        QPolygonF flap{{3.5, 7}, {15, 7}, {13.5, 13.5}, {1.5, 13.5}};
        p.setBrush(kYellow);
        p.drawPolygon(flap);
    }
}

void Disk(QPainter &p)
{
    p.setPen(Pen(kInk, 1));
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(2, 2, 12, 12), 1.5, 1.5);
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 2, 7, 4.5));
    p.setBrush(kGrey.lighter(130));
    p.drawRect(QRectF(4.5, 9, 7, 5));
}

void Printer(QPainter &p)
{
    p.setPen(Pen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(kGrey);
    p.drawRoundedRect(QRectF(1.5, 6, 13, 6), 1, 1);
    p.setBrush(kPaper);
    p.drawRect(QRectF(4.5, 10, 7, 4.5));
}

void Magnifier(QPainter &p)
{
    p.setPen(Pen(kInk, 1.6));
    p.setBrush(QColor(0xD8, 0xEC, 0xFF));
    p.drawEllipse(QRectF(2, 2, 8, 8));
    p.setPen(Pen(kInk, 2.4));
    p.drawLine(QPointF(9, 9), QPointF(14, 14));
}

void Grid(QPainter &p, const QRectF &r, int rows, int cols)
{
    p.setPen(Pen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(r);
    p.setBrush(Qt::NoBrush);
    p.fillRect(QRectF(r.left(), r.top(), r.width(), r.height() / rows), kBlue.lighter(150));
    p.drawRect(r);
    for (int i = 1; i < rows; ++i) {
        const qreal y = r.top() + r.height() * i / rows;
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
    for (int i = 1; i < cols; ++i) {
        const qreal x = r.left() + r.width() * i / cols;
        p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
    }
}

void Align(QPainter &p, int mode)
{
    p.setPen(Pen(kInk, 1.4));
    const qreal widths[] = {12, 8, 12, 6, 12};
    for (int i = 0; i < 5; ++i) {
        const qreal w = mode == 3 ? 12 : widths[i];
        qreal left = 2;
        if (mode == 1) {
            left = 8 - w / 2;
        } else if (mode == 2) {
            left = 14 - w;
        }
        const qreal y = 3 + i * 2.5;
        p.drawLine(QPointF(left, y), QPointF(left + w, y));
    }
}

void ListLines(QPainter &p, bool numbered)
{
    for (int i = 0; i < 3; ++i) {
        const qreal y = 3.5 + i * 4.5;
        if (numbered) {
            Letter(p, QString::number(i + 1), kBlue, true, false, QRectF(0, y - 3, 5, 6), 6);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(kBlue);
            p.drawEllipse(QPointF(2.5, y), 1.4, 1.4);
        }
        p.setPen(Pen(kInk, 1.4));
        p.drawLine(QPointF(6, y), QPointF(14, y));
    }
}

void Indent(QPainter &p, bool increase)
{
    p.setPen(Pen(kInk, 1.4));
    for (int i = 0; i < 4; ++i) {
        const qreal y = 3 + i * 3.3;
        const qreal left = (i == 1 || i == 2) ? 8 : 2;
        p.drawLine(QPointF(left, y), QPointF(14, y));
    }
    p.setPen(Pen(kBlue, 1.4));
    if (increase) {
        p.drawLine(QPointF(2, 6.3), QPointF(5, 8));
        p.drawLine(QPointF(5, 8), QPointF(2, 9.6));
    } else {
        p.drawLine(QPointF(5, 6.3), QPointF(2, 8));
        p.drawLine(QPointF(2, 8), QPointF(5, 9.6));
    }
}

void ColourBar(QPainter &p, const QString &letter, const QColor &colour, bool highlight)
{
    if (highlight) {
        p.fillRect(QRectF(2, 1.5, 12, 10), kYellow.lighter(140));
    }
    Letter(p, letter, kInk, true, false, QRectF(0, 0, 16, 12), 11);
    p.fillRect(QRectF(2, 12, 12, 3), colour);
}

void Arrow(QPainter &p, bool forward)
{
    QPainterPath path;
    if (forward) {
        path.moveTo(3, 11);
        path.cubicTo(3, 4, 10, 3, 12, 7);
    } else {
        path.moveTo(13, 11);
        path.cubicTo(13, 4, 6, 3, 4, 7);
    }
    p.setPen(Pen(kBlue, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    const QPointF tip = forward ? QPointF(12.5, 8) : QPointF(3.5, 8);
    const qreal dir = forward ? 1 : -1;
    p.drawLine(tip, tip + QPointF(-3 * dir, 0));
    p.drawLine(tip, tip + QPointF(0.5 * dir, -3));
}

const QHash<int, QPair<QString, TDraw>> &Drawings()
{
    static const QHash<int, QPair<QString, TDraw>> drawings = {
        {tiNew,
         {"new",
          [](QPainter &p) {
              Page(p);
              Badge(p, kGreen, "+");
          }}},
        {tiOpen, {"folder-open", [](QPainter &p) { Folder(p, true); }}},
        {tiSave, {"save", [](QPainter &p) { Disk(p); }}},
        {tiSaveAs,
         {"save-as",
          [](QPainter &p) {
              Disk(p);
              Badge(p, kYellow.darker(130), "…");
          }}},
        {tiClose,
         {"folder-close",
          [](QPainter &p) {
              Folder(p, false);
              Badge(p, kRed, "×");
          }}},
        {tiPrint, {"print", [](QPainter &p) { Printer(p); }}},
        {tiPageSize,
         {"page-size",
          [](QPainter &p) {
              Page(p);
              p.setPen(Pen(kBlue, 1));
              p.drawLine(QPointF(5, 12.5), QPointF(11, 12.5));
              p.drawLine(QPointF(5, 4), QPointF(5, 12.5));
          }}},
        {tiBookmark,
         {"bookmark",
          [](QPainter &p) {
              p.setPen(Pen(kInk, 1));
              p.setBrush(kRed);
              p.drawPolygon(QPolygonF{{4, 1.5}, {12, 1.5}, {12, 14.5}, {8, 11}, {4, 14.5}});
          }}},
        {tiInsertTable,
         {"insert-table", [](QPainter &p) { Grid(p, QRectF(1.5, 2.5, 13, 11), 3, 3); }}},
        {tiInsertImage,
         {"insert-image",
          [](QPainter &p) {
              p.setPen(Pen(kInk, 1));
              p.setBrush(QColor(0xD8, 0xEC, 0xFF));
              p.drawRect(QRectF(1.5, 2.5, 13, 11));
              p.setBrush(kGreen);
              p.drawPolygon(QPolygonF{{2, 13}, {6, 7}, {9, 11}, {11, 9}, {14, 13}});
              p.setBrush(kYellow);
              p.drawEllipse(QPointF(11, 5.5), 1.5, 1.5);
          }}},
        {tiInsertSymbol,
         {"insert-symbol",
          [](QPainter &p) { Letter(p, "Ω", kBlue, true, false, QRectF(0, 0, 16, 16), 14); }}},
        {tiInsertHyperlink,
         {"insert-hyperlink",
          [](QPainter &p) {
              p.setPen(Pen(kBlue, 1.8));
              p.setBrush(Qt::NoBrush);
              p.drawRoundedRect(QRectF(1.5, 5.5, 7, 5), 2.5, 2.5);
              p.drawRoundedRect(QRectF(7.5, 5.5, 7, 5), 2.5, 2.5);
          }}},
        {tiCut,
         {"cut",
          [](QPainter &p) {
              p.setPen(Pen(kInk, 1.3));
              p.drawLine(QPointF(5, 2), QPointF(10, 10));
              p.drawLine(QPointF(11, 2), QPointF(6, 10));
              p.setBrush(Qt::NoBrush);
              p.drawEllipse(QPointF(4.5, 12), 2.2, 2.2);
              p.drawEllipse(QPointF(11.5, 12), 2.2, 2.2);
          }}},
        {tiCopy,
         {"copy",
          [](QPainter &p) {
              Page(p, QRectF(1.5, 1.5, 8.5, 10.5));
              Page(p, QRectF(6, 4, 8.5, 10.5));
          }}},
        {tiPaste,
         {"paste",
          [](QPainter &p) {
              p.setPen(Pen(kInk, 1));
              p.setBrush(kYellow.darker(120));
              p.drawRoundedRect(QRectF(2, 2.5, 10, 12), 1, 1);
              Page(p, QRectF(6.5, 5.5, 8, 9));
          }}},
        {tiUndo, {"undo", [](QPainter &p) { Arrow(p, false); }}},
        {tiRedo, {"redo", [](QPainter &p) { Arrow(p, true); }}},
        {tiFontStyle,
         {"font-style",
          [](QPainter &p) {
              Letter(p, "A", kInk, true, false, QRectF(0, 0, 11, 14), 12);
              Lines(p, 10, 6, 5, 3, 3);
          }}},
        {tiPasteSpecial,
         {"paste-special",
          [](QPainter &p) {
              p.setPen(Pen(kInk, 1));
              p.setBrush(kYellow.darker(120));
              p.drawRoundedRect(QRectF(2, 2.5, 10, 12), 1, 1);
              Page(p, QRectF(6.5, 5.5, 8, 9));
              Badge(p, kBlue, "?");
          }}},
        {tiTextColor, {"text-color", [](QPainter &p) { ColourBar(p, "A", kRed, false); }}},
        {tiBackColor, {"back-color", [](QPainter &p) { ColourBar(p, "A", kYellow, true); }}},
        {tiFontSetup,
         {"font-setup",
          [](QPainter &p) {
              Letter(p, "A", kInk, true, false, QRectF(0, 0, 10, 16), 13);
              Letter(p, "a", kBlue, false, true, QRectF(7, 3, 9, 13), 10);
          }}},
        {tiBold, {"bold", [](QPainter &p) { Letter(p, "B", kInk, true); }}},
        {tiItalic, {"italic", [](QPainter &p) { Letter(p, "I", kInk, false, true); }}},
        {tiUnderline,
         {"underline",
          [](QPainter &p) {
              Letter(p, "U", kInk, false, false, QRectF(0, 0, 16, 13), 11);
              p.setPen(Pen(kInk, 1.2));
              p.drawLine(QPointF(3.5, 14), QPointF(12.5, 14));
          }}},
        {tiAlignLeft, {"align-left", [](QPainter &p) { Align(p, 0); }}},
        {tiAlignCenter, {"align-center", [](QPainter &p) { Align(p, 1); }}},
        {tiAlignRight, {"align-right", [](QPainter &p) { Align(p, 2); }}},
        {tiJustify, {"align-justify", [](QPainter &p) { Align(p, 3); }}},
        {tiParagraphSettings,
         {"paragraph-settings",
          [](QPainter &p) { Letter(p, "¶", kInk, true, false, QRectF(0, 0, 16, 16), 14); }}},
        {tiParagraphColor,
         {"paragraph-color",
          [](QPainter &p) {
              p.fillRect(QRectF(1.5, 1.5, 13, 13), kBlue.lighter(160));
              p.setPen(Pen(kBlue, 1));
              p.setBrush(Qt::NoBrush);
              p.drawRect(QRectF(1.5, 1.5, 13, 13));
              Letter(p, "¶", kInk, true, false, QRectF(0, 0, 16, 16), 11);
          }}},
        {tiBullets, {"list-bullets", [](QPainter &p) { ListLines(p, false); }}},
        {tiNumbering, {"list-numbers", [](QPainter &p) { ListLines(p, true); }}},
        {tiIndentDec, {"indent-decrease", [](QPainter &p) { Indent(p, false); }}},
        {tiIndentInc, {"indent-increase", [](QPainter &p) { Indent(p, true); }}},
        {tiObjectPosition,
         {"object-position",
          [](QPainter &p) {
              Lines(p, 2, 3, 12, 2, 2.5);
              p.setPen(Pen(kInk, 1));
              p.setBrush(kBlue.lighter(150));
              p.drawRect(QRectF(2, 8, 6, 6));
              Lines(p, 9.5, 11, 4.5, 2, 2.5);
          }}},
        {tiObjectSettings,
         {"object-settings",
          [](QPainter &p) {
              p.setPen(Pen(kInk, 1));
              p.setBrush(kBlue.lighter(150));
              p.drawRect(QRectF(2, 2, 9, 9));
              Badge(p, kGrey.darker(130), "⚙");
          }}},
        {tiListSettings,
         {"list-settings",
          [](QPainter &p) {
              ListLines(p, true);
              Badge(p, kGrey.darker(130), "⚙");
          }}},
        {tiFind, {"find", [](QPainter &p) { Magnifier(p); }}},
        {tiFindNext,
         {"find-next",
          [](QPainter &p) {
              Magnifier(p);
              Badge(p, kGreen, "›");
          }}},
        {tiReplace,
         {"text-replace",
          [](QPainter &p) {
              Letter(p, "a", kInk, true, false, QRectF(0, 0, 8, 9), 9);
              Letter(p, "b", kBlue, true, false, QRectF(8, 7, 8, 9), 9);
              p.setPen(Pen(kGreen, 1.2));
              p.drawLine(QPointF(4, 10), QPointF(4, 13));
              p.drawLine(QPointF(4, 13), QPointF(8, 13));
          }}},
        {tiBackgroundSettings,
         {"background-settings",
          [](QPainter &p) {
              Page(p);
              p.fillRect(QRectF(4, 5, 8, 9), kBlue.lighter(160));
          }}},
        {tiFillColor,
         {"fill-color",
          [](QPainter &p) {
              p.setPen(Pen(kInk, 1));
              p.setBrush(kPaper);
              p.drawPolygon(QPolygonF{{3, 6}, {8, 1.5}, {13, 6}, {8, 10.5}});
              p.fillRect(QRectF(2, 12, 12, 3), kGreen);
          }}},
        {tiTableToText,
         {"table-to-text",
          [](QPainter &p) {
              Grid(p, QRectF(1.5, 1.5, 8, 7), 2, 2);
              Lines(p, 6, 11, 8.5, 2, 2.5);
          }}},
        {tiTableSplitCells,
         {"table-split-cells",
          [](QPainter &p) {
              Grid(p, QRectF(1.5, 2.5, 13, 11), 2, 1);
              p.setPen(Pen(kRed, 1.2));
              p.drawLine(QPointF(8, 4), QPointF(8, 12));
          }}},
        {tiTableSettings,
         {"table-settings",
          [](QPainter &p) {
              Grid(p, QRectF(1.5, 1.5, 11, 10), 3, 3);
              Badge(p, kGrey.darker(130), "⚙");
          }}},
        {tiSort,
         {"sort",
          [](QPainter &p) {
              Letter(p, "A", kInk, true, false, QRectF(0, 0, 9, 8), 7);
              Letter(p, "Z", kInk, true, false, QRectF(0, 8, 9, 8), 7);
              p.setPen(Pen(kBlue, 1.4));
              p.drawLine(QPointF(12, 2), QPointF(12, 14));
              p.drawLine(QPointF(12, 14), QPointF(10, 11.5));
              p.drawLine(QPointF(12, 14), QPointF(14, 11.5));
          }}},
        {tiLanguage,
         {"language",
          [](QPainter &p) {
              p.setPen(Pen(kBlue, 1.1));
              p.setBrush(Qt::NoBrush);
              p.drawEllipse(QRectF(2, 2, 12, 12));
              p.drawEllipse(QRectF(5.5, 2, 5, 12));
              p.drawLine(QPointF(2, 8), QPointF(14, 8));
          }}},
        {tiObjectCaption,
         {"object-caption",
          [](QPainter &p) {
              p.setPen(Pen(kInk, 1));
              p.setBrush(kBlue.lighter(150));
              p.drawRect(QRectF(3, 1.5, 10, 8));
              Lines(p, 3, 12, 10, 2, 2.5);
          }}},
        {tiPageNumber,
         {"page-number",
          [](QPainter &p) {
              Page(p);
              Letter(p, "#", kBlue, true, false, QRectF(3, 4, 10, 10), 9);
          }}},
        {tiPageCount,
         {"page-count",
          [](QPainter &p) {
              Page(p);
              Letter(p, "Σ", kBlue, true, false, QRectF(3, 4, 10, 10), 9);
          }}},
        {tiInsertFormula,
         {"insert-formula",
          [](QPainter &p) { Letter(p, "√x", kBlue, true, false, QRectF(0, 0, 16, 16), 10); }}},
        {tiMusicalNote,
         {"MusicalNote",
          [](QPainter &p) { Letter(p, "♪", kInk, true, false, QRectF(0, 0, 16, 16), 15); }}},
        {tiModified,
         {"modified",
          [](QPainter &p) {
              Page(p);
              Badge(p, kRed, "*");
          }}},
        {tiSaved,
         {"saved",
          [](QPainter &p) {
              Page(p);
              Lines(p, 5, 6, 6, 3);
          }}},
    };
    return drawings;
}

QPixmap Render(const TDraw &draw, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(size / 16.0, size / 16.0);
    draw(painter);
    return pixmap;
}

// The disabled look: grey values, drawn at opacity 150 of 255.
QPixmap Disabled(const QPixmap &normal)
{
    QImage image = normal.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grey = qGray(line[x]);
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) * 150 / 255);
        }
    }
    return QPixmap::fromImage(image);
}

} // namespace

QString ToolbarImageName(int index)
{
    const auto &drawings = Drawings();
    const auto it = drawings.constFind(index);
    return it == drawings.constEnd() ? QString() : it->first;
}

namespace {

// An icon drawn when it is first shown or asked for: the program has some 150 of them, few
// on screen at start-up, and drawing them all delayed the first window.
class TDrawnIconEngine : public QIconEngine
{
public:
    explicit TDrawnIconEngine(TDraw draw)
        : fDraw(std::move(draw))
    {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        Drawn().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return Drawn().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return Drawn().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        return Drawn().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return Drawn().availableSizes(mode, state);
    }
    QIconEngine *clone() const override { return new TDrawnIconEngine(fDraw); }
    QString key() const override { return QStringLiteral("TDrawnIconEngine"); }

private:
    // The pixmaps of both looks at both sizes, drawn once.
    const QIcon &Drawn()
    {
        if (fDrawn.isNull()) {
            for (int size : {16, 32}) {
                const QPixmap normal = Render(fDraw, size);
                fDrawn.addPixmap(normal, QIcon::Normal);
                fDrawn.addPixmap(Disabled(normal), QIcon::Disabled);
            }
        }
        return fDrawn;
    }

    TDraw fDraw;
    QIcon fDrawn;
};

} // namespace

QIcon ToolbarIcon(int index)
{
    const auto &drawings = Drawings();
    const auto it = drawings.constFind(index);
    if (it == drawings.constEnd()) {
        return QIcon();
    }
    return QIcon(new TDrawnIconEngine(it->second));
}
