#pragma once

#include "Sources/Utils/BiHashMap/BiHashMap.h"

#include <cstdint>
#include <string>
#include <vector>

class RecDeviceInfo;
class RecVideo;

// One depth sensor's per-pixel model of its depth error, in the raw depth
// units the map was made in: the error at a pixel is c0 d^2 + c1 d + c2.
struct DepthDistortionMap
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    // (c0, c1, c2) per pixel, row by row: pixel (column, row) at
    // (row * width + column) * 3. Empty for a map without coefficients.
    std::vector<float> coefficients;
};

// The depth-distortion maps of all known sensors, keyed by the device
// identifier's 32-bit key (identifiers with equal keys share one map).
//
// File "<folder>/<identifier>.ddm", little-endian: "DDMF", int32 width W,
// int32 height H, then c0, c1, c2 as float32 per pixel in map order; exactly
// 12 + 12 W H bytes.
//
// No lock: maps are loaded, made and cleared while no other thread corrects
// depth through the store. A map object lives until Clear; reloading its
// identifier replaces its contents in place.
class DepthDistortionStore
{
public:
    using Entry = BiHashMap<DepthDistortionMap>::Entry;

    // Largest width and height a map file may give.
    static constexpr std::int32_t kMaxSide = 8192;

    // Loads "<folder>/<identifier>.ddm" into the device's map. Without the
    // file: "Can't load ddm file %s", false. A wrong signature, size or
    // length is refused with an error line; the store is unchanged on every
    // failure, and an identifier that is no plain file name loads nothing.
    // "DDM loaded from %s" on success.
    bool LoadDdm(const RecDeviceInfo& info, const std::string& folder);
    // An entry of the identifier's key holds a map.
    bool HasMap(const std::string& identifier) const;
    // d - (c0 d^2 + c1 d + c2) at the pixel; d itself without a map or for a
    // pixel outside the map.
    float Correct(const std::string& identifier, int column, int row, float d) const;
    // The entry of the identifier's key, or null.
    const Entry* Find(const std::string& identifier) const;
    // The identifier's map emptied of its coefficients (size 0 x 0), or a
    // new empty one; null only for an identifier of 256 bytes or more.
    DepthDistortionMap* FindOrMakeMap(const std::string& identifier);
    // Drops every map and entry.
    void Clear();

    // Generators (library Calibration_DepthMapGeneration, which reads
    // recordings): each builds the sensor's map from a recording, replaces
    // it in the store at once and writes "<folder>/<identifier>.ddm"
    // (atomically). A pixel seen in fewer than all frames but one keeps
    // (0, 0, 0). False with the reason logged; a run without a usable frame
    // leaves the map sized and zero and the file as it was.
    // The true depth from the spacing of a chessboard's corners; cellSize in
    // raw depth units.
    bool GenerateFromChessboard(RecVideo& video, const std::string& identifier, int columns, int rows,
                                float cellSize, const char* folder);
    // The true depth from a plane fitted to each frame of a flat wall.
    bool GenerateFromPlane(RecVideo& video, const RecDeviceInfo& info, const char* folder);

    // The identifier's map, to correct a whole frame with one look-up.
    const DepthDistortionMap* FindMap(const std::string& identifier) const;
    static float Correct(const DepthDistortionMap& map, int column, int row, float d);
    // Correct over a whole width x height frame (row-major) at once: out
    // holds for every pixel what Correct gives for it. in and out may be
    // the same array.
    static void CorrectFrame(const DepthDistortionMap& map, const float* in, int width, int height, float* out);

    std::int32_t EntryCount() const { return m_maps.Count(); }

private:
    BiHashMap<DepthDistortionMap> m_maps;
};
