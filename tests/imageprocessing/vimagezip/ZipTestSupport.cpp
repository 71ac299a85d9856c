/*
 * Helpers shared by the zip tests: an array of numbered 2x2 grey images with chosen gaps, a PNG
 * writer and reader of such numbers, and a runner for command-line tools. The number is the pixel
 * value, so ValueOf tells which image came back.
 */
#include "ZipTestSupport.h"

#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimagecodecs/CodecFactory.h"
#include "imageprocessing/vimagecodecs/CvCodecs.h"

#include <QProcess>
#include <QStringList>

#include <algorithm>

namespace ziptest {

NumberedArray::NumberedArray(size_t count, std::vector<size_t> holes) : m_count(count), m_holes(std::move(holes)) {}

std::shared_ptr<vimage::IImage> NumberedArray::GetImage(size_t index)
{
    if (index >= m_count || std::find(m_holes.begin(), m_holes.end(), index) != m_holes.end())
        return {};
    auto image = vimage::opencv::CreateImage(2, 2, vimage::PixelFormat::Gray);
    // The index is cut to 8 bits, so image 256 would hold 0 again; values identify images just
    // below that.
    image->SetData(std::vector<uint8_t>(4, static_cast<uint8_t>(index)));
    return image;
}

int ValueOf(const std::shared_ptr<vimage::IImage>& image)
{
    if (!image)
        return -1;
    std::vector<uint8_t> pixels;
    image->GetData(pixels);
    return pixels.at(0);
}

void WritePng(const std::string& path, int value)
{
    auto image = vimage::opencv::CreateImage(2, 2, vimage::PixelFormat::Gray);
    image->SetData(std::vector<uint8_t>(4, static_cast<uint8_t>(value)));
    vimage::SaveImage(image, path, vimage::opencv::CreatePngEncoder(1));
}

ToolResult RunTool(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder)
{
    QProcess process;
    if (!folder.empty())
        process.setWorkingDirectory(QString::fromStdString(folder));
    // Error output is merged into the same text, so a failed check can print what the tool
    // complained about.
    process.setProcessChannelMode(QProcess::MergedChannels);
    QStringList list;
    for (const auto& argument : arguments)
        list << QString::fromStdString(argument);
    process.start(QString::fromStdString(program), list);
    ToolResult result;
    // A tool that cannot start or runs longer than 60 seconds gives the default ToolResult.
    if (!process.waitForFinished(60000))
        return result;
    result.output = process.readAll().toStdString();
    // After a crash the process has no meaningful exit code, so -1 is reported.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

} // namespace ziptest
