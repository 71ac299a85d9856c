#pragma once

#include <QObject>

#include <functional>

class IntelCameraSession;

// Restarts a lost sensor on the thread the restarter lives on (the GUI
// thread): up to 11 attempts, then the user is asked whether to go on. The
// splash and the question are hooks the program installs; by default there
// is no splash and the answer is No.
class IntelRestarter : public QObject
{
public:
    using SplashHook = std::function<void(bool show)>;
    // Asked with the "#OrbSensorRestartQuery" key; true for Yes.
    using QuestionHook = std::function<bool(const char* key)>;

    static constexpr int kAttempts = 11;

    explicit IntelRestarter(IntelCameraSession* session);

    // From any thread: queues SlotRestart on the restarter's thread.
    void SignalRestart();
    // The restart itself; true once the sensor streams again.
    bool SlotRestart();

    static void SetSplashHook(SplashHook hook);
    static void SetQuestionHook(QuestionHook hook);

private:
    IntelCameraSession* m_session = nullptr;
};
