#pragma once

// Makes screen readers on every platform name a combo box by its accessible name, or else by
// the label that is its buddy, and tell its current entry as its value. Qt's own interface on
// Linux names a combo box by its current entry, so a field is announced as "1, 2, 3, ..."
// rather than "Number type". A combo box with neither name nor label keeps its entry as name.
// Takes effect for combo boxes asked for after the first call; later calls do nothing.
void InstallComboBoxNames();
