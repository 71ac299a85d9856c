#pragma once

#include "screens/showmesh/measurements/SliceRecord.h"

#include <QFont>
#include <QVector>

class OrbMesh;

// The measurement overlay of one mesh view: text lines on the render
// system's overlay (counts, the object's box, or the body's height and
// eleven measurements) and, for bodies, the rings of the girths in the mesh
// mode's first scene. The body result is computed once per shown mesh and
// kept until Clear. Meshes are in metres, y down; the rings and the guide
// box go into the display frame (y and z negated). Without a render record
// the renderer calls are skipped. GUI thread.
class MeasurementDisplay
{
public:
    MeasurementDisplay();
    ~MeasurementDisplay();
    MeasurementDisplay(const MeasurementDisplay&) = delete;
    MeasurementDisplay& operator=(const MeasurementDisplay&) = delete;

    // Forgets the body result, the mesh and the lines.
    void Clear();
    // The guide box around the mesh's bounds, shown with the dimensions.
    void PlaceModel(const OrbMesh* mesh, bool dimensions, bool scanCoordinates);
    // The girth rings, computing the body result first when there is none.
    void DrawContours(bool on, const OrbMesh* mesh);
    void ShowBody(bool showCounts, bool showBody, const OrbMesh* mesh);
    void ShowObject(bool showCounts, bool showDimensions, const OrbMesh* mesh);
    // The lines shown, written again (after a language change).
    void Redraw();

    const QVector<SliceRecord>& Contours() const { return m_contours; }
    double GetBodyHeight() const { return m_height; }
    const QFont& Font() const { return m_font; }

private:
    void ComputeBody(const OrbMesh* mesh);
    void ClearLines();
    void AddCountLabel();
    void AddDimensionLabels();
    void AddBodyLabels();

    QFont m_font;
    QVector<SliceRecord> m_contours;
    double m_height = 0.0;
    const OrbMesh* m_mesh = nullptr;
    bool m_infoShown = false;
    bool m_dimensionsShown = false;
    bool m_bodyShown = false;
};
