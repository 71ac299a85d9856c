/*
 * Checks a list of per-device texture records, first on one thread for lookup, callback and
 * removal by identifier, then with readers and a writer running at once. Entries hold a texture
 * built from a null pointer, so no OpenGL context is set up here.
 */
#include "render/deviceupdater/TextureList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

std::shared_ptr<DeviceTextureInfo> Entry(const std::string& id)
{
    auto info = std::make_shared<DeviceTextureInfo>();
    info->deviceId = id;
    info->texture = std::make_shared<RenderViewTexture>(nullptr);
    return info;
}

} // namespace

TEST(TextureList, FindsTheNewestEntryOfADeviceAndRemovesThemAll)
{
    TextureList list;
    auto older = Entry("A");
    auto newer = Entry("A");
    list.PushFront(older);
    list.PushFront(Entry("B"));
    list.PushFront(newer);
    EXPECT_EQ(list.Find("A"), newer);
    EXPECT_FALSE(list.Find("a")) << "identifiers compare byte for byte";
    int applied = 0;
    // The callback adds 1 only if the entry handed over is really B's, so a wrong entry leaves
    // applied at 0.
    EXPECT_TRUE(list.Apply("B", [&](DeviceTextureInfo& info) { applied += info.deviceId == "B"; }));
    EXPECT_FALSE(list.Apply("C", [&](DeviceTextureInfo&) { ++applied; }));
    EXPECT_EQ(applied, 1);

    list.Remove("A");
    EXPECT_EQ(list.Count(), 1);
    EXPECT_FALSE(list.Find("A"));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(TextureList, WalkersAndRemoversOnOtherThreadsRunClean)
{
    TextureList list;
    std::atomic<bool> stop{false};
    std::vector<std::thread> walkers;
    for (const char* id : {"A", "B"}) {
        walkers.emplace_back([&list, &stop, id] {
            while (!stop)
                list.Apply(id, [](DeviceTextureInfo& info) { info.texture->Width(); });
        });
    }
    // Nothing walks "C", so its removal changes the links around entries being walked. Clear every
    // 50 rounds stops the list growing.
    for (int round = 0; round < 2000; ++round) {
        list.PushFront(Entry(round % 2 ? "A" : "B"));
        list.PushFront(Entry("C"));
        if (round % 3 == 0)
            list.Remove("C");
        if (round % 50 == 0)
            list.Clear();
    }
    // Must come before the joins, as the walkers loop until they see it.
    stop = true;
    for (std::thread& walker : walkers)
        walker.join();
}
