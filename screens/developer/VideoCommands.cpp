#include "screens/developer/VideoCommands.h"

#include "render/system/RenderSystem.h"
#include "render/videoupdater/VideoUpdater.h"

bool RunVideoCommand(const QString& word, const DeveloperCommandContext&)
{
    void (VideoUpdater::*step)() = nullptr;
    if (word == QLatin1String("play"))
        step = &VideoUpdater::Play;
    else if (word == QLatin1String("pause"))
        step = &VideoUpdater::Pause;
    else if (word == QLatin1String("stop"))
        step = &VideoUpdater::Stop;
    else
        return false;
    // Before the render system starts there is no playback to drive.
    if (VideoUpdater* video = RenderSystem::Instance().GetVideoUpdater())
        (video->*step)();
    return true;
}
