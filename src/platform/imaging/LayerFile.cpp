#include "platform/imaging/LayerFile.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <climits>
#include <memory>
#include <zip.h>

namespace {

constexpr char LayersEntry[] = "layers.xml";
constexpr char RootName[] = "layeredimage";
// Entries larger than this are refused before they are unpacked: a PNG of 16384 x 16384
// one-bit pixels is far smaller.
constexpr qint64 MaxEntrySize = qint64(256) << 20;

const char *KindName(TLayerKind kind)
{
    switch (kind) {
    case TLayerKind::Image:
        return "image";
    case TLayerKind::Shape:
        return "shape";
    case TLayerKind::Line:
        return "line";
    case TLayerKind::Polyline:
        return "polyline";
    case TLayerKind::Text:
        return "text";
    }
    return "image";
}

bool KindFromName(QStringView name, TLayerKind &kind)
{
    for (TLayerKind k : {TLayerKind::Image, TLayerKind::Shape, TLayerKind::Line,
                         TLayerKind::Polyline, TLayerKind::Text}) {
        if (name == QLatin1String(KindName(k))) {
            kind = k;
            return true;
        }
    }
    return false;
}

QString ColorText(const QColor &color)
{
    return color.isValid() ? color.name(QColor::HexArgb) : QStringLiteral("none");
}

QColor ColorFromText(QStringView text)
{
    return text == u"none" ? QColor() : QColor::fromString(text);
}

QByteArray Png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

using TZipHandle = std::unique_ptr<zip_t, decltype(&zip_discard)>;

bool ReadEntry(zip_t *archive, const QString &name, QByteArray &data)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive, name.toUtf8().constData(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)
        || stat.size > zip_uint64_t(MaxEntrySize)) {
        return false;
    }
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(
        zip_fopen(archive, name.toUtf8().constData(), 0), &zip_fclose);
    if (!file) {
        return false;
    }
    data.resize(qsizetype(stat.size));
    zip_int64_t done = 0;
    while (done < zip_int64_t(stat.size)) {
        const zip_int64_t n = zip_fread(file.get(), data.data() + done, stat.size - done);
        if (n <= 0) {
            return false;
        }
        done += n;
    }
    return true;
}

// A PNG of at most MaxSide pixels a side; its size is read from the header before the
// pixels are decoded.
bool DecodeLayerPng(const QByteArray &bytes, QImage &image)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "PNG");
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > TLayeredImage::MaxSide
        || size.height() > TLayeredImage::MaxSide) {
        return false;
    }
    return reader.read(&image);
}

int IntAttribute(const QXmlStreamAttributes &attributes, const char *name, int fallback, bool &ok)
{
    if (!attributes.hasAttribute(QLatin1String(name))) {
        return fallback;
    }
    bool valid = false;
    const int value = attributes.value(QLatin1String(name)).toInt(&valid);
    ok = ok && valid;
    return valid ? value : fallback;
}

} // namespace

bool TLayerFile::IsLayerFile(const QString &fileName)
{
    return QFileInfo(fileName).suffix().compare(QLatin1String("ien"), Qt::CaseInsensitive) == 0;
}

bool TLayerFile::Fail(const QString &message)
{
    fError = message;
    return false;
}

bool TLayerFile::Save(const TLayeredImage &image, const QString &fileName)
{
    fError.clear();
    if (IsLayerFile(fileName)) {
        return SaveLayers(image, fileName);
    }
    QImageWriter writer(fileName);
    if (!writer.write(image.Flatten())) {
        return Fail(QStringLiteral("Cannot write %1: %2").arg(fileName, writer.errorString()));
    }
    return true;
}

bool TLayerFile::Load(TLayeredImage &image, const QString &fileName)
{
    fError.clear();
    if (IsLayerFile(fileName)) {
        return LoadLayers(image, fileName);
    }
    QImageReader reader(fileName);
    const QSize size = reader.size();
    if (size.isValid()
        && (size.width() > TLayeredImage::MaxSide || size.height() > TLayeredImage::MaxSide)) {
        return Fail(QStringLiteral("The picture %1 is larger than %2 pixels a side")
                        .arg(fileName)
                        .arg(TLayeredImage::MaxSide));
    }
    QImage picture;
    if (!reader.read(&picture)) {
        return Fail(QStringLiteral("Cannot read %1: %2").arg(fileName, reader.errorString()));
    }
    TImageLayer layer;
    layer.Kind = TLayerKind::Image;
    layer.Bitmap = picture.convertToFormat(QImage::Format_ARGB32);
    layer.Width = picture.width();
    layer.Height = picture.height();
    layer.AspectRatioLocked = true;
    image.AddLayer(layer);
    return true;
}

QByteArray TLayerFile::Pack(const std::vector<TImageLayer> &layers, int current)
{
    fError.clear();
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QLatin1String(RootName));
    writer.writeAttribute("version", QString::number(Version));
    writer.writeAttribute("current", QString::number(current));
    QList<QByteArray> pictures;
    for (const TImageLayer &layer : layers) {
        writer.writeStartElement("layer");
        writer.writeAttribute("kind", QLatin1String(KindName(layer.Kind)));
        writer.writeAttribute("name", layer.Name);
        writer.writeAttribute("x", QString::number(layer.PosX));
        writer.writeAttribute("y", QString::number(layer.PosY));
        writer.writeAttribute("width", QString::number(layer.Width));
        writer.writeAttribute("height", QString::number(layer.Height));
        writer.writeAttribute("rotation", QString::number(layer.Rotation, 'g', 17));
        writer.writeAttribute("visible", QString::number(int(layer.Visible)));
        writer.writeAttribute("locked", QString::number(int(layer.Locked)));
        writer.writeAttribute("selectable", QString::number(int(layer.Selectable)));
        writer.writeAttribute("aspectlocked", QString::number(int(layer.AspectRatioLocked)));
        writer.writeAttribute("borderwidth", QString::number(layer.BorderWidth));
        writer.writeAttribute("bordercolor", ColorText(layer.BorderColor));
        writer.writeAttribute("fillcolor", ColorText(layer.FillColor));
        writer.writeAttribute("group", QString::number(layer.Group));
        writer.writeAttribute("fliph", QString::number(int(layer.FlipH)));
        writer.writeAttribute("flipv", QString::number(int(layer.FlipV)));
        switch (layer.Kind) {
        case TLayerKind::Image:
            writer.writeAttribute("picture", QStringLiteral("layer%1.png").arg(pictures.size()));
            pictures.append(Png(layer.Bitmap));
            break;
        case TLayerKind::Shape:
            writer.writeAttribute("shape", QString::number(layer.Shape));
            writer.writeAttribute("modifier", QString::number(layer.ShapeModifier));
            break;
        case TLayerKind::Line:
            writer.writeAttribute("linestyle", QString::number(layer.LineStyle));
            writer.writeAttribute("curve", QString::number(layer.LineCurve, 'g', 17));
            break;
        case TLayerKind::Polyline:
            writer.writeAttribute("closed", QString::number(int(layer.Closed)));
            writer.writeAttribute("linestyle", QString::number(layer.LineStyle));
            for (const QPoint &p : layer.Points) {
                writer.writeEmptyElement("point");
                writer.writeAttribute("x", QString::number(p.x()));
                writer.writeAttribute("y", QString::number(p.y()));
            }
            break;
        case TLayerKind::Text:
            writer.writeAttribute("font", layer.FontName);
            writer.writeAttribute("size", QString::number(layer.FontSize));
            writer.writeAttribute("layout", QString::number(int(layer.Layout)));
            writer.writeAttribute("alignment", QString::number(int(layer.Alignment)));
            writer.writeTextElement("text", layer.Text);
            break;
        }
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndDocument();

    // The archive is made in memory: a failed save then leaves the old file whole, and the
    // clipboard carries the same bytes.
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!source) {
        fError = QStringLiteral("Not enough memory for the layers");
        return {};
    }
    zip_t *opened = zip_open_from_source(source, ZIP_TRUNCATE, &error);
    if (!opened) {
        zip_source_free(source);
        fError = QStringLiteral("Not enough memory for the layers");
        return {};
    }
    // Kept past zip_close, which writes the archive into it.
    zip_source_keep(source);
    std::unique_ptr<zip_source_t, decltype(&zip_source_free)> output(source, &zip_source_free);
    TZipHandle archive(opened, &zip_discard);
    auto add = [&](const QString &name, const QByteArray &data) {
        zip_source_t *entry
            = zip_source_buffer(archive.get(), data.constData(), zip_uint64_t(data.size()), 0);
        if (!entry) {
            return false;
        }
        if (zip_file_add(archive.get(), name.toUtf8().constData(), entry, ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(entry);
            return false;
        }
        return true;
    };
    // libzip reads the buffers when the archive is closed: xml and pictures live until then.
    bool added = add(QLatin1String(LayersEntry), xml);
    for (qsizetype i = 0; added && i < pictures.size(); ++i) {
        added = add(QStringLiteral("layer%1.png").arg(i), pictures[i]);
    }
    if (!added || zip_close(archive.get()) != 0) {
        fError = QString::fromUtf8(zip_strerror(archive.get()));
        return {};
    }
    archive.release();
    QByteArray bytes;
    if (zip_source_open(output.get()) != 0) {
        fError = QStringLiteral("Not enough memory for the layers");
        return {};
    }
    zip_source_seek(output.get(), 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(output.get());
    zip_source_seek(output.get(), 0, SEEK_SET);
    if (size > 0) {
        bytes.resize(qsizetype(size));
        if (zip_source_read(output.get(), bytes.data(), zip_uint64_t(size)) != size) {
            bytes.clear();
            fError = QStringLiteral("Not enough memory for the layers");
        }
    }
    zip_source_close(output.get());
    return bytes;
}

bool TLayerFile::SaveLayers(const TLayeredImage &image, const QString &fileName)
{
    const QByteArray bytes = Pack(image.Layers(), image.CurrentLayer());
    if (bytes.isEmpty()) {
        return Fail(QStringLiteral("Cannot write %1: %2").arg(fileName, fError));
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        return Fail(QStringLiteral("Cannot write %1: %2").arg(fileName, file.errorString()));
    }
    return true;
}

bool TLayerFile::LoadLayers(TLayeredImage &image, const QString &fileName)
{
    int code = 0;
    TZipHandle archive(zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY, &code),
                       &zip_discard);
    if (!archive) {
        return Fail(QFile::exists(fileName)
                        ? QStringLiteral("%1 is no layered picture or is damaged").arg(fileName)
                        : QStringLiteral("File %1 not found").arg(fileName));
    }
    std::vector<TImageLayer> layers;
    int current = 0;
    if (!ReadArchive(archive.get(), layers, current, fileName)) {
        return false;
    }
    image.SetLayers(std::move(layers), current);
    return true;
}

bool TLayerFile::Unpack(const QByteArray &bytes, std::vector<TImageLayer> &layers, int &current)
{
    fError.clear();
    const QString name = QStringLiteral("The clipboard");
    const QString damaged = QStringLiteral("%1 is no layered picture or is damaged").arg(name);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source
        = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    if (!source) {
        return Fail(damaged);
    }
    zip_t *opened = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!opened) {
        zip_source_free(source);
        return Fail(damaged);
    }
    TZipHandle archive(opened, &zip_discard); // frees the source too
    return ReadArchive(archive.get(), layers, current, name);
}

bool TLayerFile::ReadArchive(zip_t *archive, std::vector<TImageLayer> &result, int &resultCurrent,
                             const QString &name)
{
    const QString damaged = QStringLiteral("%1 is no layered picture or is damaged").arg(name);
    QByteArray xml;
    if (!ReadEntry(archive, QLatin1String(LayersEntry), xml)) {
        return Fail(damaged);
    }
    QXmlStreamReader reader(xml);
    if (!reader.readNextStartElement() || reader.name() != QLatin1String(RootName)) {
        return Fail(damaged);
    }
    bool ok = true;
    const int version = IntAttribute(reader.attributes(), "version", 0, ok);
    if (version < 1 || version > Version) {
        return Fail(QStringLiteral("%1 was written by a newer version of the program").arg(name));
    }
    const int current = IntAttribute(reader.attributes(), "current", 0, ok);
    std::vector<TImageLayer> layers;
    while (reader.readNextStartElement()) {
        if (reader.name() != u"layer") {
            reader.skipCurrentElement();
            continue;
        }
        const QXmlStreamAttributes a = reader.attributes();
        TImageLayer layer;
        if (!KindFromName(a.value("kind"), layer.Kind)) {
            return Fail(damaged);
        }
        layer.Name = a.value("name").toString();
        layer.PosX = IntAttribute(a, "x", 0, ok);
        layer.PosY = IntAttribute(a, "y", 0, ok);
        layer.Width = IntAttribute(a, "width", 1, ok);
        layer.Height = IntAttribute(a, "height", 1, ok);
        layer.Rotation = a.value("rotation").toDouble();
        layer.Visible = IntAttribute(a, "visible", 1, ok) != 0;
        layer.Locked = IntAttribute(a, "locked", 0, ok) != 0;
        layer.Selectable = IntAttribute(a, "selectable", 1, ok) != 0;
        layer.AspectRatioLocked = IntAttribute(a, "aspectlocked", 0, ok) != 0;
        layer.BorderWidth = IntAttribute(a, "borderwidth", 1, ok);
        layer.BorderColor = ColorFromText(a.value("bordercolor"));
        layer.FillColor = ColorFromText(a.value("fillcolor"));
        layer.Group = std::max(IntAttribute(a, "group", 0, ok), 0);
        layer.FlipH = IntAttribute(a, "fliph", 0, ok) != 0;
        layer.FlipV = IntAttribute(a, "flipv", 0, ok) != 0;
        layer.Shape = IntAttribute(a, "shape", 0, ok);
        layer.ShapeModifier = IntAttribute(a, "modifier", 0, ok);
        layer.LineStyle = IntAttribute(a, "linestyle", 0, ok);
        layer.LineCurve = a.value("curve").toDouble();
        layer.Closed = IntAttribute(a, "closed", 0, ok) != 0;
        if (a.hasAttribute("font")) {
            layer.FontName = a.value("font").toString();
        }
        layer.FontSize = IntAttribute(a, "size", 2, ok);
        layer.Layout = TTextLayout(std::clamp(IntAttribute(a, "layout", 0, ok), 0, 2));
        layer.Alignment = Qt::Alignment(IntAttribute(a, "alignment", Qt::AlignLeft, ok));
        // Only a line runs backwards, by a negative width or height.
        const int low = layer.Kind == TLayerKind::Line ? -TLayeredImage::MaxSide : 0;
        if (layer.Width < low || layer.Height < low || layer.Width > TLayeredImage::MaxSide
            || layer.Height > TLayeredImage::MaxSide) {
            return Fail(damaged);
        }
        if (layer.Kind == TLayerKind::Image) {
            QByteArray png;
            if (!ReadEntry(archive, a.value("picture").toString(), png)
                || !DecodeLayerPng(png, layer.Bitmap)) {
                return Fail(damaged);
            }
            layer.Bitmap = layer.Bitmap.convertToFormat(QImage::Format_ARGB32);
        }
        while (reader.readNextStartElement()) {
            if (reader.name() == u"point") {
                layer.Points.append({IntAttribute(reader.attributes(), "x", 0, ok),
                                     IntAttribute(reader.attributes(), "y", 0, ok)});
                reader.skipCurrentElement();
            } else if (reader.name() == u"text") {
                layer.Text = reader.readElementText();
            } else {
                reader.skipCurrentElement();
            }
        }
        layers.push_back(std::move(layer));
    }
    if (reader.hasError() || !ok || layers.empty() || layers[0].Kind != TLayerKind::Image
        || layers[0].Width < 1 || layers[0].Height < 1) {
        return Fail(damaged);
    }
    layers[0].Selectable = false;
    result = std::move(layers);
    resultCurrent = current;
    return true;
}
