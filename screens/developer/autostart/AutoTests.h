#pragma once

#include <memory>

class ClientTest;
class MultiFusionTest;
class RevidovuzClass;
class ServerTest;
class VexaTimeTest;
class VideoRecordingTest;

// The main window's self tests: each test is made on first use with the
// main-window buttons it clicks; the runner lives with the holder. Nothing
// in the program starts a test by itself.
class AutoTests
{
public:
    static constexpr int kClientScenarioMs = 30000;
    static constexpr int kServerScenarioMs = 300000;
    static constexpr int kFusionScenarioMs = 7200000;

    // Null form: no holder.
    static std::unique_ptr<AutoTests> Create(RevidovuzClass* form);
    ~AutoTests();

    // Drops the runner and the tests (stopping them); harmless twice.
    void Destroy();

    void RunClientScenario();
    void RunServerScenario();
    void StartClientTest();
    void StartServerTest();
    void StartMultiFusionTest();
    void StartShortMultiFusionTest();
    void StartVideoRecordingTest();
    void StopClientTest();
    void StopServerTest();
    void StopMultiFusionTest();

    RevidovuzClass* Form() const { return m_form; }
    VexaTimeTest* TimeTest() const { return m_timeTest.get(); }
    // Empty until first used.
    std::shared_ptr<ClientTest> GetClientTest() const { return m_clientTest; }
    std::shared_ptr<ServerTest> GetServerTest() const { return m_serverTest; }
    std::shared_ptr<MultiFusionTest> GetMultiFusionTest() const { return m_multiFusionTest; }
    std::shared_ptr<VideoRecordingTest> GetVideoRecordingTest() const { return m_videoRecordingTest; }

private:
    explicit AutoTests(RevidovuzClass* form);

    ClientTest& Client();
    ServerTest& Server();
    MultiFusionTest& MultiFusion();
    VideoRecordingTest& VideoRecording();

    RevidovuzClass* m_form;
    std::shared_ptr<ServerTest> m_serverTest;
    std::shared_ptr<ClientTest> m_clientTest;
    std::shared_ptr<MultiFusionTest> m_multiFusionTest;
    std::shared_ptr<VideoRecordingTest> m_videoRecordingTest;
    std::unique_ptr<VexaTimeTest> m_timeTest;
};
