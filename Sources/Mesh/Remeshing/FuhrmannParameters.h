#pragma once
// The remeshing engine's parameter record. Each user makes one with the
// defaults, changes a switch or two, installs a message callback and hands
// it to the engine.
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace fuhrmann_remeshing_property {

struct RemeshingSettings {
    using MessageCallback = std::function<void(const QString&)>;

    // Clamp range of the normalised per-vertex sampling density.
    float maxDensity = 1000.0f;
    float minDensity = 0.0f;
    int densitySmoothingIterations = 5;
    int relaxationIterations = 5;
    std::uint64_t maxRelaxationThreads = 4;
    // Kept with its default for the record's users; no run reads it.
    int reserved = 100;
    // Kept with its default for the record's users; no run reads it.
    float contrastExponent = 1.0f;
    // The relaxation projects onto local patches of the input mesh.
    bool relaxOnInputSurface = true;
    // Limit of each relaxation patch pool.
    std::uint64_t patchPoolCapacity = 50;
    // Upper clamp of the doubled per-vertex curvature estimate.
    float maxCurvature = 1000.0f;
    bool removeSelfIntersections = true;
    // Receives every message of a run; empty until a user installs one. The
    // holder is shared so that a caller can swap the target in place.
    std::shared_ptr<MessageCallback> log = std::make_shared<MessageCallback>();
    // Never called.
    MessageCallback secondCallback;
};

using FuhrmannParameters = RemeshingSettings;

// A record with every field at its default, owned by the caller until it
// is handed to the engine.
inline std::unique_ptr<FuhrmannParameters> MakeFuhrmannParameters()
{
    return std::make_unique<FuhrmannParameters>();
}

} // namespace fuhrmann_remeshing_property
