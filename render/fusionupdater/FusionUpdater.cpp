#include "render/fusionupdater/FusionUpdater.h"

#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/FusionImp/FusionTracker.h"
#include "render/core/IRenderManager.h"
#include "render/fusionupdater/OrbitPose.h"

#include <mutex>

namespace {

// The tracker exists and was given its images and its volume.
bool HasVolume(const FusionTracker* tracker)
{
    if (!tracker || tracker->ImageWidth() <= 0 || tracker->ImageHeight() <= 0)
        return false;
    const std::array<int, 3> voxels = tracker->VoxelCounts();
    return voxels[0] > 0 && voxels[1] > 0 && voxels[2] > 0;
}

} // namespace

FusionUpdater::FusionUpdater(VexaRender::IRenderManager* manager, QObject* parent)
    : QObject(parent)
    , m_manager(manager)
    , m_texture(manager)
{
    connect(&m_timer, &QTimer::timeout, this, &FusionUpdater::UpdateTimer);
}

FusionUpdater::~FusionUpdater() = default;

void FusionUpdater::EnsureSize(int width, int height, bool retryCreation)
{
    // A tick sets up only a new size: the creation it queued may simply not
    // have run yet. Start also retries a creation that found no texture.
    const bool setUpForThis
        = m_texture.Width() == width && m_texture.Height() == height && m_texture.Format() == textureformat::Bgra;
    if (!setUpForThis || (retryCreation && !m_texture.HasSize(width, height)))
        m_texture.SetupBgra(width, height);
    m_image.resize(std::size_t(width) * height * 4);
}

void FusionUpdater::Start(std::shared_ptr<OrbFusion> fusion)
{
    m_notifyPending = true;
    m_fusion = fusion;
    if (!fusion)
        return;
    std::lock_guard<std::recursive_mutex> hold(fusion->FusionLock());
    const FusionTracker* tracker = fusion->GetTracker();
    if (HasVolume(tracker))
        EnsureSize(tracker->ImageWidth(), tracker->ImageHeight(), true);
}

void FusionUpdater::StartTimer(int milliseconds)
{
    m_interval = static_cast<float>(milliseconds) / 1000.0f;
    m_timer.start(milliseconds);
}

void FusionUpdater::StopTimer()
{
    m_timer.stop();
}

void FusionUpdater::AddView(std::weak_ptr<ITextureUpdater> view)
{
    m_views.Add(std::move(view));
}

void FusionUpdater::RemoveView(std::weak_ptr<ITextureUpdater> view)
{
    m_views.Remove(std::move(view));
}

void FusionUpdater::UpdateTimer()
{
    if (std::shared_ptr<OrbFusion> fusion = m_fusion.lock()) {
        // The fusion's worker holds this lock while it integrates, so the
        // picture always shows a whole frame's volume.
        std::lock_guard<std::recursive_mutex> hold(fusion->FusionLock());
        const FusionTracker* tracker = fusion->GetTracker();
        if (HasVolume(tracker)) {
            // The images may have changed size since Start (or the volume
            // appeared only after it): the buffer always fits the render.
            EnsureSize(tracker->ImageWidth(), tracker->ImageHeight(), false);
            std::array<float, 16> pose;
            if (m_orbit) {
                m_orbitAngle = m_interval * m_orbitSpeed + m_orbitAngle;
                const std::array<float, 3> origin = tracker->GetVolumeSize();
                pose = orbitpose::Make(m_orbitAngle, m_orbitDistance, origin);
            } else {
                pose = fusion->GetCurrentPose();
            }
            if (fusion->RenderView(m_image.data(), pose, false))
                m_texture.SetData(m_image.data(), static_cast<int>(m_image.size()), false);
            if (m_notifyPending && m_texture.GetTexture()) {
                m_views.ForEachLive([](ITextureUpdater& view) {
                    view.UpdateTexture(ITextureUpdater::FusionTexture, std::weak_ptr<IRecDevice>());
                });
                m_notifyPending = false;
            }
        }
    }
    if (m_manager && m_manager->GetUpdateMode() == VexaRender::OnDemand)
        m_manager->RequestUpdate();
}
