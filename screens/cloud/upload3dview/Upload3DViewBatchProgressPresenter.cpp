#include "screens/cloud/upload3dview/Upload3DViewBatchProgressPresenter.h"

#include "screens/cloud/upload3dview/UploadFileLog.h"
#include "Sources/Utils/LogHub/LogHub.h"

namespace {

// Stage 5, the upload's own checking, is not sent by the 3D View pipeline
// today; the batch still understands it.
constexpr int kStageUploadChecking = 5;

} // namespace

Upload3DViewBatchProgressPresenter::Upload3DViewBatchProgressPresenter(std::weak_ptr<IBatchProgressDelegate> batch)
    : m_batch(std::move(batch))
{
    connect(this, &Upload3DViewBatchProgressPresenter::Signal3DViewUploadProgress, this,
            &Upload3DViewBatchProgressPresenter::OnUploadProgressImpl, Qt::QueuedConnection);
    connect(this, &Upload3DViewBatchProgressPresenter::SignalPostProcessingsProgress, this,
            &Upload3DViewBatchProgressPresenter::OnPostProcessingsProgressImpl, Qt::QueuedConnection);
    connect(this, &Upload3DViewBatchProgressPresenter::SignalUploadCheckingProgress, this,
            &Upload3DViewBatchProgressPresenter::OnUploadCheckingProgressImpl, Qt::QueuedConnection);
}

std::shared_ptr<Upload3DViewBatchProgressPresenter> Upload3DViewBatchProgressPresenter::Make(
    std::weak_ptr<IBatchProgressDelegate> batch)
{
    return std::shared_ptr<Upload3DViewBatchProgressPresenter>(
        new Upload3DViewBatchProgressPresenter(std::move(batch)),
        [](Upload3DViewBatchProgressPresenter* presenter) { presenter->deleteLater(); });
}

void Upload3DViewBatchProgressPresenter::EmitForStage(int stage, float fraction)
{
    switch (stage) {
    case cloud::model3dview::StageUploading:
        emit Signal3DViewUploadProgress(fraction);
        break;
    case cloud::model3dview::StageChecking:
        emit SignalPostProcessingsProgress(fraction);
        break;
    case kStageUploadChecking:
        emit SignalUploadCheckingProgress(fraction);
        break;
    default:
        break;
    }
}

void Upload3DViewBatchProgressPresenter::OnStarted(int stage)
{
    OnStage(stage);
}

void Upload3DViewBatchProgressPresenter::OnStage(int stage)
{
    m_stage = stage;
    EmitForStage(stage, 0.0f);
}

void Upload3DViewBatchProgressPresenter::OnProgress(double fraction)
{
    EmitForStage(m_stage, float(fraction));
}

void Upload3DViewBatchProgressPresenter::OnFinished() {}

void Upload3DViewBatchProgressPresenter::OnFileUploaded(std::shared_ptr<cloud::UploadFileProviderBase> provider,
                                                        uint64_t index, uint64_t count,
                                                        const orbqApi::OrbError& error)
{
    const QString text = UploadFileLogText(provider, index, count, error);
    if (!text.isEmpty())
        LogHub::Log(text, false);
}

void Upload3DViewBatchProgressPresenter::OnUploadProgressImpl(float fraction)
{
    if (const auto batch = m_batch.lock())
        batch->OnUploadProgress(fraction);
}

void Upload3DViewBatchProgressPresenter::OnPostProcessingsProgressImpl(float fraction)
{
    if (const auto batch = m_batch.lock())
        batch->OnPostProcessProgress(fraction);
}

void Upload3DViewBatchProgressPresenter::OnUploadCheckingProgressImpl(float fraction)
{
    if (const auto batch = m_batch.lock())
        batch->OnCheckingProgress(fraction);
}
