#include "platform/richview/formats/internal/MemoryZip.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <zip.h>

namespace {

QString ZipErrorText(zip_error_t *error)
{
    return QString::fromUtf8(zip_error_strerror(error));
}

} // namespace

QString PartTooLargeText(const QString &name, qint64 size)
{
    constexpr qint64 kMiB = qint64(1) << 20;
    return QStringLiteral("the part \"%1\" unpacks to %2 MiB, more than the %3 MiB a part may "
                          "have to be read within the memory the program allows")
        .arg(name)
        .arg((size + kMiB / 2) / kMiB)
        .arg(kMaxPartSize / kMiB);
}

TZipReader::TZipReader() = default;

TZipReader::~TZipReader()
{
    if (fArchive) {
        zip_discard(fArchive);
    }
}

bool TZipReader::IsZipData(const QByteArray &data)
{
    return data.startsWith("PK\x03\x04") || data.startsWith("PK\x05\x06");
}

bool TZipReader::Open(const QByteArray &data)
{
    if (fArchive) {
        zip_discard(fArchive);
        fArchive = nullptr;
    }
    fData = data;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source
        = zip_source_buffer_create(fData.constData(), zip_uint64_t(fData.size()), 0, &error);
    if (!source) {
        fError = ZipErrorText(&error);
        zip_error_fini(&error);
        return false;
    }
    // No consistency check: valid archives with data descriptors or extra fields that differ
    // between the local and central headers fail it, and every read is checked anyway.
    fArchive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!fArchive) {
        fError = ZipErrorText(&error);
        zip_source_free(source);
        zip_error_fini(&error);
        return false;
    }
    zip_error_fini(&error);
    fIndex.clear();
    const zip_int64_t count = zip_get_num_entries(fArchive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        if (const char *entry = zip_get_name(fArchive, zip_uint64_t(i), 0)) {
            fIndex.insert(QString::fromUtf8(entry), i);
        }
    }
    return true;
}

qint64 TZipReader::IndexOf(const QString &name) const
{
    return fArchive ? fIndex.value(name, -1) : -1;
}

bool TZipReader::Contains(const QString &name) const
{
    return IndexOf(name) >= 0;
}

bool TZipReader::Encrypted(const QString &name) const
{
    const qint64 index = IndexOf(name);
    zip_stat_t stat;
    zip_stat_init(&stat);
    return index >= 0 && zip_stat_index(fArchive, zip_uint64_t(index), 0, &stat) == 0
           && (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
}

QStringList TZipReader::Names() const
{
    QStringList names;
    if (!fArchive) {
        return names;
    }
    const zip_int64_t count = zip_get_num_entries(fArchive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        if (const char *name = zip_get_name(fArchive, zip_uint64_t(i), 0)) {
            names.append(QString::fromUtf8(name));
        }
    }
    return names;
}

qint64 TZipReader::UnpackedSize() const
{
    qint64 total = 0;
    const zip_int64_t count = fArchive ? zip_get_num_entries(fArchive, 0) : 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(fArchive, zip_uint64_t(i), 0, &stat) == 0
            && (stat.valid & ZIP_STAT_SIZE)) {
            total += qint64(stat.size);
        }
    }
    return total;
}

std::optional<QByteArray> TZipReader::Read(const QString &name, qint64 maxSize)
{
    fTooLarge = false;
    if (!fArchive) {
        fError = QStringLiteral("no archive is open");
        return std::nullopt;
    }
    const qint64 index = IndexOf(name);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (index < 0 || zip_stat_index(fArchive, zip_uint64_t(index), 0, &stat) != 0) {
        fError = QStringLiteral("the archive has no entry \"%1\"").arg(name);
        return std::nullopt;
    }
    if (!(stat.valid & ZIP_STAT_SIZE)) {
        fError = QStringLiteral("the entry \"%1\" has no size").arg(name);
        return std::nullopt;
    }
    // Decided from the directory's size, before anything is unpacked; libzip stops at that
    // size, so an entry that unpacks larger than it claims fails its checksum instead.
    if (stat.size > zip_uint64_t(maxSize)) {
        fTooLarge = true;
        fError = PartTooLargeText(name, qint64(std::min<zip_uint64_t>(stat.size, INT64_MAX)));
        return std::nullopt;
    }
    zip_file_t *file = zip_fopen_index(fArchive, zip_uint64_t(index), 0);
    if (!file) {
        fError = QString::fromUtf8(zip_strerror(fArchive));
        return std::nullopt;
    }
    QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
    qsizetype done = 0;
    bool ok = true;
    while (done < bytes.size()) {
        const zip_int64_t n
            = zip_fread(file, bytes.data() + done, zip_uint64_t(bytes.size() - done));
        if (n <= 0) {
            ok = false;
            break;
        }
        done += qsizetype(n);
    }
    if (ok) {
        // Reading past the end lets libzip check the entry's checksum.
        char extra = 0;
        ok = zip_fread(file, &extra, 1) == 0;
    }
    if (!ok) {
        fError = QStringLiteral("the entry \"%1\" is damaged: %2")
                     .arg(name, QString::fromUtf8(zip_file_strerror(file)));
    }
    zip_fclose(file);
    if (!ok) {
        return std::nullopt;
    }
    return bytes;
}

TZipWriter::TZipWriter()
{
    zip_error_t error;
    zip_error_init(&error);
    fSource = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (fSource) {
        zip_source_keep(fSource);
        fArchive = zip_open_from_source(fSource, ZIP_TRUNCATE, &error);
    }
    if (!fArchive) {
        fError = ZipErrorText(&error);
    }
    zip_error_fini(&error);
}

TZipWriter::~TZipWriter()
{
    if (fArchive) {
        zip_discard(fArchive);
    }
    if (fSource) {
        zip_source_free(fSource);
    }
}

bool TZipWriter::Add(const QString &name, const QByteArray &data, bool compress)
{
    if (!fArchive) {
        return false;
    }
    // libzip reads the data when the archive is closed: give it its own copy.
    void *copy = std::malloc(std::max<qsizetype>(data.size(), 1));
    if (!copy) {
        fError = QStringLiteral("out of memory");
        return false;
    }
    std::memcpy(copy, data.constData(), std::size_t(data.size()));
    zip_source_t *source = zip_source_buffer(fArchive, copy, zip_uint64_t(data.size()), 1);
    if (!source) {
        std::free(copy);
        fError = QString::fromUtf8(zip_strerror(fArchive));
        return false;
    }
    const zip_int64_t index = zip_file_add(fArchive, name.toUtf8().constData(), source,
                                           ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        zip_source_free(source);
        fError = QString::fromUtf8(zip_strerror(fArchive));
        return false;
    }
    zip_set_file_compression(fArchive, zip_uint64_t(index),
                             compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    return true;
}

std::optional<QByteArray> TZipWriter::Finish()
{
    if (!fArchive) {
        return std::nullopt;
    }
    if (zip_close(fArchive) != 0) {
        fError = QString::fromUtf8(zip_strerror(fArchive));
        zip_discard(fArchive);
        fArchive = nullptr;
        return std::nullopt;
    }
    fArchive = nullptr;
    QByteArray bytes;
    if (zip_source_open(fSource) != 0) {
        fError = QStringLiteral("cannot read the written archive");
        return std::nullopt;
    }
    char buffer[65536];
    for (;;) {
        const zip_int64_t n = zip_source_read(fSource, buffer, sizeof buffer);
        if (n < 0) {
            fError = QStringLiteral("cannot read the written archive");
            zip_source_close(fSource);
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        bytes.append(buffer, qsizetype(n));
    }
    zip_source_close(fSource);
    return bytes;
}

QString ResolveZipPath(const QString &baseDir, const QString &target)
{
    QStringList parts;
    if (!target.startsWith(u'/')) {
        parts = baseDir.split(u'/', Qt::SkipEmptyParts);
    }
    for (const QString &part : target.split(u'/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".")) {
            continue;
        }
        if (part == QLatin1String("..")) {
            if (!parts.isEmpty()) {
                parts.removeLast();
            }
            continue;
        }
        parts.append(part);
    }
    return parts.join(u'/');
}
