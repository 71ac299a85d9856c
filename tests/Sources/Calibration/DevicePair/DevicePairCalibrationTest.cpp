/*
 * Builds lists of devices placed in one common space by pair calibrations, and checks the
 * transforms, the saved files and the refusals. Each test runs inside its own temporary folder,
 * because a successful AddPair writes calibration2.xml to the working directory. Log lines reach
 * the tests through a listener that fills a global list, emptied before each test. A matrix is 16
 * floats, row by row, with the translation at indexes 3, 7 and 11. Most tests add pairs first,
 * then read the list back directly, through XML or through a binary stream.
 */
#include "Sources/Calibration/DevicePair/DevicePairCalibration.h"
#include "Sources/Device/DevicesConfig.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "tests/Sources/Device/MemoryBiStream.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"
#include "tests/support/calibration_xml/XmlFileCheck.h"

#include <QString>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace {

using velmoratest::ReadWholeFile;

// Guards g_lines. Record, SetUp and Lines each take it, and it is not recursive, so nothing may
// log while holding it.
std::mutex g_mutex;
std::vector<std::pair<QString, bool>> g_lines;

void Record(const QString& text, bool error)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_lines.emplace_back(text, error);
}

class DevicePairTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // SetUp runs before each test, but the listener must be added once per process; a second
        // registration could record each line twice. It is static for that reason, while the lines
        // themselves are cleared each time.
        static bool listening = false;
        if (!listening) {
            LogHub::AddLogListener(&Record);
            listening = true;
        }
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            g_lines.clear();
        }
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        // The old folder is saved before the change so that TearDown can return to it. TearDown
        // runs before the members are destroyed, so the process has already left m_dir when that
        // object goes.
        m_previous = here;
        ASSERT_EQ(chdir(m_dir.Path().c_str()), 0);
    }
    void TearDown() override { ASSERT_EQ(chdir(m_previous.c_str()), 0); }

    // Returns a copy made under the lock, so a test can walk through it while further lines
    // arrive.
    std::vector<std::pair<QString, bool>> Lines()
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        return g_lines;
    }

    velmoratest::TempDir m_dir;
    std::string m_previous;
};

PairMatrix Translation(float x, float y, float z)
{
    return PairMatrix{{1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z, 0, 0, 0, 1}};
}

// A quarter turn about Z followed by a shift along X: the point (1, 0, 0) goes to (x, 1, 0). Since
// it does not commute with most other transforms, it exposes a product taken in the wrong order.
PairMatrix RotationZ90Plus(float x)
{
    return PairMatrix{{0, -1, 0, x, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
}

// A tolerance of 0 demands equal values, which the round-trip tests use for stored floats.
void ExpectNear(const PairMatrix& got, const PairMatrix& want, float tolerance = 1e-5f)
{
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(got[k], want[k], tolerance) << "m" << k;
}

// The first pair in an empty list adds both devices. With TOP_SENSOR at 1 the base gets a quarter
// turn about X, which takes (0, 1, 0) to (0, 0, 1); at 0 it gets the identity. The target is then
// the base transform times m, in that order.
TEST_F(DevicePairTest, FirstPairPlacesTheBaseByItsTopSensorSettingAndTheTargetByTBaseTimesM)
{
    struct Case
    {
        const char* base;
        int topSensor;
        PairMatrix baseTransform;
    };
    const Case cases[] = {
        {"B100", 0, IdentityTransform()},
        {"B200", 1, PairMatrix{{1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        // The setting is looked up by the base's serial when the pair is added, so it has to be in
        // place before AddPair.
        DevicesConfigCache::Instance().SetInt(c.base, "TOP_SENSOR", c.topSensor);
        DevicePairCalibration list;
        const PairMatrix m = RotationZ90Plus(0.5f);
        ASSERT_TRUE(list.AddPair(RecDeviceInfo(c.base, 9), RecDeviceInfo("T1", 9), m, false));
        ASSERT_EQ(list.DeviceCount(), 2);
        ExpectNear(list.GetTransform(RecDeviceInfo(c.base, 9)), c.baseTransform);
        ExpectNear(list.GetTransform(RecDeviceInfo("T1", 9)), MultiplyPairMatrices(c.baseTransform, m));
        // The last argument of AddPair was false, so the target holds its full transform and has
        // type 0; a relative target has type 1.
        EXPECT_EQ(list.mEntries[1].device.TransformType(), 0);

        // No SaveXml call is made here: AddPair itself wrote the file.
        const std::string file = m_dir.File("calibration2.xml");
        EXPECT_EQ(velmoratest::XmlLintProblem(file), "");
        EXPECT_NE(ReadWholeFile(file).find("<DeviceCount value=\"2\"/>"), std::string::npos);
    }
}

TEST_F(DevicePairTest, MissingBaseIsReportedToTheUserAndTheFileIsLeftAlone)
{
    DevicePairCalibration list;
    ASSERT_TRUE(list.AddPair(RecDeviceInfo("A", 9), RecDeviceInfo("B", 9), Translation(1, 0, 0), false));
    const std::string before = ReadWholeFile("calibration2.xml");
    ASSERT_FALSE(before.empty());

    // Once the list has devices, an unknown base is no longer added but refused. The list and the
    // file, compared as whole text, must stay as they were.
    EXPECT_FALSE(list.AddPair(RecDeviceInfo("Q", 9), RecDeviceInfo("C", 9), Translation(2, 0, 0), false));
    EXPECT_EQ(list.DeviceCount(), 2);
    EXPECT_EQ(ReadWholeFile("calibration2.xml"), before);
    bool reported = false;
    // The flag must be set as well as the text, since it marks the line as an error.
    for (const auto& line : Lines())
        reported |= line.second && line.first == QStringLiteral("ERROR: Couldn't find device Q, please select another pair");
    EXPECT_TRUE(reported);
}

TEST_F(DevicePairTest, RelativePairsGoThroughTheBaseCorrectionAndARepeatedTargetIsReplaced)
{
    DevicePairCalibration list;
    const RecDeviceInfo a("A", 9), b("B", 9), c("C", 9);
    ASSERT_TRUE(list.AddPair(a, b, Translation(1, 2, 3), false));

    CorrectionTransform tweak;
    tweak.AngleZ = 90.0f;
    tweak.ShiftX = 0.25f;
    tweak.RebuildMatrix();
    list.SetCorrection(b, tweak);
    // A relative target stores just m and the serial of its base. GetTransform builds the rest
    // when asked: the base's correction, then the base's own transform, then m, multiplied from
    // left to right.
    const PairMatrix m = RotationZ90Plus(4.0f);
    ASSERT_TRUE(list.AddPair(b, c, m, true));
    const auto& entry = list.mEntries[2];
    EXPECT_EQ(entry.device.TransformType(), 1);
    EXPECT_EQ(entry.device.RelativeToDevice(), "B");
    ExpectNear(entry.transform, m);
    ExpectNear(list.GetTransform(c),
               MultiplyPairMatrices(MultiplyPairMatrices(tweak.matrix, Translation(1, 2, 3)), m));

    // Calibrating B again replaces its transform and clears its correction.
    ASSERT_TRUE(list.AddPair(a, b, Translation(0, 0, 9), false));
    EXPECT_EQ(list.DeviceCount(), 3);
    ExpectNear(list.GetTransform(b), Translation(0, 0, 9));
    const CorrectionTransform cleared = list.GetCorrection(b);
    EXPECT_EQ(cleared.AngleZ, 0.0f);
    ExpectNear(cleared.matrix, IdentityTransform());

    // An unknown device yields the identity and no error, so a caller that must tell the two apart
    // has to use FindDeviceBySerial, which gives -1.
    ExpectNear(list.GetTransform(RecDeviceInfo("nobody", 9)), IdentityTransform());
    EXPECT_EQ(list.FindDeviceBySerial("C"), 2);
    EXPECT_EQ(list.FindDeviceBySerial(""), -1);
}

TEST_F(DevicePairTest, XmlRoundTripRebuildsCorrectionsAndWritesShortFloats)
{
    DevicePairCalibration list;
    const RecDeviceInfo a("A", 9), b("B", 1);
    // The values 0.5 and 1e-05 test number formatting: the file must hold these short texts and
    // not a long expansion of the nearest float.
    ASSERT_TRUE(list.AddPair(a, b, PairMatrix{{1, 0.5f, 1e-05f, 2, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}, true));
    CorrectionTransform tweak;
    tweak.AngleX = 10.0f;
    tweak.AngleY = -20.0f;
    tweak.AngleZ = 30.0f;
    tweak.ShiftX = 0.5f;
    tweak.ShiftY = 1.0f;
    tweak.ShiftZ = 1e-05f;
    tweak.RebuildMatrix();
    list.SetCorrection(a, tweak);
    ASSERT_TRUE(list.SaveXml("pair.xml"));

    // The expected elements in document order, with a value after the equals sign where there is
    // one. The correction is listed as three angles and three shifts; its matrix is not part of
    // the file.
    std::vector<std::string> outline = {"Root", "Root/DeviceCount=2"};
    const char* serials[] = {"A", "B"};
    const char* kinds[] = {"9", "1"};
    const char* types[] = {"0", "1"};
    const char* references[] = {"", "A"};
    const std::vector<std::vector<const char*>> values = {
        {"1", "0", "0", "0", "0", "1", "0", "0", "0", "0", "1", "0", "0", "0", "0", "1"},
        {"1", "0.5", "1e-05", "2", "0", "1", "0", "0", "0", "0", "1", "0", "0", "0", "0", "1"}};
    const std::vector<std::vector<const char*>> corrections = {{"10", "-20", "30", "0.5", "1", "1e-05"},
                                                               {"0", "0", "0", "0", "0", "0"}};
    const char* correctionNames[] = {"AngleX", "AngleY", "AngleZ", "ShiftX", "ShiftY", "ShiftZ"};
    for (int i = 0; i < 2; ++i) {
        outline.push_back("Root/Device");
        outline.push_back("Root/Device/Device");
        outline.push_back(std::string("Root/Device/Device/Serial=") + serials[i]);
        outline.push_back(std::string("Root/Device/Device/Type=") + kinds[i]);
        outline.push_back("Root/Device/Device/HorizontalFov=0");
        outline.push_back("Root/Device/Device/VerticalFov=0");
        outline.push_back(std::string("Root/Device/Device/TransformType=") + types[i]);
        outline.push_back(std::string("Root/Device/Device/RelativeToDevice=") + references[i]);
        outline.push_back("Root/Device/Transform");
        for (int k = 0; k < 16; ++k)
            outline.push_back("Root/Device/Transform/m" + std::to_string(k) + "=" + values[i][k]);
        outline.push_back("Root/Device/CorrectionTransform");
        for (int k = 0; k < 6; ++k)
            outline.push_back(std::string("Root/Device/CorrectionTransform/") + correctionNames[k] + "="
                              + corrections[i][k]);
    }
    EXPECT_EQ(velmoratest::XmlLintProblem(m_dir.File("pair.xml")), "");
    EXPECT_EQ(velmoratest::XmlOutlineProblem(m_dir.File("pair.xml"), outline), "");

    DevicePairCalibration loaded;
    ASSERT_TRUE(loaded.LoadXml("pair.xml"));
    ASSERT_EQ(loaded.DeviceCount(), 2);
    EXPECT_EQ(loaded.mEntries[1].device.Kind(), 1);
    EXPECT_EQ(loaded.mEntries[1].device.TransformType(), 1);
    EXPECT_EQ(loaded.mEntries[1].device.RelativeToDevice(), "A");
    // Short as the texts are, they must read back as exactly the same floats, hence the tolerance
    // of 0.
    ExpectNear(loaded.mEntries[1].transform, list.mEntries[1].transform, 0.0f);
    // The matrix was never written, so LoadXml has to rebuild it from the angles and shifts. The
    // next check depends on it as well, because B is relative to A and takes in A's correction.
    ExpectNear(loaded.GetCorrection(a).matrix, tweak.matrix);
    ExpectNear(loaded.GetTransform(b), list.GetTransform(b));

    // Loading appends; a file with no devices adds none and succeeds.
    DevicePairCalibration empty;
    ASSERT_TRUE(empty.SaveXml("empty.xml"));
    EXPECT_TRUE(loaded.LoadXml("empty.xml"));
    EXPECT_EQ(loaded.DeviceCount(), 2);
    // The same serials are loaded a second time and are not merged: 2 devices become 4. Loading
    // into a list that should be replaced needs an empty list first.
    EXPECT_TRUE(loaded.LoadXml("pair.xml"));
    EXPECT_EQ(loaded.DeviceCount(), 4);
}

TEST_F(DevicePairTest, BrokenFilesLoadTheDevicesBeforeTheFault)
{
    DevicePairCalibration list;
    ASSERT_TRUE(list.AddPair(RecDeviceInfo("A", 9), RecDeviceInfo("B", 9), Translation(1, 0, 0), false));
    const std::string whole = ReadWholeFile("calibration2.xml");
    // LoadXml returns false for each of these, yet keeps the devices read in full before the
    // fault. Cutting at the last m3 leaves the first device whole and gives a count of 1; a bad
    // number in the first device gives 0.
    const struct
    {
        const char* name;
        std::string text;
        bool result;
        int devices;
    } cases[] = {
        {"no count", "<Root><Device/></Root>", false, 0},
        {"negative count", "<Root><DeviceCount value=\"-1\"/></Root>", false, 0},
        {"huge count", "<Root><DeviceCount value=\"2000000000\"/></Root>", false, 0},
        {"cut in the second device", whole.substr(0, whole.rfind("<m3")), false, 1},
        {"bad number", [&] {
             std::string t = whole;
             // The 13 characters replaced are exactly the searched text, and the first match lies
             // in the first device, whose transform starts with 1.
             t.replace(t.find("<m0 value=\"1\""), 13, "<m0 value=\"x\"");
             return t;
         }(), false, 0},
        {"not xml", "\x01\x02garbage", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // file before LoadXml opens it.
        std::ofstream("broken.xml", std::ios::binary) << c.text;
        DevicePairCalibration loaded;
        EXPECT_EQ(loaded.LoadXml("broken.xml"), c.result);
        EXPECT_EQ(loaded.DeviceCount(), c.devices);
    }
    DevicePairCalibration none;
    EXPECT_FALSE(none.LoadXml("missing.xml"));
}

// ReadBinary restores angles and shifts but leaves the correction matrix at identity, unlike
// LoadXml. Code that needs the matrix after a binary read has to call RebuildMatrix itself.
TEST_F(DevicePairTest, BinaryRoundTripKeepsValuesButNotCorrectionMatrices)
{
    DevicePairCalibration list;
    ASSERT_TRUE(list.AddPair(RecDeviceInfo("A", 9), RecDeviceInfo("B", 10), Translation(1, 2, 3), true));
    CorrectionTransform tweak;
    tweak.AngleY = 45.0f;
    tweak.ShiftZ = 0.125f;
    tweak.RebuildMatrix();
    list.SetCorrection(RecDeviceInfo("A", 9), tweak);

    velmoratest::MemoryBiStream stream;
    ASSERT_TRUE(list.WriteBinary(&stream));
    const std::vector<std::uint8_t> bytes = stream.Bytes();

    velmoratest::MemoryBiStream reading(bytes.data(), bytes.size());
    DevicePairCalibration loaded;
    ASSERT_TRUE(loaded.ReadBinary(&reading));
    ASSERT_EQ(loaded.DeviceCount(), 2);
    EXPECT_EQ(loaded.mEntries[1].device.RelativeToDevice(), "A");
    EXPECT_EQ(loaded.mEntries[1].device.Kind(), 10);
    ExpectNear(loaded.mEntries[1].transform, Translation(1, 2, 3), 0.0f);
    EXPECT_EQ(loaded.mEntries[0].correction.AngleY, 45.0f);
    EXPECT_EQ(loaded.mEntries[0].correction.ShiftZ, 0.125f);
    ExpectNear(loaded.mEntries[0].correction.matrix, IdentityTransform(), 0.0f);

    EXPECT_FALSE(loaded.ReadBinary(nullptr));
    EXPECT_FALSE(list.WriteBinary(nullptr));
    // The stream begins with a 4-byte device count. The cuts fall before it, inside it, right
    // after it, in the middle of the data and one byte before the end; each must make the read
    // fail.
    for (size_t cut : {size_t(0), size_t(3), size_t(4), bytes.size() / 2, bytes.size() - 1}) {
        velmoratest::MemoryBiStream truncated(bytes.data(), cut);
        DevicePairCalibration partial;
        EXPECT_FALSE(partial.ReadBinary(&truncated)) << cut;
    }
    // The count is overwritten while the data still holds two devices. A negative count, a huge
    // one and one just a single device too high must all fail, and no more than the two real
    // devices may be left in the list.
    for (std::int32_t count : {-1, 2000000000, 3}) {
        std::vector<std::uint8_t> forged = bytes;
        std::memcpy(forged.data(), &count, 4);
        velmoratest::MemoryBiStream huge(forged.data(), forged.size());
        DevicePairCalibration partial;
        EXPECT_FALSE(partial.ReadBinary(&huge)) << count;
        EXPECT_LE(partial.DeviceCount(), 2) << count;
    }
}

TEST_F(DevicePairTest, FailedSavesKeepTheOldFileAndOverlongSerialsAreRefused)
{
    DevicePairCalibration list;
    ASSERT_TRUE(list.AddPair(RecDeviceInfo("A", 9), RecDeviceInfo("B", 9), Translation(1, 0, 0), false));
    const std::string before = ReadWholeFile("calibration2.xml");

    // The temporary name is taken by a folder: the save cannot start.
    ASSERT_EQ(mkdir("calibration2.xml.saving", 0700), 0);
    // The list is changed first so that a save that went through would show up as a different
    // file.
    list.SetTransform(RecDeviceInfo("B", 9), Translation(5, 0, 0));
    EXPECT_FALSE(list.SaveXml("calibration2.xml"));
    EXPECT_EQ(ReadWholeFile("calibration2.xml"), before);
    // The name has to be free again, because the last AddPair of this test saves to
    // calibration2.xml once more.
    ASSERT_EQ(rmdir("calibration2.xml.saving"), 0);

    // A read-only folder stops a normal user at the temporary file. Root
    // passes it; the file-size limit then refuses the new bytes half way.
    const std::string locked = m_dir.File("locked");
    ASSERT_EQ(mkdir(locked.c_str(), 0700), 0);
    ASSERT_TRUE(list.SaveXml((locked + "/calibration2.xml").c_str()));
    const std::string lockedBefore = ReadWholeFile(locked + "/calibration2.xml");
    ASSERT_EQ(chmod(locked.c_str(), 0500), 0);
    list.SetTransform(RecDeviceInfo("B", 9), Translation(6, 0, 0));
    bool saved = true;
    {
        // Half the old size is certain to be too small, since the new text differs from the old in
        // one digit, 6 for 5. The inner block ends the limit before the files are read and
        // compared.
        const velmoratest::FileSizeLimit limit(static_cast<rlim_t>(lockedBefore.size() / 2));
        EXPECT_TRUE(limit.Active());
        saved = list.SaveXml((locked + "/calibration2.xml").c_str());
    }
    // Write permission comes back before the checks, so the folder's contents can be removed later
    // even if one of them fails.
    chmod(locked.c_str(), 0700);
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadWholeFile(locked + "/calibration2.xml"), lockedBefore);
    EXPECT_NE(access((locked + "/calibration2.xml.saving").c_str(), F_OK), 0); // no cut-short temporary left

    // The longest accepted serial has 255 characters. One of 256 is turned away by AddPair, which
    // returns false, and by AddDevice and SetTransform, which show it just by the unchanged count.
    const std::string longSerial(256, 's');
    EXPECT_FALSE(list.AddPair(RecDeviceInfo("A", 9), RecDeviceInfo(longSerial, 9), Translation(1, 0, 0), false));
    list.AddDevice(RecDeviceInfo(longSerial, 9));
    list.SetTransform(RecDeviceInfo(longSerial, 9), Translation(1, 0, 0));
    EXPECT_EQ(list.DeviceCount(), 2);
    EXPECT_TRUE(list.AddPair(RecDeviceInfo("A", 9), RecDeviceInfo(std::string(255, 's'), 9), Translation(1, 0, 0), false));
}

} // namespace
