#pragma once

namespace revidovuz {

// The receivers of the three steps a video goes through in its processing,
// each called on the thread of its step.

class ICacheGenerationDelegate
{
public:
    virtual ~ICacheGenerationDelegate() = default;
    // Of the frames written so far, at every 30th frame.
    virtual void OnCacheGenerationProgress(double fraction) = 0;
    virtual void OnCacheGenerationComplete() = 0;
    // 0: a frame did not read; 1: the cache refused a frame, and a non-zero
    // answer tries that frame again.
    virtual int OnCacheGenerationError(int code) = 0;
};

class ILoopDetectorDelegate
{
public:
    virtual ~ILoopDetectorDelegate() = default;
    virtual void OnLoopDetectionProgress(double fraction) = 0;
    // False: the search ended with an error.
    virtual void OnLoopDetectionComplete(bool success) = 0;
};

class IVideoCuttingDelegate
{
public:
    virtual ~IVideoCuttingDelegate() = default;
    virtual void OnVideoCuttingProgress(double fraction) = 0;
    virtual void OnVideoCuttingComplete() = 0;
    virtual void OnVideoCuttingFailed() = 0;
};

} // namespace revidovuz
