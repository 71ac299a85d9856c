#pragma once

#include "Sources/Device/Canon/Events/CommandType.h"
#include "Sources/Device/Canon/Events/EventProcessing.h"
#include "Sources/Device/Canon/Model/CameraModel.h"

#include <chrono>
#include <cstdint>
#include <memory>

namespace canon {

// A command's reporting error handler: (command name, SDK code, critical).
using CommandErrorHandler = EventProcessing::ErrorHandler;

// What every command is made with: the camera it talks to (through its
// model) and where it reports. The references are weak: a command whose
// camera has gone does nothing.
struct CommandContext
{
    std::weak_ptr<CameraModel> model;
    std::weak_ptr<EventProcessing> events;
    CommandErrorHandler errorHandler;
};

// One exchange with a camera. Run performs it (retrying while the camera
// is busy for up to a second) and reports the outcome as event 13 or 14.
class ICommand
{
public:
    explicit ICommand(CommandContext context) : m_context(std::move(context)) {}
    virtual ~ICommand() = default;
    ICommand(const ICommand&) = delete;
    ICommand& operator=(const ICommand&) = delete;

    virtual CommandType GetType() const = 0;
    // The SDK calls; answers the SDK code, 0 for success.
    virtual sdk::EdsError Execute(CameraModel& model) = 0;

    // True when the command succeeded.
    bool Run();

    // Raises an event of this camera on the calling thread, when the
    // camera's event hub still exists.
    void PostEvent(int32_t event, uintptr_t argument = 0) const;

    // The SDK's progress callback of downloads; context is the command.
    static sdk::EdsError OnProgress(uint32_t percent, void* context, bool* cancel);

private:
    CommandContext m_context;
    bool m_busySeen = false;
    std::chrono::steady_clock::time_point m_firstBusyTime;
};

} // namespace canon
