/*
 * Checks the incremental MD5 object against known digests in hex and base64, whichever way the
 * data is fed in. Reading a digest in either form also resets the object, so one accumulator can
 * hash several messages in turn, but a digest can be read only once per message.
 */
#include "Sources/Utils/Hashing/MD5Accumulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Md5Case
{
    std::string data;
    const char* hex;
    const char* base64;
};

// RFC 1321 test suite values (and a million "a", checked with md5sum).
const Md5Case kCases[] = {
    {"", "D41D8CD98F00B204E9800998ECF8427E", "1B2M2Y8AsgTpgAmY7PhCfg=="},
    {"abc", "900150983CD24FB0D6963F7D28E17F72", "kAFQmDzST7DWlj99KOF/cg=="},
    {"message digest", "F96B697D7CB7938D525A2F31AAF161D0", "+WtpfXy3k41SWi8xqvFh0A=="},
    {std::string(1000000, 'a'), "7707D6AE4E027C70EEA2A935C2296F21", "dwfWrk4CfHDuoqk1wilvIQ=="},
};

TEST(MD5AccumulatorTest, KnownVectorsInHexAndBase64)
{
    for (const Md5Case& c : kCases) {
        auto md5 = vhash::MakeMD5Accumulator();
        ASSERT_TRUE(md5);
        md5->UpdateRaw(c.data.data(), c.data.size());
        EXPECT_EQ(md5->HexDigest(), c.hex) << c.data.substr(0, 20);

        // The data is fed in again because HexDigest has already reset the object. The 16 digest
        // bytes become 24 base64 characters, the last two being padding.
        md5->Update(std::vector<unsigned char>(c.data.begin(), c.data.end()));
        const std::string base64 = md5->Base64Digest();
        EXPECT_EQ(base64, c.base64) << c.data.substr(0, 20);
        EXPECT_EQ(base64.size(), 24u);
    }
}

TEST(MD5AccumulatorTest, SplitUpdatesEqualOneUpdate)
{
    // The text is 52 + 200 = 252 bytes, three full blocks and 60 bytes more. A step of 100 cuts it
    // into 100, 100 and 52, and std::min keeps the last piece inside the data.
    const std::string data = "The quick brown fox jumps over the lazy dog, twice: " + std::string(200, 'x');
    auto whole = vhash::MakeMD5Accumulator();
    whole->UpdateRaw(data.data(), data.size());
    const std::string expected = whole->HexDigest();

    // Pieces that straddle MD5's 64-byte blocks, including empty ones.
    for (std::size_t step : {1u, 3u, 63u, 64u, 65u, 100u}) {
        auto pieces = vhash::MakeMD5Accumulator();
        for (std::size_t at = 0; at < data.size(); at += step) {
            pieces->UpdateRaw(data.data() + at, std::min(step, data.size() - at));
            pieces->Update({});
        }
        EXPECT_EQ(pieces->HexDigest(), expected) << "step " << step;
    }
}

TEST(MD5AccumulatorTest, DigestStartsTheHashAgain)
{
    auto md5 = vhash::MakeMD5Accumulator();
    md5->UpdateRaw("abc", 3);
    EXPECT_EQ(md5->Base64Digest(), "kAFQmDzST7DWlj99KOF/cg==");
    // Nothing was added since the last digest, so this is the MD5 of no bytes and not of "abc"
    // again.
    EXPECT_EQ(md5->HexDigest(), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(md5->Base64Digest(), "1B2M2Y8AsgTpgAmY7PhCfg==");
    md5->UpdateRaw("abc", 3);
    EXPECT_EQ(md5->HexDigest(), "900150983CD24FB0D6963F7D28E17F72");
}

} // namespace
