#pragma once

#include "screens/fusion/VexaFusionDialog.h"
#include "formats/session/scansettings/ScanSettings.h"

#include <memory>

class OrbFusion;

// Hears one run's fusion on the fusion's worker threads. It reaches the
// screen only through the screen's weak handle and finishes the developer
// saves and texturing with the settings taken when the run started, so it
// reads nothing of the screen off the GUI thread.
class VexaFusionDialog::OrbFusionDialogListener : public IOrbFusionListener
{
public:
    OrbFusionDialogListener(std::weak_ptr<VexaFusionDialog*> screen, OrbFusion* fusion,
                            std::unique_ptr<ScanSettings> settings)
        : m_screen(std::move(screen)), m_fusion(fusion), m_settings(std::move(settings))
    {
    }

    void OnFusionEvent(int code) override;

private:
    std::weak_ptr<VexaFusionDialog*> m_screen;
    OrbFusion* m_fusion;
    std::unique_ptr<ScanSettings> m_settings;
};
