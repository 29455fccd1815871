/*
 * Checks the sink that sends a raw print job to a file. For an ordinary path the bytes must appear
 * under the final name only after a successful Close, so a job dropped halfway leaves the earlier
 * file untouched. Device nodes are the exception and are written directly. The failure cases fix
 * at which call, Open or Write, the error shows and which code it carries.
 */
#include "platform/printing/FileRawSink.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    // The marker text keeps a file that cannot be opened distinct from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(FileRawSink, WritesTheExactBytesOnlyWhenClosed)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("job.brl"));
    TFileRawSink sink;
    ASSERT_TRUE(sink.Open(path, QStringLiteral("ignored")));
    // The literal is split because a hex escape takes every hex digit that follows, and the D
    // would be read as part of it. The length is 1 escape byte, 5 characters and 2 line-end bytes,
    // 8 in all.
    const QByteArray first("\x1b"
                           "DGD1;\r\n",
                           8);
    // The explicit length is needed because the first byte is zero and would otherwise end the
    // string at once.
    const QByteArray second("\0\xff\x0c", 3);
    ASSERT_TRUE(sink.Write(first));
    ASSERT_TRUE(sink.Write(second));
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_TRUE(sink.Close()) << sink.Error().toStdString();
    EXPECT_EQ(ReadAll(path), first + second);
    EXPECT_EQ(sink.ErrorCode(), rpeNone);
}

TEST(FileRawSink, AnAbandonedJobLeavesTheOldFileAsItWas)
{
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("job.brl"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    {
        // The inner scope destroys the sink without a Close, which must discard the job.
        TFileRawSink sink;
        ASSERT_TRUE(sink.Open(path, QString()));
        ASSERT_TRUE(sink.Write("partial"));
    }
    EXPECT_EQ(ReadAll(path), QByteArray("old"));
    // The listing also shows that no other visible file is left beside the old one.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{"job.brl"});
}

TEST(FileRawSink, AFileThatCannotBeMadeFailsAtOpen)
{
    QTemporaryDir tmp;
    TFileRawSink sink;
    EXPECT_FALSE(sink.Open(tmp.filePath(QStringLiteral("no/such/folder/job.brl")), QString()));
    EXPECT_EQ(sink.ErrorCode(), rpeJobRefused);
    EXPECT_FALSE(sink.Error().isEmpty());
    EXPECT_FALSE(sink.Write("x"));
    EXPECT_FALSE(sink.Close());
}

TEST(FileRawSink, ADeviceNodeIsWrittenInPlace)
{
    TFileRawSink sink;
    // Replacing the target by a finished temporary file would not work for a device node, so this
    // path has to be opened itself.
    ASSERT_TRUE(sink.Open(QStringLiteral("/dev/null"), QString()));
    EXPECT_TRUE(sink.Write("bytes"));
    EXPECT_TRUE(sink.Close()) << sink.Error().toStdString();
    EXPECT_TRUE(QFile::exists(QStringLiteral("/dev/null")));
}

TEST(FileRawSink, ADeviceThatRefusesBytesFailsAtTheWrite)
{
    TFileRawSink sink;
    // On Linux /dev/full opens normally but refuses every write for lack of space. The error has
    // to show at Write, so the bytes cannot just wait in a buffer until Close.
    ASSERT_TRUE(sink.Open(QStringLiteral("/dev/full"), QString()));
    EXPECT_FALSE(sink.Write("bytes"));
    EXPECT_EQ(sink.ErrorCode(), rpeWriteFailed);
    EXPECT_FALSE(sink.Error().isEmpty());
    EXPECT_FALSE(sink.Close());
}
