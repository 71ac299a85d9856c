#pragma once

#include "screens/showmesh/views/IVexaView.h"

#include <QPointer>

#include <memory>

class MeasurementDisplay;
class QWidget;

// The view of one scene: the first scene of the mesh mode shows the result.
class VexaSingleView : public IVexaView
{
public:
    VexaSingleView(bool scanCoordinates, float rotationDegrees);
    // Takes the render widget out of a layout it is still in: the widget
    // belongs to the render system, not to the screen's form.
    ~VexaSingleView() override;

    void Attach(QObject* screen, QGridLayout* layout) override;
    void Detach() override;
    void ClearMeasurements() override;
    void Resize(const QSize& size) override;
    void ShowMesh(const TexturedMesh* source, int textureScale, float yaw, float pitch, bool rotate) override;
    void ShowFusionMesh(const OrbFusion* fusion, int meshIndex) override;
    void ShowFusionMeshRotated(const OrbFusion* fusion, int meshIndex) override;
    void ShowFusionMeshTwoScenes(const OrbFusion* fusion, int meshIndex) override;
    void SetLighted(bool lighted) override;
    void SetWireframe(bool wireframe) override;
    void ShowBodyMeasurementsEx(bool showCounts, bool showBody, const OrbMesh* mesh) override;
    void ShowBodyMeasurements(bool on, const OrbMesh* mesh) override;
    void ShowObjectMeasurementsEx(bool showCounts, bool showDimensions, const OrbMesh* mesh) override;
    void ShowObjectMeasurements(bool on, const OrbMesh* mesh) override;
    void SetTextured(bool textured) override;
    void SetCameraAngles(float yaw, float pitch) override;
    void ApplyModelRotation(bool rotate) override;
    void PlaceModel(const OrbMesh* mesh, bool dimensions) override;
    void RedrawMeasurements() override;

    virtual void ShowTexturedMesh(const TexturedMesh* source, int textureScale, float yaw, float pitch);
    virtual void ShowFusionMeshWithAngles(const OrbFusion* fusion, int meshIndex, float yaw, float pitch);

    bool IsAttached() const { return !m_layout.isNull(); }
    const MeasurementDisplay& Display() const { return *m_display; }

private:
    void ReleaseWidget();

    std::unique_ptr<MeasurementDisplay> m_display;
    QPointer<QGridLayout> m_layout;
};
