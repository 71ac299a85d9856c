#include "Sources/Utils/vstreams/ChunkedCopy.h"
#include "Sources/Utils/vstreams/MemoryStreams.h"
#include "tests/support/TempDir.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

using namespace vstreams;

namespace {

constexpr int64_t MiB = 1048576;

struct Reports
{
    std::vector<float> fractions;
    std::vector<std::string> labels;
    CopyProgress Sink()
    {
        return [this](float fraction, const char* label) {
            fractions.push_back(fraction);
            labels.push_back(label ? label : "");
        };
    }
};

// A device that accepts at most `limit` bytes in all.
class LimitedDevice : public QBuffer
{
public:
    explicit LimitedDevice(qint64 limit) : m_limit(limit) {}

protected:
    qint64 writeData(const char* data, qint64 len) override
    {
        const qint64 n = std::min(len, m_limit - size());
        return n <= 0 ? 0 : QBuffer::writeData(data, n);
    }

private:
    qint64 m_limit;
};

} // namespace

TEST(ChunkedCopyTest, FiftyMiBInThreeChunksWithFourReports)
{
    std::vector<char> bytes(static_cast<size_t>(50 * MiB), 'x');
    auto input = MakeVectorStream(&bytes);
    QByteArray copied;
    QBuffer output(&copied);
    Reports reports;
    QString error = "stale";
    EXPECT_EQ(CopyStreamToDevice(error, input, &output, 50 * MiB, "Copying", reports.Sink()), 0);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(copied.size(), 50 * MiB);
    ASSERT_EQ(reports.fractions.size(), 4u);
    EXPECT_FLOAT_EQ(reports.fractions[0], 0.0f);
    EXPECT_FLOAT_EQ(reports.fractions[1], 0.4f);
    EXPECT_FLOAT_EQ(reports.fractions[2], 0.8f);
    EXPECT_FLOAT_EQ(reports.fractions[3], 1.0f);
    EXPECT_EQ(reports.labels[3], "Copying");
    EXPECT_TRUE(output.isOpen());
}

TEST(ChunkedCopyTest, InstalledReporterIsUsedWhenNoneIsGiven)
{
    Reports reports;
    SetCopyProgressReporter(reports.Sink());
    QByteArray source("abc");
    QBuffer input(&source);
    QByteArray target;
    QBuffer output(&target);
    QString error;
    EXPECT_EQ(CopyDeviceToDevice(error, &input, &output, 3, "label"), 0);
    SetCopyProgressReporter({});
    EXPECT_EQ(reports.fractions, (std::vector<float>{0.0f, 1.0f}));
    EXPECT_EQ(target, QByteArray("abc"));
}

TEST(ChunkedCopyTest, BadArgumentsTouchNeitherEnd)
{
    QByteArray source("abc");
    QBuffer input(&source);
    QBuffer output;
    QString error;
    Reports reports;
    EXPECT_EQ(CopyDeviceToDevice(error, &input, &output, 0, "x", reports.Sink()), 2);
    EXPECT_EQ(error, "Input data is incorrect");
    EXPECT_FALSE(input.isOpen());
    EXPECT_FALSE(output.isOpen());
    EXPECT_TRUE(reports.fractions.empty());
    EXPECT_EQ(CopyDeviceToStream(error, &input, nullptr, 3, "x", reports.Sink()), 2);
    EXPECT_EQ(error, "Input data is incorrect");
    EXPECT_EQ(CopyStreamToDevice(error, nullptr, &output, 3, "x", reports.Sink()), 2);
}

TEST(ChunkedCopyTest, ShortInputNamesTheBytesAsked)
{
    QByteArray source(static_cast<int>(5 * MiB), 'y');
    QBuffer input(&source);
    std::vector<char> target;
    auto output = MakeVectorStream(&target);
    QString error;
    Reports reports;
    EXPECT_EQ(CopyDeviceToStream(error, &input, output, 8 * MiB, "x", reports.Sink()), 2);
    EXPECT_EQ(error, "Can't read 8388608 bytes from input device");
    EXPECT_EQ(target.size(), static_cast<size_t>(5 * MiB));
}

TEST(ChunkedCopyTest, ShortOutputNamesTheBytesCopied)
{
    QByteArray source(1000, 'z');
    QBuffer input(&source);
    LimitedDevice output(600);
    QString error;
    EXPECT_EQ(CopyDeviceToDevice(error, &input, &output, 1000, "x", [](float, const char*) {}), 1);
    EXPECT_EQ(error, "Can't write 1000 bytes to output device");
    EXPECT_EQ(output.size(), 600);
}

TEST(ChunkedCopyTest, ClosedOutputFileIsAppendedTo)
{
    velmoratest::TempDir dir;
    QFile file(QString::fromStdString(dir.File("out.bin")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("old");
    file.close();
    QByteArray source("new");
    QBuffer input(&source);
    QString error;
    EXPECT_EQ(CopyDeviceToDevice(error, &input, &file, 3, "x", [](float, const char*) {}), 0);
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("oldnew"));
}

TEST(ChunkedCopyTest, UnopenableEndsAreReported)
{
    velmoratest::TempDir dir;
    QFile missing(QString::fromStdString(dir.File("missing")));
    QByteArray target;
    QBuffer output(&target);
    QString error;
    EXPECT_EQ(CopyDeviceToDevice(error, &missing, &output, 3, "x", [](float, const char*) {}), 2);
    EXPECT_EQ(error, "Can't open input device for reading");

    QByteArray source("abc");
    QBuffer input(&source);
    QFile unwritable(QString::fromStdString(dir.File("no/such/folder/file")));
    EXPECT_EQ(CopyDeviceToDevice(error, &input, &unwritable, 3, "x", [](float, const char*) {}), 2);
    EXPECT_EQ(error, "Can't open output device for writing");
}
