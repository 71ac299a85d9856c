#pragma once

#include "Module/Cloud/Common/Model3DView/Packing.h"
#include "Module/Cloud/Common/Model3DView/Polling.h"

#include <vector>

namespace cloud {
namespace model3dview {

// The long-side bounds of the web colour levels (pixels).
struct LevelBounds
{
    int baseMax = 1024;
    int sdMin = 1200;
    int sdMax = 2048;
    int hdMin = 2268;
};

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
