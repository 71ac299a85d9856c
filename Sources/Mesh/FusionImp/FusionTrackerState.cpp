// The tracker's state stream: every field and every device buffer, through
// the host-side codec.
#include "Sources/Mesh/FusionImp/FusionTracker.h"

#include <QIODevice>

#include <algorithm>
#include <vector>

namespace {

// An empty image gives a record left as constructed, and Restore skips a record without bytes.
// Otherwise the record carries rows, cols and step along with the bytes, so Restore can size the
// image and walk its rows from the record alone.
template <typename T>
fusionstate::ImageRecord Capture(const DeviceArray2D<T>& image)
{
    fusionstate::ImageRecord record;
    if (image.Empty())
        return record;
    const std::int64_t bytes = std::int64_t(image.Rows()) * image.ColsBytes();
    record.byteCount = static_cast<std::int32_t>(bytes);
    record.cols = image.Cols();
    record.rows = image.Rows();
    record.step = static_cast<std::int32_t>(image.Step());
    record.data.resize(static_cast<int>(bytes));
    image.Download(reinterpret_cast<T*>(record.data.data()), image.Step());
    return record;
}

// A record without bytes leaves the image as it was, which in ApplyState means as the allocation
// left it. Any other record sets the image's size from its own rows and cols, not from the
// tracker's fields.
template <typename T>
void Restore(const fusionstate::ImageRecord& record, DeviceArray2D<T>& image)
{
    if (record.byteCount <= 0)
        return;
    image.Create(record.rows, record.cols);
    image.Upload(reinterpret_cast<const T*>(record.data.constData()), size_t(record.step), record.rows, record.cols);
}

// Empty images get a record too, so record i belongs to image i when RestoreList reads the list
// back.
template <typename T>
std::vector<fusionstate::ImageRecord> CaptureList(const std::vector<DeviceArray2D<T>>& list)
{
    std::vector<fusionstate::ImageRecord> records;
    for (const auto& image : list)
        records.push_back(Capture(image));
    return records;
}

// The record count sets the list's length: three records over a list of four drop the last image,
// and no records leave an empty list. An empty record within the list leaves the image already at
// that index alone.
template <typename T>
void RestoreList(const std::vector<fusionstate::ImageRecord>& records, std::vector<DeviceArray2D<T>>& list)
{
    list.resize(records.size());
    for (size_t i = 0; i < records.size(); ++i)
        Restore(records[i], list[i]);
}

// Copies the values in the matrix's own storage order, 9 for a Mat3 and 3 for a Vec3. FromArray
// reads them in the same order, so the pair round-trips, and that order becomes part of the
// stream.
template <typename M>
std::array<double, M::SizeAtCompileTime> ToArray(const M& m)
{
    std::array<double, M::SizeAtCompileTime> a;
    for (int i = 0; i < M::SizeAtCompileTime; ++i)
        a[i] = m.data()[i];
    return a;
}

// N follows from the array but M must be named by the caller. N has to equal M's own size, or
// elements are left unset or written past the end.
template <typename M, size_t N>
M FromArray(const std::array<double, N>& a)
{
    M m;
    for (size_t i = 0; i < N; ++i)
        m.data()[i] = a[i];
    return m;
}

} // namespace

// Copies the fields into the header and downloads the device buffers, so the result is a host-side
// snapshot. The tracked depth frame and the list of reached blocks are not in it: ApplyState
// clears the one and marks the other unknown. A field added to the tracker's state needs a line
// here and its counterpart there.
fusionstate::State FusionTracker::CaptureState() const
{
    using fusionpose::Mat3;
    using fusionpose::Vec3;
    fusionstate::State s;
    auto& h = s.header;
    h.width = width_;
    h.height = height_;
    h.minDepth = minDepth_;
    h.maxDepth = maxDepth_;
    h.fx = fx_;
    h.fy = fy_;
    h.cx = cx_;
    h.cy = cy_;
    h.maxWeight = maxWeight_;
    h.maxColorWeight = maxColorWeight_;
    h.levels = levels_;
    h.icpIterations = icpIterations_;
    h.distThreshold = distThreshold_;
    h.angleThreshold = angleThreshold_;
    h.integrationThreshold = integrationThreshold_;
    h.voxelCounts = voxelCounts_;
    h.volumeSize = volumeSize_;
    h.truncationDistance = truncationDistance_;
    h.totalRotation = totalRotation_;
    h.motionMetric = motionMetric_;
    h.motionAverage = motionAverage_;
    h.ringSize = ringSize_;
    h.motionRing = motionRing_;
    h.ringIndex = ringIndex_;
    h.integrationPaused = integrationPaused_.load();
    h.colorEnabled = colorEnabled_;
    h.frameCount = frameCount_;
    h.cutEnabled = cutEnabled_;
    h.cutBase = cutBase_;
    h.cutAxis = cutAxis_;
    h.cutShiftDir = cutShiftDir_;
    h.cutShift = cutShift_;
    h.cutLengthSq = cutLengthSq_;
    h.cutRadiusSq = cutRadiusSq_;
    h.cutWithoutPlane = cutWithoutPlane_;
    h.angles = angles_;
    h.initialRotation = ToArray(initialRotation_);
    h.initialTranslation = ToArray(initialTranslation_);
    h.currentRotation = ToArray(currentRotation_);
    h.currentTranslation = ToArray(currentTranslation_);
    for (const Mat3& r : rotations_)
        h.rotations.push_back(ToArray(r));
    for (const Vec3& t : translations_)
        h.translations.push_back(ToArray(t));
    h.coloringLevelsEnabled = coloringLevelsEnabled_.load();
    for (int i = 0; i < 4; ++i)
        h.coloringLevels[i] = coloringLevels_[i].load();

    auto& b = s.buffers;
    b.viewVertexMap = Capture(viewVmap_);
    b.viewNormalMap = Capture(viewNmap_);
    b.scaledDepth = Capture(scaledDepth_);
    b.icpSums = Capture(icpSums_);
    if (!icpResult_.Empty()) {
        // The ICP launcher keeps its count of finished tiles after the sums:
        // a count, zero between steps, not state, so the stream holds the
        // sums alone.
        std::vector<float> result(icpResult_.Size());
        icpResult_.Download(result.data());
        // A buffer longer than kIcpResultBytes is cut to that size, and a shorter one is stored
        // whole.
        const size_t bytes = std::min(result.size() * sizeof(float), size_t(fusionstate::kIcpResultBytes));
        // This QByteArray constructor makes a deep copy, which is needed because the vector ends
        // with this block.
        b.icpResult = QByteArray(reinterpret_cast<const char*>(result.data()), static_cast<int>(bytes));
    }
    b.viewImage = Capture(viewImage_);
    b.colorInput = Capture(colorInput_);
    b.colorViewImage = Capture(colorViewImage_);
    b.colorRenderImage = Capture(colorRenderImage_);
    b.volume = Capture(volume_);
    b.colorVolume = Capture(colorVolume_);
    b.depthPyramid = CaptureList(depthPyramid_);
    b.predictedVertexMaps = CaptureList(predictedVmaps_);
    b.predictedNormalMaps = CaptureList(predictedNmaps_);
    b.currentVertexMaps = CaptureList(currentVmaps_);
    b.currentNormalMaps = CaptureList(currentNmaps_);
    return s;
}

// Replaces the tracker's state in a fixed order: header fields, allocation, then buffer contents.
// The allocation calls take no arguments and work from the fields, so the fields must be in place
// first. Restoring before allocating would put the contents at risk of being replaced.
void FusionTracker::ApplyState(const fusionstate::State& s)
{
    using fusionpose::Mat3;
    using fusionpose::Vec3;
    const auto& h = s.header;
    // The stream holds no frame: the next one is aligned to the volume.
    trackedDepth_.clear();
    width_ = h.width;
    height_ = h.height;
    minDepth_ = h.minDepth;
    maxDepth_ = h.maxDepth;
    fx_ = h.fx;
    fy_ = h.fy;
    cx_ = h.cx;
    cy_ = h.cy;
    maxWeight_ = h.maxWeight;
    maxColorWeight_ = h.maxColorWeight;
    levels_ = h.levels;
    icpIterations_ = h.icpIterations;
    distThreshold_ = h.distThreshold;
    angleThreshold_ = h.angleThreshold;
    integrationThreshold_ = h.integrationThreshold;
    voxelCounts_ = h.voxelCounts;
    volumeSize_ = h.volumeSize;
    truncationDistance_ = h.truncationDistance;
    totalRotation_ = h.totalRotation;
    motionMetric_ = h.motionMetric;
    motionAverage_ = h.motionAverage;
    ringSize_ = h.ringSize;
    motionRing_ = h.motionRing;
    ringIndex_ = h.ringIndex;
    integrationPaused_.store(h.integrationPaused);
    colorEnabled_ = h.colorEnabled;
    frameCount_ = h.frameCount;
    cutEnabled_ = h.cutEnabled;
    cutBase_ = h.cutBase;
    cutAxis_ = h.cutAxis;
    cutShiftDir_ = h.cutShiftDir;
    cutShift_ = h.cutShift;
    cutLengthSq_ = h.cutLengthSq;
    cutRadiusSq_ = h.cutRadiusSq;
    cutWithoutPlane_ = h.cutWithoutPlane;
    angles_ = h.angles;
    initialRotation_ = FromArray<Mat3>(h.initialRotation);
    initialTranslation_ = FromArray<Vec3>(h.initialTranslation);
    currentRotation_ = FromArray<Mat3>(h.currentRotation);
    currentTranslation_ = FromArray<Vec3>(h.currentTranslation);
    // Both histories are emptied first, so applying a state to a tracker already in use replaces
    // its poses and does not append to them.
    rotations_.clear();
    for (const auto& r : h.rotations)
        rotations_.push_back(FromArray<Mat3>(r));
    translations_.clear();
    for (const auto& t : h.translations)
        translations_.push_back(FromArray<Vec3>(t));
    for (int i = 0; i < 4; ++i)
        coloringLevels_[i].store(h.coloringLevels[i]);
    // Stored after the four levels, so a thread that reads the flag value stored here also finds
    // the new levels.
    coloringLevelsEnabled_.store(h.coloringLevelsEnabled);

    // Every buffer at the size Init gives, then the stream's content over it.
    AllocateVolume();
    AllocateBuffers();
    const auto& b = s.buffers;
    Restore(b.viewVertexMap, viewVmap_);
    Restore(b.viewNormalMap, viewNmap_);
    Restore(b.scaledDepth, scaledDepth_);
    Restore(b.icpSums, icpSums_);
    // Fewer than 4 bytes do not hold one float, and the buffer then stays as allocated. The
    // division drops a partial float at the end: 10 bytes give 2 floats.
    if (b.icpResult.size() >= 4) {
        icpResult_.Create(size_t(b.icpResult.size()) / 4);
        icpResult_.Upload(reinterpret_cast<const float*>(b.icpResult.constData()), size_t(b.icpResult.size()) / 4);
    }
    Restore(b.viewImage, viewImage_);
    Restore(b.colorInput, colorInput_);
    Restore(b.colorViewImage, colorViewImage_);
    Restore(b.colorRenderImage, colorRenderImage_);
    Restore(b.volume, volume_);
    // The volume's content now comes from the stream and not from this tracker's integration, so
    // the list of reached blocks no longer describes it. While the list is unknown,
    // ExtractTriangles passes the launcher a null list. Both calls belong after the volume's
    // upload, since they concern its content.
    reachedBlocks_.SetUnknown();
    ResetBlockSummary(false);
    Restore(b.colorVolume, colorVolume_);
    RestoreList(b.depthPyramid, depthPyramid_);
    RestoreList(b.predictedVertexMaps, predictedVmaps_);
    RestoreList(b.predictedNormalMaps, predictedNmaps_);
    RestoreList(b.currentVertexMaps, currentVmaps_);
    RestoreList(b.currentNormalMaps, currentNmaps_);
}

// The whole state, volumes included, is copied to host memory before the codec gets it, so the
// call needs room for that copy.
bool FusionTracker::WriteState(QIODevice* device)
{
    return fusionstate::WriteState(device, CaptureState());
}

// The codec fills a local State under the device's limit for one allocation, and only kRead
// applies it. With any other result the tracker keeps its fields and buffers, except that
// kVolumeTooLarge sets levels_ to 0. The caller gets the codec's result unchanged.
int FusionTracker::ReadState(QIODevice* device)
{
    fusionstate::State state;
    const int result = fusionstate::ReadState(device, state, CLUtils::Instance().MaxMemAllocSize());
    if (result == fusionstate::kVolumeTooLarge)
        levels_ = 0;
    if (result == fusionstate::kRead)
        ApplyState(state);
    return result;
}
