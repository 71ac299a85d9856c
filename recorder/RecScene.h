#pragma once

#include "recorder/RecPointCloud.h"

#include "Sources/Device/RecDeviceInfo.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class RecMesh2;
struct SceneMeshData;

// One view of a scanning scene: its pose (the first 16 of 32 floats, row-major
// 4x4), its point cloud and the device it came from.
struct RecSceneFrame
{
    float transform[32] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    RecPointCloud cloud;
    std::int64_t firstValue = 0;
    std::int64_t secondValue = 0;
    RecDeviceInfo deviceInfo;
    std::int64_t thirdValue = 0;
};

// The scene a scanning screen works on, held by shared pointer. Destruction
// releases the mesh, then the mesh record, then the frames.
class RecScene
{
public:
    RecScene();
    ~RecScene();
    RecScene(const RecScene&) = delete;
    RecScene& operator=(const RecScene&) = delete;

    std::vector<RecSceneFrame>& Frames() { return m_frames; }
    RecSceneFrame& GetSceneFrame(int i) { return m_frames[static_cast<std::size_t>(i)]; }
    const RecSceneFrame& GetSceneFrame(int i) const { return m_frames[static_cast<std::size_t>(i)]; }
    int GetSceneFrameCount() const { return static_cast<int>(m_frames.size()); }
    // Index of the first frame of that device, -1 when none.
    int FindSceneFrame(const std::string& identifier) const;

    SceneMeshData& MeshData() { return *m_meshData; }
    RecMesh2& Mesh() { return *m_mesh; }

private:
    std::vector<RecSceneFrame> m_frames;
    std::unique_ptr<SceneMeshData> m_meshData;
    std::unique_ptr<RecMesh2> m_mesh;
};
