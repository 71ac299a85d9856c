/*
 * Checks how a GPU is chosen, how the resulting build is kept, and what the check writes to the
 * log and to the error reports. The fixture collects log lines in a global list and points the
 * report client at a loopback server. A test runs the check or GPULogger, looks at the last log
 * lines, then calls EventsThenProbe to see both the events sent and the tags the client has
 * gathered. What a real device check finds depends on the machine, so those two tests skip where
 * their condition is not met.
 */
#include "tests/support/OpenClPresence.h"
#include "Module/Filtering/Device/GpuCheck.h"
#include "Module/Filtering/private/GPULogger.h"

#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Raven/Raven.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "tests/Sources/Utils/Raven/EventLoopWait.h"
#include "tests/Sources/Utils/Raven/SentryLoopback.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkProxy>
#include <QStringList>

#include <gtest/gtest.h>

using namespace vexafilter;
using velmoratest::LoopbackHttpServer;
using velmoratest::WaitUntil;

namespace {

// The log listener is a plain function without a user pointer, so it has nowhere but a global to
// put its lines.
QStringList g_logLines;

void RecordLogLine(const QString& text, bool)
{
    g_logLines.append(text);
}

// The process-wide error-report client posting to a loopback server; each
// test case runs in a process of its own, so the tags start empty.
class GpuCheckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Keeps requests to the loopback server from being sent through a proxy set up on the
        // machine.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        ASSERT_TRUE(LoadBuiltInDefaults());
        ASSERT_TRUE(server.Start());
        // The server must be running by now, because the client's target address is made from it.
        ASSERT_TRUE(Raven::Instance()->Initialize(velmoratest::LoopbackDsn(server)));
        LogHub::AddLogListener(&RecordLogLine);
    }

    // Every event the server stored so far, then a last probe event whose
    // tags are the client's tags. Events travel on connections of their own
    // and may arrive in any order, so the probe is put last here once every
    // earlier post has finished.
    std::vector<QJsonObject> EventsThenProbe()
    {
        Raven::SendEvent(1, QStringLiteral("probe"), QStringLiteral("probe"));
        const auto isProbe = [](const QJsonObject& event) { return event["message"] == "probe"; };
        EXPECT_TRUE(WaitUntil([&] {
            bool probeArrived = false;
            for (const auto& request : server.Requests())
                probeArrived = probeArrived || isProbe(QJsonDocument::fromJson(request.body).object());
            // Both conditions are needed: the probe can overtake an earlier event, and that event
            // would be missed if the wait ended at the probe's arrival.
            return probeArrived && Raven::Instance()->PendingCount() == 0;
        }));
        std::vector<QJsonObject> events;
        QJsonObject probe;
        for (const auto& request : server.Requests()) {
            const QJsonObject event = QJsonDocument::fromJson(request.body).object();
            if (isProbe(event))
                probe = event;
            else
                events.push_back(event);
        }
        // The probe is the last element, so the size is the number of real events plus one. When
        // the check sent nothing, events[0] is the probe itself.
        events.push_back(probe);
        return events;
    }

    static QJsonObject Tags(const QJsonObject& event) { return event["tags"].toObject(); }

    LoopbackHttpServer server;
};

// Driver and vendor are derived from the name: "g1" gives "d-g1" and "v-g1", so a tag filled from
// the wrong member shows at once. The name goes in unescaped and must not contain quotes or
// backslashes.
std::string GpuJson(const char* name, std::uint64_t memory)
{
    return std::string("{\"deviceName\": \"") + name + "\", \"driverVersion\": \"d-" + name +
           "\", \"memorySize\": " + std::to_string(memory) + ", \"vendorName\": \"v-" + name + "\"}";
}

} // namespace

TEST(GpuCheck, PreferredAdapterToVendorId)
{
    // Everything outside 1 to 3, negative numbers included, maps to 0, the value the device
    // functions take as no preference.
    const std::pair<int, std::uint32_t> cases[] = {{1, 0x10DE}, {2, 0x1002}, {3, 0x8086},
                                                   {0, 0},      {4, 0},      {-1, 0}};
    for (const auto& [preference, vendor] : cases)
        EXPECT_EQ(VendorIdForPreference(preference), vendor) << preference;
}

TEST(GpuCheck, TheSlotIsEmptyUntilABuildIsStored)
{
    BinaryBuildResult out;
    // A marker that shows a failed copy leaves the caller's object as it was.
    out.log = "untouched";
    EXPECT_FALSE(CopySelectedBuild(out));
    EXPECT_EQ(out.log, "untouched");

    // A slot of the test's own, so storing here does not touch the one that CopySelectedBuild
    // reads when given no slot.
    SelectedBuildSlot slot;
    BinaryBuildResult stored;
    stored.status = 0;
    stored.log = "log";
    stored.binary = {1, 2, 3};
    stored.localWorkSize = {8, 4};
    StoreSelectedBuild(slot, stored);
    ASSERT_TRUE(CopySelectedBuild(slot, out));
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.log, "log");
    EXPECT_EQ(out.binary, (std::vector<unsigned char>{1, 2, 3}));
    EXPECT_EQ(out.localWorkSize, (LocalWorkSize{8, 4}));
}

TEST(GpuInformationParse, MissingMembersReadUnknownAndBrokenTextsStayNeutral)
{
    // The last text is valid JSON but an array, and gets the same neutral result as text that does
    // not parse.
    for (const std::string text : {"", "not json", "[1, 2]"}) {
        const GpuInformation neutral = ParseGpuInformation(text);
        EXPECT_TRUE(neutral.available.isEmpty());
        EXPECT_EQ(neutral.selected.deviceName, "Unknown");
        EXPECT_EQ(neutral.selected.memorySize, "Unknown");
    }
    const GpuInformation info = ParseGpuInformation(
        R"({"availableGpuDevices": [{"deviceName": 5}, {"deviceName": "A", "memorySize": 8589934592}]})");
    ASSERT_EQ(info.available.size(), 2);
    EXPECT_EQ(info.available[0].deviceName, "Unknown");
    // Once the text parses as an object, a missing size reads as "0"; only an unusable text gives
    // "Unknown". A name that is not a string counts as missing.
    EXPECT_EQ(info.available[0].memorySize, "0");
    EXPECT_EQ(info.available[1].deviceName, "A");
    // 8589934592 is 2 to the power of 33, so a size squeezed through 32 bits would come out as 0.
    EXPECT_EQ(info.available[1].memorySize, "8589934592");
    EXPECT_EQ(info.selected.vendorName, "Unknown") << "a missing selected device reads as an empty object";
    EXPECT_EQ(info.selected.memorySize, "0");
}

TEST_F(GpuCheckTest, ACpuOpenCLStandsInWhenAllowed)
{
    if (EnumerateGpuDevices(0).empty())
        VELMORA_SKIP_WITHOUT_OPENCL("no OpenCL device");
    ASSERT_TRUE(SelectOpenCLDeviceByVendor(0));

    ASSERT_GE(g_logLines.size(), 5);
    // Only the last five lines are compared, since other lines may have been logged before them.
    const QStringList lines = g_logLines.mid(g_logLines.size() - 5);
    EXPECT_EQ(lines[0], "OpenCL Build Status: 0");
    EXPECT_EQ(lines[1], "OpenCL System info:");
    EXPECT_TRUE(lines[2].contains("\"selectedDevice\"")) << lines[2].toStdString();
    EXPECT_EQ(lines[3], "OpenCL Building log: ");
    EXPECT_TRUE(lines[4].startsWith("OpenCL binary creation log:\n\nBuilding kernel using device: \n"));

    BinaryBuildResult kept;
    ASSERT_TRUE(CopySelectedBuild(kept));
    EXPECT_EQ(kept.status, 0);
    EXPECT_FALSE(kept.binary.empty());
    EXPECT_TRUE(kept.device());

    const std::vector<QJsonObject> events = EventsThenProbe();
    ASSERT_EQ(events.size(), 1u) << "a successful check sends nothing";
    const QJsonObject tags = Tags(events[0]);
    const std::string deviceName = kept.device.getInfo<CL_DEVICE_NAME>();
    // Comparing with c_str() stops at the first NUL, so a terminator that OpenCL counted into the
    // string does not make the names differ.
    EXPECT_EQ(tags["SELECTED_CL_DEVICE_NAME"].toString().toStdString(), deviceName.c_str());
    // With no preferred vendor the selected device is the first of the default order, so it is
    // also GPU0.
    EXPECT_EQ(tags["GPU0_CL_DEVICE_NAME"].toString().toStdString(), deviceName.c_str());
    EXPECT_FALSE(tags["GPU0_CL_DEVICE_VENDOR"].toString().isEmpty());
    EXPECT_FALSE(tags["GPU0_CL_DRIVER_VERSION"].toString().isEmpty());
    EXPECT_EQ(tags["SEL_CL_DEVICE_GLOBAL_MEM_SIZE"].toString(),
              QString::number(kept.device.getInfo<CL_DEVICE_GLOBAL_MEM_SIZE>()));
}

TEST_F(GpuCheckTest, WithoutAnyUsableDeviceTheCheckFailsAndReports)
{
    // Must be off before the devices are listed, or a CPU device could stand in and the check
    // would not fail.
    Settings::General().AllowCpuOpenCL = false;
    if (!EnumerateGpuDevices(0).empty())
        GTEST_SKIP() << "this machine has an OpenCL GPU";
    EXPECT_FALSE(SelectOpenCLDeviceByVendor(3));

    ASSERT_GE(g_logLines.size(), 5);
    const QStringList lines = g_logLines.mid(g_logLines.size() - 5);
    const QString buildLog = "OpenCL binary creation log:\n\nError. No devices\n";
    // The report has no "selectedDevice" member when nothing was chosen, only the empty list.
    EXPECT_EQ(lines, (QStringList{"OpenCL Build Status: 2", "OpenCL System info:",
                                  "{\n  \"availableGpuDevices\": []\n}", "OpenCL Building log: ", buildLog}));

    BinaryBuildResult kept;
    EXPECT_FALSE(CopySelectedBuild(kept)) << "nothing is kept";

    const std::vector<QJsonObject> events = EventsThenProbe();
    // The failure event and the probe, in that order.
    ASSERT_EQ(events.size(), 2u);
    const QJsonObject& failure = events[0];
    EXPECT_EQ(failure["message"].toString(), "OpenCL Build Failed");
    EXPECT_EQ(failure["level"].toString(), "error");
    // Only the start is compared; whatever follows "at" is left open.
    EXPECT_TRUE(failure["culprit"].toString().startsWith(
        "Module/Filtering/private/GPULogger in GPULogger::LogGPUInformation at "))
        << failure["culprit"].toString().toStdString();
    EXPECT_EQ(failure["extra"].toObject(), (QJsonObject{{"OpenCLBuildLog", buildLog}}));
    // The report names no selected device, so the tags take the parser's values for an empty
    // object: "Unknown" for texts and "0" for the size.
    const QJsonObject expectedTags{{"SELECTED_CL_DEVICE_VENDOR", "Unknown"},
                                   {"SELECTED_CL_DEVICE_NAME", "Unknown"},
                                   {"SELECTED_CL_DRIVER_VERSION", "Unknown"},
                                   {"SEL_CL_DEVICE_GLOBAL_MEM_SIZE", "0"}};
    for (auto tag = expectedTags.begin(); tag != expectedTags.end(); ++tag)
        EXPECT_EQ(Tags(failure)[tag.key()], tag.value()) << tag.key().toStdString();
    // An empty device list must not leave any numbered GPU tags behind.
    for (const QString& key : Tags(failure).keys())
        EXPECT_FALSE(key.startsWith("GPU")) << key.toStdString();
}

TEST_F(GpuCheckTest, TagsNameEveryGpuAndDropKeysPastThirtyCharacters)
{
    std::string devices;
    // Eleven devices bring the index to two digits. GPU9_CL_DEVICE_GLOBAL_MEM_SIZE has exactly 30
    // characters and is kept, while the same key for GPU10 has 31 and is dropped.
    for (int i = 0; i < 11; ++i)
        devices += (i ? ", " : "") + GpuJson(("g" + std::to_string(i)).c_str(), 8589934592ull + i);
    BinaryBuildResult result;
    result.status = 0;
    result.report = "{\"availableGpuDevices\": [" + devices + "], \"selectedDevice\": " + GpuJson("g1", 42) + "}";
    // Called directly with a made-up report, so the tags can be checked on a machine without any
    // GPU.
    GPULogger::LogGPUInformation(result);

    const std::vector<QJsonObject> events = EventsThenProbe();
    ASSERT_EQ(events.size(), 1u);
    const QJsonObject tags = Tags(events[0]);
    EXPECT_EQ(tags["GPU0_CL_DEVICE_GLOBAL_MEM_SIZE"].toString(), "8589934592");
    EXPECT_EQ(tags["GPU9_CL_DEVICE_GLOBAL_MEM_SIZE"].toString(), "8589934601");
    EXPECT_EQ(tags["GPU10_CL_DEVICE_NAME"].toString(), "g10");
    EXPECT_EQ(tags["GPU10_CL_DEVICE_VENDOR"].toString(), "v-g10");
    EXPECT_EQ(tags["GPU10_CL_DRIVER_VERSION"].toString(), "d-g10");
    EXPECT_FALSE(tags.contains("GPU10_CL_DEVICE_GLOBAL_MEM_SIZE")) << "its key has 31 characters";
    EXPECT_EQ(tags["SELECTED_CL_DEVICE_NAME"].toString(), "g1");
    // The prefix is SEL_ here: with SELECTED_ the key would have 34 characters and pass the limit,
    // with SEL_ it has 29.
    EXPECT_EQ(tags["SEL_CL_DEVICE_GLOBAL_MEM_SIZE"].toString(), "42");
}
