// The fusion's listeners, its mesh and texturing workers and the tracker
// pass-throughs.
#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"
#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/Fusion/OrbFusionWorker.h"
#include "Sources/Mesh/Fusion/TextureMapper.h"
#include "Sources/Mesh/FusionImp/FusionTracker.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"

#include <QCryptographicHash>

#include <algorithm>
#include <cstring>
#include <thread>

// Sets a fusion up from a preset and calibration, keeps its listeners, and runs mesh and texturing
// jobs either on the caller's thread or on workers. An asynchronous start takes a turn number
// under m_turnLock, and its worker waits for that turn, runs and then passes the turn on, so mesh
// and texturing workers run in the order they were started. Results reach the listeners as event
// codes, while an asynchronous call's own return value says just that the job was started. The
// tracker calls hold m_fusionLock and fall back to a default, false or an empty result when there
// is no tracker.
bool OrbFusion::Init(std::shared_ptr<const Preset> preset)
{
    return Init(std::move(preset), MultiFusionCalibration::DefaultPath());
}

bool OrbFusion::Init(std::shared_ptr<const Preset> preset, const QString& calibrationPath)
{
    if (!preset)
        return false;
    // Read before the next line moves the preset away, after which the local pointer is empty.
    m_header.initialHeight = preset->InitialHeight;
    SetPreset(std::move(preset));
    // The cut-data entry lives in the store being replaced.
    m_selectedCut.clear();
    auto calibration = std::make_unique<MultiFusionCalibration>();
    calibration->Load(calibrationPath);
    m_calibration = std::move(calibration);
    m_firstShots.clear();
    m_compressedShots.clear();
    m_shots.clear();
    return true;
}

// Drops just the backup, so RestoreMesh and RecutMesh return false until BackupMesh or ReplaceMesh
// makes a new one.
void OrbFusion::Reset(bool /*clearVolume*/) { m_backupMesh.reset(); }

// ---- Listeners ----

void OrbFusion::AddListener(IOrbFusionListener* listener)
{
    std::lock_guard<std::recursive_mutex> hold(m_listenersLock);
    // A listener already in the list is not added again, so one removal is enough to stop its
    // events.
    if (std::find(m_listeners.rbegin(), m_listeners.rend(), listener) == m_listeners.rend())
        m_listeners.push_back(listener);
}

// Fills the gap with the last entry instead of shifting the rest, so the order is not kept:
// removing A from A, B, C leaves C, B. An unknown listener is ignored.
void OrbFusion::RemoveListener(IOrbFusionListener* listener)
{
    std::lock_guard<std::recursive_mutex> hold(m_listenersLock);
    const auto found = std::find(m_listeners.rbegin(), m_listeners.rend(), listener);
    if (found == m_listeners.rend())
        return;
    *found = m_listeners.back();
    m_listeners.pop_back();
}

void OrbFusion::NotifyListeners(int code)
{
    // Held across the calls: a removal from another thread waits until no
    // listener is being called, so it never frees one in use.
    std::lock_guard<std::recursive_mutex> hold(m_listenersLock);
    // The size and the entry are read afresh on each pass, so a listener may add another from
    // inside its callback; the recursive lock lets the same thread in again.
    for (size_t i = 0; i < m_listeners.size(); ++i)
        m_listeners[i]->OnFusionEvent(code);
}

std::vector<IOrbFusionListener*> OrbFusion::Listeners() const
{
    std::lock_guard<std::recursive_mutex> hold(m_listenersLock);
    // The list is copied under the lock; the pointers in it stay owned by whoever registered them.
    return m_listeners;
}

// ---- Workers ----

bool OrbFusion::Texture(bool worker, std::shared_ptr<TextureTune> tune)
{
    // Stays set once a worker has been used; ComputeOcclusionVisibility reads it too.
    m_worker = m_worker || worker;
    ClearShots();
    m_compressedShots.clear();
    AddBlackShot(); // decoded shot 0: untextured faces
    DecodeCapturedShots();
    // Shot 0 is the black one, so a count of 1 means that no captured shot was decoded and there
    // is nothing to texture from.
    if (GetShotCount() < 2)
        return false;
    TextureMapper mapper(*this, m_preset);
    // The mapper compares pixels with inclusive corners.
    const int corners[4] = {m_faceRect[0], m_faceRect[1], m_faceRect[0] + m_faceRect[2] - 1,
                            m_faceRect[1] + m_faceRect[3] - 1};
    mapper.SetFaceShot(m_faceShotTaken, corners, m_header.faceTextureShot);
    mapper.SetTextureTune(std::move(tune));
    return worker ? mapper.RunAsync() : mapper.Run();
}

void OrbFusion::StartWorker(std::unique_ptr<OrbFusionWorker>& slot, std::function<void()> run)
{
    slot.reset(); // waits for the previous run
    uint64_t turn = 0;
    {
        std::lock_guard<std::mutex> hold(m_turnLock);
        turn = m_nextTurn++;
    }
    // A mesh run clears and rebuilds the mesh that a texturing run reads, and
    // a texturing run reads what a mesh run has half built: one at a time.
    slot = std::make_unique<OrbFusionWorker>([this, turn, run = std::move(run)] {
        WaitForTurn(turn);
        run();
        EndTurn();
    });
}

// Blocks until the run holding the turn before this one has ended. If a mesh run holds turn 4 and
// a texturing run has turn 5, the latter sleeps until EndTurn raises m_workingTurn to 5.
void OrbFusion::WaitForTurn(uint64_t turn)
{
    std::unique_lock<std::mutex> hold(m_turnLock);
    m_turnChanged.wait(hold, [&] { return m_workingTurn == turn; });
}

void OrbFusion::EndTurn()
{
    {
        // Raised under the lock, so a waiter cannot miss the change between testing its turn and
        // falling asleep.
        std::lock_guard<std::mutex> hold(m_turnLock);
        ++m_workingTurn;
    }
    // Wakes all waiters, as each tests for its own number; waking a single one could pick a run
    // whose turn has not come.
    m_turnChanged.notify_all();
}

bool OrbFusion::CreateMeshAsync(bool async)
{
    if (!async) {
        const bool ok = CreateMesh();
        NotifyListeners(ok ? MeshCreated : MeshFailed);
        return ok;
    }
    // Set before the worker starts, because the occlusion step inside CreateMesh uses it to choose
    // how its GL jobs are run.
    m_worker = true;
    StartWorker(m_meshThread, [this] { NotifyListeners(CreateMesh() ? MeshCreated : MeshFailed); });
    return true;
}

bool OrbFusion::RecreateMeshAsync(bool async)
{
    if (!async) {
        const bool ok = RecreateMesh();
        NotifyListeners(ok ? MeshCreated : MeshFailed);
        return ok;
    }
    m_worker = true;
    StartWorker(m_meshThread, [this] { NotifyListeners(RecreateMesh() ? MeshCreated : MeshFailed); });
    return true;
}

void OrbFusion::CreateMeshAndNotify() { NotifyListeners(CreateMesh() ? MeshCreated : MeshFailed); }
void OrbFusion::RecreateMeshAndNotify() { NotifyListeners(RecreateMesh() ? MeshCreated : MeshFailed); }

bool OrbFusion::StartTexturing(bool async, std::shared_ptr<TextureTune> tune)
{
    if (!async) {
        const bool ok = Texture(false, std::move(tune));
        NotifyListeners(ok ? TexturingDone : TexturingFailed);
        return ok;
    }
    // The capture shares ownership of the tune, so it outlives this call for as long as the worker
    // needs it.
    StartWorker(m_texturingThread, [this, tune = std::move(tune)] {
        NotifyListeners(Texture(true, tune) ? TexturingDone : TexturingFailed);
    });
    return true;
}

void OrbFusion::TextureAndNotify(std::shared_ptr<TextureTune> tune)
{
    NotifyListeners(Texture(true, std::move(tune)) ? TexturingDone : TexturingFailed);
}

// Emptying the slot blocks until its run has ended.
void OrbFusion::StopMeshThread() { m_meshThread.reset(); }
void OrbFusion::StopTexturingThread() { m_texturingThread.reset(); }

// ---- Tracker pass-throughs ----

std::array<float, 16> OrbFusion::GetCurrentPose() const
{
    std::lock_guard<std::recursive_mutex> hold(m_fusionLock);
    if (!m_tracker)
        return volumeplacement::Layout{}.initialPose;
    return m_tracker->GetCurrentPose();
}

bool OrbFusion::RenderView(uint8_t* image, const std::array<float, 16>& pose, bool colour)
{
    std::lock_guard<std::recursive_mutex> hold(m_fusionLock);
    return m_tracker && m_tracker->RenderView(image, pose, colour);
}

bool OrbFusion::GetViewImage(uint8_t* image, bool colour)
{
    std::lock_guard<std::recursive_mutex> hold(m_fusionLock);
    return m_tracker && m_tracker->GetViewImage(image, colour);
}

bool OrbFusion::HasColorVolume() const
{
    std::lock_guard<std::recursive_mutex> hold(m_fusionLock);
    return m_tracker && m_tracker->HasColorVolume();
}

QByteArray OrbFusion::GetVolumeDigest() const
{
    std::vector<int32_t> values;
    {
        // Held for the download alone; the slower hashing below works on the local copy and does
        // not hold up the tracker.
        std::lock_guard<std::recursive_mutex> hold(m_fusionLock);
        if (!m_tracker)
            return {};
        m_tracker->DownloadVolume(values);
    }
    if (values.empty())
        return {};
    // In slices: a large volume passes the int sizes of the hash's calls.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const char* bytes = reinterpret_cast<const char*>(values.data());
    const size_t total = values.size() * sizeof(int32_t);
    constexpr size_t kSlice = size_t(1) << 28;
    // A volume of 600,000,000 bytes goes in as two slices of 268,435,456 and a last one of
    // 63,129,088; the digest is the same as for one call.
    for (size_t at = 0; at < total; at += kSlice)
        hash.addData(bytes + at, static_cast<int>(std::min(kSlice, total - at)));
    return hash.result().toHex();
}

// Hands the caller a buffer from new[], to be freed with delete[]. The returned length leaves out
// the terminating zero: 64 for a SHA-256 in hex, in a buffer of 65. Without a digest the pointer
// is null and the length 0.
int OrbFusion::GetVolumeDigestBytes(char** out) const
{
    const QByteArray digest = GetVolumeDigest();
    if (digest.isEmpty()) {
        *out = nullptr;
        return 0;
    }
    *out = new char[static_cast<size_t>(digest.size()) + 1];
    std::memcpy(*out, digest.constData(), static_cast<size_t>(digest.size()) + 1);
    return digest.size();
}
