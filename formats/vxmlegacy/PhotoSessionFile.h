#pragma once

#include "formats/session/file/LegacySessionFile.h"
#include "Sources/Utils/vstreams/IStream.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A photo (3D View) session in the chunked session file (header kind 4): read
// only, so that it can be converted into a container.
namespace vexaformat::legacy {

enum PhotoChunk : int {
    kVideoChunk = 17,
    kOldParametersChunk = 21,
    kOldStrokesChunk = 22,
    kOldVibranceChunk = 23,
    kOldLevelsChunk = 24,
    kNewLayoutMarkerChunk = 25,
    kNewParametersChunk = 26,
    kPreviewStoreChunk = 27,
    kCompressedStoreChunk = 28,
    kFramesOrderChunk = 37,
    kOldVideoChunk = 38,
    kStaticObjectChunk = 39,
    kShiftChunk = 40,
    kArModelChunk = 41,
    kUserMaskIndexChunk = 42,
    kUserMaskDataChunk = 43,
    kSourceMaskIndexChunk = 44,
    kSourceMaskDataChunk = 45,
};

class PhotoSessionFile : public VexaSessionFile
{
public:
    ~PhotoSessionFile() override;

    bool HasChunk(int type);
    // The device that holds the chunk, positioned at its data; null when the
    // chunk is absent or cannot be reached.
    QIODevice* SeekChunkDevice(int type);

    // A uint64-prefixed byte block (chunks 41, 42, 44).
    bool ReadChunkBytes(int type, std::vector<uint8_t>& bytes);
    // A uint64-prefixed data block copied into the stream from position 0
    // (chunks 43, 45); a block of length 0 is no data.
    bool CopyChunkToStream(int type, const std::function<void(double)>& progress,
                           const std::shared_ptr<vstreams::IStream>& stream);
    // From chunk 17 (non-empty name) or else chunk 38.
    bool ReadVideoName(std::string& name);
    bool CopyVideo(const std::shared_ptr<vstreams::IStream>& stream, const std::function<void(double)>& progress);
    bool ReadFramesOrder(std::vector<int32_t>& order);
    bool ReadIsStaticObject(bool& flag);
    bool ReadArModelAttributes(std::vector<uint8_t>& bytes);

private:
    bool ReadUInt64(QIODevice* device, uint64_t& value);
    // A uint64 length that the device still holds.
    bool ReadBoundedLength(QIODevice* device, int64_t& length);
    bool CopyBlock(QIODevice* device, int64_t length, const std::shared_ptr<vstreams::IStream>& stream,
                   const std::function<void(double)>& progress);
};

// A Qt-stream QByteArray (big-endian uint32 length, 0xFFFFFFFF for null) whose
// length the device holds; `skip` reads past it without keeping it.
bool ReadStreamByteArray(QIODevice* device, QByteArray& bytes, bool skip = false);

} // namespace vexaformat::legacy
