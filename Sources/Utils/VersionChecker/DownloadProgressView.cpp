#include "Sources/Utils/VersionChecker/DownloadProgressView.h"

#include <utility>

namespace {

// GUI thread only, as the views themselves.
DownloadProgressViewFactory& Factory()
{
    static DownloadProgressViewFactory factory;
    return factory;
}

} // namespace

void InstallDownloadProgressViewFactory(DownloadProgressViewFactory factory)
{
    Factory() = std::move(factory);
}

std::unique_ptr<IDownloadProgressView> MakeDownloadProgressView()
{
    const DownloadProgressViewFactory& factory = Factory();
    return factory ? factory() : nullptr;
}
