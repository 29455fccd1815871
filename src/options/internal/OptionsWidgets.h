#pragma once

#include "dialogs/controls/MakeControl.h"

#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QWidget>

// Small helpers the option pages build their controls with.

// A label for `buddy`: its text becomes the buddy's accessible name when localized.
QLabel *MakeLabel(QWidget *parent, const char *name, QWidget *buddy);

// An edit of dot-number notation: accepts only the digits 0 to 6 and "-".
QLineEdit *MakeDotEdit(QWidget *parent, const char *name);
