#pragma once

#include "screens/showmesh/views/VexaSingleView.h"

// The view that can show the result twice side by side: the left scene with
// the tool bar's display, the right one textured, solid, unlit and without
// wireframe. One scene while the model turns or measurements are shown.
class VexaDoubleView : public VexaSingleView
{
public:
    VexaDoubleView(bool scanCoordinates, float rotationDegrees);

    void ShowMesh(const TexturedMesh* source, int textureScale, float yaw, float pitch, bool rotate) override;
    void ShowFusionMeshRotated(const OrbFusion* fusion, int meshIndex) override;
    void ShowFusionMeshTwoScenes(const OrbFusion* fusion, int meshIndex) override;
    void ShowBodyMeasurements(bool on, const OrbMesh* mesh) override;
    void ShowObjectMeasurements(bool on, const OrbMesh* mesh) override;

    bool ShowsTwoScenes() const { return m_twoScenes && !m_measurementsOn; }

private:
    void UpdateLayout();

    bool m_twoScenes = true;
    bool m_measurementsOn = false;
};
