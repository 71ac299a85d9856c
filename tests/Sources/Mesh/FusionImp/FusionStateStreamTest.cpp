// The state stream codec without a device: round trips, the record layout,
// and hostile streams refused without large allocations.
#include "Sources/Mesh/FusionImp/FusionStateStream.h"
#include "tests/Sources/Mesh/FusionImp/StateFixture.h"

#include <QBuffer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace fusionstate;

namespace {

// 1 GiB is far above the fixture's volume, so the allocation limit plays no part unless a test
// passes its own.
constexpr std::uint64_t kRoomy = std::uint64_t(1) << 30;

// Serialises a state into memory. The check is an EXPECT because an ASSERT cannot be used in a
// function that returns a value.
QByteArray Write(const State& state)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(WriteState(&buffer, state));
    return bytes;
}

int Read(const QByteArray& bytes, State& state, std::uint64_t maxAlloc = kRoomy)
{
    // QBuffer needs a non-const array. The copy shares its data until someone writes, and the
    // buffer is opened read-only, so it costs little.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return ReadState(&buffer, state, maxAlloc);
}

// Offsets of the header fields the hostile table patches (levels 3, one
// ring of 10, no padding).
constexpr int kLevelsAt = 40;
// Each offset is the previous one plus the sizes of the fields between them, so changing a header
// field shifts everything after it. This one comes to 40 + 28 = 68.
constexpr int kResAt = kLevelsAt + 4 + 12 + 12;
constexpr int kRingSizeAt = kResAt + 12 + 12 + 4 + 24;
// The ring's 10 entries take 8 bytes each, the 80 here. A fixture with another ring size would
// move this offset and those below.
constexpr int kRingIndexAt = kRingSizeAt + 4 + 80;
constexpr int kFrameCountAt = kRingIndexAt + 12;
constexpr int kAngleCountAt = kFrameCountAt + 8 + 36 + 12 + 4;

// Both helpers overwrite bytes in place and never grow the array, so the whole value must fit
// between the offset and the end.
void PutInt32(QByteArray& bytes, int at, std::int32_t v) { qToLittleEndian(v, bytes.data() + at); }
void PutUInt64(QByteArray& bytes, int at, std::uint64_t v) { qToLittleEndian(v, bytes.data() + at); }

// Where the image records begin for the fixture (two angles, two poses).
int RecordsAt() { return kAngleCountAt + 8 + 16 + 96 + 96 + 8 + 144 + 8 + 48 + 4 + 16; }

} // namespace

TEST(FusionStateStream, RoundTripsByteForByte)
{
    // Writing the state that was read and comparing bytes covers every stored field without
    // needing an equality operator on State. The flag also runs the path with colour images.
    for (bool colour : {false, true}) {
        const QByteArray first = Write(statefixture::MakeState(colour));
        State read;
        ASSERT_EQ(Read(first, read), kRead) << colour;
        EXPECT_EQ(Write(read), first) << colour;
        EXPECT_EQ(read.header.angles, std::vector<double>({0.0, 0.125}));
        EXPECT_TRUE(read.header.cutWithoutPlane);
    }
}

TEST(FusionStateStream, LayoutOfHeaderAndColourlessRecords)
{
    const State state = statefixture::MakeState(false);
    const QByteArray bytes = Write(state);
    EXPECT_EQ(qFromLittleEndian<std::int32_t>(bytes.constData() + kLevelsAt), 3);
    EXPECT_EQ(qFromLittleEndian<std::int32_t>(bytes.constData() + kRingSizeAt), 10);
    EXPECT_EQ(qFromLittleEndian<std::int32_t>(bytes.constData() + kFrameCountAt), 2);
    EXPECT_EQ(qFromLittleEndian<std::uint64_t>(bytes.constData() + kAngleCountAt), 2u);
    // The cut flag is one byte then three zero bytes, right before the angle count.
    EXPECT_EQ(bytes.mid(kAngleCountAt - 4, 4), QByteArray("\x01\0\0\0", 4));
    // Records 50 to 56 then 57 and 58 as bare 16-byte headers.
    const std::int64_t maps = FrameImageShape(state.header, 3).Bytes(), frame = FrameImageShape(state.header).Bytes();
    int at = RecordsAt();
    EXPECT_EQ(qFromLittleEndian<std::int32_t>(bytes.constData() + at), maps);
    // Skips two map records, one frame image, the ICP sums, the ICP result and two more frame
    // images. An image record has a 16-byte header before its data, while the ICP result has only
    // a 4-byte count.
    at += int(16 + maps) * 2 + int(16 + frame) + 16 + kIcpSumRows * kIcpSumRowBytes + 4 + kIcpResultBytes +
          int(16 + frame) * 2;
    // An absent image still takes up its header, all zero, so a reader can step over it without a
    // separate presence flag.
    EXPECT_EQ(bytes.mid(at, 32), QByteArray(32, '\0'));
    at += 32;
    const std::int64_t volume = VolumeShape(state.header).Bytes();
    EXPECT_EQ(qFromLittleEndian<std::int32_t>(bytes.constData() + at), volume);
    at += int(16 + volume);
    EXPECT_EQ(bytes.mid(at, 16), QByteArray(16, '\0'));
    EXPECT_EQ(qFromLittleEndian<std::int32_t>(bytes.constData() + at + 16), 3); // the pyramid's count
}

TEST(FusionStateStream, VolumeBeyondTheDeviceIsResultOne)
{
    const QByteArray bytes = Write(statefixture::MakeState(false));
    State read;
    // The fixture's volume takes 8 * 8 * 8 * 4 = 2048 bytes. The limit is inclusive: 2047 is
    // refused with its own result code, not as a bad stream, and 2048 reads.
    EXPECT_EQ(Read(bytes, read, 8 * 8 * 8 * 4 - 1), kVolumeTooLarge);
    EXPECT_EQ(Read(bytes, read, 8 * 8 * 8 * 4), kRead);
}

TEST(FusionStateStream, HostileStreamsAreRefused)
{
    const QByteArray good = Write(statefixture::MakeState(true));
    const int records = RecordsAt();
    // Some values are picked for arithmetic edges. 2^20 * 2^20 is 2^40, past 32 bits. An angle
    // count of 2^61 - 1 needs 2^64 - 8 bytes of doubles, so adding a stream offset to that would
    // wrap. In the last case 768 bytes over 12 rows agree at 64 bytes a row, so the record has to
    // be compared with the image the header calls for.
    const struct
    {
        const char* name;
        std::function<void(QByteArray&)> patch;
    } cases[] = {
        {"cut inside the volume data", [](QByteArray& b) { b.chop(b.size() / 3); }},
        {"cut inside the header", [](QByteArray& b) { b.truncate(kRingSizeAt + 2); }},
        {"levels 2", [](QByteArray& b) { PutInt32(b, kLevelsAt, 2); }},
        {"levels huge", [](QByteArray& b) { PutInt32(b, kLevelsAt, 0x7fffffff); }},
        {"levels negative", [](QByteArray& b) { PutInt32(b, kLevelsAt, -1); }},
        {"width 0", [](QByteArray& b) { PutInt32(b, 0, 0); }},
        {"height huge", [](QByteArray& b) { PutInt32(b, 4, 1 << 30); }},
        {"resX negative", [](QByteArray& b) { PutInt32(b, kResAt, -8); }},
        {"resY x resZ past int32", [](QByteArray& b) { PutInt32(b, kResAt + 4, 1 << 20), PutInt32(b, kResAt + 8, 1 << 20); }},
        {"ring size 11", [](QByteArray& b) { PutInt32(b, kRingSizeAt, 11); }},
        {"ring size huge", [](QByteArray& b) { PutInt32(b, kRingSizeAt, 0x40000000); }},
        {"ring index 10", [](QByteArray& b) { PutInt32(b, kRingIndexAt, 10); }},
        {"frame count past the history", [](QByteArray& b) { PutInt32(b, kFrameCountAt, 3); }},
        {"angle count huge", [](QByteArray& b) { PutUInt64(b, kAngleCountAt, ~std::uint64_t(0) / 8); }},
        {"angle count past the data", [](QByteArray& b) { PutUInt64(b, kAngleCountAt, std::uint64_t(b.size())); }},
        {"record larger than the image", [records](QByteArray& b) { PutInt32(b, records, 1 << 30); }},
        {"record step unlike its columns", [records](QByteArray& b) { PutInt32(b, records + 12, 60); }},
        {"record rows unlike the image", [records](QByteArray& b) { PutInt32(b, records + 8, 35); }},
        {"cut flag 2", [](QByteArray& b) { b[kAngleCountAt - 4] = 2; }},
        {"cut flag with a set padding byte", [](QByteArray& b) { b[kAngleCountAt - 1] = 1; }},
        {"record of another image's size",
         [records](QByteArray& b) { PutInt32(b, records, 16 * 4 * 12), PutInt32(b, records + 8, 12); }},
    };
    for (const auto& c : cases) {
        QByteArray bytes = good;
        c.patch(bytes);
        // Guards the table itself: a patch that happened to write the value already there would
        // test nothing.
        ASSERT_NE(bytes, good) << c.name;
        State read;
        EXPECT_EQ(Read(bytes, read), kBadStream) << c.name;
    }
}

TEST(FusionStateStream, ListCountsOtherThanLevelsAreRefused)
{
    // The writer stores the lists as they are, without comparing them to the header's 3 levels, so
    // the reader has to catch both a short list (2 maps) and a long one (4 pyramid images).
    State state = statefixture::MakeState(false);
    state.buffers.currentNormalMaps.pop_back();
    State read;
    EXPECT_EQ(Read(Write(state), read), kBadStream);
    state = statefixture::MakeState(false);
    state.buffers.depthPyramid.push_back(state.buffers.depthPyramid.back());
    EXPECT_EQ(Read(Write(state), read), kBadStream);
}

TEST(FusionStateStream, EmptyRecordsReadAsAbsent)
{
    State state = statefixture::MakeState(false);
    state.buffers.volume = ImageRecord();
    state.buffers.icpResult.clear();
    State read;
    ASSERT_EQ(Read(Write(state), read), kRead);
    EXPECT_EQ(read.buffers.volume.byteCount, 0);
    EXPECT_TRUE(read.buffers.icpResult.isEmpty());
}

TEST(FusionStateStream, WhatReadsWritesBackTheSameBytes)
{
    // Empty records keep whatever sizes and counts they were read with.
    State state = statefixture::MakeState(false);
    // The fields are byte count, columns, rows and step. A byte count of zero or below marks the
    // record as empty, and the other three are then carried along unchecked, even when negative.
    state.buffers.viewVertexMap = ImageRecord{-5, 7, 0, -1, QByteArray()};
    state.buffers.icpSums = ImageRecord{0, 3, kIcpSumRows, 12, QByteArray()};
    state.buffers.depthPyramid[1] = ImageRecord{std::numeric_limits<std::int32_t>::min(), 0, 0, 0, QByteArray()};
    state.header.cutWithoutPlane = false;
    const QByteArray first = Write(state);
    State read;
    ASSERT_EQ(Read(first, read), kRead);
    EXPECT_EQ(Write(read), first);
    EXPECT_EQ(read.buffers.icpSums.cols, 3);

    // A negative ICP result count could not be written back as read.
    const QByteArray result(kIcpResultBytes, '\x05');
    QByteArray negative = Write(statefixture::MakeState(false));
    // The fixture fills the ICP result with the byte 5, which makes it searchable; its count is
    // the four bytes before it. If the search failed, indexOf would give -1 and the offset -5,
    // which the assertion below stops.
    const int at = negative.indexOf(result) - 4;
    ASSERT_GT(at, 0);
    PutInt32(negative, at, -1);
    // With the data gone the rest of the stream lines up again for a count that carries no bytes,
    // so the refusal comes from the negative count and not from misread records after it.
    negative.remove(at + 4, kIcpResultBytes);
    EXPECT_EQ(Read(negative, read), kBadStream);
}
