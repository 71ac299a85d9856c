#pragma once

#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/vimage/CvImage.h"

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include <memory>
#include <vector>

// An engine over generated photos: photo i is filled with the colour
// (i, 100, 200) so that any image read back names its capture index.
class GeneratedEngine : public ::testing::Test
{
public:
    // The capture index a photo was generated with, -1 for no image.
    static int CaptureIndexOf(const std::shared_ptr<vimage::IImage>& image)
    {
        if (!image)
            return -1;
        const cv::Mat pixels = vimage::opencv::ToMat(image.get());
        return pixels.empty() ? -1 : pixels.at<cv::Vec3b>(0, 0)[0];
    }

protected:
    void SetUp() override
    {
        m_engine = std::make_shared<VexaImgProc::ImgProcLib>();
        ASSERT_TRUE(m_engine->Reset());
    }

    void AddPhotos(int count, int width = 40, int height = 30)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(m_engine->Caches().AddFrame(cv::Mat(height, width, CV_8UC3, cv::Scalar(i, 100, 200))));
    }

    void SetOrder(const std::vector<int32_t>& order) { ASSERT_TRUE(m_engine->Caches().SetFramesOrder(order)); }

    VexaImgProc::ImgProcLib& Engine() { return *m_engine; }

    std::shared_ptr<VexaImgProc::ImgProcLib> m_engine;
};
