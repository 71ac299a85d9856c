#pragma once

// Told of a background removal's progress and end, on a worker thread.
class IRemoveBGInteractorDelegate
{
public:
    virtual ~IRemoveBGInteractorDelegate() = default;
    virtual void OnRemoveBGProgress(double percent) = 0;
    virtual void OnFinishRemoveBG(bool ok) = 0;
};
