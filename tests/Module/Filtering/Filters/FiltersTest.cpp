/*
 * Runs the colour and sharpen filters on an OpenCL device and compares the bytes they give with a
 * CPU reference and with OpenCV, next to checks of parameter parsing and buffer reuse. Random host
 * pixels are uploaded into pooled buffers, filtered, downloaded and compared with the row padding
 * left out. The device tests take program, pool and token from the fixture, and a filter accepts
 * an image only if it carries that same token. SetParameters has to succeed before Apply or
 * ApplyToPixel can give a result.
 */
#include "Module/Filtering/Filters/ColorTables.h"
#include "Module/Filtering/Filters/FilterReference.h"
#include "Module/Filtering/Filters/Filters.h"
#include "tests/Module/Filtering/Filters/GpuFilterFixture.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <random>

using namespace orbq::filters;

namespace {

// A failed upload is recorded with EXPECT, since the fatal ASSERT macros need a function that
// returns void; the image is returned either way.
std::shared_ptr<OpenCLFilterImageImp> Uploaded(const std::shared_ptr<GPUBufferPool>& pool,
                                               const std::shared_ptr<ContextToken>& token, HostPixels& host)
{
    const FilterImageDesc desc = host.GetDescription();
    auto image = std::make_shared<OpenCLFilterImageImp>(token, desc, pool->Request(host.GetDataSize()));
    EXPECT_TRUE(image->Upload(&host));
    return image;
}

// The same seed gives the same bytes on each run, so a failure can be repeated. The padding at the
// end of the rows is filled with random bytes too.
HostPixels RandomPixels(const FilterImageDesc& desc, unsigned seed)
{
    HostPixels host(desc);
    std::mt19937 random(seed);
    for (auto& b : host.Bytes())
        b = static_cast<unsigned char>(random());
    return host;
}

// The pixel bytes of two images of one description are equal.
void ExpectSamePixels(const FilterImageDesc& desc, const std::vector<unsigned char>& a,
                      const std::vector<unsigned char>& b, const std::string& what)
{
    // Both loops stop at five mismatches, so a wholly wrong image does not flood the log.
    int mismatches = 0;
    for (int y = 0; y < desc.height && mismatches < 5; ++y)
        for (int i = 0; i < desc.width * desc.channels && mismatches < 5; ++i) {
            // Rows start a stride apart, but only width * channels bytes of each are compared.
            // With {37, 19, 128, 3} that is 111 of 128 bytes, and the 17 padding bytes may differ.
            const size_t at = size_t(y) * desc.stride + i;
            if (a[at] != b[at]) {
                ++mismatches;
                ADD_FAILURE() << what << ": byte " << i << " of row " << y << ": " << int(a[at]) << " vs "
                              << int(b[at]);
            }
        }
}

// The texts switch the skippable groups off in different combinations, but never all three at
// once, because SetParameters refuses that. The chained test picks entry 1 by its index, so a new
// order here changes what that test covers.
const char* const kColourTexts[] = {
    R"({})",
    R"({"temperature": 0.2, "tint": -0.1, "saturation": 0.6, "vibrance": -0.4, "brightness": 0.05,
        "contrast": 0.3, "whitePoint": [0.95, 0.9, 1], "blackPoint": [0.02, 0, 0.05],
        "curves": [[0, 0.05], [0.5, 0.6], [1, 0.95]],
        "levels": {"green": {"gamma": 1.4, "input": {"black": 10, "white": 240}, "output": {"black": 5, "white": 250}}}})",
    R"({"saturation": -1, "vibrance": 1, "skipBalance": true})",
    R"({"saturation": 1, "vibrance": -1, "temperature": -0.3, "skipLevelsCurves": true})",
    R"({"skipRest": true, "temperature": 0.4, "curves": [[0, 0.2], [1, 0.8]]})",
    R"({"skipRest": true, "skipLevelsCurves": true, "tint": 0.3})",
};

} // namespace

TEST(FilterLaunch, RangesRoundUpToWholeGroups)
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    // 1000 / 16 is 62.5, so 63 groups are needed: 63 * 16 = 1008. A height of 3 still takes one
    // whole group of 16.
    OpenCLFilterBase::GlobalRange(1000, 3, {16, 16}, x, y);
    EXPECT_EQ(x, 1008);
    EXPECT_EQ(y, 16);
    OpenCLFilterBase::GlobalRange(1000, 3, {64, 64}, x, y);
    EXPECT_EQ(x, 1024);
    EXPECT_EQ(y, 64);
    OpenCLFilterBase::GlobalRange(1, 1, {1, 1}, x, y);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 1);
}

TEST(SharpenFilter, AmountsAndKernel)
{
    // Building parameter data and naming the kernel need no device, so this filter has an empty
    // program and no token or pool, and the test runs without the fixture.
    OpenCLSharpenFilter filter({}, nullptr, nullptr);
    struct Case
    {
        const char* text;
        // The amount is the sharpness times 100, held within 0 to 100; a missing value counts as
        // 0. The case 0.125 gives 12.5 and expects 13, which pins halves to round up and not to
        // the even neighbour.
        std::int32_t amount;
    } cases[] = {{R"({"sharpness": 0.5})", 50}, {R"({"sharpness": 1.7})", 100},
                 {R"({"sharpness": -0.2})", 0}, {R"({"other": 3})", 0}, {R"({"sharpness": 0.125})", 13}};
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> data = filter.MakeParameterData(c.text);
        ASSERT_EQ(data.size(), 4u) << c.text;
        std::int32_t amount = 0;
        // The data is a plain byte vector, so the integer is copied out instead of being read
        // through a cast pointer.
        std::memcpy(&amount, data.data(), 4);
        EXPECT_EQ(amount, c.amount) << c.text;
    }
    // Empty data is how a text that cannot be parsed is reported, while the kernel name does not
    // depend on the text at all.
    EXPECT_TRUE(filter.MakeParameterData("not json").empty());
    EXPECT_EQ(filter.GetKernelName("not json"), "ApplySharpness");
}

TEST_F(GpuFilters, ApplyRefusesWhatItCannotFilter)
{
    OpenCLSharpenFilter filter(program, token, pool);
    HostPixels host = RandomPixels({4, 4, 12, 3}, 1);
    auto image = Uploaded(pool, token, host);
    EXPECT_FALSE(filter.Apply(image.get())); // no parameters yet
    EXPECT_FALSE(filter.SetParameters("not json"));
    EXPECT_FALSE(filter.Apply(image.get()));
    // A recognisable value shows that a refused call leaves the output untouched instead of
    // zeroing it.
    std::uint32_t out = 0xDEADBEEF;
    EXPECT_FALSE(filter.ApplyToPixel(1, out));
    EXPECT_EQ(out, 0xDEADBEEFu);

    ASSERT_TRUE(filter.SetParameters(R"({"sharpness": 0.3})"));
    EXPECT_TRUE(filter.Apply(image.get()));
    EXPECT_FALSE(filter.Apply(nullptr));
    // In turn: two channels, a width of zero, and a stride of 11 where a row of four three-byte
    // pixels needs 12.
    const FilterImageDesc bad[] = {{4, 4, 12, 2}, {0, 4, 12, 3}, {4, 4, 11, 3}};
    for (const FilterImageDesc& desc : bad) {
        // The buffer is real and has the 48 bytes of a valid 4x4 image, so the refusal must come
        // from the description.
        OpenCLFilterImageImp wrong(token, desc, pool->Request(48));
        EXPECT_FALSE(filter.Apply(&wrong));
    }
    // Description and buffer size are those of the image accepted above; only the token object is
    // another one. Tokens are told apart by identity, so a fresh one is enough for a refusal.
    const OpenCLFilterImageImp foreign(std::make_shared<ContextToken>(), host.GetDescription(), pool->Request(48));
    EXPECT_FALSE(filter.Apply(&foreign));
    EXPECT_EQ(filter.GetToken(), token);
}

TEST_F(GpuFilters, ParameterBuffersAreKeptRewrittenOrSwapped)
{
    OpenCLSharpenFilter sharpen(program, token, pool);
    ASSERT_TRUE(sharpen.SetParameters(R"({"sharpness": 0.1})"));
    // The raw memory handle is compared, not the wrapper, to prove that a second text with data of
    // the same size is written into the same device memory.
    const cl_mem first = sharpen.ParameterBuffer()->GetBuffer()();
    ASSERT_TRUE(sharpen.SetParameters(R"({"sharpness": 0.9})"));
    EXPECT_EQ(sharpen.ParameterBuffer()->GetBuffer()(), first);
    std::int32_t amount = 0;
    ASSERT_TRUE(sharpen.ParameterBuffer()->Read(&amount, 4));
    EXPECT_EQ(amount, 90);
    ASSERT_TRUE(sharpen.SetParameters("{}"));

    OpenCLColorFilter colour(program, token, pool);
    ASSERT_TRUE(colour.SetParameters("{}"));
    EXPECT_EQ(colour.KernelName(), "ApplyLutSVLut");
    // The full set takes 8 bytes more than the 1536 left when skipRest is set. A buffer takes only
    // writes of exactly its own size, so the change between the two needs another buffer.
    EXPECT_EQ(colour.ParameterBuffer()->Size(), 1544u);
    ASSERT_TRUE(colour.SetParameters(R"({"skipRest": true})"));
    EXPECT_EQ(colour.ParameterBuffer()->Size(), 1536u);
    // A type error is caught and leaves the buffer as it was.
    const auto kept = colour.ParameterBuffer();
    EXPECT_FALSE(colour.SetParameters(R"({"skipBalance": 1})"));
    EXPECT_FALSE(colour.SetParameters(R"({"levels": {"rgb": {"gamma": 1}}})"));
    EXPECT_EQ(colour.ParameterBuffer(), kept);
    // A bad curve or all groups skipped leaves no parameters.
    EXPECT_FALSE(colour.SetParameters(R"({"curves": [[0, 0], [1]]})"));
    EXPECT_FALSE(colour.ParameterBuffer());
    // Good parameters are set again first, so that the empty buffer afterwards is the work of the
    // refused text and not left over from the bad curve.
    ASSERT_TRUE(colour.SetParameters("{}"));
    EXPECT_FALSE(colour.SetParameters(R"({"skipBalance": true, "skipRest": true, "skipLevelsCurves": true})"));
    EXPECT_FALSE(colour.ParameterBuffer());
    std::uint32_t out = 0;
    EXPECT_FALSE(colour.ApplyToPixel(0, out));
}

TEST_F(GpuFilters, KernelsEqualTheCpuReference)
{
    // Fields are width, height, stride and channels. The sizes cover a single pixel, widths that
    // are no multiple of a work group, odd dimensions and padded rows, such as 37 * 4 = 148 bytes
    // in a stride of 160.
    const FilterImageDesc descs[] = {{1, 1, 3, 3},     {1, 1, 4, 4},       {1000, 3, 3000, 3}, {1000, 3, 4000, 4},
                                     {1001, 757, 3003, 3}, {1001, 757, 4004, 4}, {37, 19, 128, 3}, {37, 19, 160, 4}};
    std::vector<std::pair<std::string, std::string>> runs; // filter kind, text
    for (const char* text : kColourTexts)
        runs.emplace_back("color", text);
    for (const char* text : {R"({"sharpness": 0.35})", R"({"sharpness": 1})", R"({"sharpness": 0})"})
        runs.emplace_back("sharpen", text);

    unsigned seed = 7;
    for (const FilterImageDesc& desc : descs) {
        HostPixels host = RandomPixels(desc, ++seed);
        // One upload serves all runs of this size. The reference reads the host copy each time, so
        // a filter that wrote into its input would make the later runs fail.
        auto image = Uploaded(pool, token, host);
        for (const auto& [kind, text] : runs) {
            std::shared_ptr<OpenCLFilterBase> filter;
            if (kind == "color")
                filter = std::make_shared<OpenCLColorFilter>(program, token, pool);
            else
                filter = std::make_shared<OpenCLSharpenFilter>(program, token, pool);
            ASSERT_TRUE(filter->SetParameters(text)) << text;
            const auto result = filter->Apply(image.get());
            ASSERT_TRUE(result) << text;
            EXPECT_EQ(result->GetToken(), token);
            HostPixels gpu(desc);
            ASSERT_TRUE(result->Download(&gpu));

            HostPixels cpu(desc);
            // The reference gets the kernel name and the parameter bytes from the filter itself.
            // This compares the pixel work alone; an error in reading the text would reach both
            // sides and not show here.
            ASSERT_TRUE(ReferenceApply(filter->KernelName(), desc, host.Bytes().data(), filter->MakeParameterData(text),
                                       cpu.Bytes().data()));
            ExpectSamePixels(desc, gpu.Bytes(), cpu.Bytes(),
                             filter->KernelName() + " " + std::to_string(desc.width) + "x" + std::to_string(desc.height)
                                 + "x" + std::to_string(desc.channels) + " " + text);
            if (desc.channels == 4)
                for (int y = 0; y < desc.height; ++y)
                    for (int x = 0; x < desc.width; ++x) {
                        const size_t alpha = size_t(y) * desc.stride + x * 4 + 3;
                        // Alpha is checked against the source, not the reference, so a mistake
                        // shared by kernel and reference is still found.
                        ASSERT_EQ(gpu.Bytes()[alpha], host.Bytes()[alpha]);
                    }
        }
    }
}

TEST_F(GpuFilters, ApplyToPixelEqualsTheOnePixelReference)
{
    OpenCLColorFilter colour(program, token, pool);
    OpenCLSharpenFilter sharpen(program, token, pool);
    const std::uint32_t pixels[] = {0x00000000u, 0xFFFFFFFFu, 0x80402010u, 0x12C8F03Cu};
    for (const char* text : kColourTexts) {
        ASSERT_TRUE(colour.SetParameters(text));
        for (std::uint32_t in : pixels) {
            std::uint32_t out = 0;
            ASSERT_TRUE(colour.ApplyToPixel(in, out));
            std::uint32_t expected = 0;
            // The integer's four bytes are read in memory order as a 1x1 image with four channels
            // and a stride of 4.
            ASSERT_TRUE(ReferenceApply(colour.KernelName(), {1, 1, 4, 4}, reinterpret_cast<std::uint8_t*>(&in),
                                       colour.MakeParameterData(text), reinterpret_cast<std::uint8_t*>(&expected)));
            EXPECT_EQ(out, expected) << text << " " << std::hex << in;
        }
    }
    // A lone pixel is its own neighbourhood: sharpening leaves it.
    ASSERT_TRUE(sharpen.SetParameters(R"({"sharpness": 1})"));
    std::uint32_t out = 0;
    // At full strength the centre weighs 9 and each of the eight neighbours -1. All of them are
    // the pixel itself, so a byte of 64 gives 9 * 64 - 8 * 64 = 64.
    ASSERT_TRUE(sharpen.ApplyToPixel(0x80402010u, out));
    EXPECT_EQ(out, 0x80402010u);
}

TEST_F(GpuFilters, TablesMatchOpenCVsLookUp)
{
    // The stride is 5 bytes longer than the 999 of a row, so the rows are padded and start at odd
    // offsets.
    const FilterImageDesc desc{333, 211, 333 * 3 + 5, 3};
    HostPixels host = RandomPixels(desc, 99);
    auto image = Uploaded(pool, token, host);
    // The matrix only borrows the host bytes, so host must outlive it; passing the stride makes
    // OpenCV step over the padding.
    const cv::Mat source(desc.height, desc.width, CV_8UC3, host.Bytes().data(), desc.stride);

    // A table of three planes (red, green, blue) as OpenCV's per-channel
    // look-up table over blue, green, red bytes.
    const auto lutOf = [](const std::uint8_t* table) {
        cv::Mat lut(1, 256, CV_8UC3);
        for (int j = 0; j < 256; ++j)
            lut.at<cv::Vec3b>(0, j) = cv::Vec3b(table[512 + j], table[256 + j], table[j]);
        return lut;
    };
    // Both texts set skipRest, which leaves only per-channel table steps that cv::LUT can
    // reproduce.
    for (const char* text : {R"({"skipRest": true, "skipLevelsCurves": true, "temperature": 0.3, "tint": -0.2})",
                             R"({"skipRest": true, "temperature": -0.2, "curves": [[0, 0.1], [0.4, 0.7], [1, 0.9]]})"}) {
        OpenCLColorFilter colour(program, token, pool);
        ASSERT_TRUE(colour.SetParameters(text));
        const std::vector<std::uint8_t> data = colour.MakeParameterData(text);
        cv::Mat expected;
        cv::LUT(source, lutOf(data.data()), expected);
        // 1536 bytes hold two sets of 3 * 256 entries, and the second is looked up with the result
        // of the first. The clone keeps input and output apart, as expected is both.
        if (data.size() == 1536)
            cv::LUT(expected.clone(), lutOf(data.data() + 768), expected);

        HostPixels gpu(desc);
        ASSERT_TRUE(colour.Apply(image.get())->Download(&gpu));
        const cv::Mat result(desc.height, desc.width, CV_8UC3, gpu.Bytes().data(), desc.stride);
        // NORM_INF is the largest difference of any byte, so zero means that the images are
        // identical.
        EXPECT_EQ(cv::norm(result, expected, cv::NORM_INF), 0.0) << colour.KernelName();
    }

    OpenCLSharpenFilter sharpen(program, token, pool);
    ASSERT_TRUE(sharpen.SetParameters(R"({"sharpness": 0.4})"));
    // With w = 0.4 the centre is 1 + 3.2 = 4.2 and the neighbours add up to -3.2. The weights sum
    // to 1, so flat areas keep their value.
    const float w = 0.4f;
    const cv::Mat laplacian = (cv::Mat_<float>(3, 3) << -w, -w, -w, -w, 1 + 8 * w, -w, -w, -w, -w);
    cv::Mat expected;
    // A depth of -1 keeps 8-bit output, clamped to 0 to 255. Edge pixels are repeated outwards, in
    // line with the lone pixel that sharpening leaves as it is.
    cv::filter2D(source, expected, -1, laplacian, cv::Point(-1, -1), 0, cv::BORDER_REPLICATE);
    HostPixels gpu(desc);
    ASSERT_TRUE(sharpen.Apply(image.get())->Download(&gpu));
    const cv::Mat result(desc.height, desc.width, CV_8UC3, gpu.Bytes().data(), desc.stride);
    // One step is allowed, because OpenCV works with float weights and its own rounding while the
    // filter takes a whole-number amount.
    EXPECT_LE(cv::norm(result, expected, cv::NORM_INF), 1.0);
}

TEST_F(GpuFilters, ChainedFiltersShareTheQueueAndSameSizedBuffers)
{
    const FilterImageDesc desc{64, 48, 64 * 4, 4};
    HostPixels host = RandomPixels(desc, 5);
    auto image = Uploaded(pool, token, host);
    OpenCLColorFilter colour(program, token, pool);
    OpenCLSharpenFilter sharpen(program, token, pool);
    ASSERT_TRUE(colour.SetParameters(kColourTexts[1]));
    ASSERT_TRUE(sharpen.SetParameters(R"({"sharpness": 0.2})"));
    auto coloured = colour.Apply(image.get());
    // The first output goes straight into the second filter without a download between them, so
    // the sharpen kernel has to see the finished colour result.
    auto sharpened = sharpen.Apply(coloured.get());
    ASSERT_TRUE(sharpened);
    HostPixels gpu(desc);
    ASSERT_TRUE(sharpened->Download(&gpu));

    HostPixels middle(desc);
    HostPixels cpu(desc);
    ASSERT_TRUE(ReferenceApply(colour.KernelName(), desc, host.Bytes().data(), colour.MakeParameterData(kColourTexts[1]),
                               middle.Bytes().data()));
    // The reference sharpens the colour result, not the source. The order matters because clamping
    // and rounding happen after each step.
    ASSERT_TRUE(ReferenceApply("ApplySharpness", desc, middle.Bytes().data(), sharpen.MakeParameterData(R"({"sharpness": 0.2})"),
                               cpu.Bytes().data()));
    ExpectSamePixels(desc, gpu.Bytes(), cpu.Bytes(), "colour then sharpen");

    // The first output returns to the pool and serves the next same-sized request.
    const cl_mem firstOutput = std::dynamic_pointer_cast<OpenCLFilterImageImp>(coloured)->Buffer()->GetBuffer()();
    // This drops the last reference to the first output. The sharpened image still holds its own
    // buffer of 64 * 4 * 48 = 12288 bytes, so it cannot be the one handed out next.
    coloured.reset();
    auto again = colour.Apply(image.get());
    EXPECT_EQ(std::dynamic_pointer_cast<OpenCLFilterImageImp>(again)->Buffer()->GetBuffer()(), firstOutput);
}
