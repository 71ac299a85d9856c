/*
 * Exercises the store that loads depth-correction maps from disk, keeps them by device identifier
 * and corrects single depths. The tests let the peer script write a file, sometimes damage its
 * bytes, load it through the store and then look at the entries, the log and corrected depths.
 * Paths are relative to the working directory, and the DDM folder must exist before a file is
 * written there. A load that fails must leave the store as it was, whether that was empty or
 * holding an older map.
 */
#include "Sources/Calibration/DepthMaps/DepthDistortionStore.h"

#include "Sources/Device/RecDeviceInfo.h"
#include "tests/Sources/Calibration/DepthMaps/DdmFilesPeer.h"
#include "tests/Sources/Device/DeviceTestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using ddmtest::PeerWriteDistortion;

namespace {

// The identifier also picks the file: loading "A" from DDM reads DDM/A.ddm.
RecDeviceInfo Sensor(const std::string& identifier)
{
    return RecDeviceInfo(identifier, RecDeviceInfo::DeviceType::Intel);
}

// Returns the whole file unchanged. A file that cannot be opened gives an empty string, not an
// error.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the file's content. The stream is a temporary that closes at the end of the statement,
// so the bytes are written out before the next line loads them. The length is passed along, so
// zero bytes inside the data survive.
void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The log is a shared instance and is cleared for each test, while the store starts empty. The
// folder member is built before SetUp runs, so the DDM directory is made after it.
class DepthDistortionStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(QStringLiteral("DDM"));
        log.Clear();
    }

    velmoratest::ConfigFolder folder{""};
    velmoratest::LogLines& log = velmoratest::LogLines::Instance();
    DepthDistortionStore store;
};

TEST_F(DepthDistortionStoreTest, MissingFileOrWrongSignatureCreatesNoEntry)
{
    EXPECT_FALSE(store.LoadDdm(Sensor("1234"), "DDM"));
    EXPECT_TRUE(log.Contains(QStringLiteral("Can't load ddm file DDM/1234.ddm")));
    EXPECT_EQ(store.EntryCount(), 0);
    EXPECT_FALSE(store.HasMap("1234"));

    ASSERT_TRUE(PeerWriteDistortion("DDM/bad.ddm", 1, 1, {0, 0, 1}));
    std::string bytes = ReadBytes("DDM/bad.ddm");
    // Changes the last letter of the DDMF signature and leaves the rest of the file valid, so the
    // signature alone causes the refusal.
    bytes[3] = 'G';
    WriteBytes("DDM/bad.ddm", bytes);
    EXPECT_FALSE(store.LoadDdm(Sensor("bad"), "DDM"));
    EXPECT_TRUE(log.Contains(QStringLiteral("ERROR: Invalid file signature DDM/bad.ddm")));
    // A failed load must not leave an empty entry behind.
    EXPECT_EQ(store.EntryCount(), 0);
    EXPECT_EQ(store.Find("bad"), nullptr);
}

TEST_F(DepthDistortionStoreTest, PixelsFollowTheRowOrderAndCorrectTheQuadratic)
{
    // (1e-5, 0.002, -3) at pixel (1, 0); pixel (0, 0) leaves depth alone.
    ASSERT_TRUE(PeerWriteDistortion("DDM/A.ddm", 2, 1, {0, 0, 0, 1e-5f, 0.002f, -3}));
    // A 12-byte header and three 4-byte floats for each of two pixels.
    EXPECT_EQ(ReadBytes("DDM/A.ddm").size(), 36u);
    ASSERT_TRUE(store.LoadDdm(Sensor("A"), "DDM"));
    EXPECT_TRUE(log.Contains(QStringLiteral("DDM loaded from DDM/A.ddm")));
    EXPECT_TRUE(store.HasMap("A"));
    // The quadratic gives 0.00001 * 1000000 + 0.002 * 1000 - 3 = 9, which is taken off 1000.
    EXPECT_FLOAT_EQ(store.Correct("A", 1, 0, 1000), 991);
    EXPECT_FLOAT_EQ(store.Correct("A", 0, 0, 1000), 1000);
    EXPECT_FLOAT_EQ(store.Correct("other", 1, 0, 1000), 1000) << "no map";
    for (const auto& pixel : {std::make_pair(2, 0), std::make_pair(0, 1), std::make_pair(-1, 0)})
        EXPECT_FLOAT_EQ(store.Correct("A", pixel.first, pixel.second, 1000), 1000) << "outside the map";
}

TEST_F(DepthDistortionStoreTest, ReloadingReplacesTheDataOfTheSameMapObject)
{
    ASSERT_TRUE(PeerWriteDistortion("DDM/A.ddm", 1, 1, {0, 0, 5}));
    ASSERT_TRUE(store.LoadDdm(Sensor("A"), "DDM"));
    // This pointer is held across the reload on purpose. Callers may keep a map pointer, so new
    // data must go into the same object.
    const DepthDistortionMap* first = store.FindMap("A");
    ASSERT_TRUE(PeerWriteDistortion("DDM/A.ddm", 2, 2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7}));
    ASSERT_TRUE(store.LoadDdm(Sensor("A"), "DDM"));
    EXPECT_EQ(store.EntryCount(), 1);
    EXPECT_EQ(store.FindMap("A"), first);
    EXPECT_EQ(first->width, 2);
    EXPECT_EQ(first->height, 2);
    // The last three of the twelve numbers belong to pixel (1, 1), whose constant 7 turns 100 into
    // 93.
    EXPECT_FLOAT_EQ(store.Correct("A", 1, 1, 100), 93);
    EXPECT_FLOAT_EQ(store.Correct("A", 0, 0, 100), 100);
}

TEST_F(DepthDistortionStoreTest, EveryDamagedFileIsRefusedWithTheOldMapKept)
{
    ASSERT_TRUE(PeerWriteDistortion("DDM/A.ddm", 2, 1, {0, 0, 1, 0, 0, 2}));
    const std::string valid = ReadBytes("DDM/A.ddm");
    ASSERT_TRUE(store.LoadDdm(Sensor("A"), "DDM"));
    const DepthDistortionMap* map = store.FindMap("A");
    const QJsonObject read = ddmtest::PeerRead("DDM/A.ddm");
    EXPECT_EQ(read["layout"].toString(), QStringLiteral("distortion"));
    EXPECT_EQ(read["coefficients"].toArray().size(), 6);

    // Copies the valid file and overwrites four bytes with a little-endian integer. Width sits at
    // offset 4 and height at offset 8. The value is made unsigned first, so -1 becomes four bytes
    // of 0xff.
    auto withInt = [&valid](std::size_t at, std::int32_t value) {
        std::string bytes = valid;
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xff);
        return bytes;
    };
    std::vector<std::string> damaged;
    // Each shorter length from 0 to 35 of the 36-byte file, so a cut in the signature, the sizes
    // or the coefficients is covered.
    for (std::size_t length = 0; length < valid.size(); ++length)
        damaged.push_back(valid.substr(0, length));
    damaged.push_back(valid + '\0');    // one byte more than the size says
    damaged.push_back(withInt(4, 0));    // width 0
    damaged.push_back(withInt(8, -1));   // negative height
    damaged.push_back(withInt(4, 8193)); // wider than any sensor
    // Twelve bytes times this width is 0x300000000, whose low 32 bits are all zero. A file size
    // worked out in 32 bits would wrap.
    damaged.push_back(withInt(4, 0x40000000));
    for (const std::string& bytes : damaged) {
        WriteBytes("DDM/A.ddm", bytes);
        EXPECT_FALSE(store.LoadDdm(Sensor("A"), "DDM")) << bytes.size() << " bytes";
        // Pieces below four bytes do not hold a whole signature and are tried against the store
        // alone.
        if (bytes.size() >= 4) { // the outside reader refuses it too
            EXPECT_TRUE(ddmtest::PeerRead("DDM/A.ddm").isEmpty()) << bytes.size() << " bytes";
        }
        ASSERT_EQ(store.FindMap("A"), map);
        EXPECT_EQ(map->width, 2);
        // The old constant 2 at pixel (1, 0) is still applied after each refusal: 10 becomes 8.
        EXPECT_FLOAT_EQ(store.Correct("A", 1, 0, 10), 8);
    }
    EXPECT_TRUE(log.Contains(QStringLiteral("ERROR: Invalid ddm file DDM/A.ddm")));
}

TEST_F(DepthDistortionStoreTest, IdentifiersThatLeaveTheFolderLoadNothing)
{
    // This file exists exactly where "../x" leads from DDM, so the load fails because of the name
    // and not because nothing is there.
    ASSERT_TRUE(PeerWriteDistortion("x.ddm", 1, 1, {0, 0, 1}));
    ASSERT_TRUE(PeerWriteDistortion("DDM/a.ddm", 1, 1, {0, 0, 1}));
    for (const char* identifier : {"../x", "", "/tmp/x", "sub/a"}) {
        EXPECT_FALSE(store.LoadDdm(Sensor(identifier), "DDM")) << identifier;
        EXPECT_FALSE(store.HasMap(identifier));
    }
    EXPECT_TRUE(log.Contains(QStringLiteral("Depth map name refused for device ../x")));
    EXPECT_EQ(store.EntryCount(), 0);
    // The file's path never reaches the log, neither as loaded nor as missing.
    EXPECT_FALSE(log.Contains(QStringLiteral("x.ddm")));
}

TEST_F(DepthDistortionStoreTest, IdentifiersOfOneKeyShareTheirEntry)
{
    // Both serials have the 32-bit key 0x9e0d53a7.
    ASSERT_EQ(bihash::KeyOf("SN374991"), bihash::KeyOf("SN902880"));
    ASSERT_TRUE(PeerWriteDistortion("DDM/SN374991.ddm", 1, 1, {0, 0, 1}));
    ASSERT_TRUE(PeerWriteDistortion("DDM/SN902880.ddm", 1, 1, {0, 0, 2}));
    ASSERT_TRUE(store.LoadDdm(Sensor("SN374991"), "DDM"));
    ASSERT_TRUE(store.LoadDdm(Sensor("SN902880"), "DDM"));
    EXPECT_EQ(store.EntryCount(), 1);
    // The entry keeps the name it was made with, but its data is that of the latest load. The
    // first serial is therefore corrected with the second file's constant: 10 - 2 = 8.
    EXPECT_EQ(store.Find("SN902880")->name, "SN374991");
    EXPECT_FLOAT_EQ(store.Correct("SN374991", 0, 0, 10), 8);
}

TEST_F(DepthDistortionStoreTest, FindOrMakeMapEmptiesAnExistingMapAndClearDropsAll)
{
    ASSERT_TRUE(PeerWriteDistortion("DDM/A.ddm", 1, 1, {0, 0, 1}));
    ASSERT_TRUE(store.LoadDdm(Sensor("A"), "DDM"));
    const DepthDistortionMap* loaded = store.FindMap("A");
    // Asking for a map that already exists hands back the same object with its data emptied. With
    // width 0 each pixel lies outside it, so depths pass unchanged.
    DepthDistortionMap* emptied = store.FindOrMakeMap("A");
    EXPECT_EQ(emptied, loaded);
    EXPECT_EQ(emptied->width, 0);
    EXPECT_TRUE(emptied->coefficients.empty());
    EXPECT_FLOAT_EQ(store.Correct("A", 0, 0, 10), 10);
    EXPECT_NE(store.FindOrMakeMap("B"), nullptr);
    EXPECT_EQ(store.FindOrMakeMap(std::string(256, 'n')), nullptr) << "longer than an entry's name";
    // A and B; the refused name added nothing.
    EXPECT_EQ(store.EntryCount(), 2);
    // Map pointers taken earlier must not be used from here on.
    store.Clear();
    EXPECT_EQ(store.EntryCount(), 0);
    EXPECT_FALSE(store.HasMap("A"));
}

} // namespace
