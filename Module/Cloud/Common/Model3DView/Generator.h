#pragma once

#include "Module/Cloud/Common/Model3DView/GeneratorTypes.h"
#include "Module/Cloud/Common/Model3DView/Packing.h"
#include "Module/Cloud/Common/Model3DView/Polling.h"
#include "Module/Cloud/Common/Model3DView/Preparing.h"
#include "Module/Cloud/Common/Model3DView/Uploading.h"
#include "Module/Cloud/Common/ModelStatus/CheckModel.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace cloud {
namespace model3dview {

using LevelBounds = LevelBoundsSettings;

// One upload of a 3D View session: the polling step on the caller's
// thread, then on a thread of its own the AR boundary, preparing, packing,
// uploading, checking and the replacement by SKU the polling asked for,
// with progress to the progress delegate and one result to the result
// callback. Each step also runs alone: it reads its input record and
// returns its result record.
//
// A generator runs once; the next upload uses a new one. Destroying it
// waits for its thread, never from that thread itself.
class Generator
{
public:
    explicit Generator(UploadPath uploadPath = EditionUploadPath());
    ~Generator();
    Generator(const Generator&) = delete;
    Generator& operator=(const Generator&) = delete;

    // Reports every outcome through the input's result callback (none at
    // all when that is missing). A second Start once the pipeline thread
    // exists is refused with code 1.
    void Start(const GeneratorInput& input);
    // Any thread. Takes effect between stages (a running stage ends
    // first); also ends the checking stage's waits. Returns the previous
    // flag. While the run's stages go on, a cancel of the waiting-for-
    // connection dialog cancels the run this way too (and the uploading
    // stage's own transfer, see Uploading): one press ends the upload,
    // whichever step was waiting, and no later step waits behind a new one.
    bool Cancel();
    bool IsRunning() const { return m_running.load(); }

    // Writes the mask boundary and the plane size of the AR masks into the
    // AR data and plane size; the polling code: 0, or 7 / 8 on failure.
    static int ComputeARBoundary(const PollingResult& polling, VexaImgProc::ImgProcLib& engine, ARSessionData& ar,
                                 std::array<double, 2>& planeSize);

    // On the caller's thread: collects the description, AR data and frames,
    // and asks the delegate.
    PollingResult Poll(const PollingInput& input);
    ViewDescription CollectViewDescription(const std::shared_ptr<orbsession::Photo3DSessionHandler>& session,
                                           const std::shared_ptr<VexaImgProc::ImgProcLib>& engine);
    ARSessionData CollectARSessionData(const std::shared_ptr<orbsession::Photo3DSessionHandler>& session);

    // The scales of the web colour levels, base first, for a crop whose
    // longer side is `longSide` pixels.
    static std::vector<double> ComputeWebLevelScales(int longSide, int levelLimit, const LevelBounds& bounds);
    // The one scale of the AR levels: B / b when 0 < B < b (b the boundary's
    // longer side), else 1.0.
    static double ComputeARLevelScale(int boundaryWidth, int boundaryHeight, int baseMax);

    PreparingResult Prepare(const PreparingInput& input);
    // Web levels from the engine's crop, capped by the input's level limit.
    std::vector<double> ComputeWebLevelScales(const PreparingInput& input);
    // Fills the preview of the result; false when none was made.
    bool MakePreview(const PreparingInput& input, PreparingResult& result);

    PackingResult Pack(const PackingInput& input);
    std::shared_ptr<vpack::IPacker> BuildPacker(const PackingInput& input,
                                                const std::shared_ptr<vpack::ICompressedDataBank>& bank,
                                                const std::shared_ptr<vstreams::ITempFolder>& tempFolder);
    void AddPackFileProviders(const std::shared_ptr<vpack::IPacker>& packer, const std::string& entryName,
                              const UploadFileDescription& description,
                              std::vector<std::shared_ptr<UploadFileProviderBase>>& providers);

    // The checking stage with a fresh status table.
    void Check(StepResult& result, const CheckingInput& input);

private:
    void Run(PollingResult polling, GeneratorCargo cargo);
    // Reports code 7 when the cancel flag is set.
    bool CheckCanceled(const GeneratorCargo& cargo);
    void Finish(const GeneratorCargo& cargo, const GeneratorResult& result);
    void ReportFailure(const GeneratorCargo& cargo);
    void ReportSuccess(const GeneratorCargo& cargo);
    // Once the new model is stored whole (and checked, when the run
    // checks): the replaced model goes and the new one takes the SKU.
    void CompleteReplacement(GeneratorCargo& cargo);
    PreparingInput MakePreparingInput(const PollingResult& polling, const GeneratorCargo& cargo) const;
    PackingInput MakePackingInput(const PreparingResult& prepared, const GeneratorCargo& cargo) const;
    UploadingInput MakeUploadingInput(const PackingResult& packed, const GeneratorCargo& cargo) const;

    class RunCancelObserver;

    const UploadPath m_uploadPath;
    std::shared_ptr<RunCancelObserver> m_cancelObserver;
    std::thread m_thread;
    std::atomic<bool> m_cancel{true};
    std::atomic<bool> m_running{false};
    StopToken m_stop;
};

} // namespace model3dview
} // namespace cloud
