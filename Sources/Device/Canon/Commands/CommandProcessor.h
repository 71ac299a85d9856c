#pragma once

#include "Sources/Device/Canon/Commands/CommandQueue.h"
#include "Sources/Device/Canon/Commands/ICommand.h"

#include <memory>
#include <mutex>
#include <string>

namespace canon {

// Makes one camera's commands from their codes and runs them, queued on
// the camera's command thread or at once on the caller's thread; either
// way one at a time, under the execution lock.
class CommandProcessor
{
public:
    CommandProcessor(std::shared_ptr<CameraModel> model, std::shared_ptr<EventProcessing> events);
    ~CommandProcessor();
    CommandProcessor(const CommandProcessor&) = delete;
    CommandProcessor& operator=(const CommandProcessor&) = delete;

    void Start();
    void Stop();
    // Applies to commands made from now on; waits for a running command.
    void SetErrorHandler(CommandErrorHandler handler);

    // A code the factories do not make is ignored.
    void Post(int32_t type);
    void Post(int32_t type, uint32_t parameter);
    // The result of the command's Run; false when no command was made.
    bool ExecuteNow(int32_t type);
    bool ExecuteNow(int32_t type, uint32_t parameter);

    void PostSetProperty(uint32_t id, int32_t value);
    // The processor takes the item: it is released once, run or not.
    void PostDownloadPicture(sdk::EdsRef item);
    void PostDownloadPictureToFile(sdk::EdsRef item, const std::string& folder);
    void PostDownloadVideo(sdk::EdsRef item, const std::string& folder);

    // Codes 0, 1, 2, 3, 8, 11, 12, 13, 16, 17; null for any other.
    std::unique_ptr<ICommand> CreateCommand(int32_t type);
    // Codes 4, 5, 14, 15, 19; null for any other.
    std::unique_ptr<ICommand> CreateParamCommand(int32_t type, uint32_t parameter);

    bool ExecuteCommand(std::unique_ptr<ICommand> command);

    const std::shared_ptr<CommandQueue>& Queue() const { return m_queue; }

private:
    CommandContext MakeContext();
    void Enqueue(std::unique_ptr<ICommand> command);

    CommandErrorHandler m_errorHandler;
    std::mutex m_handlerMutex;
    std::shared_ptr<CameraModel> m_model;
    std::shared_ptr<EventProcessing> m_events;
    std::shared_ptr<CommandQueue> m_queue;
    // Shared with the queue's executor, which may outlast a call into us.
    std::shared_ptr<std::mutex> m_executionLock;
};

} // namespace canon
