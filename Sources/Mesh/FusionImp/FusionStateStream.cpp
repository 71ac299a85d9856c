/*
 * Writes a tracker's settings, pose history and image buffers to a QIODevice as little-endian
 * values and reads them back. The stream carries no field names, so WriteState and ReadState must
 * go through the same fields in the same order, and a change to one needs the matching change in
 * the other. Writer and Reader add up the bytes they are asked to move and remember a failure,
 * which lets the callers test after a run of fields and compare the total with the device's
 * position at the end. While reading, the header's values come first because the shapes expected
 * of the image buffers are derived from them.
 */
#include "Sources/Mesh/FusionImp/FusionStateStream.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>

namespace fusionstate {

// Planes are stacked as further rows, and each level halves both sides, dropping fractions. A 640
// x 480 frame with 3 planes of 4-byte elements has 720 rows of 1280 bytes at level 1.
ImageShape FrameImageShape(const Header& h, int planes, int level, int elementBytes)
{
    return {std::int64_t(planes) * (std::int64_t(h.height) >> level),
            std::int64_t(elementBytes) * (std::int64_t(h.width) >> level)};
}

// The volume is treated as a flat image: x runs along a row and the y and z counts multiply into
// rows. A grid of 512 a side becomes 262144 rows of 2048 bytes. The 64-bit factors keep the
// products from overflowing.
ImageShape VolumeShape(const Header& h)
{
    return {std::int64_t(h.voxelCounts[1]) * h.voxelCounts[2], std::int64_t(4) * h.voxelCounts[0]};
}

namespace {

// ---- writing ----

class Writer
{
public:
    explicit Writer(QIODevice* device) : device_(device) {}

    template <typename T>
    void Put(T value)
    {
        unsigned char bytes[sizeof(T)];
        // The bits of a float or double go through an unsigned integer of the same size, so the
        // value comes back bit for bit, NaN included. Get does the reverse.
        if constexpr (std::is_floating_point_v<T>) {
            using U = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
            U bits;
            std::memcpy(&bits, &value, sizeof(T));
            qToLittleEndian(bits, bytes);
        } else {
            qToLittleEndian(value, bytes);
        }
        PutBytes(reinterpret_cast<const char*>(bytes), sizeof(T));
    }
    template <typename T, size_t N>
    void PutAll(const std::array<T, N>& values)
    {
        for (T v : values)
            Put(v);
    }
    void PutBytes(const char* data, std::int64_t size)
    {
        // Counted even after a failure. Once ok_ is false nothing more is written and it is never
        // set back, so callers need no test after each field.
        expected_ += size;
        if (ok_ && size > 0 && device_->write(data, size) != size)
            ok_ = false;
    }
    bool Done() const { return ok_; }
    std::int64_t Expected() const { return expected_; }

private:
    QIODevice* device_;
    std::int64_t expected_ = 0;
    bool ok_ = true;
};

void PutImageRecord(Writer& w, const ImageRecord& r)
{
    w.Put(r.byteCount);
    w.Put(r.cols);
    w.Put(r.rows);
    w.Put(r.step);
    // An empty record is just its four numbers. The min keeps the copy inside data; for the record
    // to be readable again, data must hold all of byteCount.
    if (r.byteCount > 0)
        w.PutBytes(r.data.constData(), std::min<std::int64_t>(r.byteCount, r.data.size()));
}

void PutImageList(Writer& w, const std::vector<ImageRecord>& list)
{
    w.Put(static_cast<std::int32_t>(list.size()));
    for (const auto& r : list)
        PutImageRecord(w, r);
}

// ---- reading ----

class Reader
{
public:
    // The starting position is kept because a state may begin in the middle of a device.
    explicit Reader(QIODevice* device) : device_(device), start_(device->pos()) {}

    template <typename T>
    T Get()
    {
        // Zeroed so that bytes missing from a short read are 0 rather than undefined. Callers
        // still have to ask Short() before relying on a value.
        unsigned char bytes[sizeof(T)] = {};
        expected_ += sizeof(T);
        if (device_->read(reinterpret_cast<char*>(bytes), sizeof(T)) != qint64(sizeof(T)))
            short_ = true;
        if constexpr (std::is_floating_point_v<T>) {
            using U = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;
            const U bits = qFromLittleEndian<U>(bytes);
            T value;
            std::memcpy(&value, &bits, sizeof(T));
            return value;
        } else {
            return qFromLittleEndian<T>(bytes);
        }
    }
    template <typename T, size_t N>
    void GetAll(std::array<T, N>& values)
    {
        for (T& v : values)
            v = Get<T>();
    }
    // Bytes the device still holds (for a sequential device, a bound that
    // grows only as data arrives: reads come in slices).
    std::int64_t Left() const
    {
        if (device_->isSequential())
            return std::numeric_limits<std::int64_t>::max();
        return std::max<std::int64_t>(0, device_->size() - device_->pos());
    }
    // Reads size bytes in slices, so a stream announcing more than it holds
    // never makes the whole allocation.
    QByteArray GetBytes(std::int64_t size)
    {
        expected_ += size;
        QByteArray data;
        constexpr std::int64_t kSlice = std::int64_t(16) << 20;
        while (std::int64_t(data.size()) < size) {
            const std::int64_t want = std::min(kSlice, size - std::int64_t(data.size()));
            const QByteArray slice = device_->read(want);
            data.append(slice);
            // A slice shorter than asked for ends the read. What arrived so far is still returned,
            // so only Short() tells a partial result from a complete one.
            if (slice.size() != want) {
                short_ = true;
                break;
            }
        }
        return data;
    }
    bool Short() const { return short_; }
    bool Balanced() const { return !short_ && device_->pos() - start_ == expected_; }

private:
    QIODevice* device_;
    std::int64_t start_;
    std::int64_t expected_ = 0;
    bool short_ = false;
};

// A record is either empty (byteCount <= 0: its image is left as it is) or
// exactly the shape the tracker allocates.
bool GetImageRecord(Reader& r, ImageRecord& record, const ImageShape& shape, int elementBytes)
{
    record.byteCount = r.Get<std::int32_t>();
    record.cols = r.Get<std::int32_t>();
    record.rows = r.Get<std::int32_t>();
    record.step = r.Get<std::int32_t>();
    if (r.Short())
        return false;
    // Kept as read, so that writing back gives the same bytes.
    if (record.byteCount <= 0)
        return true;
    // cols counts elements while step and rowBytes count bytes: a 640 x 480 frame of 4-byte
    // elements needs cols 640, step 2560 and byteCount 1228800. A shape of zero bytes accepts no
    // data at all, which lets a caller allow nothing but an empty record.
    const bool sameShape = shape.Bytes() > 0 && record.byteCount == shape.Bytes() && record.rows == shape.rows &&
                           std::int64_t(record.cols) * elementBytes == shape.rowBytes &&
                           record.step == shape.rowBytes;
    // Comparing with the bytes left comes before GetBytes, so a record longer than the rest of a
    // file is refused without reading it.
    if (!sameShape || record.byteCount > r.Left())
        return false;
    record.data = r.GetBytes(record.byteCount);
    return !r.Short();
}

bool GetImageList(Reader& r, std::vector<ImageRecord>& list, const Header& h, int planes, int elementBytes)
{
    const std::int32_t count = r.Get<std::int32_t>();
    // The count has to equal the header's levels, as entry i is checked against the shape of
    // pyramid level i.
    if (r.Short() || count != h.levels)
        return false;
    list.assign(static_cast<size_t>(count), ImageRecord());
    for (int i = 0; i < count; ++i)
        if (!GetImageRecord(r, list[i], FrameImageShape(h, planes, i, elementBytes), elementBytes))
            return false;
    return true;
}

template <typename Entry>
bool GetCount(Reader& r, std::uint64_t& count)
{
    count = r.Get<std::uint64_t>();
    // The limit on count is tested before the multiplication, which bounds the product, and it
    // also bounds the resize that follows in ReadState. On a sequential device Left() is the
    // largest 64-bit value, so there kMaxPoses is the bound that counts.
    return !r.Short() && count <= kMaxPoses && count * sizeof(Entry) <= std::uint64_t(r.Left());
}

} // namespace

bool WriteState(QIODevice* device, const State& state)
{
    if (!device)
        return false;
    const std::int64_t start = device->pos();
    Writer w(device);
    const Header& h = state.header;
    w.Put(h.width);
    w.Put(h.height);
    w.Put(h.minDepth);
    w.Put(h.maxDepth);
    w.Put(h.fx);
    w.Put(h.fy);
    w.Put(h.cx);
    w.Put(h.cy);
    w.Put(h.maxWeight);
    w.Put(h.maxColorWeight);
    w.Put(h.levels);
    // The min keeps the loop inside the array. ReadState accepts only levels equal to kLevels and
    // ringSize equal to kRingSize, so a state meant to be read back must hold exactly these.
    for (int i = 0; i < std::min(h.levels, kLevels); ++i)
        w.Put(h.icpIterations[i]);
    w.Put(h.distThreshold);
    w.Put(h.angleThreshold);
    w.Put(h.integrationThreshold);
    w.PutAll(h.voxelCounts);
    w.PutAll(h.volumeSize);
    w.Put(h.truncationDistance);
    w.Put(h.totalRotation);
    w.Put(h.motionMetric);
    w.Put(h.motionAverage);
    w.Put(h.ringSize);
    for (int i = 0; i < std::min(h.ringSize, kRingSize); ++i)
        w.Put(h.motionRing[i]);
    w.Put(h.ringIndex);
    w.Put(h.integrationPaused);
    w.Put(h.colorEnabled);
    w.Put(h.frameCount);
    w.Put(h.cutEnabled);
    w.PutAll(h.cutBase);
    w.PutAll(h.cutAxis);
    w.PutAll(h.cutShiftDir);
    w.Put(h.cutShift);
    w.Put(h.cutLengthSq);
    w.Put(h.cutRadiusSq);
    // The flag byte comes first, so ReadState can fetch all four as one little-endian number that
    // is 1 for true and 0 for false.
    const char flag[4] = {char(h.cutWithoutPlane ? 1 : 0), 0, 0, 0};
    w.PutBytes(flag, 4);
    // Each of the three histories is preceded by its own 64-bit count, which GetCount checks
    // before anything is allocated for it.
    w.Put(static_cast<std::uint64_t>(h.angles.size()));
    for (double a : h.angles)
        w.Put(a);
    w.PutAll(h.initialRotation);
    w.PutAll(h.initialTranslation);
    w.PutAll(h.currentRotation);
    w.PutAll(h.currentTranslation);
    w.Put(static_cast<std::uint64_t>(h.rotations.size()));
    for (const auto& r : h.rotations)
        w.PutAll(r);
    w.Put(static_cast<std::uint64_t>(h.translations.size()));
    for (const auto& t : h.translations)
        w.PutAll(t);
    w.Put(h.coloringLevelsEnabled);
    w.PutAll(h.coloringLevels);

    const Buffers& b = state.buffers;
    for (const ImageRecord* r : {&b.viewVertexMap, &b.viewNormalMap, &b.scaledDepth, &b.icpSums})
        PutImageRecord(w, *r);
    // Unlike the image records around it, this buffer has only a byte count in front, with no
    // cols, rows or step.
    w.Put(static_cast<std::int32_t>(b.icpResult.size()));
    w.PutBytes(b.icpResult.constData(), b.icpResult.size());
    for (const ImageRecord* r :
         {&b.viewImage, &b.colorInput, &b.colorViewImage, &b.colorRenderImage, &b.volume, &b.colorVolume})
        PutImageRecord(w, *r);
    for (const auto* list : {&b.depthPyramid, &b.predictedVertexMaps, &b.predictedNormalMaps, &b.currentVertexMaps,
                             &b.currentNormalMaps})
        PutImageList(w, *list);
    // Besides failed writes, this catches a device whose position did not advance by the number of
    // bytes handed to it.
    return w.Done() && device->pos() - start == w.Expected();
}

namespace {

bool PlausibleFrame(const Header& h)
{
    // The upper limit on the sides matters as much as the sign, because the image shapes and the
    // bound on the ICP sums are multiplied out from them.
    return h.width > 0 && h.height > 0 && h.width <= kMaxImageSide && h.height <= kMaxImageSide;
}

bool PlausibleVolume(const Header& h)
{
    for (int n : h.voxelCounts)
        if (n <= 0)
            return false;
    // Rows and row bytes must each fit 32 bits, as the rows and step of a record are stored that
    // way. This also keeps their product below 2^62, within a 64-bit integer.
    const ImageShape shape = VolumeShape(h);
    return shape.rows <= std::numeric_limits<std::int32_t>::max() &&
           shape.rowBytes <= std::numeric_limits<std::int32_t>::max();
}

} // namespace

int ReadState(QIODevice* device, State& out, std::uint64_t maxAllocBytes)
{
    if (!device)
        return kBadStream;
    Reader r(device);
    // Everything goes into a local state first; out is assigned only on success, so a refused
    // stream leaves the caller's state as it was.
    State state;
    Header& h = state.header;
    h.width = r.Get<std::int32_t>();
    h.height = r.Get<std::int32_t>();
    h.minDepth = r.Get<float>();
    h.maxDepth = r.Get<float>();
    h.fx = r.Get<float>();
    h.fy = r.Get<float>();
    h.cx = r.Get<float>();
    h.cy = r.Get<float>();
    h.maxWeight = r.Get<std::int32_t>();
    h.maxColorWeight = r.Get<std::int32_t>();
    h.levels = r.Get<std::int32_t>();
    // Tested before going on, because the arrays that follow have a fixed length in the code and
    // could not adapt to another level count.
    if (r.Short() || h.levels != kLevels || !PlausibleFrame(h))
        return kBadStream;
    r.GetAll(h.icpIterations);
    h.distThreshold = r.Get<float>();
    h.angleThreshold = r.Get<float>();
    h.integrationThreshold = r.Get<float>();
    r.GetAll(h.voxelCounts);
    if (r.Short() || !PlausibleVolume(h))
        return kBadStream;
    // Has its own result because the stream may be well formed and only exceed the caller's limit:
    // 512 voxels a side need 536870912 bytes. It is decided from the header, before any buffer is
    // read.
    if (std::uint64_t(VolumeShape(h).Bytes()) > maxAllocBytes)
        return kVolumeTooLarge;

    r.GetAll(h.volumeSize);
    h.truncationDistance = r.Get<float>();
    h.totalRotation = r.Get<double>();
    h.motionMetric = r.Get<double>();
    h.motionAverage = r.Get<double>();
    h.ringSize = r.Get<std::int32_t>();
    if (r.Short() || h.ringSize != kRingSize)
        return kBadStream;
    r.GetAll(h.motionRing);
    h.ringIndex = r.Get<std::int32_t>();
    h.integrationPaused = r.Get<std::int32_t>();
    h.colorEnabled = r.Get<std::int32_t>();
    h.frameCount = r.Get<std::int32_t>();
    h.cutEnabled = r.Get<std::int32_t>();
    r.GetAll(h.cutBase);
    r.GetAll(h.cutAxis);
    r.GetAll(h.cutShiftDir);
    h.cutShift = r.Get<float>();
    h.cutLengthSq = r.Get<float>();
    h.cutRadiusSq = r.Get<float>();
    // One byte 0 or 1 and three zero bytes; anything else is no flag of ours.
    const std::uint32_t flag = r.Get<std::uint32_t>();
    h.cutWithoutPlane = flag == 1;
    // ringIndex must stay within 0 to kRingSize - 1 to be a place in the ring, and a negative
    // frameCount would turn into a huge number in the unsigned comparison with the history further
    // down.
    if (r.Short() || flag > 1 || h.ringIndex < 0 || h.ringIndex >= kRingSize || h.frameCount < 0)
        return kBadStream;

    std::uint64_t count = 0;
    if (!GetCount<double>(r, count))
        return kBadStream;
    h.angles.resize(count);
    for (double& a : h.angles)
        a = r.Get<double>();
    r.GetAll(h.initialRotation);
    r.GetAll(h.initialTranslation);
    r.GetAll(h.currentRotation);
    r.GetAll(h.currentTranslation);
    if (!GetCount<Rotation>(r, count))
        return kBadStream;
    h.rotations.resize(count);
    for (auto& rot : h.rotations)
        r.GetAll(rot);
    if (!GetCount<Translation>(r, count))
        return kBadStream;
    h.translations.resize(count);
    for (auto& t : h.translations)
        r.GetAll(t);
    // Frames are tracked from the last pose of the history: the history must
    // hold a pose for every frame counted.
    if (h.translations.size() != h.rotations.size() || std::uint64_t(h.frameCount) > h.rotations.size())
        return kBadStream;
    h.coloringLevelsEnabled = r.Get<std::int32_t>();
    r.GetAll(h.coloringLevels);
    if (r.Short())
        return kBadStream;

    Buffers& b = state.buffers;
    const ImageShape none;
    const ImageShape frame = FrameImageShape(h);
    const ImageShape maps = FrameImageShape(h, 3);
    // Without colour, the two rendered colour images and the colour volume are checked against the
    // shape none. viewImage and colorInput keep the frame's shape either way.
    const ImageShape color = h.colorEnabled ? frame : none;
    const ImageShape volume = VolumeShape(h);
    if (!GetImageRecord(r, b.viewVertexMap, maps, 4) || !GetImageRecord(r, b.viewNormalMap, maps, 4) ||
        !GetImageRecord(r, b.scaledDepth, frame, 4))
        return kBadStream;
    // The ICP sums grow with the image's work-group count, never below the
    // size they are created with.
    {
        // Declarators are initialised from left to right, so the four numbers are read in stream
        // order. As arguments of one function call their order would not be fixed.
        const std::int32_t byteCount = r.Get<std::int32_t>(), cols = r.Get<std::int32_t>(),
                           rows = r.Get<std::int32_t>(), step = r.Get<std::int32_t>();
        const std::int64_t rowBytes = std::int64_t(cols) * 4;
        // Lets the row grow by at most 4 bytes per pixel: for 640 x 480 that is 1228800 bytes
        // above kIcpSumRowBytes.
        const std::int64_t maxRowBytes = kIcpSumRowBytes + std::int64_t(4) * h.width * h.height;
        if (r.Short())
            return kBadStream;
        b.icpSums = {byteCount, cols, rows, step, QByteArray()};
        if (byteCount > 0) {
            // Done in 64 bits, so rows * rowBytes cannot wrap around and match byteCount by
            // accident.
            if (rows != kIcpSumRows || rowBytes < kIcpSumRowBytes || rowBytes > maxRowBytes || step != rowBytes ||
                byteCount != rows * rowBytes || byteCount > r.Left())
                return kBadStream;
            b.icpSums.data = r.GetBytes(byteCount);
        }
    }
    const std::int32_t resultBytes = r.Get<std::int32_t>();
    // The buffer's size is written here, never below 0: a negative count
    // could not be written back.
    if (r.Short() || resultBytes < 0 || (resultBytes > 0 && resultBytes != kIcpResultBytes))
        return kBadStream;
    // A short read here is not tested at once: the reader stays marked, and the next
    // GetImageRecord returns false because of it.
    if (resultBytes > 0)
        b.icpResult = r.GetBytes(resultBytes);
    // The || operators run from left to right and stop at the first failure, so the order of the
    // calls is the order of the records in the stream.
    if (!GetImageRecord(r, b.viewImage, frame, 4) || !GetImageRecord(r, b.colorInput, frame, 4) ||
        !GetImageRecord(r, b.colorViewImage, color, 4) || !GetImageRecord(r, b.colorRenderImage, color, 4) ||
        !GetImageRecord(r, b.volume, volume, 4) || !GetImageRecord(r, b.colorVolume, h.colorEnabled ? volume : none, 4))
        return kBadStream;
    // Depth has one plane of 2-byte elements, while the vertex and normal maps have three planes
    // of 4-byte elements.
    if (!GetImageList(r, b.depthPyramid, h, 1, 2) || !GetImageList(r, b.predictedVertexMaps, h, 3, 4) ||
        !GetImageList(r, b.predictedNormalMaps, h, 3, 4) || !GetImageList(r, b.currentVertexMaps, h, 3, 4) ||
        !GetImageList(r, b.currentNormalMaps, h, 3, 4))
        return kBadStream;
    // The device must have moved by exactly the bytes asked for. Bytes after the state are not
    // read and do not count as an error.
    if (!r.Balanced())
        return kBadStream;
    out = std::move(state);
    return kRead;
}

} // namespace fusionstate
