// The shot data of a Canon calibration: a Canon picture (JPEG or 3-byte
// pixels of a stated size) and a combined sensor frame (sizes and four byte
// buffers of stated lengths) through every detection. Bad data must fail
// the shot with its status, never read outside the buffers.
//
// Input: byte 0 the kind (0 JPEG picture, 1 raw picture, 2 sensor frame),
// then uint16 width and height; a sensor frame adds uint16 depth width and
// height and four uint32 byte counts (colour, depth, colour-to-depth,
// depth-to-colour) before the bytes.
#include "Sources/Calibration/CanonCalibration/CanonCalibration.h"
#include "Sources/Device/Canon/RecCanonDevice.h"
#include "Sources/Device/ComplexFrame.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct Reader
{
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint32_t Read(size_t bytes)
    {
        uint32_t value = 0;
        for (size_t k = 0; k < bytes && at < size; ++k, ++at)
            value |= uint32_t(data[at]) << (8 * k);
        return value;
    }
    const uint8_t* Take(uint32_t& count)
    {
        count = uint32_t(std::min<size_t>(count, size - at));
        const uint8_t* out = data + at;
        at += count;
        return out;
    }
};

// The bytes into a buffer of whole elements, the last one padded: the
// copies keep the 16-bit and float buffers aligned. An empty vector's data()
// may be null, and memcpy wants a real pointer even for no bytes.
template <typename T>
void CopyInto(std::vector<T>& to, const uint8_t* bytes, uint32_t count)
{
    to.assign((count + sizeof(T) - 1) / sizeof(T), T());
    if (count > 0)
        std::memcpy(to.data(), bytes, count);
}

void Expect(unsigned status, unsigned failure)
{
    if (status != 0 && status != failure)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Keep OpenCV's windows away.
    static const bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
    (void)offscreen;
    Reader in{data, size};
    const uint32_t kind = in.Read(1);
    const int width = int(in.Read(2) % 1025), height = int(in.Read(2) % 1025);
    static auto canon = std::make_shared<RecCanonDevice>(nullptr);
    CanonCalibration store;
    store.ChessboardWidth = 6;
    store.ChessboardHeight = 4;
    store.SetRunDevices(nullptr, canon.get());
    store.MakeCharucoBoard();
    if (kind == 0 || kind == 1) {
        RecFrameInfo info;
        info.Init("FUZZ", width, height, kind == 0 ? RecFrameInfo::Encoded : RecFrameInfo::Rgb24,
                  RecFrameInfo::ColorStream);
        canon->GetColorFrame()->SetFormat(canon.get(), info);
        uint32_t count = uint32_t(size);
        const uint8_t* bytes = in.Take(count);
        store.OnPicture(bytes, count, width, height);
        BiString out;
        const unsigned decoded = store.DecodeCanonPicture(out);
        Expect(decoded, 5);
        if (decoded == 0 && out.Length() < int64_t(width) * height * 3)
            std::abort();
        Expect(store.FindCanonCharucoMarkers(), 5);
        Expect(store.FindCanonChessboardCorners(), 5);
        return 0;
    }
    ComplexFrame frame;
    frame.colourWidth = width;
    frame.colourHeight = height;
    frame.depthWidth = int(in.Read(2) % 1025);
    frame.depthHeight = int(in.Read(2) % 1025);
    uint32_t counts[4] = {in.Read(4), in.Read(4), in.Read(4), in.Read(4)};
    std::vector<uint8_t> colour;
    std::vector<uint16_t> depth;
    std::vector<float> colourToDepth, depthToColour;
    const uint8_t* bytes = in.Take(counts[0]);
    CopyInto(colour, bytes, counts[0]);
    bytes = in.Take(counts[1]);
    CopyInto(depth, bytes, counts[1]);
    bytes = in.Take(counts[2]);
    CopyInto(colourToDepth, bytes, counts[2]);
    bytes = in.Take(counts[3]);
    CopyInto(depthToColour, bytes, counts[3]);
    frame.colour = colour.data();
    frame.depth = depth.data();
    frame.inverseUVMap = colourToDepth.data();
    frame.uvMap = depthToColour.data();
    frame.colourBytes = int32_t(counts[0]);
    frame.depthBytes = int32_t(counts[1]);
    frame.inverseUVBytes = int32_t(counts[2]);
    frame.uvBytes = int32_t(counts[3]);
    store.CopySensorFrame(frame);
    Expect(store.FindColorChessboardCorners(), 3);
    Expect(store.FindColorCharucoMarkers(), 3);
    Expect(store.FindColorCharucoCorners3D(), 3);
    Expect(store.FindSensorChessboardCorners3D(), 3);
    return 0;
}
