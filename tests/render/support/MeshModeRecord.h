#pragma once

// The render record on the X server's OpenGL with boxes built in code shown
// through its mesh mode.
#include "render/meshresources/MeshRenderResources.h"
#include "render/modes/MeshMode.h"
#include "tests/render/rendersystem/RecordFixture.h"
#include "tests/render/support/BoxMesh.h"

#include <QRect>

#include <memory>

namespace meshtest {

class MeshModeRecord : public recordtest::RenderRecord
{
protected:
    void TearDown() override
    {
        meshes.clear();
        if (record().GetRenderModes())
            modes().SwitchMode(NoRenderMode);
        RenderRecord::TearDown();
    }

    static MeshMode& mesh() { return modes().GetMeshMode(); }

    // The box loaded through the textured-mesh path, kept until tear-down.
    std::shared_ptr<VexaRender::MeshRenderResources> LoadBox(const QVector3D& min, const QVector3D& max)
    {
        auto resources = std::make_shared<VexaRender::MeshRenderResources>(record().Manager());
        resources->LoadTexturedMesh(BoxMesh(min, max), 0, false);
        meshes.push_back(resources);
        return resources;
    }
    std::shared_ptr<VexaRender::MeshRenderResources> LoadCube() { return LoadBox({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}); }

    // The mesh in one or two views, mode 10 shown and drawn.
    void Show(const std::shared_ptr<VexaRender::MeshRenderResources>& resources, bool twoViews)
    {
        mesh().SetInfoFlag(twoViews);
        mesh().SetMesh(resources);
        modes().SwitchMode(MeshKind);
        Settle();
    }

    std::vector<std::shared_ptr<VexaRender::MeshRenderResources>> meshes;
};

// The box around the pixels whose alpha is not 0; empty when there is none.
inline QRect OpaqueBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace meshtest
