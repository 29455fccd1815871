#include "platform/math/ExpressionGrid.h"

#include "platform/math/EquationRenderer.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>

bool TAdExpressionGrid::sJustMoved = false;

TAdExpressionGrid::TAdExpressionGrid(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setMouseTracking(true);
    viewport()->setBackgroundRole(QPalette::Base);
    fMathFont = font();
    fMathFont.setPointSize(12);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(),
            qOverload<>(&QWidget::update));
}

void TAdExpressionGrid::SetSamples(const TSampleGridLayout &layout,
                                   std::function<QString(int)> latexOf, int visibleRows)
{
    fLayout = layout;
    fLatexOf = std::move(latexOf);
    fVisibleRows = std::max(1, visibleRows);
    fCurrent = {0, 0};
    fHintRow = -1;
    fHintCol = -1;
    UpdateScrollBar();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

void TAdExpressionGrid::Clear()
{
    SetSamples(TSampleGridLayout(), {}, 1);
}

void TAdExpressionGrid::MoveTo(TGridCell cell, int key)
{
    if (!fLayout.HasSamples()) {
        return;
    }
    cell.Row = std::clamp(cell.Row, 0, fLayout.Rows() - 1);
    cell.Col = std::clamp(cell.Col, 0, fLayout.Columns() - 1);
    const TGridCell reached = WalkSampleGrid(fLayout, key, cell, fHintRow, fHintCol);
    const bool announce
        = fLayout.SampleAt(reached) >= 0 && TGridCell{fHintRow, fHintCol} == reached;
    bool canSelect = true;
    if (announce && fOnSelectCell) {
        fOnSelectCell(this, reached.Col, reached.Row, canSelect);
    }
    if (canSelect) {
        fCurrent = reached;
        EnsureVisible(reached);
        viewport()->update();
    }
    if (announce && hasFocus()) {
        BounceFocus();
    }
}

void TAdExpressionGrid::BounceFocus()
{
    if (!fFocusPartner || !fFocusPartner->isVisible()) {
        return;
    }
    sJustMoved = true;
    fFocusPartner->setFocus(Qt::OtherFocusReason);
    setFocus(Qt::OtherFocusReason);
}

void TAdExpressionGrid::SetCaption(const QString &caption)
{
    if (caption == fCaption) {
        return;
    }
    fCaption = caption;
    setAccessibleName(caption);
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void TAdExpressionGrid::SetMathFont(const QFont &font)
{
    fMathFont = font;
    viewport()->update();
}

void TAdExpressionGrid::SetTextColor(const QColor &color)
{
    fTextColor = color;
    viewport()->update();
}

QSize TAdExpressionGrid::sizeHint() const
{
    return QSize(400, 160);
}

QSizeF TAdExpressionGrid::CellSize() const
{
    const QSize area = viewport()->size();
    return QSizeF(qreal(area.width()) / std::max(1, fLayout.Columns()),
                  qreal(area.height()) / std::max(1, fVisibleRows));
}

QRectF TAdExpressionGrid::CellRect(int row, int col) const
{
    const QSizeF size = CellSize();
    return QRectF(col * size.width(), (row - verticalScrollBar()->value()) * size.height(),
                  size.width(), size.height());
}

TGridCell TAdExpressionGrid::CellAt(const QPoint &point) const
{
    const QSizeF size = CellSize();
    return {int(point.y() / size.height()) + verticalScrollBar()->value(),
            int(point.x() / size.width())};
}

void TAdExpressionGrid::UpdateScrollBar()
{
    verticalScrollBar()->setRange(0, std::max(0, fLayout.Rows() - fVisibleRows));
    verticalScrollBar()->setPageStep(fVisibleRows);
    verticalScrollBar()->setSingleStep(1);
}

void TAdExpressionGrid::EnsureVisible(const TGridCell &cell)
{
    QScrollBar *bar = verticalScrollBar();
    if (cell.Row < bar->value()) {
        bar->setValue(cell.Row);
    } else if (cell.Row >= bar->value() + fVisibleRows) {
        bar->setValue(cell.Row - fVisibleRows + 1);
    }
}

void TAdExpressionGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const QPalette &colors = palette();
    painter.fillRect(viewport()->rect(), colors.base());
    if (!fLayout.HasSamples()) {
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    TEquationRenderer &renderer = TEquationRenderer::Shared();
    const int firstRow = verticalScrollBar()->value();
    for (int row = firstRow; row < std::min(fLayout.Rows(), firstRow + fVisibleRows + 1); ++row) {
        for (int col = 0; col < fLayout.Columns(); ++col) {
            const QRectF cell = CellRect(row, col);
            const int sample = fLayout.SampleAt(row, col);
            const bool selected = sample >= 0 && fCurrent == TGridCell{row, col};
            painter.fillRect(cell, selected ? colors.highlight() : colors.base());
            painter.setPen(colors.mid().color());
            painter.drawRect(cell.adjusted(0, 0, -0.5, -0.5));
            if (sample < 0 || !fLatexOf) {
                continue;
            }
            const QString latex = fLatexOf(sample);
            TEquationRenderer::TMetrics metrics;
            if (!renderer.Measure(latex, fMathFont, metrics)) {
                continue;
            }
            // Shrunk to the cell when a sample is larger than the share it gets.
            const qreal height = metrics.Height + metrics.Depth;
            const qreal scale
                = std::min<qreal>({1.0, (cell.width() - 4) / std::max<qreal>(1, metrics.Width),
                                   (cell.height() - 4) / std::max<qreal>(1, height)});
            const QSizeF size(metrics.Width * scale, height * scale);
            const QRectF where(cell.left() + (cell.width() - size.width()) / 2,
                               cell.top() + (cell.height() - size.height()) / 2, size.width(),
                               size.height());
            const QColor text = selected
                                    ? colors.highlightedText().color()
                                    : (fTextColor.isValid() ? fTextColor : colors.text().color());
            renderer.Draw(&painter, where, latex, text);
        }
    }
    if (hasFocus() && fLayout.SampleAt(fCurrent) >= 0) {
        painter.setPen(QPen(colors.highlightedText().color(), 1, Qt::DotLine));
        painter.drawRect(CellRect(fCurrent.Row, fCurrent.Col).adjusted(2, 2, -2, -2));
    }
}

void TAdExpressionGrid::keyPressEvent(QKeyEvent *event)
{
    if (fOnKeyDown && fOnKeyDown(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    TGridCell cell = fCurrent;
    const int key = event->key();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Left:
        cell.Col = std::max(0, cell.Col - 1);
        break;
    case Qt::Key_Right:
        cell.Col = std::min(fLayout.Columns() - 1, cell.Col + 1);
        break;
    case Qt::Key_Up:
        cell.Row = std::max(0, cell.Row - 1);
        break;
    case Qt::Key_Down:
        cell.Row = std::min(fLayout.Rows() - 1, cell.Row + 1);
        break;
    case Qt::Key_Home:
        cell = ctrl ? TGridCell{0, 0} : TGridCell{cell.Row, 0};
        break;
    case Qt::Key_End:
        cell = ctrl ? TGridCell{fLayout.Rows() - 1, fLayout.LastColumn(fLayout.Rows() - 1)}
                    : TGridCell{cell.Row, fLayout.LastColumn(cell.Row)};
        break;
    case Qt::Key_PageUp:
        cell.Row = std::max(0, cell.Row - fVisibleRows);
        break;
    case Qt::Key_PageDown:
        cell.Row = std::min(fLayout.Rows() - 1, cell.Row + fVisibleRows);
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (CurrentSample() >= 0 && fOnActivate) {
            fOnActivate(CurrentSample());
        }
        event->accept();
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
    MoveTo(cell, key);
}

void TAdExpressionGrid::mousePressEvent(QMouseEvent *event)
{
    setFocus(Qt::MouseFocusReason);
    const TGridCell cell = CellAt(event->position().toPoint());
    if (cell.Row < fLayout.Rows() && cell.Col < fLayout.Columns()) {
        MoveTo(cell, 0);
    }
}

void TAdExpressionGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    const TGridCell cell = CellAt(event->position().toPoint());
    if (fLayout.SampleAt(cell) >= 0 && fOnActivate) {
        fOnActivate(fLayout.SampleAt(cell));
    }
}

void TAdExpressionGrid::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    if (sJustMoved) {
        sJustMoved = false;
        return;
    }
    if (fOnEnter) {
        fOnEnter();
    }
}

void TAdExpressionGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    viewport()->update();
}

bool TAdExpressionGrid::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const int sample = fLayout.SampleAt(CellAt(help->pos()));
        if (sample >= 0 && fLatexOf) {
            QToolTip::showText(help->globalPos(), fLatexOf(sample), viewport());
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}
