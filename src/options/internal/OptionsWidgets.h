#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QWidget>

// Small helpers the option pages build their controls with.

// A control of type T under `parent`, named `name` (the name the texts table uses).
template <class T> T *MakeControl(QWidget *parent, const char *name)
{
    auto *control = new T(parent);
    control->setObjectName(QLatin1String(name));
    return control;
}

// A label for `buddy`: its text becomes the buddy's accessible name when localized.
QLabel *MakeLabel(QWidget *parent, const char *name, QWidget *buddy);

// An edit of dot-number notation: accepts only the digits 0 to 6 and "-".
QLineEdit *MakeDotEdit(QWidget *parent, const char *name);
