/*
 * Paints black faces one at a time from the colours along their coloured edges, each into a small
 * square cell of its own on a page. The constructor updates the host's topology, collects the
 * black faces and sorts each connected region by the number of coloured neighbours. Run then takes
 * the face with the most such neighbours first, and each filled face promotes its black
 * neighbours, so colour grows inward from the rim. The cell row and column are the write position
 * on the last page, shared by the placing and the retexturing of a face.
 */
#include "Sources/Mesh/BlackFaces/BlackFacesFiller.h"

#include "Sources/Mesh/BlackFaces/FusionShotTextures.h"
#include "Sources/Mesh/RepairHost/MeshRepairHost.h"
#include "Sources/Utils/Geometry/FillHolesPullPush.h"

#include <algorithm>
#include <deque>

namespace {

constexpr int32_t kPageShotKind = 3;

bool InRange(int64_t index, size_t size)
{
    return index >= 0 && static_cast<size_t>(index) < size;
}

} // namespace

BlackFacesFiller::BlackFacesFiller(MeshRepairHost* fusion) : m_fusion(fusion)
{
    if (m_fusion == nullptr)
        return;
    OrbMesh& mesh = *m_fusion->GetMesh();
    mesh.UpdateTopology();
    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        const OrbMesh::Face& face = mesh.Faces()[f];
        // This test is wider than the one for neighbours in FindComponents, which goes by tag
        // alone. A tagged face with a corner lacking a texture coordinate can start a region, but
        // counts as coloured for the faces next to it.
        bool black = face.tag == -1;
        for (int k = 0; k < 3 && !black; ++k) {
            if (InRange(face.corner[k], mesh.Vertices().size()) &&
                mesh.Vertices()[size_t(face.corner[k])].texCoord == -1)
                black = true;
        }
        if (black)
            m_blackFaces.insert(int(f));
    }
    FindComponents();
    LoadTextures();
    BuildDistanceTable();
}

void BlackFacesFiller::FindComponents()
{
    m_components.clear();
    if (m_fusion == nullptr)
        return;
    const OrbMesh& mesh = *m_fusion->GetMesh();
    const auto& ff = mesh.FaceFace();
    const auto& faces = mesh.Faces();
    // Six entries per face are needed: three neighbours, then the matching edge number in each.
    // With a shorter table no region is formed and Run has nothing to fill.
    if (ff.size() < faces.size() * 6)
        return;
    std::vector<bool> visited(faces.size(), false);
    for (int start : m_blackFaces) {
        if (visited[size_t(start)])
            continue;
        m_components.emplace_back();
        BlackFaceComponent& component = m_components.back();
        visited[size_t(start)] = true;
        std::deque<int> queue{start};
        while (!queue.empty()) {
            const int u = queue.front();
            queue.pop_front();
            int coloured = 0;
            for (size_t k = 0; k < 3; ++k) {
                const int n = ff[size_t(u) * 6 + k];
                // A face listed as its own neighbour marks an open edge, which counts neither as
                // coloured nor as black.
                if (n == u || !InRange(n, faces.size()))
                    continue;
                if (faces[size_t(n)].tag != -1) {
                    ++coloured;
                } else if (!visited[size_t(n)]) {
                    // Marked when queued, not when taken out, so a face reached from two sides
                    // enters the queue once.
                    visited[size_t(n)] = true;
                    queue.push_back(n);
                }
            }
            // At most three neighbours are counted, so the level is always 0 to 3. A face with one
            // coloured neighbour, one black one and an open edge goes to level 1.
            component.Level(coloured).insert(u);
        }
    }
}

void BlackFacesFiller::LoadTextures()
{
    m_textures.clear();
    m_pages.clear();
    m_cellRow = m_cellColumn = 0;
    if (m_fusion != nullptr)
        blackfaces::LoadFusionShotTextures(*m_fusion, false, m_textures, m_pages);
}

void BlackFacesFiller::BuildDistanceTable()
{
    m_distances = vblack::BuildDistanceTable();
}

// Textures come first, pages after them: with 4 textures and 2 pages, indices 4 and 5 are the
// pages. The pointer is good only until m_pages grows, so FillFace is done with its edge records
// before PlaceCell may add a page.
const cv::Mat* BlackFacesFiller::TextureImage(int index) const
{
    if (index < 0)
        return nullptr;
    const size_t at = size_t(index);
    if (at < m_textures.size())
        return &m_textures[at];
    if (at - m_textures.size() < m_pages.size())
        return &m_pages[at - m_textures.size()];
    return nullptr;
}

// Brings the usable edges to the front without changing their cyclic order, so that rotation alone
// is enough to find the corners again. With edge 1 missing the order becomes 2, 0, 1 and rotation
// is 2; with only edge 1 usable it becomes 1, 2, 0 and rotation is 1.
void BlackFacesFiller::OrderEdges(std::array<EdgeRecord, 3>& records, int& rotation, int& count)
{
    count = 0;
    for (const EdgeRecord& r : records)
        count += r.image != nullptr ? 1 : 0;
    int shift = 0;
    if (count == 3) {
        rotation = 0;
    } else if (count == 2) {
        if (records[0].image == nullptr)
            shift = 1;
        else if (records[1].image == nullptr)
            shift = 2;
        rotation = shift;
    } else if (count == 1) {
        if (records[1].image != nullptr)
            shift = 1;
        else if (records[2].image != nullptr)
            shift = 2;
        rotation = shift;
    } else {
        rotation = 0;
    }
    std::rotate(records.begin(), records.begin() + shift, records.end());
}

// One usable edge is laid along the bottom of the cell, two along the diagonal and the left side,
// three along all sides. FillFace picks the corner order by the same rule, so the two must change
// together.
vblack::FaceCell BlackFacesFiller::BuildCell(const std::array<EdgeRecord, 3>& records, int rotation, int count) const
{
    vblack::FaceCell cell;
    cell.rotation = rotation;
    cell.colouredEdges = count;
    auto sample = [](const EdgeRecord& r, int j, vblack::LatticeNode& node) {
        const cv::Mat& image = *r.image;
        if (image.empty())
            return;
        // Six samples split the edge into fifths, both ends included: from row 10 to row 20,
        // sample 2 falls on row 14. The 0.5 rounds to the nearest texel.
        const float t = float(j) / 5.0f;
        int row = int(float(r.row0) + float(r.row1 - r.row0) * t + 0.5f);
        int column = int(float(r.column0) + float(r.column1 - r.column0) * t + 0.5f);
        row = std::min(std::max(row, 0), image.rows - 1);
        column = std::min(std::max(column, 0), image.cols - 1);
        const uint8_t* p = image.ptr<uint8_t>(row) + size_t(column) * image.elemSize();
        node.colour = {double(p[0]), double(p[1]), double(p[2]), 255.0};
    };
    for (int j = 0; j < 6; ++j) {
        if (count == 1 || count == 3)
            sample(records[0], j, cell.bottom[size_t(j)]);
        if (count == 2) {
            // The diagonal's nodes run against the edge's direction, so sample 0 goes to node 5.
            sample(records[0], j, cell.diagonal[size_t(5 - j)]);
            sample(records[1], j, cell.left[size_t(j)]);
        }
        if (count == 3) {
            sample(records[1], j, cell.diagonal[size_t(5 - j)]);
            sample(records[2], j, cell.left[size_t(j)]);
        }
    }
    return cell;
}

// Moves on to the next row of cells, or to a new page of the same size, when the cell does not
// fit. Needs at least one page, which Run checks. The write position stays on the placed cell,
// because FillFace computes the texture coordinates from it.
void BlackFacesFiller::PlaceCell(const cv::Mat& cell)
{
    if (m_pages.back().cols < m_cellColumn + vblack::kCellSide) {
        m_cellRow += vblack::kCellStep;
        m_cellColumn = 0;
    }
    if (m_pages.back().rows <= m_cellRow + vblack::kCellSide) {
        const cv::Mat& last = m_pages.back();
        m_pages.push_back(cv::Mat(last.rows, last.cols, CV_8UC4, cv::Scalar(0, 0, 0, 0)));
        m_cellRow = m_cellColumn = 0;
    }
    cell.copyTo(m_pages.back()(cv::Rect(m_cellColumn, m_cellRow, vblack::kCellSide, vblack::kCellSide)));
}

void BlackFacesFiller::FillFace(size_t componentIndex, int f, int /*level*/, BlackFaceComponent& working)
{
    OrbMesh& mesh = *m_fusion->GetMesh();
    BlackFaceComponent& component = m_components[componentIndex];
    if (m_faceFace.size() < mesh.Faces().size() * 6) {
        if (!mesh.IsFaceFaceValid())
            mesh.UpdateFaceFaceTopology();
        m_faceFace = mesh.FaceFace();
    }
    const std::vector<int32_t>& ff = m_faceFace;
    std::array<EdgeRecord, 3> records;
    for (int i = 0; i < 3; ++i) {
        const int o = ff[size_t(f) * 6 + size_t(i)];
        if (o == f || !InRange(o, mesh.Faces().size()))
            continue;
        const OrbMesh::Face& other = mesh.Faces()[size_t(o)];
        if (other.tag == -1) {
            // A level 0 neighbour is not in the working copy. It rises to level 1 in the component
            // only and is picked up when Run takes its next copy.
            if (component.Level(0).count(o) == 0)
                working.Promote(o, -1);
            if (component.Level(3).count(o) != 0)
                component.Level(3).erase(o);
            else
                component.Promote(o, -1);
            continue;
        }
        const cv::Mat* image = TextureImage(other.tag);
        if (image == nullptr || image->empty())
            continue;
        // The second three entries give the number of the shared edge within the neighbour. With
        // equal winding the neighbour runs along it the other way, so its corner e + 1 comes first
        // to follow f's own direction.
        const int e = ff[size_t(f) * 6 + 3 + size_t(i)];
        auto coordinate = [&](int corner) {
            const int32_t record = other.corner[corner];
            if (!InRange(record, mesh.Vertices().size()))
                return vmesh::Float2{0.0f, 0.0f};
            const int32_t tc = mesh.Vertices()[size_t(record)].texCoord;
            return InRange(tc, mesh.TexCoords().size()) ? mesh.TexCoords()[size_t(tc)] : vmesh::Float2{0.0f, 0.0f};
        };
        const vmesh::Float2 a = coordinate((e + 1) % 3);
        const vmesh::Float2 b = coordinate(e);
        if (a.u < 0.0f || a.v < 0.0f || b.u < 0.0f || b.v < 0.0f)
            continue;
        EdgeRecord& r = records[size_t(i)];
        r.image = image;
        // v runs against the rows: v = 0.75 on 200 rows gives row 50.
        r.row0 = int((1.0f - a.v) * float(image->rows));
        r.column0 = int(a.u * float(image->cols));
        r.row1 = int((1.0f - b.v) * float(image->rows));
        r.column1 = int(b.u * float(image->cols));
    }
    int rotation = 0, count = 0;
    OrderEdges(records, rotation, count);
    if (count > 0) {
        vblack::FaceCell cell = BuildCell(records, rotation, count);
        cell.Interpolate(m_distances);
        PlaceCell(cell.Render());
    }
    // Removed even when no edge was usable. Each call thus shrinks both sets, which is what lets
    // the loops in Run end.
    component.EraseFace(f);
    working.EraseFace(f);

    // A face without a usable edge keeps -1: it would otherwise read
    // unrelated texels of the page. Its cell slot is still skipped.
    if (count > 0) {
        const cv::Mat& page = m_pages.back();
        const float rows = float(page.rows), columns = float(page.cols);
        const float x = float(m_cellColumn), y = float(m_cellRow);
        // The corners sit on the centres of texels 1 and 5 of the cell: a cell at column 14 has
        // them at 15.5 and 19.5, divided by the page width.
        const vmesh::Float2 pa{(x + 1.5f) / columns, 1.0f - (y + 5.5f) / rows};
        const vmesh::Float2 pb{(x + 5.5f) / columns, 1.0f - (y + 5.5f) / rows};
        const vmesh::Float2 pc{(x + 1.5f) / columns, 1.0f - (y + 1.5f) / rows};
        std::array<vmesh::Float2, 3> points;
        // With two usable edges the first lies on the diagonal, from pb to pc, so the corners
        // start at pb; otherwise it lies on the bottom, from pa to pb.
        const std::array<vmesh::Float2, 3> order = count == 2 ? std::array<vmesh::Float2, 3>{pb, pc, pa}
                                                              : std::array<vmesh::Float2, 3>{pa, pb, pc};
        // Undoes the rotation of OrderEdges: with rotation 2, order[0] belongs to corner 2, where
        // the first usable edge starts.
        for (int k = 0; k < 3; ++k)
            points[size_t((rotation + k) % 3)] = order[size_t(k)];
        OrbMesh::Face face = mesh.Faces()[size_t(f)];
        // Read after PlaceCell, which may have opened a new page; the cell is on the last one.
        face.tag = static_cast<int32_t>(m_textures.size() + m_pages.size()) - 1;
        for (int k = 0; k < 3; ++k) {
            const int32_t record = face.corner[k];
            if (!InRange(record, mesh.Vertices().size()))
                continue;
            const OrbMesh::Vertex vertex = mesh.Vertices()[size_t(record)];
            // The record names the index that the AddTexCoord below is about to fill, so the two
            // calls belong together.
            mesh.AddVertexRecord(vertex.position, vertex.normal, int32_t(mesh.TexCoords().size()), -1);
            face.corner[k] = int32_t(mesh.Vertices().size()) - 1;
            mesh.AddTexCoord(points[size_t(k)].u, points[size_t(k)].v);
        }
        mesh.SetFace(size_t(f), face);
    }
    m_cellColumn += vblack::kCellStep;
}

void BlackFacesFiller::Run()
{
    if (m_fusion == nullptr || m_pages.empty())
        return;
    OrbMesh& mesh = *m_fusion->GetMesh();
    // Faces meet by their corner coordinates, which filling never moves:
    // one table serves the whole run although new corners are set.
    if (!mesh.IsFaceFaceValid())
        mesh.UpdateFaceFaceTopology();
    m_faceFace = mesh.FaceFace();
    for (size_t m = 0; m < m_components.size(); ++m) {
        while (m_components[m].FaceCount(-1) > 0) {
            BlackFaceComponent working;
            // FillFace updates this copy and the component side by side. Faces that only now gain
            // a coloured neighbour wait for the next copy.
            for (int level = 1; level <= 3; ++level)
                working.Level(level) = m_components[m].Level(level);
            if (working.FaceCount(-1) == 0)
                break; // level 0 only: no coloured neighbour, stays black
            while (working.FaceCount(-1) > 0) {
                // The search stops at level 1 at the latest: the copy holds a face, its level 0 is
                // empty and Promote only moves faces up.
                int level = 3;
                while (working.Level(level).empty())
                    --level;
                FillFace(m, *working.Level(level).begin(), level, working);
            }
        }
    }
    mesh.RemoveDeletedVertices();
    for (cv::Mat& page : m_pages)
        FillHolesPullPush(page);
}

void BlackFacesFiller::RunAndPublish()
{
    Run();
    if (m_fusion == nullptr || m_pages.empty())
        return;
    // Pages go out in the order of m_pages, the same order in which the face tags count them.
    for (const cv::Mat& page : m_pages) {
        m_fusion->AddPageShot(page.data, page.total() * page.elemSize(), page.cols, page.rows);
    }
}
