#pragma once

#include "Module/Cloud/Common/Model3DView/GeneratorTypes.h"

#include <QString>

#include <map>

// One 3D View upload from the player on the global progress plate: each
// stage's caption with the lower-cased "completed" suffix, the overall
// fraction on the log hub's progress channel, and the plate hidden at the
// end (or when the presenter goes). Each file's outcome goes to the log.
// Called on the pipeline's threads: it only emits the plate's queued signals
// and reports to the log hub, and changes nothing after construction.
class Upload3DViewProgressPresenter : public cloud::IUploadProgressDelegate
{
public:
    Upload3DViewProgressPresenter();
    ~Upload3DViewProgressPresenter() override;

    void OnStarted(int stage) override;
    void OnProgress(double fraction) override;
    void OnStage(int stage) override;
    void OnFinished() override;
    void OnFileUploaded(std::shared_ptr<cloud::UploadFileProviderBase> provider, uint64_t index, uint64_t count,
                        const orbqApi::OrbError& error) override;

    // The caption of a stage; empty for a stage without one.
    QString Caption(int stage) const;

private:
    std::map<int, QString> m_captions;
};
