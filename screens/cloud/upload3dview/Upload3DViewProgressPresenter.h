#pragma once

#include "Module/Cloud/Common/Model3DView/GeneratorTypes.h"

#include <QString>

#include <map>

// The names of an upload's codes, one table per step.
struct UploadStatusNames
{
    std::map<int, QString> pipeline;
    std::map<int, QString> preparing;
    std::map<int, QString> uploading;
    std::map<int, QString> modelStatus;
};

// One 3D View upload on the progress plate: each stage's caption with the
// suffix "completed", the overall percent, and the plate hidden at the end.
// Called on the pipeline's threads; the plate's calls may come from any.
class Upload3DViewProgressPresenter : public cloud::IUploadProgressDelegate
{
public:
    void OnStarted(int stage) override;
    void OnProgress(double fraction) override;
    void OnStage(int stage) override;
    void OnFinished() override;
    void OnFileUploaded(std::shared_ptr<cloud::UploadFileProviderBase> provider, uint64_t index, uint64_t count,
                        const orbqApi::OrbError& error) override;

    // The caption of a stage (1 preparation .. 4 checking).
    static QString StageCaption(int stage);
    static UploadStatusNames MakeStatusNames();
};
