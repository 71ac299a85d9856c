/*
 * Builds the inputs of the export tests and inspects their output. Colour tables are made on first
 * use and kept for the whole process, because each covers all 256 * 256 * 256 colours; synthetic
 * pictures are drawn pixel by pixel and gathered into arrays. Finished files are examined by
 * running ffprobe and turning its flat "key=value" lines into maps and lists. The files themselves
 * go into one temporary folder shared by the process.
 */
#include "ExportFixtures.h"

#include "imageprocessing/vimage/ImageArrayWrappers.h"
#include "imageprocessing/vimage/ImageBufferView.h"
#include "imageprocessing/vimage/MemoryImage.h"
#include "tests/support/ShellCommand.h"
#include "tests/support/VideoColourTables.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/log.h>
}

#include <QTemporaryDir>

#include <map>
#include <mutex>
#include <sstream>

namespace exportfixtures {

namespace {

// The encoder's statistics at the end of every export would bury the
// test output.
const bool kQuietFfmpeg = [] {
    // Runs while the namespace's constants are initialised; errors are still printed.
    av_log_set_level(AV_LOG_ERROR);
    return true;
}();

const size_t kCells = size_t(256) * 256 * 256;

// Joins the fields with "/" so that 1 and 11 cannot be confused with 11 and 1. A field left out
// here would let two descriptions share one table.
std::string Key(const vvideo::ColorDescription& c)
{
    return std::to_string(c.primaries) + "/" + std::to_string(c.transfer) + "/" + std::to_string(c.matrix) + "/"
        + std::to_string(c.range) + "/" + std::to_string(c.exactTransfer);
}

using TableMaker = std::vector<uint8_t> (*)(const vvideo::ColorDescription&, int);

// The lock is held while the table is built, so a second caller with the same key waits for it
// instead of building it again. Returning a reference works because inserting into a std::map
// leaves its existing elements where they are.
const std::vector<uint8_t>& Cached(const std::string& key, TableMaker make, const vvideo::ColorDescription& color)
{
    static std::mutex mutex;
    static std::map<std::string, std::vector<uint8_t>> tables;
    std::lock_guard<std::mutex> lock(mutex);
    auto found = tables.find(key);
    if (found == tables.end())
        found = tables.emplace(key, make(color, 4)).first;
    return found->second;
}

// The chart's colours, the bars' colours.
const uint8_t kChart[12][3] = {{68, 82, 115},  {130, 150, 194}, {157, 122, 98}, {67, 108, 87},
                               {177, 128, 133}, {170, 189, 103}, {44, 126, 214}, {166, 91, 80},
                               {99, 90, 193},  {108, 60, 94},   {64, 188, 157}, {46, 163, 224}};
// Entries are in R, G, B order; Picture reverses them for its B, G, R pixels.
const uint8_t kBars[6][3] = {{235, 235, 235}, {16, 180, 180}, {180, 180, 16}, {16, 180, 16}, {180, 16, 180}, {16, 16, 180}};

} // namespace

const std::vector<uint8_t>& ForwardTable(const vvideo::ColorDescription& color)
{
    // The prefix keeps both directions apart in the one map that Cached shares between them.
    return Cached("fwd" + Key(color), &velmora_test::ForwardColourTable, color);
}

const std::vector<uint8_t>& InverseTable(const vvideo::ColorDescription& color)
{
    return Cached("inv" + Key(color), &velmora_test::InverseColourTable, color);
}

const std::vector<uint8_t>& CopyTable()
{
    static const std::vector<uint8_t> table = [] {
        std::vector<uint8_t> cells(kCells * 3);
        for (size_t n = 0; n < kCells; ++n) {
            // The cell index is (B << 16) | (G << 8) | R, so splitting it gives the pixel's bytes
            // back in memory order. Bytes 200, 77, 99 select cell 13127011, which holds 200, 77,
            // 99.
            cells[n * 3] = uint8_t(n >> 16);
            cells[n * 3 + 1] = uint8_t(n >> 8);
            cells[n * 3 + 2] = uint8_t(n);
        }
        return cells;
    }();
    return table;
}

std::shared_ptr<vimage::IImage> Picture(int index, int width, int height)
{
    std::shared_ptr<vimage::IImage> image = vimage::CreateMemoryImage(width, height, 3);
    vimage::ImageBufferView view(image);
    // Clearing the lowest bit keeps the edge between bars and chart on an even row: height 50
    // gives 24, not 25.
    const int barsHeight = (height / 2) & ~1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* colour;
            if (y < barsHeight) {
                // Bars are 16 pixels wide and repeat after 96. Adding 2 * index moves them left:
                // bar 1 starts at x = 16 in frame 0 and at x = 14 in frame 1.
                colour = kBars[((x + 2 * index) / 16) % 6];
            } else {
                // Multiplying before dividing spreads the 4 columns and 3 rows over the whole
                // area. At 320 x 240 a chart field is 80 x 40 pixels.
                const int column = x * 4 / width;
                const int row = (y - barsHeight) * 3 / (height - barsHeight);
                colour = kChart[row * 4 + column];
            }
            uint8_t* pixel = view.data + (size_t(y) * width + x) * 3;
            pixel[0] = colour[2];
            pixel[1] = colour[1];
            pixel[2] = colour[0];
        }
    return image;
}

std::shared_ptr<vimage::IImage> Solid(int width, int height, int bytesPerPixel, uint8_t value)
{
    std::shared_ptr<vimage::IImage> image = vimage::CreateMemoryImage(width, height, bytesPerPixel);
    vimage::ImageBufferView view(image);
    std::fill(view.data, view.data + view.dataSize, value);
    return image;
}

std::shared_ptr<vimage::IImageArray> Clip(int count, int width, int height)
{
    std::vector<std::shared_ptr<vimage::IImage>> images;
    for (int i = 0; i < count; ++i)
        images.push_back(Picture(i, width, height));
    return ArrayOf(images);
}

std::shared_ptr<vimage::IImageArray> ArrayOf(const std::vector<std::shared_ptr<vimage::IImage>>& images)
{
    std::shared_ptr<vimage::IMemoryImageArray> array = vimage::CreateMemoryImageArray();
    for (const auto& image : images)
        array->Append(image);
    return array;
}

double Psnr(const vimage::IImage& a, const vimage::IImage& b)
{
    return velmora_test::Psnr(a, b);
}

std::string Run(const std::string& command)
{
    return velmora_test::RunCommand(command);
}

std::map<std::string, std::string> Probe(const std::string& path)
{
    // With -count_frames ffprobe decodes the stream, so nb_read_frames is a real count and not a
    // value taken from the container.
    const std::string text = Run("ffprobe -v error -count_frames -select_streams v:0 -show_streams -show_format "
                                 "-of flat=s=. '"
                                 + path + "'");
    std::map<std::string, std::string> entries;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        std::string key = line.substr(0, equals);
        std::string value = line.substr(equals + 1);
        if (value.size() >= 2 && value.front() == '"')
            value = value.substr(1, value.size() - 2);
        // Shortens "streams.stream.0.codec_name" to "codec_name". Keys of a further stream get
        // "other." in front, so they cannot overwrite the first stream's; "format." keys stay as
        // they are. The longer prefix has to be tested first, since it also begins with "streams".
        const std::string stream = "streams.stream.0.";
        if (key.compare(0, stream.size(), stream) == 0)
            key = key.substr(stream.size());
        else if (key.compare(0, 7, "streams") == 0)
            key = "other." + key;
        entries[key] = value;
    }
    return entries;
}

std::vector<int> KeyFrames(const std::string& path)
{
    // Lines "frames.frame.<n>.key_frame=<0|1>"; side data of a frame comes
    // under keys of its own.
    const std::string text
        = Run("ffprobe -v error -select_streams v:0 -show_entries frame=key_frame -of flat '" + path + "'");
    std::vector<int> keys;
    std::istringstream lines(text);
    std::string line;
    // For "frames.frame.12.key_frame=1" std::stoi starts behind the prefix and stops at the dot,
    // giving 12. The size check comes before the subtraction, which would wrap around on a shorter
    // line.
    const std::string prefix = "frames.frame.";
    const std::string suffix = ".key_frame=1";
    while (std::getline(lines, line))
        if (line.compare(0, prefix.size(), prefix) == 0 && line.size() > suffix.size()
            && line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
            keys.push_back(std::stoi(line.substr(prefix.size())));
    return keys;
}

std::string TempPath(const std::string& name)
{
    // Removed with its files when the test process ends.
    static const QTemporaryDir folder;
    // Equal names give equal paths, so tests that must not overwrite each other's files need
    // different names.
    return folder.path().toStdString() + "/" + name;
}

} // namespace exportfixtures
