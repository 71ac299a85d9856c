/*
 * Loads 16-bit depth images into memory and feeds them one by one to the fusion tracker.
 * SetParameters has to come first, because PrepareFrames derives the buffer sizes from the header
 * it fills and CreateVolume passes its intrinsics to the tracker. LoadList hands each listed path
 * to LoadImage, which appends the scaled samples to m_frames. ProcessNext and ProcessPrevious run
 * the frame at m_current through ProcessFrame and then move that index.
 */
#include "Sources/Mesh/Fusion/OrbImageSeqFusion.h"

#include "Sources/Mesh/FusionImp/FusionTracker.h"
#include "Sources/Utils/BiVector/BiBuffer.h"
#include "Sources/Utils/IntelParameters/FusionPreset.h"
#include "Sources/Utils/PathContainment/ContainedPath.h"
#include "Sources/Utils/PngFiles/PngFile.h"

#include <cstring>
#include <fstream>
#include <sstream>

bool OrbImageSeqFusion::PrepareFrames()
{
    FusionHeader& h = Header();
    // Four bytes per colour pixel and two per depth sample: 640 x 480 gives rows of 2560 and 1280
    // bytes and frames of 1228800 and 614400 bytes.
    h.colorBytesPerRow = h.colorWidth * 4;
    h.colorBytesPerFrame = h.colorHeight * h.colorBytesPerRow;
    h.depthBytesPerRow = h.depthWidth * 2;
    h.depthBytesPerFrame = h.depthHeight * h.depthBytesPerRow;
    h.colorPixelType = 7;
    return true;
}

bool OrbImageSeqFusion::CreateVolume()
{
    const std::shared_ptr<const Preset>& preset = GetPreset();
    if (!preset)
        return false;
    if (!PlaceVolumeBox({preset->VolumeBoxMinX, preset->VolumeBoxMinY, preset->VolumeBoxMinZ},
                        {preset->VolumeBoxMaxX, preset->VolumeBoxMaxY, preset->VolumeBoxMaxZ}))
        return false;
    std::lock_guard<std::recursive_mutex> hold(FusionLock());
    // The tracker exists here because a successful PlaceVolumeBox creates one if there was none.
    // Intrinsics changed by SetParameters later do not reach it until the volume is created again.
    GetTracker()->SetIntrinsics(m_fx, m_fy, m_cx, m_cy);
    return true;
}

void OrbImageSeqFusion::Reset(bool clearVolume)
{
    OrbFusion::Reset(clearVolume);
    std::lock_guard<std::recursive_mutex> hold(FusionLock());
    // Only the tracker is reset here; the loaded frames and m_current stay, so ProcessNext goes on
    // from the same place.
    if (GetTracker() != nullptr)
        GetTracker()->Reset(clearVolume);
}

void OrbImageSeqFusion::SetParameters(int32_t colourWidth, int32_t colourHeight, int32_t depthWidth,
                                      int32_t depthHeight, float fx, float fy, float cx, float cy)
{
    FusionHeader& h = Header();
    h.colorWidth = colourWidth;
    h.colorHeight = colourHeight;
    h.depthWidth = depthWidth;
    h.depthHeight = depthHeight;
    m_fx = fx;
    m_fy = fy;
    m_cx = cx;
    m_cy = cy;
}

bool OrbImageSeqFusion::LoadList(const std::string& listPath, float scale, bool invert)
{
    std::ifstream list(listPath);
    if (!list)
        return true;
    const size_t slash = listPath.find_last_of('/');
    // "/data/run/list.txt" gives "/data/run", and a bare "list.txt" gives the current folder.
    const std::string folder = slash == std::string::npos ? std::string(".") : listPath.substr(0, slash);
    std::string line;
    while (std::getline(list, line)) {
        std::istringstream words(line);
        std::string stamp, relative;
        if (!(words >> stamp >> relative) || stamp[0] == '#')
            continue;
        std::string path;
        // A path that fails the check is skipped and the rest of the list is still read.
        if (vpath::ContainedPath(folder, relative, path, vpath::NameKind::RelativePath))
            LoadImage(path, scale, invert);
    }
    return true;
}

bool OrbImageSeqFusion::LoadImage(const std::string& path, float scale, bool invert)
{
    int32_t width = 0, height = 0, byteCount = 0, bytesPerComponent = 0, channels = 0;
    BiBuffer<unsigned char> pixels;
    if (!PngFile::Load(path.c_str(), width, height, byteCount, bytesPerComponent, channels, pixels))
        return true;
    if (channels != 1 || bytesPerComponent != 2 || width <= 0 || height <= 0)
        return true; // only one-channel 16-bit depth
    Frame frame;
    frame.width = width;
    frame.height = height;
    frame.samples.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    std::memcpy(frame.samples.data(), pixels.Data(), frame.samples.size() * sizeof(uint16_t));
    // Zero is tested before inverting, so an empty sample does not turn into 65535. With a scale
    // of 0.5, a sample of 1001 becomes 500; inverted, 1000 becomes 64535 and then 32267.
    for (uint16_t& v : frame.samples)
        if (v != 0)
            v = static_cast<uint16_t>(static_cast<float>(invert ? (v ^ 0xFFFF) : v) * scale);
    m_frames.push_back(std::move(frame));
    return true;
}

bool OrbImageSeqFusion::ProcessFrame(int index)
{
    if (index < 0 || index >= GetFrameCount())
        return false;
    const Frame& frame = m_frames[static_cast<size_t>(index)];
    // The tracker receives a bare sample pointer with no size, so a frame must match the depth
    // size that the volume is initialised with.
    if (frame.width != Header().depthWidth || frame.height != Header().depthHeight)
        return false;
    std::lock_guard<std::recursive_mutex> hold(FusionLock());
    FusionTracker* tracker = GetTracker();
    return tracker != nullptr
           && tracker->ProcessFrame(frame.samples.data(), nullptr, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

bool OrbImageSeqFusion::ProcessNext()
{
    if (m_current >= GetFrameCount())
        return false;
    const bool ok = ProcessFrame(m_current);
    // The index moves even if the frame failed. With three frames it goes 0, 1, 2 and then stays
    // at 2.
    m_current = std::min(m_current + 1, GetFrameCount() - 1);
    return ok;
}

bool OrbImageSeqFusion::ProcessPrevious()
{
    if (m_current < 0)
        return false;
    const bool ok = ProcessFrame(m_current);
    m_current = std::max(m_current - 1, 0);
    return ok;
}

const OrbImageSeqFusion::Frame* OrbImageSeqFusion::GetFrame(int index) const
{
    if (index >= 0 && index < GetFrameCount())
        return &m_frames[static_cast<size_t>(index)];
    // The pointer refers into m_frames, so loading another image can invalidate it.
    if (m_current >= 0 && m_current < GetFrameCount())
        return &m_frames[static_cast<size_t>(m_current)];
    return nullptr;
}

void OrbImageSeqFusion::SetCurrentIndex(int index)
{
    if (index >= 0 && index < GetFrameCount())
        m_current = index;
}

int OrbImageSeqFusion::SeekLast()
{
    // Without frames this gives -1, which ProcessPrevious and GetFrame treat as no current frame.
    m_current = GetFrameCount() - 1;
    return m_current;
}
