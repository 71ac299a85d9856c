/*
 * Checks the import settings, then turns operator images into frame-sized masks in two passes over
 * a chain of lazy arrays: alpha plane, turn, placement on the frame and, if the profile has one, a
 * shift. AcceptSettings has to succeed before Import gets past kNotPrepared; the
 * CreateMaskImporter overloads see to that through Make. AlignPass builds the chain, checks every
 * image and finds the common bounding box; WritePass pulls the masks through the chain again,
 * compares them with the session frames and hands them to the container builder. The first failure
 * ends the import.
 */
#include "screens/arfactory/masks/MaskImporter.h"

#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimage/ImageActionArray.h"
#include "imageprocessing/vimagecodecs/CvCodecs.h"
#include "imageprocessing/vimagecontainer/ImageContainer.h"
#include "imageprocessing/vimagecvarrays/CvMaskBoundary.h"
#include "imageprocessing/vimagecvarrays/CvShiftingImageArray.h"
#include "screens/arfactory/masks/ImportedImages.h"
#include "screens/arfactory/masks/MaskArray.h"
#include "Sources/Utils/Indexers/Indexers.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>

namespace {

using json = nlohmann::json;
using Result = MaskImporter::Result;

// A fraction times a side, truncated toward zero; false when the value
// cannot be a 32-bit pixel position.
bool ToPixels(double value, int32_t& pixels)
{
    // Converting NaN or an out-of-range double to int32_t is undefined in C++, so the range is
    // tested first. In range, 479.75 becomes 479 and -0.5 becomes 0.
    if (!std::isfinite(value) || value <= -2147483648.0 || value >= 2147483648.0)
        return false;
    pixels = static_cast<int32_t>(value);
    return true;
}

// The profile's "transform" object, null when it has none.
const json* TransformOf(const json& profile)
{
    if (!profile.is_object())
        return nullptr;
    const auto found = profile.find("transform");
    if (found == profile.end() || !found->is_object())
        return nullptr;
    // Points into the caller's profile, so it is valid only while that object lives unchanged.
    return &*found;
}

// Whole degrees, truncated: 90.7 gives 90. A missing, non-numeric or out-of-range rotation counts
// as 0, not as an error.
int RotationOf(const json& profile)
{
    const json* transform = TransformOf(profile);
    if (!transform)
        return 0;
    const auto found = transform->find("rotation");
    if (found == transform->end() || !found->is_number())
        return 0;
    int32_t turn = 0;
    return ToPixels(found->get<double>(), turn) ? turn : 0;
}

// The "shift" of the transform, {0, 0} without one.
bool ShiftOf(const json& profile, double shift[2])
{
    shift[0] = shift[1] = 0.0;
    const json* transform = TransformOf(profile);
    if (!transform)
        return false;
    const auto found = transform->find("shift");
    if (found == transform->end() || !found->is_object())
        return false;
    // A missing or non-numeric axis counts as 0, so {"x": 0.1} gives {0.1, 0}.
    const auto read = [&](const char* key) {
        const auto value = found->find(key);
        return value != found->end() && value->is_number() ? value->get<double>() : 0.0;
    };
    shift[0] = read("x");
    shift[1] = read("y");
    // A shift of zero on both axes answers false, which spares AlignPass the shifting array.
    return shift[0] != 0.0 || shift[1] != 0.0;
}

json ParseProfile(const std::string& text, bool& parsed)
{
    // With exceptions turned off, malformed text yields a discarded value, which is what parsed
    // reports. Valid JSON that is not an object still counts as parsed; it simply has no
    // transform.
    json profile = json::parse(text, nullptr, false);
    parsed = !profile.is_discarded();
    return profile;
}

// Each turned mask put where the export's crop took it from, on a
// frame-sized canvas that keeps nothing elsewhere.
class PlacedMaskArray : public vimage::IImageArray
{
public:
    PlacedMaskArray(std::shared_ptr<vimage::IImageArray> source, int width, int height, MaskCropPixels crop)
        : m_source(std::move(source))
        , m_width(width)
        , m_height(height)
        , m_crop(crop)
    {
    }

    size_t Count() override { return m_source->Count(); }

    std::shared_ptr<vimage::IImage> GetImage(size_t index) override
    {
        const auto turned = m_source->GetImage(index);
        if (!turned || turned->Format() == vimage::PixelFormat::None)
            return nullptr;
        try {
            const cv::Mat pixels = vimage::opencv::ToMat(turned.get());
            if (pixels.empty())
                return nullptr;
            // The canvas takes the mask's own type because area is only a view into it: with
            // matching size and type, copyTo and resize write through to the canvas, while a
            // mismatch would make them allocate a new buffer and leave the canvas black.
            cv::Mat canvas = cv::Mat::zeros(m_height, m_width, pixels.type());
            cv::Mat area = canvas(cv::Rect(m_crop.x, m_crop.y, m_crop.width, m_crop.height));
            // A mask that does not have the crop's size after turning is fitted to it.
            // Nearest-neighbour sampling repeats existing alpha values instead of blending new
            // ones along the edges.
            if (pixels.cols == m_crop.width && pixels.rows == m_crop.height)
                pixels.copyTo(area);
            else
                cv::resize(pixels, area, area.size(), 0, 0, cv::INTER_NEAREST);
            return vimage::opencv::MakeImage(canvas);
        } catch (const cv::Exception&) {
            return nullptr;
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }

private:
    std::shared_ptr<vimage::IImageArray> m_source;
    int m_width;
    int m_height;
    MaskCropPixels m_crop;
};

// Starts from a fresh Result, so a failure carries no container and a zero boundary, even when
// AlignPass had already found one.
Result Failure(int type, size_t index = Result::kNoIndex)
{
    Result result;
    result.type = type;
    result.index = index;
    return result;
}

void Report(const MaskImporter::ProgressFunction& progress, double value)
{
    if (progress)
        progress(value);
}

// Common end of the four CreateMaskImporter overloads. It accepts a null images array, so they can
// pass on the result of the array factories untested.
std::unique_ptr<MaskImporter> Make(std::shared_ptr<vimage::IImageArray> images,
                                   std::shared_ptr<vimage::IImageArray> frames,
                                   std::shared_ptr<vstreams::IStream> output, const MaskImportSettings& settings)
{
    if (!images || images->Count() == 0 || !frames || frames->Count() == 0 || !output || !output->IsOpen())
        return nullptr;
    // The settings member stays at its defaults: the constructor takes only frames and output from
    // here, and the settings go in through AcceptSettings, which can refuse them.
    MaskImporterParams params;
    params.frames = std::move(frames);
    params.output = std::move(output);
    auto importer = std::make_unique<MaskImporter>(std::move(images), params);
    if (!importer->AcceptSettings(settings))
        return nullptr;
    return importer;
}

} // namespace

// For a 1920 x 1080 frame with crop 0.25, 0.25, 0.5, 0.5: x = 1919 * 0.25 = 479, y = 1079 * 0.25 =
// 269, and the size is 960 x 540. The last column, 479 + 960 - 1 = 1438, lies inside 1920, and the
// last row, 808, inside 1080. On false, crop may be partly filled and must not be used.
bool ComputeMaskCrop(const MaskImportSettings& settings, MaskCropPixels& crop)
{
    const double width = settings.frameWidth;
    const double height = settings.frameHeight;
    if (!ToPixels((width - 1) * settings.cropX, crop.x) || !ToPixels((height - 1) * settings.cropY, crop.y)
        || !ToPixels(width * settings.cropWidth, crop.width) || !ToPixels(height * settings.cropHeight, crop.height))
        return false;
    // 64-bit sums: a crop near the int32 limit must not wrap into the frame.
    return int64_t(crop.width) * crop.height != 0 && crop.width > 0 && crop.height > 0 && crop.x >= 0 && crop.y >= 0
           && int64_t(crop.x) + crop.width - 1 < settings.frameWidth
           && int64_t(crop.y) + crop.height - 1 < settings.frameHeight;
}

bool ExpectedImportSize(const MaskImportSettings& settings, int& width, int& height)
{
    MaskCropPixels crop;
    bool parsed = false;
    const json profile = ParseProfile(settings.pipeline.profile, parsed);
    if (!ComputeMaskCrop(settings, crop) || !parsed)
        return false;
    width = crop.width;
    height = crop.height;
    // A 960 x 540 crop turned by 90 is expected as 540 x 960, while 180 / 90 = 2 keeps the sides.
    // The test is != 0 because -90 gives -1 % 2 = -1 in C++. Division truncates, so 45 counts as
    // no quarter turn.
    if ((RotationOf(profile) / 90) % 2 != 0)
        std::swap(width, height);
    return true;
}

MaskImporter::MaskImporter(std::shared_ptr<vimage::IImageArray> images, const MaskImporterParams& params)
    : m_images(std::move(images))
    , m_frames(params.frames)
    , m_output(params.output)
{
}

MaskImporter::~MaskImporter()
{
    // Destroying a joinable std::thread ends the process, and the worker uses this object's
    // members until it returns.
    if (m_worker.joinable())
        m_worker.join();
}

// A refused crop leaves the importer as it was. A refused profile has already replaced the stored
// settings, but m_profileParsed is then false and Import stops with kNotPrepared. The worker reads
// these members without a lock, so call this before Start.
bool MaskImporter::AcceptSettings(const MaskImportSettings& settings)
{
    MaskCropPixels crop;
    if (!ComputeMaskCrop(settings, crop))
        return false;
    m_frameWidth = settings.frameWidth;
    m_frameHeight = settings.frameHeight;
    m_cropX = settings.cropX;
    m_cropY = settings.cropY;
    m_cropWidth = settings.cropWidth;
    m_cropHeight = settings.cropHeight;
    m_pipeline = settings.pipeline;
    m_profile = ParseProfile(m_pipeline.profile, m_profileParsed);
    return m_profileParsed;
}

void MaskImporter::Start(ProgressFunction progress, ResultFunction done)
{
    // Assigning to a std::thread that is still joinable would terminate the process; the wait also
    // keeps two imports from writing to one output.
    if (m_worker.joinable())
        m_worker.join();
    m_worker = std::thread([this, progress = std::move(progress), done = std::move(done)] {
        const Result result = Import(progress);
        // The result lives only until this call returns; a receiver that needs it later must copy
        // it.
        if (done)
            done(result);
    });
}

MaskImporter::Result MaskImporter::Run(const ProgressFunction& progress)
{
    if (m_worker.joinable())
        m_worker.join();
    return Import(progress);
}

MaskImporter::Result MaskImporter::Import(const ProgressFunction& progress)
{
    if (!m_images || !m_frames)
        return Failure(Result::kNotPrepared);
    // From here on one index addresses both an image and its frame, so equal counts are required
    // before either pass runs.
    if (m_images->Count() != m_frames->Count())
        return Failure(Result::kCountMismatch);
    if (!m_profileParsed)
        return Failure(Result::kNotPrepared);
    std::shared_ptr<vimage::IImageArray> aligned;
    Result result = AlignPass(progress, aligned);
    if (result.type != Result::kSuccess)
        return result;
    result = WritePass(progress, aligned, result);
    // WritePass already reports 0.5 + 0.5 = 1.0 after its last mask, before the container is
    // finished. Progress of 1.0 is therefore no sign of success; only the result is.
    if (result.type == Result::kSuccess)
        Report(progress, 1.0);
    return result;
}

int MaskImporter::MissingImageType(size_t index) const
{
    // Only file and ZIP arrays can look at a header again. For any other source the cast gives
    // null and the image is reported as unreadable.
    const auto imported = std::dynamic_pointer_cast<ImportedImageArray>(m_images);
    return imported && imported->DeclaresOtherSize(index) ? Result::kWrongSize : Result::kImageUnreadable;
}

MaskImporter::Result MaskImporter::AlignPass(const ProgressFunction& progress,
                                             std::shared_ptr<vimage::IImageArray>& aligned)
{
    // The size helpers take a settings struct, so one is put together from the copy that
    // AcceptSettings stored.
    MaskImportSettings settings;
    settings.frameWidth = m_frameWidth;
    settings.frameHeight = m_frameHeight;
    settings.cropX = m_cropX;
    settings.cropY = m_cropY;
    settings.cropWidth = m_cropWidth;
    settings.cropHeight = m_cropHeight;
    settings.pipeline = m_pipeline;
    int expectedWidth = 0;
    int expectedHeight = 0;
    MaskCropPixels crop;
    if (!ExpectedImportSize(settings, expectedWidth, expectedHeight) || !ComputeMaskCrop(settings, crop))
        return Failure(Result::kNotPrepared);

    auto masks = std::make_shared<MaskArray>(m_images);
    const size_t count = masks->GetCount();
    // Without a transform, or when no action can be made from it, the masks go on unturned.
    std::shared_ptr<vimage::IImageArray> turned = masks;
    if (const json* transform = TransformOf(m_profile)) {
        auto action = vexaprocess::CreateTransformAction(transform->dump(), {{0, 0, 0, 0}},
                                                         vexaprocess::CropFlipRotate);
        if (action)
            turned = vimage::CreateImageActionArray(masks, action);
    }
    // Tries the first image through the whole turn step before the loop starts, so a failure there
    // is reported against index 0.
    if (!turned->GetImage(0))
        return Failure(MissingImageType(0), 0);
    auto mapped = std::make_shared<PlacedMaskArray>(turned, m_frameWidth, m_frameHeight, crop);

    auto accumulator = vimage::opencv::CreateMaskBoundaryCalculator();
    for (size_t i = 0; i < count; ++i) {
        {
            // The inner scope lets go of this mask before the mapped one is made, which keeps
            // fewer images in memory at a time.
            const auto mask = masks->GetMask(i);
            if (!mask)
                return Failure(MissingImageType(i), i);
            // Compared before turning, hence against the swapped sides. Without this check
            // PlacedMaskArray would quietly stretch an image of the wrong size into the crop.
            if (mask->Width() != expectedWidth || mask->Height() != expectedHeight)
                return Failure(Result::kWrongSize, i);
        }
        if (!accumulator->AddMask(mapped->GetImage(i)))
            return Failure(Result::kBoundaryRefused, i);
        // This pass fills the first half of the progress: after the second of 4 images it reports
        // 2 / 4 * 0.5 = 0.25.
        Report(progress, double(i + 1) / double(count) * m_alignShare);
    }
    const cv::Rect box = accumulator->GetBoundary();
    accumulator.reset();
    if (box.x < 0 || box.y < 0 || box.width < 1 || box.height < 1)
        return Failure(Result::kEmptyBoundary);

    double shift[2];
    // The box above was measured on the masks as placed, without the shift. The shift affects only
    // the array that WritePass reads.
    if (ShiftOf(m_profile, shift)) {
        aligned = vimage::opencv::CreateShiftingImageArray(mapped, vutil::MakeIdentityIndexer(count), shift, 0u);
        if (!aligned)
            return Failure(Result::kShiftFailed);
    } else {
        aligned = mapped;
    }
    Result result;
    result.type = Result::kSuccess;
    result.boundary = {{box.x, box.y, box.width, box.height}};
    return result;
}

// Takes AlignPass's result by value and adds the container to it, so the boundary reaches the
// caller only if every mask is written.
MaskImporter::Result MaskImporter::WritePass(const ProgressFunction& progress,
                                             const std::shared_ptr<vimage::IImageArray>& aligned, Result done)
{
    auto builder = vimage::CreateImageContainerBuilder(vimage::opencv::CreatePngEncoder(1), m_output);
    if (!builder)
        return Failure(Result::kWriteFailed, 0);
    const size_t count = aligned->Count();
    for (size_t i = 0; i < count; ++i) {
        const auto mask = aligned->GetImage(i);
        if (!mask)
            return Failure(Result::kImageUnreadable, i);
        {
            // The frame is read for its size alone and released before the mask is encoded.
            const auto frame = m_frames->GetImage(i);
            if (!frame)
                return Failure(Result::kFrameUnreadable, i);
            if (frame->Width() != mask->Width() || frame->Height() != mask->Height())
                return Failure(Result::kWrongSize, i);
        }
        // AlignPass's box covers all masks together, so a single blank mask among others gets past
        // it. Here each mask is measured by itself, after any shift.
        const cv::Rect box = vimage::opencv::CalculateMaskBoundary(mask);
        if (box.x < 0 || box.y < 0 || box.width < 1 || box.height < 1)
            return Failure(Result::kEmptyMask, i);
        // A failure in this loop returns without calling Finish, so no container is handed out for
        // the masks added so far.
        if (!builder->Add(mask))
            return Failure(Result::kWriteFailed, i);
        Report(progress, m_alignShare + double(i + 1) / double(count) * m_writeShare);
    }
    done.container = builder->Finish();
    // The failure is put on the last mask. With a count of 0, count - 1 would wrap to the largest
    // size_t, which is kNoIndex, hence the guard.
    if (!done.container)
        return Failure(Result::kWriteFailed, count ? count - 1 : 0);
    return done;
}

std::unique_ptr<MaskImporter> CreateMaskImporter(std::shared_ptr<vimage::IImageArray> images,
                                                 std::shared_ptr<vimage::IImageArray> frames,
                                                 std::shared_ptr<vstreams::IStream> output,
                                                 const MaskImportSettings& settings)
{
    return Make(std::move(images), std::move(frames), std::move(output), settings);
}

std::unique_ptr<MaskImporter> CreateMaskImporter(const std::vector<std::string>& files,
                                                 std::shared_ptr<vimage::IImageArray> frames,
                                                 std::shared_ptr<vstreams::IStream> output,
                                                 const MaskImportSettings& settings)
{
    int width = 0;
    int height = 0;
    // The expected size has to be known before the array is made, because the array derives its
    // byte limit and its header check from it.
    if (files.empty() || !ExpectedImportSize(settings, width, height))
        return nullptr;
    return Make(CreateImportedFileArray(files, width, height), std::move(frames), std::move(output), settings);
}

std::unique_ptr<MaskImporter> CreateMaskImporter(const std::string& zipPath,
                                                 std::shared_ptr<vimage::IImageArray> frames,
                                                 std::shared_ptr<vstreams::IStream> output,
                                                 const MaskImportSettings& settings)
{
    int width = 0;
    int height = 0;
    if (zipPath.empty() || !ExpectedImportSize(settings, width, height))
        return nullptr;
    return Make(CreateImportedZipArray(zipPath, width, height), std::move(frames), std::move(output), settings);
}

std::unique_ptr<MaskImporter> CreateMaskImporter(const std::string& zipPath, const std::vector<size_t>& entries,
                                                 std::shared_ptr<vimage::IImageArray> frames,
                                                 std::shared_ptr<vstreams::IStream> output,
                                                 const MaskImportSettings& settings)
{
    int width = 0;
    int height = 0;
    if (zipPath.empty() || entries.empty() || !ExpectedImportSize(settings, width, height))
        return nullptr;
    // Position k of the list becomes the mask of frame k: entries {4, 2} put entry 4 on frame 0
    // and entry 2 on frame 1.
    return Make(CreateImportedZipArray(zipPath, entries, width, height), std::move(frames), std::move(output),
                settings);
}
