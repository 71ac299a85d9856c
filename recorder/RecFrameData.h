#pragma once

#include "Sources/Device/RecFrameInfo.h"

#include <cstdint>
#include <vector>

class BiStream;
class RecFrame;

// One stored frame part: how to read the bytes, and the bytes.
class RecFrameData
{
public:
    RecFrameInfo info;
    std::vector<std::uint8_t> bytes;

    // Length 0, storage released, info reset.
    void Clear();
    bool HasData() const { return !bytes.empty(); }
    // Length 0; storage and info kept.
    void ClearData() { bytes.clear(); }
    int Length() const { return static_cast<int>(bytes.size()); }
    void CopyTo(RecFrameData& out) const;
    void Assign(const void* data, int length, const RecFrameInfo& frameInfo);
    // False, nothing changed, for a null frame or one without bytes.
    bool AssignFromFrame(RecFrame* frame);

    // Info record, int32 length, then the bytes. Reading fails on any short
    // read; the part may then hold a partial info.
    bool Write(BiStream& stream) const;
    bool Read(BiStream& stream);

    // A PNG of the part's resolution: 16-bit grey for 16-bit samples, else
    // 8-bit RGB. Nothing for a part without data; false when the bytes are
    // too few for the resolution or the file cannot be written.
    bool SavePng(const char* path) const;
};

// One time step of one device: depth, colour (or infrared), point image.
class RecFrameSet
{
public:
    RecFrameData depth;
    RecFrameData color;
    RecFrameData pointCloud;

    void CopyTo(RecFrameSet& out) const;
    bool HasColor() const { return color.HasData(); }
    bool HasPointCloud() const { return pointCloud.HasData(); }
    std::int64_t TotalBytes() const;
    bool Write(BiStream& stream) const;
    bool Read(BiStream& stream);
    // A copy whose colour part is registered to the depth grid: false, out
    // untouched, unless the colour part is 24-bit colour and the device has
    // a point image or a valid configuration.
    bool CopyWithPointCloud(RecFrameSet& out) const;
};
