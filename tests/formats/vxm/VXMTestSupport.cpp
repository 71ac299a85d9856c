/*
 * Supplies the tests with repeatable input and with a second way to look at a container. Images
 * and bytes are computed from simple formulas, so equal arguments give equal data.
 * ExtractMetadataWith7z reaches the metadata with an outside tool, using the file helpers and
 * RunTool. The Cbor methods put together CBOR data byte by byte and return the object, so calls
 * can be chained.
 */
#include "tests/formats/vxm/VXMTestSupport.h"

#include "formats/vxm/ContainerSections.h"
#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimagecodecs/CodecFactory.h"
#include "imageprocessing/vimagecontainer/ImageContainer.h"
#include "Sources/Utils/vstreams/QtStreams.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

namespace vxmtest {

// Arguments go to the program as a list, without a shell, so spaces in paths need no quoting.
ToolResult RunTool(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder)
{
    QProcess process;
    if (!folder.empty())
        process.setWorkingDirectory(QString::fromStdString(folder));
    // Error messages land in the same output, so a failed check can print them.
    process.setProcessChannelMode(QProcess::MergedChannels);
    QStringList list;
    for (const auto& argument : arguments)
        list << QString::fromStdString(argument);
    process.start(QString::fromStdString(program), list);
    ToolResult result;
    // Waits up to two minutes. A program that cannot be started also ends here, with the result
    // left at its defaults.
    if (!process.waitForFinished(120000))
        return result;
    result.output = process.readAll().toStdString();
    // After a crash the exit code has no meaning, so -1 stands for it.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

std::shared_ptr<vimage::IImage> MakeImage(int width, int height, int seed)
{
    auto image = vimage::opencv::CreateImage(width, height, vimage::PixelFormat::BGR);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 3);
    // i / 3 is the pixel, split into column and row, and i % 3 the channel. For width 30, seed 5
    // and i = 94 that is column 1, row 1, channel 1: 7 + 13 + 200 + 50 = 270, stored as 14.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>((i / 3 % width) * 7 + (i / 3 / width) * 13 + seed * 40 + i % 3 * 50);
    image->SetData(pixels);
    return image;
}

// Image i uses seed + i, so neighbours differ. JPEG loses detail, so compare decoded images with
// each other, not with the output of MakeImage.
std::shared_ptr<vimage::IImageContainer> MakeJpegContainer(int count, int seed)
{
    auto builder = vimage::CreateImageContainerBuilder(vimage::CreateEncoder("jpg", {{"quality", 95}}),
                                                       vstreams::MakeMemoryStream());
    for (int i = 0; i < count; ++i)
        builder->Add(MakeImage(24, 16, seed + i));
    return builder->Finish();
}

// A null image gives an empty vector, which differs from the pixels of any real image.
std::vector<uint8_t> Pixels(const std::shared_ptr<vimage::IImage>& image)
{
    std::vector<uint8_t> pixels;
    if (image)
        image->GetData(pixels);
    return pixels;
}

// A file that cannot be opened gives the same empty result as an empty file.
std::vector<char> ReadFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return std::vector<char>(bytes.begin(), bytes.end());
}

void WriteFile(const std::string& path, const std::vector<char>& bytes)
{
    QFile file(QString::fromStdString(path));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

std::vector<char> Bytes(const std::string& text)
{
    return std::vector<char>(text.begin(), text.end());
}

// Starts with 7, 38, 69. As 31 is odd, all 256 byte values occur before the pattern repeats.
std::vector<char> PatternBytes(size_t count)
{
    std::vector<char> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<char>(i * 31 + 7);
    return bytes;
}

std::string MetadataPassword(const std::vector<char>& key)
{
    return vexaformat::MD5Base64(key);
}

// Returns null JSON if a step fails, so callers check for an object first. The entry "vxm" opens
// without a password, and its content yields the password for 00000000.
nlohmann::json ExtractMetadataWith7z(const std::string& containerPath, const std::string& folder)
{
    auto bytes = ReadFile(containerPath);
    if (bytes.size() < 4)
        return {};
    bytes[0] = 'P';
    bytes[1] = 'K';
    bytes[2] = 3;
    bytes[3] = 4;
    const std::string zip = folder + "/copy.zip";
    WriteFile(zip, bytes);
    if (RunTool("7z", {"x", "-y", "-o" + folder + "/key", zip, "vxm"}).exitCode != 0)
        return {};
    const auto key = ReadFile(folder + "/key/vxm");
    if (RunTool("7z", {"x", "-y", "-p" + MetadataPassword(key), "-o" + folder + "/meta", zip, "00000000"})
            .exitCode != 0)
        return {};
    const auto cbor = ReadFile(folder + "/meta/00000000");
    // With exceptions turned off, broken or surplus data gives a discarded value, which is no
    // object either.
    return nlohmann::json::from_cbor(std::vector<uint8_t>(cbor.begin(), cbor.end()), true, false);
}

// Writes the major type in the top three bits and the value in the shortest form that fits. Major
// 3 with 10 gives 6A, with 30 gives 78 1E, and with 300 gives 79 01 2C. Values must stay below
// 65536, as two bytes are the longest form here.
Cbor& Cbor::Head(uint8_t major, uint64_t value)
{
    const uint8_t type = static_cast<uint8_t>(major << 5);
    if (value < 24) {
        bytes.push_back(static_cast<uint8_t>(type | value));
    } else if (value < 0x100) {
        bytes.push_back(type | 24);
        bytes.push_back(static_cast<uint8_t>(value));
    } else {
        bytes.push_back(type | 25);
        bytes.push_back(static_cast<uint8_t>(value >> 8));
        bytes.push_back(static_cast<uint8_t>(value));
    }
    return *this;
}

Cbor& Cbor::Text(const std::string& text)
{
    // The length counts bytes, not characters, which matters for text outside ASCII.
    Head(3, text.size());
    bytes.insert(bytes.end(), text.begin(), text.end());
    return *this;
}

Cbor& Cbor::Bool(bool value)
{
    // True and false are single bytes in CBOR and need no head with a length.
    bytes.push_back(value ? 0xF5 : 0xF4);
    return *this;
}

} // namespace vxmtest
