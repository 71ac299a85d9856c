/*
 * Flattens each black region into a planar chart on the last page image and writes the result into
 * the host mesh. The conformal pass builds a patch per component, resolves its pinches,
 * parametrizes and places it, and drops overlapping faces. The transfer then gives black host
 * faces coordinates on the page and copies the texels of the coloured faces around them, which the
 * final hole filling spreads inward. Patch face i stands for host face faceMap[i] throughout, so
 * both must keep the same order. Pages are published last, once they are filled.
 */
#include "Sources/Mesh/BlackFaces/BlackFacesInpainter.h"

#include "Sources/Mesh/BlackFaces/TexelTriangle.h"
#include "Sources/Mesh/RepairHost/MeshRepairHost.h"
#include "Sources/Utils/Geometry/FillHolesPullPush.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QString>

#include <algorithm>
#include <array>

namespace {


bool InRange(int64_t index, size_t size)
{
    return index >= 0 && static_cast<size_t>(index) < size;
}

// A corner names a vertex record and the record names a position. The result indexes Positions(),
// and with it the chart, or is -1 for a record out of range.
int32_t CornerPosition(const OrbMesh& mesh, const OrbMesh::Face& face, int corner)
{
    const int32_t record = face.corner[corner];
    return InRange(record, mesh.Vertices().size()) ? mesh.Vertices()[static_cast<size_t>(record)].position : -1;
}

// The table holds six entries per face, of which the first three are the neighbours. A negative
// entry or the face's own index marks an open edge. Without a valid table the answer is true, so
// the transfer leaves black faces alone rather than guess.
bool HasBorderEdge(const OrbMesh& patch, size_t face)
{
    if (!patch.IsFaceFaceValid())
        return true;
    const std::vector<int32_t>& table = patch.FaceFace();
    for (size_t e = 0; e < 3; ++e) {
        const int32_t other = table[6 * face + e];
        if (other < 0 || static_cast<size_t>(other) == face)
            return true;
    }
    return false;
}

} // namespace

// Lays the chart out as a mesh at height 0, so that triangles folded over each other show up as
// intersections. Points are added in position order, which lets the faces refer to them by
// position index.
SelfIntersectionRemover BlackFacesInpainter::BuildChartIntersectionMesh(const OrbMesh& patch,
                                                                        const std::vector<ChartPoint>& chart)
{
    SelfIntersectionRemover remover;
    remover.SetIterationLimit(1);
    remover.ReservePoints(chart.size());
    for (const ChartPoint& p : chart)
        remover.AddPoint(p.u, p.v, 0.0f);
    remover.ReserveFaces(patch.Faces().size());
    for (const OrbMesh::Face& face : patch.Faces())
        remover.AddFace(CornerPosition(patch, face, 0), CornerPosition(patch, face, 1), CornerPosition(patch, face, 2));
    return remover;
}

void BlackFacesInpainter::RemoveOverlappingFaces(OrbMesh& patch, const std::vector<ChartPoint>& chart) const
{
    const SelfIntersectionRemover remover = BuildChartIntersectionMesh(patch, chart);
    // Both faces of a pair go, as either may be the folded one. They are only marked, so the face
    // indices still match faceMap when the transfer skips them.
    for (const auto& pair : remover.FindIntersectingPairs()) {
        for (int32_t face : {pair.first, pair.second}) {
            if (InRange(face, patch.Faces().size()))
                patch.MarkFaceDeleted(static_cast<size_t>(face));
        }
    }
}

void BlackFacesInpainter::TransferChart(const OrbMesh& patch, const std::vector<ChartPoint>& chart,
                                        const std::vector<int>& faceMap)
{
    if (m_fusion == nullptr)
        return;
    std::vector<PixelPoint> points;
    points.reserve(chart.size());
    // The cast drops the fraction: a chart point at 12.9 lands on texel 12.
    for (const ChartPoint& p : chart)
        points.push_back(PixelPoint{static_cast<int>(p.u), static_cast<int>(p.v)});
    TransferPoints(patch, points, *m_fusion->GetMesh(), faceMap, true);
}

void BlackFacesInpainter::TransferPoints(const OrbMesh& patch, const std::vector<PixelPoint>& points, OrbMesh& host,
                                         const std::vector<int>& faceMap, bool skipDeleted)
{
    if (m_pages.empty())
        return;
    // Face tags count the textures first and the pages after them: with 4 textures and 2 pages the
    // last page has tag 5.
    const int32_t page = static_cast<int32_t>(m_textures.size() + m_pages.size()) - 1;
    cv::Mat& pageImage = m_pages.back();
    const bool keepTables = m_hostTablesOutliveRetexturing && m_fusion != nullptr && &host == m_fusion->GetMesh();
    const float rows = static_cast<float>(pageImage.rows);
    const float columns = static_cast<float>(pageImage.cols);
    auto chartCorner = [&](const OrbMesh::Face& face, int corner, vblack::TexelPoint& point) {
        const int32_t p = CornerPosition(patch, face, corner);
        if (!InRange(p, points.size()))
            return false;
        point = {points[static_cast<size_t>(p)].x, points[static_cast<size_t>(p)].y};
        return true;
    };

    for (size_t i = 0; i < patch.Faces().size(); ++i) {
        // A faceMap shorter than the patch reads as -1 here, so faces beyond its end are skipped
        // like unmapped ones.
        if ((skipDeleted && patch.IsFaceDeleted(i)) || !InRange(i < faceMap.size() ? faceMap[i] : -1, host.Faces().size()))
            continue;
        const OrbMesh::Face& face = patch.Faces()[i];
        const size_t m = static_cast<size_t>(faceMap[i]);
        std::array<vblack::TexelPoint, 3> destination;
        bool placed = true;
        for (int k = 0; k < 3; ++k)
            placed = chartCorner(face, k, destination[static_cast<size_t>(k)]) && placed;
        if (!placed)
            continue;

        // A black face needs no source texels, just a place on the page. One with an open edge has
        // no patch face beyond that edge to bring colour in, and keeps its tag of -1.
        if (face.tag == -1) {
            if (HasBorderEdge(patch, i))
                continue;
            OrbMesh::Face hostFace = host.Faces()[m];
            for (int k = 0; k < 3; ++k) {
                const int32_t record = hostFace.corner[k];
                if (!InRange(record, host.Vertices().size()))
                    continue;
                // Taken by value, because AddVertexRecord grows the array this record lives in.
                const OrbMesh::Vertex vertex = host.Vertices()[static_cast<size_t>(record)];
                const vblack::TexelPoint& t = destination[static_cast<size_t>(k)];
                // Points at the texel centre, with v running against the rows: texel (10, 20) on a
                // page of 100 columns and 200 rows gives u = 10.5 / 100 = 0.105 and v = 1 - 20.5 /
                // 200 = 0.8975. The coordinate goes in before the record, which refers to it as
                // the last one.
                host.AddTexCoord((float(t.x) + 0.5f) / columns, 1.0f - (float(t.y) + 0.5f) / rows);
                host.AddVertexRecord(vertex.position, vertex.normal, static_cast<int32_t>(host.TexCoords().size()) - 1,
                                     -1);
                hostFace.corner[k] = static_cast<int32_t>(host.Vertices().size()) - 1;
            }
            // The new records sit on the old positions: faces still meet
            // where they met, so the host's face-face and position-face
            // tables stay true and the next component need not rebuild
            // them over the whole mesh.
            if (keepTables) {
                for (int k = 0; k < 3; ++k) {
                    if (hostFace.corner[k] != host.Faces()[m].corner[k])
                        host.SetFaceCorner(m, k, hostFace.corner[k]);
                }
                host.SetFaceTag(m, page);
            } else {
                hostFace.tag = page;
                host.SetFace(m, hostFace);
            }
            continue;
        }

        // A coloured face keeps its own texture; its texels are copied to the page as a rim for
        // the hole filling. Only shot textures serve as a source, so a face whose tag names a page
        // is skipped.
        const int32_t t = host.Faces()[m].tag;
        if (!InRange(t, m_textures.size()))
            continue;
        cv::Mat& texture = m_textures[static_cast<size_t>(t)];
        std::array<vblack::TexelPoint, 3> source;
        for (int k = 0; k < 3; ++k) {
            float u = 0.0f, v = 0.0f;
            const int32_t record = host.Faces()[m].corner[k];
            if (InRange(record, host.Vertices().size())) {
                const int32_t tc = host.Vertices()[static_cast<size_t>(record)].texCoord;
                if (InRange(tc, host.TexCoords().size())) {
                    u = host.TexCoords()[static_cast<size_t>(tc)].u;
                    v = host.TexCoords()[static_cast<size_t>(tc)].v;
                }
            }
            // The reverse mapping: u = 0.25 on 400 columns gives column 100, v = 0.75 on 200 rows
            // gives row 50.
            source[static_cast<size_t>(k)] = {static_cast<int>(u * float(texture.cols)),
                                              static_cast<int>((1.0f - v) * float(texture.rows))};
        }
        // TransferTexels clamps every corner into its image.
        vblack::TransferTexels(vblack::TexelTriangle(source, &texture), vblack::TexelTriangle(destination, &pageImage));
    }
}

void BlackFacesInpainter::InpaintByConformalCharts()
{
    for (size_t index = 0; index < m_components.size(); ++index) {
        FaceSet patchFaces;
        std::vector<int> faceMap;
        OrbMesh patch = BuildPatch(ComponentFaces(m_components[index], -1), patchFaces, faceMap);
        FaceSet border = BorderFaces(patch);
        // A closed patch has no loop to pin: it stays black.
        if (border.empty() || patch.Faces().empty())
            continue;
        // One step may change the patch, its border, its face set and the face map together; the
        // loop repeats until a step reports that it is done.
        while (!ResolvePinchStep(patch, border, patchFaces, faceMap)) {
        }
        OrbMesh chartPatch;
        chartPatch.CopyFrom(patch);
        std::vector<std::vector<int64_t>> loops;
        std::vector<ChartPoint> chart;
        if (BorderLoopsAsPositions(chartPatch, border, loops) && !loops.empty())
            chart = ParametrizeConformal(chartPatch, loops);
        // The overlap test and the transfer both look chart points up by position index, so a
        // chart of another size is unusable.
        if (chart.empty() || chart.size() != chartPatch.Positions().size()) {
            LogHub::Log(QString::asprintf("Failed component %d", static_cast<int>(index)), false);
            continue;
        }
        ChartPoint size;
        if (!PlaceChart(chart, size))
            continue;
        RemoveOverlappingFaces(chartPatch, chart);
        // The transfer's border test reads this table, and without a valid one it would take every
        // face for a border face.
        chartPatch.UpdateFaceFaceTopology();
        TransferChart(chartPatch, chart, faceMap);
    }
    FinishPass();
}

void BlackFacesInpainter::FinishPass()
{
    for (cv::Mat& page : m_pages)
        FillHolesPullPush(page);
    if (m_fusion == nullptr)
        return;
    OrbMesh& host = *m_fusion->GetMesh();
    // A pass that found no black face wrote nothing to the host after its
    // start brought the tables up to date. On a clean host the clean-up
    // would then give every array back as it is and the rebuild the same
    // tables: the later passes, which find nothing left, skip both.
    if (m_components.empty() && host.IsClean())
        return;
    host.Cleanup([](float) {});
    host.UpdateTopology();
}

void BlackFacesInpainter::Run(bool conformal)
{
    if (conformal)
        InpaintByConformalCharts();
    else
        InpaintByDiscCharts();
    PublishPages();
}

void BlackFacesInpainter::PublishPages()
{
    if (m_fusion == nullptr || m_pages.empty())
        return;
    for (const cv::Mat& page : m_pages) {
        // The page is handed over as one block of total() * elemSize() bytes, which holds only
        // when no padding lies between the rows; clone() packs them.
        const cv::Mat continuous = page.isContinuous() ? page : page.clone();
        m_fusion->AddPageShot(continuous.data, continuous.total() * continuous.elemSize(), page.cols, page.rows);
    }
}
