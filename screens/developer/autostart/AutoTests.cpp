#include "screens/developer/autostart/AutoTests.h"

#include "GUI/ui/RevidovuzClass.h"
#include "screens/developer/autostart/MultiFusionTest.h"
#include "screens/developer/autostart/NetworkTests.h"
#include "screens/developer/autostart/VexaTimeTest.h"
#include "screens/developer/autostart/VideoRecordingTest.h"

#include <QToolButton>

std::unique_ptr<AutoTests> AutoTests::Create(RevidovuzClass* form)
{
    if (!form)
        return nullptr;
    return std::unique_ptr<AutoTests>(new AutoTests(form));
}

AutoTests::AutoTests(RevidovuzClass* form)
    : m_form(form)
    , m_timeTest(std::make_unique<VexaTimeTest>())
{
}

AutoTests::~AutoTests()
{
    Destroy();
}

void AutoTests::Destroy()
{
    m_timeTest.reset();
    m_serverTest.reset();
    m_clientTest.reset();
    m_multiFusionTest.reset();
    m_videoRecordingTest.reset();
}

ClientTest& AutoTests::Client()
{
    if (!m_clientTest)
        m_clientTest = std::make_shared<ClientTest>(m_form->btnStartClient);
    return *m_clientTest;
}

ServerTest& AutoTests::Server()
{
    if (!m_serverTest)
        m_serverTest = std::make_shared<ServerTest>(m_form->btnStartServer);
    return *m_serverTest;
}

MultiFusionTest& AutoTests::MultiFusion()
{
    if (!m_multiFusionTest)
        m_multiFusionTest = std::make_shared<MultiFusionTest>(m_form->btnStartServer, m_form->btnFusion,
                                                              m_form->btnStartMF, m_form->btnBackSM);
    return *m_multiFusionTest;
}

VideoRecordingTest& AutoTests::VideoRecording()
{
    if (!m_videoRecordingTest)
        m_videoRecordingTest = std::make_shared<VideoRecordingTest>(
            m_form->btn3dView, m_form->btnStartVideo, m_form->btnStopVideo, m_form->btnBackFromVideoPlayer,
            m_form->btnBack);
    return *m_videoRecordingTest;
}

void AutoTests::RunClientScenario()
{
    if (!m_timeTest)
        return;
    Client();
    m_timeTest->AddTest(m_clientTest, kClientScenarioMs, 1);
    m_timeTest->Start();
}

void AutoTests::RunServerScenario()
{
    if (!m_timeTest)
        return;
    Server();
    MultiFusion();
    m_timeTest->AddTest(m_serverTest, kServerScenarioMs, 1);
    m_timeTest->AddTest(m_multiFusionTest, kFusionScenarioMs, 1);
    m_timeTest->Start();
}

void AutoTests::StartClientTest()
{
    Client().Start(1);
}

void AutoTests::StartServerTest()
{
    Server().Start(1);
}

void AutoTests::StartMultiFusionTest()
{
    MultiFusion().Start(1);
}

void AutoTests::StartShortMultiFusionTest()
{
    MultiFusion().StartShort(1);
}

void AutoTests::StartVideoRecordingTest()
{
    VideoRecording().Start(1);
}

void AutoTests::StopClientTest()
{
    if (m_clientTest)
        m_clientTest->Stop();
}

void AutoTests::StopServerTest()
{
    if (m_serverTest)
        m_serverTest->Stop();
}

void AutoTests::StopMultiFusionTest()
{
    if (m_multiFusionTest)
        m_multiFusionTest->Stop();
}
