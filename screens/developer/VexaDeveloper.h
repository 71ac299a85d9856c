#pragma once

#include "Sources/Mesh/Fusion/OrbFusionStatus.h"
#include "screens/developer/DeveloperFamily.h"

#include <QMetaType>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

class DeveloperCommandContext;
class DeveloperPrompts;
class OrbEyeHeadMode;
class OrbFusion;
class VexaFusionDialog;
class VexaMultiFusionDialog;
class VexaShowMeshDialog;
class QWidget;
struct ProgressPlateScope;

namespace VexaRender {
class MeshRenderResources;
}

Q_DECLARE_METATYPE(std::function<void(void*)>)

// The hidden developer console of developer mode: asks for one typed command
// at a time and runs it, and keeps what commands leave behind between runs
// (a file fusion with its listener, one worker thread). It turns its
// fusion's events into render and texturing steps on the GUI thread and
// reports through the log hub; it has no window of its own.
//
// Only the operator's typed text reaches a command: RunCommand's prompt is
// the one entry, there is no way to run a command from code.
class VexaDeveloper : public QObject
{
    Q_OBJECT
public:
    // A family of commands that lives outside this library, run with the
    // command's word; false when it does not build that word.
    using FamilyRunner = std::function<bool(const QString& word, DeveloperPrompts& prompts, QWidget* owner)>;
    // What the builder of the console adds: the runners of such families and
    // the main window's own words for its screens (matched exactly, after
    // the console's words).
    struct OutsideCommands
    {
        std::map<DeveloperFamily, FamilyRunner> families;
        std::vector<std::pair<QString, FamilyRunner>> extraWords;
    };

    // The owner (the main window, not owned) parents the commands' dialogs
    // when it is a widget. The console has no Qt parent.
    explicit VexaDeveloper(QObject* owner = nullptr, OutsideCommands outside = {});
    ~VexaDeveloper() override;

    // Each replaces the screen stored before; not owned.
    void SetFusionScreen(VexaFusionDialog* screen) { m_fusion = screen; }
    void SetMultiFusionScreen(VexaMultiFusionDialog* screen) { m_multiFusion = screen; }
    void SetShowMeshScreen(VexaShowMeshDialog* screen) { m_showMesh = screen; }
    VexaFusionDialog* GetFusionScreen() const { return m_fusion; }
    VexaMultiFusionDialog* GetMultiFusionScreen() const { return m_multiFusion; }
    VexaShowMeshDialog* GetShowMeshScreen() const { return m_showMesh; }

    // How commands ask the operator; null restores Qt's dialogs.
    void SetPrompts(std::shared_ptr<DeveloperPrompts> prompts);

    // Asks for one command ("Enter command" / "Command") and runs it. The
    // text is used as typed; text that names no command does nothing.
    void RunCommand();

    // The fusion whose events the console turns into render steps. The
    // listener moves from the fusion held before to this one, so each fusion
    // has exactly one; null drops the fusion.
    void ReplaceFileFusion(std::shared_ptr<OrbFusion> fusion);
    std::shared_ptr<OrbFusion> GetFileFusion() const { return m_fileFusion; }
    // The eye/head mode the last "eyeinit" made; null before.
    std::shared_ptr<OrbEyeHeadMode> GetEyeHeadMode() const { return m_eyeHead; }
    // Whether the console's listener exists; it exists with a file fusion only.
    bool HasFusionListener() const { return m_listener != nullptr; }
    // The mesh last handed to the mesh mode for the file fusion.
    std::shared_ptr<VexaRender::MeshRenderResources> GetShownMesh() const { return m_shownMesh; }

signals:
    void OnSignalUpdateFusionStatus(OrbFusionStatus status);
    void SignalThreadJobComplete(std::function<void(void*)> job, void* data);
    void FilteringComplete();

public slots:
    // 6 shows the untextured mesh and starts texturing, 8 shows the textured
    // one; every other code is ignored.
    void OnUpdateOrbFusionStatus(OrbFusionStatus status);
    // Runs the job with the data on the GUI thread; the job is never empty.
    void OnThreadJobComplete(std::function<void(void*)> job, void* data);

private:
    friend class DeveloperCommandContext;

    // Passes the fusion's events on as OnSignalUpdateFusionStatus, which
    // reaches the GUI thread queued.
    class OrbFusionListener : public IOrbFusionListener
    {
    public:
        explicit OrbFusionListener(VexaDeveloper* console)
            : m_console(console)
        {
        }
        void OnFusionEvent(int code) override;

    private:
        VexaDeveloper* m_console;
    };

    QWidget* OwnerWidget() const;
    DeveloperPrompts& Prompts();
    void RunTyped(const QString& typed);
    void RunFamily(DeveloperFamily family, const QString& word);
    // Waits for the previous job, then sleeps 3 s on the worker thread and
    // queues a job that logs "Thread Job Complete".
    void StartThreadJob();
    void ReplaceEyeHeadMode(std::shared_ptr<OrbEyeHeadMode> mode);
    void ShowFusionMesh();
    void ShowTexturedFusionMesh();
    std::shared_ptr<VexaRender::MeshRenderResources> LoadFileFusionMesh() const;

    QObject* m_owner = nullptr;
    std::shared_ptr<OrbFusion> m_fileFusion;
    std::shared_ptr<OrbEyeHeadMode> m_eyeHead;
    std::unique_ptr<OrbFusionListener> m_listener;
    std::thread m_worker;
    std::unique_ptr<ProgressPlateScope, void (*)(ProgressPlateScope*)> m_plateScope;
    std::shared_ptr<VexaRender::MeshRenderResources> m_shownMesh;
    std::shared_ptr<DeveloperPrompts> m_prompts;
    OutsideCommands m_outside;
    VexaFusionDialog* m_fusion = nullptr;
    VexaMultiFusionDialog* m_multiFusion = nullptr;
    VexaShowMeshDialog* m_showMesh = nullptr;
};
