#include "platform/richview/model/internal/ObjectHandler.h"

#include "platform/richview/model/EquationDrawing.h"
#include "platform/richview/model/RVDocument.h"
#include "platform/richview/model/TVBItemInfo.h"
#include "platform/richview/model/internal/FormatProps.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextDocument>

namespace {

QSizeF ImageSize(const QTextFormat &format)
{
    const QImage image = format.property(RVProp::Image).value<QImage>();
    const int w = format.intProperty(RVProp::ImageWidth);
    const int h = format.intProperty(RVProp::ImageHeight);
    return QSizeF(w > 0 ? w : image.width(), h > 0 ? h : image.height());
}

bool IsPicture(int styleNo)
{
    return styleNo == rvsPicture || styleNo == rvsTactileGraphic;
}

} // namespace

QString TRVObjectHandler::DisplayText(QTextDocument *doc, int posInDocument,
                                      const QTextFormat &format) const
{
    const int styleNo = format.intProperty(RVProp::ItemStyleNo);
    const QTextCharFormat charFormat = format.toCharFormat();
    if (styleNo == rvsPageNumber || styleNo == rvsPageCount) {
        auto item = CreateItemInfo(styleNo, charFormat);
        auto *field = static_cast<TTVBPageNumberItemInfo *>(item.get());
        field->OnTranslatePageNumber = fDocument->OnTranslatePageNumber;
        if (auto *count = dynamic_cast<TTVBPageCountItemInfo *>(field)) {
            count->OnTranslatePageCount = fDocument->OnTranslatePageCount;
        }
        int page = 1;
        int pages = 1;
        IRVPaginator *paginator = fDocument->Paginator();
        if (paginator && doc == fDocument->TextDocument(rvdpBody)) {
            page = paginator->PageOfPosition(posInDocument);
            pages = paginator->PageCount();
        } else if (paginator) {
            page = paginator->HeaderFooterPage();
            pages = paginator->PageCount();
        }
        const int start = fDocument->PageProperties().PageNumbersStart;
        return field->GetTextForPrinting(page + start - 1, pages);
    }
    if (styleNo == rvsEquation) {
        return format.stringProperty(RVProp::LaTeX);
    }
    return format.stringProperty(RVProp::LabelText);
}

QSizeF TRVObjectHandler::intrinsicSize(QTextDocument *doc, int posInDocument,
                                       const QTextFormat &format)
{
    if (format.boolProperty(RVProp::Hidden)) {
        return QSizeF(0, 0);
    }
    const int styleNo = format.intProperty(RVProp::ItemStyleNo);
    if (IsPicture(styleNo)) {
        return ImageSize(format);
    }
    if (styleNo == rvsEquation && EquationMeasure()) {
        const QSizeF size
            = EquationMeasure()(format.stringProperty(RVProp::LaTeX), format.toCharFormat().font());
        if (!size.isEmpty()) {
            return size;
        }
    }
    const QFontMetricsF metrics(format.toCharFormat().font());
    const qreal width = metrics.horizontalAdvance(DisplayText(doc, posInDocument, format));
    return QSizeF(qMax<qreal>(width, format.intProperty(RVProp::MinWidth)), metrics.height());
}

void TRVObjectHandler::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *doc,
                                  int posInDocument, const QTextFormat &format)
{
    if (format.boolProperty(RVProp::Hidden)) {
        return;
    }
    const int styleNo = format.intProperty(RVProp::ItemStyleNo);
    if (IsPicture(styleNo)) {
        painter->drawImage(rect, format.property(RVProp::Image).value<QImage>());
        return;
    }
    const QTextCharFormat charFormat = format.toCharFormat();
    if (styleNo == rvsEquation && EquationPaint()
        && EquationPaint()(painter, rect, format.stringProperty(RVProp::LaTeX), charFormat.font(),
                           charFormat.foreground().color())) {
        return;
    }
    painter->save();
    painter->setFont(charFormat.font());
    painter->setPen(charFormat.foreground().color());
    painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter,
                      DisplayText(doc, posInDocument, format));
    painter->restore();
}
