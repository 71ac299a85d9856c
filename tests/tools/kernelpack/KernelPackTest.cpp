// The kernel packer run as the build runs it, over small kernel folders.
#include "tests/support/TempDir.h"

#include <lzo/lzo1x.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

void Write(const std::string& path, const std::string& text)
{
    // The temporary stream closes at the end of the statement, so the content is written out
    // before the packer starts.
    std::ofstream(path, std::ios::binary) << text;
}

std::string Read(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Arguments reach the shell unquoted, so the paths in them must not contain spaces. The result is
// the exit code, or -1 when the shell did not exit normally.
int Pack(const std::string& arguments)
{
    const std::string command = std::string("\"" VELMORA_KERNELPACK "\" ") + arguments + " 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Lowest byte first whatever the host's byte order: 258 becomes the bytes 2, 1, 0, 0.
std::string U32(std::uint32_t v)
{
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

class KernelPack : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A chain of two includes, the second with loose spacing around the hash, an angle include
        // at the bottom, and in two.cl a last line without a newline.
        Write(dir.File("one.cl"), "#include \"outer.h\"\n__kernel void one() {}\n");
        Write(dir.File("outer.h"), "  #  include \"inner.h\"\n#define OUTER 1\n");
        Write(dir.File("inner.h"), "#define INNER 1\n#include <cmath>\n");
        Write(dir.File("two.cl"), "__kernel void two() {}");
    }
    velmoratest::TempDir dir;
};

} // namespace

TEST_F(KernelPack, InlinesQuotedIncludesOfTheFolderAtAnyDepth)
{
    // A separate output folder keeps the packed one.cl from overwriting its source of the same
    // name.
    ASSERT_TRUE(std::filesystem::create_directory(dir.File("out")));
    ASSERT_EQ(Pack("files " + dir.File("out") + " " + dir.Path() + " one"), 0);
    // Angle includes stay: the shared headers keep them for their C++ side.
    EXPECT_EQ(Read(dir.File("out/one.cl")), "#define INNER 1\n#include <cmath>\n#define OUTER 1\n__kernel void one() {}\n");
}

TEST_F(KernelPack, PackedTableHoldsTheProgramsInTheOrderGiven)
{
    // The order is neither alphabetical nor that of the fixture, so a packer that sorted the names
    // would fail here.
    ASSERT_EQ(Pack("sources " + dir.File("104.bin") + " " + dir.Path() + " two one"), 0);
    const std::string packed = Read(dir.File("104.bin"));
    const std::string one = "#define INNER 1\n#include <cmath>\n#define OUTER 1\n__kernel void one() {}\n";
    const std::string two = "__kernel void two() {}\n"; // lines end with a newline
    // The table is a program count, then for each program the name length, name, text length and
    // text. Lengths include the closing zero: "two" counts 4, and its 23 characters of text count
    // 24.
    const std::string expected = U32(2) + U32(4) + std::string("two", 4) + U32(static_cast<std::uint32_t>(two.size() + 1)) +
                                 two + std::string(1, '\0') + U32(4) + std::string("one", 4) +
                                 U32(static_cast<std::uint32_t>(one.size() + 1)) + one + std::string(1, '\0');
    // Two 4-byte sizes, plain then compressed, precede the data; without this check the
    // subtraction of 8 below could wrap around.
    ASSERT_GE(packed.size(), 8u);
    ASSERT_EQ(packed.substr(0, 4), U32(static_cast<std::uint32_t>(expected.size())));
    ASSERT_EQ(packed.substr(4, 4), U32(static_cast<std::uint32_t>(packed.size() - 8)));
    ASSERT_EQ(lzo_init(), LZO_E_OK);
    std::string plain(expected.size(), '\0');
    // Goes in as the room in the buffer and comes back as the number of bytes written, which is
    // why it is compared again afterwards.
    lzo_uint size = plain.size();
    ASSERT_EQ(lzo1x_decompress_safe(reinterpret_cast<const unsigned char*>(packed.data() + 8), packed.size() - 8,
                                    reinterpret_cast<unsigned char*>(&plain[0]), &size, nullptr),
              LZO_E_OK);
    EXPECT_EQ(size, expected.size());
    EXPECT_EQ(plain, expected);
}

TEST_F(KernelPack, EmptyBinaryTableHasCountZero)
{
    ASSERT_EQ(Pack("no-binaries " + dir.File("102.bin") + " " + dir.Path() + " one two"), 0);
    // The whole file is the four-byte count: no size header and no compression, even though two
    // programs are named.
    EXPECT_EQ(Read(dir.File("102.bin")), U32(0));
}

TEST_F(KernelPack, UnreadableOrEscapingSourcesFailTheStep)
{
    Write(dir.File("missing.cl"), "#include \"absent.h\"\n");
    Write(dir.File("escape.cl"), "#include \"../outside.h\"\n");
    // A file that includes itself is the shortest cycle; without detection the inlining would
    // never end.
    Write(dir.File("loop.cl"), "#include \"loop.cl\"\n");
    const std::string out = dir.File("out.bin");
    struct Case
    {
        const char* what;
        std::string arguments;
    } cases[] = {
        {"missing program", "sources " + out + " " + dir.Path() + " one nothere"},
        {"missing include", "sources " + out + " " + dir.Path() + " missing"},
        {"include outside the folder", "files " + dir.Path() + " " + dir.Path() + " escape"},
        {"include cycle", "files " + dir.Path() + " " + dir.Path() + " loop"},
        {"unknown mode", "compress " + out + " " + dir.Path() + " one"},
        {"too few arguments", "sources " + out},
    };
    // Exactly 1 is expected, so a crash or a packer the shell cannot find (127) does not count as
    // a proper refusal.
    for (const Case& c : cases)
        EXPECT_EQ(Pack(c.arguments), 1) << c.what;
}
