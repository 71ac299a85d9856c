#pragma once

#include "video/engine/IVideo.h"
#include "video/engine/VideoInfoImp.h"

#include <memory>

// A video that is already described and never loads: for code that only
// reads a video's info.
class FixedVideo : public vvideo::IVideo
{
public:
    explicit FixedVideo(vvideo::SharedVideoInfo info = {})
        : info(std::move(info))
    {
    }

    void AddListener(std::shared_ptr<vvideo::LoadingListener>) override {}
    void RemoveListener(std::shared_ptr<vvideo::LoadingListener>) override {}
    bool Load(std::shared_ptr<const vstreams::ITempFolder>, std::shared_ptr<vstreams::IStream>, int, bool) override
    {
        return false;
    }
    void LoadAsync(std::shared_ptr<const vstreams::ITempFolder>, std::shared_ptr<vstreams::IStream>, int, bool) override
    {
    }
    bool IsLoaded() const override { return bool(info); }
    vvideo::SharedVideoInfo GetInfo() const override { return info; }
    vvideo::SharedVideoReader GetReader() const override { return {}; }

    vvideo::SharedVideoInfo info;
};

// A description of the given size, rotation and frame count.
inline std::shared_ptr<vvideo::VideoInfoImp> MakeFixedInfo(int width, int height, int rotation, int64_t frames)
{
    auto info = std::make_shared<vvideo::VideoInfoImp>();
    info->width = info->displayWidth = width;
    info->height = info->displayHeight = height;
    info->rotation = rotation;
    info->frameCount = frames;
    return info;
}
