#pragma once

#include "Sources/Device/RealSense/Scene/CameraPath.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace simscene {

// One line of a folder's index "frames.txt":
//   <time stamp in 100 ns> <depth PNG> <colour PNG or -> [x y z qw qx qy qz]
// Names are relative to the folder and must stay inside it; '#' starts a
// comment line. Time stamps rise strictly from line to line.
struct PngFrameEntry
{
    int64_t timeStamp = 0;
    std::string depthName;
    std::string colorName; // empty: no colour picture
    bool hasPose = false;
    Pose pose;
};

struct PngFrame
{
    int64_t timeStamp = 0;
    int depthWidth = 0;
    int depthHeight = 0;
    std::vector<uint16_t> depth; // millimetres
    int colorWidth = 0;
    int colorHeight = 0;
    std::vector<uint8_t> bgra;
    bool hasPose = false;
    Pose pose;
};

constexpr const char* kPngFolderIndex = "frames.txt";

// Reads an index; false with the line and the reason, entries untouched.
bool ParseFrameIndex(const std::string& text, std::vector<PngFrameEntry>& entries, std::string& error);
// A 16-bit one-channel PNG.
bool DecodeDepthPng(const uint8_t* data, size_t size, std::vector<uint16_t>& depth, int& width, int& height,
                    std::string& error);
// An 8-bit grey, RGB or RGBA PNG, handed out as BGRA.
bool DecodeColorPng(const uint8_t* data, size_t size, std::vector<uint8_t>& bgra, int& width, int& height,
                    std::string& error);

class PngFolderSource
{
public:
    // Reads the folder's index; the pictures are read frame by frame.
    bool Open(const std::string& folder, std::string& error);
    size_t FrameCount() const { return m_entries.size(); }
    const std::vector<PngFrameEntry>& Entries() const { return m_entries; }
    // False with a reason for a missing, unreadable or malformed picture or
    // an index past the end.
    bool ReadFrame(size_t index, PngFrame& frame, std::string& error) const;

private:
    std::string m_folder;
    std::vector<PngFrameEntry> m_entries;
};

} // namespace simscene
