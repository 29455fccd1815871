#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class TSRichViewEdit;

enum TRulerType { rtHorizontal = 0, rtVertical = 1 };
enum TRulerUnits { ruInches = 0, ruCentimeters = 1, ruMillimeters = 2 };

// What a ruler's markers snap to its scale when dragged.
enum TRulerSnap {
    rsIndents = 0x1,     // paragraph indents
    rsMargins = 0x2,     // page margins
    rsTabs = 0x4,        // tab stops
    rsTableColumns = 0x8 // table column borders
};

// The ruler beside a document editor: a scale in its units along the page, the page margins
// shaded and, on the horizontal ruler, the indents of the caret's paragraph. Dragging a
// margin edge or an indent marker changes the page setup or the selected paragraphs (one
// undo step), snapped to whole millimetres where SnapOptions say so. It follows the caret
// of the editor it is attached to and never owns that editor. Keyboard users set the same
// values in the paragraph and page setup dialogs.
class TSclRVRuler : public QWidget
{
    Q_OBJECT

public:
    explicit TSclRVRuler(TRulerType type, QWidget *parent = nullptr);

    TRulerType RulerType() const { return fType; }
    TRulerUnits Units() const { return fUnits; }
    void SetUnits(TRulerUnits units);
    int SnapOptions() const { return fSnap; } // TRulerSnap bits
    void SetSnapOptions(int options) { fSnap = options; }

    TSRichViewEdit *Editor() const { return fEditor.data(); }
    void SetEditor(TSRichViewEdit *editor); // null detaches

    // The marker names shown as tool tips, in the user-interface language.
    void Localize();
    const QString &HintText() const { return fHint; }

    // Where the caret paragraph's first-line, left and right indents and the two page
    // margin edges lie along the ruler, in its pixels; empty without an editor.
    QList<double> MarkerPositions() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    enum TMarker { mkNone, mkFirstIndent, mkLeftIndent, mkRightIndent, mkStartMargin, mkEndMargin };
    // Where the page and its markers lie along this ruler, in the ruler's pixels.
    struct Geometry
    {
        bool Valid = false;
        double Origin = 0; // the page's edge
        double PerMm = 1;  // ruler pixels per millimetre
        double Zoom = 1;   // ruler pixels per document pixel
        double Length = 0; // of the page
        double TextStart = 0, TextEnd = 0;
        double First = 0, Left = 0, Right = 0; // indents of the caret's paragraph
    };
    Geometry Compute() const;
    double MarkerPos(const Geometry &g, TMarker marker) const;
    // A drop position snapped to whole millimetres where the ruler snaps that marker.
    double Snap(const Geometry &g, TMarker marker, double pos) const;
    void Apply(const Geometry &g, TMarker marker, double pos);
    void EditorChanged();

    TRulerType fType;
    TRulerUnits fUnits = ruMillimeters;
    int fSnap = 0;
    QPointer<TSRichViewEdit> fEditor;
    QMetaObject::Connection fCursorConnection;
    QMetaObject::Connection fTextConnection;
    QString fHint;
    TMarker fDragging = mkNone;
    double fDragPos = 0;
};
