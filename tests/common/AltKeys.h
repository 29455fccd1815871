#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QMenuBar>
#include <QStringList>
#include <QWidget>

// The letter a caption is reached by with Alt; a null character when it has none ("&&" is a
// plain ampersand).
inline QChar AltKey(const QString &caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            if (caption.at(i + 1) != QLatin1Char('&')) {
                return caption.at(i + 1).toLower();
            }
            ++i;
        }
    }
    return QChar();
}

// The captions of a window that Alt reaches (its menu bar's menus, labels with a buddy,
// buttons, group boxes), each as "caption shares Alt+x with other" when a letter is taken
// twice, so that a key press would cycle between them instead of acting. Captions without a
// letter are left out.
inline QStringList AltKeyClashes(const QWidget &window)
{
    QStringList captions;
    if (const auto *bar = window.findChild<QMenuBar *>()) {
        for (const QAction *menu : bar->actions()) {
            captions << menu->text();
        }
    }
    for (const QLabel *label : window.findChildren<QLabel *>()) {
        if (label->buddy()) {
            captions << label->text();
        }
    }
    for (const QAbstractButton *button : window.findChildren<QAbstractButton *>()) {
        captions << button->text();
    }
    for (const QGroupBox *group : window.findChildren<QGroupBox *>()) {
        captions << group->title();
    }
    QMap<QChar, QString> taken;
    QStringList clashes;
    for (const QString &caption : captions) {
        const QChar key = AltKey(caption);
        if (key.isNull()) {
            continue;
        }
        if (taken.contains(key)) {
            clashes << QStringLiteral("%1 shares Alt+%2 with %3").arg(caption, key, taken[key]);
        } else {
            taken.insert(key, caption);
        }
    }
    return clashes;
}
