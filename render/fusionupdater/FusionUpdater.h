#pragma once

#include "Sources/Utils/Observers/ThreadSafeObserver.h"
#include "render/texture/ITextureUpdater.h"
#include "render/texture/RenderViewTexture.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <vector>

class OrbFusion;
class QOpenGLTexture;

namespace VexaRender {
class IRenderManager;
}

// Shows the volume a fusion is building: while its timer runs (on the GUI
// thread), every tick renders the volume into a BGRA image, seen from the
// fusion's camera or from a camera orbiting the volume, and hands it to the
// one texture every fusion view shows. The fusion is held weakly: once it
// ends, ticks only ask for redraws.
class FusionUpdater : public QObject
{
    Q_OBJECT

public:
    // The manager is not owned and outlives the feeder.
    explicit FusionUpdater(VexaRender::IRenderManager* manager, QObject* parent = nullptr);
    ~FusionUpdater() override;

    // Shows this fusion from the next tick on; the views are told once that
    // its texture exists.
    void Start(std::shared_ptr<OrbFusion> fusion);

    void StartTimer(int milliseconds);
    void StopTimer();
    bool IsTimerActive() const { return m_timer.isActive(); }

    void SetOrbit(bool orbit) { m_orbit = orbit; }
    void SetOrbitSpeed(float radiansPerSecond) { m_orbitSpeed = radiansPerSecond; }
    void SetOrbitDistance(float distance) { m_orbitDistance = distance; }
    float GetOrbitAngle() const { return m_orbitAngle; }

    void AddView(std::weak_ptr<ITextureUpdater> view);
    void RemoveView(std::weak_ptr<ITextureUpdater> view);

    // Empty until the texture was created on the render thread.
    std::shared_ptr<QOpenGLTexture> GetTexture() const { return m_texture.GetTexture(); }
    const RenderViewTexture& GetViewTexture() const { return m_texture; }

public slots:
    void UpdateTimer();

private:
    // Sizes the texture and the image for the fusion's current images.
    void EnsureSize(int width, int height, bool retryCreation);

    VexaRender::IRenderManager* m_manager;
    std::weak_ptr<OrbFusion> m_fusion;
    QTimer m_timer;
    bool m_orbit = false;
    float m_orbitSpeed = 0.0f;
    float m_orbitDistance = 0.0f;
    float m_orbitAngle = 0.0f;
    float m_interval = 0.0f;
    RenderViewTexture m_texture;
    vutil::ThreadSafeObserver<ITextureUpdater> m_views;
    std::vector<std::uint8_t> m_image;
    bool m_notifyPending = true;
};
