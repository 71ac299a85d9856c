/*
 * Creates a scene with no frames and its own mesh and mesh record, releases them in a fixed order,
 * and finds frames by device identifier.
 */
#include "recorder/RecScene.h"

#include "Sources/Mesh/RecMesh2/RecMesh2.h"
#include "Sources/Mesh/RecMesh2/SceneMeshData.h"

RecScene::RecScene()
    : m_meshData(std::make_unique<SceneMeshData>())
    , m_mesh(std::make_unique<RecMesh2>())
{
}

RecScene::~RecScene()
{
    m_mesh.reset();
    m_meshData.reset();
    m_frames.clear();
}

int RecScene::FindSceneFrame(const std::string& identifier) const
{
    for (std::size_t i = 0; i < m_frames.size(); ++i)
        if (m_frames[i].deviceInfo.Identifier() == identifier)
            return static_cast<int>(i);
    return -1;
}
