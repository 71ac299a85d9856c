#include "Sources/Utils/Network/Server/Core/ServerProcessing.h"

#include "tests/Sources/Utils/Languages/LogRecorder.h"

#include <QTcpSocket>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

namespace {

bool Logged(const QString& part)
{
    return !velmoratest::LogRecorder::Lines().filter(part).isEmpty();
}

// Nodes with video devices only, none of them on this machine; a rig adds
// its sockets, names and serials.
ServerProcessing::Nodes NodesWithVideoDevices()
{
    ServerProcessing::Nodes nodes;
    nodes.hasDevices = [](QTcpSocket*) { return true; };
    nodes.hasPhotoCamera = [](QTcpSocket*) { return false; };
    nodes.hasDepthDevice = [] { return false; };
    nodes.localDevice = [](const std::string&) { return -1; };
    return nodes;
}

// Two nodes told in turn to record: the first acknowledges and then ends
// (or is lost) while the server waits for the second, which never
// acknowledges. Answers come from threads of their own, as they come from
// the listener thread in the server.
struct TwoNodeRecording
{
    QTcpSocket first;
    QTcpSocket second;
    std::vector<std::thread> answers;
    std::unique_ptr<ServerProcessing> processing;

    explicit TwoNodeRecording(bool firstIsLost)
    {
        ServerProcessing::Nodes nodes = NodesWithVideoDevices();
        nodes.sockets = [this] { return std::vector<QTcpSocket*>{&first, &second}; };
        nodes.socketOfSerial = [this](const std::string& serial) { return serial == "SA" ? &first : &second; };
        nodes.name = [this](QTcpSocket* socket) { return socket == &first ? QStringLiteral("A") : QStringLiteral("B"); };
        nodes.serialsOf = [this](QTcpSocket* socket) {
            return std::vector<std::string>{socket == &first ? "SA" : "SB"};
        };
        // The first node sends its recording back when asked for it.
        const auto sender = [this](QTcpSocket* socket, NetStatus command, const std::string&, int) {
            if (command == NetStatus::VideoData && socket == &first)
                answers.emplace_back([this] { processing->OnAnswer(&first); });
        };
        processing = std::make_unique<ServerProcessing>(sender, nodes);
        processing->SetAnswerLimit(2000);
        plan.serials = {"SA", "SB"};
        plan.sendSettings = [this, firstIsLost](QTcpSocket* socket, const std::vector<std::string>&) {
            if (socket == &first) {
                answers.emplace_back([this] { processing->OnNextStep(&first); });
                return;
            }
            // The first node is done while the second one's start is awaited.
            answers.emplace_back([this, firstIsLost] {
                if (firstIsLost)
                    processing->OnSocketLost(&first);
                else
                    processing->OnRecordVideoCompleted(&first);
            });
        };
    }
    ~TwoNodeRecording()
    {
        processing->Stop();
        for (std::thread& answer : answers)
            answer.join();
    }
    ServerProcessing::RecordingPlan plan;
};

// One node whose recording ends (or who is lost) the moment it has
// acknowledged its start, in the same burst of answers, before the
// server's starting thread can take its acknowledgement.
struct InstantNodeRecording
{
    QTcpSocket node;
    std::vector<std::thread> answers;
    std::unique_ptr<ServerProcessing> processing;
    ServerProcessing::RecordingPlan plan;

    explicit InstantNodeRecording(bool lost)
    {
        ServerProcessing::Nodes nodes = NodesWithVideoDevices();
        nodes.sockets = [this] { return std::vector<QTcpSocket*>{&node}; };
        nodes.socketOfSerial = [this](const std::string&) { return &node; };
        nodes.name = [](QTcpSocket*) { return QStringLiteral("A"); };
        nodes.serialsOf = [](QTcpSocket*) { return std::vector<std::string>{"SA"}; };
        const auto sender = [this](QTcpSocket* socket, NetStatus command, const std::string&, int) {
            if (command == NetStatus::VideoData && socket == &node)
                answers.emplace_back([this] { processing->OnAnswer(&node); });
        };
        processing = std::make_unique<ServerProcessing>(sender, nodes);
        processing->SetAnswerLimit(2000);
        plan.serials = {"SA"};
        plan.sendSettings = [this, lost](QTcpSocket*, const std::vector<std::string>&) {
            answers.emplace_back([this, lost] {
                processing->OnNextStep(&node);
                if (lost)
                    processing->OnSocketLost(&node);
                else
                    processing->OnRecordVideoCompleted(&node);
            });
        };
    }
    ~InstantNodeRecording()
    {
        processing->Stop();
        for (std::thread& answer : answers)
            answer.join();
    }
};

}  // namespace

TEST(ServerProcessingRecording, AnEndRightAfterTheAcknowledgementIsCounted)
{
    // The window between the acknowledgement and the server's next step is
    // short: a few rounds make a missed end show.
    for (int round = 0; round < 20; ++round) {
        for (const bool lost : {false, true}) {
            SCOPED_TRACE(testing::Message() << (lost ? "lost" : "ended") << " in round " << round);
            velmoratest::LogRecorder::Reset();
            InstantNodeRecording rig(lost);
            ASSERT_TRUE(rig.processing->StartRecordVideo(rig.plan));
            ASSERT_TRUE(rig.processing->WaitForRecording(60000));
            const ServerProcessing::RecordingReport report = rig.processing->LastRecording();
            EXPECT_EQ(report.stations, 1);
            EXPECT_FALSE(Logged(QStringLiteral("no answer from A")));
            EXPECT_EQ(report.lost, lost ? QStringList{QStringLiteral("A")} : QStringList());
            EXPECT_EQ(report.readBack, lost ? QStringList() : QStringList{QStringLiteral("A")});
            EXPECT_EQ(report.complete, !lost);
            if (HasFailure())
                return;
        }
    }
}

TEST(ServerProcessingRecording, ANodeDoneDuringTheStartsLeavesTheNextNodesSilenceNamed)
{
    velmoratest::LogRecorder::Reset();
    for (const bool firstIsLost : {false, true}) {
        SCOPED_TRACE(firstIsLost ? "first node lost" : "first node ended its recording");
        velmoratest::LogRecorder::Reset();
        TwoNodeRecording rig(firstIsLost);
        ASSERT_TRUE(rig.processing->StartRecordVideo(rig.plan));
        ASSERT_TRUE(rig.processing->WaitForRecording(60000));

        const ServerProcessing::RecordingReport report = rig.processing->LastRecording();
        // The silent node never started: it is named for its start, and
        // only the node that did start counts as a station.
        EXPECT_TRUE(Logged(QStringLiteral("Can't send command \"StartRecordVideo\": no answer from B")));
        EXPECT_FALSE(Logged(QStringLiteral("\"StopRecordVideo\": no answer from B")));
        EXPECT_EQ(report.stations, 1);
        EXPECT_TRUE(report.lost.contains(QStringLiteral("B")));
        EXPECT_NE(std::find(report.lostSerials.begin(), report.lostSerials.end(), "SB"), report.lostSerials.end());
        EXPECT_EQ(report.readBack, firstIsLost ? QStringList() : QStringList{QStringLiteral("A")});
        EXPECT_FALSE(report.complete);
    }
}
