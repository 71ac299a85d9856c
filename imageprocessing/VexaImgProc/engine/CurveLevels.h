#pragma once

#include "Sources/Utils/ToneCurves/ToneCurve.h"

#include <array>
#include <string>
#include <vector>

class QIODevice;

namespace VexaImgProc {

// The tone curve: control points in the unit square with a saved copy.
class Curve
{
public:
    Curve();
    // Assigns the points and sorts them by x.
    void SetPoints(std::vector<vfilter::CurvePoint> points);
    std::vector<vfilter::CurvePoint> GetPoints() const { return m_current; }
    // (0, 0), (0.25, 0.25), (0.75, 0.75), (1, 1).
    void Reset();
    void SaveState();
    void Restore();
    // Against the saved points; exact float comparison, so NaN differs.
    bool HasChanges() const;
    // Against the four default points.
    bool IsModified() const;

    // An array of [x, y] arrays replaces the points in array order, unsorted
    // and unsaved. Anything else returns false and changes nothing.
    bool FromJson(const std::string& text);
    // Data stream: signed 64-bit count, then x and y per point. Read leaves
    // saving to the caller. False only without an open device.
    bool Read(QIODevice* device);
    bool Write(QIODevice* device) const;

private:
    std::vector<vfilter::CurvePoint> m_current;
    std::vector<vfilter::CurvePoint> m_saved;
};

// The levels of one channel.
struct LevelsChannel
{
    float gamma = 1.0f;
    int inBlack = 0;
    int inWhite = 255;
    int outBlack = 0;
    int outWhite = 255;

    bool operator==(const LevelsChannel& other) const;
    bool operator!=(const LevelsChannel& other) const { return !(*this == other); }
};

// Four channels, 0 red, 1 green, 2 blue, 3 all three, with a saved copy.
class Levels
{
public:
    // Channels 0..2 by index; every other index (the editors pass -1) gives
    // the all-channels record.
    LevelsChannel& Channel(int index);
    const LevelsChannel& Channel(int index) const;
    void Reset();
    void SaveState();
    void Restore();
    bool HasChanges() const;
    bool IsModified() const;

    // {"red"|"green"|"blue"|"rgb": {"gamma", "input": {"black", "white"},
    // "output": {...}}}. All four read: saved and true. A malformed text or a
    // missing or mistyped key: false; channels read before it stay changed.
    bool FromJson(const std::string& text);
    // Data stream: per channel gamma then the four points; Read also saves.
    bool Read(QIODevice* device);
    bool Write(QIODevice* device) const;

    static constexpr int ChannelCount = 4;

private:
    std::array<LevelsChannel, ChannelCount> m_current;
    std::array<LevelsChannel, ChannelCount> m_saved;
};

} // namespace VexaImgProc
