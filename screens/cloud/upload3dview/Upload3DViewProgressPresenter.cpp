#include "screens/cloud/upload3dview/Upload3DViewProgressPresenter.h"

#include "Module/Cloud/Common/Model3DView/UploadResultNames.h"
#include "Sources/Utils/Languages/VexaPhrases.h"
#include "widgets/progress/ProgressPlate.h"

#include <algorithm>

namespace {

std::map<int, QString> NamesOf(QString (*name)(int), int first, int last)
{
    std::map<int, QString> names;
    for (int code = first; code <= last; ++code)
        names[code] = name(code);
    return names;
}

} // namespace

QString Upload3DViewProgressPresenter::StageCaption(int stage)
{
    switch (stage) {
    case cloud::model3dview::StagePreparation:
        return VexaPhrases::Preparation();
    case cloud::model3dview::StagePacking:
        return VexaPhrases::Packing();
    case cloud::model3dview::StageUploading:
        return VexaPhrases::Uploading();
    case cloud::model3dview::StageChecking:
        return VexaPhrases::Checking();
    default:
        return VexaPhrases::Processing();
    }
}

void Upload3DViewProgressPresenter::OnStarted(int stage)
{
    ShowProgressPlate(StageCaption(stage), VexaPhrases::Completed().toLower());
    SetProgressPlateValue(0);
}

void Upload3DViewProgressPresenter::OnProgress(double fraction)
{
    SetProgressPlateValue(int(std::clamp(fraction, 0.0, 1.0) * 100.0));
}

void Upload3DViewProgressPresenter::OnStage(int stage)
{
    SetProgressPlateCaption(StageCaption(stage));
}

void Upload3DViewProgressPresenter::OnFinished()
{
    HideProgressPlate();
}

void Upload3DViewProgressPresenter::OnFileUploaded(std::shared_ptr<cloud::UploadFileProviderBase>, uint64_t,
                                                   uint64_t, const orbqApi::OrbError&)
{
}

UploadStatusNames Upload3DViewProgressPresenter::MakeStatusNames()
{
    using namespace cloud::model3dview;
    UploadStatusNames names;
    names.pipeline = NamesOf(&GeneratorCodeName, 0, 7);
    names.preparing = NamesOf(&PreparingCodeName, 0, 3);
    names.uploading = NamesOf(&UploadingCodeName, 0, 5);
    names.modelStatus = NamesOf(&ModelStatusName, 0, 5);
    return names;
}
