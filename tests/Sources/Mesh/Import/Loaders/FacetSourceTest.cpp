/*
 * Reads known bytes back through a FacetSource, over a file and over a memory buffer, and compares
 * them with the content. Both devices go through the same check, with four threads sharing one
 * source.
 */
#include "Sources/Mesh/Import/Loaders/FacetSource.h"
#include "tests/Sources/Mesh/Import/Loaders/LoaderTestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>

#include <string>
#include <thread>
#include <vector>

namespace {

std::string Pattern(size_t bytes)
{
    std::string text(bytes, '\0');
    for (size_t i = 0; i < bytes; ++i)
        text[i] = static_cast<char>((i * 131) % 251);
    return text;
}

// Ranges read from many threads at once, in no order, give the bytes at
// their offsets; ranges reaching past the end fail. A file (read through
// its handle) and a buffer (read in turns) answer alike.
void ExpectRangesRead(QIODevice& device, const std::string& content)
{
    stlimport::FacetSource source(device);
    // The pattern repeats every 251 bytes, and 50007 leaves 58 when divided by 251. The 59 ranges
    // of the test content therefore start at different points of the pattern, and a read at
    // another range's offset shows.
    constexpr qint64 kRange = 50 * 1000 + 7;
    const qint64 ranges = static_cast<qint64>(content.size()) / kRange;
    std::vector<std::string> got(static_cast<size_t>(ranges), std::string(kRange, 'x'));
    // Threads write neighbouring elements at the same time. A vector of bool would pack them into
    // shared bytes, which is a data race.
    std::vector<char> ok(got.size(), 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            // Each thread takes every fourth range from the end: of 59 ranges the first reads 58,
            // 54 down to 2, so no range is read twice.
            for (qint64 r = ranges - 1 - t; r >= 0; r -= 4)
                ok[r] = source.ReadAt(r * kRange, &got[r][0], kRange);
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (qint64 r = 0; r < ranges; ++r) {
        SCOPED_TRACE(r);
        ASSERT_TRUE(ok[r]);
        EXPECT_EQ(got[r], content.substr(r * kRange, kRange));
    }
    std::vector<char> out(100);
    const auto size = static_cast<qint64>(content.size());
    EXPECT_TRUE(source.ReadAt(size - 100, out.data(), 100));
    // One byte too far: the range starts inside the content but would end at size + 1.
    EXPECT_FALSE(source.ReadAt(size - 99, out.data(), 100));
    EXPECT_FALSE(source.ReadAt(size + 1000, out.data(), 1));
    EXPECT_FALSE(source.ReadAt(-1, out.data(), 1));
}

TEST(FacetSourceTest, RangesFromManyThreadsOfAFileAndOfABuffer)
{
    const std::string content = Pattern(3 * 1000 * 1000 + 11);
    velmoratest::TempDir dir;
    const std::string path = dir.File("facets.stl");
    importtest::WriteBytes(path, content);
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    {
        SCOPED_TRACE("file");
        ExpectRangesRead(file, content);
    }
    QByteArray bytes(content.data(), static_cast<int>(content.size()));
    QBuffer buffer(&bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    SCOPED_TRACE("buffer");
    ExpectRangesRead(buffer, content);
}

} // namespace
