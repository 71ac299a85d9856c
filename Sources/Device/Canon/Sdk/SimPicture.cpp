#include "Sources/Device/Canon/Sdk/SimPicture.h"

#include <libexif/exif-data.h>
#include <libexif/exif-utils.h>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace canon {
namespace sdk {

namespace {

constexpr int kBits = 48; // 24 bits of angle, 24 of frame counter
constexpr int kBandRows = 24;

int BlockWidth(int width) { return width / kBits; }

// The label's texture: its columns run once around the cylinder, its rows
// from the cylinder's top to its bottom.
constexpr int kLabelColumns = 1440;
constexpr int kLabelRows = 512;

// A fixed label of stripes with a 30 degree period under blocks and spots
// of several sizes and colours at seeded places. The stripes alone repeat
// every 30 degrees and look the same a few degrees on, so a picture matcher
// cannot tell one angle from its neighbours on them; the blocks' corners
// and edges differ all round, as a real product's print does.
cv::Mat MakeLabel()
{
    cv::Mat label(kLabelRows, kLabelColumns, CV_8UC3);
    for (int c = 0; c < kLabelColumns; ++c) {
        const bool stripe = (c * 12 / (kLabelColumns / 2)) & 1;
        label.col(c).setTo(stripe ? cv::Scalar(60, 140, 220) : cv::Scalar(200, 80, 40));
    }
    static const cv::Scalar kInks[] = {{245, 245, 245}, {20, 20, 20},   {30, 220, 240}, {60, 200, 60},
                                       {200, 40, 200},  {120, 30, 20},  {20, 40, 160},  {180, 200, 250},
                                       {90, 90, 90},    {240, 160, 60}};
    // A fixed linear congruential sequence rather than a standard
    // distribution, whose output may differ between library versions:
    // every build draws the same label.
    uint32_t state = 0x2545F491u;
    const auto next = [&state](uint32_t range) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % range;
    };
    for (int i = 0; i < 260; ++i) {
        // Mostly small marks, some large ones, as print has.
        const int size = i % 5 == 0 ? 40 + static_cast<int>(next(60)) : 8 + static_cast<int>(next(24));
        const int w = size / 2 + static_cast<int>(next(static_cast<uint32_t>(size)));
        const int h = size / 2 + static_cast<int>(next(static_cast<uint32_t>(size)));
        const int x = static_cast<int>(next(kLabelColumns));
        const int y = static_cast<int>(next(static_cast<uint32_t>(kLabelRows - h)));
        const cv::Scalar ink = kInks[next(sizeof(kInks) / sizeof(kInks[0]))];
        const bool spot = next(3) == 0;
        // Drawn at each place and one turn on either side, so marks across
        // the seam wrap round.
        for (int shift = -kLabelColumns; shift <= kLabelColumns; shift += kLabelColumns) {
            if (spot)
                cv::ellipse(label, cv::Point(x + shift + w / 2, y + h / 2), cv::Size(w / 2, h / 2), 0, 0, 360, ink,
                            cv::FILLED, cv::LINE_AA);
            else
                cv::rectangle(label, cv::Rect(x + shift, y, w, h), ink, cv::FILLED);
        }
    }
    return label;
}

const cv::Mat& Label()
{
    static const cv::Mat label = MakeLabel();
    return label;
}

void SetRational(ExifData* exif, ExifIfd ifd, ExifTag tag, double value)
{
    ExifEntry* entry = exif_entry_new();
    exif_content_add_entry(exif->ifd[ifd], entry);
    exif_entry_initialize(entry, tag);
    if (!entry->data || entry->format != EXIF_FORMAT_RATIONAL) {
        exif_entry_unref(entry);
        return;
    }
    const ExifRational r = {static_cast<ExifLong>(std::lround(value * 1000.0)), 1000};
    exif_set_rational(entry->data, exif_data_get_byte_order(exif), r);
    exif_entry_unref(entry);
}

void SetInteger(ExifData* exif, ExifIfd ifd, ExifTag tag, uint32_t value)
{
    ExifEntry* entry = exif_entry_new();
    exif_content_add_entry(exif->ifd[ifd], entry);
    exif_entry_initialize(entry, tag);
    if (entry->data && entry->format == EXIF_FORMAT_SHORT)
        exif_set_short(entry->data, exif_data_get_byte_order(exif), static_cast<ExifShort>(value));
    else if (entry->data && entry->format == EXIF_FORMAT_LONG)
        exif_set_long(entry->data, exif_data_get_byte_order(exif), value);
    exif_entry_unref(entry);
}

std::vector<uint8_t> ExifBlock(const SimFocalTags& tags)
{
    std::vector<uint8_t> block;
    ExifData* exif = exif_data_new();
    if (!exif)
        return block;
    exif_data_set_byte_order(exif, EXIF_BYTE_ORDER_INTEL);
    SetRational(exif, EXIF_IFD_EXIF, EXIF_TAG_FOCAL_LENGTH, tags.focalLengthMm);
    SetRational(exif, EXIF_IFD_EXIF, EXIF_TAG_FOCAL_PLANE_X_RESOLUTION, tags.focalPlaneXResolution);
    SetInteger(exif, EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION, tags.pixelXDimension);
    SetInteger(exif, EXIF_IFD_EXIF, EXIF_TAG_FOCAL_PLANE_RESOLUTION_UNIT, tags.focalPlaneUnit);
    unsigned char* data = nullptr;
    unsigned int size = 0;
    exif_data_save_data(exif, &data, &size);
    if (data) {
        block.assign(data, data + size);
        std::free(data);
    }
    exif_data_unref(exif);
    return block;
}

} // namespace

std::vector<uint8_t> RenderSimFrame(int width, int height, double thetaDegrees, uint32_t frame)
{
    cv::Mat image(height, width, CV_8UC3, cv::Scalar(40, 40, 40));
    // The cylinder: its label wrapped around it, turned by the angle and
    // shaded towards its edges. A column at offset s from the axis shows
    // the surface angle asin(s) + theta, so the label narrows towards the
    // edges as a real one does, and only the half facing the camera shows.
    const int left = width / 4;
    const int right = width - width / 4;
    const int top = height / 6 + kBandRows;
    const int bottom = height - height / 8;
    const double radius = (right - left) / 2.0;
    const double centre = (left + right) / 2.0;
    const double phase = thetaDegrees * CV_PI / 180.0;
    if (right > left && bottom >= top) {
        const cv::Mat& label = Label();
        cv::Mat mapX(bottom - top + 1, right - left, CV_32FC1);
        cv::Mat mapY(mapX.size(), CV_32FC1);
        std::vector<double> shades(static_cast<size_t>(right - left));
        for (int x = left; x < right; ++x) {
            const double s = (x + 0.5 - centre) / radius;
            const double around = std::asin(std::max(-1.0, std::min(1.0, s))) + phase;
            double u = std::fmod(around / (2.0 * CV_PI), 1.0);
            if (u < 0)
                u += 1.0;
            const float column = static_cast<float>(u * kLabelColumns);
            for (int r = 0; r < mapX.rows; ++r)
                mapX.at<float>(r, x - left) = column;
            shades[static_cast<size_t>(x - left)] = std::sqrt(std::max(0.0, 1.0 - s * s));
        }
        for (int r = 0; r < mapY.rows; ++r) {
            const float row = static_cast<float>((r + 0.5) * kLabelRows / mapY.rows - 0.5);
            mapY.row(r).setTo(row);
        }
        cv::Mat surface;
        cv::remap(label, surface, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_WRAP);
        for (int r = 0; r < surface.rows; ++r) {
            cv::Vec3b* in = surface.ptr<cv::Vec3b>(r);
            cv::Vec3b* out = image.ptr<cv::Vec3b>(top + r) + left;
            for (int c = 0; c < surface.cols; ++c)
                for (int k = 0; k < 3; ++k)
                    out[c][k] = cv::saturate_cast<uint8_t>(in[c][k] * shades[static_cast<size_t>(c)]);
        }
    }
    // A light disc on the surface at angle 0, so that a turn of 30 degrees
    // (the stripes' period) does not look like a whole one, as a real
    // product's label would not.
    if (std::cos(phase) > 0.2) {
        const int x = static_cast<int>(std::lround(centre - radius * std::sin(phase)));
        const int discRadius = std::max(2, static_cast<int>(std::lround(height / 15.0)));
        cv::circle(image, cv::Point(x, height / 2), discRadius, cv::Scalar(250, 250, 250), cv::FILLED);
    }
    // The band.
    const uint32_t hundredths = static_cast<uint32_t>(std::lround(std::fmod(std::fmod(thetaDegrees, 360.0) + 360.0, 360.0) * 100.0)) % 36000u;
    const int block = BlockWidth(width);
    for (int bit = 0; bit < kBits; ++bit) {
        const uint32_t word = bit < 24 ? hundredths : frame;
        const bool on = (word >> (bit % 24)) & 1u;
        cv::rectangle(image, cv::Rect(bit * block, 0, block, kBandRows),
                      on ? cv::Scalar(255, 255, 255) : cv::Scalar(0, 0, 0), cv::FILLED);
    }
    return std::vector<uint8_t>(image.data, image.data + image.total() * 3);
}

std::vector<uint8_t> EncodeSimJpeg(const std::vector<uint8_t>& bgr, int width, int height, const SimFocalTags* tags)
{
    const cv::Mat image(height, width, CV_8UC3, const_cast<uint8_t*>(bgr.data()));
    std::vector<uint8_t> jpeg;
    if (!cv::imencode(".jpg", image, jpeg, {cv::IMWRITE_JPEG_QUALITY, 92}) || jpeg.size() < 2 || !tags)
        return jpeg;
    const std::vector<uint8_t> exif = ExifBlock(*tags);
    if (exif.empty() || exif.size() + 2 > 0xFFFF)
        return jpeg;
    // APP1 straight after the start marker.
    const size_t length = exif.size() + 2;
    std::vector<uint8_t> marker = {0xFF, 0xE1, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length & 0xFF)};
    marker.insert(marker.end(), exif.begin(), exif.end());
    jpeg.insert(jpeg.begin() + 2, marker.begin(), marker.end());
    return jpeg;
}

bool DecodeSimBand(const uint8_t* bgr, int width, int height, double& thetaDegrees, uint32_t& frame)
{
    const int block = BlockWidth(width);
    if (!bgr || block < 2 || height < kBandRows)
        return false;
    uint32_t words[2] = {0, 0};
    for (int bit = 0; bit < kBits; ++bit) {
        const int x = bit * block + block / 2;
        const int y = kBandRows / 2;
        const uint8_t* pixel = bgr + (static_cast<size_t>(y) * width + x) * 3;
        const int brightness = (pixel[0] + pixel[1] + pixel[2]) / 3;
        if (brightness > 128)
            words[bit / 24] |= 1u << (bit % 24);
    }
    if (words[0] >= 36000u)
        return false;
    thetaDegrees = words[0] / 100.0;
    frame = words[1];
    return true;
}

} // namespace sdk
} // namespace canon
