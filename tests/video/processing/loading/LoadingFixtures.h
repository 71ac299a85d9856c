#pragma once

#include "Sources/Utils/vstreams/IStream.h"
#include "video/engine/IVideo.h"
#include "video/engine/VideoInfoImp.h"
#include "video/engine/VideoListeners.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Clips the loading tests write with the ffmpeg command-line tool into one
// folder of the build tree, each made on first use, and a scripted engine
// video for what real clips cannot show.
namespace loadingfixtures {

// "h264.mp4" (libx264, 160 x 96, 25 fps, 2 s), "clip.mov" (the same in a
// QuickTime file), "hevc.mp4" (libx265), "mpeg2.mxf" (MPEG-2 in MXF),
// "fps50.mp4" (50 fps, 1 s), "titled.mp4" (h264.mp4 with a title),
// "truncated.mp4" (the first half of h264.mp4), "text.mp4" (plain text).
// All carry BT.709 limited-range colour tags, so they share one table.
std::string Path(const std::string& name);
// A look-up-tables folder shared by the test processes of the build tree,
// so each table is generated once (the generator writes whole files only).
std::string TablesFolder();
// The title "titled.mp4" carries, as written.
std::string Title();
std::shared_ptr<vstreams::IStream> OpenFile(const std::string& path);
// ffprobe's value of one entry of the first video stream.
std::string Probe(const std::string& path, const std::string& entry);

// A valid description of a small video.
std::shared_ptr<vvideo::VideoInfoImp> ValidInfo(int64_t frames = 10);

// An engine video whose load reports the given progress and status to its
// listeners, runs the hook first (to hold a load up) and answers true for
// status 0.
class ScriptedOpening : public vvideo::IVideo
{
public:
    ScriptedOpening(int status, vvideo::SharedVideoInfo info, std::function<void()> hook = {});

    void AddListener(std::shared_ptr<vvideo::LoadingListener> listener) override;
    void RemoveListener(std::shared_ptr<vvideo::LoadingListener> listener) override;
    bool Load(std::shared_ptr<const vstreams::ITempFolder>, std::shared_ptr<vstreams::IStream>, int, bool) override;
    void LoadAsync(std::shared_ptr<const vstreams::ITempFolder>, std::shared_ptr<vstreams::IStream>, int,
                   bool) override;
    bool IsLoaded() const override { return m_loaded; }
    vvideo::SharedVideoInfo GetInfo() const override { return m_info; }
    vvideo::SharedVideoReader GetReader() const override { return {}; }

private:
    int m_status;
    vvideo::SharedVideoInfo m_info;
    std::function<void()> m_hook;
    std::vector<std::weak_ptr<vvideo::LoadingListener>> m_listeners;
    bool m_loaded = false;
};

} // namespace loadingfixtures
