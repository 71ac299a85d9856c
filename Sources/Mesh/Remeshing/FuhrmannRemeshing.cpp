// The engine's crossings: input from an OrbMesh or an OBJ file, the optional
// clean-up of the input, and the working mesh handed back as an OrbMesh.
#include "Sources/Mesh/Remeshing/FuhrmannRemeshing.h"

#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "Sources/Utils/Threads/AllowedCores.h"

namespace fuhrmann_remeshing_property {

// The settings are copied, but the copy shares the log holder, so a callback swapped inside it
// later still reaches this engine. The core count is read once here and later sets the number of
// relaxation workers.
FuhrmannRemeshing::FuhrmannRemeshing(const RemeshingSettings& initialSettings)
    : settings(initialSettings), hardwareThreads(static_cast<unsigned>(vexathread::AllowedCores()))
{
}

void FuhrmannRemeshing::SetInputMesh(const OrbMesh& mesh)
{
    const auto& positions = mesh.Positions();
    const auto& records = mesh.Vertices();
    inputMesh.Vertices.reserve(inputMesh.Vertices.size() + positions.size());
    // Every position is copied, even one no face uses, so a position's index is also its vertex
    // index. Faces below store these indices without an offset, which holds only if the input was
    // empty before.
    for (const auto& p : positions) {
        remeshing_input_mesh_property::Vertex vertex;
        vertex.x = p.x;
        vertex.y = p.y;
        vertex.z = p.z;
        inputMesh.Vertices.push_back(vertex);
    }
    // A face that names a missing record or position is treated like a
    // deleted one, so no input face ever points outside the vertex array.
    auto positionOf = [&](int32_t record) -> int {
        if (record < 0 || static_cast<std::size_t>(record) >= records.size())
            return -1;
        // Corners name vertex records, not positions. Records 4 and 9 that both name position 2
        // give the same input vertex 2, so faces that differ only in their records stay connected.
        const int32_t position = records[static_cast<std::size_t>(record)].position;
        return position >= 0 && static_cast<std::size_t>(position) < positions.size() ? position : -1;
    };
    const auto& faces = mesh.Faces();
    inputMesh.Faces.reserve(inputMesh.Faces.size() + faces.size());
    for (std::size_t f = 0; f < faces.size(); ++f) {
        if (mesh.IsFaceDeleted(f))
            continue;
        const int a = positionOf(faces[f].corner[0]);
        const int b = positionOf(faces[f].corner[1]);
        const int c = positionOf(faces[f].corner[2]);
        if (a < 0 || b < 0 || c < 0)
            continue;
        inputMesh.Faces.push_back(remeshing_input_mesh_property::MakeFace(a, b, c));
    }
}

bool FuhrmannRemeshing::LoadObj(const QString& path)
{
    return inputMesh.LoadObj(path);
}

void FuhrmannRemeshing::ExtractResult(OrbMesh* mesh) const
{
    if (!mesh)
        return;
    mesh->Clear();
    const auto& vertices = workingMesh.Vertices;
    mesh->ReservePositions(vertices.size());
    // Old index to new, -1 for deleted vertices: with vertex 1 of three deleted, it holds 0, -1,
    // 1. A live face must therefore name live vertices only.
    std::vector<int> renumber(vertices.size(), -1);
    int next = 0;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const auto& v = vertices[i];
        if (v.deleted)
            continue;
        mesh->AddPosition(OrbMesh::Float3{v.x, v.y, v.z});
        // Position and record are added in pairs to a cleared mesh, so one number serves for both.
        mesh->AddVertexRecord(next, -1, -1, -1);
        renumber[i] = next++;
    }
    for (const auto& face : workingMesh.Faces) {
        if (face.deleted)
            continue;
        mesh->AddFace(renumber[face.vertex0], renumber[face.vertex1], renumber[face.vertex2], -1);
    }
    mesh->ComputeVertexNormals();
}

void FuhrmannRemeshing::Clean()
{
    EnterStep(1, 0.0f);
    inputMesh.Clean([this](float fraction) { stepProgress = fraction; });
    stepProgress = 1.0f;
    int unprepared = 3;
    // Moves the state from 3 to 1 only; a plain store could overwrite a value that a cancel on
    // another thread has just written.
    state.compare_exchange_strong(unprepared, 1);
}

} // namespace fuhrmann_remeshing_property
