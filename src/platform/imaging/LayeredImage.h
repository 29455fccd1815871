#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>
#include <vector>

// The kinds of layer of a layered one-bit picture.
enum class TLayerKind { Image, Shape, Line, Polyline, Text };

// Vertical placement of a text layer's lines in its box.
enum class TTextLayout { Top = 0, Bottom = 1, Center = 2 };

// The font name that draws text as Braille cells: each Braille ASCII character as its 2 x 3
// dots, 3 pixels per cell across and 4 per line, whatever the font size.
inline constexpr char PixelBrailleFontName[] = "pixel ascii braille";

// One layer. Positions and sizes are in pixels of the picture (one pixel per tactile dot);
// which fields count depends on the kind.
struct TImageLayer
{
    TLayerKind Kind = TLayerKind::Image;
    QString Name;
    int PosX = 0;
    int PosY = 0;
    int Width = 1;
    int Height = 1;
    double Rotation = 0; // degrees, counter-clockwise
    bool Visible = true;
    bool Locked = false; // the position cannot be changed by the mouse
    bool Selectable = true;
    bool Selected = false;
    bool AspectRatioLocked = false;
    // Layers that share a group number above 0 are selected and moved together.
    int Group = 0;
    // Mirrored about the centre of the layer's box, after the rotation.
    bool FlipH = false;
    bool FlipV = false;
    int BorderWidth = 1;
    QColor BorderColor = Qt::black; // invalid: no border
    QColor FillColor;               // invalid: no fill
    // Image: the picture, drawn scaled to Width x Height; transparent pixels show what lies
    // below.
    QImage Bitmap;
    // Shape: its number in the shape list and the modifier of the shapes that take one.
    int Shape = 0;
    int ShapeModifier = 0;
    // Line: from (PosX, PosY) to (PosX + Width, PosY + Height); the pen style 0 to 6 (solid,
    // dash, dot, dash-dot, dash-dot-dot, narrow dash, wide dash) and the curve (0 straight).
    int LineStyle = 0;
    double LineCurve = 0;
    // Polyline: points relative to (PosX, PosY).
    QList<QPoint> Points;
    bool Closed = false;
    // Text.
    QString Text;
    QString FontName = QString::fromLatin1(PixelBrailleFontName);
    int FontSize = 2;
    TTextLayout Layout = TTextLayout::Top;
    Qt::Alignment Alignment = Qt::AlignLeft;

    QRect Rect() const { return {PosX, PosY, Width, Height}; }
};

// What changed, for listeners that refresh views of the layers.
enum class TLayerChange { Image, Selection };

// Which edges or centre lines of selected layers are lined up.
enum class TLayerAlign { Left, HCenter, Right, Top, VCenter, Bottom };

// A stack of layers over a protected white background (layer 0), edited headless: every edit
// records a snapshot for undo (30 deep), marks the picture modified and tells the listener.
// Pictures it gives out are QImage::Format_RGB32 and hold only pure black and white.
class TLayeredImage
{
public:
    static constexpr int UndoLimit = 30;
    // Layer pictures larger than this on a side are refused.
    static constexpr int MaxSide = 16384;

    TLayeredImage(); // a white 75 x 75 background

    // Replaces everything by a white background of width x height (each at least 1).
    void NewImage(int width, int height);

    // Replaces every layer (layers[0] is the background) and clears the undo list and the
    // modified flag.
    void SetLayers(std::vector<TImageLayer> layers, int current);

    int LayersCount() const { return int(fLayers.size()); }
    const TImageLayer &Layer(int index) const { return fLayers[size_t(index)]; }
    const std::vector<TImageLayer> &Layers() const { return fLayers; }
    int Width() const { return fLayers[0].Width; }
    int Height() const { return fLayers[0].Height; }

    int CurrentLayer() const { return fCurrent; }
    // Makes `index` current and, with the rest of its group, the only selected layers (the
    // background is never selected).
    void SetCurrentLayer(int index);
    void SetLayerSelected(int index, bool selected);
    // Selects exactly `indices` and the groups they belong to, and makes `current` current.
    void SelectLayers(const QList<int> &indices, int current);
    // Every layer above the background; the background becomes current when none is left.
    void SelectAll();
    // No layer selected, the background current.
    void DeselectAll();
    // The selected layers, bottom first.
    QList<int> SelectedLayers() const;

    // Adds a layer on top, current and selected; returns its index.
    int AddLayer(const TImageLayer &layer);
    // Removes a layer above the background; the one below becomes current.
    bool RemoveLayer(int index);
    // Applies `change` to a layer as one undo step.
    void ChangeLayer(int index, const std::function<void(TImageLayer &)> &change);
    // Moves the current layer one step up (+1) or down (-1); never below layer 1.
    bool MoveCurrentLayer(int step);
    // Moves the current layer to the top, or to just above the background.
    bool MoveCurrentLayerToEnd(bool top);

    // The edits below work on the selected layers and are one undo step each; they return
    // false, with nothing changed, when there is nothing for them to do.
    // Shifts every selected layer that is not locked.
    bool MoveSelected(int dx, int dy);
    // Lines selected layers up with the current layer or, when only one is selected, with
    // the picture.
    bool AlignSelected(TLayerAlign align);
    // Gives every selected layer the width (or height) of the current layer.
    bool MatchSelected(Qt::Orientation orientation);
    // Turns selected layers by `degrees`, counter-clockwise; the result stays in 0..359.
    bool RotateSelected(int degrees);
    // Mirrors selected layers left to right (Horizontal) or top to bottom (Vertical).
    bool FlipSelected(Qt::Orientation orientation);
    // Puts two or more selected layers into one new group, or takes them out of theirs.
    bool GroupSelected();
    bool UngroupSelected();
    // Copies of the selected layers, bottom first.
    std::vector<TImageLayer> CopySelected() const;
    // Removes the selected layers; the layer below the lowest of them becomes current.
    bool RemoveSelected();
    // Adds layers on top, selected, the top one current; groups among them get new numbers.
    bool PasteLayers(std::vector<TImageLayer> layers);
    // Merges every layer into the background, which keeps its size.
    void MergeAll();

    // Fills the area of pixels connected to (x, y) that have exactly its colour, in the
    // current layer's picture, with black in the given brush style: solid, one of Qt's hatch
    // patterns, or nothing for Qt::NoBrush. False when (x, y) lies outside the picture.
    bool FloodFill(int x, int y, Qt::BrushStyle style);
    // Sets one pixel of the current layer's picture black or white (pencil and eraser).
    bool DrawPixel(int x, int y, bool black);

    // Every visible layer over the background, cut to black and white.
    QImage Flatten() const;
    // The picture of one layer alone on white, cut to black and white, of its own size.
    static QImage RenderLayer(const TImageLayer &layer, QSize canvas);
    // A text layer's size for its text: Braille cells by their dots, other fonts as Qt
    // measures them at the size in pixels.
    static QSize TextSize(const TImageLayer &layer);

    bool CanUndo() const { return !fUndo.empty(); }
    bool CanRedo() const { return !fRedo.empty(); }
    bool Undo();
    bool Redo();
    void ClearUndo();

    bool Modified() const { return fModified; }
    void SetModified(bool modified) { fModified = modified; }

    // Called after each change; not called while the change is being made.
    void SetOnChange(std::function<void(TLayerChange)> handler) { fOnChange = std::move(handler); }

private:
    struct TSnapshot
    {
        std::vector<TImageLayer> layers;
        int current = 0;
    };

    void SaveUndo();
    void PushUndo(TSnapshot snapshot);
    void Changed(TLayerChange change);
    // Runs `edit` on each selected layer; one undo step when any of them reports a change.
    bool EditSelected(const std::function<bool(TImageLayer &, int index)> &edit);
    void SelectGroups();
    int NewGroupNumber() const;

    std::vector<TImageLayer> fLayers;
    int fCurrent = 0;
    std::vector<TSnapshot> fUndo;
    std::vector<TSnapshot> fRedo;
    bool fModified = false;
    std::function<void(TLayerChange)> fOnChange;
};

// Draws Braille ASCII text as cells of dots at (x, y) into a picture: each character's dots
// as single black pixels, 3 pixels per cell across and 4 per line.
void DrawBrailleText(QImage &image, int x, int y, const QString &text);
