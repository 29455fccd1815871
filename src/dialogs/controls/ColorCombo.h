#pragma once

#include "settings/Events.h"
#include "settings/NamedColors.h"

#include <QColor>
#include <QComboBox>
#include <QString>

// A colour drop-down whose accessible name always names its colour: the caption, a blank and
// the chosen colour's name ("Color Red", "Color R: 18, G: 52, B: 86"; "Color " for no colour
// or the automatic one), so a screen reader announces the colour itself. It lists the 40 named
// colours, after an optional first entry for the automatic colour.
class TColorCombo : public QComboBox
{
    Q_OBJECT

public:
    explicit TColorCombo(QWidget *parent = nullptr);

    const QString &Caption() const { return fCaption; }
    // Sets the caption; the control text is then the caption alone until a colour is chosen.
    void SetCaption(const QString &caption);

    // The chosen colour; invalid for "no colour".
    const QColor &ChosenColor() const { return fChosenColor; }
    // Selects the entry carrying `color` (a colour not in the list gets an entry of its own)
    // and names it in the control text. Does not raise OnColorChange.
    void SetChosenColor(const QColor &color);

    // Puts a first entry `text` standing for `color` (invalid for "no colour"); that colour
    // has no name in the control text. Replaces an earlier automatic entry.
    void SetAutoEntry(const QString &text, const QColor &color);
    const QColor &AutoColor() const { return fAutoColor; }

    // The text screen readers announce (also the accessible name).
    const QString &ControlText() const { return fControlText; }

    // Raised after the user picked a colour, with this combo as the sender.
    const TNotifyEvent &OnColorChange() const { return fOnColorChange; }
    void SetOnColorChange(TNotifyEvent handler) { fOnColorChange = std::move(handler); }

private:
    void FillNamedColors();
    void UserPicked(int index);
    void SetControlText(const QString &text);
    int IndexOfColor(const QColor &color) const;

    QString fCaption;
    QColor fChosenColor;
    QColor fAutoColor;
    bool fHasAutoEntry = false;
    int fCustomIndex = -1;
    QList<TColorName> fNames;
    QString fControlText;
    TNotifyEvent fOnColorChange;
};

// The name under which the document editor's dialogs declare their colour drop-downs: the
// accessible one, unchanged.
class TRVColorCombo : public TColorCombo
{
    Q_OBJECT

public:
    using TColorCombo::TColorCombo;
};
