#pragma once

#include "Sources/Mesh/Fusion/OrbFusionStatus.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class IRecDevice;
class OrbLiveFusion;
class Preset;
struct TexturedMeshJsonBin;

// The unattended head scan with an Intel R200 on a turntable: checks the
// camera, shows its live image, fuses for the times of the fusion preset
// "Turntable"/"EyeHead"/"R200", then has the fusion build and texture the
// mesh and shows it, plain and then textured, in the render widget.
// OnReconstructionComplete ends every run that reaches mesh creation: true
// with the textured mesh on screen, false when meshing or texturing failed.
// GUI thread; fusion events from workers arrive through OnUpdateStatus.
class OrbEyeHeadMode : public QObject
{
    Q_OBJECT

public:
    // Makes each new live fusion; the default makes a plain OrbLiveFusion.
    using FusionFactory = std::function<std::shared_ptr<OrbLiveFusion>()>;

    explicit OrbEyeHeadMode(FusionFactory makeFusion = FusionFactory());
    ~OrbEyeHeadMode() override;
    OrbEyeHeadMode(const OrbEyeHeadMode&) = delete;
    OrbEyeHeadMode& operator=(const OrbEyeHeadMode&) = delete;

    // Takes the selected depth device (kept whatever the answer). Ready only
    // for a live Intel R200, whose colour mode 1 is then switched on.
    bool OnReady();
    // The device's live image in the render widget (render mode 1).
    void ShowSensorView();
    // Depth (true) or colour image in the sensor view.
    void SetRenderView(bool depth);
    bool GetRenderView() const;
    // A new live fusion shown in the render widget (render mode 8), then
    // the turntable timers.
    void StartFusion();
    std::weak_ptr<OrbLiveFusion> GetFusion() const { return m_fusion; }
    // Ends the run where it stands: the timers stop, the fusion stops
    // capturing and is let go, and no event of it is acted on any more (no
    // mesh, no OnReconstructionComplete). StartFusion begins a new run.
    void Stop();
    // On the fusion's workers; nothing without a fusion.
    void CreateMesh();
    void StartTexturing();
    // The fusion's textured export; null without a fusion.
    std::unique_ptr<TexturedMeshJsonBin> ExportTexturedMesh(const QString& name, bool compress, int atlasSize,
                                                            bool atlasMode);

    // The preset the mode was built with; null when the settings lack it.
    std::shared_ptr<const Preset> GetPreset() const { return m_preset; }
    bool IsStartTimerActive() const { return m_startTimer.isActive(); }
    bool IsStopTimerActive() const { return m_stopTimer.isActive(); }

signals:
    void OnUpdateStatus(OrbFusionStatus status);
    void OnReconstructionComplete(bool success);

public slots:
    void HandleUpdateStatus(OrbFusionStatus status);
    void OnTimerTurntableStart();
    void OnTimerTurntableStop();

private:
    class OrbFusionListener;

    void StartLiveFusion();
    void ShowMeshView(bool textured);

    std::weak_ptr<IRecDevice> m_device;
    std::shared_ptr<OrbLiveFusion> m_fusion;
    std::unique_ptr<OrbFusionListener> m_listener;
    std::shared_ptr<Preset> m_preset;
    QTimer m_startTimer;
    QTimer m_stopTimer;
    FusionFactory m_makeFusion;
    bool m_stopped = false;
};
