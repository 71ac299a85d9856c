/*
 * Puts measurement text on the shared overlay and guide boxes and rings into the mesh mode's scene
 * 0. A Show call clears the old lines, remembers the mesh and adds the requested labels, and three
 * flags record which groups are on screen so that Redraw can write them again. The body result is
 * computed on first need by ShowBody or DrawContours, and both then use the stored one. It
 * survives a change of lines and goes only with Clear.
 */
#include "screens/showmesh/measurementdisplay/MeasurementDisplay.h"

#include "Sources/Mesh/OrbMesh/OrbMesh.h"
#include "Sources/Utils/Languages/VexaPhrases.h"
#include "render/meshscene/MeshSceneRenderer.h"
#include "render/modes/MeshMode.h"
#include "render/modes/RenderModes.h"
#include "render/overlay/OverlayPainter.h"
#include "render/system/RenderSystem.h"
#include "screens/showmesh/measurementtexts/MeasurementTexts.h"
#include "screens/showmesh/measurements/BodyMeasurementCalculator.h"
#include "widgets/progress/ProgressPlate.h"

#include <QCoreApplication>
#include <QEvent>
#include <QVector3D>


namespace {

// Null while the render system has no modes, so callers test it before each use.
MeshMode* ShownMeshMode()
{
    RenderModes* modes = RenderSystem::Instance().GetRenderModes();
    return modes ? &modes->GetMeshMode() : nullptr;
}

VexaRender::OverlayPainter* Overlay() { return RenderSystem::Instance().GetOverlayPainter(); }

struct Bounds
{
    QVector3D min;
    QVector3D max;
    bool empty = true;
};

// The box of the positions that live faces use, as the mesh's own box
// would be, without changing the mesh (it belongs to the result).
Bounds MeshBounds(const OrbMesh& mesh)
{
    Bounds bounds;
    // A valid box is taken as it stands; the walk over the faces below is needed only when there
    // is none.
    if (mesh.IsBoundingBoxValid()) {
        const OrbMesh::Box& box = mesh.BoundingBox();
        bounds.min = QVector3D(box.min.x, box.min.y, box.min.z);
        bounds.max = QVector3D(box.max.x, box.max.y, box.max.z);
        // A minimum above the maximum marks a box that no point has entered.
        bounds.empty = box.min.x > box.max.x;
        return bounds;
    }
    const auto& positions = mesh.Positions();
    const auto& vertices = mesh.Vertices();
    for (size_t f = 0; f < mesh.Faces().size(); ++f) {
        if (mesh.IsFaceDeleted(f))
            continue;
        for (int32_t v : mesh.Faces()[f].corner) {
            // A corner that cannot be resolved ends its face; corners read before it stay in the
            // bounds.
            if (v < 0 || size_t(v) >= vertices.size() || mesh.IsVertexDeleted(size_t(v)))
                break;
            const int32_t p = vertices[size_t(v)].position;
            if (p < 0 || size_t(p) >= positions.size())
                break;
            const QVector3D point(positions[size_t(p)].x, positions[size_t(p)].y, positions[size_t(p)].z);
            // The first point sets both corners. Starting from the zero vectors instead would pull
            // the origin into every box.
            if (bounds.empty) {
                bounds.min = bounds.max = point;
                bounds.empty = false;
                continue;
            }
            for (int axis = 0; axis < 3; ++axis) {
                bounds.min[axis] = qMin(bounds.min[axis], point[axis]);
                bounds.max[axis] = qMax(bounds.max[axis], point[axis]);
            }
        }
    }
    return bounds;
}

} // namespace

MeasurementDisplay::MeasurementDisplay()
    : m_font(QStringLiteral("Arial"), 20)
{
}

MeasurementDisplay::~MeasurementDisplay() = default;

void MeasurementDisplay::Clear()
{
    m_height = 0.0;
    m_contours.clear();
    ClearLines();
}

// Leaves m_contours and m_height alone, so switching labels does not cost a new body pass.
void MeasurementDisplay::ClearLines()
{
    if (VexaRender::OverlayPainter* overlay = Overlay())
        overlay->Clear();
    m_infoShown = m_dimensionsShown = m_bodyShown = false;
    m_mesh = nullptr;
}

void MeasurementDisplay::PlaceModel(const OrbMesh* mesh, bool dimensions, bool scanCoordinates)
{
    MeshMode* mode = ShownMeshMode();
    if (!mode)
        return;
    // Set before the mesh is tested, so the guide box can be hidden when there is no mesh.
    mode->SetHelperVisible(dimensions, 0);
    const std::shared_ptr<VexaRender::MeshSceneRenderer>& scene = mode->Scene(0);
    if (!mesh || !scene)
        return;
    const Bounds bounds = MeshBounds(*mesh);
    if (bounds.empty)
        return;
    // Bounds from (-1, 0, -2) to (1, 4, 2) give the centre (0, 2, 0) and the extents (2, 4, 4).
    const QVector3D centre = (bounds.min + bounds.max) / 2.0f;
    const QVector3D extents = bounds.max - bounds.min;
    // The guide box is a unit box about the origin: it takes the extents as
    // its scale. The mesh's own transform stays, or the model would shrink
    // to its box.
    scene->SetBoxPlacement(scanCoordinates ? measuretext::ToDisplayFrame(centre) : centre, extents);
}

void MeasurementDisplay::DrawContours(bool on, const OrbMesh* mesh)
{
    MeshMode* mode = ShownMeshMode();
    // Switching off only hides the rings; the body result stays for the next time.
    if (!on) {
        if (mode)
            mode->SetMarkerAVisible(false, 0);
        return;
    }
    // Runs before the test of the mode, so Contours and GetBodyHeight are filled even when nothing
    // can be drawn.
    ComputeBody(mesh);
    if (!mode)
        return;
    const measuretext::Rings rings = measuretext::BodyRings(m_contours);
    mode->SetMeasureLines(rings.sizes, rings.centres, rings.colours, rings.kinds, 0);
    mode->SetMarkerAVisible(true, 0);
}

void MeasurementDisplay::ShowBody(bool showCounts, bool showBody, const OrbMesh* mesh)
{
    ClearLines();
    if (showBody)
        ComputeBody(mesh);
    // Must follow ClearLines, which resets m_mesh. The pointer is not owned and is read again by
    // Redraw, so the mesh has to live until the lines are cleared.
    m_mesh = mesh;
    if (showCounts)
        AddCountLabel();
    if (showBody)
        AddBodyLabels();
}

void MeasurementDisplay::ShowObject(bool showCounts, bool showDimensions, const OrbMesh* mesh)
{
    ClearLines();
    m_mesh = mesh;
    if (showCounts)
        AddCountLabel();
    if (showDimensions)
        AddDimensionLabels();
}

void MeasurementDisplay::Redraw()
{
    if (!m_infoShown && !m_dimensionsShown && !m_bodyShown)
        return;
    // The flags are copied because they are reset below and set again by each Add method that
    // really draws. The order count, dimensions, body matches that of the Show methods.
    const bool info = m_infoShown, dimensions = m_dimensionsShown, body = m_bodyShown;
    if (VexaRender::OverlayPainter* overlay = Overlay())
        overlay->Clear();
    m_infoShown = m_dimensionsShown = m_bodyShown = false;
    if (info)
        AddCountLabel();
    if (dimensions)
        AddDimensionLabels();
    if (body)
        AddBodyLabels();
}

void MeasurementDisplay::ComputeBody(const OrbMesh* mesh)
{
    // Any stored result ends the call, whichever mesh is passed, so Clear must come between two
    // meshes. Calculate returns a full list even when measurements fail, so a failed pass is not
    // repeated either.
    if (!m_contours.isEmpty() || !mesh)
        return;
    ShowProgressPlate(VexaPhrases::Calculating(), VexaPhrases::Completed().toLower());
    // The pass runs on this thread: let the plate paint before it starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    {
        // The height is asked for after Calculate because it reads the slice table that Calculate
        // has built. The block frees the calculator before the plate is hidden.
        BodyMeasurementCalculator calculator;
        calculator.SetMesh(mesh);
        m_contours = calculator.Calculate();
        m_height = calculator.GetHeight();
    }
    HideProgressPlate();
}

void MeasurementDisplay::AddCountLabel()
{
    VexaRender::OverlayPainter* overlay = Overlay();
    if (!m_mesh || !overlay)
        return;
    overlay->AddLabel({measuretext::CountLine(m_mesh->Faces().size(), m_mesh->Positions().size()), m_font, Qt::black});
    // Set only once the label is really added; without a mesh or an overlay the flag stays false
    // and Redraw skips the line.
    m_infoShown = true;
}

void MeasurementDisplay::AddDimensionLabels()
{
    VexaRender::OverlayPainter* overlay = Overlay();
    if (!m_mesh || !overlay)
        return;
    const Bounds bounds = MeshBounds(*m_mesh);
    // An empty box shows zeros. Below, length is the extent along x, width along z and height
    // along y, since y is the vertical axis.
    const QVector3D extents = bounds.empty ? QVector3D() : bounds.max - bounds.min;
    overlay->AddLabel({measuretext::DimensionLine(measuretext::Length(), extents.x()), m_font, QColor(255, 0, 0)});
    overlay->AddLabel({measuretext::DimensionLine(measuretext::Width(), extents.z()), m_font, QColor(0, 0, 255)});
    overlay->AddLabel({measuretext::DimensionLine(measuretext::Height(), extents.y()), m_font, QColor(0, 255, 0)});
    m_dimensionsShown = true;
}

void MeasurementDisplay::AddBodyLabels()
{
    VexaRender::OverlayPainter* overlay = Overlay();
    // No mesh is needed here: the lines come from the stored contours and height, so ComputeBody
    // has to run first.
    if (!overlay)
        return;
    for (const measuretext::OverlayLine& line : measuretext::BodyLines(m_contours, m_height))
        overlay->AddLabel({line.text, m_font, line.colour});
    m_bodyShown = true;
}
