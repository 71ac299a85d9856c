#pragma once

#include "Module/Cloud/Common/Model3DView/Packing.h"
#include "imageprocessing/vimage/IImageArray.h"
#include "imageprocessing/vimage/IImageAction.h"
#include "imageprocessing/vimagecodecs/IImageEncoder.h"
#include "Sources/Utils/Indexers/IIndexer.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace VexaImgProc {
class ImgProcLib;
}

namespace cloud {
namespace model3dview {

enum PreparingCode : int
{
    PreparingOk = 0,
    PreparingInvalidInputs = 1,
    PreviewGeneratorFailed = 2,
    PreparingFailed = 3,
};

struct PreparerInput
{
    std::shared_ptr<vstreams::ITempFolder> tempFolder;
    std::shared_ptr<VexaImgProc::ImgProcLib> engine;
    std::shared_ptr<vimage::IImageEncoder> encoder;
    std::shared_ptr<vimage::IImageArray> sourceImages;
    vutil::IndexerPtr frameOrder;
    std::vector<double> levelScales;
    std::array<double, 2> arCropOrigin{{0.0, 0.0}};
    std::array<double, 2> arCropSize{{1.0, 1.0}};
    std::function<void(double)> progress;
    std::shared_ptr<vimage::IImageArray> maskSet;
    std::array<uint8_t, 4> backgroundColor{{0, 0, 0, 255}};
    // Applied to the colour levels after the resize; may be empty.
    std::shared_ptr<vimage::IImageAction> colorFilterAction;
};

// Turns one resolution level of a task into a lazily processed image array.
class DataPreparerBase
{
public:
    virtual ~DataPreparerBase() = default;
    // Empty when the index is not below the number of level scales.
    virtual std::shared_ptr<vimage::IImageArray> PrepareLevel(const PreparerInput& input, uint64_t level) = 0;

    // Encodes every level of the preparer into one data bank; empty on failure.
    static std::shared_ptr<vpack::ICompressedDataBank> Prepare(const std::shared_ptr<DataPreparerBase>& preparer,
                                                               const PreparerInput& input);
};

class WebColorDataPreparer : public DataPreparerBase
{
public:
    std::shared_ptr<vimage::IImageArray> PrepareLevel(const PreparerInput& input, uint64_t level) override;
};

class ARColorDataPreparer : public DataPreparerBase
{
public:
    std::shared_ptr<vimage::IImageArray> PrepareLevel(const PreparerInput& input, uint64_t level) override;
};

class ARMaskDataPreparer : public DataPreparerBase
{
public:
    std::shared_ptr<vimage::IImageArray> PrepareLevel(const PreparerInput& input, uint64_t level) override;
};

struct PreparerTask
{
    std::shared_ptr<DataPreparerBase> preparer;
    PreparerInput input;
    UploadFileDescription description;
};

struct JpegOptions
{
    int quality = 100;
    bool optimize = false;
    bool progressive = false;
};

struct PreparingInput
{
    std::function<void(double)> progress;
    std::shared_ptr<vstreams::ITempFolder> tempFolder;
    std::shared_ptr<VexaImgProc::ImgProcLib> engine;
    std::shared_ptr<vimage::IImageArray> sourceImages;
    std::shared_ptr<vimage::IImageArray> arMaskImages; // present only with AR masks
    vutil::IndexerPtr frameOrder;
    int levelLimit = 0;
    int imageWidth = 0;
    int imageHeight = 0;
    std::array<int, 4> arBoundary{{0, 0, 0, 0}}; // x, y, width, height
    JpegOptions uploadJpeg;
    LevelBoundsSettings levelBounds;
    bool useMasks = false;
    std::shared_ptr<vimage::IImageArray> maskSet;
    std::array<uint8_t, 4> backgroundColor{{0, 0, 0, 255}};
    int previewSize = -1;
    JpegOptions previewJpeg;
    // The colour levels and the preview go through it; when empty, one is
    // made from the engine's current colour settings.
    std::shared_ptr<vimage::IImageAction> colorFilterAction;
};

struct PreparingResult
{
    int code = PreparingOk;
    std::vector<PreparedData> preparedData;
    std::shared_ptr<PreviewFileProvider> previewProvider;
    int previewWidth = 0;
    int previewHeight = 0;
};

} // namespace model3dview
} // namespace cloud
