#include "Sources/Device/RealSense/Session/IntelRestarter.h"

#include "Sources/Device/RealSense/Session/IntelCameraSession.h"

#include <QMetaObject>

#include <mutex>

namespace {

std::mutex g_hooksMutex;
IntelRestarter::SplashHook g_splash;
IntelRestarter::QuestionHook g_question;

void Splash(bool show)
{
    IntelRestarter::SplashHook hook;
    {
        std::lock_guard<std::mutex> lock(g_hooksMutex);
        hook = g_splash;
    }
    if (hook)
        hook(show);
}

bool Ask()
{
    IntelRestarter::QuestionHook hook;
    {
        std::lock_guard<std::mutex> lock(g_hooksMutex);
        hook = g_question;
    }
    return hook && hook("#OrbSensorRestartQuery");
}

} // namespace

IntelRestarter::IntelRestarter(IntelCameraSession* session)
    : m_session(session)
{
}

void IntelRestarter::SetSplashHook(SplashHook hook)
{
    std::lock_guard<std::mutex> lock(g_hooksMutex);
    g_splash = std::move(hook);
}

void IntelRestarter::SetQuestionHook(QuestionHook hook)
{
    std::lock_guard<std::mutex> lock(g_hooksMutex);
    g_question = std::move(hook);
}

void IntelRestarter::SignalRestart()
{
    QMetaObject::invokeMethod(this, [this] { SlotRestart(); }, Qt::QueuedConnection);
}

bool IntelRestarter::SlotRestart()
{
    Splash(true);
    while (true) {
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            m_session->SetStreamingFlag(true);
            m_session->StopStreaming();
            if (m_session->ResumeStreaming()) {
                m_session->SetRestartPending(false);
                Splash(false);
                return true;
            }
        }
        Splash(false);
        if (!Ask())
            return false; // restart stays pending: the sensor thread takes no step
        Splash(true);
    }
}
