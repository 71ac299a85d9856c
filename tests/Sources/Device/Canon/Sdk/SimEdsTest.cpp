/*
 * Exercises the simulated camera SDK through the calls an application makes, from listing and
 * opening a camera to properties, pictures, movies, injected faults and unplugging. Connect opens
 * a session whose callbacks fill Events, and DownloadItem turns a delivered item into its bytes.
 * Camera events wait in the simulator until GetEvent is called, so a test acts, pumps and then
 * looks at Events. References are released by hand, and most tests end by checking that no handle
 * is left. One further test reads camera profiles and faults from JSON.
 */
#include "Sources/Device/Canon/JpegExifReader.h"
#include "Sources/Device/Canon/Sdk/SimEds.h"
#include "Sources/Device/Canon/Sdk/SimPicture.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace canon {
namespace sdk {
namespace {

// Collects what the camera's callbacks deliver.
struct Events
{
    std::vector<std::pair<uint32_t, uint32_t>> properties; // event, id
    std::vector<std::pair<uint32_t, EdsRef>> items;
    std::vector<uint32_t> states;
    std::vector<uint32_t> progress;

    // The SDK takes plain function pointers, so the handlers are static and get their Events
    // object back through the context pointer given at registration.
    static EdsError OnProperty(uint32_t event, uint32_t id, uint32_t, void* context)
    {
        static_cast<Events*>(context)->properties.emplace_back(event, id);
        return 0;
    }
    // The item arrives with a reference that now belongs to the receiver; DownloadItem releases it
    // after the transfer.
    static EdsError OnObject(uint32_t event, EdsRef item, void* context)
    {
        static_cast<Events*>(context)->items.emplace_back(event, item);
        return 0;
    }
    static EdsError OnState(uint32_t event, uint32_t, void* context)
    {
        static_cast<Events*>(context)->states.push_back(event);
        return 0;
    }
    static EdsError OnProgress(uint32_t percent, void* context, bool*)
    {
        static_cast<Events*>(context)->progress.push_back(percent);
        return 0;
    }
};

class SimEdsTest : public ::testing::Test
{
protected:
    // Initialises the SDK and opens a session on the first camera.
    void Connect(SimEds& eds)
    {
        // These checks leave only Connect when they fail, not the test that called it.
        ASSERT_EQ(eds.InitializeSdk(), 0u);
        EdsRef list = nullptr;
        ASSERT_EQ(eds.GetCameraList(&list), 0u);
        uint32_t count = 0;
        ASSERT_EQ(eds.GetChildCount(list, &count), 0u);
        ASSERT_EQ(count, 1u);
        ASSERT_EQ(eds.GetChildAtIndex(list, 0, &m_camera), 0u);
        // The camera has a reference of its own, so it stays valid after its list is released. The
        // tests release m_camera themselves.
        eds.Release(list);
        // The handlers are set before the session opens, so events caused by opening it, such as
        // the lists of a body that describes itself, are caught too.
        ASSERT_EQ(eds.SetPropertyEventHandler(m_camera, event::kPropertyAll, Events::OnProperty, &m_events), 0u);
        ASSERT_EQ(eds.SetObjectEventHandler(m_camera, event::kObjectAll, Events::OnObject, &m_events), 0u);
        ASSERT_EQ(eds.SetCameraStateEventHandler(m_camera, event::kStateAll, Events::OnState, &m_events), 0u);
        ASSERT_EQ(eds.OpenSession(m_camera), 0u);
    }

    // Takes an item through the whole transfer: size and name, a memory stream of that size, the
    // download, its completion and a copy of the bytes. It also releases the item, so the caller
    // must not use it again.
    std::vector<uint8_t> DownloadItem(SimEds& eds, EdsRef item, std::string& name)
    {
        EdsDirectoryItemInfo info{};
        EXPECT_EQ(eds.GetDirectoryItemInfo(item, &info), 0u);
        name = info.fileName;
        EdsRef stream = nullptr;
        EXPECT_EQ(eds.CreateMemoryStream(info.size, &stream), 0u);
        EXPECT_EQ(eds.SetProgressCallback(stream, Events::OnProgress, 2, &m_events), 0u);
        EXPECT_EQ(eds.Download(item, info.size, stream), 0u);
        EXPECT_EQ(eds.DownloadComplete(item), 0u);
        uint64_t length = 0;
        const void* bytes = nullptr;
        EXPECT_EQ(eds.GetLength(stream, &length), 0u);
        EXPECT_EQ(eds.Seek(stream, 0, 1), 0u);
        EXPECT_EQ(eds.GetPointer(stream, &bytes), 0u);
        const auto* begin = static_cast<const uint8_t*>(bytes);
        // The pointer leads into the stream's own memory, so the bytes are copied before the
        // stream is released.
        std::vector<uint8_t> copy(begin, begin + length);
        eds.Release(stream);
        eds.Release(item);
        return copy;
    }

    EdsRef m_camera = nullptr;
    Events m_events;
};

TEST_F(SimEdsTest, PropertyTypesSizesAndDescriptions)
{
    SimEds eds;
    Connect(eds);
    // One case for each kind of value. The text size counts the closing zero: "Canon EOS
    // Simulator" has 19 characters and takes 20 bytes.
    const struct
    {
        uint32_t id, type, size;
    } cases[] = {{prop::kTv, type::kUInt32, 4},
                 {prop::kEvfWhiteBalance, type::kInt32, 4},
                 {0x2, type::kText, 20},
                 {prop::kFocusInfo, type::kFocusInfo, kFocusInfoSize}};
    for (const auto& c : cases) {
        uint32_t type = 0, size = 0;
        ASSERT_EQ(eds.GetPropertySize(m_camera, c.id, 0, &type, &size), 0u) << c.id;
        EXPECT_EQ(type, c.type) << c.id;
        EXPECT_EQ(size, c.size) << c.id;
        // The buffer has exactly the size that was reported, so this also shows that the reported
        // size is enough for the read.
        std::vector<uint8_t> data(size);
        EXPECT_EQ(eds.GetPropertyData(m_camera, c.id, 0, size, data.data()), 0u) << c.id;
    }
    char name[20];
    ASSERT_EQ(eds.GetPropertyData(m_camera, 0x2, 0, sizeof name, name), 0u);
    EXPECT_STREQ(name, "Canon EOS Simulator");
    uint32_t type = 0, size = 0;
    // An unknown id is an error, not a property of size 0.
    EXPECT_NE(eds.GetPropertySize(m_camera, 0x9999, 0, &type, &size), 0u);

    EdsPropertyDesc desc;
    ASSERT_EQ(eds.GetPropertyDesc(m_camera, prop::kTv, &desc), 0u);
    EXPECT_EQ(desc.numElements, 8);
    EXPECT_EQ(desc.propDesc[0], 0x48);

    // Movie mode narrows the Tv and Av lists and says so.
    const int32_t movie = prop::kMovieMode;
    ASSERT_EQ(eds.SetPropertyData(m_camera, prop::kAeModeSelect, 0, 4, &movie), 0u);
    EXPECT_TRUE(m_events.properties.empty()) << "events wait for the pump";
    ASSERT_EQ(eds.GetEvent(m_camera), 0u);
    // The order matters: the dial change comes first, then the lists that became shorter because
    // of it.
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {{event::kPropertyChanged, prop::kAeModeSelect},
                                                                 {event::kPropertyDescChanged, prop::kTv},
                                                                 {event::kPropertyDescChanged, prop::kAv}};
    EXPECT_EQ(m_events.properties, expected);
    ASSERT_EQ(eds.GetPropertyDesc(m_camera, prop::kTv, &desc), 0u);
    // Eight shutter values before, three now: the shorter list replaces the earlier one.
    EXPECT_EQ(desc.numElements, 3);

    eds.Release(m_camera);
    EXPECT_EQ(eds.LiveHandles(), 0);
}

TEST_F(SimEdsTest, ABodyThatDescribesOnOpenReportsEveryListAndWritesAreKept)
{
    SimProfile profile = SimProfile::BuiltIn();
    profile.cameras[0].describeOnOpen = true;
    SimEds eds(profile);
    Connect(eds);
    ASSERT_EQ(eds.GetEvent(m_camera), 0u);
    // One description event is expected for each list in the profile, in the order in which the
    // profile holds them.
    std::vector<std::pair<uint32_t, uint32_t>> expected;
    for (const auto& list : profile.cameras[0].lists)
        expected.emplace_back(event::kPropertyDescChanged, list.first);
    EXPECT_EQ(m_events.properties, expected);

    // Writes that reach a property are kept with their values; refused ones not.
    const int32_t iso = 0x50, unknown = 1;
    ASSERT_EQ(eds.SetPropertyData(m_camera, prop::kIsoSpeed, 0, 4, &iso), 0u);
    EXPECT_NE(eds.SetPropertyData(m_camera, 0x9999, 0, 4, &unknown), 0u);
    // The write to 0x9999 was refused, so it must be missing here; the list holds only what
    // reached a property.
    EXPECT_EQ(eds.PropertyWrites(), (std::vector<std::pair<uint32_t, int32_t>>{{prop::kIsoSpeed, 0x50}}));
    eds.Release(m_camera);
    EXPECT_EQ(eds.LiveHandles(), 0);
}

TEST_F(SimEdsTest, DialChangeArrivesOnlyThroughThePump)
{
    SimEds eds;
    Connect(eds);
    // Stands for a hand on the camera: the new value can be read at once, while the event about it
    // waits for GetEvent.
    eds.TurnDial(0, prop::kIsoSpeed, 0x60);
    EXPECT_TRUE(m_events.properties.empty());
    int32_t value = 0;
    ASSERT_EQ(eds.GetPropertyData(m_camera, prop::kIsoSpeed, 0, 4, &value), 0u);
    EXPECT_EQ(value, 0x60);
    eds.GetEvent(m_camera);
    ASSERT_EQ(m_events.properties.size(), 1u);
    EXPECT_EQ(m_events.properties[0], std::make_pair(event::kPropertyChanged, prop::kIsoSpeed));
    eds.GetEvent(m_camera);
    // The second pump finds nothing, so an event leaves the queue when it is delivered.
    EXPECT_EQ(m_events.properties.size(), 1u) << "delivered once";
    eds.Release(m_camera);
}

// The angle goes in through a text file and must come back out of the picture's pixels, while the
// focal data must come back out of its EXIF block.
TEST_F(SimEdsTest, PictureCarriesFocalDataAndAngleBand)
{
    const std::string angleFile = ::testing::TempDir() + "/sim-eds-angle.txt";
    std::ofstream(angleFile) << "123.45\n";
    SimProfile profile = SimProfile::BuiltIn();
    profile.cameras[0].angleFile = angleFile;
    SimEds eds(profile);
    Connect(eds);

    ASSERT_EQ(eds.SendCommand(m_camera, command::kTakePicture, 3), 0u);
    // A null camera pumps as well; the item event still arrives.
    ASSERT_EQ(eds.GetEvent(nullptr), 0u);
    ASSERT_EQ(m_events.items.size(), 1u);
    EXPECT_EQ(m_events.items[0].first, event::kObjectPictureItem);
    std::string name;
    const std::vector<uint8_t> jpeg = DownloadItem(eds, m_events.items[0].second, name);
    EXPECT_EQ(name, "IMG_0001.JPG");
    EXPECT_EQ(m_events.progress, (std::vector<uint32_t>{40, 80, 100}));

    JpegExifReader reader;
    ASSERT_TRUE(reader.LoadFromMemory(jpeg));
    EXPECT_FLOAT_EQ(reader.GetFocalLength(), 35.0f);
    // The sensor width is worked out from the EXIF tags, so a small tolerance is allowed for
    // rounding.
    EXPECT_NEAR(reader.SensorWidthMm(), 36.0f, 0.01f);

    const cv::Mat image = cv::imdecode(jpeg, cv::IMREAD_COLOR);
    ASSERT_FALSE(image.empty());
    double theta = 0;
    // Starts at a value the first picture can't have, so the 0 expected below must have been
    // written by the decoder.
    uint32_t frame = 99;
    ASSERT_TRUE(DecodeSimBand(image.data, image.cols, image.rows, theta, frame));
    // The band is read back from compressed pixels, so the angle is compared with a tolerance of
    // half a degree.
    EXPECT_NEAR(theta, 123.45, 0.5);
    EXPECT_EQ(frame, 0u);

    // Another tool reads the tags the camera wrote.
    const std::string path = ::testing::TempDir() + "/sim-eds-picture.jpg";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()),
                                                static_cast<std::streamsize>(jpeg.size()));
    // The three -s options make exiftool print bare values, and its error output is joined in so
    // that a failure message can show it.
    if (std::FILE* tool = popen(("exiftool -s -s -s -FocalLength -FocalPlaneResolutionUnit '" + path + "' 2>&1").c_str(), "r")) {
        char output[512] = {};
        const size_t n = std::fread(output, 1, sizeof output - 1, tool);
        const int status = pclose(tool);
        // popen succeeds even when the shell can't find the tool, so a missing exiftool shows only
        // in the exit status.
        if (status == 0) {
            const std::string text(output, n);
            EXPECT_NE(text.find("35.0 mm"), std::string::npos) << text;
            EXPECT_NE(text.find("cm"), std::string::npos) << text;
        } else {
            ADD_FAILURE() << "exiftool is part of the test install: " << std::string(output, n);
        }
    }
    std::remove(path.c_str());
    std::remove(angleFile.c_str());

    eds.Release(m_camera);
    EXPECT_EQ(eds.LiveHandles(), 0);
}

TEST_F(SimEdsTest, FaultsUnplugAndUnclaimedItems)
{
    SimEds eds;
    // The fault lasts for two calls. Both are used up here, so the third call, inside Connect,
    // succeeds.
    eds.AddFault("InitializeSdk", code::kDeviceBusy, 2);
    EXPECT_EQ(eds.InitializeSdk(), code::kDeviceBusy);
    EXPECT_EQ(eds.InitializeSdk(), code::kDeviceBusy);
    Connect(eds);

    // A count of 0 with a duration makes the fault last for 60000 ms instead of a number of calls,
    // so repeated commands keep failing.
    eds.AddFault("SendCommand", code::kDeviceMemoryFull, 0, 60000);
    EXPECT_EQ(eds.SendCommand(m_camera, command::kTakePicture, 3), code::kDeviceMemoryFull);
    EXPECT_EQ(eds.SendCommand(m_camera, command::kTakePicture, 3), code::kDeviceMemoryFull) << "for the time given";

    // Without an object handler the item is released at delivery.
    SimEds quiet;
    ASSERT_EQ(quiet.InitializeSdk(), 0u);
    EdsRef list = nullptr, camera = nullptr;
    quiet.GetCameraList(&list);
    quiet.GetChildAtIndex(list, 0, &camera);
    quiet.Release(list);
    quiet.OpenSession(camera);
    quiet.SendCommand(camera, command::kTakePicture, 3);
    // One handle is the camera, the other the picture that waits for delivery.
    EXPECT_EQ(quiet.LiveHandles(), 2);
    quiet.GetEvent(camera);
    // With nobody to take the item over, the simulator has to release it, or this handle would be
    // left for good.
    EXPECT_EQ(quiet.LiveHandles(), 1);
    quiet.Release(camera);
    EXPECT_EQ(quiet.LiveHandles(), 0);

    eds.Unplug(0);
    int32_t value = 0;
    // A call on an unplugged camera fails at once, but the shutdown event still needs the pump.
    EXPECT_EQ(eds.GetPropertyData(m_camera, prop::kTv, 0, 4, &value), code::kCommDisconnected);
    eds.GetEvent(m_camera);
    EXPECT_EQ(m_events.states, std::vector<uint32_t>{event::kStateShutdown});
    // Taken straight after GetEvent, which is therefore the last entry.
    const std::vector<std::string> calls = eds.CallLog();
    EXPECT_EQ(calls.front(), "InitializeSdk");
    EXPECT_EQ(calls.back(), "GetEvent");
    eds.Release(m_camera);
    EXPECT_EQ(eds.LiveHandles(), 0);
}

} // namespace
} // namespace sdk
} // namespace canon

namespace canon {
namespace sdk {
namespace {

// Reads one full profile, runs a simulator from it to see its values and faults at work, and then
// checks that bad input is refused as a whole.
TEST(SimProfileTest, JsonProfiles)
{
    // Property ids are written as hexadecimal strings and values as decimal numbers. The fault
    // makes OpenSession fail twice with 129, which is 0x81, device busy.
    const std::string good = R"({"cameras": [
        {"productName": "Canon EOS Two", "bodyId": "B2", "subType": 3, "values": {"0x406": 96, "0x502": -2},
         "lists": {"0x406": [72, 80]}, "degreesPerSecond": 45},
        {"available": false}],
        "faults": [{"call": "OpenSession", "code": 129, "calls": 2}]})";
    SimProfile profile;
    std::string error;
    ASSERT_TRUE(SimProfile::FromJson(good, profile, error)) << error;
    ASSERT_EQ(profile.cameras.size(), 2u);
    EXPECT_EQ(profile.cameras[0].productName, "Canon EOS Two");
    EXPECT_EQ(profile.cameras[0].subType, 3u);
    EXPECT_EQ(profile.cameras[0].values.at(prop::kEvfWhiteBalance), -2);
    EXPECT_EQ(profile.cameras[0].lists.at(prop::kTv).values, (std::vector<int32_t>{72, 80}));
    EXPECT_EQ(profile.cameras[0].values.at(prop::kAv), 0x30) << "unnamed values stay the built-in camera's";
    EXPECT_FALSE(profile.cameras[1].available);

    SimEds eds(profile);
    ASSERT_EQ(eds.InitializeSdk(), 0u);
    EdsRef list = nullptr, camera = nullptr;
    eds.GetCameraList(&list);
    uint32_t count = 0;
    eds.GetChildCount(list, &count);
    EXPECT_EQ(count, 1u) << "an unavailable camera is not listed";
    eds.GetChildAtIndex(list, 0, &camera);
    EXPECT_EQ(eds.OpenSession(camera), code::kDeviceBusy);
    EXPECT_EQ(eds.OpenSession(camera), code::kDeviceBusy);
    // The two faulty calls are used up, so the third one opens the session.
    EXPECT_EQ(eds.OpenSession(camera), 0u);
    EdsDeviceInfo info;
    ASSERT_EQ(eds.GetDeviceInfo(camera, &info), 0u);
    EXPECT_STREQ(info.description, "Canon EOS Two");
    EXPECT_EQ(info.deviceSubType, 3u);
    eds.Release(camera);
    eds.Release(list);
    EXPECT_EQ(eds.LiveHandles(), 0);

    // Among these are a camera that is not an object, an id that is no number, a fractional value
    // and 1e12, which doesn't fit into 32 bits.
    for (const char* bad : {"", "[]", "{}", R"({"cameras": [1]})", R"({"cameras": [{"values": {"x": 1}}]})",
                            R"({"cameras": [{"values": {"0x406": 1.5}}]})",
                            R"({"cameras": [{"values": {"0x406": 1e12}}]})",
                            R"({"cameras": [], "faults": [{"code": 1}]})"}) {
        // Starts as a copy with two cameras, so a parser that wrote into its output before failing
        // would change the size checked below.
        SimProfile unchanged = profile;
        EXPECT_FALSE(SimProfile::FromJson(bad, unchanged, error)) << bad;
        EXPECT_EQ(unchanged.cameras.size(), 2u) << bad;
    }
}

} // namespace
} // namespace sdk
} // namespace canon

namespace canon {
namespace sdk {
namespace {

TEST_F(SimEdsTest, MovieIsAnH264FileAtThirtyFrames)
{
    SimEds eds;
    Connect(eds);
    const int32_t record = 4, stop = 0, movie = prop::kMovieMode;
    EXPECT_EQ(eds.SetPropertyData(m_camera, prop::kRecord, 0, 4, &record), code::kNotSupported)
        << "movies only in movie mode";
    ASSERT_EQ(eds.SetPropertyData(m_camera, prop::kAeModeSelect, 0, 4, &movie), 0u);
    ASSERT_EQ(eds.SetPropertyData(m_camera, prop::kRecord, 0, 4, &record), 0u);
    // Wait for the movie's own clock to pass a second.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1100);
    while (std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(eds.SetPropertyData(m_camera, prop::kRecord, 0, 4, &stop), 0u);
    eds.GetEvent(m_camera);
    // The finished movie is the only item; the refused first attempt to record has left none
    // behind.
    ASSERT_EQ(m_events.items.size(), 1u);
    EXPECT_EQ(m_events.items[0].first, event::kObjectVideoItem);
    std::string name;
    const std::vector<uint8_t> mp4 = DownloadItem(eds, m_events.items[0].second, name);
    EXPECT_EQ(name, "MVI_0001.MP4");
    ASSERT_GT(mp4.size(), 1000u);

    const std::string path = ::testing::TempDir() + "/sim-eds-movie.mp4";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(mp4.data()),
                                                static_cast<std::streamsize>(mp4.size()));
    // -count_frames makes ffprobe decode the stream and count, so the number comes from the frames
    // themselves and not from a header. The output is one line such as h264,30/1,33.
    std::FILE* tool = popen(("ffprobe -v error -count_frames -select_streams v:0 -show_entries "
                             "stream=codec_name,nb_read_frames,avg_frame_rate -of csv=p=0 '" + path + "' 2>&1")
                                .c_str(), "r");
    ASSERT_NE(tool, nullptr);
    char output[512] = {};
    const size_t n = std::fread(output, 1, sizeof output - 1, tool);
    ASSERT_EQ(pclose(tool), 0) << "ffprobe is part of the test install: " << output;
    const std::string text(output, n);
    // rfind with position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(text.rfind("h264,30/1,", 0), 0u) << text;
    // The frame count follows the last comma, and atoi stops at the line end after it.
    const int frames = std::atoi(text.substr(text.rfind(',') + 1).c_str());
    EXPECT_GE(frames, 30) << text;
    // The upper limit allows for a slow machine: 60 frames are two seconds, although the wait is
    // only 1.1.
    EXPECT_LE(frames, 60) << text;
    std::remove(path.c_str());
    eds.Release(m_camera);
    EXPECT_EQ(eds.LiveHandles(), 0);
}

} // namespace
} // namespace sdk
} // namespace canon
