#pragma once

#include "render/texture/RenderViewTexture.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

// One device's texture of one stream.
struct DeviceTextureInfo
{
    std::string deviceId;
    std::shared_ptr<RenderViewTexture> texture;
};

// A singly-linked list with one lock per node, walked hand over hand (the
// next node is locked before the current one is released), so a device
// thread working on one device's entry never waits for another device's.
// New entries go to the front; lookups find the first entry of an
// identifier (exact, case-sensitive), so an entry pushed again for the same
// device hides the older one until it is removed.
class TextureList
{
public:
    using Info = DeviceTextureInfo;
    using Action = std::function<void(Info&)>;

    TextureList() = default;
    ~TextureList();
    TextureList(const TextureList&) = delete;
    TextureList& operator=(const TextureList&) = delete;

    void PushFront(std::shared_ptr<Info> info);
    // The first entry of the device, or empty.
    std::shared_ptr<Info> Find(const std::string& deviceId);
    // Runs the action on the first entry of the device while holding that
    // entry's lock; false when there is none.
    bool Apply(const std::string& deviceId, const Action& action);
    // Removes every entry of the device.
    void Remove(const std::string& deviceId);
    void Clear();
    int Count();

private:
    struct Node
    {
        std::mutex mutex;
        std::shared_ptr<Info> info;
        std::unique_ptr<Node> next;
    };

    template <class Match>
    void RemoveIf(const Match& match);

    Node m_head;
};
