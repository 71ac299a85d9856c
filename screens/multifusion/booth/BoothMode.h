#pragma once

#include "screens/multifusion/booth/MFMode.h"
#include "screens/multifusion/booth/MFOrbFusionListener.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <string>

class MultiFusionCalibration;
class OrbFileFusion;
class OrbFusionNetwork;

namespace multifusion {

// The full-body booth over the network fusion coordinator: the calibration
// check before a recording, live view off on every station while it
// records, the fusion events as signals, the clean-up after texturing and
// the clip files of a finished or failed run.
class BoothMode : public ImplMFMode, public std::enable_shared_from_this<BoothMode>
{
    Q_OBJECT
public:
    // The integer dialogs and the file dialog of the clip procedure; the
    // defaults are Qt's. An integer answer of nullopt means cancelled.
    struct ClipDialogs
    {
        std::function<int(QWidget*, const QString& title, const QString& label, int value, int min, int max,
                          bool* ok)>
            askInt;
        std::function<QString(QWidget*, const QString& caption, const QString& filter)> askFile;
    };

    BoothMode();
    ~BoothMode() override;

    bool Init(std::shared_ptr<const Preset> preset) override;
    bool Start(double initialHeight, int delaySeconds, int durationSeconds) override;
    void FinishRecording() override;
    void Deactivate() override;
    void Activate() override;
    void Stop() override;
    void DeleteClipFiles() override;
    std::shared_ptr<OrbFusion> GetFusion() const override;
    int64_t GetReceivedDataCount() const override;
    int64_t GetExpectedDataCount() const override;
    void ReattachNetworkListener() override;
    int GetStatus() const override { return m_status; }
    void ConnectSignals(QObject* receiver) override;
    void ProcessClips(QWidget* parent, float initialHeight) override;
    void CreateMesh() override;

    // Whether the calibration store has the middle camera calibrated
    // against the lower and the upper one.
    static bool HasFullBodyCalibration(const MultiFusionCalibration* store);
    // The first pair of these serials decides: true unless its transform
    // is the identity (each element within 0.0001).
    static bool HasCalibratedPair(const MultiFusionCalibration& store, const std::string& base,
                                  const std::string& target);
    static bool IsIdentityTransform(const std::array<float, 16>& transform);
    // prefix + yyMMdd_hhmmss + ".obj" in the Scans folder.
    static QString ScanMeshPath(const QString& prefix);

    // From the fusion's worker threads.
    void OnFusionEvent(int code);
    void OnTexturingDone();
    void SaveScanMesh(const QString& prefix, bool withTexture);

    void SetClipDialogs(ClipDialogs dialogs) { m_dialogs = std::move(dialogs); }
    // Runs on each new coordinator before its target is set (the station's
    // folders and timers of a test rig); none by default.
    void SetNetworkSetup(std::function<void(OrbFusionNetwork&)> setup) { m_networkSetup = std::move(setup); }
    OrbFusionNetwork* GetNetwork() const { return m_network.get(); }
    bool HasFusionListener() const { return m_fusionListener != nullptr; }

public slots:
    void OnStatusChanged(int status);

protected:
    void AttachFusionListener() override;
    void DetachFusionListener() override;

private:
    void StartLiveViewOnAllDevices();
    void StopLiveViewOnAllDevices();
    OrbFileFusion* FileFusion() const;

    std::shared_ptr<OrbFusionNetwork> m_network;
    std::shared_ptr<MFOrbFusionListener<BoothMode>> m_fusionListener;
    int m_status = 0;
    std::shared_ptr<const Preset> m_preset;
    ClipDialogs m_dialogs;
    std::function<void(OrbFusionNetwork&)> m_networkSetup;
};

} // namespace multifusion
