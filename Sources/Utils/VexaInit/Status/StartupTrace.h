#pragma once

// Writes "->> VexaInitializer | <step>" when made and "<<- VexaInitializer |
// <step>" when it goes, so the closing line is written on every return path.
class StartupTrace
{
public:
    explicit StartupTrace(const char* step);
    ~StartupTrace();
    StartupTrace(const StartupTrace&) = delete;
    StartupTrace& operator=(const StartupTrace&) = delete;

    static void Enter(const char* step);
    static void Leave(const char* step);

private:
    const char* m_step;
};
