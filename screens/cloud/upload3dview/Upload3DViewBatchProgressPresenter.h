#pragma once

#include "Module/Cloud/Common/Model3DView/GeneratorTypes.h"
#include "screens/batch/presenter/IBatchProgressDelegate.h"

#include <QObject>

#include <atomic>
#include <memory>

// One batch item's 3D View upload: the uploading and checking stages'
// overall fractions go to the batch's progress; preparing and packing report
// nothing. The values cross to the thread that made the presenter (the GUI
// thread) by queued signals, and are dropped once the batch is gone, which
// this presenter never keeps alive. Each file's outcome goes to the log.
class Upload3DViewBatchProgressPresenter : public QObject, public cloud::IUploadProgressDelegate
{
    Q_OBJECT
public:
    explicit Upload3DViewBatchProgressPresenter(std::weak_ptr<IBatchProgressDelegate> batch);

    // The one a pipeline shares: its last owner is often the pipeline's
    // thread, but a QObject must end on its own thread, after the progress
    // still queued for it, so the last release only asks that thread to
    // delete it.
    static std::shared_ptr<Upload3DViewBatchProgressPresenter> Make(std::weak_ptr<IBatchProgressDelegate> batch);

    void OnStarted(int stage) override;
    void OnProgress(double fraction) override;
    void OnStage(int stage) override;
    void OnFinished() override;
    void OnFileUploaded(std::shared_ptr<cloud::UploadFileProviderBase> provider, uint64_t index, uint64_t count,
                        const orbqApi::OrbError& error) override;

signals:
    void Signal3DViewUploadProgress(float fraction);
    void SignalPostProcessingsProgress(float fraction);
    void SignalUploadCheckingProgress(float fraction);

private:
    void EmitForStage(int stage, float fraction);
    void OnUploadProgressImpl(float fraction);
    void OnPostProcessingsProgressImpl(float fraction);
    void OnUploadCheckingProgressImpl(float fraction);

    std::weak_ptr<IBatchProgressDelegate> m_batch;
    // One writer, the pipeline thread; atomic so the progress of an
    // uploader's worker reads a whole value.
    std::atomic<int> m_stage{0};
};
