/*
 * Replaces the capture sequence behind the screen with one that never advances by itself. The test
 * sets the answers in public fields, the screen reads them through the overridden methods, and the
 * test moves on by emitting the signals or calling the screen's slots. GiveSphere has to run
 * before SignalMeshCreated is emitted if the screen is to find the sphere's mesh.
 */
#pragma once

#include "screens/multifusion/booth/MFMode.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "tests/Sources/Mesh/Fusion/MeshFixtures.h"

#include <cmath>
#include <tuple>
#include <vector>

namespace multifusiontest {

// A capture sequence that answers as the test sets it and records what the
// screen asked, so the screen's reactions to each status can be driven.
class ScriptedBooth : public multifusion::MFMode
{
public:
    bool initAnswer = true;
    bool startAnswer = true;
    int status = 0;
    int64_t received = 0;
    // With received at 1 and expected at 3 the screen's label reads 2/3; equal values mean that
    // every clip is in.
    int64_t expected = 3;
    std::shared_ptr<OrbFusion> fusion = std::make_shared<OrbFusion>();
    // Height, delay and duration of each Start call, refused ones included.
    std::vector<std::tuple<double, int, int>> starts;
    int stops = 0, deletes = 0, meshes = 0, reattached = 0, activated = 0, deactivated = 0;

    bool Init(std::shared_ptr<const Preset>) override { return initAnswer; }
    bool Start(double height, int delay, int duration) override
    {
        starts.emplace_back(height, delay, duration);
        return startAnswer;
    }
    void FinishRecording() override {}
    void Deactivate() override { ++deactivated; }
    void Activate() override { ++activated; }
    void Stop() override { ++stops; }
    void DeleteClipFiles() override { ++deletes; }
    std::shared_ptr<OrbFusion> GetFusion() const override { return fusion; }
    int64_t GetReceivedDataCount() const override { return received; }
    int64_t GetExpectedDataCount() const override { return expected; }
    void ReattachNetworkListener() override { ++reattached; }
    int GetStatus() const override { return status; }
    // These string-based connections are matched by signature at run time, so renaming a slot in
    // the receiver still compiles but leaves its signal unconnected.
    void ConnectSignals(QObject* receiver) override
    {
        connect(this, SIGNAL(SignalUpdateTimer(int)), receiver, SLOT(UpdateTimer(int)));
        connect(this, SIGNAL(SignalMeshCreated()), receiver, SLOT(MeshCreated()));
        connect(this, SIGNAL(SignalThreadWorkDone()), receiver, SLOT(TexturingDone()));
        connect(this, SIGNAL(SignalProcessError()), receiver, SLOT(ProcessError()));
        connect(this, SIGNAL(SignalUpdateOrbFusionNetworkStatus(OrbFusionNetworkStatus)), receiver,
                SLOT(UpdateOrbFusionNetworkStatus(OrbFusionNetworkStatus)));
    }
    // Emits nothing: the test sends SignalMeshCreated itself.
    void CreateMesh() override { ++meshes; }

    // The fused mesh of a sphere, made by the fusion's own mesh creation.
    bool GiveSphere(float r)
    {
        auto sphere = std::make_shared<SphereFusion>(r);
        sphere->SetPreset(fusiontest::PlainPreset());
        // The previous fusion is replaced, so a tracker or backup mesh must be set after this
        // call.
        fusion = sphere;
        return sphere->CreateMesh();
    }

private:
    class SphereFusion : public OrbFusion
    {
    public:
        explicit SphereFusion(float r) : m_r(r) {}
        bool ExtractTrianglePoints(std::vector<fusiontest::Point4>& points) override
        {
            points = fusiontest::SphereSoup({0, 0, 1}, m_r, 24, 32);
            return true;
        }

    private:
        float m_r;
    };
};

} // namespace multifusiontest
