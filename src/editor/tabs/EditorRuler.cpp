#include "editor/tabs/EditorRuler.h"

#include "platform/richview/model/RVDocument.h"
#include "platform/richview/view/SRichViewEdit.h"
#include "settings/RVALocalize.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <cmath>

namespace {

constexpr double PixelsPerMm = 96.0 / 25.4;

// The length of one small step of the scale, in millimetres, and how many steps make a
// numbered one.
void ScaleSteps(TRulerUnits units, double &stepMm, int &numbered)
{
    switch (units) {
    case ruInches:
        stepMm = 25.4 / 8;
        numbered = 8;
        break;
    case ruCentimeters:
        stepMm = 1.0;
        numbered = 10;
        break;
    case ruMillimeters:
    default:
        stepMm = 1.0;
        numbered = 10;
        break;
    }
}

} // namespace

TSclRVRuler::TSclRVRuler(TRulerType type, QWidget *parent)
    : QWidget(parent)
    , fType(type)
{
    setFocusPolicy(Qt::NoFocus);
    Localize();
}

void TSclRVRuler::SetUnits(TRulerUnits units)
{
    fUnits = units;
    update();
}

void TSclRVRuler::SetEditor(TSRichViewEdit *editor)
{
    if (fEditor == editor) {
        return;
    }
    disconnect(fCursorConnection);
    disconnect(fTextConnection);
    fEditor = editor;
    if (editor) {
        fCursorConnection
            = connect(editor, &QTextEdit::cursorPositionChanged, this, &TSclRVRuler::EditorChanged);
        fTextConnection
            = connect(editor, &QTextEdit::textChanged, this, &TSclRVRuler::EditorChanged);
    }
    update();
}

void TSclRVRuler::EditorChanged()
{
    update();
}

void TSclRVRuler::Localize()
{
    const QString name = fType == rtHorizontal
                             ? GetLocalizedText("tvam_lbl_HorizontalRuler", "horizontal ruler")
                             : GetLocalizedText("tvam_lbl_VerticalRuler", "vertical ruler");
    setAccessibleName(name);
    if (fType == rtHorizontal) {
        fHint = GetLocalizedText("rvam_sd_FirstLineIndent", "first indent") + ", "
                + GetLocalizedText("rvam_sd_LeftIndent", "left indent") + ", "
                + GetLocalizedText("rvam_sd_RightIndent", "right indent");
    } else {
        fHint = name;
    }
    setToolTip(fHint);
}

QSize TSclRVRuler::sizeHint() const
{
    return fType == rtHorizontal ? QSize(200, 20) : QSize(20, 200);
}

TSclRVRuler::Geometry TSclRVRuler::Compute() const
{
    Geometry g;
    TSRichViewEdit *editor = fEditor.data();
    TRVDocument *doc = editor ? editor->Document() : nullptr;
    if (!doc) {
        return g;
    }
    const TRVPageProperties &page = doc->PageProperties();
    const bool horizontal = fType == rtHorizontal;
    g.Zoom = editor->Zoom() / 100.0;
    g.PerMm = g.Zoom * PixelsPerMm;
    const double pageMm = horizontal ? (page.Landscape ? page.PageHeight : page.PageWidth)
                                     : (page.Landscape ? page.PageWidth : page.PageHeight);
    const double startMargin = horizontal ? page.LeftMargin : page.TopMargin;
    const double endMargin = horizontal ? page.RightMargin : page.BottomMargin;

    // Where the page starts on this ruler, found from the caret paragraph's first line in
    // the editor's viewport: document coordinates are the viewport's, scrolled.
    const QTextCursor cursor = editor->textCursor();
    const QRect line = editor->cursorRect(QTextCursor(cursor.block()));
    const QPoint lineHere = mapFromGlobal(editor->viewport()->mapToGlobal(line.topLeft()));
    const QTextBlockFormat block = cursor.blockFormat();
    if (horizontal) {
        g.Origin = lineHere.x() - (block.leftMargin() + block.textIndent()) * g.Zoom
                   - startMargin * g.PerMm;
    } else if (editor->Layout() && cursor.block().layout()) {
        const QRectF pageRect = editor->Layout()->PageRect(editor->CurrentPage());
        g.Origin = lineHere.y() - (cursor.block().layout()->position().y() - pageRect.top());
    }
    g.Length = pageMm * g.PerMm;
    g.TextStart = g.Origin + startMargin * g.PerMm;
    g.TextEnd = g.Origin + g.Length - endMargin * g.PerMm;
    g.Left = g.TextStart + block.leftMargin() * g.Zoom;
    g.First = g.Left + block.textIndent() * g.Zoom;
    g.Right = g.TextEnd - block.rightMargin() * g.Zoom;
    g.Valid = true;
    return g;
}

double TSclRVRuler::MarkerPos(const Geometry &g, TMarker marker) const
{
    switch (marker) {
    case mkFirstIndent:
        return g.First;
    case mkLeftIndent:
        return g.Left;
    case mkRightIndent:
        return g.Right;
    case mkStartMargin:
        return g.TextStart;
    case mkEndMargin:
        return g.TextEnd;
    default:
        return 0;
    }
}

double TSclRVRuler::Snap(const Geometry &g, TMarker marker, double pos) const
{
    const bool indent
        = marker == mkFirstIndent || marker == mkLeftIndent || marker == mkRightIndent;
    const int flag = indent ? rsIndents : rsMargins;
    if (!(fSnap & flag)) {
        return pos;
    }
    return g.Origin + std::round((pos - g.Origin) / g.PerMm) * g.PerMm;
}

void TSclRVRuler::Apply(const Geometry &g, TMarker marker, double pos)
{
    TSRichViewEdit *editor = fEditor.data();
    TRVDocument *doc = editor ? editor->Document() : nullptr;
    if (!doc || editor->isReadOnly()) {
        return;
    }
    if (marker == mkStartMargin || marker == mkEndMargin) {
        TRVPageProperties page = doc->PageProperties();
        const double mm
            = std::max(0.0, marker == mkStartMargin ? (pos - g.Origin) / g.PerMm
                                                    : (g.Origin + g.Length - pos) / g.PerMm);
        if (fType == rtHorizontal) {
            (marker == mkStartMargin ? page.LeftMargin : page.RightMargin) = mm;
        } else {
            (marker == mkStartMargin ? page.TopMargin : page.BottomMargin) = mm;
        }
        editor->ChangePageProperties(page);
        return;
    }
    // Indents in document pixels, for every paragraph the selection touches.
    TRVInnerEditor *inner = editor->TopLevelEditor();
    TRVData data = inner->Data();
    int startItem = 0, startOffs = 0, endItem = 0, endOffs = 0;
    inner->GetSelectionBounds(startItem, startOffs, endItem, endOffs, true);
    if (startItem < 0 || data.ItemCount() == 0) {
        return;
    }
    const TRVUndoGroup undo(*doc, data.Part(), inner->CaretPosition());
    for (int i = data.GetFirstParaItem(startItem); i >= 0 && i <= endItem && i < data.ItemCount();
         i = data.GetLastParaItem(i) + 1) {
        TParaInfo para = doc->Style().ParaStyle(data.GetItemPara(i));
        switch (marker) {
        case mkFirstIndent:
            para.FirstIndent = int(std::lround((pos - g.Left) / g.Zoom));
            break;
        case mkLeftIndent: {
            const int first = para.LeftIndent + para.FirstIndent;
            para.LeftIndent = std::max(0, int(std::lround((pos - g.TextStart) / g.Zoom)));
            para.FirstIndent = first - para.LeftIndent; // the first line stays where it was
            break;
        }
        case mkRightIndent:
            para.RightIndent = std::max(0, int(std::lround((g.TextEnd - pos) / g.Zoom)));
            break;
        default:
            break;
        }
        data.SetItemPara(i, doc->Style().FindOrAddParaStyle(para));
    }
}

QList<double> TSclRVRuler::MarkerPositions() const
{
    const Geometry g = Compute();
    if (!g.Valid) {
        return {};
    }
    return {g.First, g.Left, g.Right, g.TextStart, g.TextEnd};
}

void TSclRVRuler::mousePressEvent(QMouseEvent *event)
{
    const Geometry g = Compute();
    fDragging = mkNone;
    if (!g.Valid || event->button() != Qt::LeftButton) {
        return;
    }
    const bool horizontal = fType == rtHorizontal;
    const double at = horizontal ? event->position().x() : event->position().y();
    const double across = horizontal ? event->position().y() : event->position().x();
    const int thickness = horizontal ? height() : width();
    // Across a horizontal ruler: the first-line marker hangs from the top, the left and
    // right indent markers stand on the bottom, and the margin edges are taken in between.
    QList<TMarker> candidates{mkStartMargin, mkEndMargin};
    if (horizontal && across < thickness / 3.0) {
        candidates = {mkFirstIndent};
    } else if (horizontal && across > thickness * 2.0 / 3.0) {
        candidates = {mkLeftIndent, mkRightIndent};
    }
    for (TMarker marker : candidates) {
        if (std::abs(MarkerPos(g, marker) - at) <= 5) {
            fDragging = marker;
            fDragPos = MarkerPos(g, marker);
            return;
        }
    }
}

void TSclRVRuler::mouseMoveEvent(QMouseEvent *event)
{
    if (fDragging == mkNone) {
        return;
    }
    const Geometry g = Compute();
    const double at = fType == rtHorizontal ? event->position().x() : event->position().y();
    fDragPos = Snap(g, fDragging, at);
    update();
}

void TSclRVRuler::mouseReleaseEvent(QMouseEvent *event)
{
    if (fDragging == mkNone) {
        return;
    }
    const TMarker marker = fDragging;
    fDragging = mkNone;
    const Geometry g = Compute();
    const double at = fType == rtHorizontal ? event->position().x() : event->position().y();
    if (g.Valid) {
        Apply(g, marker, Snap(g, marker, at));
    }
    update();
}

void TSclRVRuler::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    const Geometry g = Compute();
    if (!g.Valid) {
        return;
    }
    const bool horizontal = fType == rtHorizontal;
    const int thickness = horizontal ? height() : width();
    auto band = [&](double from, double to, const QColor &color) {
        if (horizontal) {
            p.fillRect(QRectF(from, 2, to - from, thickness - 4), color);
        } else {
            p.fillRect(QRectF(2, from, thickness - 4, to - from), color);
        }
    };
    band(g.Origin, g.Origin + g.Length, palette().color(QPalette::Base));
    band(g.Origin, g.TextStart, palette().color(QPalette::Mid));
    band(g.TextEnd, g.Origin + g.Length, palette().color(QPalette::Mid));

    double stepMm = 1;
    int numbered = 10;
    ScaleSteps(fUnits, stepMm, numbered);
    p.setPen(palette().color(QPalette::WindowText));
    const int steps = int(g.Length / g.PerMm / stepMm);
    for (int i = 0; i <= steps; ++i) {
        const double at = g.Origin + i * stepMm * g.PerMm;
        const bool label = i % numbered == 0;
        const int tick
            = label ? thickness / 2 : (i % (numbered / 2) == 0 ? thickness / 3 : thickness / 6);
        if (horizontal) {
            p.drawLine(QPointF(at, thickness - tick), QPointF(at, thickness - 1));
            if (label && i > 0) {
                p.drawText(QPointF(at + 2, thickness / 2.0), QString::number(i / numbered));
            }
        } else {
            p.drawLine(QPointF(thickness - tick, at), QPointF(thickness - 1, at));
            if (label && i > 0) {
                p.drawText(QPointF(1, at - 2), QString::number(i / numbered));
            }
        }
    }

    if (horizontal) {
        p.setBrush(palette().color(QPalette::WindowText));
        const auto marker = [&](TMarker which, double x) {
            if (fDragging == which) {
                x = fDragPos;
            }
            const bool top = which == mkFirstIndent;
            const double y = top ? 0 : thickness;
            const double d = top ? 5 : -5;
            const QPointF tri[3] = {{x - 4, y}, {x + 4, y}, {x, y + d}};
            p.drawPolygon(tri, 3);
        };
        marker(mkFirstIndent, g.First);
        marker(mkLeftIndent, g.Left);
        marker(mkRightIndent, g.Right);
    }
    if (fDragging == mkStartMargin || fDragging == mkEndMargin) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DashLine));
        if (horizontal) {
            p.drawLine(QPointF(fDragPos, 0), QPointF(fDragPos, thickness));
        } else {
            p.drawLine(QPointF(0, fDragPos), QPointF(thickness, fDragPos));
        }
    }
}

// Compiled here so that builds made before this file had its Q_OBJECT class pick it up too.
#include "moc_EditorRuler.cpp"
