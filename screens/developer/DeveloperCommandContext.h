#pragma once

#include <memory>

class DeveloperPrompts;
class OrbEyeHeadMode;
class OrbFusion;
class QObject;
class QWidget;
class VexaDeveloper;
class VexaShowMeshDialog;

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

    // The object the console was built with (the main window in the
    // program), whether a widget or not.
    QObject* OwnerObject() const;
    // The console's eye/head mode: replacing it releases the one held
    // before and hooks the new one's completion to the console's log.
    const std::shared_ptr<OrbEyeHeadMode>& EyeHeadMode() const;
    void ReplaceEyeHeadMode(std::shared_ptr<OrbEyeHeadMode> mode) const;
    // The console's file fusion, replaced with its one listener.
    const std::shared_ptr<OrbFusion>& FileFusion() const;
    void ReplaceFileFusion(std::shared_ptr<OrbFusion> fusion) const;
    // The mesh result screen as its mode last told the console; null before.
    VexaShowMeshDialog* ShowMeshScreen() const;

private:
    VexaDeveloper& m_console;
};
