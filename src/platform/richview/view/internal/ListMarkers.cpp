/*
 * Paints list markers that Qt leaves out, walking the blocks of one document part and placing each
 * marker beside the first line of its paragraph. It relies on finished layout: position, baseline
 * and text width come from the block's first line, and blocks without lines are passed over.
 */
#include "platform/richview/view/internal/ListMarkers.h"

#include "platform/richview/model/internal/FormatProps.h"

#include <QAbstractTextDocumentLayout>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>

namespace {

// Both conditions are needed: the undefined style keeps Qt from drawing a marker, and the property
// tells these lists from others with that style.
bool HasDrawnMarker(const QTextBlock &block)
{
    const QTextList *list = block.textList();
    return list && list->format().style() == QTextListFormat::ListStyleUndefined
           && list->format().hasProperty(RVProp::MarkerListNo);
}

// The paragraph's font as its text is drawn: the first run's, sized in pixels of the
// layout's device (the zoom), so that it draws alike on any painter.
QFont MarkerFont(const QTextBlock &block, const QPaintDevice *device)
{
    const QTextBlock::iterator first = block.begin();
    // An empty paragraph has no fragment, so the block's own character format supplies the font.
    QFont font = !first.atEnd() ? first.fragment().charFormat().font() : block.charFormat().font();
    if (device) {
        // A point size depends on the device: 12 points are 16 pixels at 96 dpi and 32 at 192.
        // Fixing the pixels keeps the marker in step with the text; at least 1 is required by
        // setPixelSize.
        const int pixels = QFontInfo(QFont(font, device)).pixelSize();
        font.setPixelSize(std::max(1, pixels));
    }
    return font;
}

} // namespace

void DrawBrailleListMarkers(QPainter &painter, TRVDocument &document, TRVDocPart part,
                            const QRectF &clip)
{
    QTextDocument *text = document.TextDocument(part);
    QAbstractTextDocumentLayout *layout = text->documentLayout();
    painter.save();
    painter.setPen(Qt::black);
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
        if (!block.isVisible() || !HasDrawnMarker(block) || !block.layout()
            || block.layout()->lineCount() == 0) {
            continue;
        }
        const QRectF rect = layout->blockBoundingRect(block);
        // Blocks outside the clip are skipped before the costlier lookup of their marker text.
        if (rect.bottom() < clip.top() || rect.top() > clip.bottom()) {
            continue;
        }
        const TRVLocation place = document.Locate(part, block.position());
        // The marker is the first item of its paragraph.
        const QString marker
            = place.Data.GetMarkerText(place.Data.GetFirstParaItem(place.Pos.ItemNo));
        if (marker.isEmpty()) {
            continue;
        }
        const QFont font = MarkerFont(block, layout->paintDevice());
        const QFontMetricsF metrics(font);
        const QTextLine line = block.layout()->lineAt(0);
        const double width = metrics.horizontalAdvance(marker);
        const double gap = metrics.horizontalAdvance(QLatin1Char(' '));
        const bool rightToLeft = block.textDirection() == Qt::RightToLeft;
        // Left to right, the marker ends one space before the text: with the line at 40, a gap of
        // 5 and a width of 12, it starts at 23 and ends at 35. Right to left, it starts one space
        // past the text's right end.
        const double x = rightToLeft ? rect.left() + line.x() + line.naturalTextWidth() + gap
                                     : rect.left() + line.x() - gap - width;
        painter.setFont(font);
        // drawText takes the baseline, so the line's ascent is added to align marker and text.
        painter.drawText(QPointF(x, rect.top() + line.y() + line.ascent()), marker);
    }
    painter.restore();
}
