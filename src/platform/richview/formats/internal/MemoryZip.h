#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

struct zip;
struct zip_source;

// Reading a part of a packed document (its bytes, the XML tree, the text and formats made
// from it) takes at most kReadMemoryFactor times its unpacked size in memory; a part is
// refused before it is unpacked when that would pass kPartMemoryLimit.
inline constexpr qint64 kReadMemoryFactor = 20;
inline constexpr qint64 kPartMemoryLimit = qint64(2) << 30;
inline constexpr qint64 kMaxPartSize = kPartMemoryLimit / kReadMemoryFactor;

// Why a part is refused, in the words Error() uses: its unpacked size against the largest.
QString PartTooLargeText(const QString &name, qint64 size);

// Read access to a ZIP archive held in memory. Entries are only ever read into memory: no
// entry name becomes a path on disk, so names such as "../x" or "/etc/x" cannot reach
// outside anything.
class TZipReader
{
public:
    TZipReader();
    ~TZipReader();
    TZipReader(const TZipReader &) = delete;
    TZipReader &operator=(const TZipReader &) = delete;

    // False when the data is not a ZIP archive or its directory is damaged; IsZipData then
    // tells the two apart.
    bool Open(const QByteArray &data);
    static bool IsZipData(const QByteArray &data);

    bool Contains(const QString &name) const;
    // Whether the entry is stored encrypted (a password protects it).
    bool Encrypted(const QString &name) const;
    // The entry's bytes; nullopt when it is missing, larger than maxSize, or does not
    // decompress (a checksum error). Error() says which; TooLarge() tells the second apart.
    std::optional<QByteArray> Read(const QString &name, qint64 maxSize = kMaxPartSize);
    bool TooLarge() const { return fTooLarge; }
    QStringList Names() const;
    // The sum of the entries' unpacked sizes.
    qint64 UnpackedSize() const;

    const QString &Error() const { return fError; }

private:
    // The entry of that name; -1 when there is none. Where an archive holds a name twice
    // (a part appended again when the file was updated), the later entry is the current one.
    qint64 IndexOf(const QString &name) const;

    QByteArray fData; // libzip reads from this buffer
    zip *fArchive = nullptr;
    QHash<QString, qint64> fIndex;
    QString fError;
    bool fTooLarge = false;
};

// Builds a ZIP archive in memory.
class TZipWriter
{
public:
    TZipWriter();
    ~TZipWriter();
    TZipWriter(const TZipWriter &) = delete;
    TZipWriter &operator=(const TZipWriter &) = delete;

    bool Add(const QString &name, const QByteArray &data, bool compress = true);
    // Ends the archive and gives its bytes; the writer is empty afterwards.
    std::optional<QByteArray> Finish();

    const QString &Error() const { return fError; }

private:
    zip_source *fSource = nullptr;
    zip *fArchive = nullptr;
    QString fError;
};

// "word/document.xml" and "media/a.png" give "word/media/a.png"; ".." steps up inside the
// archive and never above its root; a leading "/" starts at the root.
QString ResolveZipPath(const QString &baseDir, const QString &target);
