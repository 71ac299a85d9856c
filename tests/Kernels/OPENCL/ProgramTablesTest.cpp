// The program tables embedded at build time and the program files written
// beside the executable, loaded on this machine's OpenCL. Each loader builds
// every program it carries; it succeeds once the whole kernel set exists.
#include "tests/Kernels/OPENCL/KernelTestSupport.h"

#include <lzo/lzo1x.h>

#include <QFile>
#include <QString>

#include <cstdint>
#include <string>
#include <utility>

using namespace kerneltest;

// At global scope, as Q_INIT_RESOURCE requires.
static void RegisterTables()
{
    // Resources linked in from a static library stay invisible to QFile until this macro has run,
    // so ReadResource calls this function before each open.
    Q_INIT_RESOURCE(fusion_kernels);
}

namespace {

// The order matters: the loader test counts names from the front and stops at the first one not
// shipped. "test" is not listed, so it never adds to the file loader's count.
const char* const kFileOrder[] = {"tsdf_volume", "bilateral_pyrdown", "maps", "estimate",
                                  "imagegen", "raycast", "marchingcubes", "cut"};

// Keeps the order of the build's list, which both tables are checked against entry by entry.
// Skipping empty parts makes an empty list give no names; a plain split would give one empty name.
std::vector<std::string> ShippedPrograms()
{
    std::vector<std::string> names;
    const QStringList list = QStringLiteral(VELMORA_FUSION_PROGRAMS).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& name : list)
        names.push_back(name.toStdString());
    return names;
}

bool Shipped(const std::string& name)
{
    for (const std::string& shipped : ShippedPrograms())
        if (shipped == name)
            return true;
    return false;
}

QByteArray ReadResource(const char* path)
{
    RegisterTables();
    QFile file(QString::fromLatin1(path));
    // A missing resource comes back as an empty array, which the size checks in the callers turn
    // into a failure.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads four bytes, lowest first, whatever the byte order of the host: 04 01 00 00 gives 4 + 256 =
// 260. All four must lie inside the array. Without the cast to unsigned char, a byte of 0x80 or
// more could sign-extend and set all the higher bits.
std::uint32_t U32(const QByteArray& bytes, int at)
{
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

// Name and text of each entry of the packed table, read here independently of the loader.
std::vector<std::pair<std::string, std::string>> UnpackSources(const QByteArray& packed)
{
    std::vector<std::pair<std::string, std::string>> entries;
    // The sizes take the first 8 bytes and the LZO stream follows. LZO must be initialised before
    // any other call to it. An empty result is caught by the caller, which requires at least one
    // entry.
    if (packed.size() < 8 || lzo_init() != LZO_E_OK)
        return entries;
    const std::uint32_t plainSize = U32(packed, 0), packedSize = U32(packed, 4);
    EXPECT_EQ(packed.size(), static_cast<int>(8 + packedSize));
    QByteArray plain(static_cast<int>(plainSize), '\0');
    // Goes in as the room available in plain and comes out as the number of bytes written, so it
    // has to be set before the call.
    lzo_uint decoded = plainSize;
    EXPECT_EQ(lzo1x_decompress_safe(reinterpret_cast<const unsigned char*>(packed.constData() + 8), packedSize,
                                    reinterpret_cast<unsigned char*>(plain.data()), &decoded, nullptr),
              LZO_E_OK);
    EXPECT_EQ(decoded, plainSize);
    int at = 4;
    // The plain text starts with the entry count, then holds name and text in turn, each behind a
    // length that includes its closing zero. "cut" is stored with length 4 and moves the offset
    // from 4 to 12.
    for (std::uint32_t i = 0; i < U32(plain, 0); ++i) {
        const std::uint32_t nameSize = U32(plain, at);
        const std::string name(plain.constData() + at + 4, nameSize - 1);
        EXPECT_EQ(plain[at + 4 + static_cast<int>(nameSize) - 1], '\0');
        at += 4 + static_cast<int>(nameSize);
        const std::uint32_t textSize = U32(plain, at);
        const std::string text(plain.constData() + at + 4, textSize - 1);
        EXPECT_EQ(plain[at + 4 + static_cast<int>(textSize) - 1], '\0');
        at += 4 + static_cast<int>(textSize);
        entries.emplace_back(name, text);
    }
    // Ending exactly on the last byte shows that the lengths chain up and nothing trails the final
    // entry.
    EXPECT_EQ(at, plain.size());
    return entries;
}

class ProgramTables : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(LoadBuiltInDefaults()); }
    void SetUp() override { ASSERT_TRUE(CLUtils::Instance().Init()); }
    void TearDown() override { CLUtils::Instance().Release(); }

    static bool KernelSetComplete() { return VELMORA_FUSION_PROGRAMS_COMPLETE != 0; }
};

} // namespace

TEST_F(ProgramTables, PackedTableCarriesEveryProgramSelfContainedInNameOrder)
{
    const auto entries = UnpackSources(ReadResource(":/fusion/kernels/104.bin"));
    // Equal sizes are required first because the loop indexes both lists, and the next check is
    // needed because two empty lists would also agree.
    ASSERT_EQ(entries.size(), ShippedPrograms().size());
    ASSERT_FALSE(entries.empty());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].first, ShippedPrograms()[i]);
        EXPECT_EQ(entries[i].second.find("#include \""), std::string::npos) << entries[i].first;
        // Every fusion program carries the shared math; "test" only checks the build.
        if (entries[i].first != "test") {
            EXPECT_NE(entries[i].second.find("FUSION_KERNEL_MATH_H"), std::string::npos) << entries[i].first;
        }
        // The file loader's copy beside the executable is the same text.
        QFile deployed(QStringLiteral(VELMORA_FUSION_RESOURCES_DIR "/Kernels/OPENCL/%1.cl")
                           .arg(QString::fromStdString(entries[i].first)));
        // Opened without the Text flag, so line endings are compared as stored.
        ASSERT_TRUE(deployed.open(QIODevice::ReadOnly)) << deployed.fileName().toStdString();
        EXPECT_EQ(deployed.readAll().toStdString(), entries[i].second);
    }
}

TEST_F(ProgramTables, BinaryTableNamesEveryProgramBuiltOnThisDevice)
{
    const QByteArray table = ReadResource(":/fusion/kernels/102.bin");
    ASSERT_GE(table.size(), 4);
    ASSERT_EQ(U32(table, 0), ShippedPrograms().size()) << "the build machine has this OpenCL device";
    // Each entry is a name length with its closing zero, the name, a 64-bit binary size with the
    // low half first, then the binary itself.
    int at = 4;
    for (const std::string& name : ShippedPrograms()) {
        const std::uint32_t nameSize = U32(table, at);
        EXPECT_EQ(std::string(table.constData() + at + 4), name);
        at += 4 + static_cast<int>(nameSize);
        const std::uint32_t low = U32(table, at), high = U32(table, at + 4);
        // The offset is an int, so the walk only works for sizes that fit the low half.
        EXPECT_EQ(high, 0u);
        EXPECT_GT(low, 0u);
        at += 8 + static_cast<int>(low);
    }
    EXPECT_EQ(at, table.size());
}

TEST_F(ProgramTables, EachLoaderBuildsEveryProgramItCarries)
{
    CLUtils& cl = CLUtils::Instance();
    size_t filePrograms = 0; // the file loader stops at the first missing file
    for (const char* name : kFileOrder) {
        // Stops rather than skips: with "tsdf_volume" and "maps" shipped but "bilateral_pyrdown"
        // absent, the count is 1.
        if (!Shipped(name))
            break;
        ++filePrograms;
    }
    struct Mode
    {
        const char* name;
        // Null selects the folder loader, which takes a path and so does not fit this signature.
        bool (CLUtils::*load)();
        size_t programs;
    };
    const Mode modes[] = {{"binaries", &CLUtils::LoadProgramsFromBinaries, ShippedPrograms().size()},
                          {"packed sources", &CLUtils::LoadProgramsFromPackedSources, ShippedPrograms().size()},
                          {"files", nullptr, filePrograms}};
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.name);
        const bool loaded = mode.load ? (cl.*mode.load)()
                                      : cl.LoadProgramsFromFolder(QStringLiteral(VELMORA_FUSION_RESOURCES_DIR));
        // A loader reports failure while the set is incomplete, yet the programs it did build must
        // still be counted.
        EXPECT_EQ(loaded, KernelSetComplete());
        EXPECT_EQ(cl.ProgramCount(), mode.programs);
        cl.Release();
        ASSERT_TRUE(cl.Init());
    }
}

TEST_F(ProgramTables, AProgramFromTheBinaryTableRuns)
{
    CLUtils& cl = CLUtils::Instance();
    // The result is left unchecked because it is false for an incomplete set; the lookup below
    // decides whether this program is there.
    cl.LoadProgramsFromBinaries();
    CLProgram* program = cl.GetProgram("bilateral_pyrdown");
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->AddKernel("truncateDepthKernel"));
    // Values sit on and just beyond both limits: 300 and 1500 stay, 299 and 1501 become 0, so the
    // range is inclusive at both ends.
    DeviceArray<std::uint16_t> depth = Up(std::vector<std::uint16_t>{299, 300, 1500, 1501, 0, 800});
    const cl_ushort minZ = 300, maxZ = 1500;
    ASSERT_TRUE((Args() << depth << 6 << 6 << 1 << minZ << maxZ).Run("bilateral_pyrdown", "truncateDepthKernel", 6, 1));
    EXPECT_EQ(Down(depth), (std::vector<std::uint16_t>{0, 300, 1500, 0, 0, 800}));
}
