/*
 * Connects the vprogress hooks to this library's widgets: each display the factory makes has a
 * holder of its own, while the plate hooks all drive the one process-wide plate.
 */
#include "widgets/progress/ProgressDisplayHooks.h"

#include "Sources/Utils/ProgressDisplay/ProgressDisplay.h"
#include "widgets/progress/ProgressDialogHolder.h"
#include "widgets/progress/ProgressPlate.h"

#include <memory>

namespace {

// Owns its holder by value, so destroying the display also closes what it still shows.
class HolderDisplay final : public vprogress::IProgressDisplay
{
public:
    void Show(const QString& title, const QString& label, bool useDialog, int minimum, int maximum) override
    {
        m_holder.Show(title, label, useDialog, minimum, maximum);
    }
    void Close() override { m_holder.Close(); }

private:
    ProgressDialogHolder m_holder;
};

} // namespace

void InstallProgressDisplayHooks()
{
    vprogress::InstallDisplayFactory([] { return std::make_unique<HolderDisplay>(); });
    vprogress::InstallPlateHooks([](const QString& caption, const QString& suffix) { ShowProgressPlate(caption, suffix); },
                                 [] { HideProgressPlate(); });
}
