#pragma once

#include "Sources/Mesh/OrbMesh/MeshVector.h"

#include <cstdint>
#include <vector>

class OrbMesh;

// Closes the top of a head scan with extra points: a cloth of 21 x 21
// particles falls from above (y grows downwards in the volume frame) onto
// the mesh's top region, settles over its vertices, and its densified upper
// third is appended to the target as points; then the whole top region gets
// normals estimated from the neighbourhood, pointing upwards on balance.
// No faces are added. All simulation state is the object's own, so two
// mesh creations may cap at once.
class HeadTopCap
{
public:
    static constexpr int kColumns = 20;
    static constexpr int kRows = 20;
    static constexpr int kRowParticles = kColumns + 1;
    static constexpr int kParticleCount = kRowParticles * (kRows + 1);
    static constexpr float kTimeStep = 1.0f / 60.0f;
    static constexpr float kMass = 0.5f;
    static constexpr float kVelocityDamping = -0.0125f;
    static constexpr int kSteps = 401;
    static constexpr float kContactTolerance = 0.002f;
    static constexpr float kTopLimit = 0.25f;
    static constexpr int kGridSide = 50;
    static constexpr int kCoverageLimit = 1136; // 1136.3636 columns, compared as "not more than"

    enum SpringType { kStructural = 0, kShear = 1, kBend = 2 };
    struct Spring
    {
        int first = 0;
        int second = 0;
        float rest = 0.0f;
        float ks = 0.0f;
        float kd = 0.0f;
        int type = kStructural;
    };

    // Reads source (never changed), appends the cap points to target and
    // rewrites the normals of target's top-region positions.
    void Build(const OrbMesh& source, OrbMesh& target);

    // ---- Steps (public so the simulation can be checked piece by piece) ----
    void CollectTopVertices(const OrbMesh& mesh);
    void AllocateGrid();
    void FillGrid();
    // True when the top is too sparse for a cap (at most 1136 occupied
    // columns in the upper half of the grid).
    bool CheckCoverage() const;
    void InitCloth();
    void AddSpring(int first, int second, float ks, float kd, int type);
    void ComputeForces();
    void Integrate(float dt);
    void Collide();
    void RelaxSprings();

    const std::vector<vmesh::Float3>& Candidates() const { return m_candidates; }
    const std::vector<vmesh::Float3>& Particles() const { return m_positions; }
    const std::vector<Spring>& Springs() const { return m_springs; }
    bool IsPinned(int particle) const { return m_pinned[static_cast<size_t>(particle)]; }
    // The grid cell of a point (iy + 50 iz + 2500 ix).
    int CellOf(const vmesh::Float3& point) const;

private:
    struct Cell
    {
        std::vector<vmesh::Float3> points;
        bool occupied = false;
    };

    // Appends the densified, filtered cloth of one pass to target.
    void AppendCap(OrbMesh& target);
    void FreeCandidates();
    void FreeGrid();

    std::vector<vmesh::Float3> m_candidates;
    vmesh::Float3 m_min;
    vmesh::Float3 m_max;
    vmesh::Float3 m_cellSize;
    std::vector<vmesh::Float3> m_positions;
    std::vector<vmesh::Float3> m_velocities;
    std::vector<vmesh::Float3> m_forces;
    std::vector<bool> m_pinned;
    std::vector<Spring> m_springs;
    int m_stepCounter = 0;
    std::vector<Cell> m_grid;
};
