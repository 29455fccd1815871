#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

struct zip;

// A ZIP archive through libzip, owned for its lifetime. Reading and writing are separate:
// open for reading, or create a new archive and Close() it to write it out.
class TZipArchive
{
public:
    TZipArchive();
    ~TZipArchive();
    TZipArchive(const TZipArchive &) = delete;
    TZipArchive &operator=(const TZipArchive &) = delete;

    bool OpenForReading(const QString &fileName);
    bool Create(const QString &fileName); // replaces a file of that name on Close()
    bool Contains(const QString &name) const;
    // The entry's unpacked size as the archive's directory gives it; -1 when it has none.
    qint64 EntrySize(const QString &name) const;
    // The entry's bytes; false when missing, larger than maxSize or unreadable.
    bool Read(const QString &name, QByteArray &data, qint64 maxSize) const;
    bool Add(const QString &name, const QByteArray &data, bool compress = true);
    bool Close();   // writes a created archive
    void Discard(); // drops a created archive unwritten

    const QString &Error() const { return fError; }
    bool IsZip() const { return fIsZip; } // after a failed open: was it a ZIP at all

private:
    zip *fZip = nullptr;
    QList<QByteArray> fBuffers; // data handed to libzip stays alive until Close()
    QString fError;
    bool fIsZip = true;
};
