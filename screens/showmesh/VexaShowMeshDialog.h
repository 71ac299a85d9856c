#pragma once

#include "GUI/ui/showmesh/VexaShowMeshForm.h"
#include "viewmodes/dialogs/IModeSession.h"

#include <QString>

#include <memory>
#include <vector>

class IBehaviorShowMesh;
class IBehaviorShowMeshDataProcessing;
class QEvent;

namespace vexathread {
class TaskRunner;
}

// The mesh result screen: a fresh scan, a multi-device capture or an
// imported model, or such a session reopened. A thin shell: every open
// composes a new behaviour for the view-mode id (and, for a fresh scan, the
// result kind the scan screen told), and every button of the main window's
// mesh tool bar forwards to it. Without a behaviour the page shows with the
// tool bar disabled and every forward does nothing. GUI thread, but for the
// 3D-print preparation, which runs on the screen's worker with the controls
// disabled until it reports.
class VexaShowMeshDialog : public IModeSession
{
    Q_OBJECT
public:
    explicit VexaShowMeshDialog(ModeDialogInfo listeners);
    // The worker and the behaviour go first, then the form.
    ~VexaShowMeshDialog() override;

    QWidget* ViewWidget() override;
    void Open(SharedTransmittedContainer data) override;
    void Close() override;
    void Reshow() override;
    void Hide() override;
    void OnResize() override;
    void SetEnabledButtons(bool enabled) override;
    void OnOpen() override;
    void OnAfterOpen() override;
    void OnBeforeClose() override;
    void OpenSession(int viewId, SharedTransmittedContainer data) override;
    void CloseSession() override;
    std::shared_ptr<ISessionHandler> Session() const override;
    // A session container replaces the handler; any other container is
    // released and the handler stays.
    void SetSession(SharedTransmittedContainer data) override;
    // "#OrbSaveQuestion": 0 yes, 1 no, 2 otherwise.
    int AskSave() override;

    // What kind of result the next open presents (-1 until told): 2 hand-
    // held, 0 turntable, 3 head, 1 multi-device, 4 imported model.
    void SetResultKind(int kind) { m_resultKind = kind; }
    int GetResultKind() const { return m_resultKind; }

    // The main window's model upload: the behaviour's cloud upload of the
    // result; nothing without a behaviour.
    void UploadModel(const QString& name);
    // The current behaviour's data-processing part; null without one.
    IBehaviorShowMeshDataProcessing* GetDataProcessing() const;
    IBehaviorShowMesh* GetBehaviour() const { return m_behaviour.get(); }
    const VexaShowMeshForm& Form() const { return *m_ui; }
    // True while a 3D-print preparation runs.
    bool IsPreparingPrint() const { return m_preparingPrint; }
    // Blocks until a running 3D-print preparation has reported.
    void WaitForPrintPreparation();

public slots:
    void OnCheckEnableLightBtn();
    void OnCheckShowWireframe();
    void OnCheckEnableMeasurements();
    void OnClickTexture();
    void OnClickSurface();
    void OnClickResetView();
    void OnClickRestore();
    void OnClickExportModel();
    void OnClickOptions();
    void OnClickExportToVive();
    void OnClickBack();
    void OnClickStopProcessing();
    void OnClick3DPrint();
    void CheckForSavedModelWhenExit() override;
    // The logo beside the share row; the view part asks for it when it lays
    // the screen out.
    void UpdateLogo();

protected:
    void changeEvent(QEvent* event) override;

private:
    void ConnectMainWindowButtons();
    void SetToolBarEnabled(bool enabled);
    bool PrepareFor3DPrint(IBehaviorShowMesh* behaviour);
    void On3DPrintPrepared(bool prepared, int generation);
    void EndPrintPreparation();
    void DropBehaviour();

    std::shared_ptr<VexaShowMeshForm> m_ui;
    std::shared_ptr<ISessionHandler> m_session;
    std::unique_ptr<IBehaviorShowMesh> m_behaviour;
    std::unique_ptr<vexathread::TaskRunner> m_printRunner;
    bool m_preparingPrint = false;
    int m_printGeneration = 0;
    bool m_sessionOpen = false;
    int m_resultKind = -1;
    std::vector<QMetaObject::Connection> m_openConnections;
};
