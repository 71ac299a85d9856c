#pragma once

#include <opencv2/core.hpp>

#include <cstdint>
#include <vector>

// Replaces, in one shot's pixels, the background and background-coloured
// patches next to the mesh silhouette by colours inpainted from the object.
// Pixels are blue, green, red, alpha rows; alpha is never written. Only
// pixels outside the mesh mask, or inside both the mesh and the subset
// mask, may change. One object per shot.
class TextureInpaint
{
public:
    // Flood-filled background patches (full-body scans).
    void InpaintFullBody(int width, int height, const cv::Mat& subsetMask, const cv::Mat& meshMask, uint8_t* pixels);
    // GrabCut segmentation of the object (turntable and other scans).
    void InpaintWithSegmentation(int width, int height, const cv::Mat& subsetMask, const cv::Mat& meshMask,
                                 uint8_t* pixels);

    static void BlackenEdges(cv::Mat& image);
    static void MarkBackgroundRegion(int x, int y, const cv::Mat& edges, cv::Mat& fill, const cv::Mat& meshMask,
                                     cv::Mat& region);
    void AttachImage(const cv::Mat& image);
    void ResetState();
    void InitMaskFromRect();
    void PaintLabel(int flags, const cv::Point& point, bool probable);
    int RunIteration();
    int IterationCount() const { return m_iterations; }
    static void GetBinMask(const cv::Mat& labels, cv::Mat& binary);
    void ComposeBackgroundMask(const cv::Mat& meshMask, const cv::Mat& eroded, cv::Mat& out) const;

    static constexpr int kBackgroundLabel = 8;
    static constexpr int kForegroundLabel = 16;

private:
    static constexpr uint8_t kNotSet = 0;
    static constexpr uint8_t kSet = 2;

    bool Guarded(int width, int height, const cv::Mat& subsetMask, const cv::Mat& meshMask, const uint8_t* pixels,
                 const char* procedure) const;
    static void WriteBack(int width, int height, const cv::Mat& subsetMask, const cv::Mat& meshMask,
                          const cv::Mat& result, uint8_t* pixels);
    void InpaintFullBodyUnguarded(int width, int height, const cv::Mat& subsetMask, const cv::Mat& meshMask,
                                  uint8_t* pixels);
    void InpaintWithSegmentationUnguarded(int width, int height, const cv::Mat& subsetMask, const cv::Mat& meshMask,
                                          uint8_t* pixels);

    int m_labelRadius = 2;
    int m_labelThickness = -1;
    cv::Rect m_rect;
    uint8_t m_rectState = kNotSet;
    uint8_t m_labelsState = kNotSet;
    uint8_t m_probableLabelsState = kNotSet;
    const cv::Mat* m_image = nullptr;
    cv::Mat m_mask;
    cv::Mat m_backgroundModel;
    cv::Mat m_foregroundModel;
    bool m_initialised = false;
    std::vector<cv::Point> m_foreground, m_background, m_probableForeground, m_probableBackground;
    int m_iterations = 0;
};
