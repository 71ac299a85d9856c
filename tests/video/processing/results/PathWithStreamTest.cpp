/*
 * Checks that assigning one record to another copies the path but opens a separate stream on it,
 * so that both can be read independently. A ten-byte file in a temporary folder serves as the
 * clip; self-assignment and a path that cannot be opened are covered as well.
 */
#include "video/processing/results/VideoProcessingResults.h"

#include "Sources/Utils/vstreams/OpenMode.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(PathWithStream, AssignmentOpensAStreamOfItsOwn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath(QStringLiteral("clip.mp4")).toStdString();
    {
        // The inner scope closes the file at its end, so the bytes are on disk before a stream is
        // opened on the path.
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("0123456789");
    }
    revidovuz::PathWithStream source;
    source.path = path;
    source.stream = vstreams::OpenFileStream(path, vstreams::OpenMode::Read);
    ASSERT_TRUE(source.stream);

    revidovuz::PathWithStream copy;
    copy.Assign(source, vstreams::OpenMode::Read);
    EXPECT_EQ(copy.path, path);
    ASSERT_TRUE(copy.stream);
    EXPECT_NE(copy.stream, source.stream);
    source.stream->Seek(5);
    EXPECT_EQ(copy.stream->Position(), 0); // positions do not travel together
    // Four zeroed bytes for a read of three leave the terminator that the string comparison needs.
    char bytes[4] = {};
    EXPECT_EQ(copy.stream->Read(bytes, 3), 3);
    EXPECT_STREQ(bytes, "012");

    // The same record: nothing reopened.
    const auto held = copy.stream;
    copy.Assign(copy, vstreams::OpenMode::Read);
    EXPECT_EQ(copy.stream, held);

    // A path that does not open leaves no stream behind.
    revidovuz::PathWithStream missing;
    missing.path = dir.filePath(QStringLiteral("gone.mp4")).toStdString();
    // copy still holds an open stream at this point, so the check below shows that the old one is
    // dropped and not kept under the new path.
    copy.Assign(missing, vstreams::OpenMode::Read);
    EXPECT_EQ(copy.path, missing.path);
    EXPECT_FALSE(copy.stream);
}
