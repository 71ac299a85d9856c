#include "Sources/Utils/ProgressDisplay/ProgressDisplay.h"

#include <mutex>
#include <utility>

namespace vprogress {

namespace {

class SilentDisplay final : public IProgressDisplay
{
public:
    void Show(const QString&, const QString&, bool, int, int) override {}
    void Close() override {}
};

std::mutex g_mutex;
DisplayFactory g_factory;
ShowPlateHook g_showPlate;
HidePlateHook g_hidePlate;

template <typename T>
T Copy(const T& installed)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return installed;
}

} // namespace

void InstallDisplayFactory(DisplayFactory factory)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_factory = std::move(factory);
}

void InstallPlateHooks(ShowPlateHook show, HidePlateHook hide)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_showPlate = std::move(show);
    g_hidePlate = std::move(hide);
}

std::unique_ptr<IProgressDisplay> MakeDisplay()
{
    // Called outside the lock: making a display may reach back here.
    const DisplayFactory factory = Copy(g_factory);
    std::unique_ptr<IProgressDisplay> display = factory ? factory() : nullptr;
    if (!display)
        display = std::make_unique<SilentDisplay>();
    return display;
}

void ShowPlate(const QString& caption, const QString& suffix)
{
    const ShowPlateHook show = Copy(g_showPlate);
    if (show)
        show(caption, suffix);
}

void HidePlate()
{
    const HidePlateHook hide = Copy(g_hidePlate);
    if (hide)
        hide();
}

} // namespace vprogress
