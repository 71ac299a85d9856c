/*
 * Checks a cache that stores raw and JPEG frames one after another behind a 40-byte header and
 * keeps a record for each frame plus a display order. Frames go in through the append calls or
 * ImportFrames, come back through GetImage, and are compared with what was put in. The stored
 * bytes are also read by python3 and djpeg, so the format is not judged by the cache's own code
 * alone; both programs must be installed. Each test builds its own cache, and the last two read
 * one cache from several threads.
 */
#include "imageprocessing/VexaImgProc/ImageCache.h"

#include "Sources/Utils/vstreams/OpenMode.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "tests/support/TempDir.h"

#include <QBuffer>
#include <QFile>
#include <QProcess>

#include <opencv2/imgcodecs.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace VexaImgProc;

// The file's int64s (or a run of them) as Python's struct reads them.
std::string PythonInts(const std::string& path, int64_t offset, int count)
{
    // The offset is in bytes and the count in little-endian int64s. A file too short for the count
    // makes struct fail, and the error text is returned in place of the list, so the caller's
    // comparison fails and shows the reason.
    QProcess python;
    python.start("python3", {"-c",
                             "import struct,sys\n"
                             "f=open(sys.argv[1],'rb'); f.seek(int(sys.argv[2]))\n"
                             "n=int(sys.argv[3]); print(list(struct.unpack('<%dq'%n, f.read(8*n))))",
                             QString::fromStdString(path), QString::number(offset), QString::number(count)});
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return "python failed: " + python.readAllStandardError().toStdString();
    return python.readAllStandardOutput().trimmed().toStdString();
}

// The seed only sets the range of the pixel values, from seed up to but not including seed + 100;
// it does not seed the generator. Two calls with the same arguments give different pixels, so a
// test must keep the frame it wants to compare with. A seed above 156 would run past what 8 bits
// hold.
cv::Mat Pattern(int width, int height, int seed)
{
    cv::Mat frame(height, width, CV_8UC3);
    cv::randu(frame, cv::Scalar::all(seed), cv::Scalar::all(seed + 100));
    return frame;
}

// Size and type are compared first because cv::norm throws on matrices that do not match. The
// infinity norm is the largest single difference, so 0 means equal in every channel.
bool Same(const cv::Mat& a, const cv::Mat& b)
{
    return a.size() == b.size() && a.type() == b.type() && cv::norm(a, b, cv::NORM_INF) == 0;
}

// A frame source that tests fill by hand. Copying it copies the entries but shares the stream, so
// a test can spoil the entries of a copy and leave the original usable.
class VectorSource : public IFrameSource
{
public:
    std::vector<FrameEntry> entries;
    std::shared_ptr<vstreams::IFileStream> stream;
    std::vector<FrameEntry> Entries() const override { return entries; }
    std::shared_ptr<vstreams::IFileStream> Stream() const override { return stream; }
};

TEST(ImageCache, FileLayoutReadBackByPython)
{
    velmoratest::TempDir dir;
    const std::string path = dir.File("c.cch");
    ImageCache cache;
    cv::Mat out;
    EXPECT_FALSE(cache.GetImage(0, out));
    EXPECT_FALSE(cache.AppendRaw(Pattern(2, 2, 0), -1)) << "closed";

    ASSERT_TRUE(cache.OpenFile(QString::fromStdString(path)));
    EXPECT_EQ(QFile(QString::fromStdString(path)).size(), 40);
    // Five int64s make the 40 bytes: frame count, start of the frame data, start of the records,
    // start of the order table, and end of the index. The last three stay -1 while the cache is
    // open.
    EXPECT_EQ(PythonInts(path, 0, 5), "[0, 40, -1, -1, -1]");
    EXPECT_FALSE(cache.GetImage(0, out));
    EXPECT_FALSE(cache.GetFirst(out));
    EXPECT_FALSE(cache.GetLast(out));
    EXPECT_TRUE(out.empty());

    // At three bytes a pixel, a takes 12 bytes and b takes 6, which puts the frames at 40 and 52
    // and the end of the data at 58.
    const cv::Mat a = Pattern(2, 2, 1), b = Pattern(2, 1, 7);
    ASSERT_TRUE(cache.AppendRaw(a, -1));
    ASSERT_TRUE(cache.AppendRaw(b, 0));
    // An empty frame and a one-channel frame are refused without leaving a record, so the count
    // below is still 2.
    EXPECT_FALSE(cache.AppendRaw(cv::Mat(), -1));
    EXPECT_FALSE(cache.AppendRaw(cv::Mat(3, 3, CV_8UC1), -1));
    EXPECT_EQ(cache.Count(), 2);
    ASSERT_TRUE(cache.GetFirst(out));
    EXPECT_TRUE(Same(out, a));
    ASSERT_TRUE(cache.GetLast(out));
    EXPECT_TRUE(Same(out, b));
    EXPECT_EQ(cache.Records()[0].offset, 40);
    EXPECT_EQ(cache.Records()[1].offset, 52);
    ASSERT_TRUE(cache.Close());
    EXPECT_EQ(cache.Count(), 0);
    EXPECT_FALSE(cache.GetImageByOriginalIndex(0, out));

    // The data ends at 40 + 12 + 6 = 58, two records of 64 bytes end at 186, and two int32 order
    // entries end at 194, which is also the file size.
    EXPECT_EQ(PythonInts(path, 0, 5), "[2, 40, 58, 186, 194]");
    // The first record: offset 40, 12 bytes, then the shape as int32 pairs.
    EXPECT_EQ(PythonInts(path, 58, 8), "[40, 12, 8589934594, 8589934594, 0, 0, 0, 0]");
    EXPECT_EQ(QFile(QString::fromStdString(path)).size(), 194);

    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    std::vector<FrameRecord> records;
    std::vector<int32_t> order;
    ASSERT_TRUE(ImageCache::ReadIndex(&file, records, order));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].offset, 52);
    EXPECT_EQ(records[1].length, 6);
    EXPECT_EQ(records[1].storedHeight, 1);
    EXPECT_EQ(order, (std::vector<int32_t>{0, 1}));
    // Reading the index leaves the device right behind it, at the end position from the header.
    EXPECT_EQ(file.pos(), 194);
}

TEST(ImageCache, EmptyAndUnclosedIndexes)
{
    velmoratest::TempDir dir;
    const std::string path = dir.File("u.cch");
    {
        // The block ends the cache without a call to Close; its destructor must have finished the
        // header before Python reads the file.
        ImageCache cache;
        ASSERT_TRUE(cache.OpenFile(QString::fromStdString(path)));
    }
    // With no frames there are no tables, so their positions stay -1, but the end is 40. That end
    // value is what tells a closed empty cache from the unclosed one below.
    EXPECT_EQ(PythonInts(path, 0, 5), "[0, 40, -1, -1, 40]");

    // A device whose header was written on opening and never replaced.
    QBuffer unclosed;
    unclosed.open(QIODevice::ReadWrite);
    // Hex 28 is 40, the data start, and 24 bytes of ff are three int64s of -1: the header as it
    // stands right after opening.
    unclosed.write(QByteArray::fromHex("0000000000000000" "2800000000000000") + QByteArray(24, '\xff'));
    unclosed.seek(0);
    // Filled beforehand so that the checks below show a failed read empties both lists and does
    // not leave old content in them.
    std::vector<FrameRecord> records(3);
    std::vector<int32_t> order(3);
    EXPECT_FALSE(ImageCache::ReadIndex(&unclosed, records, order));
    EXPECT_TRUE(records.empty());
    EXPECT_TRUE(order.empty());

    // A count far beyond what the device holds fails without allocating.
    QBuffer huge;
    huge.open(QIODevice::ReadWrite);
    // The count is 2^60 - 1. Times 64 bytes a record it no longer fits in 64 bits and would wrap
    // to -64, so a check on the wrapped product could let it through.
    huge.write(QByteArray::fromHex("ffffffffffffff0f" "2800000000000000" "2800000000000000" "2800000000000000"
                                   "2800000000000000"));
    huge.seek(0);
    EXPECT_FALSE(ImageCache::ReadIndex(&huge, records, order));

    ImageCache opened;
    EXPECT_FALSE(opened.OpenFile(QString::fromStdString(dir.File("missing/x.cch"))));
}

TEST(ImageCache, ScalesToTheLongerSide)
{
    ImageCache cache;
    ASSERT_TRUE(cache.OpenInMemory());
    // The limit applies to the longer side: 1025 becomes 1024 and 700 * 1024 / 1025 = 699.3 is
    // stored as 699. The source size stays in the record. In the next call the longer side is
    // exactly 1024, so nothing is scaled.
    ASSERT_TRUE(cache.AppendRaw(Pattern(1025, 700, 3), 1024));
    ASSERT_TRUE(cache.AppendRaw(Pattern(700, 1024, 3), 1024));
    ASSERT_TRUE(cache.AppendJpeg(Pattern(1025, 700, 3), 1024, 90, true, true));
    const auto& r = cache.Records();
    EXPECT_EQ(r[0].storedWidth, 1024);
    EXPECT_EQ(r[0].storedHeight, 699);
    EXPECT_EQ(r[0].sourceWidth, 1025);
    EXPECT_EQ(r[0].length, 1024 * 699 * 3);
    EXPECT_EQ(r[1].storedWidth, 700);
    EXPECT_EQ(r[1].storedHeight, 1024);
    EXPECT_EQ(r[2].storedWidth, 1024);
    EXPECT_EQ(r[2].encoding, 1);
    EXPECT_EQ(r[2].quality, 90);
    EXPECT_EQ(r[2].progressive, 1);
    EXPECT_EQ(r[2].optimize, 1);
    cv::Mat out;
    ASSERT_TRUE(cache.GetImage(2, out));
    EXPECT_EQ(out.size(), cv::Size(1024, 699));

    // The sizes come from the records, through the display order.
    cache.SetOrder({1, 0, 2});
    int width = 0;
    int height = 0;
    ASSERT_TRUE(cache.GetImageSize(0, width, height));
    EXPECT_EQ(cv::Size(width, height), cv::Size(700, 1024));
    ASSERT_TRUE(cache.GetImageSize(2, width, height));
    EXPECT_EQ(cv::Size(width, height), cv::Size(1024, 699));
    EXPECT_FALSE(cache.GetImageSize(3, width, height));
    EXPECT_FALSE(cache.GetImageSize(-1, width, height));
}

TEST(ImageCache, DisplayOrderTables)
{
    ImageCache cache;
    ASSERT_TRUE(cache.OpenInMemory());
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(cache.AppendRaw(Pattern(2, 2, i * 20), -1));
    EXPECT_EQ(cache.Order(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    cache.ReverseOrderKeepFirst();
    EXPECT_EQ(cache.Order(), (std::vector<int32_t>{0, 4, 3, 2, 1}));
    cv::Mat shown, original;
    // After the reversal, position 1 shows record 4, so the lookup by position and the lookup by
    // original index must give the same frame.
    ASSERT_TRUE(cache.GetImage(1, shown));
    ASSERT_TRUE(cache.GetImageByOriginalIndex(4, original));
    EXPECT_TRUE(Same(shown, original));

    struct Case
    {
        std::vector<int32_t> order;
        int k;
        std::vector<int32_t> rotated;
    };
    // A rotation by 2 brings the entry at position 2 to the front. Values of 0, the full length
    // and a negative number leave the order as it was.
    for (const Case& c : {Case{{0, 1, 2, 3}, 2, {2, 3, 0, 1}}, Case{{0, 1, 2, 3}, 0, {0, 1, 2, 3}},
                          Case{{0, 1, 2, 3}, 4, {0, 1, 2, 3}}, Case{{0, 1, 2, 3}, -1, {0, 1, 2, 3}}}) {
        cache.SetOrder(c.order);
        cache.RotateOrder(c.k);
        EXPECT_EQ(cache.Order(), c.rotated) << c.k;
    }
    // With none or one entry there is nothing behind the first to reverse, so the order must come
    // back unchanged.
    for (const std::vector<int32_t>& small : {std::vector<int32_t>{}, std::vector<int32_t>{3}}) {
        cache.SetOrder(small);
        cache.ReverseOrderKeepFirst();
        EXPECT_EQ(cache.Order(), small);
    }
    // An order naming no record reads as false.
    cache.SetOrder({9});
    EXPECT_FALSE(cache.GetImage(0, shown));
}

TEST(ImageCache, CopyToRebasesBehindExistingBytes)
{
    ImageCache cache;
    ASSERT_TRUE(cache.OpenInMemory());
    ASSERT_TRUE(cache.AppendRaw(Pattern(3, 2, 5), -1));
    ASSERT_TRUE(cache.AppendJpeg(Pattern(8, 8, 50), -1, 95, false, false));
    cache.ReverseOrderKeepFirst();

    QBuffer target;
    target.open(QIODevice::ReadWrite);
    // The write leaves the device at position 100, and the copy starts from there, behind the
    // bytes already present.
    target.write(QByteArray(100, 'x'));
    std::vector<std::pair<int, float>> reports;
    ImageCache reporting([&](int kind, float f) { reports.emplace_back(kind, f); });
    ASSERT_TRUE(reporting.OpenInMemory());
    ASSERT_TRUE(reporting.AppendRaw(Pattern(3, 2, 5), -1));
    ASSERT_TRUE(reporting.AppendRaw(Pattern(3, 2, 6), -1));
    QBuffer scratch;
    scratch.open(QIODevice::ReadWrite);
    ASSERT_TRUE(reporting.CopyTo(&scratch));
    // One report comes before each frame with the share already done: 0 of 2, then 1 of 2. A final
    // 1.0 is not sent.
    EXPECT_EQ(reports, (std::vector<std::pair<int, float>>{{3, 0.f}, {3, 0.5f}}));

    ASSERT_TRUE(cache.CopyTo(&target));
    // ReadIndex takes the header from the device's current position, so it has to be moved back to
    // where the copy began.
    target.seek(100);
    std::vector<FrameRecord> records;
    std::vector<int32_t> order;
    ASSERT_TRUE(ImageCache::ReadIndex(&target, records, order));
    // The second header field sits 8 bytes into the copy. Its value is 100 + 40 = 140, hex 8c,
    // counted from the start of the device and not of the copy.
    target.seek(108);
    EXPECT_EQ(target.read(8), QByteArray::fromHex("8c00000000000000")) << "dataStart 140";
    ASSERT_EQ(records.size(), 2u);
    for (size_t i = 0; i < records.size(); ++i) {
        // Record offsets are moved by the same 100, so they can be used for a seek as they are.
        EXPECT_EQ(records[i].offset, cache.Records()[i].offset + 100);
        target.seek(records[i].offset);
        EXPECT_EQ(target.read(records[i].length), cache.ReadBytes(cache.Records()[i].offset, records[i].length));
    }
    EXPECT_EQ(order, cache.Order());
    EXPECT_FALSE(cache.CopyTo(nullptr));
}

TEST(ImageCache, ImportFramesFromAContainerStream)
{
    velmoratest::TempDir dir;
    ImageCache saved;
    ASSERT_TRUE(saved.OpenInMemory());
    const cv::Mat a = Pattern(6, 4, 1), b = Pattern(6, 4, 90);
    ASSERT_TRUE(saved.AppendRaw(a, -1));
    ASSERT_TRUE(saved.AppendRaw(b, -1));
    const std::vector<FrameEntry> entries = saved.DescribeFrames("raw", 3);
    ASSERT_EQ(entries.size(), 2u);
    // A frame of 6 by 4 takes 72 bytes. Described offsets count from the start of the frame data,
    // so the second is 72 here while its record in the cache says 112.
    EXPECT_EQ(entries[1].offset, 72);
    EXPECT_EQ(entries[1].format, "raw");
    const QByteArray data = saved.ReadBytes(saved.DataStart(), 144);
    ASSERT_EQ(data.size(), 144);

    // The container entry's stream holds the frame data as the cache wrote it.
    const std::string path = dir.File("preview.bin");
    {
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    VectorSource source;
    source.entries = entries;
    source.stream = vstreams::OpenFileStream(path, vstreams::OpenMode::Read);
    ASSERT_TRUE(source.stream);

    std::vector<std::pair<int, float>> reports;
    ImageCache cache([&](int kind, float f) { reports.emplace_back(kind, f); });
    EXPECT_FALSE(cache.ImportFrames(0, &source, {1, 0})) << "closed";
    ASSERT_TRUE(cache.OpenInMemory());
    EXPECT_FALSE(cache.ImportFrames(0, nullptr, {}));
    // The list picks entries by index, so {1, 0} makes b the first frame shown. The two progress
    // reports follow the same pattern as in a copy, under kind 2.
    ASSERT_TRUE(cache.ImportFrames(0, &source, {1, 0}));
    EXPECT_EQ(reports, (std::vector<std::pair<int, float>>{{2, 0.f}, {2, 0.5f}}));
    cv::Mat out;
    ASSERT_TRUE(cache.GetImage(0, out));
    EXPECT_TRUE(Same(out, b));
    EXPECT_EQ(cache.Records()[0].offset, 40);
    EXPECT_EQ(cache.Records()[0].quality, 100);

    ImageCache used;
    ASSERT_TRUE(used.OpenInMemory());
    ASSERT_TRUE(used.AppendRaw(a, -1));
    // Import works only into an open cache that holds no frames; one appended frame is enough for
    // a refusal.
    EXPECT_FALSE(used.ImportFrames(0, &source, {0, 1}));

    // Entries that reach past the stream, empty lists and a missing stream.
    for (int64_t length : {int64_t(1) << 40, int64_t(-1), int64_t(200)}) {
        VectorSource bad = source;
        bad.entries[1].length = length;
        ImageCache fresh;
        ASSERT_TRUE(fresh.OpenInMemory());
        EXPECT_FALSE(fresh.ImportFrames(0, &bad, {0, 1})) << length;
    }
    VectorSource none;
    none.stream = source.stream;
    ImageCache fresh;
    ASSERT_TRUE(fresh.OpenInMemory());
    EXPECT_FALSE(fresh.ImportFrames(0, &none, {}));
    none.entries = source.entries;
    none.stream.reset();
    EXPECT_FALSE(fresh.ImportFrames(0, &none, {0, 1}));
}

TEST(ImageCache, DamagedRecordsReadAsFalse)
{
    ImageCache cache;
    ASSERT_TRUE(cache.OpenInMemory());
    ASSERT_TRUE(cache.AppendRaw(Pattern(4, 4, 0), -1));
    // The same bytes described as a frame bigger than they are, or as a raw
    // frame wider than any side the cache stores.
    VectorSource source;
    QByteArray bytes = cache.ReadBytes(40, 48);
    velmoratest::TempDir dir;
    QFile file(QString::fromStdString(dir.File("f")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    source.stream = vstreams::OpenFileStream(dir.File("f"), vstreams::OpenMode::Read);
    // The last: one byte that claims the largest frame (12.9 GB of pixels).
    const struct
    {
        int64_t length;
        // A frame of 4 by 4 needs exactly 48 bytes. A 2 by 2 frame needs 12, so surplus bytes are
        // refused just as missing ones are, as in the 47-byte case.
        int width, height;
    } shapes[] = {{48, 2, 2}, {48, 70000, 1}, {48, 0, 16}, {1, 65535, 65535}, {47, 4, 4}};
    for (const auto& shape : shapes) {
        source.entries = {FrameEntry{0, shape.length, shape.width, shape.height, 3, "raw", {}}};
        ImageCache damaged;
        ASSERT_TRUE(damaged.OpenInMemory());
        // Import succeeds because each length fits in the stream; the shape is checked against the
        // length only when the frame is read.
        ASSERT_TRUE(damaged.ImportFrames(0, &source, {0}));
        cv::Mat out;
        EXPECT_FALSE(damaged.GetImage(0, out)) << shape.width;
        EXPECT_TRUE(out.empty());
        EXPECT_NE(damaged.LastError().find("raw frame of " + std::to_string(shape.width)), std::string::npos)
            << damaged.LastError();
    }
    cv::Mat good;
    EXPECT_TRUE(cache.GetImage(0, good));
    // The error text belongs to one cache, so the failures above leave this one's empty.
    EXPECT_EQ(cache.LastError(), "");
}

TEST(ImageCache, JpegFramesMatchDjpeg)
{
    velmoratest::TempDir dir;
    ImageCache cache;
    ASSERT_TRUE(cache.OpenInMemory());
    cv::Mat frame(120, 160, CV_8UC3);
    // A gradient in place of random pixels. The third channel reaches 159 + 119 = 278 and wraps at
    // 256, which adds a sharp edge to the smooth picture.
    for (int y = 0; y < frame.rows; ++y)
        for (int x = 0; x < frame.cols; ++x)
            frame.at<cv::Vec3b>(y, x) = cv::Vec3b(uchar(x), uchar(y * 2), uchar((x + y) % 256));
    ASSERT_TRUE(cache.AppendJpeg(frame, -1, 100, false, false));
    // The second frame is scaled to 80 by 60 and stored as a progressive, optimized JPEG, so both
    // forms are handed to djpeg.
    ASSERT_TRUE(cache.AppendJpeg(frame, 80, 85, true, true));
    for (int i = 0; i < 2; ++i) {
        const FrameRecord r = cache.Records()[i];
        const QString jpg = QString::fromStdString(dir.File("f" + std::to_string(i) + ".jpg"));
        const QString ppm = QString::fromStdString(dir.File("f" + std::to_string(i) + ".ppm"));
        QFile file(jpg);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(cache.ReadBytes(r.offset, r.length));
        file.close();
        QProcess djpeg;
        djpeg.start("djpeg", {"-pnm", "-outfile", ppm, jpg});
        ASSERT_TRUE(djpeg.waitForFinished(60000)) << "djpeg (libjpeg-turbo-progs) is needed";
        ASSERT_EQ(djpeg.exitCode(), 0) << djpeg.readAllStandardError().toStdString();
        const cv::Mat reference = cv::imread(ppm.toStdString(), cv::IMREAD_COLOR);
        cv::Mat decoded;
        ASSERT_TRUE(cache.GetImage(i, decoded));
        ASSERT_EQ(decoded.size(), reference.size());
        // The two decoders may round differently, so a difference of one level in a channel is
        // accepted.
        EXPECT_LE(cv::norm(decoded, reference, cv::NORM_INF), 1.0) << i;
    }
}

TEST(ImageCache, EightThreadsReadAtOnce)
{
    ImageCache cache;
    ASSERT_TRUE(cache.OpenInMemory());
    std::vector<cv::Mat> frames;
    for (int i = 0; i < 12; ++i) {
        // Each frame has its own width, 64 to 75, so a read that returns a neighbour's frame
        // already fails on size.
        frames.push_back(Pattern(64 + i, 48, i * 10));
        ASSERT_TRUE(i % 2 ? cache.AppendRaw(frames.back(), -1) : cache.AppendJpeg(frames.back(), -1, 90, false, false));
    }
    // JPEG loses detail, so the reference is each frame as decoded once on a single thread, not
    // the picture that was appended.
    std::vector<cv::Mat> expected(frames.size());
    for (size_t i = 0; i < frames.size(); ++i)
        ASSERT_TRUE(cache.GetImage(static_cast<int>(i), expected[i]));
    std::atomic<int> mismatches{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 8; ++t) {
        readers.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                for (size_t k = 0; k < frames.size(); ++k) {
                    // Each thread starts one frame further on, so the threads tend to want
                    // different frames at the same moment: thread 3 at step 10 reads frame 13 % 12
                    // = 1.
                    const size_t i = (k + t) % frames.size();
                    cv::Mat out;
                    if (!cache.GetImage(static_cast<int>(i), out) || !Same(out, expected[i]))
                        ++mismatches;
                }
            }
        });
    }
    for (auto& r : readers)
        r.join();
    EXPECT_EQ(mismatches.load(), 0);
}

// A reopen fills the file caches on a worker while the screens of the
// previous series still read them; the cache's one device must never be
// driven from both threads at once.
TEST(ImageCache, FileAppendsWhileOtherThreadsRead)
{
    velmoratest::TempDir dir;
    ImageCache cache;
    ASSERT_TRUE(cache.OpenFile(QString::fromStdString(dir.File("u.cch"))));
    // Filled completely before any reader starts and not changed afterwards, so the readers can
    // use it without a lock.
    std::vector<cv::Mat> frames;
    for (int i = 0; i < 40; ++i)
        frames.push_back(Pattern(1280, 48, i * 3));
    std::atomic<bool> writing{true};
    std::atomic<int> mismatches{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t) {
        readers.emplace_back([&, t] {
            while (writing) {
                // Frames may be added after this call, but none is removed, so count - 1 remains a
                // valid index for the rest of the round.
                const int64_t count = cache.Count();
                if (count < 1)
                    continue;
                // One reader stays on the oldest frame while the other two follow the newest,
                // whose bytes lie right next to those being written.
                const int index = t == 0 ? 0 : static_cast<int>(count - 1);
                cv::Mat out;
                if (cache.GetImageByOriginalIndex(index, out) && !Same(out, frames[static_cast<size_t>(index)]))
                    ++mismatches;
                int width = 0, height = 0;
                if (cache.GetImageSize(index, width, height) && (width != 1280 || height != 48))
                    ++mismatches;
                if (cache.Order().size() > frames.size())
                    ++mismatches;
            }
        });
    }
    // Collected in a flag because an ASSERT would return from the test with the readers still
    // running, and destroying a joinable std::thread ends the program.
    bool appended = true;
    // The append stands on the left of && so that it still runs after an earlier failure.
    for (const cv::Mat& frame : frames)
        appended = cache.AppendRaw(frame, -1) && appended;
    // Must come before the joins, for the readers loop until they see it.
    writing = false;
    for (auto& r : readers)
        r.join();
    EXPECT_TRUE(appended);
    EXPECT_EQ(mismatches.load(), 0);
    ASSERT_EQ(cache.Count(), static_cast<int64_t>(frames.size()));
    // With the readers gone, each frame is read once more, which shows that reads during the
    // writing did not misplace any stored bytes.
    for (size_t i = 0; i < frames.size(); ++i) {
        cv::Mat out;
        EXPECT_TRUE(cache.GetImage(static_cast<int>(i), out) && Same(out, frames[i])) << i;
    }
}

} // namespace
