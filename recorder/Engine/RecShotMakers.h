#pragma once

#include "recorder/Engine/RecRecorder.h"

#include <QElapsedTimer>

#include <memory>
#include <vector>

class RecCoordinateMapper;

// One shot request: a fixed number of frames from each device, taken into
// the recorder's video. Make runs on the requesting thread and polls.
class RecShotManager
{
public:
    explicit RecShotManager(RecRecorder& recorder)
        : mRecorder(recorder)
    {
    }
    virtual ~RecShotManager() = default;
    virtual bool Make(const RecRecorder::Callback& callback) = 0;

protected:
    // Logs the reopen countdown when a device had to be opened.
    static void WaitForReopen(int delayMs);
    void LogStart() const;
    bool SkippedForNetwork(IRecDevice* device) const;
    // The device-thread lock: photo cameras wait for it, others give up.
    bool LockForFrame(IRecDevice* device);

    RecRecorder& mRecorder;
    bool mWaitDepth = false;
    bool mWaitColor = false;
};

// Depth frames from every depth device of one group after another, colour
// frames from every colour device from the start.
class RecMakeShot : public RecShotManager
{
public:
    explicit RecMakeShot(RecRecorder& recorder);
    bool Make(const RecRecorder::Callback& callback) override;
    bool Prepare();
    bool StartNextGroup();
    void AttachColorListeners();
    void OnShotFrame(RecFrame* frame);

private:
    const std::vector<IRecDevice*>* mGroup = nullptr;
    int mGroupIndex = 0;
    QElapsedTimer mStopwatch;
};

// One depth frame from every registered depth device; an Intel camera's
// frame is masked by its segmentation image first.
class RecMakeSelfie : public RecShotManager
{
public:
    explicit RecMakeSelfie(RecRecorder& recorder);
    ~RecMakeSelfie() override;
    bool Make(const RecRecorder::Callback& callback) override;
    bool Prepare();
    void OnShotFrame(RecFrame* frame);

private:
    QElapsedTimer mStopwatch;
    std::vector<IRecDevice*> mDepthDevices;
    std::vector<IRecDevice*> mColorDevices;
    std::unique_ptr<RecCoordinateMapper> mMapper;
    std::vector<float> mUvMap;
};

template <typename Maker>
class ShotNewDataListener : public RecFrame::INewDataListener
{
public:
    explicit ShotNewDataListener(Maker& maker)
        : mMaker(maker)
    {
    }
    void OnNewData(RecFrame* frame) override { mMaker.OnShotFrame(frame); }

private:
    Maker& mMaker;
};
