#pragma once

#include "Sources/Utils/IntelParameters/FusionPreset.h"

#include <QObject>

#include <cstdint>
#include <memory>

class OrbFusion;
class QWidget;

// The network fusion coordinator's status as the booth mode passes it on:
// 0 idle or stopped, 1 countdown, 2 recording about to start, 3 recording,
// 4 recording started, 5 recording stopped, 6 collecting the recorded data,
// 7 calibration running, 8 fusion running, 9 calibration finished,
// 10 processing done.
using OrbFusionNetworkStatus = int;

namespace multifusion {

// What the multi-device capture screen asks of a capture sequence. All calls
// come on the GUI thread; the signals may be emitted on fusion workers and
// reach the screen queued.
class MFMode : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~MFMode() override = default;

    virtual bool Init(std::shared_ptr<const Preset> preset) = 0;
    // False for a negative argument or when the capture cannot start.
    virtual bool Start(double initialHeight, int delaySeconds, int durationSeconds) = 0;
    virtual void FinishRecording() = 0;
    virtual void Deactivate() = 0;
    virtual void Activate() = 0;
    virtual void Stop() = 0;
    virtual void DeleteClipFiles() = 0;
    virtual std::shared_ptr<OrbFusion> GetFusion() const = 0;
    virtual int64_t GetReceivedDataCount() const = 0;
    virtual int64_t GetExpectedDataCount() const = 0;
    virtual void ReattachNetworkListener() = 0;
    virtual int GetStatus() const = 0;
    // Connects the five signals to the receiver's slots of the same names.
    virtual void ConnectSignals(QObject* receiver) = 0;
    // The developer's fusion of clip files chosen by hand.
    virtual void ProcessClips(QWidget* parent, float initialHeight)
    {
        (void)parent;
        (void)initialHeight;
    }
    virtual void CreateMesh() = 0;

signals:
    void SignalMeshCreated();
    void SignalThreadWorkDone();
    void SignalProcessError();
    void SignalUpdateTimer(int seconds);
    void SignalUpdateOrbFusionNetworkStatus(OrbFusionNetworkStatus status);
};

class ImplMFMode : public MFMode
{
    Q_OBJECT
public:
    using MFMode::MFMode;

protected:
    virtual void AttachFusionListener() = 0;
    virtual void DetachFusionListener() = 0;
};

// A booth mode owned by a shared pointer (it hands out weak references to
// itself).
std::shared_ptr<MFMode> CreateBoothMode();

} // namespace multifusion
