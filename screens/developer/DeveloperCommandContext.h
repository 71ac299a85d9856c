#pragma once

class DeveloperPrompts;
class QWidget;
class VexaDeveloper;

// What a family of console commands may use of the console while one command
// runs.
class DeveloperCommandContext
{
public:
    explicit DeveloperCommandContext(VexaDeveloper& console)
        : m_console(console)
    {
    }

    // The owner of the commands' dialogs: the console's owner when it is a
    // widget, else none.
    QWidget* Owner() const;
    DeveloperPrompts& Prompts() const;
    // The console's one worker thread: waits for the previous job first.
    void StartThreadJob() const;

private:
    VexaDeveloper& m_console;
};
