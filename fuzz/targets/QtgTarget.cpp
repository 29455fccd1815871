#include "FuzzEntries.h"
#include "FuzzInput.h"
#include "translation/QtgGraphic.h"

#include <QImage>

bool FuzzQtg(const QByteArray &file)
{
    TQtgGraphic graphic;
    QImage picture;
    return Explained(graphic.QtgToBitmap(AsFile(file, QStringLiteral("input.qtg")), picture),
                     graphic.Error());
}
