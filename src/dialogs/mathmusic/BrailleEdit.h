#pragma once

#include <QLineEdit>

// A single-line edit in which Braille can also be typed with six keys pressed together as a
// chord (the six-key filter of the editor layer). Mode 0 is a plain edit; mode 1 takes the
// keys "FDSJKL", any other mode "VCXM,.". Cells are typed as Unicode Braille. Ctrl+A, C, V
// and X keep working; other Ctrl and Alt chords type no cell.
class TBrailleEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit TBrailleEdit(QWidget *parent = nullptr);

    int SixKeyMode() const { return fSixKeyMode; }
    // Setting the mode it already has changes nothing.
    void SetSixKeyMode(int mode);

private:
    int fSixKeyMode = 0;
};
