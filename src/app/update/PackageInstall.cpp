#include "app/update/PackageInstall.h"

#include "app/update/internal/UpdateLog.h"
#include "platform/os/TextFill.h"
#include "settings/RVALocalize.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <filesystem>
#include <sys/stat.h>
#include <zip.h>

namespace {

QString Refused(const QString &entry)
{
    return FillText(GetLocalizedText(QStringLiteral("tvam_update_BadArchive"),
                                     QStringLiteral("The package was refused: %s")),
                    {entry});
}

bool IsLink(zip_t *archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) {
        return false;
    }
    return system == ZIP_OPSYS_UNIX && S_ISLNK(attributes >> 16);
}

// Moves everything below `from` into `to`, replacing files of the same name; folders merge.
bool MoveTree(const QString &from, const QString &to, QString &error)
{
    QDir source(from);
    if (!QDir().mkpath(to)) {
        error = FillText(GetLocalizedText(QStringLiteral("tvam_update_FolderFailed"),
                                          QStringLiteral("The folder %s could not be made.")),
                         {to});
        return false;
    }
    const QFileInfoList entries
        = source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString target = QDir(to).filePath(entry.fileName());
        if (entry.isDir()) {
            if (!MoveTree(entry.filePath(), target, error)) {
                return false;
            }
            continue;
        }
        std::error_code code;
        // rename() replaces an existing file in one step.
        std::filesystem::rename(entry.filePath().toStdString(), target.toStdString(), code);
        if (code) {
            error = QString::fromStdString(code.message());
            return false;
        }
    }
    return true;
}

bool Unzip(zip_t *archive, const QString &folder, const TUnzipLimits &limits, QString &error)
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0 || count > limits.MaxEntries) {
        error = Refused(QString::number(count));
        return false;
    }
    // Every name and size is checked before anything is written.
    qint64 total = 0;
    for (zip_int64_t index = 0; index < count; ++index) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0
            || (stat.valid & ZIP_STAT_NAME) == 0) {
            error = Refused(QString::number(index));
            return false;
        }
        const QString name = QString::fromUtf8(stat.name);
        if (!IsSafeEntryName(name) || IsLink(archive, static_cast<zip_uint64_t>(index))) {
            error = Refused(name);
            return false;
        }
        const qint64 size = (stat.valid & ZIP_STAT_SIZE) ? static_cast<qint64>(stat.size) : 0;
        total += size;
        if (size > limits.MaxEntrySize || total > limits.MaxTotalSize) {
            error = Refused(name);
            return false;
        }
    }

    QTemporaryDir staging(QDir(folder).filePath(QStringLiteral(".tvb-staging-XXXXXX")));
    if (!staging.isValid()) {
        error = staging.errorString();
        return false;
    }
    const QDir stage(staging.path());
    qint64 written = 0;
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    for (zip_int64_t index = 0; index < count; ++index) {
        const QString name
            = QString::fromUtf8(zip_get_name(archive, static_cast<zip_uint64_t>(index), 0));
        if (name.endsWith(QLatin1Char('/'))) {
            stage.mkpath(name);
            continue;
        }
        const QString target = stage.filePath(name);
        stage.mkpath(QFileInfo(target).path());
        std::unique_ptr<zip_file_t, decltype(&zip_fclose)> entry(
            zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0), &zip_fclose);
        QFile out(target);
        if (!entry || !out.open(QIODevice::WriteOnly)) {
            error = Refused(name);
            return false;
        }
        // The sizes the archive states are not trusted: the bytes are counted as they come.
        qint64 entryBytes = 0;
        for (;;) {
            const zip_int64_t got = zip_fread(entry.get(), buffer.data(), buffer.size());
            if (got < 0) {
                error = Refused(name);
                return false;
            }
            if (got == 0) {
                break;
            }
            entryBytes += got;
            written += got;
            if (entryBytes > limits.MaxEntrySize || written > limits.MaxTotalSize
                || out.write(buffer.constData(), got) != got) {
                error = Refused(name);
                return false;
            }
        }
    }
    return MoveTree(staging.path(), folder, error);
}

} // namespace

bool IsSafeEntryName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QLatin1Char(':')) || name.contains(QChar(0))) {
        return false;
    }
    const QStringList parts = name.split(QLatin1Char('/'));
    for (qsizetype index = 0; index < parts.size(); ++index) {
        const QString &part = parts.at(index);
        if (part == QLatin1String("..") || part == QLatin1String(".")) {
            return false;
        }
        // Only a folder entry's trailing "/" gives an empty part.
        if (part.isEmpty() && index != parts.size() - 1) {
            return false;
        }
    }
    return true;
}

bool InstallPackageFile(const QString &downloaded, const QString &folder, QString &error,
                        const TUnzipLimits &limits, const QString &name)
{
    error.clear();
    bool success = false;
    if (!QDir().mkpath(folder)) {
        error = FillText(GetLocalizedText(QStringLiteral("tvam_update_FolderFailed"),
                                          QStringLiteral("The folder %s could not be made.")),
                         {folder});
    } else {
        int code = 0;
        const QByteArray path = QFile::encodeName(downloaded);
        std::unique_ptr<zip_t, decltype(&zip_discard)> archive(
            zip_open(path.constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code), &zip_discard);
        if (archive) {
            success = Unzip(archive.get(), folder, limits, error);
        } else {
            const QString fileName = name.isEmpty() ? QFileInfo(downloaded).fileName() : name;
            QFile in(downloaded);
            QSaveFile out(QDir(folder).filePath(fileName));
            if (fileName.contains(QLatin1Char('/')) || !in.open(QIODevice::ReadOnly)
                || !out.open(QIODevice::WriteOnly)) {
                error = Refused(fileName);
            } else {
                while (!in.atEnd()) {
                    const QByteArray block = in.read(64 * 1024);
                    if (out.write(block) != block.size()) {
                        break;
                    }
                }
                success = out.commit();
                if (!success) {
                    error = out.errorString();
                }
            }
        }
    }
    QFile::remove(downloaded);
    if (!success) {
        qCInfo(lcUpdate).noquote() << "package not installed:" << error;
    }
    return success;
}
