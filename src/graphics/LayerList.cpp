#include "graphics/LayerList.h"

#include "platform/imaging/ShapeList.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <cmath>

QString LayerCaption(const TLayeredImage &image, int index)
{
    const TImageLayer &layer = image.Layer(index);
    QString caption = layer.Name;
    if (caption.isEmpty()) {
        if (index == 0) {
            caption = QStringLiteral("Background");
        } else {
            QString description;
            switch (layer.Kind) {
            case TLayerKind::Image:
                description = QStringLiteral("Image");
                break;
            case TLayerKind::Shape:
                description = ShapeName(layer.Shape);
                break;
            case TLayerKind::Line:
                description = QStringLiteral("Line");
                break;
            case TLayerKind::Polyline:
                description = QStringLiteral("Polyline");
                break;
            case TLayerKind::Text:
                description = layer.Text;
                break;
            }
            caption = QStringLiteral("Layer %1: %2").arg(index).arg(description);
        }
    }
    if (index > 0 && layer.Locked) {
        caption += QStringLiteral(" Locked");
    }
    caption += QStringLiteral("\n%1,%2 %3x%4")
                   .arg(layer.PosX)
                   .arg(layer.PosY)
                   .arg(layer.Width)
                   .arg(layer.Height);
    if (layer.Rotation != 0) {
        caption += QStringLiteral(" %1").arg(std::lround(layer.Rotation));
    }
    return caption;
}

TLayerListView::TLayerListView(QWidget *parent)
    : QListWidget(parent)
{
    setObjectName("lvwLayers");
    setAccessibleName(QStringLiteral("Layers"));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    tmrReadLayers.setSingleShot(true);
    tmrReadLayers.setInterval(ReadDelayMs);
    connect(&tmrReadLayers, &QTimer::timeout, this, [this] {
        if (fPending == TLayerChange::Selection) {
            ReadLayerSelection();
        } else {
            ReadLayers();
        }
    });
    connect(this, &QListWidget::itemChanged, this,
            [this](QListWidgetItem *item) { LayerItemChecked(item); });
}

void TLayerListView::SetImeView(TLayeredImage *image)
{
    fImage = image;
    tmrReadLayers.stop();
    if (!image) {
        clear();
    }
}

void TLayerListView::AttachedImageChange(TLayerChange change)
{
    // Only the kind stored last counts; a running timer keeps its schedule.
    fPending = change;
    if (!tmrReadLayers.isActive()) {
        tmrReadLayers.start();
    }
}

void TLayerListView::ReadLayers()
{
    if (!fImage) {
        return;
    }
    fReading = true;
    clear();
    for (int i = 0; i < fImage->LayersCount(); ++i) {
        auto *item = new QListWidgetItem(LayerCaption(*fImage, i));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(fImage->Layer(i).Visible ? Qt::Checked : Qt::Unchecked);
        item->setSizeHint(QSize(0, 56));
        insertItem(0, item);
        item->setSelected(fImage->Layer(i).Selected);
    }
    if (count() > 0) {
        const int row = LayerOfRow(fImage->CurrentLayer());
        setCurrentRow(row, QItemSelectionModel::NoUpdate);
        item(row)->setSelected(true);
    }
    fReading = false;
}

void TLayerListView::ReadLayerSelection()
{
    if (!fImage || count() != fImage->LayersCount()) {
        ReadLayers();
        return;
    }
    fReading = true;
    for (int layer = 1; layer < fImage->LayersCount(); ++layer) {
        QListWidgetItem *entry = item(LayerOfRow(layer));
        entry->setSelected(fImage->Layer(layer).Selected);
        if (entry->isSelected()) {
            setCurrentItem(entry, QItemSelectionModel::NoUpdate);
            scrollToItem(entry);
        }
    }
    fReading = false;
}

void TLayerListView::LayerItemChecked(QListWidgetItem *entry)
{
    if (fReading || !fImage) {
        return;
    }
    const int layer = LayerOfRow(row(entry));
    const bool visible = entry->checkState() == Qt::Checked;
    if (layer >= 0 && layer < fImage->LayersCount() && fImage->Layer(layer).Visible != visible) {
        fImage->ChangeLayer(layer, [visible](TImageLayer &l) { l.Visible = visible; });
    }
}

void TLayerListView::ChooseFocusedLayer()
{
    if (!fImage || count() == 0) {
        return;
    }
    const int row = currentRow();
    const int layer = row < 0 ? count() - 1 : LayerOfRow(row);
    if (layer >= 0 && layer < fImage->LayersCount() && count() == fImage->LayersCount()) {
        // Each layer takes the selection of its entry (Shift and Ctrl select several).
        QList<int> selected;
        for (const QListWidgetItem *entry : selectedItems()) {
            selected.append(LayerOfRow(this->row(entry)));
        }
        fImage->SelectLayers(selected, layer);
    }
    if (fOnLayerChosen) {
        fOnLayerChosen();
    }
}

void TLayerListView::keyReleaseEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down:
        ChooseFocusedLayer();
        break;
    case Qt::Key_Space:
        if (event->modifiers() & Qt::ControlModifier) {
            ChooseFocusedLayer();
        }
        break;
    case Qt::Key_Delete:
        if (fImage && fImage->RemoveSelected() && fOnLayerChosen) {
            fOnLayerChosen();
        }
        break;
    default:
        break;
    }
    QListWidget::keyReleaseEvent(event);
}

void TLayerListView::mousePressEvent(QMouseEvent *event)
{
    QListWidgetItem *entry = itemAt(event->position().toPoint());
    // The left strip is the visibility switch: it neither selects nor focuses.
    if (entry && event->button() == Qt::LeftButton
        && event->position().x() < visualItemRect(entry).left() + CheckBoxWidth) {
        entry->setCheckState(entry->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        return;
    }
    QListWidget::mousePressEvent(event);
    if (entry && fImage) {
        ChooseFocusedLayer();
    }
}
