#include "dialogs/controls/ColorCombo.h"

#include <QIcon>
#include <QPixmap>

namespace {

constexpr int kColorRole = Qt::UserRole + 1;

QIcon Swatch(const QColor &color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(color.isValid() ? color : QColor(Qt::white));
    return QIcon(pixmap);
}

} // namespace

TColorCombo::TColorCombo(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(false);
    FillNamedColors();
    setCurrentIndex(-1);
    connect(this, &QComboBox::activated, this, &TColorCombo::UserPicked);
    SetControlText(QString());
}

void TColorCombo::FillNamedColors()
{
    fNames = LocalizedColorNames();
    for (const TColorName &named : fNames) {
        addItem(Swatch(named.Color), named.Name);
        setItemData(count() - 1, named.Color, kColorRole);
    }
}

void TColorCombo::SetCaption(const QString &caption)
{
    fCaption = caption;
    SetControlText(caption);
}

void TColorCombo::SetChosenColor(const QColor &color)
{
    fChosenColor = color;
    int index = IndexOfColor(color);
    if (index < 0 && color.isValid()) {
        // A colour from outside the list still shows, under its numbers.
        const QString name = ColorDisplayName(color, fAutoColor, fNames);
        if (fCustomIndex < 0) {
            addItem(Swatch(color), name);
            fCustomIndex = count() - 1;
        } else {
            setItemIcon(fCustomIndex, Swatch(color));
            setItemText(fCustomIndex, name);
        }
        setItemData(fCustomIndex, color, kColorRole);
        index = fCustomIndex;
    }
    setCurrentIndex(index);
    SetControlText(ColorComboText(fCaption, ColorDisplayName(color, fAutoColor, fNames)));
}

void TColorCombo::SetAutoEntry(const QString &text, const QColor &color)
{
    fAutoColor = color;
    if (fHasAutoEntry) {
        setItemText(0, text);
        setItemIcon(0, Swatch(color));
    } else {
        insertItem(0, Swatch(color), text);
        fHasAutoEntry = true;
        if (fCustomIndex >= 0) {
            ++fCustomIndex;
        }
    }
    setItemData(0, color, kColorRole);
}

int TColorCombo::IndexOfColor(const QColor &color) const
{
    for (int i = 0; i < count(); ++i) {
        if (i == fCustomIndex) {
            continue;
        }
        const QColor itemColor = itemData(i, kColorRole).value<QColor>();
        if (itemColor.isValid() != color.isValid()) {
            continue;
        }
        if (!color.isValid() || itemColor.rgb() == color.rgb()) {
            return i;
        }
    }
    return -1;
}

void TColorCombo::UserPicked(int index)
{
    if (index < 0) {
        return;
    }
    fChosenColor = itemData(index, kColorRole).value<QColor>();
    SetControlText(ColorComboText(fCaption, ColorDisplayName(fChosenColor, fAutoColor, fNames)));
    if (fOnColorChange) {
        fOnColorChange(this);
    }
}

void TColorCombo::SetControlText(const QString &text)
{
    fControlText = text;
    setAccessibleName(text);
}
