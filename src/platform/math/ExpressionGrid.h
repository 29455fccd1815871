#pragma once

#include "platform/math/SampleGrid.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <functional>

// A grid of equation samples drawn by the equation renderer, one group at a time, walked by
// the keyboard as the sample grid walk says (row ends wrap, empty cells lead on to a
// sample). Its caption is the name screen readers give it; the owner sets it to the current
// sample's name from OnSelectCell. It shows and reports; what a sample means is the owner's.
class TAdExpressionGrid : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit TAdExpressionGrid(QWidget *parent = nullptr);

    // Shows the samples of `layout`; `latexOf` gives the LaTeX drawn for a sample number.
    // The selection goes to the first cell, without an event.
    void SetSamples(const TSampleGridLayout &layout, std::function<QString(int)> latexOf,
                    int visibleRows);
    void Clear();
    const TSampleGridLayout &Layout() const { return fLayout; }
    int VisibleRowCount() const { return fVisibleRows; }

    TGridCell Current() const { return fCurrent; }
    // The sample number of the current cell; -1 when it holds none.
    int CurrentSample() const { return fLayout.SampleAt(fCurrent); }
    // Moves the selection as a key or click would (0 for a click), walking on from an empty
    // cell; raises OnSelectCell when a sample is reached.
    void MoveTo(TGridCell cell, int key = 0);

    const QString &Caption() const { return fCaption; }
    // Sets the accessible name and tells screen readers that it changed.
    void SetCaption(const QString &caption);

    void SetMathFont(const QFont &font);
    const QFont &MathFont() const { return fMathFont; }
    void SetTextColor(const QColor &color);

    // The widget whose focus a moved selection passes through on its way back, so that a
    // screen reader announces the grid's new caption; none: no bounce.
    void SetFocusPartner(QWidget *partner) { fFocusPartner = partner; }

    using TSelectCellEvent
        = std::function<void(TAdExpressionGrid *sender, int col, int row, bool &canSelect)>;
    void SetOnSelectCell(TSelectCellEvent handler) { fOnSelectCell = std::move(handler); }
    // Double click, Space or Enter on a sample cell.
    void SetOnActivate(std::function<void(int sample)> handler)
    {
        fOnActivate = std::move(handler);
    }
    // Before the grid handles a key; true consumes it.
    void SetOnKeyDown(std::function<bool(int key, Qt::KeyboardModifiers)> handler)
    {
        fOnKeyDown = std::move(handler);
    }
    // The focus came from elsewhere (not back from the partner of a move).
    void SetOnEnter(std::function<void()> handler) { fOnEnter = std::move(handler); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    QSizeF CellSize() const;
    QRectF CellRect(int row, int col) const;
    TGridCell CellAt(const QPoint &point) const;
    void EnsureVisible(const TGridCell &cell);
    void UpdateScrollBar();
    void BounceFocus();

    TSampleGridLayout fLayout;
    std::function<QString(int)> fLatexOf;
    int fVisibleRows = 1;
    TGridCell fCurrent;
    int fHintRow = -1;
    int fHintCol = -1;
    QString fCaption;
    QFont fMathFont;
    QColor fTextColor;
    QWidget *fFocusPartner = nullptr;
    TSelectCellEvent fOnSelectCell;
    std::function<void(int)> fOnActivate;
    std::function<bool(int, Qt::KeyboardModifiers)> fOnKeyDown;
    std::function<void()> fOnEnter;
    // One for the whole program: set while the focus takes its round through a partner.
    static bool sJustMoved;
};
