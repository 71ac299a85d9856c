#pragma once

class OrbFusion;
class OrbMesh;
class QGridLayout;
class QObject;
class QSize;
class TexturedMesh;

// A 3D view of one result mesh on the mesh result screen: it puts the render
// system's widget into the screen and shows the mesh in the renderer's mesh
// mode with the display the tool bar chooses and the measurement overlay.
// Scanned results are in scan coordinates: their render copy, the model
// placement and the ring centres are negated in y and z. GUI thread.
class IVexaView
{
public:
    IVexaView(bool scanCoordinates, float rotationDegrees)
        : m_rotationDegrees(rotationDegrees)
        , m_scanCoordinates(scanCoordinates)
    {
    }
    virtual ~IVexaView() = default;
    IVexaView(const IVexaView&) = delete;
    IVexaView& operator=(const IVexaView&) = delete;

    // The render widget at row 0, column 0 of the layout, one scene, the
    // mesh render mode.
    virtual void Attach(QObject* screen, QGridLayout* layout) = 0;
    // Clears the measurements, takes the render widget out of the layout
    // (if attached) and drops both scenes' meshes.
    virtual void Detach() = 0;
    virtual void ClearMeasurements() = 0;
    virtual void Resize(const QSize& size) = 0;
    // The source may be null: nothing is shown then.
    virtual void ShowMesh(const TexturedMesh* source, int textureScale, float yaw, float pitch, bool rotate) = 0;
    virtual void ShowFusionMesh(const OrbFusion* fusion, int meshIndex) = 0;
    virtual void ShowFusionMeshRotated(const OrbFusion* fusion, int meshIndex) = 0;
    virtual void ShowFusionMeshTwoScenes(const OrbFusion* fusion, int meshIndex) = 0;
    virtual void SetLighted(bool lighted) = 0;
    virtual void SetWireframe(bool wireframe) = 0;
    virtual void ShowBodyMeasurementsEx(bool showCounts, bool showBody, const OrbMesh* mesh) = 0;
    virtual void ShowBodyMeasurements(bool on, const OrbMesh* mesh) = 0;
    virtual void ShowObjectMeasurementsEx(bool showCounts, bool showDimensions, const OrbMesh* mesh) = 0;
    virtual void ShowObjectMeasurements(bool on, const OrbMesh* mesh) = 0;
    virtual void SetTextured(bool textured) = 0;
    // Degrees.
    virtual void SetCameraAngles(float yaw, float pitch) = 0;
    // The result's rotation when set, none otherwise.
    virtual void ApplyModelRotation(bool rotate) = 0;
    virtual void PlaceModel(const OrbMesh* mesh, bool dimensions) = 0;
    // The measurement lines written again (their words are translated).
    virtual void RedrawMeasurements() = 0;

    float GetRotationDegrees() const { return m_rotationDegrees; }
    bool IsScanCoordinates() const { return m_scanCoordinates; }

protected:
    const float m_rotationDegrees;
    const bool m_scanCoordinates;
};
