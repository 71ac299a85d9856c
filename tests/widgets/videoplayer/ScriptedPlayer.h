/*
 * Gives tests a video player that decodes nothing and starts no thread. Commands change a few
 * plain fields, and those that matter to the tests are logged as text, which TakeCalls hands out;
 * Notify raises player events on the calling thread. The mutex covers the call log and the
 * listener list, while position, marks and flags are unguarded and belong to one thread at a time.
 */
#pragma once

#include "video/engine/IVideoPlayer.h"
#include "video/engine/VideoListeners.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// A player of a video of FrameCount frames at 25 frames a second that only
// records what it is asked, and calls its listeners when the test says so.
class ScriptedPlayer : public vvideo::IVideoPlayer
{
public:
    static constexpr int64_t FrameCount = 500;
    // Microseconds: one second divided by 25. Frame 250 is at 10000000, which is 10 s.
    static constexpr int64_t FrameTime = 40000;

    bool Play() override
    {
        Record("Play");
        // Returns the state before the call, so a second Play in a row gives true. Pause likewise
        // tells whether there was anything to pause.
        return std::exchange(m_playing, true);
    }
    bool Pause() override
    {
        Record("Pause");
        return std::exchange(m_playing, false);
    }
    int64_t Stop() override
    {
        Record("Stop");
        m_playing = false;
        // Goes back to the start mark and not to frame 0. With the start at 100 the returned time
        // is 4000000.
        m_current = m_start;
        return m_current * FrameTime;
    }
    bool IsPlaying() const override { return m_playing; }
    int64_t Seek(int64_t frame) override
    {
        m_current = Clamp(frame);
        // Logged after clamping, so Seek(700) appears as "Seek 499".
        Record("Seek " + std::to_string(m_current));
        return m_current * FrameTime;
    }
    void SetStartFrame(int64_t frame) override
    {
        m_start = Clamp(frame);
        Record("SetStartFrame " + std::to_string(m_start));
    }
    void SetEndFrame(int64_t frame) override
    {
        // Clamped to the video but not compared with the start mark, so a caller that sends marks
        // in the wrong order shows up in the log.
        m_end = Clamp(frame);
        Record("SetEndFrame " + std::to_string(m_end));
    }
    // Leaves no entry in the log.
    void SetLooped(bool loop) override { m_loop = loop; }
    int64_t GetStartFrame() const override { return m_start; }
    int64_t GetEndFrame() const override { return m_end; }
    bool IsLooped() const override { return m_loop; }
    int64_t GetStartTime() const override { return m_start * FrameTime; }
    int64_t GetEndTime() const override { return m_end * FrameTime; }
    void AddListener(std::shared_ptr<vvideo::PlayerListener> listener) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Stored as a weak pointer, so the player does not keep its listeners alive. Adding one
        // twice stores two entries, and RemoveListener drops both.
        m_listeners.push_back(listener);
    }
    void RemoveListener(std::shared_ptr<vvideo::PlayerListener> listener) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_listeners.erase(std::remove_if(m_listeners.begin(), m_listeners.end(),
                                         [&](const std::weak_ptr<vvideo::PlayerListener>& held) {
                                             return held.lock() == listener;
                                         }),
                          m_listeners.end());
    }
    vvideo::SharedVideoFrame GetCurrentFrame() const override { return {}; }
    int64_t GetCurrentTime() const override { return m_current * FrameTime; }
    int64_t GetCurrentFrameIndex() const override { return m_current; }

    // Calls every live listener, as the play worker would.
    template <typename Call>
    void Notify(Call call)
    {
        // The list is copied under the lock and called without it. A listener may call back into
        // the player, where Record takes the same non-recursive mutex and would otherwise
        // deadlock.
        std::vector<std::weak_ptr<vvideo::PlayerListener>> listeners;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            listeners = m_listeners;
        }
        for (const auto& weak : listeners)
            if (auto listener = weak.lock())
                call(*listener);
    }

    // Counts expired entries too, so the number drops only through RemoveListener.
    size_t ListenerCount() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_listeners.size();
    }
    // Empties the log as well, so each call returns just what came since the last one.
    std::vector<std::string> TakeCalls()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return std::exchange(m_calls, {});
    }
    // Neither clamped nor logged: it moves the player without looking like a command.
    void SetCurrentFrame(int64_t frame) { m_current = frame; }
    void SetPlaying(bool playing) { m_playing = playing; }

private:
    static int64_t Clamp(int64_t frame) { return std::clamp<int64_t>(frame, 0, FrameCount - 1); }
    void Record(std::string call)
    {
        // Locks the mutex itself, so it must not be called with the mutex held.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(std::move(call));
    }

    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
    std::vector<std::weak_ptr<vvideo::PlayerListener>> m_listeners;
    bool m_playing = false;
    bool m_loop = false;
    int64_t m_start = 0;
    int64_t m_end = FrameCount - 1;
    int64_t m_current = 0;
};
