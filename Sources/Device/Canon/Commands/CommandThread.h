#pragma once

#include "Sources/Device/Canon/Commands/CommandQueue.h"
#include "Sources/Utils/Threads/VexaThread.h"

namespace canon {

// Takes a camera's commands one at a time and hands each to the queue's
// executor; polls an idle queue every 50 ms.
class CommandThread : public vexathread::IVexaLoopThread<CommandQueue>
{
public:
    explicit CommandThread(std::weak_ptr<CommandQueue> queue);
    ~CommandThread() override;

    // Whether the calling thread is this command thread.
    bool IsCurrent() const;

protected:
    void Step() override;

private:
    std::atomic<std::thread::id> m_id{};
};

} // namespace canon
