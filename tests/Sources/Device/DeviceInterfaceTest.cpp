/*
 * Checks what the device base class does around an implementation, the tables that describe device
 * kinds, and how a device record is stored. A FakeDevice counts the calls that reach its open and
 * close implementation, which shows which calls the base class absorbs. The records are written to
 * and read back from a memory stream and XML files, including cut-short and malformed input. The
 * two forms differ: negative transform types survive in XML but become 0 in the binary form.
 */
#include "Sources/Device/RecDeviceInfo.h"
#include "Sources/Utils/XmlSerializer/XmlSerializer.h"
#include "tests/Sources/Device/FakeDevice.h"
#include "tests/Sources/Device/MemoryBiStream.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace {

using velmoratest::FakeDevice;
using velmoratest::MemoryBiStream;

TEST(DeviceOpenClose, OpenImplRunsOncePerOpenPeriod)
{
    FakeDevice device("S1", 9);
    EXPECT_TRUE(device.Open(true, true, 1));
    // Opening an open device succeeds without reaching the implementation, and the new argument is
    // ignored: the colour resolution stays 1 although 0 is asked for. Changing it takes a Close
    // first.
    EXPECT_TRUE(device.Open(true, true, 0));
    EXPECT_EQ(device.openCalls, 1);
    EXPECT_EQ(device.GetColorResolution(), 1);
    EXPECT_TRUE(device.IsOpened());

    device.Close();
    // The second Close must not reach the implementation, so owners may close without tracking the
    // state.
    device.Close();
    EXPECT_EQ(device.closeCalls, 1);
    EXPECT_FALSE(device.IsOpened());

    EXPECT_TRUE(device.Open(true, true, 0));
    EXPECT_EQ(device.openCalls, 2);
}

TEST(DeviceOpenClose, FailedOpenLeavesTheDeviceClosedAndMayBeRetried)
{
    FakeDevice device("S1", 6);
    device.openResult = false;
    EXPECT_FALSE(device.Open(true, true, 1));
    EXPECT_FALSE(device.IsOpened());
    // A failed open leaves nothing to close, so the implementation's close is not called. An open
    // implementation that fails has to release what it took by itself.
    device.Close();
    EXPECT_EQ(device.closeCalls, 0);
    device.openResult = true;
    EXPECT_TRUE(device.Open(true, true, 1));
    EXPECT_EQ(device.openCalls, 2);
}

TEST(DeviceOpenClose, FramesTheDeviceLacksAreNull)
{
    FakeDevice device("S1", 6);
    EXPECT_EQ(device.GetFrame(2), device.GetColorFrame());
    EXPECT_EQ(device.GetFrame(3), device.GetDepthFrame());
    // Asking for a frame that the device does not have gives null, so callers must test the result
    // before using it.
    EXPECT_EQ(device.GetFrame(4), nullptr);
    EXPECT_EQ(device.GetFrame(6), nullptr);
    EXPECT_EQ(device.GetColorFrame()->Owner(), &device);
}

struct KindRow
{
    // One row holds the expected answer of each kind function for a single kind number.
    int kind;
    const char* name;
    bool depth;
    bool network;
    bool photo;
    int deviceClass;
    bool liveDepth;
};

TEST(DeviceKinds, TableOfKinds)
{
    // Kind 11 is the odd row: it has no name of its own and counts as a depth device of class 1,
    // yet not as a live one. Numbers outside the table, such as 12 and -1, give "Unknown", false
    // and class 0.
    const KindRow rows[] = {
        {0, "Unknown", false, false, false, 0, false},   {1, "Sensor", true, false, false, 1, true},
        {2, "Canon", false, false, true, 2, false},      {3, "NetSensor", true, true, false, 1, true},
        {4, "NetWeb", false, true, false, 4, false},     {5, "NetCanon", false, true, true, 2, false},
        {6, "Web", false, false, false, 4, false},       {7, "Kinect", true, false, false, 1, true},
        {8, "NetKinect", true, true, false, 1, true},    {9, "Intel", true, false, false, 1, true},
        {10, "NetIntel", true, true, false, 1, true},    {11, "Unknown", true, false, false, 1, false},
        {12, "Unknown", false, false, false, 0, false},  {-1, "Unknown", false, false, false, 0, false},
    };
    for (const KindRow& row : rows) {
        SCOPED_TRACE(row.kind);
        EXPECT_STREQ(DeviceKindName(row.kind), row.name);
        EXPECT_EQ(IsDepthDeviceKind(row.kind), row.depth);
        EXPECT_EQ(IsNetworkDeviceKind(row.kind), row.network);
        EXPECT_EQ(IsPhotoCameraKind(row.kind), row.photo);
        EXPECT_EQ(DeviceClassOfKind(row.kind), row.deviceClass);
        EXPECT_EQ(IsLiveDepthDeviceKind(row.kind), row.liveDepth);
    }
}

TEST(DeviceInfo, SameDeviceByIdentifierOnly)
{
    // The kind plays no part and the comparison is case-sensitive. Records built from a kind alone
    // therefore count as the same device even when their kinds differ.
    EXPECT_TRUE(IsSameDevice(RecDeviceInfo("A", 9), RecDeviceInfo("A", 6)));
    EXPECT_FALSE(IsSameDevice(RecDeviceInfo("A", 9), RecDeviceInfo("a", 9)));
    EXPECT_TRUE(IsSameDevice(RecDeviceInfo(9), RecDeviceInfo(6)));
    EXPECT_FALSE(IsSameDevice(RecDeviceInfo(9), RecDeviceInfo("A", 9)));
}

TEST(DeviceInfo, CopyLeavesTheModelNameWithTheDevice)
{
    RecDeviceInfo info("A", 9);
    info.SetModelName("R200");
    info.SetTransformType(3);
    info.SetRelativeToDevice("B");
    // The copy constructor carries over the stored fields but leaves the model name empty, so a
    // copy has to be given its name again if it needs one.
    const RecDeviceInfo copy(info);
    EXPECT_EQ(copy.Identifier(), "A");
    EXPECT_EQ(copy.TransformType(), 3);
    EXPECT_EQ(copy.RelativeToDevice(), "B");
    EXPECT_EQ(copy.ModelName(), "");
}

TEST(DeviceInfo, BinaryRecordRoundTripsAndClampsNegativeTransformTypes)
{
    // Each text takes a 4-byte length plus its characters, each number 4 bytes: (4 + 5) + 4 + 4 +
    // (4 + 5) = 26 bytes for this record.
    RecDeviceInfo info("SER-1", 10);
    info.SetTransformType(-5);
    info.SetRelativeToDevice("SER-0");
    MemoryBiStream stream;
    ASSERT_TRUE(info.WriteBinary(stream));
    // identifier text, kind, transform type, relative identifier
    EXPECT_EQ(stream.Bytes().size(), 4u + 5 + 4 + 4 + 4 + 5);

    MemoryBiStream reader(stream.Bytes().data(), stream.Bytes().size());
    RecDeviceInfo read;
    ASSERT_TRUE(read.ReadBinary(reader));
    EXPECT_EQ(read.Identifier(), "SER-1");
    EXPECT_EQ(read.Kind(), 10);
    EXPECT_EQ(read.TransformType(), 0);
    EXPECT_EQ(read.RelativeToDevice(), "SER-0");

    // Every shortened record fails instead of reporting a half-read info.
    for (std::size_t size = 0; size < stream.Bytes().size(); ++size) {
        MemoryBiStream cut(stream.Bytes().data(), size);
        RecDeviceInfo partial;
        EXPECT_FALSE(partial.ReadBinary(cut)) << size;
    }
}

TEST(DeviceInfo, ShortRecordKeepsIdentifierAndKind)
{
    MemoryBiStream stream;
    ASSERT_TRUE(RecDeviceInfo("X", 5).WriteBinaryShort(stream));
    MemoryBiStream reader(stream.Bytes().data(), stream.Bytes().size());
    RecDeviceInfo read;
    ASSERT_TRUE(read.ReadBinaryShort(reader));
    EXPECT_EQ(read.Identifier(), "X");
    EXPECT_EQ(read.Kind(), 5);

    // Five bytes hold the identifier's length and its one character, and the kind is missing. The
    // failed read has already replaced "old" with "X" and set the kind to 0, so a record must not
    // be used as its former self after a failure.
    MemoryBiStream withoutKind(stream.Bytes().data(), 5);
    RecDeviceInfo partial("old", 3);
    EXPECT_FALSE(partial.ReadBinaryShort(withoutKind));
    EXPECT_EQ(partial.Identifier(), "X");
    EXPECT_EQ(partial.Kind(), 0);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(DeviceInfo, XmlFormKeepsNegativeTransformTypesAndWritesZeroFields)
{
    const velmoratest::TempDir dir;
    const std::string path = dir.File("calibration2.xml");
    RecDeviceInfo first("A-1", 9);
    first.SetTransformType(-5);
    first.SetRelativeToDevice("B-2");
    const RecDeviceInfo second("B-2", 10);
    {
        // The block ends the writer's life before the file is read. Close is checked as well,
        // since the elements' own calls report nothing here.
        XmlSerializer xml;
        ASSERT_TRUE(xml.Open(path.c_str(), XmlSerializer::WriteNew));
        xml.BeginElement("Devices");
        first.WriteXml(xml);
        second.WriteXml(xml);
        xml.EndElement();
        ASSERT_TRUE(xml.Close());
    }
    const std::string text = ReadFile(path);
    // The record has no field of view to give, but the elements are written with 0 all the same;
    // the reader expects the fields in a fixed sequence.
    EXPECT_NE(text.find("<HorizontalFov value=\"0\"/>"), std::string::npos);
    EXPECT_NE(text.find("<VerticalFov value=\"0\"/>"), std::string::npos);

    XmlSerializer xml;
    ASSERT_TRUE(xml.Open(path.c_str(), XmlSerializer::Read));
    RecDeviceInfo readFirst;
    RecDeviceInfo readSecond;
    // Each ReadXml consumes one Device element, so the records come back in the order in which
    // they were written.
    ASSERT_TRUE(readFirst.ReadXml(xml));
    ASSERT_TRUE(readSecond.ReadXml(xml));
    EXPECT_EQ(readFirst.Identifier(), "A-1");
    EXPECT_EQ(readFirst.Kind(), 9);
    EXPECT_EQ(readFirst.TransformType(), -5);
    EXPECT_EQ(readFirst.RelativeToDevice(), "B-2");
    EXPECT_EQ(readSecond.Identifier(), "B-2");
    EXPECT_EQ(readSecond.Kind(), 10);
}

TEST(DeviceInfo, XmlWithoutOptionalFieldsAndBrokenOnes)
{
    const velmoratest::TempDir dir;
    struct Case
    {
        const char* body;
        bool ok;
        const char* identifier;
        int transformType;
    };
    // The first body lacks the fields after Type and still reads, with transform type 0. A missing
    // serial, a kind that is no number or a foreign element fails. An empty serial is accepted.
    const Case cases[] = {
        {"<Device><Serial value=\"S\"/><Type value=\"9\"/></Device><Device><Serial value=\"T\"/><Type "
         "value=\"6\"/><HorizontalFov value=\"0\"/><VerticalFov value=\"0\"/><TransformType value=\"4\"/>"
         "</Device>",
         true, "S", 0},
        {"<Device><Serial value=\"\"/><Type value=\"9\"/><HorizontalFov value=\"0\"/><VerticalFov value=\"0\"/>"
         "<TransformType value=\"2\"/><RelativeToDevice value=\"\"/></Device>",
         true, "", 2},
        {"<Device><Type value=\"9\"/></Device>", false, "", 0},
        {"<Device><Serial value=\"S\"/><Type value=\"nine\"/></Device>", false, "S", 0},
        {"<Other/>", false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const std::string path = dir.File("device.xml");
        // The temporary stream closes at the end of this statement, so the text is on disc before
        // the serializer opens it. Each case overwrites the file of the one before.
        std::ofstream(path) << "<Root>" << c.body << "</Root>";
        XmlSerializer xml;
        ASSERT_TRUE(xml.Open(path.c_str(), XmlSerializer::Read));
        RecDeviceInfo info;
        EXPECT_EQ(info.ReadXml(xml), c.ok);
        // After a failure the fields are not checked, because a read may stop after filling some
        // of them.
        if (c.ok) {
            EXPECT_EQ(info.Identifier(), c.identifier);
            EXPECT_EQ(info.TransformType(), c.transformType);
        }
        if (std::strcmp(c.identifier, "S") == 0 && c.ok) {
            // A missing field ends the element's reading without reaching
            // into the next one, which still reads whole.
            RecDeviceInfo next;
            ASSERT_TRUE(next.ReadXml(xml));
            EXPECT_EQ(next.Identifier(), "T");
            EXPECT_EQ(next.TransformType(), 4);
        }
    }
}

} // namespace
