/*
 * Finds the host mesh faces without usable colour, groups them into connected regions and packs
 * charts onto texture pages. FindComponents first has CollectBlackFaces tag those faces -1, then
 * walks the face-face table and tells black from coloured by that tag alone. LoadTextures has to
 * run before either placement method, because both refuse while no page is open. Face tags index
 * textures and pages as one range, pages after textures. Both placement methods share
 * PlaceOnShelf, whose shelf values refer to the last page, so opening a page resets them.
 */
#include "Sources/Mesh/BlackFaces/BlackFacesInpainter.h"

#include "Sources/Mesh/BlackFaces/FusionShotTextures.h"
#include "Sources/Mesh/RepairHost/MeshRepairHost.h"
#include "Sources/Mesh/MeshPatch/RoundMeshPatch.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace {

// The sign is tested before the cast, so an index of -1 is not compared as a huge unsigned number.
bool InRange(int32_t index, size_t size)
{
    return index >= 0 && static_cast<size_t>(index) < size;
}

// A table rebuild treats such a face as degenerate and marks it deleted,
// but marking a record deleted leaves the face-face table current: only
// without such faces does a current table equal a fresh build.
bool HasLiveFaceOnDeletedRecord(const OrbMesh& mesh)
{
    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        if (mesh.IsFaceDeleted(f))
            continue;
        for (int32_t record : mesh.Faces()[f].corner) {
            if (InRange(record, mesh.Vertices().size()) && mesh.IsVertexDeleted(static_cast<size_t>(record)))
                return true;
        }
    }
    return false;
}

} // namespace

// A null fusion is accepted: CollectBlackFaces then returns an empty set, and FindComponents and
// LoadTextures leave their lists empty.
BlackFacesInpainter::BlackFacesInpainter(MeshRepairHost* fusion) : m_fusion(fusion)
{
    if (m_fusion != nullptr)
        m_fusion->GetMesh()->UpdateTopology();
}

BlackFacesInpainter::FaceSet BlackFacesInpainter::CollectBlackFaces()
{
    FaceSet black;
    if (m_fusion == nullptr)
        return black;
    OrbMesh& mesh = *m_fusion->GetMesh();
    const auto& vertices = mesh.Vertices();
    const auto& texCoords = mesh.TexCoords();
    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        const OrbMesh::Face& face = mesh.Faces()[f];
        bool isBlack = face.tag == -1;
        for (int k = 0; k < 3 && !isBlack; ++k) {
            // A corner that names no vertex record has no coordinate to judge, so it does not make
            // the face black.
            if (!InRange(face.corner[k], vertices.size()))
                continue;
            const int32_t tc = vertices[static_cast<size_t>(face.corner[k])].texCoord;
            if (tc == -1)
                isBlack = true;
            else if (InRange(tc, texCoords.size()) &&
                     (texCoords[static_cast<size_t>(tc)].u < 0.0f || texCoords[static_cast<size_t>(tc)].v < 0.0f))
                isBlack = true;
        }
        if (isBlack) {
            black.insert(static_cast<int>(f));
            // Faces found black only through a corner still carry their old tag. Overwriting it
            // lets FindComponents test the tag of a neighbour without looking at coordinates
            // again.
            mesh.SetFaceTag(f, -1);
        }
    }
    return black;
}

// Breadth-first search over edge neighbours, started from each black face not yet reached. Each
// black face ends up in exactly one component, in the level given by its number of coloured
// neighbours.
void BlackFacesInpainter::FindComponents()
{
    m_components.clear();
    const FaceSet black = CollectBlackFaces();
    if (m_fusion == nullptr)
        return;
    OrbMesh& mesh = *m_fusion->GetMesh();
    if (!mesh.IsFaceFaceValid())
        mesh.UpdateFaceFaceTopology();
    m_hostTablesOutliveRetexturing = !HasLiveFaceOnDeletedRecord(mesh);
    const auto& ff = mesh.FaceFace();
    const auto& faces = mesh.Faces();
    std::vector<bool> visited(faces.size(), false);
    for (int start : black) {
        if (visited[static_cast<size_t>(start)])
            continue;
        m_components.emplace_back();
        BlackFaceComponent& component = m_components.back();
        visited[static_cast<size_t>(start)] = true;
        std::deque<int> queue{start};
        while (!queue.empty()) {
            const int u = queue.front();
            queue.pop_front();
            int coloured = 0;
            for (size_t k = 0; k < 3; ++k) {
                // The table holds six entries per face and the first three are read as neighbours.
                // An entry equal to the face itself, or out of range, counts neither as coloured
                // nor as black.
                const int n = ff[static_cast<size_t>(u) * 6 + k];
                if (n == u || !InRange(n, faces.size()))
                    continue;
                if (faces[static_cast<size_t>(n)].tag != -1) {
                    ++coloured;
                } else if (!visited[static_cast<size_t>(n)]) {
                    // Marked when queued, not when taken out; otherwise a face next to two queued
                    // faces could enter the queue twice.
                    visited[static_cast<size_t>(n)] = true;
                    queue.push_back(n);
                }
            }
            // A face with two coloured neighbours and one black one goes to level 2; a face
            // surrounded by black ones goes to level 0.
            component.Level(coloured).insert(u);
        }
    }
    // The sort is stable, so components of equal count stay in the order of their lowest face
    // index and the result is repeatable.
    std::stable_sort(m_components.begin(), m_components.end(),
                     [](const BlackFaceComponent& a, const BlackFaceComponent& b) {
                         return a.FaceCount(-1) > b.FaceCount(-1);
                     });
}

void BlackFacesInpainter::LoadTextures(blackfaces::KeptShotTextures* kept)
{
    m_textures.clear();
    m_pages.clear();
    if (m_fusion == nullptr)
        return;
    blackfaces::LoadFusionShotTextures(*m_fusion, true, m_textures, m_pages, kept);
    m_nextShelfTop = m_shelfTop = m_shelfCursor = 0;
}

bool BlackFacesInpainter::AddTexturePage()
{
    if (m_pages.empty())
        return false;
    const cv::Mat& last = m_pages.back();
    // The new image is built from the old page's size before push_back can reallocate the vector
    // and invalidate the reference.
    m_pages.push_back(cv::Mat(last.rows, last.cols, CV_8UC4, cv::Scalar(0, 0, 0, 0)));
    m_nextShelfTop = m_shelfTop = m_shelfCursor = 0;
    return true;
}

const cv::Mat* BlackFacesInpainter::TextureImage(int index) const
{
    if (index < 0)
        return nullptr;
    const size_t at = static_cast<size_t>(index);
    if (at < m_textures.size())
        return &m_textures[at];
    // The subtraction cannot wrap, as smaller indices have already returned. With 3 textures and 2
    // pages, index 4 is page 1 and index 5 gives nullptr.
    if (at - m_textures.size() < m_pages.size())
        return &m_pages[at - m_textures.size()];
    return nullptr;
}

float BlackFacesInpainter::EdgeTexelLength(const OrbMesh& mesh, int face, int cornerA, int cornerB) const
{
    return EdgeTexelLength(mesh, face, cornerA, cornerB, m_textures, m_pages);
}

float BlackFacesInpainter::EdgeTexelLength(const OrbMesh& mesh, int face, int cornerA, int cornerB,
                                           const std::vector<cv::Mat>& textures, const std::vector<cv::Mat>& pages)
{
    if (!InRange(face, mesh.Faces().size()))
        return 0.0f;
    const OrbMesh::Face& f = mesh.Faces()[static_cast<size_t>(face)];
    const cv::Mat* image = nullptr;
    if (f.tag >= 0 && static_cast<size_t>(f.tag) < textures.size())
        image = &textures[static_cast<size_t>(f.tag)];
    else if (f.tag >= 0 && static_cast<size_t>(f.tag) - textures.size() < pages.size())
        image = &pages[static_cast<size_t>(f.tag) - textures.size()];
    if (image == nullptr)
        return 0.0f;
    // A corner without a valid record or coordinate counts as (0, 0), so the length stays defined.
    auto coordinate = [&](int corner) {
        const int32_t record = f.corner[corner];
        if (!InRange(record, mesh.Vertices().size()))
            return vmesh::Float2{0.0f, 0.0f};
        const int32_t tc = mesh.Vertices()[static_cast<size_t>(record)].texCoord;
        return InRange(tc, mesh.TexCoords().size()) ? mesh.TexCoords()[static_cast<size_t>(tc)]
                                                    : vmesh::Float2{0.0f, 0.0f};
    };
    const vmesh::Float2 a = coordinate(cornerA);
    const vmesh::Float2 b = coordinate(cornerB);
    // Coordinates are fractions of the image: u from 0.25 to 0.5 on 1024 columns is 256 texels.
    const float du = (b.u - a.u) * float(image->cols);
    const float dv = (b.v - a.v) * float(image->rows);
    return std::sqrt(du * du + dv * dv);
}

// Needs an open page. On a 1000 x 1000 page, a 300 x 200 chart goes to (0, 0), leaving the cursor
// at 310 and the next shelf at 210. A 300 x 250 chart goes to (310, 0) and moves these to 620 and
// 260. A chart 400 wide no longer fits, as 1020 exceeds 1000, and starts the shelf at row 260.
void BlackFacesInpainter::PlaceOnShelf(int w, int h, int& offsetX, int& offsetY)
{
    const int rows = m_pages.back().rows;
    const int columns = m_pages.back().cols;
    if (w + m_shelfCursor < columns) {
        if (h + m_shelfTop < rows) {
            // The tallest chart on the shelf decides where the next one starts.
            m_nextShelfTop = std::max(m_nextShelfTop, h + m_shelfTop + kShelfGap);
        } else {
            AddTexturePage();
            // Set after AddTexturePage, which has just put all three shelf values back to 0.
            m_nextShelfTop = h + kShelfGap;
        }
    } else {
        m_shelfCursor = 0;
        if (h + m_nextShelfTop < rows) {
            m_shelfTop = m_nextShelfTop;
            m_nextShelfTop = m_shelfTop + h + kShelfGap;
        } else {
            AddTexturePage();
            m_nextShelfTop = h + kShelfGap;
        }
    }
    offsetX = m_shelfCursor;
    offsetY = m_shelfTop;
    m_shelfCursor += w + kShelfGap;
}

bool BlackFacesInpainter::PlaceChart(std::vector<ChartPoint>& chart, ChartPoint& size)
{
    if (m_pages.empty() || chart.empty())
        return false;
    float minU = chart[0].u, maxU = chart[0].u, minV = chart[0].v, maxV = chart[0].v;
    for (const ChartPoint& p : chart) {
        minU = std::min(minU, p.u);
        maxU = std::max(maxU, p.u);
        minV = std::min(minV, p.v);
        maxV = std::max(maxV, p.v);
    }
    float width = maxU - minU;
    float height = maxV - minV;
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    // Moving the minimum to the origin lets the shelf offset be added directly later on.
    for (ChartPoint& p : chart) {
        p.u -= minU;
        p.v -= minV;
    }
    const int rows = m_pages.back().rows;
    const int columns = m_pages.back().cols;
    if (w > columns || h > rows) {
        // One factor for both axes keeps the chart's proportions. A 1980 x 500 chart on a 1000 x
        // 1000 page gets min(990 / 500, 990 / 1980) = 0.5.
        const float s = std::min(float(rows - kShelfGap) / float(h), float(columns - kShelfGap) / float(w));
        for (ChartPoint& p : chart) {
            p.u *= s;
            p.v *= s;
        }
        width *= s;
        height *= s;
    }
    int offsetX = 0, offsetY = 0;
    PlaceOnShelf(w, h, offsetX, offsetY);
    for (ChartPoint& p : chart) {
        p.u += float(offsetX);
        p.v += float(offsetY);
    }
    // The size is the extent after any shrinking, without the truncation to whole texels used for
    // packing.
    size = ChartPoint{width, height};
    return true;
}

// The points keep the order of the patch's disc coordinates, so an index into one serves for the
// other. They are cleared even when the call refuses.
bool BlackFacesInpainter::PlaceDiscChart(const RoundMeshPatch& patch, float scale, std::vector<PixelPoint>& points)
{
    points.clear();
    const auto& disc = patch.GetUV();
    if (m_pages.empty() || disc.empty() || !patch.IsParametrized())
        return false;
    points.reserve(disc.size());
    for (const auto& uv : disc)
        points.push_back(PixelPoint{static_cast<int>(scale * uv.u), static_cast<int>(scale * uv.v)});
    // The maxima are exclusive bounds: points at columns 3 and 7 give a width of 5, counting both
    // end texels.
    int minX = points[0].x, minY = points[0].y, maxX = points[0].x + 1, maxY = points[0].y + 1;
    for (const PixelPoint& p : points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x + 1);
        maxY = std::max(maxY, p.y + 1);
    }
    const int w = maxX - minX;
    const int h = maxY - minY;
    for (PixelPoint& p : points) {
        p.x -= minX;
        p.y -= minY;
    }
    const int rows = m_pages.back().rows;
    const int columns = m_pages.back().cols;
    if (w > columns || h > rows) {
        const float s = std::min(float(rows - kShelfGap) / float(h), float(columns - kShelfGap) / float(w));
        for (PixelPoint& p : points) {
            p.x = static_cast<int>(float(p.x) * s);
            p.y = static_cast<int>(float(p.y) * s);
        }
    }
    int offsetX = 0, offsetY = 0;
    PlaceOnShelf(w, h, offsetX, offsetY);
    for (PixelPoint& p : points) {
        p.x += offsetX;
        p.y += offsetY;
    }
    return true;
}
