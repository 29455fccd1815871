#pragma once

#include <QString>
#include <QWidget>

// A control of type T under `parent`, named `name`: the name the language file's texts and the
// tests find it by.
template <class T> T *MakeControl(QWidget *parent, const char *name)
{
    auto *control = new T(parent);
    control->setObjectName(QLatin1String(name));
    return control;
}
