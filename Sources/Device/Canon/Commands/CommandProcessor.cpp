/*
 * Turns numeric codes into command objects and runs them by two routes. Post puts a command on the
 * queue, whose executor later calls RunLocked on the command thread, while ExecuteNow reaches
 * RunLocked directly on the caller's thread. Both routes share one execution mutex. A new command
 * gets a context with weak references to the camera model and event hub and a copy of the error
 * handler, so changing the handler leaves commands already made as they are.
 */
#include "Sources/Device/Canon/Commands/CommandProcessor.h"

#include "Sources/Device/Canon/Commands/Commands.h"

namespace canon {

namespace {

// Runs one command under its camera's execution lock and destroys it.
bool RunLocked(std::mutex& executionLock, std::unique_ptr<ICommand> command)
{
    if (!command)
        return false;
    // The mutex is not recursive: code called from within a running command, such as an error
    // handler, may Post but must not use ExecuteNow or SetErrorHandler on the same thread.
    std::lock_guard<std::mutex> lock(executionLock);
    const bool result = command->Run();
    // Parameters outlive locals, so without this reset the command would be destroyed after the
    // lock is gone; a download command's destructor may still release its item through the SDK.
    command.reset();
    return result;
}

} // namespace

CommandProcessor::CommandProcessor(std::shared_ptr<CameraModel> model, std::shared_ptr<EventProcessing> events)
    : m_model(std::move(model)), m_events(std::move(events)), m_queue(CommandQueue::Create()),
      m_executionLock(std::make_shared<std::mutex>())
{
    std::shared_ptr<std::mutex> executionLock = m_executionLock;
    // The executor captures the shared mutex and not this, so a command still running on the
    // queue's thread has a valid lock even after the processor is destroyed.
    m_queue->SetExecutor([executionLock](std::unique_ptr<ICommand> command) {
        return RunLocked(*executionLock, std::move(command));
    });
}

CommandProcessor::~CommandProcessor() { m_queue->Stop(); }

void CommandProcessor::Start() { m_queue->Start(); }

void CommandProcessor::Stop() { m_queue->Stop(); }

void CommandProcessor::SetErrorHandler(CommandErrorHandler handler)
{
    // Execution lock first, handler mutex second: a running command whose handler posts takes them
    // in this same order, through MakeContext, so the two cannot deadlock.
    std::lock_guard<std::mutex> running(*m_executionLock);
    std::lock_guard<std::mutex> lock(m_handlerMutex);
    m_errorHandler = std::move(handler);
}

CommandContext CommandProcessor::MakeContext()
{
    CommandContext context;
    context.model = m_model;
    context.events = m_events;
    // Not the execution lock: a command's handlers post commands while it
    // runs.
    std::lock_guard<std::mutex> lock(m_handlerMutex);
    context.errorHandler = m_errorHandler;
    return context;
}

std::unique_ptr<ICommand> CommandProcessor::CreateCommand(int32_t type)
{
    switch (type) {
    case kInitCameraModel: return std::make_unique<InitCameraModel>(MakeContext());
    case kOpenSessionToCamera: return std::make_unique<OpenSessionToCamera>(MakeContext());
    case kOpenSessionToHost: return std::make_unique<OpenSessionToHost>(MakeContext());
    case kCloseSession: return std::make_unique<CloseSession>(MakeContext());
    case kTakePicture: return std::make_unique<TakePicture>(MakeContext());
    case kStartLiveView: return std::make_unique<StartLiveView>(MakeContext());
    case kStopLiveView: return std::make_unique<StopLiveView>(MakeContext());
    case kDownloadLiveViewImage: return std::make_unique<DownloadLiveViewImage>(MakeContext());
    case kStartRecording: return std::make_unique<StartRecording>(MakeContext());
    case kStopRecording: return std::make_unique<StopRecording>(MakeContext());
    // Codes that need a parameter end here too: Post(kDriveLens) without one yields null, which
    // Enqueue drops and ExecuteNow reports as false.
    default: return nullptr;
    }
}

std::unique_ptr<ICommand> CommandProcessor::CreateParamCommand(int32_t type, uint32_t parameter)
{
    switch (type) {
    case kGetProperty: return std::make_unique<GetProperty>(MakeContext(), parameter);
    case kGetPropertyDesc: return std::make_unique<GetPropertyDesc>(MakeContext(), parameter);
    case kDriveLens: return std::make_unique<DriveLens>(MakeContext(), parameter);
    case kDoAutoFocus: return std::make_unique<DoAutoFocus>(MakeContext(), parameter);
    case kPressShutterButton: return std::make_unique<PressShutterButton>(MakeContext(), parameter);
    default: return nullptr;
    }
}

void CommandProcessor::Enqueue(std::unique_ptr<ICommand> command)
{
    if (command)
        m_queue->Enqueue(std::move(command));
}

void CommandProcessor::Post(int32_t type) { Enqueue(CreateCommand(type)); }

void CommandProcessor::Post(int32_t type, uint32_t parameter) { Enqueue(CreateParamCommand(type, parameter)); }

bool CommandProcessor::ExecuteNow(int32_t type) { return ExecuteCommand(CreateCommand(type)); }

bool CommandProcessor::ExecuteNow(int32_t type, uint32_t parameter)
{
    return ExecuteCommand(CreateParamCommand(type, parameter));
}

void CommandProcessor::PostSetProperty(uint32_t id, int32_t value)
{
    Enqueue(std::make_unique<SetProperty<long>>(MakeContext(), id, value));
}

void CommandProcessor::PostDownloadPicture(sdk::EdsRef item)
{
    // The command holds the SDK interface as a raw pointer next to its weak model, so its
    // destructor can release the item without the model; the interface must outlive the command.
    Enqueue(std::make_unique<DownloadPicture>(MakeContext(), item, &m_model->Eds()));
}

void CommandProcessor::PostDownloadPictureToFile(sdk::EdsRef item, const std::string& folder)
{
    Enqueue(std::make_unique<DownloadPictureToFile>(MakeContext(), item, &m_model->Eds(), folder));
}

void CommandProcessor::PostDownloadVideo(sdk::EdsRef item, const std::string& folder)
{
    Enqueue(std::make_unique<DownloadVideo>(MakeContext(), item, &m_model->Eds(), folder));
}

bool CommandProcessor::ExecuteCommand(std::unique_ptr<ICommand> command)
{
    return RunLocked(*m_executionLock, std::move(command));
}

} // namespace canon
