#pragma once

#include "platform/imaging/LayeredImage.h"

#include <QByteArray>
#include <QString>
#include <vector>

struct zip;

// Reads and writes layered pictures. ".ien" files keep every layer: a ZIP holding
// "layers.xml" (version, canvas and the properties of each layer) and one PNG per image
// layer. Any other extension is an ordinary picture: saving writes the flattened picture in
// the format the extension names, and opening adds the picture as a new image layer.
// A file that cannot be read changes nothing.
class TLayerFile
{
public:
    static constexpr int Version = 1;

    static bool IsLayerFile(const QString &fileName); // by its extension

    bool Save(const TLayeredImage &image, const QString &fileName);
    // A layer file replaces the picture and its undo list; another picture becomes the top
    // layer at (0, 0).
    bool Load(TLayeredImage &image, const QString &fileName);

    // The bytes of a layer file holding `layers` (the first is the background), as the
    // clipboard carries them; empty when they cannot be packed.
    QByteArray Pack(const std::vector<TImageLayer> &layers, int current);
    // Reads what Pack wrote, with the checks of a file; false, with `layers` unchanged, for
    // damaged or foreign bytes.
    bool Unpack(const QByteArray &bytes, std::vector<TImageLayer> &layers, int &current);

    const QString &Error() const { return fError; } // empty after a success

private:
    bool SaveLayers(const TLayeredImage &image, const QString &fileName);
    bool LoadLayers(TLayeredImage &image, const QString &fileName);
    bool ReadArchive(struct zip *archive, std::vector<TImageLayer> &layers, int &current,
                     const QString &damaged);
    bool Fail(const QString &message);

    QString fError;
};
