#pragma once

#include "video/processing/loading/MultipleVideoLoader.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Told of the loading of the chosen videos, on the loader's worker thread.
class IVideosLoaderInteractorDelegate
{
public:
    virtual void OnVideosLoadingProgress(double fraction) = 0;
    // 0 every video loaded, 1 some video is HEVC the system cannot decode,
    // 2 anything else failed or nothing was loaded.
    virtual void OnVideosLoadingComplete(int summary) = 0;

protected:
    ~IVideosLoaderInteractorDelegate() = default;
};

// Opens the chosen video files and loads them on the multiple video
// loader's worker thread, reporting each imported video to the analytics
// service. Destruction stops and then waits for a load under way.
class VideosLoaderInteractor : public revidovuz::IMultipleVideoLoaderDelegate
{
public:
    // The delegate (may be null) is not owned and must outlive the interactor.
    explicit VideosLoaderInteractor(IVideosLoaderInteractorDelegate* delegate);
    ~VideosLoaderInteractor() override;

    // Returns at once; the delegate hears the end.
    void LoadVideos(std::shared_ptr<const vstreams::ITempFolder> tempFolder, const std::vector<std::string>& paths,
                    const std::string& lutFolder);
    std::vector<std::shared_ptr<vstreams::IStream>> GetStreams() const;
    std::vector<revidovuz::VideoLoadingResult> GetResults() const;
    void Clear();
    bool IsLoading() const { return m_loader->IsLoading(); }
    // For a delegate about to go, before it tears down what its calls use:
    // from the return on, the load under way tells it nothing more and no
    // call to it is under way; later loads load nothing. Any thread but the
    // loader's own, inside a report, which it would wait for.
    void Stop();

    static int Summarise(const std::vector<revidovuz::VideoLoadingResult>& results);
    // Both have a video of one display and source size, rotation and pixel
    // format; rate, length, codec and colours may differ.
    static bool VideosAreAlike(const revidovuz::VideoLoadingResult& a, const revidovuz::VideoLoadingResult& b);

    // Meant for the delegate's OnVideosLoadingComplete, while the loader
    // still counts its load; false at any other time.
    // Every result alike to the first; one result always is.
    bool AreVideosAlike() const;
    // Some result's video is HEVC.
    bool HasHEVCVideo() const;
    // Some result's video is HEVC and more than 7000 pixels on a side.
    bool HasLargeHEVCVideo() const;

    void OnVideoLoadingProgress(double fraction) override;
    void OnVideoLoadingComplete(const revidovuz::VideoLoadingResult& result) override;
    void OnMultipleVideoLoadingProgress(double fraction) override;
    void OnMultipleVideoLoadingComplete(std::vector<revidovuz::VideoLoadingResult> results) override;

private:
    mutable std::mutex m_mutex; // guards the two lists
    // One stream per path, kept for reporting (empty where a file did not
    // open); the loader reads streams of its own.
    std::vector<std::shared_ptr<vstreams::IStream>> m_streams;
    std::vector<revidovuz::VideoLoadingResult> m_results;
    IVideosLoaderInteractorDelegate* m_delegate;
    // Last: destroyed first, so a running load ends while the rest is alive.
    std::unique_ptr<revidovuz::MultipleVideoLoader> m_loader;
};
