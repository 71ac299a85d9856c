// The packet format's golden bytes and names, the device list of a client
// station, and the client and server device tables.
#include "Sources/Utils/Network/Command/Packets/ClientDeviceList.h"
#include "Sources/Utils/Network/Command/Packets/PacketBuilder.h"
#include "Sources/Utils/Network/Tables/NetDeviceTable.h"
#include "Sources/Utils/Network/Tables/ServerDeviceTable.h"
#include "recorder/RecVideo.h"
#include "tests/support/TempDir.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

QTcpSocket* Key(std::uintptr_t n)
{
    return reinterpret_cast<QTcpSocket*>(n * 0x100);
}

BiVector<BiString> Serials(std::initializer_list<const char*> texts)
{
    BiVector<BiString> out;
    for (const char* t : texts)
        out.PushBack(BiString(t));
    return out;
}

BiVector<std::int32_t> Kinds(std::initializer_list<std::int32_t> values)
{
    BiVector<std::int32_t> out;
    for (std::int32_t v : values)
        out.PushBack(v);
    return out;
}

TEST(PacketFormat, GoldenBytes)
{
    const QByteArray head = PacketBuilder::MakeCommand("SER12", NetStatus::StartListen, -1);
    EXPECT_EQ(head.size(), 40 + 5 + 8);
    EXPECT_EQ(head.left(8), QByteArray::fromHex("000000000000002d"));
    EXPECT_EQ(head.mid(8, 8), QByteArray::fromHex("0000000800000005"));
    EXPECT_EQ(head.mid(16, 5), QByteArray("SER12"));
    EXPECT_EQ(head.right(8), QByteArray::fromHex("0000000fffffffff"));
    EXPECT_EQ(PacketBuilder::MakeCommand("", NetStatus::StartListen, 1).size(), 48);

    RecFrameInfo info;
    info.Init("S", 4, 2, 1, 1);
    info.SetAttribute("DEPTH_HORIZONTAL_FOV", 0.5);
    const QByteArray frameInfo = PacketBuilder::MakeFrameInfo(NetStatus::FrameColorInfo, "SER", info);
    EXPECT_EQ(frameInfo.size(), 136 + 3);
    EXPECT_EQ(frameInfo.left(8), QByteArray::fromHex("0000000000000083")); // 128 + 3
    EXPECT_EQ(frameInfo.mid(43 + 16, 8), QByteArray::fromHex("3fe0000000000000"));
    const QByteArray marker = PacketBuilder::MakePartMarker(NetStatus::FrameData, "S", "EndFrame", 3);
    EXPECT_EQ(marker.size(), 41 + 24);
    EXPECT_EQ(marker.mid(41, 9), QByteArray("EndFrame\0", 9));
}

TEST(PacketFormat, StatusNames)
{
    const char* const expected[] = {
        "NoneNetStatus", "DeviceInfo", "FrameColorInfo", "FrameDepthInfo", "FrameIRInfo", "NULL", "FrameData",
        "VideoData", "Command", "Message", "NextFrame", "StartShot", "ShotCompleted", "ColorShotCompleted",
        "CommandIsReceived", "StartListen", "EndListen", "NoDevices", "SetEmitterEnable", "SetEmitterDisable",
        "AllowUseEmitter", "DisallowUseEmitter", "StartColorStream", "StartDepthStream", "StartIRStream", "NULL",
        "StopColorStream", "StopDepthStream", "StopIRStream", "NULL", "NextStep", "StartRecordVideo",
        "StopRecordVideo", "RestartRecordTimer", "StartSendTimeLine", "SendTimeLineInfo", "SendTimeLin", "NULL",
        "NULL", "NULL", "CustomBufferReceived", "SendOnDevice", "DeviceType", "ByteBuffer", "WriteFile",
        "StopWriteFile", "NULL", "NULL", "NULL", "SendFile", "SendCloseFile", "NULL", "StopLiveView",
        "StartLiveView", "NULL", "InitRemoteClientFusion", "RunRemoteClientFusion", "StopRemoteClientFusion",
        "RetrieveVolumeAndShotData", "ReturnToMainWindow", "TrackingLost", "Test1", "Test2"};
    for (int value = 0; value <= 62; ++value)
        EXPECT_STREQ(NetStatusName(value), expected[value]) << value;
    for (int value : {-1, 63, 1000})
        EXPECT_STREQ(NetStatusName(value), "NULL");
}

TEST(ClientDeviceList, AddRemoveAndClear)
{
    ClientDeviceList list(0, BiVector<BiString>(), BiVector<std::int32_t>());
    EXPECT_EQ(list.Count(), 0);
    list.Add(BiString("A"), 9);
    list.Add(BiString(""), 6);
    EXPECT_EQ(list.Count(), 2);
    list.RemoveBySerial(BiString("missing"));
    EXPECT_EQ(list.Count(), 2);
    list.RemoveBySerial(BiString(""));
    ASSERT_EQ(list.Count(), 1);
    const ServerDeviceRecord& record = *list.At(0);
    EXPECT_TRUE(record.isNew);
    int width = -5;
    double fov = 0;
    EXPECT_TRUE(record.colourInfo.GetIntAttribute("RESOLUTION_X", &width));
    EXPECT_EQ(width, 0);
    EXPECT_TRUE(record.depthInfo.GetAttribute("IR_SCALE", &fov));
    EXPECT_EQ(fov, -1.0);
    EXPECT_EQ(record.infraredInfo.PixelType(), -1);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 10);
    EXPECT_EQ(list.GrowStep(), 10);
    list.Add(BiString("B"), 1);
    EXPECT_EQ(list.At(0)->kind, 1);
    EXPECT_EQ(list.At(0)->colourInfo.StreamType(), -1);
}

TEST(NetDeviceTable, DefaultsThenFirstOfASerial)
{
    NetDeviceTable table;
    const BiString serial("I1");
    EXPECT_EQ(table.GetColorData(serial), nullptr);
    EXPECT_EQ(table.GetDepthSize(serial), 0);
    EXPECT_EQ(table.GetIRInfo(serial), nullptr);
    EXPECT_EQ(table.GetKind(serial), -1);
    EXPECT_EQ(table.GetState(serial), 0);
    EXPECT_EQ(table.PendingSettings().timer, -1.0f);

    table.SetDevices(3, Serials({"I1", "C2", "I1"}), Kinds({9, 2, 6}));
    EXPECT_EQ(table.GetKind(serial), 9);
    table.SetState(serial, 6);
    EXPECT_EQ(table.GetState(serial), 6);
    ASSERT_NE(table.Announced(), nullptr);
    EXPECT_EQ(table.Announced()->count, 3);

    RecFrameInfo intel;
    intel.Init("I1", 4, 2, 2, 2);
    const std::uint8_t bytes[5] = {1, 2, 3, 4, 5};
    // An Intel part's size is its frame's, whatever was stored.
    EXPECT_TRUE(table.SetDepthPart(intel, bytes, 5, serial));
    EXPECT_EQ(table.GetDepthSize(serial), 4 * 2 * 2);
    // A Canon part is as long as it is.
    RecFrameInfo canon;
    canon.Init("C2", 4000, 3000, 1, 1);
    EXPECT_TRUE(table.SetColorPart(canon, bytes, 3, BiString("C2")));
    EXPECT_EQ(table.GetColorSize(BiString("C2")), 3);
    // Zero bytes store nothing and keep the old part.
    EXPECT_FALSE(table.SetDepthPart(intel, bytes, 0, serial));
    EXPECT_EQ(table.GetDepthData(serial)[4], 5);
    EXPECT_FALSE(table.SetIRPart(intel, bytes, 5, BiString("none")));
}

RecVideo TwoDeviceRecording(const std::string& path)
{
    RecVideo video;
    video.mDeviceInfos = {RecDeviceInfo("I1", 9), RecDeviceInfo("I2", 9)};
    video.mTimeLines.resize(2);
    video.mFilePath = path;
    return video;
}

TEST(ServerDeviceTable, MergesListsAndFindsSockets)
{
    ServerDeviceTable table;
    EXPECT_EQ(table.DeviceKind(BiString("A")), -1);
    EXPECT_TRUE(table.MergeDevices(Key(2), Kinds({9, 6}), Serials({"A", "B"})));
    EXPECT_TRUE(table.MergeDevices(Key(2), Kinds({9, 6}), Serials({"A", "B"})));
    EXPECT_EQ(table.DeviceCount(), 2);
    EXPECT_TRUE(table.MergeDevices(Key(1), Kinds({7}), Serials({"B"})));
    // The socket first in the map holds it.
    EXPECT_EQ(table.SocketOfSerial(BiString("B")), Key(1));
    EXPECT_EQ(table.DeviceKind(BiString("B")), 7);
    // A node that reports fewer devices loses the others.
    EXPECT_TRUE(table.MergeDevices(Key(2), Kinds({6}), Serials({"B"})));
    EXPECT_EQ(table.SerialsOfSocket(Key(2)), ServerDeviceTable::SerialList({"B"}));
    EXPECT_TRUE(table.MergeDevices(Key(3), Kinds({}), Serials({})));
    EXPECT_FALSE(table.MergeDevices(Key(3), Kinds({}), Serials({})));
    EXPECT_FALSE(table.HasDevices(Key(3)));
    EXPECT_EQ(table.TakeDevicesOfSocket(Key(2)), ServerDeviceTable::SerialList({"B"}));
    EXPECT_TRUE(table.TakeDevicesOfSocket(Key(2)).empty());
}

TEST(ServerDeviceTable, APartOutlivesItsRecord)
{
    ServerDeviceTable table;
    table.MergeDevices(Key(1), Kinds({6}), Serials({"W"}));
    table.ColourInfo(Key(1), BiString("W"))->Init("W", 2, 1, 1, 1);
    table.SetRecordKind(Key(1), BiString("W"), 2);
    const std::uint8_t bytes[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_TRUE(table.WriteFramePart(Key(1), BiString("W"), bytes, 0, 6, 6));
    EXPECT_FALSE(table.WriteFramePart(Key(1), BiString("W"), bytes, 4, 6, 6));
    PartBuffer held = table.ColourBuffer(Key(1), BiString("W"));
    ASSERT_TRUE(held);
    table.TakeDevicesOfSocket(Key(1));
    ASSERT_EQ(held->size(), 6u);
    EXPECT_EQ((*held)[5], 6);
}

TEST(ServerDeviceTable, RecordingExtendsTimeLinesAndOpensItsWriter)
{
    velmoratest::TempDir folder;
    const std::string path = folder.File("net.3dvideo");
    RecVideo video = TwoDeviceRecording(path);
    ServerDeviceTable table;
    table.MergeDevices(Key(1), Kinds({9, 9}), Serials({"I1", "I2"}));
    table.DepthInfo(Key(1), BiString("I1"))->Init("I1", 2, 2, 2, 2);
    table.SetRecording(&video);
    table.SetRecordKind(Key(1), BiString("I1"), 3);
    const std::uint8_t bytes[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    // A frame beyond the time line extends it by 30 first.
    EXPECT_TRUE(table.StoreRecordedPart(Key(1), BiString("I1"), bytes, 0, 8, 4, 8, false));
    EXPECT_EQ(video.GetTimeline(0).FrameSetCount(), 30);
    EXPECT_EQ(video.GetTimeline(0).GetFrameSet(4)->depth.Length(), 8);
    // Beyond the extension: refused, nothing written.
    EXPECT_FALSE(table.StoreRecordedPart(Key(1), BiString("I1"), bytes, 0, 8, 1000, 8, false));
    EXPECT_EQ(video.GetTimeline(0).FrameSetCount(), 60);

    const std::int32_t entries[3] = {10, 20, 30};
    EXPECT_TRUE(table.SetVideoIndexes(Key(1), BiString("I1"), entries, 0, 3, 3));
    EXPECT_EQ(video.GetTimeline(0).mTimes, std::vector<std::int32_t>({10, 20, 30}));
    EXPECT_FALSE(table.SetVideoIndexes(Key(1), BiString("I1"), entries, 0, 3, 2000000));

    table.SetTimelineOrder(Serials({"I1"}), Kinds({3}));
    EXPECT_FALSE(table.IsWriterOpen());
    table.SetTimelineOrder(Serials({"I2"}), Kinds({5}));
    EXPECT_TRUE(table.IsWriterOpen());
    EXPECT_EQ(video.GetTimeline(1).mFramesCount, 5);
    table.ReleaseRecording();
    EXPECT_TRUE(table.IsWriterOpen());
    table.ReleaseRecording();
    EXPECT_FALSE(table.IsWriterOpen());
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(path)));
}

} // namespace
