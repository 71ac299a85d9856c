/*
 * Drives the remote device classes against a fake connection and checks the commands they send and
 * the pictures they publish. The fixture installs one FakeConnection in the process-wide
 * MultiDeviceConnection before a test and takes it out afterwards. A test plays the remote side:
 * it fills the receive buffers, flips flags on the fake, or calls OnFrameReceived on the
 * registered listener. Devices are given the addresses of those buffers, so the buffers have to
 * outlive them. Open starts a worker thread, so whatever the worker does is waited for and not
 * read at once.
 */
#include "Sources/Device/NetDevice/RecCanonNetDevice.h"
#include "Sources/Device/NetDevice/RecIntelNetDevice.h"
#include "Sources/Device/NetDevice/RecOniNetDevice.h"
#include "Sources/Device/NetDevice/RecWebNetDevice.h"
#include "Sources/Device/RecDeviceManager.h"
#include "Sources/Utils/Network/MultiDeviceConnection.h"
#include "tests/Sources/Device/DeviceTestSupport.h"
#include "tests/Sources/Device/FakeConnection.h"
#include "tests/Sources/Device/FrameWaiter.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using velmoratest::FakeConnection;
using velmoratest::FrameWaiter;
using velmoratest::LogLines;
using Sent = FakeConnection::Sent;

// The serial most devices here are built with. The fake records commands, custom buffers and
// device states under it, so expectations compare against it as well.
const std::string kSerial = "station-7";

// Replaces the shared connection; null takes it out. The guard is a named local so that it holds
// until the function returns and covers the whole swap.
void InstallConnection(std::shared_ptr<Connection> connection)
{
    ConnectionLockGuard holder;
    MultiDeviceConnection::Instance().SetConnection(std::move(connection));
}

// The identifier is deliberately not the serial: a device has to put its own serial into its
// frames, which the first Intel test checks.
RecFrameInfo Description(int width, int height, std::int32_t pixelType, std::int32_t streamType)
{
    RecFrameInfo info;
    info.Init("as-announced", width, height, pixelType, streamType);
    return info;
}

// Ascending bytes from first, wrapping after 255. Bytes(6, 200) gives 200 to 205. Different
// starting values keep the buffers distinguishable, so a mix-up of two streams shows in a
// comparison.
std::vector<std::uint8_t> Bytes(std::size_t count, std::uint8_t first)
{
    std::vector<std::uint8_t> bytes(count);
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = std::uint8_t(first + i);
    return bytes;
}

// The receive buffers of one remote Intel camera (4 x 2 pixels), as the
// connection keeps them.
struct IntelBuffers
{
    // Sizes follow from the 4 x 2 pixels announced in MakeDevice: colour has 3 bytes a pixel (24),
    // depth 2 (16), infrared 1 (8) and the point cloud 16 (128). A stream whose buffer does not
    // fit its description is skipped by the device.
    std::vector<std::uint8_t> colour = Bytes(4 * 2 * 3, 1);
    std::vector<std::uint8_t> depth = Bytes(4 * 2 * 2, 100);
    std::vector<std::uint8_t> infrared = Bytes(4 * 2, 50);
    std::vector<std::uint8_t> pointCloud = Bytes(4 * 2 * 16, 7);

    // The device receives pointers to the vectors of this object, not their contents. Declare the
    // buffers before the device, so that they are destroyed after it. What a test later writes
    // into a vector is what the next received frame delivers.
    std::unique_ptr<RecIntelNetDevice> MakeDevice()
    {
        return std::make_unique<RecIntelNetDevice>(
            kSerial, &colour, &depth, &infrared, &pointCloud,
            Description(4, 2, RecFrameInfo::Rgb24, RecFrameInfo::ColorStream),
            Description(4, 2, RecFrameInfo::Depth16, RecFrameInfo::DepthStream),
            Description(4, 2, RecFrameInfo::Infrared8, RecFrameInfo::InfraredStream),
            Description(4, 2, RecFrameInfo::PointCloud, RecFrameInfo::PointCloudStream));
    }
};

// Googletest builds a new fixture object for each test, so the fake starts with no commands,
// listeners or states left from an earlier one.
class NetDevices : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The result is not used here; the call makes sure the log collector exists before a
        // device can log.
        LogLines::Instance();
        InstallConnection(connection);
    }
    // MultiDeviceConnection outlives the fixture, so it must not keep this test's fake for the
    // next test.
    void TearDown() override { InstallConnection(nullptr); }

    // The fixture's own reference keeps the fake alive after InstallConnection(nullptr), so a test
    // can still ask what was sent.
    std::shared_ptr<FakeConnection> connection = std::make_shared<FakeConnection>(true);
};

// Construction alone registers the device as a listener and sends no command; destruction has to
// undo the registration.
TEST_F(NetDevices, NewIntelDeviceListensWithTheEmitterAllowedButOff)
{
    IntelBuffers buffers;
    auto device = buffers.MakeDevice();
    EXPECT_EQ(device->GetDeviceInfo()->Kind(), RecDeviceInfo::DeviceType::NetIntel);
    EXPECT_EQ(device->GetDeviceInfo()->Identifier(), kSerial);
    // The frame carries the device's serial and not the "as-announced" of the description it was
    // built from.
    EXPECT_EQ(device->GetColorFrame()->Info().Identifier(), kSerial);
    EXPECT_TRUE(device->IsListening());
    EXPECT_TRUE(device->IsEmitterAllowed());
    EXPECT_FALSE(device->IsEmitterEnabled());
    // As the command table in the next test shows, 1 is infrared, 2 colour, 3 depth and 5 the
    // point cloud. There is no stream 4, hence the null frame further down.
    for (int type : {1, 2, 3, 5})
        EXPECT_FALSE(device->IsStreamStarted(type)) << type;
    // Starting values, indexed by parameter id: id 0 gives 16 and id 3 gives 100.
    const int expected[] = {16, 1, 7, 100, 0};
    for (int id = 0; id < 5; ++id)
        EXPECT_EQ(device->GetParameter(id), expected[id]) << id;
    EXPECT_EQ(device->GetFrame(4), nullptr);
    EXPECT_EQ(device->GetFrame(5)->Info().PixelType(), RecFrameInfo::PointCloud);
    ASSERT_EQ(connection->DeviceListeners().size(), 1u);
    EXPECT_TRUE(connection->SentCommands().empty());

    // The connection holds plain listener pointers. If the destructor left its entry behind, the
    // next frame would be delivered to a destroyed object.
    device.reset();
    EXPECT_TRUE(connection->DeviceListeners().empty());
}

// The device compares a requested state with its current one and sends a command only if they
// differ. Each case gets a new device, so it starts with the emitter allowed but off and listening
// on.
TEST_F(NetDevices, IntelCommandsGoOutOnlyOnChange)
{
    struct Case
    {
        const char* what;
        std::function<void(IRecDevice&)> act;
        // Command names in the order they must go out; the loop adds the serial. An empty list
        // means that nothing may be sent.
        std::vector<std::string> sent;
    };
    // Two examples: switching the emitter on twice sends one SetEmitterEnable, as the second call
    // finds it on. StartListen on a new device sends nothing, so start, end, end, start yields
    // just one EndListen and one StartListen.
    const Case cases[] = {
        {"emitter off while off", [](IRecDevice& d) { d.SetEmitterEnabled(false); }, {}},
        {"emitter on twice", [](IRecDevice& d) { d.SetEmitterEnabled(true); d.SetEmitterEnabled(true); },
         {"SetEmitterEnable"}},
        {"emitter allowed while allowed, then not",
         [](IRecDevice& d) { d.SetEmitterAllowed(true); d.SetEmitterAllowed(false); }, {"DisallowUseEmitter"}},
        {"point cloud on and off", [](IRecDevice& d) { d.StartStream(5); d.StopStream(5); },
         {"StartPointCloudStream", "StopPointCloudStream"}},
        {"the other streams", [](IRecDevice& d) { d.StartStream(2); d.StartStream(3); d.StartStream(1); d.StopStream(1); },
         {"StartColorStream", "StartDepthStream", "StartIRStream", "StopIRStream"}},
        {"listening from the start", [](IRecDevice& d) { d.StartListen(); d.EndListen(); d.EndListen(); d.StartListen(); },
         {"EndListen", "StartListen"}},
        {"unknown stream", [](IRecDevice& d) { d.StartStream(6); d.StopStream(4); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IntelBuffers buffers;
        auto device = buffers.MakeDevice();
        // The fake is shared by the cases, so the commands of the case before have to go first.
        connection->ClearSent();
        c.act(*device);
        std::vector<Sent> expected;
        for (const std::string& command : c.sent)
            expected.emplace_back(command, kSerial);
        // Compares the full list, so an extra, missing or reordered command fails too.
        EXPECT_EQ(connection->SentCommands(), expected);
    }

    IntelBuffers buffers;
    auto device = buffers.MakeDevice();
    device->StartStream(5);
    EXPECT_TRUE(device->IsStreamStarted(5));
    device->StopStream(5);
    EXPECT_FALSE(device->IsStreamStarted(5));
}

// Emitter state, listening state and parameters are kept in the device and change even when no
// command can leave. A stream is different: it does not count as started without a connection.
TEST_F(NetDevices, WithoutAConnectionOnlyTheFlagsOfCommandsChange)
{
    // Has to come before MakeDevice, so that the device is already constructed without a
    // connection.
    InstallConnection(nullptr);
    IntelBuffers buffers;
    auto device = buffers.MakeDevice();
    device->SetEmitterEnabled(true);
    device->EndListen();
    device->StartStream(5);
    EXPECT_TRUE(device->SetParameter(1, 9));
    EXPECT_TRUE(device->IsEmitterEnabled());
    EXPECT_FALSE(device->IsListening());
    EXPECT_FALSE(device->IsStreamStarted(5));
    EXPECT_EQ(device->GetParameter(1), 9);
    // The fixture still holds the fake, which proves that nothing reached it by another way.
    EXPECT_TRUE(connection->SentCommands().empty());
}

// A parameter is sent as eight bytes, first the id and then the value, each with its lowest byte
// first. The value -2 is 0xFFFFFFFE and so travels as FE FF FF FF.
TEST_F(NetDevices, ParametersTravelAsTwoLittleEndianIntegers)
{
    IntelBuffers buffers;
    auto device = buffers.MakeDevice();
    EXPECT_TRUE(device->SetParameter(2, -2));
    EXPECT_EQ(connection->GetCustomBuffer(kSerial),
              (std::vector<std::uint8_t>{2, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(device->GetParameter(2), -2);
    // The transient form sends the same layout but does not remember the value, so reading this id
    // back gives 0. The four bytes of each number differ, which exposes any wrong byte order.
    EXPECT_TRUE(device->SetParameterTransient(0x01020304, 0x0A0B0C0D));
    EXPECT_EQ(connection->GetCustomBuffer(kSerial),
              (std::vector<std::uint8_t>{4, 3, 2, 1, 0x0D, 0x0C, 0x0B, 0x0A}));
    EXPECT_EQ(device->GetParameter(0x01020304), 0);
    EXPECT_EQ(connection->SentCommands(), (std::vector<Sent>{{"CustomBuffer:SensorSpecificParameter", kSerial},
                                                             {"CustomBuffer:SensorSpecificParameter", kSerial}}));
}

// The worker asks the connection whether live view is stopped before it requests a frame, and
// keeps asking until it may go on.
TEST_F(NetDevices, NoFrameRequestWhileLiveViewIsStopped)
{
    connection->liveViewStopped = true;
    IntelBuffers buffers;
    auto device = buffers.MakeDevice();
    ASSERT_TRUE(device->Open(true, true, 0));
    // Three queries show that the worker is running and has held back repeatedly. Without this
    // wait the zero count below could just mean that the thread had not started.
    ASSERT_TRUE(connection->WaitForLiveViewQueries(3));
    EXPECT_EQ(connection->CountOf("NextFrame"), 0u);
    // The worker reads the flag on each pass, so requests resume without reopening the device.
    connection->liveViewStopped = false;
    EXPECT_TRUE(connection->WaitForCommand("NextFrame"));
}

// Follows a frame through the device: the worker requests it, OnFrameReceived copies the buffers
// into the frames and calls their listeners, and the arrival frees the worker to send the next
// request.
TEST_F(NetDevices, ReceivedFramePublishesColourAndDepthAndThePointsWhenOn)
{
    IntelBuffers buffers;
    auto device = buffers.MakeDevice();
    FrameWaiter colour, depth, points, infrared;
    device->GetColorFrame()->AddListener(&colour);
    device->GetDepthFrame()->AddListener(&depth);
    device->GetFrame(5)->AddListener(&points);
    device->GetFrame(1)->AddListener(&infrared);
    // Only one device exists, so entry 0 is that device seen through its listener interface.
    INetDeviceListener* listener = connection->DeviceListeners().at(0);

    ASSERT_TRUE(device->Open(true, true, 2));
    EXPECT_EQ(device->GetColorResolution(), 2);
    // Waits until a request is outstanding, so that the frame delivered below answers it.
    ASSERT_TRUE(connection->WaitForCommand("NextFrame"));
    // The connection serves several stations; a frame under another serial must be ignored.
    listener->OnFrameReceived("another-station");
    EXPECT_EQ(colour.Count(), 0u);
    listener->OnFrameReceived(kSerial);
    // OnFrameReceived publishes before it returns, so the counts can be read straight away without
    // waiting.
    ASSERT_EQ(colour.Count(), 1u);
    EXPECT_EQ(colour.Picture(0), buffers.colour);
    ASSERT_EQ(depth.Count(), 1u);
    EXPECT_EQ(depth.Picture(0), buffers.depth);
    // Nothing has started stream 5 yet, so the points stay unpublished; infrared is not published
    // either.
    EXPECT_EQ(points.Count(), 0u);
    EXPECT_EQ(infrared.Count(), 0u);
    // The frame ended the request: the worker asks for the next one.
    EXPECT_TRUE(connection->WaitForCommand("NextFrame", 2));

    device->StartStream(5);
    // Keeps the size, because a different one would make the device skip the stream. The new
    // content shows that the second picture was copied from the buffer at this arrival.
    buffers.colour.assign(buffers.colour.size(), 0xAA);
    listener->OnFrameReceived(kSerial);
    ASSERT_EQ(points.Count(), 1u);
    EXPECT_EQ(points.Picture(0), buffers.pointCloud);
    EXPECT_EQ(colour.Picture(1), buffers.colour);

    // The closed device is still registered with the connection but has to ignore frames: the
    // count stays at 2.
    device->Close();
    listener->OnFrameReceived(kSerial);
    EXPECT_EQ(colour.Count(), 2u);
}

// The size check works for each stream by itself: colour is dropped and logged while depth from
// the same frame is still published.
TEST_F(NetDevices, AStreamOfTheWrongSizeIsNeitherCopiedNorPublished)
{
    IntelBuffers buffers;
    // The description announces 4 x 2 x 3 = 24 bytes, so copying by the description would read
    // past these 5.
    buffers.colour.resize(5);
    auto device = buffers.MakeDevice();
    FrameWaiter colour, depth;
    device->GetColorFrame()->AddListener(&colour);
    device->GetDepthFrame()->AddListener(&depth);
    // Frame-sync mode keeps the worker from asking: every request below is
    // the test's own.
    connection->frameSyncMode = true;
    ASSERT_TRUE(device->Open(true, true, 0));
    // Forgets what opening logged, so that the match below comes from the received frame.
    LogLines::Instance().Clear();
    connection->DeviceListeners().at(0)->OnFrameReceived(kSerial);
    EXPECT_EQ(colour.Count(), 0u);
    ASSERT_EQ(depth.Count(), 1u);
    EXPECT_EQ(depth.Picture(0), buffers.depth);
    EXPECT_TRUE(LogLines::Instance().Contains(QStringLiteral("Received frame of station-7 does not match")));

    // Neither may a frame-sync request copy it.
    device->RequestNextFrame();
    // The request itself did go out; only the copy was refused, as the empty frame below shows.
    EXPECT_EQ(connection->CountOf("NextFrame"), 1u);
    std::vector<std::uint8_t> held;
    device->GetColorFrame()->CopyData(held);
    EXPECT_TRUE(held.empty());
}

// With no frame ever arriving, the outstanding request blocks the next one until kLostRequestMs
// have passed on the device's clock.
TEST_F(NetDevices, ALostRequestExpires)
{
    // Atomic because the worker reads it while the test advances it, and shared with the clock
    // function so that it lives as long as the device can call it.
    auto now = std::make_shared<std::atomic<std::int64_t>>(1000);
    IntelBuffers buffers;
    auto device = buffers.MakeDevice();
    // Set before Open, so that the worker's first request is already stamped with 1000.
    device->SetClock([now] { return now->load(); });
    ASSERT_TRUE(device->Open(true, true, 0));
    ASSERT_TRUE(connection->WaitForCommand("NextFrame"));
    *now += RecIntelNetDevice::kLostRequestMs;
    // The second argument is the number of NextFrame commands to wait for. The clock now stands at
    // exactly 1000 + kLostRequestMs, so the limit itself already counts as expired.
    EXPECT_TRUE(connection->WaitForCommand("NextFrame", 2));
}

// In frame-sync mode the caller requests frames and the worker stays quiet. RequestNextFrame sends
// the command and copies what the buffers hold at that moment, without waiting for an answer and
// without calling listeners.
TEST_F(NetDevices, FrameSyncRequestLeavesThePreviousBytesWithoutTellingListeners)
{
    IntelBuffers buffers;
    auto device = buffers.MakeDevice();
    FrameWaiter colour;
    device->GetColorFrame()->AddListener(&colour);
    connection->frameSyncMode = true;
    ASSERT_TRUE(device->Open(true, true, 0));
    device->RequestNextFrame();
    EXPECT_EQ(connection->SentCommands(), (std::vector<Sent>{{"NextFrame", kSerial}}));
    std::vector<std::uint8_t> held;
    device->GetColorFrame()->CopyData(held);
    EXPECT_EQ(held, buffers.colour);
    device->GetDepthFrame()->CopyData(held);
    EXPECT_EQ(held, buffers.depth);
    EXPECT_EQ(colour.Count(), 0u);

    // A device that is not listening sends no request. The list is cleared next because EndListen
    // is itself a command.
    device->EndListen();
    connection->ClearSent();
    device->RequestNextFrame();
    EXPECT_TRUE(connection->SentCommands().empty());
}

// A photo camera device with two pictures to show. Members are initialised in declaration order
// and destroyed in reverse, so the device has to stay last: it is built from the serial and from a
// pointer into first.
struct CanonFixture
{
    explicit CanonFixture(const std::string& serial = kSerial)
        : serial(serial)
    {
    }
    const std::string serial;
    // The two pictures differ in length and content, 1 to 10 against 200 to 205, so one cannot
    // pass for the other.
    std::vector<std::uint8_t> first = Bytes(10, 1);
    std::vector<std::uint8_t> second = Bytes(6, 200);
    // The picture is encoded, so its length does not follow from the 2 x 2 pixels and is passed
    // separately.
    std::unique_ptr<RecCanonNetDevice> device = std::make_unique<RecCanonNetDevice>(
        serial, first.data(), Description(2, 2, RecFrameInfo::Encoded, RecFrameInfo::ColorStream), first.size(),
        std::chrono::milliseconds(5));
};

// The worker publishes the current picture over and over. A picture handed over by
// SetReceivedPicture replaces it only once the connection no longer reports a transfer for this
// serial.
TEST_F(NetDevices, CanonRepublishesItsLastPictureUntilANewOneIsTaken)
{
    CanonFixture canon;
    RecCanonNetDevice& device = *canon.device;
    EXPECT_EQ(device.GetDeviceInfo()->Kind(), RecDeviceInfo::DeviceType::NetCanon);
    EXPECT_EQ(device.GetFrame(5), nullptr);
    EXPECT_EQ(device.GetFrame(1), nullptr);
    EXPECT_FALSE(device.IsStreamStarted(2));
    FrameWaiter colour;
    device.GetColorFrame()->AddListener(&colour);
    ASSERT_TRUE(device.Open(true, true, 0));
    ASSERT_TRUE(colour.WaitFor(3));
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(colour.Picture(i), canon.first);
    // Opening left the state at 10, the transferring state that holds back the second picture
    // until it is set to 0.
    EXPECT_EQ(connection->GetDeviceState(kSerial), 10);

    // A new picture waits while the connection is still transferring.
    device.SetReceivedPicture(canon.second.data(), canon.second.size());
    // Counted after the new picture was handed over, so the third publication from here is certain
    // to be later than that call.
    const std::size_t seen = colour.Count();
    ASSERT_TRUE(colour.WaitFor(seen + 3));
    EXPECT_EQ(colour.Picture(seen + 2), canon.first);
    connection->SetDeviceState(kSerial, 0);
    // Waits for the content and not for a count, since the old picture may still be published
    // before the worker sees the new state.
    EXPECT_TRUE(colour.WaitForPicture(canon.second));

    // Stopping the colour stream stops the thread; starting it again
    // restarts it.
    device.StopStream(2);
    EXPECT_FALSE(device.IsStreamStarted(2));
    // Taken while the thread is stopped, so one more picture can only come from the restarted
    // thread.
    const std::size_t stopped = colour.Count();
    device.StartStream(2);
    EXPECT_TRUE(colour.WaitFor(stopped + 1));
    device.Close();
}

// The request copies the picture into the colour frame at once. The single NextFrame is the test's
// own, so the worker sent none beside it.
TEST_F(NetDevices, CanonFrameSyncRequestTakesThePictureOver)
{
    CanonFixture canon;
    connection->frameSyncMode = true;
    FrameWaiter colour;
    canon.device->GetColorFrame()->AddListener(&colour);
    ASSERT_TRUE(canon.device->Open(true, true, 0));
    canon.device->RequestNextFrame();
    std::vector<std::uint8_t> held;
    canon.device->GetColorFrame()->CopyData(held);
    EXPECT_EQ(held, canon.first);
    EXPECT_EQ(connection->CountOf("NextFrame"), 1u);
    canon.device->Close();
}

// The registry counts remote devices by kind but does not choose them as its depth or colour
// device, so both weak references stay empty.
TEST_F(NetDevices, RemoteDevicesAreRegisteredButNeverSelected)
{
    IntelBuffers buffers;
    std::shared_ptr<IRecDevice> intel = buffers.MakeDevice();
    CanonFixture canon("station-8");
    // Moves only the device out. The picture bytes still belong to the fixture, which therefore
    // has to live longer than this pointer.
    std::shared_ptr<IRecDevice> photo(std::move(canon.device));
    RecDeviceManager registry(false, false);
    EXPECT_TRUE(registry.AddDevice(intel));
    EXPECT_TRUE(registry.AddDevice(photo));
    EXPECT_EQ(registry.GetDeviceCount(), 2);
    EXPECT_EQ(registry.CountDevicesOfKind(RecDeviceInfo::DeviceType::NetIntel), 1);
    EXPECT_TRUE(registry.GetDepthDevice().expired());
    EXPECT_TRUE(registry.GetColorDevice().expired());
    registry.ClearDevices();
}

// The sensor and webcam kinds leave their parameter operations to a
// subclass; these give them the defaults of the other remote kinds.
class TestOniNetDevice : public RecOniNetDevice
{
public:
    using RecOniNetDevice::RecOniNetDevice;
    bool SetParameter(int, int) override { return true; }
    bool SetParameterTransient(int, int) override { return true; }
    void GetIntrinsic(int, float*) override {}
    int GetParameter(int) override { return 0; }
    bool IsDistortionCorrectionOn() override { return false; }
};

class TestWebNetDevice : public RecWebNetDevice
{
public:
    using RecWebNetDevice::RecWebNetDevice;
    bool SetParameter(int, int) override { return true; }
    bool SetParameterTransient(int, int) override { return true; }
    void GetIntrinsic(int, float*) override {}
    int GetParameter(int) override { return 0; }
    bool IsDistortionCorrectionOn() override { return false; }
};

// This worker needs no OnFrameReceived: in one pass it sends its request and publishes what the
// buffers hold.
TEST_F(NetDevices, SensorWorkerRequestsAndPublishesInOnePass)
{
    IntelBuffers buffers;
    TestOniNetDevice device(kSerial, &buffers.colour, &buffers.depth, &buffers.infrared,
                            Description(4, 2, RecFrameInfo::Rgb24, RecFrameInfo::ColorStream),
                            Description(4, 2, RecFrameInfo::Depth16, RecFrameInfo::DepthStream),
                            Description(4, 2, RecFrameInfo::Infrared8, RecFrameInfo::InfraredStream));
    EXPECT_EQ(device.GetDeviceInfo()->Kind(), RecDeviceInfo::DeviceType::NetSensor);
    EXPECT_EQ(device.GetFrame(5), nullptr);
    FrameWaiter colour, depth;
    device.GetColorFrame()->AddListener(&colour);
    device.GetDepthFrame()->AddListener(&depth);
    ASSERT_TRUE(device.Open(true, true, 0));
    // A copy, because the buffer itself is overwritten below.
    const std::vector<std::uint8_t> announced = buffers.colour;
    ASSERT_TRUE(colour.WaitForPicture(announced));
    buffers.colour.assign(buffers.colour.size(), 0x55);
    EXPECT_TRUE(colour.WaitForPicture(buffers.colour));
    EXPECT_TRUE(depth.WaitForPicture(buffers.depth));
    // Ends the worker before the command list is cleared, so that only the calls below can add to
    // it.
    device.Close();

    // Listening commands go out only in frame-sync mode.
    connection->ClearSent();
    // Ending and starting again puts the device back to listening. The EndListen in frame-sync
    // mode is then a real change and has to be sent.
    device.EndListen();
    device.StartListen();
    EXPECT_EQ(connection->CountOf("EndListen") + connection->CountOf("StartListen"), 0u);
    connection->frameSyncMode = true;
    device.EndListen();
    EXPECT_EQ(connection->CountOf("EndListen"), 1u);
}

// The webcam kind has a single colour stream, here 2 x 2 x 3 = 12 bytes, which its worker
// publishes without being told of a frame.
TEST_F(NetDevices, WebcamWorkerPublishesTheReceivedPicture)
{
    std::vector<std::uint8_t> received = Bytes(2 * 2 * 3, 9);
    TestWebNetDevice device(kSerial, &received, Description(2, 2, RecFrameInfo::Rgb24, RecFrameInfo::ColorStream));
    EXPECT_EQ(device.GetDeviceInfo()->Kind(), RecDeviceInfo::DeviceType::NetWeb);
    FrameWaiter colour;
    device.GetColorFrame()->AddListener(&colour);
    ASSERT_TRUE(device.Open(true, true, 0));
    EXPECT_TRUE(colour.WaitForPicture(received));
    device.Close();
}

} // namespace
