#pragma once

#include "Sources/Device/Canon/Commands/ICommand.h"

#include <string>

namespace canon {

// The camera commands. Parameters and property ids are unsigned 32-bit;
// an item is a directory item the command owns and releases; a folder ends
// with "/".

class InitCameraModel : public ICommand
{
public:
    using ICommand::ICommand;
    CommandType GetType() const override { return kInitCameraModel; }
    sdk::EdsError Execute(CameraModel& model) override;
};

// Opens the session, then tells the camera where pictures go.
class IOpenSession : public ICommand
{
public:
    using ICommand::ICommand;
    sdk::EdsError Execute(CameraModel& model) override;
    virtual sdk::EdsError SetSaveTo(CameraModel& model) = 0;
    virtual sdk::EdsError SetHostCapacity(CameraModel& model) = 0;
};

// Pictures stay on the camera's card.
class OpenSessionToCamera : public IOpenSession
{
public:
    using IOpenSession::IOpenSession;
    CommandType GetType() const override { return kOpenSessionToCamera; }
    sdk::EdsError SetSaveTo(CameraModel& model) override;
    sdk::EdsError SetHostCapacity(CameraModel& model) override;
};

// Pictures are sent to the computer.
class OpenSessionToHost : public IOpenSession
{
public:
    using IOpenSession::IOpenSession;
    CommandType GetType() const override { return kOpenSessionToHost; }
    sdk::EdsError SetSaveTo(CameraModel& model) override;
    sdk::EdsError SetHostCapacity(CameraModel& model) override;
};

class CloseSession : public ICommand
{
public:
    using ICommand::ICommand;
    CommandType GetType() const override { return kCloseSession; }
    sdk::EdsError Execute(CameraModel& model) override;
};

// A command with one 32-bit parameter (a property id or a camera argument).
class IParamCommand : public ICommand
{
public:
    IParamCommand(CommandContext context, uint32_t parameter) : ICommand(std::move(context)), m_parameter(parameter) {}
    uint32_t Parameter() const { return m_parameter; }

protected:
    uint32_t m_parameter;
};

// Reads a property into the model; 0xFFFF reads the exposure set.
class GetProperty : public IParamCommand
{
public:
    using IParamCommand::IParamCommand;
    CommandType GetType() const override { return kGetProperty; }
    sdk::EdsError Execute(CameraModel& model) override;

private:
    sdk::EdsError ReadOne(CameraModel& model, uint32_t id);
};

// Reads a property's description record into the model; 0xFFFF as above.
class GetPropertyDesc : public IParamCommand
{
public:
    using IParamCommand::IParamCommand;
    CommandType GetType() const override { return kGetPropertyDesc; }
    sdk::EdsError Execute(CameraModel& model) override;

private:
    sdk::EdsError ReadOne(CameraModel& model, uint32_t id);
};

template <typename Value>
class SetProperty : public ICommand
{
public:
    SetProperty(CommandContext context, uint32_t id, Value value)
        : ICommand(std::move(context)), m_id(id), m_value(value)
    {
    }
    CommandType GetType() const override { return kSetProperty; }
    sdk::EdsError Execute(CameraModel& model) override
    {
        const int32_t value = static_cast<int32_t>(m_value);
        return model.Eds().SetPropertyData(model.Camera(), m_id, 0, sizeof value, &value);
    }

private:
    uint32_t m_id;
    Value m_value;
};

// Presses the shutter fully and releases it again.
class TakePicture : public ICommand
{
public:
    using ICommand::ICommand;
    CommandType GetType() const override { return kTakePicture; }
    sdk::EdsError Execute(CameraModel& model) override;
};

// Owns a directory item and releases it once, whatever happens.
class IItemCommand : public ICommand
{
public:
    IItemCommand(CommandContext context, sdk::EdsRef item, sdk::IEds* eds)
        : ICommand(std::move(context)), m_item(item), m_eds(eds)
    {
    }
    ~IItemCommand() override;

protected:
    // Releases the item now (later calls do nothing).
    void ReleaseItem();

    sdk::EdsRef m_item;
    sdk::IEds* m_eds;
};

// Downloads a picture into the model's picture buffer.
class DownloadPicture : public IItemCommand
{
public:
    using IItemCommand::IItemCommand;
    CommandType GetType() const override { return kDownloadPicture; }
    sdk::EdsError Execute(CameraModel& model) override;
};

// Downloads an item into folder + the camera's file name.
class DownloadPictureToFile : public IItemCommand
{
public:
    DownloadPictureToFile(CommandContext context, sdk::EdsRef item, sdk::IEds* eds, std::string folder)
        : IItemCommand(std::move(context), item, eds), m_folder(std::move(folder))
    {
    }
    CommandType GetType() const override { return kDownloadPictureToFile; }
    sdk::EdsError Execute(CameraModel& model) override;

protected:
    sdk::EdsError DownloadToFile(CameraModel& model, bool video);

    std::string m_folder;
};

// As a picture to file, with progress, and the item's closing call.
class DownloadVideo : public DownloadPictureToFile
{
public:
    using DownloadPictureToFile::DownloadPictureToFile;
    CommandType GetType() const override { return kDownloadVideo; }
    sdk::EdsError Execute(CameraModel& model) override;
};

class StartLiveView : public ICommand
{
public:
    using ICommand::ICommand;
    CommandType GetType() const override { return kStartLiveView; }
    sdk::EdsError Execute(CameraModel& model) override;
};

class StopLiveView : public ICommand
{
public:
    using ICommand::ICommand;
    CommandType GetType() const override { return kStopLiveView; }
    sdk::EdsError Execute(CameraModel& model) override;
};

// Fetches one live-view image into the model's live-view buffer.
class DownloadLiveViewImage : public ICommand
{
public:
    using ICommand::ICommand;
    CommandType GetType() const override { return kDownloadLiveViewImage; }
    sdk::EdsError Execute(CameraModel& model) override;
};

class DriveLens : public IParamCommand
{
public:
    using IParamCommand::IParamCommand;
    CommandType GetType() const override { return kDriveLens; }
    sdk::EdsError Execute(CameraModel& model) override;
};

class DoAutoFocus : public IParamCommand
{
public:
    using IParamCommand::IParamCommand;
    CommandType GetType() const override { return kDoAutoFocus; }
    sdk::EdsError Execute(CameraModel& model) override;
};

class PressShutterButton : public IParamCommand
{
public:
    using IParamCommand::IParamCommand;
    CommandType GetType() const override { return kPressShutterButton; }
    sdk::EdsError Execute(CameraModel& model) override;
};

class StartRecording : public ICommand
{
public:
    using ICommand::ICommand;
    CommandType GetType() const override { return kStartRecording; }
    sdk::EdsError Execute(CameraModel& model) override;
};

class StopRecording : public ICommand
{
public:
    using ICommand::ICommand;
    CommandType GetType() const override { return kStopRecording; }
    sdk::EdsError Execute(CameraModel& model) override;
};

} // namespace canon
