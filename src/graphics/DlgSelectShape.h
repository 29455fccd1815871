#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;

// Offers the shapes of the shape list from "5-Point Star" on, each with a small preview.
// Modal, on its caller's stack; the caller reads SelectedShape after Accepted.
class TfrmSelectShape : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmSelectShape(QWidget *parent = nullptr);

    int SelectedShape;

    QListWidget *lstShapes;
    QPushButton *btnOK;
    QPushButton *btnCancel;
};
