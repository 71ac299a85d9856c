#pragma once

#include "Sources/Mesh/BlackFaces/BlackFaceComponent.h"
#include "Sources/Mesh/BlackFaces/FaceCell.h"

#include <opencv2/core.hpp>

#include <array>
#include <set>
#include <vector>

class MeshRepairHost;

// Colours the black faces the chart passes left, one face at a time from
// the rim of each region inward: each face gets a 7 x 7 cell on a texture
// page, interpolated between the texels along its coloured edges.
class BlackFacesFiller
{
public:
    struct EdgeRecord
    {
        int row0 = 0, column0 = 0, row1 = 0, column1 = 0;
        const cv::Mat* image = nullptr; // null when the edge gives no colour
    };
    using Levels = std::array<std::set<int>, 4>;

    explicit BlackFacesFiller(MeshRepairHost* fusion);

    void FindComponents();
    void LoadTextures();
    void BuildDistanceTable();
    // Fills every component, drops unused vertex records and fills the
    // pages' empty texels.
    void Run();
    // Run, then every page to the fusion as a kind-3 shot.
    void RunAndPublish();
    void FillFace(size_t component, int face, int level, BlackFaceComponent& working);
    // Brings the records with an image to the front; gives the rotation and
    // their count.
    static void OrderEdges(std::array<EdgeRecord, 3>& records, int& rotation, int& count);

    const std::set<int>& BlackFaces() const { return m_blackFaces; }
    const std::vector<BlackFaceComponent>& Components() const { return m_components; }
    const std::vector<cv::Mat>& Pages() const { return m_pages; }
    const std::vector<float>& DistanceTable() const { return m_distances; }
    int CellRow() const { return m_cellRow; }
    int CellColumn() const { return m_cellColumn; }

private:
    const cv::Mat* TextureImage(int index) const;
    vblack::FaceCell BuildCell(const std::array<EdgeRecord, 3>& records, int rotation, int count) const;
    void PlaceCell(const cv::Mat& cell);

    MeshRepairHost* m_fusion;
    std::set<int> m_blackFaces;
    std::vector<BlackFaceComponent> m_components;
    std::vector<cv::Mat> m_textures;
    std::vector<cv::Mat> m_pages;
    std::vector<float> m_distances;
    std::vector<int32_t> m_faceFace;
    int32_t m_cellRow = 0;
    int32_t m_cellColumn = 0;
};
