/*
 * Checks the one-call MD5 functions, which turn a byte range into upper-case hex or single-line
 * base64. The expected values come from md5sum and openssl, run on a file holding the same bytes,
 * and the comparison is skipped when those tools give no output.
 */
#include "Sources/Utils/Hashing/MD5Text.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

TEST(MD5TextTest, EmptyRangeGivesTheStandardDigest)
{
    // Its bytes 0x00, 0x04 and 0x09 show that every byte keeps two digits.
    EXPECT_EQ(vhash::MD5ToHex(nullptr, 0), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(vhash::MD5ToBase64(nullptr, 0), "1B2M2Y8AsgTpgAmY7PhCfg==");
    // With a length of zero a valid pointer must give the same result as null, so the byte it
    // points to is not hashed.
    const char byte = 'x';
    EXPECT_EQ(vhash::MD5ToHex(&byte, 0), "D41D8CD98F00B204E9800998ECF8427E");
}

// What the system's own tools say about a file: md5sum's digest upper-cased
// and openssl's binary digest through base64. Empty when a tool is missing.
std::string Run(const std::string& command)
{
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return {};
    std::string out;
    char chunk[256];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        out.append(chunk, n);
    // The status is that of the last command in the pipe. If md5sum is missing, cut still succeeds
    // but prints nothing, so the result is empty in that case too.
    if (::pclose(pipe) != 0)
        return {};
    // The tools end their output with a newline, which would spoil the comparison.
    while (!out.empty() && std::isspace(static_cast<unsigned char>(out.back())))
        out.pop_back();
    return out;
}

std::string ToolHex(const std::string& path)
{
    std::string hex = Run("md5sum '" + path + "' | cut -d' ' -f1");
    // The lambda takes unsigned char because toupper is undefined for negative values other than
    // EOF.
    std::transform(hex.begin(), hex.end(), hex.begin(), [](unsigned char c) { return std::toupper(c); });
    return hex;
}

std::string ToolBase64(const std::string& path)
{
    return Run("openssl dgst -md5 -binary '" + path + "' | base64");
}

TEST(MD5TextTest, TextsEqualTheSystemTools)
{
    // Even an empty input has a digest, so empty text here can only mean that a command failed.
    if (ToolHex("/dev/null").empty() || ToolBase64("/dev/null").empty())
        GTEST_SKIP() << "md5sum, openssl or base64 missing";

    std::mt19937 random(152);
    std::vector<char> randomBytes(123457);
    for (char& c : randomBytes)
        c = static_cast<char>(random() & 0xFF);
    std::vector<char> mebibyte(1 << 20);
    // i * 7 alone repeats every 256 bytes; the second term shifts the values by one after each
    // 4096 bytes, so neighbouring stretches of that size differ.
    for (std::size_t i = 0; i < mebibyte.size(); ++i)
        mebibyte[i] = static_cast<char>(i * 7 + i / 4096);

    velmoratest::TempDir dir;
    struct Case
    {
        const char* name;
        std::vector<char> bytes;
    };
    const Case cases[] = {{"empty.bin", {}}, {"mebibyte.bin", mebibyte}, {"random.bin", randomBytes}};
    for (const Case& c : cases) {
        const std::string path = dir.File(c.name);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the tools read it.
        std::ofstream(path, std::ios::binary).write(c.bytes.data(), static_cast<std::streamsize>(c.bytes.size()));

        const std::string hex = vhash::MD5ToHex(c.bytes.data(), c.bytes.size());
        const std::string base64 = vhash::MD5ToBase64(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(hex, ToolHex(path)) << c.name;
        EXPECT_EQ(base64, ToolBase64(path)) << c.name;
        EXPECT_EQ(hex.size(), 32u) << c.name;
        ASSERT_EQ(base64.size(), 24u) << c.name;
        // Base64 encoders often break or end lines with newlines; this text must have none.
        EXPECT_EQ(base64.find_first_of("\r\n"), std::string::npos) << c.name;
        EXPECT_EQ(base64.substr(22), "==") << c.name;
    }
}

} // namespace
