#include "platform/richview/view/internal/ParaBorders.h"

#include "platform/richview/model/internal/FormatProps.h"
#include "platform/richview/model/internal/Formats.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

namespace {

// One line of a border: its width and how far outside the border rectangle it runs.
struct TBorderLine
{
    double Width;
    double Outset;
};

// The lines of a border style from the inside out, `gap` apart.
QList<TBorderLine> LinesOf(const TRVBorder &border)
{
    const double thin = std::max(1, border.Width);
    const double thick = 2 * thin;
    const double gap = std::max(1, border.InternalWidth);
    switch (border.Style) {
    case rvbNone:
        return {};
    case rvbSingle:
        return {{thin, 0}};
    case rvbDouble:
        return {{thin, 0}, {thin, thin + gap}};
    case rvbTriple:
        return {{thin, 0}, {thin, thin + gap}, {thin, 2 * (thin + gap)}};
    case rvbThickInside:
        return {{thick, 0}, {thin, thick + gap}};
    case rvbThickOutside:
        return {{thin, 0}, {thick, thin + gap}};
    }
    return {};
}

void DrawBorder(QPainter &painter, const QRectF &rect, const TRVBorder &border)
{
    for (const TBorderLine &line : LinesOf(border)) {
        // The pen runs along the middle of the line.
        const double out = line.Outset + line.Width / 2;
        const QRectF r = rect.adjusted(-out, -out, out, out);
        painter.setPen(QPen(border.Color.isValid() ? border.Color.ToQColor() : QColor(Qt::black),
                            line.Width, Qt::SolidLine, Qt::FlatCap));
        if (border.VisibleLeft) {
            painter.drawLine(r.topLeft(), r.bottomLeft());
        }
        if (border.VisibleTop) {
            painter.drawLine(r.topLeft(), r.topRight());
        }
        if (border.VisibleRight) {
            painter.drawLine(r.topRight(), r.bottomRight());
        }
        if (border.VisibleBottom) {
            painter.drawLine(r.bottomLeft(), r.bottomRight());
        }
    }
}

// Qt fills the background over the lines; the padding around them is filled here in the same
// brush, so that a background with an opacity shows one even tone.
void DrawPadding(QPainter &painter, const QRectF &textRect, const QRectF &backgroundRect,
                 const QBrush &brush)
{
    QPainterPath ring;
    ring.setFillRule(Qt::OddEvenFill);
    ring.addRect(backgroundRect);
    ring.addRect(textRect);
    painter.fillPath(ring, brush);
}

} // namespace

QRectF ParagraphTextRect(const QTextBlock &block)
{
    const QTextDocument *document = block.document();
    QTextLayout *lines = block.layout();
    if (!document || !lines) {
        return {};
    }
    // The block's bounding rectangle starts at the block's position, where its margins start;
    // its lines start further in, by the indents.
    const QRectF bounds = document->documentLayout()->blockBoundingRect(block);
    return bounds.translated(lines->boundingRect().topLeft());
}

QRectF ParagraphBorderRect(const QRectF &textRect, const TRVBorder &border)
{
    const TRVRect &o = border.Offsets;
    return textRect.adjusted(-o.Left, -o.Top, o.Right, o.Bottom);
}

QRectF ParagraphBackgroundRect(const QRectF &textRect, const TRVRect &padding)
{
    // Padding never reaches into the text.
    return textRect.adjusted(-std::max(0, padding.Left), -std::max(0, padding.Top),
                             std::max(0, padding.Right), std::max(0, padding.Bottom));
}

void DrawParagraphDecorations(QPainter &painter, QTextDocument *document, const QRectF &clip)
{
    if (!document) {
        return;
    }
    painter.save();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        const bool padded
            = format.hasProperty(RVProp::BackPadding) && format.background().style() != Qt::NoBrush;
        if (!padded && !format.hasProperty(RVProp::ParaBorder)) {
            continue;
        }
        const TParaInfo para = ReadParaInfo(format);
        const QRectF text = ParagraphTextRect(block);
        if (padded) {
            const QRectF background = ParagraphBackgroundRect(text, para.BackPadding);
            if (background.intersects(clip)) {
                DrawPadding(painter, text, background, format.background());
            }
        }
        const TRVBorder &border = para.Border;
        if (border.Style == rvbNone) {
            continue;
        }
        const QRectF rect = ParagraphBorderRect(text, border);
        // Room for the outer lines of the widest style.
        const double reach = 4.0 * std::max({1, border.Width, border.InternalWidth});
        if (!rect.adjusted(-reach, -reach, reach, reach).intersects(clip)) {
            continue;
        }
        DrawBorder(painter, rect, border);
    }
    painter.restore();
}
