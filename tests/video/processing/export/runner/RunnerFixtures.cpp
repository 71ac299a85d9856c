/*
 * Makes the inputs of the video export tests and turns the files they produce back into values
 * that can be compared. Images are built in memory, while clips are encoded once into a folder
 * that later runs reuse. Probe and DecodeFirstPixels run the ffmpeg tools through the shell and
 * parse what they print, the first as text and the second as raw bytes. Nearest then maps a
 * decoded pixel back to the palette entry it came from.
 */
#include "tests/video/processing/export/runner/RunnerFixtures.h"

#include "imageprocessing/vimage/ImageArrayWrappers.h"
#include "imageprocessing/vimage/ImageBufferView.h"
#include "imageprocessing/vimage/MemoryImage.h"
#include "tests/support/SharedFixture.h"
#include "tests/support/ShellCommand.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <sstream>

#include <unistd.h>

namespace runnerfixtures {
namespace {

// Keeps the shell from splitting a path at spaces. The path itself must hold no single quote,
// which would end the quoting.
std::string Quote(const std::string& path)
{
    return "'" + path + "'";
}

std::string Folder()
{
    // The initialiser of a static local runs once, even with several threads, so the folder is
    // created on the first call and only returned afterwards.
    static const std::string folder = [] {
        const std::string path = RUNNER_FIXTURE_DIR;
        QDir().mkpath(QString::fromStdString(path));
        return path;
    }();
    return folder;
}

} // namespace

std::shared_ptr<vimage::IImage> Solid(int width, int height, Rgb colour)
{
    std::shared_ptr<vimage::IImage> image = vimage::CreateMemoryImage(width, height, 3);
    vimage::ImageBufferView view(image);
    // The bound i + 2 stops at the last whole pixel. The colour comes as R, G, B and is written in
    // reverse.
    for (size_t i = 0; i + 2 < view.dataSize; i += 3) {
        view.data[i] = colour[2];
        view.data[i + 1] = colour[1];
        view.data[i + 2] = colour[0];
    }
    return image;
}

std::shared_ptr<vimage::IImageArray> ArrayOf(const std::vector<std::shared_ptr<vimage::IImage>>& images)
{
    std::shared_ptr<vimage::IMemoryImageArray> array = vimage::CreateMemoryImageArray();
    for (const auto& image : images)
        array->Append(image);
    return array;
}

std::string TablesFolder()
{
    return Folder() + "/tables";
}

std::string IndexClip(const std::string& name, int frames, int base)
{
    const std::string out = Folder() + "/" + name;
    // A clip is found again by its name alone: other values of frames or base need another name,
    // or the old clip is returned.
    if (!QFileInfo::exists(QString::fromStdString(out))) {
        // The process id keeps two test processes that make the same clip at once from writing
        // into one scratch file.
        const std::string scratch = Folder() + "/part" + std::to_string(getpid()) + "-" + name;
        bool made = false;
        // N is the frame number: base 20 gives 20, 28, 36 and so on. The very low crf keeps these
        // levels close to exact after encoding.
        velmora_test::RunCommand(
            "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi "
            "-i \"nullsrc=s=64x64:r=30,format=yuv420p,geq=lum='"
            + std::to_string(base) + "+8*N':cb=128:cr=128\" -frames:v " + std::to_string(frames)
            + " -c:v libx264 -x264-params log-level=error -crf 1 -pix_fmt yuv420p -color_primaries bt709 -color_trc "
              "bt709 -colorspace bt709 -color_range tv "
            + Quote(scratch),
            &made);
        EXPECT_TRUE(velmora_test::PublishFixture(scratch, out, made)) << name;
    }
    return out;
}

std::map<std::string, std::string> Probe(const std::string& path)
{
    // With -count_frames ffprobe decodes the stream to count its frames, which is what fills
    // nb_read_frames.
    const std::string text = velmora_test::RunCommand(
        "ffprobe -v error -count_frames -select_streams v:0 -show_streams -show_format -of flat=s=. " + Quote(path));
    std::map<std::string, std::string> entries;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Splits at the first equals sign, so a value may hold more of them. The line
        // streams.stream.0.codec_name="h264" ends up as codec_name with the value h264.
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        std::string key = line.substr(0, equals);
        std::string value = line.substr(equals + 1);
        if (value.size() >= 2 && value.front() == '"')
            value = value.substr(1, value.size() - 2);
        const std::string stream = "streams.stream.0.";
        if (key.compare(0, stream.size(), stream) == 0)
            key = key.substr(stream.size());
        entries[key] = value;
    }
    return entries;
}

std::vector<std::vector<uint8_t>> DecodeFirstPixels(const std::string& path, const std::string& pixelFormat,
                                                    int channels)
{
    const std::string bytes = velmora_test::RunCommand(
        "ffmpeg -nostdin -hide_banner -loglevel error -i " + Quote(path)
        + " -vf crop=iw/8:ih/8,scale=4:4:flags=area -f rawvideo -pix_fmt " + pixelFormat + " -");
    // A frame is 4 x 4 = 16 pixels: 48 bytes for rgb24, 16 for gray. The channels must match the
    // pixel format, or frames are cut at the wrong places.
    const size_t frameBytes = size_t(16) * channels;
    std::vector<std::vector<uint8_t>> pixels;
    for (size_t at = 0; at + frameBytes <= bytes.size(); at += frameBytes)
        pixels.emplace_back(bytes.begin() + at, bytes.begin() + at + channels);
    return pixels;
}

// Compares squared distances. The first of equally near colours wins, and -1 comes back only for
// an empty list.
int Nearest(const std::vector<uint8_t>& pixel, const std::vector<Rgb>& colours)
{
    int best = -1;
    int bestDistance = std::numeric_limits<int>::max();
    for (size_t c = 0; c < colours.size(); ++c) {
        int distance = 0;
        for (size_t k = 0; k < 3 && k < pixel.size(); ++k) {
            const int d = int(pixel[k]) - int(colours[c][k]);
            distance += d * d;
        }
        if (distance < bestDistance) {
            bestDistance = distance;
            best = int(c);
        }
    }
    return best;
}

} // namespace runnerfixtures
