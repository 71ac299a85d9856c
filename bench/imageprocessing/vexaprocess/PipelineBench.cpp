// One 24-megapixel photo through resize, crop, quarter turn, a 1920 x 1080
// canvas and a logo: the pipeline beside the same steps written directly
// with OpenCV. The ratio of the two is the pipeline's overhead.

#include "bench/support/BenchCheck.h"
#include "imageprocessing/vexaprocess/ComplexActionArray.h"
#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimage/ImageArrayWrappers.h"
#include "Sources/Utils/Indexers/Indexers.h"

#include <benchmark/benchmark.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// Filled once, on the first call, from a fixed seed, so both benchmarks process the same pixels in
// every run. The pipeline gets a clone, which keeps this copy out of its reach.
const cv::Mat& Photo()
{
    static const cv::Mat photo = [] {
        cv::Mat image(kHeight, kWidth, CV_8UC3);
        cv::RNG(3).fill(image, cv::RNG::UNIFORM, cv::Scalar::all(0), cv::Scalar::all(256));
        return image;
    }();
    return photo;
}

const cv::Mat& Logo()
{
    static const cv::Mat logo = [] {
        cv::Mat image(100, 300, CV_8UC4);
        cv::RNG(5).fill(image, cv::RNG::UNIFORM, cv::Scalar::all(0), cv::Scalar::all(256));
        return image;
    }();
    return logo;
}

// Must describe the same steps and numbers as BM_DirectOpenCV24Mpx; a change to one without the
// other makes the ratio of their times meaningless.
const char* kProfile = R"({"resize":{"enabled":true,"scale":0.5},"filter":{"background":[20,30,40]},)"
                       R"("transform":{"crop":{"x":0.1,"y":0.1,"width":0.8,"height":0.8},"rotation":90},)"
                       R"("output":{"enabled":true,"width":1920,"height":1080,"downscale":true,"upscale":true,)"
                       R"("logo":true}})";

void BM_Pipeline24Mpx(benchmark::State& state)
{
    auto photos = vimage::CreateMemoryImageArray();
    photos->Append(vimage::opencv::MakeImage(Photo().clone()));
    vexaprocess::ProcessingProfile profile;
    profile.profile = kProfile;
    profile.logoImage = vimage::opencv::MakeImage(Logo().clone());
    // Built once before the loop, so parsing or set-up done here is not timed; the loop measures
    // GetImage alone.
    const auto array = vexaprocess::CreateComplexActionArray(photos, vutil::MakeIdentityIndexer(1), profile);
    if (!array) {
        benchcheck::FailCheck(state, "no pipeline");
        return;
    }
    for (auto _ : state) {
        auto image = array->GetImage(0);
        benchmark::DoNotOptimize(image.get());
    }
}
BENCHMARK(BM_Pipeline24Mpx)->Unit(benchmark::kMillisecond);

// The same steps by hand: area resize, crop, counter-clockwise turn, fit
// and centre on the canvas, logo blended by its alpha.
void BM_DirectOpenCV24Mpx(benchmark::State& state)
{
    const cv::Mat& photo = Photo();
    const cv::Mat& logo = Logo();
    for (auto _ : state) {
        cv::Mat half;
        cv::resize(photo, half, cv::Size(kWidth / 2, kHeight / 2), 0, 0, cv::INTER_AREA);
        // The offsets come from the size less one, the extent from the full size, and both are cut
        // to whole pixels: for 3000 x 2000 the offset is (299, 199) and the crop 2400 x 1600.
        const cv::Rect crop(int((half.cols - 1) * 0.1), int((half.rows - 1) * 0.1), int(half.cols * 0.8),
                            int(half.rows * 0.8));
        cv::Mat turned;
        cv::rotate(half(crop), turned, cv::ROTATE_90_COUNTERCLOCKWISE);
        // The profile's background 20, 30, 40 in reverse order, as OpenCV stores blue first.
        cv::Mat canvas(1080, 1920, CV_8UC3, cv::Scalar(40, 30, 20));
        // The smaller ratio lets the whole picture fit: the turned crop is 1600 x 2400, so
        // min(1.2, 0.45) gives 720 x 1080, placed at x = 600, y = 0.
        const double fit = std::min(1920.0 / turned.cols, 1080.0 / turned.rows);
        const cv::Size fitted(int(turned.cols * fit), int(turned.rows * fit));
        cv::Mat scaled;
        cv::resize(turned, scaled, fitted, 0, 0, cv::INTER_AREA);
        // The region has exactly the size of the scaled picture, so copyTo writes into the canvas;
        // with another size it would allocate a new matrix and leave the canvas as it was.
        scaled.copyTo(canvas(cv::Rect((1920 - fitted.width) / 2, (1080 - fitted.height) / 2, fitted.width,
                                      fitted.height)));
        cv::Mat logoScaled;
        cv::resize(logo, logoScaled, cv::Size(640, 213), 0, 0, cv::INTER_AREA);
        // A view into the canvas, not a copy, so the blend below changes the canvas itself. Its
        // top row is 1080 - 38 - 213 = 829.
        cv::Mat target = canvas(cv::Rect(38, 1080 - 38 - 213, 640, 213));
        for (int y = 0; y < target.rows; ++y)
            for (int x = 0; x < target.cols; ++x) {
                const cv::Vec4b l = logoScaled.at<cv::Vec4b>(y, x);
                cv::Vec3b& p = target.at<cv::Vec3b>(y, x);
                // Alpha 255 gives the logo's colour and 0 keeps the canvas. For logo 200, alpha
                // 128 and canvas 40 the result is (25600 + 5080) / 255 = 120.
                for (int c = 0; c < 3; ++c)
                    p[c] = uchar((l[c] * l[3] + p[c] * (255 - l[3])) / 255);
            }
        benchmark::DoNotOptimize(canvas.data);
    }
}
BENCHMARK(BM_DirectOpenCV24Mpx)->Unit(benchmark::kMillisecond);

} // namespace
