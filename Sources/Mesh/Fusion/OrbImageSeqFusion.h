#pragma once

#include "Sources/Mesh/Fusion/OrbFusion.h"

#include <cstdint>
#include <string>
#include <vector>

// Fuses a stored sequence of 16-bit depth images listed in a text file,
// one frame per call, on the caller's thread.
//
// The list: one image per line as "<stamp> <path>", the path relative to
// the list's folder (and kept inside it); lines starting with "#" and lines
// of fewer than two words are skipped.
class OrbImageSeqFusion : public OrbFusion
{
public:
    struct Frame
    {
        int32_t width = 0;
        int32_t height = 0;
        std::vector<uint16_t> samples;
    };

    Kind GetKind() const override { return kImageSequence; }
    int GetDeviceCount() const override { return 0; }
    bool PrepareFrames() override;
    // The preset's box with the given intrinsics; false without a preset
    // or when the tracker refuses the volume.
    bool CreateVolume() override;
    void Reset(bool clearVolume) override;

    void SetParameters(int32_t colourWidth, int32_t colourHeight, int32_t depthWidth, int32_t depthHeight, float fx,
                       float fy, float cx, float cy);
    // True; unreadable lists and images add nothing.
    bool LoadList(const std::string& listPath, float scale, bool invert);
    // A one-channel 16-bit PNG. Non-zero samples v become
    // (invert ? v ^ 0xFFFF : v) * scale, truncated; zeros stay.
    bool LoadImage(const std::string& path, float scale, bool invert);

    // False outside the frames, for a frame of another size than the depth
    // size, or when the tracker fails it.
    bool ProcessFrame(int index);
    // Process the current frame and step; the ends are kept (the last
    // frame repeats).
    bool ProcessNext();
    bool ProcessPrevious();

    // frames[index], or the current frame for an index outside; null
    // without frames.
    const Frame* GetFrame(int index) const;
    const Frame* GetCurrentFrame() const { return GetFrame(m_current); }
    int GetCurrentIndex() const { return m_current; }
    int GetFrameCount() const { return static_cast<int>(m_frames.size()); }
    void SetCurrentIndex(int index);
    void SeekFirst() { m_current = 0; }
    int SeekLast();

private:
    std::vector<Frame> m_frames;
    int m_current = 0;
    float m_fx = 0, m_fy = 0, m_cx = 0, m_cy = 0;
};
