/*
 * Checks how a stored path with backslashes is turned into one this file system can open, and how
 * two path parts are joined. The two lookup cases create their file in a fresh temporary folder
 * and pass that folder as the base, so the result depends only on what the case put there. The
 * remaining cases need no file.
 */
#include "platform/os/PathHelper.h"

#include "common/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// ASSERT_TRUE returns from this helper only, so the calling test goes on after a failed open.
void Touch(const QString &path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

} // namespace

TEST(PathHelper, StoredBackslashPathResolvesAgainstTheBaseFolder)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(QDir(tmp.path()).mkpath("tables"));
    Touch(tmp.filePath("tables/en-us-g2.ctb"));

    EXPECT_EQ(ResolvePath(".\\tables\\en-us-g2.ctb", tmp.path()),
              tmp.filePath("tables/en-us-g2.ctb"));
}

TEST(PathHelper, MissingExactNameIsFoundIgnoringCase)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(QDir(tmp.path()).mkpath("Tables"));
    Touch(tmp.filePath("Tables/En-Us-G2.ctb"));

    // Folder, file name and extension all differ in case, and the expected path has the spelling
    // found on disk, not the one asked for.
    EXPECT_EQ(ResolvePath(".\\tables\\en-us-g2.CTB", tmp.path()),
              tmp.filePath("Tables/En-Us-G2.ctb"));
}

TEST(PathHelper, NothingMatchingGivesTheConvertedPath)
{
    QTemporaryDir tmp;
    EXPECT_EQ(ResolvePath("sub\\none.txt", tmp.path()), tmp.filePath("sub/none.txt"));
    EXPECT_EQ(ResolvePath("/abs/x\\y", tmp.path()), QString("/abs/x/y"));
}

TEST(PathHelper, JoinPathPutsExactlyOneSlash)
{
    EXPECT_EQ(JoinPath("a", "b"), QString("a/b"));
    EXPECT_EQ(JoinPath("a/", "/b"), QString("a/b"));
    EXPECT_EQ(JoinPath("a/", "b"), QString("a/b"));
    // An empty left part adds no slash, because "/b" would turn a relative name into an absolute
    // path.
    EXPECT_EQ(JoinPath("", "b"), QString("b"));
}
