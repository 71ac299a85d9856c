#pragma once

#include "Module/Cloud/Common/Model3DView/Packing.h"
#include "Module/Cloud/Common/Model3DView/Polling.h"
#include "Module/Cloud/Common/Model3DView/Preparing.h"

#include <vector>

namespace cloud {
namespace model3dview {

using LevelBounds = LevelBoundsSettings;

// The steps of a 3D View upload up to its request body. Each step reads
// its input record and returns its result record; nothing here touches the
// network.
class Generator
{
public:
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
};

} // namespace model3dview
} // namespace cloud
