#include "translation/MusicImport.h"

#include "platform/richview/model/TVBItemInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <pugixml.hpp>
#include <zip.h>

namespace {

// Owner of an open archive.
struct TZipCloser
{
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using TZipArchive = std::unique_ptr<zip_t, TZipCloser>;

// An entry read whole into memory; false when missing or larger than `maxBytes`.
bool ReadEntry(zip_t *archive, const char *name, qint64 maxBytes, QByteArray &data)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive, name, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        return false;
    }
    if (qint64(stat.size) > maxBytes) {
        return false;
    }
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen(archive, name, 0),
                                                            &zip_fclose);
    if (!file) {
        return false;
    }
    data.resize(qsizetype(stat.size));
    const zip_int64_t read = zip_fread(file.get(), data.data(), stat.size);
    return read == zip_int64_t(stat.size);
}

bool IsScoreText(const QString &text)
{
    return text.contains(QLatin1String("<score-partwise"))
           || text.contains(QLatin1String("<score-timewise"));
}

} // namespace

QByteArray ExtractMusicXmlFromMxl(const QString &fileName, const TMusicImportLimits &limits)
{
    int error = 0;
    TZipArchive archive(zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY, &error));
    if (!archive) {
        return QByteArray();
    }
    const zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
    if (entries < 0 || entries > limits.MaxEntries) {
        return QByteArray();
    }
    QByteArray container;
    if (!ReadEntry(archive.get(), "META-INF/container.xml", limits.MaxUnpackedBytes, container)) {
        return QByteArray();
    }
    pugi::xml_document document;
    if (!document.load_buffer(container.constData(), size_t(container.size()))) {
        return QByteArray();
    }
    const pugi::xpath_node_set roots = document.select_nodes("//rootfile");
    for (const pugi::xpath_node &root : roots) {
        const QByteArray path = root.node().attribute("full-path").as_string();
        const QString suffix = QFileInfo(QString::fromUtf8(path)).suffix();
        if (suffix != QLatin1String("xml") && suffix != QLatin1String("musicxml")) {
            continue;
        }
        // The root must be an entry of this archive by its exact name: it is read from the
        // archive, never from a path built from it.
        if (zip_name_locate(archive.get(), path.constData(), 0) < 0) {
            return QByteArray();
        }
        QByteArray xml;
        if (!ReadEntry(archive.get(), path.constData(), limits.MaxUnpackedBytes - container.size(),
                       xml)) {
            return QByteArray();
        }
        return xml;
    }
    return QByteArray();
}

QString NotationProgram(const QString &configured)
{
    if (!configured.trimmed().isEmpty()) {
        return configured.trimmed();
    }
    // The notation program as Debian installs it, under either of its names.
    QString program = QStandardPaths::findExecutable(QStringLiteral("mscore3"));
    if (program.isEmpty()) {
        program = QStandardPaths::findExecutable(QStringLiteral("musescore3"));
    }
    return program;
}

QByteArray ConvertWithNotationProgram(const QString &fileName, const QString &museScore,
                                      const TMusicImportLimits &limits, bool *started)
{
    if (started) {
        *started = false;
    }
    QTemporaryDir folder;
    if (!folder.isValid()) {
        return QByteArray();
    }
    const QString output = folder.filePath(QStringLiteral("score.musicxml"));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(museScore, {QStringLiteral("-o"), output, fileName});
    if (!process.waitForStarted(10000)) {
        return QByteArray();
    }
    if (started) {
        *started = true;
    }
    QElapsedTimer timer;
    timer.start();
    while (!process.waitForFinished(100)) {
        QCoreApplication::processEvents();
        if (process.state() == QProcess::NotRunning) {
            break;
        }
        if (timer.elapsed() > limits.ConverterTimeoutMs) {
            process.kill();
            process.waitForFinished(5000);
            return QByteArray();
        }
    }
    QFile file(output);
    if (!file.open(QIODevice::ReadOnly) || file.size() > limits.MaxUnpackedBytes) {
        return QByteArray();
    }
    return file.readAll();
}

QString MusicXmlItemText(const QByteArray &bytes)
{
    QString text;
    if (bytes.startsWith("\xff\xfe")) {
        text = QStringDecoder(QStringDecoder::Utf16LE)(bytes.mid(2));
    } else if (bytes.startsWith("\xfe\xff")) {
        text = QStringDecoder(QStringDecoder::Utf16BE)(bytes.mid(2));
    } else {
        text = QString::fromUtf8(bytes.startsWith("\xef\xbb\xbf") ? bytes.mid(3) : bytes);
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    if (lines.isEmpty()) {
        return QString();
    }
    if (lines.size() > 2 && lines.at(1).startsWith(QLatin1String("<!DOCTYPE"))) {
        lines.removeAt(1);
    }
    // The first line is taken to be the declaration; a file that starts with its root
    // element on the first line keeps that line after the declaration.
    if (lines.first().trimmed().startsWith(QLatin1String("<?xml"))) {
        const QString first = lines.first();
        const qsizetype end = first.indexOf(QLatin1String("?>"));
        const QString rest = end < 0 ? QString() : first.mid(end + 2).trimmed();
        lines.first() = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
        if (!rest.isEmpty()) {
            lines.insert(1, rest);
        }
    } else {
        lines.prepend(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    }
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

int LoadMusicFromFile(TTVBMusicItemInfo &item, const QString &fileName, const QString &museScore,
                      const TMusicImportLimits &limits)
{
    const QString extension = QLatin1Char('.') + QFileInfo(fileName).suffix();
    QByteArray bytes;
    if (extension == QLatin1String(".mxl")) {
        bytes = ExtractMusicXmlFromMxl(fileName, limits);
    } else if (extension == QLatin1String(".mscz") || extension == QLatin1String(".mscx")
               || extension == QLatin1String(".mid") || extension == QLatin1String(".midi")
               || extension == QLatin1String(".mei")) {
        const QString program = NotationProgram(museScore);
        if (program.isEmpty()) {
            return mirNoConverter;
        }
        if (!QFileInfo(fileName).isFile()) {
            return mirNoMusicXml;
        }
        bool started = false;
        bytes = ConvertWithNotationProgram(fileName, program, limits, &started);
        if (!started && museScore.trimmed().isEmpty()) {
            return mirNoConverter;
        }
        if (bytes.isEmpty()) {
            return mirNoOutput;
        }
    } else {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly) || file.size() > limits.MaxUnpackedBytes) {
            return mirNoMusicXml;
        }
        bytes = file.readAll();
    }
    const QString text = MusicXmlItemText(bytes);
    if (text.isEmpty() || !IsScoreText(text)) {
        return mirNoMusicXml;
    }
    item.ItemText = text;
    return mirLoaded;
}
