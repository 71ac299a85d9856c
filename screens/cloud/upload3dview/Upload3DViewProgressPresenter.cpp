#include "screens/cloud/upload3dview/Upload3DViewProgressPresenter.h"

#include "screens/cloud/upload3dview/UploadFileLog.h"
#include "Sources/Utils/Languages/VexaPhrases.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "widgets/progress/ProgressPlate.h"

#include <algorithm>

Upload3DViewProgressPresenter::Upload3DViewProgressPresenter()
    : m_captions{{0, VexaPhrases::Preparation()},
                 {cloud::model3dview::StagePreparation, VexaPhrases::Preparation()},
                 {cloud::model3dview::StagePacking, VexaPhrases::Packing()},
                 {cloud::model3dview::StageUploading, VexaPhrases::Uploading()},
                 {cloud::model3dview::StageChecking, VexaPhrases::Checking()}}
{
}

Upload3DViewProgressPresenter::~Upload3DViewProgressPresenter()
{
    HideProgressPlate();
}

QString Upload3DViewProgressPresenter::Caption(int stage) const
{
    const auto found = m_captions.find(stage);
    return found != m_captions.end() ? found->second : QString();
}

void Upload3DViewProgressPresenter::OnStarted(int stage)
{
    ShowProgressPlate(Caption(stage), VexaPhrases::Completed().toLower());
    SetProgressPlateValue(0);
    LogHub::Progress(0.0f, nullptr);
}

void Upload3DViewProgressPresenter::OnProgress(double fraction)
{
    const float clamped = float(std::clamp(fraction, 0.0, 1.0));
    SetProgressPlateValue(int(clamped * 100.0f));
    LogHub::Progress(clamped, nullptr);
}

void Upload3DViewProgressPresenter::OnStage(int stage)
{
    SetProgressPlateCaption(Caption(stage));
}

void Upload3DViewProgressPresenter::OnFinished()
{
    HideProgressPlate();
}

void Upload3DViewProgressPresenter::OnFileUploaded(std::shared_ptr<cloud::UploadFileProviderBase> provider,
                                                   uint64_t index, uint64_t count, const orbqApi::OrbError& error)
{
    const QString text = UploadFileLogText(provider, index, count, error);
    if (!text.isEmpty())
        LogHub::Log(text, false);
}
