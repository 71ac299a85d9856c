#pragma once

#include <memory>

// Shared handles of the video engine, passed between its worker threads and
// the GUI (by value through queued Qt signals).
namespace vvideo {

class IVideoFrame;
class IVideoInfo;
class IVideo;
class IVideoPlayer;
class IVideoReader;
class ColorTable;
class VideoFragment;
class PlayerListener;
class LoadingListener;

using SharedVideoFrame = std::shared_ptr<IVideoFrame>;
using SharedVideoInfo = std::shared_ptr<IVideoInfo>;
using SharedVideo = std::shared_ptr<IVideo>;
using SharedVideoPlayer = std::shared_ptr<IVideoPlayer>;
using SharedVideoReader = std::shared_ptr<IVideoReader>;
using SharedColorTable = std::shared_ptr<ColorTable>;
using SharedVideoFragment = std::shared_ptr<VideoFragment>;

} // namespace vvideo
