#pragma once

#include "app/window/UserMessages.h"

class QWidget;

// Shows a message for the user in a modal box with the icon of its kind (the box is read by
// the screen reader as it opens). `parent` may be null before the main window exists.
void ShowUserMessage(QWidget *parent, const TUserMessage &message);
