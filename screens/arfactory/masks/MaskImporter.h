#pragma once

#include "imageprocessing/vimage/IImageContainer.h"
#include "screens/arfactory/masks/MaskImportSettings.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// Turns the images an operator painted transparency into back into one
// mask per session frame: the alpha of each image, turned and flipped back
// and placed where the export cropped it out of the unprocessed frame,
// checked, bounded and written as PNG images into a container on the
// output stream. One import per Start; everything is read one image at a
// time, so the masks are never held all at once.
class MaskImporter
{
public:
    struct Result
    {
        enum Type : int
        {
            kSuccess = 0,
            kCountMismatch = 1,    // images and frames differ in number
            kShiftFailed = 2,      // the shifted mask array cannot be made
            kImageUnreadable = 3,  // an image, or its mapped mask, cannot be had
            kFrameUnreadable = 4,  // a frame of the session cannot be read
            kWrongSize = 5,        // an image or a mapped mask of another size
            kEmptyMask = 6,        // a mapped mask keeps nothing
            kBoundaryRefused = 7,  // the bounding box refused a mapped mask
            kEmptyBoundary = 8,    // all masks together keep nothing
            kWriteFailed = 9,      // a mask cannot be written
            kNotPrepared = 10,
        };
        static constexpr size_t kNoIndex = std::numeric_limits<size_t>::max();

        std::shared_ptr<vimage::IImageContainer> container; // type 0 only
        int type = kNotPrepared;
        size_t index = kNoIndex;
        std::array<int32_t, 4> boundary{{0, 0, 0, 0}}; // x, y, width, height in frame pixels
    };
    using ProgressFunction = std::function<void(double)>;
    using ResultFunction = std::function<void(const Result&)>;

    // Made by CreateMaskImporter only.
    MaskImporter(std::shared_ptr<vimage::IImageArray> images, const MaskImporterParams& params);
    // Waits for a running import.
    ~MaskImporter();
    MaskImporter(const MaskImporter&) = delete;
    MaskImporter& operator=(const MaskImporter&) = delete;

    // Waits for a previous run, then imports on a new worker thread, which
    // calls both functions (either may be empty). Neither may start or
    // destroy this importer.
    void Start(ProgressFunction progress, ResultFunction done);
    // The same on the caller's thread.
    Result Run(const ProgressFunction& progress);

    // Whether the settings can be used; fills the importer's copy.
    bool AcceptSettings(const MaskImportSettings& settings);

private:
    Result Import(const ProgressFunction& progress);
    // Maps and bounds the masks; gives the array the second pass writes.
    Result AlignPass(const ProgressFunction& progress, std::shared_ptr<vimage::IImageArray>& aligned);
    Result WritePass(const ProgressFunction& progress, const std::shared_ptr<vimage::IImageArray>& aligned,
                     Result done);
    // Why mask i of the imported images cannot be had.
    int MissingImageType(size_t index) const;

    std::shared_ptr<vimage::IImageArray> m_images;
    std::shared_ptr<vimage::IImageArray> m_frames;
    std::shared_ptr<vstreams::IStream> m_output;
    int32_t m_frameWidth = 0;
    int32_t m_frameHeight = 0;
    double m_cropX = 0.0;
    double m_cropY = 0.0;
    double m_cropWidth = 1.0;
    double m_cropHeight = 1.0;
    vexaprocess::ProcessingProfile m_pipeline;
    nlohmann::json m_profile;
    bool m_profileParsed = false;
    double m_alignShare = 0.5;
    double m_writeShare = 0.5;
    std::thread m_worker; // last: joined before the rest goes
};

// The size every imported image must have: the crop's, its sides swapped
// when the profile's "transform" turns by an odd number of quarter turns.
// False when the settings are refused.
bool ExpectedImportSize(const MaskImportSettings& settings, int& width, int& height);

// Empty when a precondition fails: no or no images, no or no frames, an
// output that is not open, or refused settings (a crop that is empty or
// leaves the frame, a profile that is not JSON).
std::unique_ptr<MaskImporter> CreateMaskImporter(std::shared_ptr<vimage::IImageArray> images,
                                                 std::shared_ptr<vimage::IImageArray> frames,
                                                 std::shared_ptr<vstreams::IStream> output,
                                                 const MaskImportSettings& settings);
// From files in frame order (UTF-8 paths).
std::unique_ptr<MaskImporter> CreateMaskImporter(const std::vector<std::string>& files,
                                                 std::shared_ptr<vimage::IImageArray> frames,
                                                 std::shared_ptr<vstreams::IStream> output,
                                                 const MaskImportSettings& settings);
// From the PNG entries of a ZIP archive, in name order.
std::unique_ptr<MaskImporter> CreateMaskImporter(const std::string& zipPath,
                                                 std::shared_ptr<vimage::IImageArray> frames,
                                                 std::shared_ptr<vstreams::IStream> output,
                                                 const MaskImportSettings& settings);
// From the given entry positions of a ZIP archive, in frame order.
std::unique_ptr<MaskImporter> CreateMaskImporter(const std::string& zipPath, const std::vector<size_t>& entries,
                                                 std::shared_ptr<vimage::IImageArray> frames,
                                                 std::shared_ptr<vstreams::IStream> output,
                                                 const MaskImportSettings& settings);
