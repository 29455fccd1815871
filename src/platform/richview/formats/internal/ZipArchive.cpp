#include "platform/richview/formats/internal/ZipArchive.h"

#include <QFile>
#include <climits>
#include <zip.h>

TZipArchive::TZipArchive() = default;

TZipArchive::~TZipArchive()
{
    Discard();
}

bool TZipArchive::OpenForReading(const QString &fileName)
{
    Discard();
    int code = 0;
    fZip = zip_open(QFile::encodeName(fileName).constData(), ZIP_RDONLY, &code);
    if (!fZip) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        fError = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        fIsZip = code != ZIP_ER_NOZIP && code != ZIP_ER_INCONS;
        return false;
    }
    return true;
}

bool TZipArchive::Create(const QString &fileName)
{
    Discard();
    int code = 0;
    fZip = zip_open(QFile::encodeName(fileName).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!fZip) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        fError = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        return false;
    }
    return true;
}

bool TZipArchive::Contains(const QString &name) const
{
    return fZip && zip_name_locate(fZip, name.toUtf8().constData(), 0) >= 0;
}

qint64 TZipArchive::EntrySize(const QString &name) const
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (!fZip || zip_stat(fZip, name.toUtf8().constData(), 0, &stat) != 0
        || !(stat.valid & ZIP_STAT_SIZE) || stat.size > zip_uint64_t(INT64_MAX)) {
        return -1;
    }
    return qint64(stat.size);
}

bool TZipArchive::Read(const QString &name, QByteArray &data, qint64 maxSize) const
{
    if (!fZip) {
        return false;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(fZip, name.toUtf8().constData(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)
        || qint64(stat.size) > maxSize) {
        return false;
    }
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(
        zip_fopen(fZip, name.toUtf8().constData(), 0), &zip_fclose);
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

bool TZipArchive::Add(const QString &name, const QByteArray &data, bool compress)
{
    if (!fZip) {
        return false;
    }
    fBuffers.append(data);
    const QByteArray &kept = fBuffers.last();
    zip_source_t *source = zip_source_buffer(fZip, kept.constData(), zip_uint64_t(kept.size()), 0);
    if (!source) {
        fError = QString::fromUtf8(zip_strerror(fZip));
        return false;
    }
    const zip_int64_t index = zip_file_add(fZip, name.toUtf8().constData(), source,
                                           ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        fError = QString::fromUtf8(zip_strerror(fZip));
        return false;
    }
    if (!compress) {
        zip_set_file_compression(fZip, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    return true;
}

bool TZipArchive::Close()
{
    if (!fZip) {
        return false;
    }
    const bool ok = zip_close(fZip) == 0;
    if (!ok) {
        fError = QString::fromUtf8(zip_strerror(fZip));
        zip_discard(fZip);
    }
    fZip = nullptr;
    fBuffers.clear();
    return ok;
}

void TZipArchive::Discard()
{
    if (fZip) {
        zip_discard(fZip);
        fZip = nullptr;
    }
    fBuffers.clear();
}
