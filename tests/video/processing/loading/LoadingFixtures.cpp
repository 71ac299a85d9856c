/*
 * Makes the loading tests' clips by running shell recipes, and supplies a scripted video for cases
 * that need no file. Path looks a name up in a map of this process, then on disk, and only then
 * runs the recipe under a scratch name and publishes the result. Two recipes call Path again for
 * the clip they derive from. Clips stay on disk between runs, so a changed recipe takes effect
 * only once the old file is gone.
 */
#include "tests/video/processing/loading/LoadingFixtures.h"

#include "Sources/Utils/vstreams/OpenMode.h"
#include "Sources/Utils/vstreams/QtStreams.h"
#include "tests/support/SharedFixture.h"
#include "tests/support/ShellCommand.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <map>
#include <mutex>

#include <unistd.h>

namespace loadingfixtures {

namespace {

// -nostdin keeps ffmpeg off the test's input, and -y overwrites a leftover scratch file instead of
// asking.
const std::string kQuiet = "ffmpeg -nostdin -hide_banner -loglevel error -y ";
const std::string kColour = " -color_primaries bt709 -color_trc bt709 -colorspace bt709 -color_range tv ";

std::string Quote(const std::string& path)
{
    return "'" + path + "'";
}

// Rate times seconds is the frame count: 25 fps for 2 s gives 50 frames.
std::string Source(int rate, double seconds)
{
    return "-f lavfi -i testsrc2=size=160x96:rate=" + std::to_string(rate) + " -t " + std::to_string(seconds) + " ";
}

std::string Recipe(const std::string& name, const std::string& out)
{
    const std::string x264 = "-c:v libx264 -x264-params log-level=error -pix_fmt yuv420p" + kColour;
    if (name == "h264.mp4" || name == "clip.mov")
        return kQuiet + Source(25, 2) + x264 + Quote(out);
    if (name == "fps50.mp4")
        return kQuiet + Source(50, 1) + x264 + Quote(out);
    if (name == "hevc.mp4")
        return kQuiet + Source(25, 1) + "-c:v libx265 -x265-params log-level=error -pix_fmt yuv420p -tag:v hvc1"
            + kColour + Quote(out);
    if (name == "mpeg2.mxf")
        return kQuiet + Source(25, 1) + "-c:v mpeg2video -pix_fmt yuv420p" + kColour + Quote(out);
    // Copies the encoded stream, so the frames are those of h264.mp4; the quotes carry the title's
    // outer spaces through the shell.
    if (name == "titled.mp4")
        return kQuiet + "-i " + Quote(Path("h264.mp4")) + " -c copy -metadata title=" + Quote(Title()) + " "
            + Quote(out);
    if (name == "truncated.mp4") {
        const std::string whole = Path("h264.mp4");
        // By default ffmpeg writes the MP4 index after the media data, so the first half lacks it.
        const auto half = QFileInfo(QString::fromStdString(whole)).size() / 2;
        return "head -c " + std::to_string(half) + " " + Quote(whole) + " > " + Quote(out);
    }
    if (name == "text.mp4")
        return "printf 'These are notes about a turntable, not a video.\\n' > " + Quote(out);
    // An unknown name gives an empty recipe, which Path reports as a failed expectation.
    return {};
}

std::string Folder()
{
    static const std::string folder = [] {
        const std::string path = LOADING_FIXTURE_DIR;
        QDir().mkpath(QString::fromStdString(path));
        return path;
    }();
    return folder;
}

} // namespace

std::string TablesFolder()
{
    return Folder() + "/tables";
}

std::string Title()
{
    return "  Turntable Take 7 ";
}

std::string Path(const std::string& name)
{
    // Recursive because Recipe can call Path on the same thread while the lock is held.
    static std::recursive_mutex mutex;
    static std::map<std::string, std::string> made;
    std::lock_guard<std::recursive_mutex> lock(mutex);
    const auto found = made.find(name);
    if (found != made.end())
        return found->second;
    const std::string out = Folder() + "/" + name;
    if (!QFileInfo::exists(QString::fromStdString(out))) {
        // Written under a name of this process, then published whole.
        const size_t dot = name.rfind('.');
        // The extension stays last because ffmpeg picks the container by it: in process 123,
        // h264.mp4 is written as h264.part123.mp4. A name without a dot would make substr throw.
        const std::string scratch = Folder() + "/" + name.substr(0, dot) + ".part" + std::to_string(getpid())
            + name.substr(dot);
        const std::string recipe = Recipe(name, scratch);
        EXPECT_FALSE(recipe.empty()) << name;
        bool made = false;
        velmora_test::RunCommand(recipe, &made);
        EXPECT_TRUE(velmora_test::PublishFixture(scratch, out, made)) << name;
    }
    // Stored even when making the clip failed, so this process does not run the recipe again.
    made[name] = out;
    return out;
}

std::shared_ptr<vstreams::IStream> OpenFile(const std::string& path)
{
    return vstreams::OpenFileStream(path, vstreams::OpenMode::Read);
}

std::string Probe(const std::string& path, const std::string& entry)
{
    std::string value = velmora_test::RunCommand("ffprobe -v error -select_streams v:0 -count_packets -show_entries stream="
                                                 + entry + " -of default=noprint_wrappers=1:nokey=1 " + Quote(path));
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r'))
        value.pop_back();
    return value;
}

std::shared_ptr<vvideo::VideoInfoImp> ValidInfo(int64_t frames)
{
    auto info = std::make_shared<vvideo::VideoInfoImp>();
    info->width = info->displayWidth = 16;
    info->height = info->displayHeight = 8;
    info->frameCount = frames;
    // At 25 fps a frame lasts 40000 microseconds, so the default 10 frames give 400000.
    info->durationUs = frames * 40000;
    info->frameRateNum = 25;
    info->frameRateDen = 1;
    info->formatKind = 1; // planar 4:2:0, no conversion
    return info;
}

ScriptedOpening::ScriptedOpening(int status, vvideo::SharedVideoInfo info, std::function<void()> hook)
    : m_status(status)
    , m_info(std::move(info))
    , m_hook(std::move(hook))
{
}

void ScriptedOpening::AddListener(std::shared_ptr<vvideo::LoadingListener> listener)
{
    // Kept weakly: a listener that has expired by the time of the load is skipped.
    m_listeners.push_back(listener);
}

void ScriptedOpening::RemoveListener(std::shared_ptr<vvideo::LoadingListener>) {}

bool ScriptedOpening::Load(std::shared_ptr<const vstreams::ITempFolder>, std::shared_ptr<vstreams::IStream>, int,
                           bool)
{
    // Runs before any report, so a gate in the hook holds back both progress and completion.
    if (m_hook)
        m_hook();
    for (const auto& weak : m_listeners)
        if (const auto listener = weak.lock())
            listener->ReportProgress(0.5);
    for (const auto& weak : m_listeners)
        if (const auto listener = weak.lock())
            listener->LoadingComplete(m_status);
    // Set after the listeners are told, so IsLoaded still gives its earlier answer inside
    // LoadingComplete.
    m_loaded = m_status == 0;
    return m_loaded;
}

void ScriptedOpening::LoadAsync(std::shared_ptr<const vstreams::ITempFolder>, std::shared_ptr<vstreams::IStream>, int,
                                bool)
{
}

} // namespace loadingfixtures
