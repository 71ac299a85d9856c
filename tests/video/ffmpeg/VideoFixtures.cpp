/*
 * Makes the test clips with shell commands and hands them out as paths, streams or bytes. Path
 * looks a name up in its map, then on disk, and otherwise runs the command from Recipe into a
 * scratch file that is published under the final name. Some recipes start from h264.mp4 and so
 * call Path again while its lock is held, which is why the mutex is recursive. ProbePacketTimes
 * and RawFrame get reference values from the tools for tests to compare a reader with.
 */
#include "VideoFixtures.h"

#include "Sources/Utils/vstreams/OpenMode.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "tests/support/SharedFixture.h"
#include "tests/support/ShellCommand.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>

#include <unistd.h>

namespace fixtures {

namespace {

const char* kQuiet = "ffmpeg -nostdin -hide_banner -loglevel error -y ";
const char* kSource = "-f lavfi -i testsrc2=size=160x96:rate=25 -t 2 ";

// Keeps spaces and shell characters in a path literal; the path itself must hold no single quote.
std::string Quote(const std::string& path)
{
    return "'" + path + "'";
}

// What ffmpeg writes for each fixture, given the output path.
std::string Recipe(const std::string& name, const std::string& out)
{
    const std::string q = kQuiet;
    const std::string src = kSource;
    // Equal keyint and min-keyint with scene cuts off fix the key frames at 0, 12, 24, 36 and 48
    // of the 50 frames, so tests can name a key frame by its index.
    if (name == "h264.mp4")
        return q + src
            + "-c:v libx264 -x264-params keyint=12:min-keyint=12:scenecut=0:bframes=2:log-level=error "
              "-pix_fmt yuv420p "
            + Quote(out);
    if (name == "hevc.mp4")
        return q + "-f lavfi -i testsrc2=size=160x96:rate=25 -t 1 -c:v libx265 -x265-params log-level=error "
                   "-pix_fmt yuv420p -tag:v hvc1 "
            + Quote(out);
    if (name == "vp9.webm")
        return q + "-f lavfi -i testsrc2=size=160x96:rate=25 -t 1 -c:v libvpx-vp9 -deadline realtime " + Quote(out);
    if (name == "yuva444p.mkv")
        return q + "-f lavfi -i testsrc2=size=64x48:rate=25 -t 1 -vf format=yuva444p -c:v ffv1 " + Quote(out);
    if (name == "yuv420p10.mkv")
        return q + "-f lavfi -i testsrc2=size=64x48:rate=25 -t 1 -pix_fmt yuv420p10le -c:v ffv1 " + Quote(out);
    if (name == "sar.avi")
        return q + "-f lavfi -i testsrc2=size=720x576:rate=25 -t 0.4 -vf setsar=16/11 -c:v mpeg4 " + Quote(out);
    if (name == "rot90.mp4")
        return q + "-i " + Quote(Path("h264.mp4")) + " -c copy -metadata:s:v rotate=90 " + Quote(out);
    // A pipe cannot be rewound, so the muxer has no way to go back and fill in the duration.
    if (name == "nodur.mkv")
        return q + "-i " + Quote(Path("h264.mp4")) + " -c copy -f matroska pipe:1 > " + Quote(out);
    // 0.2 s is frame 5, between the key frames 0 and 12; -copyinkf keeps the packets that come
    // before the next key frame.
    if (name == "nonkey.mp4")
        return q + "-i " + Quote(Path("h264.mp4")) + " -ss 0.2 -copyinkf -c copy " + Quote(out);
    // The filter converts the pixels and the later options write the matching tags, so the two
    // clips differ in both sample range and range tag.
    if (name == "bt709.mp4" || name == "fullrange.mp4") {
        const bool full = name == "fullrange.mp4";
        return q + "-f lavfi -i testsrc2=size=64x48:rate=25 -t 0.4 -vf scale=out_color_matrix=bt709:out_range="
            + (full ? "full" : "limited")
            + " -c:v libx264 -x264-params log-level=error -pix_fmt yuv420p -color_primaries bt709 -color_trc bt709 "
              "-colorspace bt709 -color_range "
            + (full ? "pc " : "tv ") + Quote(out);
    }
    if (name == "tagged.mp4")
        return q + "-i " + Quote(Path("h264.mp4")) + " -c copy -metadata title=Turntable -metadata:s:v handler_name=Cam "
            + Quote(out);
    // Frames are 0.5 ms apart, but Matroska counts in whole milliseconds by default, so neighbours
    // round to equal times.
    if (name == "dup.mkv")
        return q + "-f lavfi -i testsrc2=size=64x48:rate=2000 -frames:v 20 -c:v mpeg4 -g 1 " + Quote(out);
    if (name == "audio_only.m4a")
        return q + "-f lavfi -i sine=frequency=440:duration=1 -c:a aac " + Quote(out);
    // Zipping from inside the scratch folder keeps folders out of the entry name. The output path
    // must be absolute, since it is used after the cd; -0 stores the clip uncompressed.
    if (name == "entry.zip") {
        const std::string scratch = out + ".d";
        return "mkdir -p " + Quote(scratch) + " && cp " + Quote(Path("h264.mp4")) + " " + Quote(scratch + "/entry.mp4")
            + " && cd " + Quote(scratch) + " && zip -q -0 " + Quote(out) + " entry.mp4 && cd .. && rm -r "
            + Quote(scratch);
    }
    // An unknown name gives an empty command, which Path reports as a test failure.
    return {};
}

} // namespace

std::string Folder()
{
    // Shared by the test processes of one build tree, so each video is
    // written once; the first finished file is the one every process reads.
    static const std::string folder = [] {
        const std::string path = VIDEO_FIXTURE_DIR;
        QDir().mkpath(QString::fromStdString(path));
        return path;
    }();
    return folder;
}

std::string Run(const std::string& command, bool* succeeded)
{
    return velmora_test::RunCommand(command, succeeded);
}

std::string Path(const std::string& name)
{
    static std::recursive_mutex mutex;
    static std::map<std::string, std::string> made;
    std::lock_guard<std::recursive_mutex> lock(mutex);
    const auto found = made.find(name);
    if (found != made.end())
        return found->second;
    const std::string out = Folder() + "/" + name;
    // A file already in the folder is used as it is, so a changed recipe takes effect only once
    // the old file is deleted.
    if (!QFileInfo::exists(QString::fromStdString(out))) {
        // Written under a name of this process, then published whole.
        const size_t dot = name.rfind('.');
        // The process id goes before the extension, as in h264.part4711.mp4, because ffmpeg picks
        // the container by extension. The name must therefore contain a dot; without one substr
        // throws.
        const std::string scratch = Folder() + "/" + name.substr(0, dot) + ".part" + std::to_string(getpid())
            + name.substr(dot);
        const std::string recipe = Recipe(name, scratch);
        EXPECT_FALSE(recipe.empty()) << name;
        bool made = false;
        Run(recipe, &made);
        EXPECT_TRUE(velmora_test::PublishFixture(scratch, out, made)) << name;
    }
    // Stored even when the command failed, so later calls return the path without running it
    // again.
    made[name] = out;
    return out;
}

std::shared_ptr<vstreams::IStream> OpenFile(const std::string& path)
{
    return vstreams::OpenFileStream(path, vstreams::OpenMode::Read);
}

std::vector<char> ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::shared_ptr<vstreams::IStream> MemoryStream(const std::vector<char>& bytes)
{
    return vstreams::MakeMemoryStream(std::make_shared<QByteArray>(bytes.data(), int(bytes.size())));
}

std::vector<int64_t> ProbePacketTimes(const std::string& path)
{
    std::istringstream lines(Run("ffprobe -v error -select_streams v:0 -show_entries packet=pts_time -of csv=p=0 "
                                 + Quote(path)));
    std::vector<int64_t> times;
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line == "N/A")
            continue;
        // The tool prints seconds, so 0.040000 becomes 40000; rounding absorbs the binary error of
        // the product.
        times.push_back(std::llround(std::stod(line) * 1e6));
    }
    // Packets arrive in decode order, which B-frames make differ from time order. Sorting comes
    // first because unique drops only neighbouring repeats.
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    return times;
}

std::vector<uint8_t> RawFrame(const std::string& path, int index)
{
    // The backslash keeps the comma inside eq() from ending the filter: index 12 gives
    // select=eq(n\,12), with n counted from 0. Passthrough stops ffmpeg from repeating the frame
    // to fill the gap before it.
    const std::string output = Run(std::string(kQuiet) + "-i " + Quote(path) + " -vf 'select=eq(n\\," + std::to_string(index)
                                   + ")' -fps_mode passthrough -frames:v 1 -f rawvideo pipe:1");
    return {output.begin(), output.end()};
}

} // namespace fixtures
