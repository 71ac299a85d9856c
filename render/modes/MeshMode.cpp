#include "render/modes/MeshMode.h"

#include "render/meshresources/MeshRenderResources.h"

#include <QColor>
#include <QCoreApplication>
#include <QThread>

namespace {

constexpr int kMaxSide = 16384;

bool OnGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

MeshMode::MeshMode(const RenderModeParts& parts)
    : RenderMode(parts)
{
}

MeshMode::~MeshMode() = default;

void MeshMode::SetMesh(std::shared_ptr<VexaRender::MeshRenderResources> mesh) { m_mesh = std::move(mesh); }

void MeshMode::SetCameraAngles(float yaw, float pitch)
{
    m_settings.cameraYaw = yaw;
    m_settings.cameraPitch = pitch;
}

void MeshMode::SetInfoFlag(int flag) { m_settings.infoFlag = flag; }
void MeshMode::SetSolid(bool on) { m_settings.solid = on; }
void MeshMode::SetWireframe(bool on) { m_settings.wireframe = on; }
void MeshMode::SetLighted(bool on) { m_settings.lighted = on; }
void MeshMode::SetTextured(bool on) { m_settings.textured = on; }
void MeshMode::SetMarkerAVisible(bool on) { m_settings.markerAVisible = on; }
void MeshMode::SetHelperVisible(bool on) { m_settings.helperVisible = on; }
void MeshMode::SetModelRotation(float radians) { m_settings.modelRotation = radians; }
void MeshMode::SetVisible(bool on) { m_settings.visible = on; }

QImage MeshMode::Screenshot(int width, int height, bool solid, bool textured, bool wireframe, bool lighted,
                            bool helper, float red, float green, float blue, float alpha)
{
    MeshSceneSettings settings = m_settings; // changed for this render only
    settings.solid = solid;
    settings.textured = textured;
    settings.wireframe = wireframe;
    settings.lighted = lighted;
    settings.helperVisible = helper;
    return Render(width, height, settings, red, green, blue, alpha);
}

QImage MeshMode::PlainScreenshot(int width, int height, float red, float green, float blue, float alpha)
{
    MeshSceneSettings settings = m_settings;
    settings.solid = false;
    settings.helperVisible = false;
    return Render(width, height, settings, red, green, blue, alpha);
}

QImage MeshMode::Render(int width, int height, const MeshSceneSettings&, float red, float green, float blue,
                        float alpha)
{
    // The render context belongs to the GUI thread; a render elsewhere
    // would draw with a context that is current on another thread.
    if (!OnGuiThread() || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
        return QImage();
    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    // The scene's own drawing arrives with the mesh scene renderer; until
    // then the picture is the background the caller chose.
    image.fill(QColor::fromRgbF(qBound(0.0f, red, 1.0f), qBound(0.0f, green, 1.0f), qBound(0.0f, blue, 1.0f),
                                qBound(0.0f, alpha, 1.0f)));
    ++m_screenshots;
    return image;
}
