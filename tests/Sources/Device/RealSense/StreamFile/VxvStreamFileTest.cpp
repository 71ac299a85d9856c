/*
 * Tests the recording format through vxv::Writer and vxv::Reader: complete round trips, files cut
 * short, damaged contents, and headers or frames that must be refused. A file is a header, then
 * frames of one fixed size, then an index, and the tests compute their cutting and damaging
 * positions from that layout. Frame contents follow from the frame number, so a test rebuilds the
 * frame it expects instead of keeping a copy.
 */
#include "Sources/Device/RealSense/StreamFile/VxvReader.h"
#include "Sources/Device/RealSense/StreamFile/VxvWriter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// The colour and depth sizes differ, so exchanged dimensions would be noticed. The serial has 10
// characters, and the bad header test has that length built into a byte offset.
vxv::Header SmallHeader()
{
    vxv::Header h;
    h.model = 0x20000F;
    h.serial = QStringLiteral("2391004217");
    h.colorWidth = 8;
    h.colorHeight = 6;
    h.depthWidth = 4;
    h.depthHeight = 3;
    h.color.fx = 610.5f;
    h.color.cx = 3.5f;
    h.color.distortion = {0.1f, -0.2f, 0.03f, 0.001f, -0.002f};
    h.color.translation = {25.0f, 0.5f, -1.0f};
    h.color.rotation = {0.99f, -0.1f, 0, 0.1f, 0.99f, 0, 0, 0, 1};
    h.depth.fy = 470.25f;
    return h;
}

// Every part depends on n, so a frame read from the wrong place does not match. Frame 17 has depth
// values of 517, and element 4 of its pose is 1 + 0.017 = 1.017.
vxv::Frame FrameNo(const vxv::Header& h, int n)
{
    vxv::Frame f;
    f.stamp = int64_t(n) * 333333;
    for (int i = 0; i < 12; ++i)
        f.pose[size_t(i)] = 0.25 * i + 0.001 * n;
    f.bgra = QByteArray(int(h.ColorBytes()), char(n));
    f.depth.assign(size_t(h.depthWidth * h.depthHeight), uint16_t(500 + n));
    return f;
}

// EXPECT is used here because ASSERT returns without a value, which does not compile in a function
// that returns a path.
QString Record(const QTemporaryDir& dir, int frames)
{
    const QString path = dir.filePath(QStringLiteral("scan.vxv"));
    const vxv::Header h = SmallHeader();
    vxv::Writer writer;
    QString error;
    EXPECT_TRUE(writer.Open(path, h, error)) << error.toStdString();
    for (int i = 0; i < frames; ++i)
        EXPECT_TRUE(writer.Append(FrameNo(h, i), error)) << error.toStdString();
    EXPECT_TRUE(writer.Close());
    return path;
}

void Resize(const QString& path, int64_t size)
{
    QFile f(path);
    ASSERT_TRUE(f.resize(size));
}

} // namespace

TEST(VxvStreamFile, RoundTripsHeaderFramesAndPoses)
{
    QTemporaryDir dir;
    const QString path = Record(dir, 60);
    vxv::Reader reader;
    QString error;
    ASSERT_TRUE(reader.Open(path, error)) << error.toStdString();
    EXPECT_FALSE(reader.WasRecovered());
    ASSERT_EQ(reader.FrameCount(), 60);
    const vxv::Header& h = reader.GetHeader();
    EXPECT_EQ(h.model, 0x20000F);
    EXPECT_EQ(h.serial, QStringLiteral("2391004217"));
    EXPECT_TRUE(h.color == SmallHeader().color);
    EXPECT_TRUE(h.depth == SmallHeader().depth);
    // The first, a middle and the last frame are read with gaps between them, so each has to be
    // found by its position and not by reading on.
    for (int i : {0, 17, 59}) {
        vxv::Frame f;
        ASSERT_TRUE(reader.ReadFrame(i, f, error));
        const vxv::Frame expected = FrameNo(h, i);
        EXPECT_EQ(f.stamp, expected.stamp);
        EXPECT_EQ(f.pose, expected.pose);
        EXPECT_EQ(f.bgra, expected.bgra);
        EXPECT_EQ(f.depth, expected.depth);
    }
    vxv::Frame f;
    EXPECT_FALSE(reader.ReadFrame(60, f, error));
    EXPECT_FALSE(reader.ReadFrame(-1, f, error));
    // Frame 10 has the stamp 3333330, so one unit later finds frame 11. The last of the 60 frames
    // is number 59, so the stamp of a frame 60 finds nothing and gives -1.
    EXPECT_EQ(reader.FindFrameAtOrAfter(333333 * 10 + 1), 11);
    EXPECT_EQ(reader.FindFrameAtOrAfter(333333 * 60), -1);
}

TEST(VxvStreamFile, EmptyRecordingOpensWithNoFrames)
{
    QTemporaryDir dir;
    vxv::Reader reader;
    QString error;
    ASSERT_TRUE(reader.Open(Record(dir, 0), error));
    EXPECT_EQ(reader.FrameCount(), 0);
    // A recording closed without frames counts as complete, unlike the file below that is cut down
    // to its header, which also has 0 frames but is reported as recovered.
    EXPECT_FALSE(reader.WasRecovered());
}

TEST(VxvStreamFile, FileCutShortOpensWithItsCompleteFrames)
{
    const vxv::Header h = SmallHeader();
    const int64_t headerBytes = vxv::format::EncodeHeader(h).size();
    // All frames of a recording have the same size, so frame k starts at headerBytes + k *
    // frameBytes.
    const int64_t frameBytes = vxv::format::FrameBytes(h);
    // A recording that never closed ends where its index would start.
    struct Case { int64_t size; int frames; };
    const Case cases[] = {
        {headerBytes + 5 * frameBytes, 5},      // never closed, frames whole
        {headerBytes + 3 * frameBytes + 7, 3},  // cut inside frame 3
        {headerBytes + 5 * frameBytes + 20, 5}, // cut inside the index
        {headerBytes, 0},                       // header only
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = Record(dir, 5);
        Resize(path, c.size);
        vxv::Reader reader;
        QString error;
        ASSERT_TRUE(reader.Open(path, error)) << error.toStdString();
        EXPECT_TRUE(reader.WasRecovered());
        ASSERT_EQ(reader.FrameCount(), c.frames) << c.size;
        if (c.frames > 0) {
            vxv::Frame f;
            ASSERT_TRUE(reader.ReadFrame(c.frames - 1, f, error));
            // The last frame kept is the one nearest the cut, so its depth shows that it was
            // counted rightly as complete.
            EXPECT_EQ(f.depth, FrameNo(h, c.frames - 1).depth);
        }
    }
}

TEST(VxvStreamFile, DamagedIndexIsIgnoredAndDamagedFrameEndsTheRecovery)
{
    QTemporaryDir dir;
    const QString path = Record(dir, 4);
    const vxv::Header h = SmallHeader();
    const int64_t headerBytes = vxv::format::EncodeHeader(h).size();
    const int64_t frameBytes = vxv::format::FrameBytes(h);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Point index entry 1 at the header, and break frame 2's marker.
        f.seek(headerBytes + 4 * frameBytes + 12 + 16 + 8);
        // The write lands in the index, behind all four frames, so it leaves the frames themselves
        // whole.
        const char zero[8] = {};
        f.write(zero, 8);
        f.seek(headerBytes + 2 * frameBytes);
        f.write("XXXX", 4);
    }
    vxv::Reader reader;
    QString error;
    ASSERT_TRUE(reader.Open(path, error));
    EXPECT_TRUE(reader.WasRecovered());
    // With the index rejected, the frames are taken in order from the header on. Frames 0 and 1
    // are accepted and the broken marker of frame 2 ends the scan, so the intact frame 3 is not
    // counted either.
    EXPECT_EQ(reader.FrameCount(), 2);
}

TEST(VxvStreamFile, BadHeadersAreRefusedWithAReason)
{
    QTemporaryDir dir;
    const QByteArray good = vxv::format::EncodeHeader(SmallHeader());
    QByteArray wrongMagic = good;
    wrongMagic[0] = 'X';
    QByteArray hugeSerial = good;
    hugeSerial[12] = char(0xFF);
    hugeSerial[13] = char(0xFF);
    vxv::Header zeroWidth = SmallHeader();
    zeroWidth.depthWidth = 0;
    QByteArray zeroSize = good;
    // The serial starts at byte 14 and takes 10 bytes, and the depth width follows 8 bytes after
    // it. A serial of another length in SmallHeader would move this position.
    zeroSize.replace(14 + 10 + 8, 4, QByteArray(4, '\0')); // depth width
    // In order: an empty file, a wrong first byte, a header short of its last byte, a serial
    // length far beyond the data, and a depth width of 0.
    const QByteArray cases[] = {QByteArray(), wrongMagic, good.left(good.size() - 1), hugeSerial, zeroSize};
    for (const QByteArray& bytes : cases) {
        const QString path = dir.filePath(QStringLiteral("bad.vxv"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        vxv::Reader reader;
        QString error;
        EXPECT_FALSE(reader.Open(path, error));
        EXPECT_FALSE(error.isEmpty());
    }
    vxv::Writer writer;
    QString error;
    // The writer refuses the same zero width when it opens, so such a header does not get as far
    // as a recording.
    EXPECT_FALSE(writer.Open(dir.filePath(QStringLiteral("w.vxv")), zeroWidth, error));
}

TEST(VxvStreamFile, WriterRefusesAFrameOfTheWrongSizeAndKeepsGoing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("scan.vxv"));
    const vxv::Header h = SmallHeader();
    vxv::Writer writer;
    QString error;
    ASSERT_TRUE(writer.Open(path, h, error));
    ASSERT_TRUE(writer.Append(FrameNo(h, 0), error));
    vxv::Frame wrong = FrameNo(h, 1);
    // One depth value fewer than width * height is enough for the frame to be refused.
    wrong.depth.pop_back();
    EXPECT_FALSE(writer.Append(wrong, error));
    ASSERT_TRUE(writer.Append(FrameNo(h, 2), error));
    ASSERT_TRUE(writer.Close());
    vxv::Reader reader;
    ASSERT_TRUE(reader.Open(path, error));
    // The refused frame must leave no bytes behind, since frames are found by their fixed size and
    // a partial one would shift those after it.
    EXPECT_FALSE(reader.WasRecovered());
    ASSERT_EQ(reader.FrameCount(), 2);
    // The second stored frame is the one made with number 2, so its stamp is 666666 and the
    // refused frame leaves no gap in the index.
    EXPECT_EQ(reader.Index()[1].stamp, 2 * 333333);
}
