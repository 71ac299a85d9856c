#pragma once

#include <functional>
#include <memory>

// The window that shows a new-version download and lets the user cancel
// it. The version checker owns one while it downloads; the screens install
// the factory at start-up (InstallDownloadNewVersionView in
// screens/settings/updatedownload). Without a factory the download runs
// with no window, so nothing can cancel it but its time limits. GUI thread.
class IDownloadProgressView
{
public:
    virtual ~IDownloadProgressView() = default;

    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsVisible() const = 0;
    virtual void SetMaximum(int maximum) = 0;
    virtual void SetProgress(int value) = 0;
    // Called when the user cancels; the view closes after it.
    virtual void SetCancelHandler(std::function<void()> handler) = 0;
};

using DownloadProgressViewFactory = std::function<std::unique_ptr<IDownloadProgressView>()>;

// An empty factory removes the installed one.
void InstallDownloadProgressViewFactory(DownloadProgressViewFactory factory);
// Null without a factory.
std::unique_ptr<IDownloadProgressView> MakeDownloadProgressView();
