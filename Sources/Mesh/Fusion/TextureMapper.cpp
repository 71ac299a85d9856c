#include "Sources/Mesh/Fusion/TextureMapper.h"

#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/Fusion/OrbFusionMeshSteps.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QString>

#include <vector>

using vmesh::Float3;

TextureMapper::TextureMapper(OrbFusion& fusion, std::shared_ptr<const Preset> preset)
    : m_fusion(fusion), m_preset(std::move(preset))
{
}

TextureMapper::~TextureMapper() = default;

void TextureMapper::SetFaceShot(bool taken, const int rectangle[4], int shotIndex)
{
    m_faceShotTaken = taken;
    for (int i = 0; i < 4; ++i)
        m_faceRectangle[i] = rectangle ? rectangle[i] : 0;
    m_faceShot = shotIndex;
}

bool TextureMapper::RunOnWorker()
{
    m_worker = true;
    return Run();
}

bool TextureMapper::Run()
{
    LogHub::Log(QStringLiteral("Start texturing"), false);
    OrbMesh& mesh = *m_fusion.GetMesh();
    const std::vector<FusionShot>& shots = m_fusion.FirstShots();
    if (mesh.LiveFaceCount() == 0 || shots.empty())
        return false;
    LogHub::ProgressPercent(10, "Projecting points");
    std::vector<std::vector<Float3>> cameraPositions;
    const std::vector<std::vector<bool>> inside = m_fusion.ComputeFrustumVisibility(mesh, cameraPositions);
    LogHub::ProgressPercent(30, "Depth occluding");
    const std::vector<std::vector<bool>> hidden = m_fusion.ComputeOcclusionVisibility(mesh);

    // The face shot, when one was taken, is tried first.
    std::vector<size_t> order;
    if (m_faceShotTaken && m_faceShot >= 0 && static_cast<size_t>(m_faceShot) < shots.size())
        order.push_back(static_cast<size_t>(m_faceShot));
    for (size_t i = 0; i < shots.size(); ++i)
        if (order.empty() || i != order.front())
            order.push_back(i);

    LogHub::ProgressPercent(60, "Texture mapping");
    OrbMesh textured;
    textured.ReservePositions(mesh.Positions().size());
    for (const Float3& p : mesh.Positions())
        textured.AddPosition(p);
    for (const Float3& n : mesh.Normals())
        textured.AddNormal(n);
    const auto& vertices = mesh.Vertices();
    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        if (mesh.IsFaceDeleted(f))
            continue;
        const OrbMesh::Face& face = mesh.Faces()[f];
        OrbMesh::Vertex corners[3];
        bool usable = true;
        for (int c = 0; c < 3; ++c) {
            const int32_t v = face.corner[c];
            usable = usable && v >= 0 && static_cast<size_t>(v) < vertices.size();
            if (usable)
                corners[c] = vertices[static_cast<size_t>(v)];
            usable = usable && corners[c].position >= 0
                  && static_cast<size_t>(corners[c].position) < mesh.Positions().size();
        }
        if (!usable)
            continue;
        int32_t tag = -1;
        for (size_t shot : order) {
            bool seen = true;
            for (int c = 0; c < 3 && seen; ++c) {
                const size_t p = static_cast<size_t>(corners[c].position);
                seen = inside[shot][p] && !hidden[shot][p];
            }
            if (seen && FaceFacesCamera(mesh, cameraPositions[shot], f)) {
                tag = static_cast<int32_t>(shot);
                break;
            }
        }
        const int32_t first = static_cast<int32_t>(textured.Vertices().size());
        for (int c = 0; c < 3; ++c) {
            int32_t texCoord = -1;
            if (tag >= 0) {
                const FusionShot& shot = shots[static_cast<size_t>(tag)];
                const StreamCameraParams colour = shot.ColourCamera(), depth = shot.DepthCamera();
                Float3 pixel = cameraPositions[static_cast<size_t>(tag)][static_cast<size_t>(corners[c].position)];
                ProjectToShot(m_fusion, pixel, colour.width, colour.height, colour, depth);
                textured.AddTexCoord(pixel.x / static_cast<float>(colour.width),
                                     1.0f - pixel.y / static_cast<float>(colour.height));
                texCoord = static_cast<int32_t>(textured.TexCoords().size() - 1);
            }
            textured.AddVertexRecord(corners[c].position, corners[c].normal, texCoord, -1);
        }
        textured.AddFace(first, first + 1, first + 2, tag);
    }
    mesh = std::move(textured);
    mesh.UpdateTopology();
    LogHub::ProgressPercent(100, "Texture mapping");
    return true;
}
