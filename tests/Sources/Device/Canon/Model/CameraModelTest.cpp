/*
 * Checks the camera properties that CameraModel keeps for readers on other threads, and the names
 * given to SDK error codes. The model tests cover its state before anything is stored, which ids
 * and description lengths it accepts, and reads that run against a writer. They call the setters
 * directly, with no camera session opened. The error name test needs no model.
 */
#include "Sources/Device/Canon/Model/CameraModel.h"
#include "Sources/Device/Canon/Sdk/EdsErrorName.h"
#include "Sources/Device/Canon/Sdk/SimEds.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace canon {
namespace {

TEST(CameraModelTest, EverythingIsEmptyBeforeTheFirstRead)
{
    sdk::SimEds eds;
    CameraModel model(eds, nullptr);
    for (uint32_t id : {0x436u, 0x405u, 0x406u, 0x402u, 0x403u, 0x407u, 0x100u, 0x501u, 0x500u, 0x504u, 0x507u,
                        0x50Eu, 0x502u}) {
        EXPECT_TRUE(CameraModel::IsCachedValue(id)) << id;
        EXPECT_EQ(model.Value(id), 0) << id;
        const sdk::EdsPropertyDesc desc = model.Desc(id);
        EXPECT_EQ(desc.form, 0);
        EXPECT_EQ(desc.numElements, 0);
    }
    EXPECT_TRUE(model.BodyId().empty());
    EXPECT_TRUE(model.ProductName().empty());
    EXPECT_TRUE(model.DownloadedFile().isEmpty());
    EXPECT_TRUE(model.LiveViewBuffer().empty());
    EXPECT_TRUE(model.PictureBuffer().empty());
    EXPECT_EQ(model.Focus(), CameraModel::FocusInfo{});
}

TEST(CameraModelTest, OnlyKnownIdsAreKept)
{
    sdk::SimEds eds;
    CameraModel model(eds, nullptr);
    EXPECT_FALSE(model.SetValue(0x999, 5));
    EXPECT_EQ(model.Value(0x999), 0);
    sdk::EdsPropertyDesc desc{};
    desc.numElements = 1000; // a camera claiming more than the record holds
    desc.propDesc[127] = 7;
    // 0x501 is a cached value, as the first test shows, but that is not enough for SetDesc, which
    // goes by its own set of ids.
    EXPECT_FALSE(model.SetDesc(0x501, desc)); // a value without a description
    ASSERT_TRUE(model.SetDesc(0x502, desc));
    // The count is brought into the range 0 to 128: 1000 reads back as 128 and -3 as 0, so a loop
    // over numElements stays within the record.
    EXPECT_EQ(model.Desc(0x502).numElements, 128);
    desc.numElements = -3;
    ASSERT_TRUE(model.SetDesc(0x502, desc));
    EXPECT_EQ(model.Desc(0x502).numElements, 0);

    model.SetDownloadedFile("/tmp/a.jpg");
    // An empty string that is not null still reads back as null, which is the state for no file.
    model.SetDownloadedFile(QString(""));
    EXPECT_TRUE(model.DownloadedFile().isNull());
}

// Records are written whole while another thread reads: a reader sees
// every field of one write, never a mix of two.
TEST(CameraModelTest, DescriptionRecordsAreNeverSeenTorn)
{
    sdk::SimEds eds;
    CameraModel model(eds, nullptr);
    std::atomic<bool> done{false};
    std::thread writer([&] {
        sdk::EdsPropertyDesc desc;
        for (int32_t round = 1; round < 3000; ++round) {
            // The fields all get the same number, such as 5 in round 133, so a copy that mixes two
            // neighbouring rounds holds two different numbers.
            desc.form = desc.access = desc.numElements = round % 128;
            for (int32_t& value : desc.propDesc)
                value = round % 128;
            model.SetDesc(0x406, desc);
        }
        done = true;
    });
    // Only the reading thread touches this count, so it needs no atomic; done is what the threads
    // share to end the loop.
    int torn = 0;
    while (!done.load()) {
        const sdk::EdsPropertyDesc desc = model.Desc(0x406);
        for (int32_t value : desc.propDesc)
            torn += value != desc.form ? 1 : 0;
        torn += desc.access != desc.form || desc.numElements != desc.form ? 1 : 0;
    }
    writer.join();
    EXPECT_EQ(torn, 0);
}

TEST(EdsErrorNameTest, NamesTheWholeCode)
{
    const std::pair<uint32_t, const char*> cases[] = {
        {0x00, "EDS_ERR_OK"},
        {0x81, "EDS_ERR_DEVICE_BUSY"},
        {0x2E, "EDS_ERR_FILE_NAMING_NA"},
        {0x53, "EDS_ERR_PROPERTIES_NOT_LOADED"},
        {0x52, "[unrecognized EdsError]"},
        {0x2005, "[unrecognized EdsError]"},
        {0x8D0A, "EDS_ERR_TAKE_PICTURE_STROBO_CHARGE_NG"},
        {0xA102, "EDS_ERR_OBJECT_NOTREADY"},
        {0x80000000, "EDS_ISSPECIFIC_MASK"},
        {0x80000081, "[unrecognized EdsError]"}, // no mask is applied
        {0xFFFFFFFF, "[unrecognized EdsError]"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(sdk::EdsErrorName(c.first), c.second) << std::hex << c.first;
    // Counts the recognised codes among all 16-bit values and six larger ones, so a name added or
    // lost changes the total even when the table above doesn't list it.
    int named = 0;
    for (uint32_t code = 0; code < 0x10000; ++code)
        named += std::strcmp(sdk::EdsErrorName(code), "[unrecognized EdsError]") != 0 ? 1 : 0;
    for (uint32_t code : {0xFF0000u, 0x1000000u, 0x2000000u, 0x3000000u, 0x7F000000u, 0x80000000u})
        named += std::strcmp(sdk::EdsErrorName(code), "[unrecognized EdsError]") != 0 ? 1 : 0;
    EXPECT_EQ(named, 128);
}

} // namespace
} // namespace canon
