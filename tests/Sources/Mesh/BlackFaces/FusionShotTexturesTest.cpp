#include "Sources/Mesh/BlackFaces/FusionShotTextures.h"

#include "Sources/Mesh/Fusion/OrbFusion.h"
#include "Sources/Mesh/MeshFiles/TexturedObjWriter.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Shots as a host may hand them out, short, without pixels or empty, which
// the fusion's own AddShot never stores.
struct HandMadeShot
{
    int64_t width = 0, height = 0;
    std::vector<uint8_t> bytes; // fewer than width x height x 4 for a short shot
    bool withPixels = true;
    int32_t kind = 1;
    vmesh::ShotImage image;
};

class HandMadeShots final : public OrbFusion
{
public:
    explicit HandMadeShots(std::vector<HandMadeShot> shots) : m_shots(std::move(shots))
    {
        for (HandMadeShot& shot : m_shots) {
            shot.image.width = shot.width;
            shot.image.height = shot.height;
            shot.image.pixels = shot.withPixels ? shot.bytes.data() : nullptr;
        }
    }
    int GetShotCount() const override { return static_cast<int>(m_shots.size()) + 1; }
    const vmesh::ShotImage* GetShot(int index) const override
    {
        return index >= 1 && index <= static_cast<int>(m_shots.size()) ? &m_shots[index - 1].image : nullptr;
    }
    int64_t GetShotByteCount(int index) const override
    {
        return GetShot(index) ? static_cast<int64_t>(m_shots[index - 1].bytes.size()) : 0;
    }
    int32_t GetShotKind(int index) const override { return GetShot(index) ? m_shots[index - 1].kind : 0; }

private:
    std::vector<HandMadeShot> m_shots;
};

// The images as a zeroed copy with alpha set through split and merge make
// them, the form whose bytes the filling was pinned with.
cv::Mat ZeroedCopy(const HandMadeShot& shot, bool opaque)
{
    cv::Mat image(static_cast<int>(shot.height), static_cast<int>(shot.width), CV_8UC4, cv::Scalar(0, 0, 0, 0));
    const size_t wanted = image.total() * 4;
    const size_t copied = std::min(wanted, shot.bytes.size());
    if (shot.withPixels && copied > 0)
        std::memcpy(image.data, shot.bytes.data(), copied);
    if (opaque && !image.empty()) {
        std::vector<cv::Mat> channels;
        cv::split(image, channels);
        channels[3].setTo(255);
        cv::merge(channels, image);
    }
    return image;
}

HandMadeShot Shot(int64_t width, int64_t height, size_t bytes, bool withPixels = true, int32_t kind = 1)
{
    HandMadeShot shot;
    shot.width = width;
    shot.height = height;
    shot.withPixels = withPixels;
    shot.kind = kind;
    shot.bytes.resize(bytes);
    for (size_t k = 0; k < bytes; ++k)
        shot.bytes[k] = static_cast<uint8_t>(k * 37 + 11);
    return shot;
}

} // namespace

TEST(FusionShotTextures, EveryShotIsTheZeroedCopyWithItsAlpha)
{
    const std::vector<HandMadeShot> shots = {
        Shot(7, 5, 7 * 5 * 4),             // whole
        Shot(9, 4, 9 * 4 * 4 - 13),        // short, ending inside a pixel
        Shot(6, 3, 6 * 3 * 4 - 8),         // short, ending on a pixel
        Shot(5, 5, 0),                     // nothing stored
        Shot(4, 6, 4 * 6 * 4, false),      // no pixels
        Shot(0, 0, 0),                     // empty
        Shot(8, 2, 8 * 2 * 4 + 40, true, 2), // more stored than its size
        Shot(300, 200, 300 * 200 * 4 - 1, true, 3),
    };
    for (bool opaque : {false, true}) {
        SCOPED_TRACE(opaque ? "opaque" : "as stored");
        HandMadeShots host(shots);
        std::vector<cv::Mat> textures, pages;
        // Stale images must not survive the call.
        textures.assign(3, cv::Mat(2, 2, CV_8UC4, cv::Scalar(9, 9, 9, 9)));
        blackfaces::LoadFusionShotTextures(host, opaque, textures, pages);
        ASSERT_EQ(textures.size(), shots.size());
        for (size_t k = 0; k < shots.size(); ++k) {
            SCOPED_TRACE(k);
            const cv::Mat expected = ZeroedCopy(shots[k], opaque);
            ASSERT_EQ(textures[k].rows, expected.rows);
            ASSERT_EQ(textures[k].cols, expected.cols);
            ASSERT_EQ(textures[k].type(), CV_8UC4);
            ASSERT_TRUE(textures[k].isContinuous());
            if (!expected.empty()) {
                EXPECT_EQ(std::memcmp(textures[k].data, expected.data, expected.total() * 4), 0);
            }
        }
        // The page takes the last camera or page shot's size.
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(pages[0].cols, 300);
        EXPECT_EQ(pages[0].rows, 200);
        EXPECT_EQ(cv::countNonZero(pages[0].reshape(1)), 0);
    }
}

// Loads after a first one into the same keeping take the images of shots
// that did not change (their data shared, nothing copied) and copy the
// rest: a shot added, one whose pixels moved, one without pixels, and every
// shot when the alpha asked for differs; each image is the zeroed copy all
// the same.
TEST(FusionShotTextures, UnchangedShotsAreTakenFromAnEarlierLoad)
{
    const std::vector<HandMadeShot> shots = {Shot(7, 5, 7 * 5 * 4), Shot(9, 4, 9 * 4 * 4), Shot(5, 5, 0),
                                             Shot(6, 6, 6 * 6 * 4)};
    HandMadeShots before({shots[0], shots[1], shots[2]});
    blackfaces::KeptShotTextures kept;
    std::vector<cv::Mat> first, pages;
    blackfaces::LoadFusionShotTextures(before, true, first, pages, &kept);
    // The same shots, the second's pixels at a new place, one more.
    HandMadeShots after(shots);
    for (int k : {1, 3})
        const_cast<vmesh::ShotImage*>(after.GetShot(k))->pixels = before.GetShot(k)->pixels;
    struct Case
    {
        bool opaque;
        std::vector<bool> shared;
    };
    for (const Case& c : {Case{true, {true, false, false, false}}, Case{false, {false, false, false, false}}}) {
        SCOPED_TRACE(c.opaque);
        blackfaces::KeptShotTextures keeping = kept;
        std::vector<cv::Mat> second;
        blackfaces::LoadFusionShotTextures(after, c.opaque, second, pages, &keeping);
        ASSERT_EQ(second.size(), shots.size());
        for (size_t k = 0; k < shots.size(); ++k) {
            SCOPED_TRACE(k);
            const cv::Mat expected = ZeroedCopy(shots[k], c.opaque);
            EXPECT_EQ(k < first.size() && second[k].data == first[k].data, bool(c.shared[k]));
            if (!expected.empty()) {
                EXPECT_EQ(std::memcmp(second[k].data, expected.data, expected.total() * 4), 0);
            }
        }
        EXPECT_EQ(keeping.textures.size(), shots.size());
        EXPECT_EQ(keeping.opaque, c.opaque);
    }
}

// A shot holding its whole image is its own texture when it already has
// the alpha asked for; one translucent pixel, or a short shot, makes a copy.
// Viewed or copied, each image is the zeroed copy.
TEST(FusionShotTextures, WholeShotsWithTheirAlphaAreViewedNotCopied)
{
    auto opaqueShot = [](int64_t w, int64_t h) {
        HandMadeShot shot = Shot(w, h, size_t(w * h * 4));
        for (size_t k = 3; k < shot.bytes.size(); k += 4)
            shot.bytes[k] = 255;
        return shot;
    };
    HandMadeShot translucent = opaqueShot(6, 4);
    translucent.bytes[4 * 17 + 3] = 254;
    HandMadeShot shortOpaque = opaqueShot(5, 3);
    shortOpaque.bytes.resize(shortOpaque.bytes.size() - 4);
    const std::vector<HandMadeShot> shots = {opaqueShot(7, 5), translucent, shortOpaque, Shot(4, 4, 4 * 4 * 4)};
    struct Case
    {
        bool opaque;
        std::vector<bool> viewed;
    };
    for (const Case& c : {Case{true, {true, false, false, false}}, Case{false, {true, true, false, true}}}) {
        SCOPED_TRACE(c.opaque ? "opaque" : "as stored");
        HandMadeShots host(shots);
        std::vector<cv::Mat> textures, pages;
        blackfaces::LoadFusionShotTextures(host, c.opaque, textures, pages);
        ASSERT_EQ(textures.size(), shots.size());
        for (size_t k = 0; k < shots.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(textures[k].data == host.GetShot(int(k) + 1)->pixels, bool(c.viewed[k]));
            const cv::Mat expected = ZeroedCopy(shots[k], c.opaque);
            ASSERT_EQ(textures[k].size(), expected.size());
            EXPECT_EQ(std::memcmp(textures[k].data, expected.data, expected.total() * 4), 0);
        }
    }
}
