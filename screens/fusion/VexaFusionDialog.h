#pragma once

#include "GUI/ui/scan/ScanForm.h"
#include "Sources/Mesh/Fusion/OrbFusionStatus.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "screens/fusion/guidance/ScanGuidance.h"
#include "turntable/cylinder/CylinderSetup.h"
#include "viewmodes/dialogs/IModeDialog.h"
#include "widgets/progress/ProgressPlate.h"

#include <QElapsedTimer>
#include <QGraphicsView>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class IRecDevice;
class OrbFaceProcessor;
class OrbLiveFusion;
class QGraphicsScene;
class QShortcut;
class RecScene;
class RevidovuzClass;
class SectorGrabber;
class ScanSettings;
namespace VexaRender {
struct TaskUserData;
}

// The depth-fusion scan screen of view modes 1 (hand-held, "Free" presets)
// and 2 (turntable, "Turntable" presets): the live sensor picture, the
// preset of the chosen scan and camera model, the fusion tool bar of each
// phase, one scan run with its guidance, the turntable set-up, and the
// hand-over of the finished scan to the mesh result mode.
class VexaFusionDialog : public IModeDialog
{
    Q_OBJECT
public:
    enum ScanKind { kHandHeld = 1, kTurntable = 2 };
    enum ScanPhase
    {
        kReady = 0,
        kScanning = 1,
        kResult = 2,
        kCountdown = 3,
        kAreaSelection = 4,
        kTurntableSetup = 5,
        kDiameterSetup = 6,
    };
    // The shortcuts of a hand-held scan, in creation order; a turntable
    // scan has the first two.
    enum ShortcutIndex { kShortcutStart, kShortcutReset, kShortcutEnd, kShortcutPause, kShortcutGrabTexture };

    explicit VexaFusionDialog(ModeDialogInfo listeners);
    ~VexaFusionDialog() override;

    QWidget* ViewWidget() override;
    // The container is dropped: opening goes through OpenScan.
    void Open(SharedTransmittedContainer data) override;
    void Close() override;
    void Reshow() override;
    void Hide() override;
    void OnResize() override;
    void SetEnabledButtons(bool enabled) override;
    bool HoldsSwitch(int targetViewId) override;
    // The switch lays out the tool bars of the mode it opens after the
    // screen has opened: the ready phase lays its bars out again.
    void OnAfterOpen() override;

    // Opens a scan: kind 1 with the scan chooser's preset name, 2 with the
    // turntable chooser's. The container is dropped.
    void OpenScan(int kind, const QString& typeName, SharedTransmittedContainer data);
    // The fusion mode's wish for a turntable calibration, given before the
    // turntable opening.
    void SetCalibrationRequest(bool requested) { m_needsTurntableCalibration = requested; }
    bool GetCalibrationRequest() const { return m_needsTurntableCalibration; }

    int GetScanKind() const { return m_scanKind; }
    QString GetScanTypeName() const { return m_presetName; }
    int GetScanPhase() const { return m_phase; }
    const ScanForm& Form() const { return m_ui; }
    std::shared_ptr<Preset> GetPreset() const { return m_preset; }
    std::shared_ptr<OrbLiveFusion> GetFusion() const { return m_fusion; }
    std::shared_ptr<RecScene> GetScene() const { return m_scene; }
    const std::vector<QShortcut*>& Shortcuts() const { return m_shortcuts; }
    const CylinderSetup& Cylinder() const { return m_cylinder; }
    CylinderSetup& Cylinder() { return m_cylinder; }
    const QTimer& RunTimer() const { return m_runTimer; }
    const QTimer& CountdownTimer() const { return m_countdownTimer; }
    int GetCountdown() const { return m_countdown; }
    bool IsRenderWidgetEmbedded() const { return m_renderWidgetEmbedded; }
    bool IsInactive() const { return m_inactive; }
    bool AreEventsMuted() const { return m_eventsMuted; }
    bool IsTrackingLost() const { return m_trackingLost; }
    bool IsTurntableSearchActive() const { return m_turntableSearchActive; }
    bool IsExternalCameraCalibrated() const { return m_externalCameraCalibrated; }
    const fusionguidance::TurntableGuidance& TurntableGuidanceState() const { return m_guidance; }
    // The last texts the screen put up (the overlay hint untranslated).
    QString GetHintText() const { return m_hintText; }
    QString GetOverlayHint() const { return m_overlayHint; }
    QString GetCornerText() const { return m_cornerText; }
    QGraphicsView* ProgressView() const { return m_graphicsView; }
    QGraphicsScene* ProgressScene() const { return m_graphicsScene; }
    bool HasArrowTask() const { return m_arrowTask != nullptr; }

    // Developer console.
    void StopScanningFromConsole();
    void SetShotTime();
    void SaveFusionFile();

    // Where each run's live fusion comes from; a plain live fusion unless
    // replaced.
    using FusionFactory = std::function<std::shared_ptr<OrbLiveFusion>()>;
    void SetFusionFactory(FusionFactory factory) { m_makeFusion = std::move(factory); }

    // Tells the mesh result mode which kind of result comes (2 hand-held,
    // 0 turntable) before the hand-over; the fusion mode sets it.
    void SetResultKindHandler(std::function<void(int)> handler) { m_resultKindHandler = std::move(handler); }

    // The turntable's diameter in metres from the sensor's calibration entry;
    // 0.25 without a device or an entry.
    float GetTurntableDiameter() const;

signals:
    void OnSignalUpdateFusionStatus(OrbFusionStatus status);
    void ClickCameraSettings();
    void ClickSettings(bool isChecked);
    void EnabledButtons(bool enabled);
    void SignalOrderPrinting();
    void ModelIsReady();

public slots:
    void ShowMainMenu();
    void ShowMeshMenu();
    void OnClickExitBtn();
    void OnClickSetupFreeModeButton();
    void OnClickShoes();
    void OnClickHighres();
    void OnClickToys();
    void OnClickOther();
    void OnClickResetObjectsParams();
    void OnClickScrollHeight(int value);
    void OnClickSettings();
    void OnClickSettings(bool isChecked);
    bool OnClickDepth();
    void DevTest();
    void SetSensorMode(bool enableDepth);

    // The run.
    void OnClickStartButton();
    void UpdateStartTimer();
    void OnClickPauseButton();
    void OnClickPauseIntegration();
    void ChangePauseIntegration();
    void OnClickResetButton();
    void OnClickStopButton();
    void OnClickMakeShotButton();
    void OnUpdateOrbFusionStatus(OrbFusionStatus status);

    // The guidance.
    void UpdateTimer();
    // The render task of a hand-held scan: the two arrows from the fusion's
    // camera to the grabber's next target.
    void UpdateGuidanceArrows();

    // The turntable set-up.
    void OnClickCalibrateButton();
    void OnClickResetCalibrationButton();
    void OnClickCancelCalibrationButton();
    void OnClickSaveCalibrationButton();
    void OnClickManual();
    void OnClickScrollDiameter(int value);

protected:
    void changeEvent(QEvent* event) override;

private:
    class OrbFusionDialogListener;

    RevidovuzClass* MainForm() const;
    void ConnectSignals();
    void SetNodeVisible(int index, bool visible) const;
    void SetPhase(int phase) { m_phase = phase; }
    void ClearOverlay() const;
    void ProcessEvents() const;
    // Phase, overlay cleared, ready bars, events and resize: the common way
    // back to the ready phase.
    void EnterReady();

    // The screen.
    void OpenFreeScan(const QString& presetName);
    void OpenTurntableScan(const QString& presetName);
    void LoadPreset(const QString& presetName);
    void PrepareDevices();
    void CreateShortcuts();
    void DeleteShortcuts();
    void EmbedRenderWidget();
    void TakeOutRenderWidget();
    void ShowReadyBars();
    void ShowScanningBars();
    std::shared_ptr<IRecDevice> DepthDevice() const { return m_depthDevice.lock(); }
    std::shared_ptr<IRecDevice> ColorDevice() const;

    // The run.
    bool IsDepthDeviceReady() const;
    void ClearRunCounters();
    void StartScanning();
    void StopScanning();
    void ResetScanState();
    void ReleaseFusion();
    void ReleaseScan();
    void DeleteFaceProcessor();
    void OnMeshCreated();
    void OnTexturingFinished(bool done);
    std::shared_ptr<ITransmittedContainer> MakeScanSession();
    std::unique_ptr<ScanSettings> MakeScanSettings() const;

    // The guidance.
    void SetHintText(const QString& text);
    void ShowOverlayHint(const QString& text, const fusionguidance::Rgba& colour, bool boxed);
    void ShowCornerText(const QString& text);
    void ApplyTurntableActions(const fusionguidance::TurntableActions& actions);
    void DrawTurntableProgress(int percent);
    bool IsManualTurntable() const;
    void AddArrowTask();
    void RemoveArrowTask();

    // The turntable set-up.
    void EnterTurntableSetup();
    void ShowTurntableSetup();
    void ShowDiameterSetup();
    void ShowAreaSelection();
    void StartTurntableSearch();
    void EndTurntableSearch();
    bool CheckExternalCameraCalibration() const;

    ScanForm m_ui;
    int m_scanKind = 0;
    int m_phase = kReady;
    QString m_presetName;
    std::weak_ptr<IRecDevice> m_depthDevice;
    std::weak_ptr<IRecDevice> m_colorDevice;
    std::shared_ptr<OrbLiveFusion> m_fusion;
    std::unique_ptr<OrbFusionDialogListener> m_listener;
    // What the listener reaches the screen through; reset before the screen
    // goes so that a late event finds no screen.
    std::shared_ptr<VexaFusionDialog*> m_self;
    std::unique_ptr<SectorGrabber> m_grabber;
    // The render scheduler's handle of the arrow task; null when none.
    const void* m_arrowTask = nullptr;
    std::shared_ptr<VexaRender::TaskUserData> m_arrowTaskData;
    std::unique_ptr<OrbFaceProcessor> m_faceProcessor;
    std::shared_ptr<Preset> m_preset;
    QTimer m_runTimer;
    QTimer m_countdownTimer;
    int m_countdown = 0;
    std::shared_ptr<RecScene> m_scene;
    std::vector<QShortcut*> m_shortcuts;
    QGraphicsScene* m_graphicsScene = nullptr;
    QPointer<QGraphicsView> m_graphicsView;
    fusionguidance::TurntableGuidance m_guidance;
    bool m_inactive = false;
    bool m_needsTurntableCalibration = false;
    bool m_wrongDirectionShown = false;
    bool m_eventsMuted = false;
    bool m_trackingLost = false;
    bool m_manualTurntable = false;
    bool m_externalCameraCalibrated = false;
    bool m_faceHoldReached = false;
    bool m_renderWidgetEmbedded = false;
    bool m_turntableSearchActive = false;
    int m_rememberedSearchParameter = 0;
    ProgressPlateScopePtr m_plateScope;
    CylinderSetup m_cylinder;
    QElapsedTimer m_performanceTimer;
    double m_shotTime = 0;
    bool m_shotTimeMode = false;
    std::function<void(int)> m_resultKindHandler;
    FusionFactory m_makeFusion;
    QString m_hintText;
    QString m_overlayHint;
    QString m_cornerText;
};
