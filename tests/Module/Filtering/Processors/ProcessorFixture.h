#pragma once

#include "tests/support/OpenClPresence.h"
#include "Module/Filtering/Device/FilterResources.h"
#include "Module/Filtering/Device/GpuCheck.h"
#include "Module/Filtering/Device/GpuDevices.h"
#include "Module/Filtering/Filters/FilterReference.h"
#include "Module/Filtering/Filters/Filters.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include <cstdlib>
#include <random>

// The built-in filter program built once on this machine's OpenCL (PoCL in
// CI) and kept as the start-up GPU check keeps it.
class KeptBuild : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // PoCL unpacks binaries into its kernel cache; each process has its own.
        static QTemporaryDir cache;
        if (cache.isValid())
            setenv("POCL_CACHE_DIR", cache.path().toLocal8Bit().constData(), 1);
        if (!LoadBuiltInDefaults()
            || vexafilter::EnumerateGpuDeviceIds(vexafilter::SystemDeviceSource(), 0, true).empty())
            return;
        Build() = vexafilter::BuildProgramBinary(vexafilter::GetFilterResource("filters"),
                                                 vexafilter::SystemDeviceSource(), 0, true);
    }

    void SetUp() override
    {
        if (Build().status != 0)
            VELMORA_SKIP_WITHOUT_OPENCL("no OpenCL device builds the filters");
        vexafilter::StoreSelectedBuild(vexafilter::TheSelectedBuildSlot(), Build());
    }

    void TearDown() override { vexafilter::TheSelectedBuildSlot().record.reset(); }

    static vexafilter::BinaryBuildResult& Build()
    {
        static vexafilter::BinaryBuildResult build;
        return build;
    }
};

// What the named filter makes of the image, on the CPU.
inline cv::Mat Reference(const cv::Mat& image, const std::string& filterName, const std::string& text)
{
    std::unique_ptr<orbq::filters::OpenCLFilterBase> filter;
    if (filterName == "sharpen")
        filter = std::make_unique<orbq::filters::OpenCLSharpenFilter>(vexafilter::OpenCLProgramData{}, nullptr, nullptr);
    else
        filter = std::make_unique<orbq::filters::OpenCLColorFilter>(vexafilter::OpenCLProgramData{}, nullptr, nullptr);
    const orbq::filters::FilterImageDesc desc{image.cols, image.rows, int(image.cols * image.elemSize()),
                                              image.channels()};
    cv::Mat output(image.size(), image.type(), cv::Scalar::all(0));
    EXPECT_TRUE(orbq::filters::ReferenceApply(filter->GetKernelName(text), desc, image.data,
                                              filter->MakeParameterData(text), output.data));
    return output;
}

inline cv::Mat RandomImage(int rows, int cols, int channels, unsigned seed)
{
    cv::Mat image(rows, cols, CV_8UC(channels));
    cv::RNG random(seed);
    random.fill(image, cv::RNG::UNIFORM, 0, 256);
    return image;
}

inline bool Same(const cv::Mat& a, const cv::Mat& b)
{
    return a.size() == b.size() && a.type() == b.type() && cv::norm(a, b, cv::NORM_INF) == 0;
}

const char* const kFirstText = R"({"temperature": 0.2, "tint": -0.1, "saturation": 0.4, "brightness": 0.05,
    "contrast": 0.2, "skipLevelsCurves": true})";
const char* const kSecondText = R"({"skipBalance": true, "skipRest": true, "curves": [[0, 0.1], [0.5, 0.6], [1, 0.9]],
    "levels": {"red": {"gamma": 1.3, "input": {"black": 5, "white": 250}, "output": {"black": 0, "white": 255}}}})";
const char* const kSharpenText = R"({"sharpness": 0.6, "skipBalance": true, "skipRest": true,
    "skipLevelsCurves": true})";
