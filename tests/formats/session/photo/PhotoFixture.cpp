/*
 * Prepares the surroundings for photo session tests and makes their input: look-up tables, engine
 * frames, mask sets and short videos. A sandboxed home is set up during static initialization and
 * serves the whole process, while each test gets its own scratch folder. The image engine is also
 * shared by the process, so it is emptied after each test. Videos come from the ffmpeg program and
 * are handed out as temporary copies.
 */
#include "tests/formats/session/photo/PhotoFixture.h"

#include "Sources/Utils/DataPaths/DataPaths.h"
#include "formats/session/photo/PhotoVideo.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimagecodecs/CodecFactory.h"
#include "imageprocessing/vimagecontainer/ImageContainer.h"
#include "Sources/Utils/vstreams/MemoryStreams.h"
#include "Sources/Utils/vstreams/StdFileStreams.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <fstream>
#include <iterator>

namespace phototest {

namespace {
// Before the first QStandardPaths call.
const velmoratest::SandboxHome sandbox;

// Each image is one shade brighter than the one before, so a test can tell both the set and the
// position within it. Images are 32 wide and 24 high.
std::shared_ptr<vimage::IImageContainer> MaskSet(const std::shared_ptr<vstreams::IStream>& stream, int count, int shade)
{
    auto builder = vimage::CreateImageContainerBuilder(vimage::CreateEncoder("png", {}), stream);
    for (int i = 0; i < count; ++i)
        builder->Add(vimage::opencv::MakeImage(cv::Mat(24, 32, CV_8UC1, cv::Scalar(shade + i))));
    return builder->Finish();
}
} // namespace

void PhotoFixture::SetUp()
{
    m_tempFolder = vstreams::MakeTempFolder(m_dir.File("scratch"));
    ASSERT_TRUE(m_tempFolder);
    // The tables outlive a single test because the sandbox belongs to the process, so the default
    // one is written only when it is absent.
    if (!QFile::exists(DataPaths::LookUpTables() + QStringLiteral("/invert.lut")))
        WriteLookUpTable(QStringLiteral("invert"), orbsession::video::kLookUpTableSize);
}

void PhotoFixture::WriteLookUpTable(const QString& name, uint64_t length)
{
    const QString tables = DataPaths::LookUpTables();
    ASSERT_TRUE(QDir().mkpath(tables));
    std::ofstream out((tables + "/" + name + ".lut").toStdString(), std::ios::binary);
    // The stated length is that of a whole table whatever length was asked for, which lets a test
    // make a file that ends too early.
    const uint64_t stated = orbsession::video::kLookUpTableSize;
    out.write(reinterpret_cast<const char*>(&stated), sizeof stated);
    std::vector<uint8_t> table(static_cast<size_t>(length));
    // The position of an entry is its 24-bit colour and the entry holds the inverse. Colour
    // 0x010203 lies at byte 198153 and is stored as 254, 253, 252. A length that is not a multiple
    // of three leaves zeros at the end.
    for (size_t i = 0; i + 2 < table.size(); i += 3) {
        const size_t colour = i / 3;
        table[i] = static_cast<uint8_t>(255 - (colour >> 16));
        table[i + 1] = static_cast<uint8_t>(255 - ((colour >> 8) & 0xFF));
        table[i + 2] = static_cast<uint8_t>(255 - (colour & 0xFF));
    }
    out.write(reinterpret_cast<const char*>(table.data()), static_cast<std::streamsize>(table.size()));
}

void PhotoFixture::TearDown()
{
    ClearEngine();
}

void PhotoFixture::ClearEngine()
{
    // Frames and editing state are cleared by separate calls, and a test that skipped one could
    // see what an earlier test left.
    VexaImgProc::GetImgProcLib()->Reset();
    VexaImgProc::GetImgProcLib()->ClearState();
}

void PhotoFixture::FillEngine(int count)
{
    auto engine = VexaImgProc::GetImgProcLib();
    engine->Reset();
    engine->ClearState();
    // Colours differ for up to 14 frames. Beyond that both changing channels are clipped, at 255
    // and 0, and the frames look alike.
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(engine->Caches().AddFrame(cv::Mat(48, 64, CV_8UC3, cv::Scalar(20 * i, 255 - 20 * i, 90))));
    engine->SetFullfilled(true);
}

std::string PhotoFixture::MakeVideo(const std::string& name, const std::string& lut) const
{
    const std::string path = m_dir.File(name);
    QStringList arguments{"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=10", "-frames:v", "10",
                          "-c:v", "mpeg4"};
    // Options for ffmpeg apply to the file named after them, so the tag has to come before the
    // output path.
    if (!lut.empty())
        arguments << "-metadata" << QString::fromStdString("lut=" + lut);
    arguments << QString::fromStdString(path);
    // An expectation and not an assertion, because a function that returns a value cannot use the
    // latter. The path is returned even when ffmpeg fails.
    EXPECT_EQ(QProcess::execute(QStringLiteral("ffmpeg"), arguments), 0);
    return path;
}

std::shared_ptr<vimage::IImageContainer> PhotoFixture::MakeMaskFile(int count, int shade) const
{
    return MaskSet(m_tempFolder->CreateTempFile("msk", false), count, shade);
}

std::shared_ptr<vimage::IImageContainer> PhotoFixture::MakeMaskInMemory(int count, int shade)
{
    return MaskSet(vstreams::OpenStdMemoryStream(), count, shade);
}

std::shared_ptr<vstreams::IFileStream> PhotoFixture::OpenVideo(const std::string& path) const
{
    // Works on a copy in the scratch folder, so the session can hold or remove its stream without
    // touching the video. The rewind lets the next reader start at the first byte.
    auto copy = m_tempFolder->CreateTempFile("mkv", false);
    const auto bytes = ReadFile(path);
    copy->Write(reinterpret_cast<const char*>(bytes.data()), static_cast<int64_t>(bytes.size()));
    copy->Seek(0);
    return copy;
}

// Reads from the start wherever the stream stood, opening it if needed, and leaves it at position
// 0, not at its former place.
std::vector<uint8_t> ReadAll(vstreams::IStream& stream)
{
    if (!stream.IsOpen())
        stream.Open();
    stream.Seek(0);
    std::vector<uint8_t> bytes;
    char buffer[65536];
    // Both the end of the stream (0) and a negative result stop the loop.
    for (int64_t got; (got = stream.Read(buffer, sizeof buffer)) > 0;)
        bytes.insert(bytes.end(), buffer, buffer + got);
    stream.Seek(0);
    return bytes;
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace phototest
