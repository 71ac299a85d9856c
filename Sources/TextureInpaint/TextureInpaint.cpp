/*
 * Repaints parts of a shot from neighbouring colours along two paths with one frame: check the
 * input, work on reduced BGR copies, inpaint, scale back and write to the shot last. The full-body
 * path floods colour patches from just beyond the silhouette and judges each by how much of it
 * lies off the mesh. The segmentation path runs GrabCut on state held in the object: attaching an
 * image resets labels and counters, a rectangle must then be set, and the iteration count tells
 * whether a run took place.
 */
#include "Sources/TextureInpaint/TextureInpaint.h"

#include "Sources/Utils/LogHub/LogHub.h"

#include <opencv2/imgproc.hpp>
#include <opencv2/photo.hpp>

#include <QString>

#include <random>

namespace {

cv::Mat ToBgr(int width, int height, const uint8_t* pixels)
{
    const cv::Mat bgra(height, width, CV_8UC4, const_cast<uint8_t*>(pixels));
    cv::Mat bgr;
    cv::cvtColor(bgra, bgr, cv::COLOR_BGRA2BGR);
    return bgr;
}

cv::Mat Resized(const cv::Mat& image, int width, int height)
{
    cv::Mat out;
    cv::resize(image, out, cv::Size(width, height), 0, 0, cv::INTER_LINEAR);
    return out;
}

} // namespace

bool TextureInpaint::Guarded(int width, int height, const cv::Mat& subsetMask, const cv::Mat& meshMask,
                             const uint8_t* pixels, const char* procedure) const
{
    const cv::Size size(width, height);
    if (pixels == nullptr || width <= 0 || height <= 0 || subsetMask.type() != CV_8UC1 ||
        meshMask.type() != CV_8UC1 || subsetMask.size() != size || meshMask.size() != size) {
        LogHub::Log(QString("%1: shot and masks do not match, shot left as it was").arg(procedure), false);
        return false;
    }
    return true;
}

void TextureInpaint::WriteBack(int width, int height, const cv::Mat& subsetMask, const cv::Mat& meshMask,
                               const cv::Mat& result, uint8_t* pixels)
{
    for (int r = 0; r < height; ++r) {
        const uint8_t* mesh = meshMask.ptr<uint8_t>(r);
        const uint8_t* subset = subsetMask.ptr<uint8_t>(r);
        const cv::Vec3b* source = result.ptr<cv::Vec3b>(r);
        uint8_t* row = pixels + size_t(r) * size_t(width) * 4;
        for (int c = 0; c < width; ++c) {
            // Mesh values between 0 and 255 match neither case, so such pixels keep their colour.
            // With mesh 255 and subset 0 the pixel stays; with mesh 0 it is replaced whatever the
            // subset holds.
            if (mesh[c] == 0 || (mesh[c] == 255 && subset[c] == 255)) {
                row[4 * c] = source[c][0];
                row[4 * c + 1] = source[c][1];
                row[4 * c + 2] = source[c][2];
            }
        }
    }
}

void TextureInpaint::InpaintFullBody(int width, int height, const cv::Mat& subsetMask, const cv::Mat& meshMask,
                                     uint8_t* pixels)
{
    if (!Guarded(width, height, subsetMask, meshMask, pixels, "InpaintFullBody"))
        return;
    // The worker touches the shot only in its closing WriteBack, so an exception from an earlier
    // OpenCV step needs no undo.
    try {
        InpaintFullBodyUnguarded(width, height, subsetMask, meshMask, pixels);
    } catch (const cv::Exception& e) {
        LogHub::Log(QString("InpaintFullBody: %1; shot left as it was").arg(QString::fromStdString(e.what())), false);
    }
}

void TextureInpaint::InpaintWithSegmentation(int width, int height, const cv::Mat& subsetMask,
                                             const cv::Mat& meshMask, uint8_t* pixels)
{
    if (!Guarded(width, height, subsetMask, meshMask, pixels, "InpaintWithSegmentation"))
        return;
    try {
        InpaintWithSegmentationUnguarded(width, height, subsetMask, meshMask, pixels);
    } catch (const cv::Exception& e) {
        LogHub::Log(QString("InpaintWithSegmentation: %1; shot left as it was").arg(QString::fromStdString(e.what())),
                    false);
    }
}

void TextureInpaint::BlackenEdges(cv::Mat& image)
{
    cv::Mat grey;
    cv::cvtColor(image, grey, cv::COLOR_BGR2GRAY);
    cv::blur(grey, grey, cv::Size(3, 3), cv::Point(-1, -1), cv::BORDER_REFLECT_101);
    cv::Mat edges;
    cv::Canny(grey, edges, 4, 12, 3, false);
    const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(2, 2));
    // An 8-connected fill can slip diagonally through a one-pixel line, so the edges are thickened
    // before they are painted black as barriers.
    cv::dilate(edges, edges, kernel, cv::Point(-1, -1), 2);
    image.setTo(cv::Scalar(0, 0, 0), edges);
}

// Floods from one seed and adds the patch to region when it lies mostly off the mesh. floodFill
// needs a mask two pixels wider and higher than the image, so image pixel (x, y) is at (x + 1, y +
// 1) in fill and region.
void TextureInpaint::MarkBackgroundRegion(int x, int y, const cv::Mat& edges, cv::Mat& fill, const cv::Mat& meshMask,
                                          cv::Mat& region)
{
    if (edges.at<cv::Vec3b>(y, x) == cv::Vec3b(0, 0, 0))
        return;
    // Nonzero mask pixels stop a flood, so the previous patch has to be erased first.
    fill.setTo(0);
    cv::Mat scratch = edges.clone();
    static thread_local std::mt19937 random(12345);
    const cv::Scalar colour(random() & 255, random() & 255, random() & 255);
    // With the fixed range each pixel is compared with the seed, not with its neighbour: a seed
    // channel of 100 admits 90 to 150. The flood writes 255 into fill; the random colour goes only
    // into the scratch copy.
    cv::floodFill(scratch, fill, cv::Point(x, y), colour, nullptr, cv::Scalar::all(10), cv::Scalar::all(50),
                  8 | cv::FLOODFILL_FIXED_RANGE | (255 << 8));
    // Starting at 1 keeps the division below defined. With 9 pixels on the mesh, 40 off it give 40
    // / 10 = 4 and the patch is marked; 30 give exactly 3 and it is not.
    int inside = 1;
    int outside = 0;
    for (int r = 0; r < meshMask.rows; ++r) {
        const uint8_t* mesh = meshMask.ptr<uint8_t>(r);
        const uint8_t* filled = fill.ptr<uint8_t>(r + 1) + 1;
        for (int c = 0; c < meshMask.cols; ++c) {
            if (filled[c] == 0)
                continue;
            if (mesh[c] == 255)
                ++inside;
            else if (mesh[c] == 0)
                ++outside;
        }
    }
    if (inside >= 300)
        return;
    // floodFill sets the border of its mask to 1, so the test for 255 takes the patch alone.
    if (float(outside) / float(inside) > 3.0f)
        region.setTo(255, fill == 255);
}

void TextureInpaint::InpaintFullBodyUnguarded(int width, int height, const cv::Mat& subsetMask,
                                              const cv::Mat& meshMask, uint8_t* pixels)
{
    cv::Mat inverse = 255 - meshMask;
    cv::Mat image = ToBgr(width, height, pixels);
    const cv::Mat saved = image.clone();
    image = Resized(image, 1280, 720);
    inverse = Resized(inverse, 1280, 720);
    cv::Mat mesh = 255 - inverse;
    cv::Mat outer, inner;
    // Eroding the inverse grows the mesh. The seeds lie between a small and a larger growth, in a
    // thin band of background that starts just off the silhouette.
    cv::erode(inverse, outer, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
    cv::erode(inverse, inner, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(4, 4)), cv::Point(-1, -1), 2);
    cv::Mat seeds = (inner == 0) & (outer == 255);
    image = Resized(image, 640, 360);
    mesh = Resized(mesh, 640, 360);
    inner = Resized(inner, 640, 360);
    seeds = Resized(seeds, 640, 360);
    cv::Mat region = cv::Mat::zeros(362, 642, CV_8UC1);
    cv::Mat fill = cv::Mat::zeros(362, 642, CV_8UC1);
    cv::Mat edges = image.clone();
    BlackenEdges(edges);
    for (int y = 0; y < 360; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (seeds.at<uint8_t>(y, x) == 255 && region.at<uint8_t>(y + 1, x + 1) == 0)
                MarkBackgroundRegion(x, y, edges, fill, mesh, region);
        }
    }
    region = region(cv::Rect(1, 1, 640, 360)).clone();
    region.setTo(255, mesh == 0);
    cv::dilate(region, region, cv::getStructuringElement(cv::MORPH_RECT, cv::Size(3, 3)));
    region = Resized(region, 320, 180);
    image = Resized(image, 320, 180);
    // Halving blends the edges of the mask into greys. One set pixel out of four averages about
    // 64, which passes the threshold, so thin parts of the region survive.
    region = region > 10;
    cv::Mat filled;
    cv::inpaint(image, region, filled, 7, cv::INPAINT_TELEA);
    filled = Resized(filled, width, height);
    region = Resized(region, width, height);
    saved.copyTo(filled, region == 0);
    WriteBack(width, height, subsetMask, meshMask, filled, pixels);
}

// Stores the address, not a copy, so the image must outlive the calls that read m_image. An empty
// image changes nothing. The reset also clears the rectangle's state, so the rectangle must be set
// after attaching.
void TextureInpaint::AttachImage(const cv::Mat& image)
{
    if (image.empty())
        return;
    m_image = &image;
    m_mask.create(image.size(), CV_8UC1);
    ResetState();
}

void TextureInpaint::ResetState()
{
    if (!m_mask.empty())
        m_mask.setTo(0);
    m_foreground.clear();
    m_background.clear();
    m_probableForeground.clear();
    m_probableBackground.clear();
    m_initialised = false;
    m_rectState = m_labelsState = m_probableLabelsState = kNotSet;
    m_iterations = 0;
}

void TextureInpaint::InitMaskFromRect()
{
    if (m_image == nullptr)
        return;
    m_mask.setTo(cv::GC_BGD);
    m_rect.x = std::max(0, m_rect.x);
    m_rect.y = std::max(0, m_rect.y);
    // A rectangle at x 600 and 100 wide in a 640-pixel image is cut to 40; a reach past the edge
    // would make the submatrix below throw.
    m_rect.width = std::min(m_rect.width, m_image->cols - m_rect.x);
    m_rect.height = std::min(m_rect.height, m_image->rows - m_rect.y);
    m_mask(m_rect).setTo(cv::GC_PR_FGD);
}

// The label is painted as a filled disc of radius 2, so neighbours of the point are labelled too.
// If both flags are set, foreground is painted last and wins.
void TextureInpaint::PaintLabel(int flags, const cv::Point& point, bool probable)
{
    if (flags & kBackgroundLabel) {
        (probable ? m_probableBackground : m_background).push_back(point);
        cv::circle(m_mask, point, m_labelRadius, probable ? cv::GC_PR_BGD : cv::GC_BGD, m_labelThickness);
    }
    if (flags & kForegroundLabel) {
        (probable ? m_probableForeground : m_foreground).push_back(point);
        cv::circle(m_mask, point, m_labelRadius, probable ? cv::GC_PR_FGD : cv::GC_FGD, m_labelThickness);
    }
}

int TextureInpaint::RunIteration()
{
    if (m_image == nullptr)
        return m_iterations;
    // After the first run, evaluation continues from the stored models and the mask, including
    // labels painted since.
    if (m_initialised) {
        cv::grabCut(*m_image, m_mask, m_rect, m_backgroundModel, m_foregroundModel, 1, cv::GC_EVAL);
    } else {
        if (m_rectState != kSet)
            return m_iterations;
        const bool fromMask = m_labelsState == kSet || m_probableLabelsState == kSet;
        cv::grabCut(*m_image, m_mask, m_rect, m_backgroundModel, m_foregroundModel, 1,
                    fromMask ? cv::GC_INIT_WITH_MASK : cv::GC_INIT_WITH_RECT);
        m_initialised = true;
    }
    ++m_iterations;
    m_foreground.clear();
    m_background.clear();
    m_probableForeground.clear();
    m_probableBackground.clear();
    return m_iterations;
}

void TextureInpaint::GetBinMask(const cv::Mat& labels, cv::Mat& binary)
{
    if (labels.empty() || labels.type() != CV_8UC1)
        CV_Error(cv::Error::StsBadArg, "comMask is empty or has incorrect type (not CV_8UC1)");
    if (binary.empty() || binary.size() != labels.size() || binary.type() != CV_8UC1)
        binary.create(labels.size(), CV_8UC1);
    // GrabCut's labels are 0 and 2 for certain and probable background, 1 and 3 for foreground, so
    // the low bit separates them: 3 gives 1, 2 gives 0.
    binary = labels & 1;
}

// Keeps the mesh where GrabCut sees foreground, adds the eroded core whatever the segmentation
// says, and inverts, so 255 means background. Without an attached image, out is not touched.
void TextureInpaint::ComposeBackgroundMask(const cv::Mat& meshMask, const cv::Mat& eroded, cv::Mat& out) const
{
    if (m_image == nullptr)
        return;
    cv::Mat bin;
    GetBinMask(m_mask, bin);
    out = cv::Mat::zeros(meshMask.size(), CV_8UC1);
    meshMask.copyTo(out, bin);
    eroded.copyTo(out, eroded);
    cv::bitwise_not(out, out);
}

void TextureInpaint::InpaintWithSegmentationUnguarded(int width, int height, const cv::Mat& subsetMask,
                                                      const cv::Mat& meshMask, uint8_t* pixels)
{
    cv::Mat image = ToBgr(width, height, pixels);
    const cv::Mat saved = image.clone();
    image = Resized(image, 640, 360);
    const cv::Mat mesh = Resized(meshMask, 640, 360);
    const cv::Mat kernel = cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(7, 7));
    cv::Mat eroded, dilated;
    cv::erode(mesh, eroded, kernel);
    cv::dilate(mesh, dilated, kernel);
    cv::Mat ring;
    ring = dilated - eroded;
    std::vector<cv::Point> ringPoints;
    for (int y = 0; y < ring.rows; ++y) {
        for (int x = 0; x < ring.cols; ++x) {
            if (ring.at<uint8_t>(y, x) == 255)
                ringPoints.emplace_back(x, y);
        }
    }
    cv::bitwise_not(dilated, dilated);

    AttachImage(image);
    m_rect = cv::boundingRect(ringPoints);
    m_rectState = kSet;
    InitMaskFromRect();
    RunIteration();
    int last = m_iterations;
    bool raised = false;
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = 0; y < dilated.rows; ++y) {
            for (int x = 0; x < dilated.cols; ++x) {
                if (dilated.at<uint8_t>(y, x) == 255 && ring.at<uint8_t>(y, x) != 255)
                    PaintLabel(kBackgroundLabel, cv::Point(x, y), false);
            }
        }
        const int count = RunIteration();
        // The count stands still when no iteration ran; then no background is composed and the
        // saved colours are copied back whole.
        raised = count > last;
        last = count;
    }
    cv::Mat background;
    if (raised)
        ComposeBackgroundMask(mesh, eroded, background);
    if (background.empty())
        background = cv::Mat::zeros(mesh.size(), CV_8UC1);
    cv::Mat keep = background.clone();
    // The widened mask keeps colours at the object's rim, which may be mixed with background, from
    // serving as sources for the inpainting.
    cv::dilate(background, background, kernel);
    cv::Mat crop = image(m_rect).clone();
    cv::inpaint(crop, background(m_rect), crop, 3, cv::INPAINT_TELEA);
    cv::Mat canvas = cv::Mat::zeros(360, 640, CV_8UC3);
    crop.copyTo(canvas(m_rect));
    cv::bitwise_not(keep, keep);
    keep = Resized(keep, 1920, 1080);
    // The kernel reaches 7 pixels at 1920 wide, about 2.3 at 640, so the rim the object gives up
    // here stays within the 3 pixels by which the inpainted mask was widened.
    cv::erode(keep, keep, cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(15, 15)));
    canvas = Resized(canvas, width, height);
    keep = Resized(keep, width, height);
    saved.copyTo(canvas, keep != 0);
    WriteBack(width, height, subsetMask, meshMask, canvas, pixels);
}
