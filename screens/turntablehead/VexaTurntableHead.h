#pragma once

#include "GUI/ui/turntablecut/TurntableCutForm.h"
#include "viewmodes/dialogs/IModeDialog.h"
#include "viewmodes/eyehead/OrbEyeHeadMode.h"
#include "widgets/progress/ProgressPlate.h"

#include <QColor>
#include <QTimer>

#include <functional>
#include <memory>

class RevidovuzClass;

// The turntable head scan screen of view mode 9: the live view of an Intel
// R200, depth or colour, with the camera settings panel; Start counts down
// three seconds over the view, then the eye-head mode scans by itself for the
// preset's times, builds and textures the mesh, and the screen hands the
// scan as a session to the mesh result screen (view mode 8). Leaving the
// screen ends a countdown or a run under way.
class VexaTurntableHead : public IModeDialog
{
    Q_OBJECT
public:
    static constexpr int kCountdownSeconds = 3;

    explicit VexaTurntableHead(ModeDialogInfo listeners);
    ~VexaTurntableHead() override;

    QWidget* ViewWidget() override;
    // The container is dropped; the eye-head mode is prepared one event-loop
    // turn later.
    void Open(SharedTransmittedContainer data) override;
    void Close() override;
    void Hide() override;
    void Reshow() override;
    void SetEnabledButtons(bool enabled) override;
    bool HoldsSwitch(int targetViewId) override;

    // Where each run's live fusion comes from (handed to every new
    // eye-head mode); a plain live fusion unless replaced.
    void SetFusionFactory(OrbEyeHeadMode::FusionFactory factory) { m_makeFusion = std::move(factory); }
    // Tells the mesh result mode which kind of result comes (3) before the
    // hand-over; the mode sets it.
    void SetResultKindHandler(std::function<void(int)> handler) { m_resultKindHandler = std::move(handler); }
    // Records the chosen scan type (1, a head) on the scan chooser at open.
    void SetScanTypeHandler(std::function<void(int)> handler) { m_scanTypeHandler = std::move(handler); }

    const TurntableCutForm& Form() const { return m_ui; }
    OrbEyeHeadMode* GetEyeHeadMode() const { return m_eyeHeadMode.get(); }
    int GetCountdown() const { return m_countdown; }
    const QTimer& StartTimer() const { return m_startTimer; }
    bool IsRenderWidgetEmbedded() const { return m_renderWidgetEmbedded; }

signals:
    void WindowLoaded();
    void OpenPreviousMode();

public slots:
    void OnWindowLoaded();
    void OnClickStart();
    void OnStartTimerTimeout();
    void ShowCameraSettings();
    void ShowDepth();
    void SwitchShowMesh(bool success);

protected:
    void changeEvent(QEvent* event) override;

private:
    RevidovuzClass* MainForm() const;
    void ConnectSignals();
    void EmbedRenderWidget();
    void TakeOutRenderWidget();
    bool PrepareEyeHeadMode();
    // Ends a countdown or a run under way and hides its plate.
    void StopRun();
    void ShowCountdownText(const QString& text, const QColor& colour, bool forceBackground);
    SharedTransmittedContainer MakeScanSession();

    TurntableCutForm m_ui;
    bool m_renderWidgetEmbedded = false;
    std::shared_ptr<OrbEyeHeadMode> m_eyeHeadMode;
    int m_countdown = kCountdownSeconds;
    QTimer m_startTimer;
    ProgressPlateScopePtr m_plateScope;
    bool m_runShown = false;
    // Between Open (or Reshow) and Close (or Hide).
    bool m_shown = false;
    OrbEyeHeadMode::FusionFactory m_makeFusion;
    std::function<void(int)> m_resultKindHandler;
    std::function<void(int)> m_scanTypeHandler;
};
