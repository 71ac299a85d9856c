#pragma once

#include "screens/multifusion/booth/MFMode.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"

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
    int64_t expected = 3;
    std::shared_ptr<OrbFusion> fusion = std::make_shared<OrbFusion>();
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
    void ConnectSignals(QObject* receiver) override
    {
        connect(this, SIGNAL(SignalUpdateTimer(int)), receiver, SLOT(UpdateTimer(int)));
        connect(this, SIGNAL(SignalMeshCreated()), receiver, SLOT(MeshCreated()));
        connect(this, SIGNAL(SignalThreadWorkDone()), receiver, SLOT(TexturingDone()));
        connect(this, SIGNAL(SignalProcessError()), receiver, SLOT(ProcessError()));
        connect(this, SIGNAL(SignalUpdateOrbFusionNetworkStatus(OrbFusionNetworkStatus)), receiver,
                SLOT(UpdateOrbFusionNetworkStatus(OrbFusionNetworkStatus)));
    }
    void CreateMesh() override { ++meshes; }

    // A UV sphere of radius r as the fused mesh, for the mesh view.
    void GiveSphere(float r)
    {
        OrbMesh& mesh = *fusion->GetMesh();
        const int rings = 16, segments = 24;
        for (int i = 0; i <= rings; ++i) {
            const float theta = float(M_PI) * float(i) / float(rings);
            for (int j = 0; j < segments; ++j) {
                const float phi = 2.0f * float(M_PI) * float(j) / float(segments);
                const vmesh::Float3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
                mesh.AddVertex({n[0] * r, n[1] * r, n[2] * r}, n, {0, 0}, 0);
            }
        }
        for (int i = 0; i < rings; ++i) {
            for (int j = 0; j < segments; ++j) {
                const int a = i * segments + j, b = i * segments + (j + 1) % segments;
                const int c = a + segments, d = b + segments;
                mesh.AddFace(a, c, b, -1);
                mesh.AddFace(b, c, d, -1);
            }
        }
        mesh.UpdateBoundingBox();
        // Untextured faces draw from shot 0.
        fusion->AddBlackShot();
    }
};

} // namespace multifusiontest
