/*
 * Owns one settings panel and passes the screen's calls down to it and its two stream requests up.
 * The panel is created without a Qt parent, so it is deleted here by hand, where its full type is
 * known.
 */
#include "Sources/Device/Dialogs/CameraSettingsRevidovuz.h"

#include "Sources/Device/Dialogs/CameraSettingsImpl.h"

ICameraSettings::ICameraSettings() = default;

ICameraSettings::~ICameraSettings()
{
    delete m_panel;
}

void ICameraSettings::SetPanel(camerasettings::CameraSettingsImpl* panel)
{
    // The old panel goes first, and its connections end with it; passing null just leaves the
    // object without a panel.
    delete m_panel;
    m_panel = panel;
    if (!m_panel)
        return;
    connect(m_panel, &camerasettings::CameraSettingsImpl::DepthModeOn, this, &ICameraSettings::DepthModeOn);
    connect(m_panel, &camerasettings::CameraSettingsImpl::ColorModeOn, this, &ICameraSettings::ColorModeOn);
}

CameraSettingsRevidovuz::CameraSettingsRevidovuz(RevidovuzClass* form)
{
    // Without a form no panel is made, which is why the methods below test Panel() first.
    if (form)
        SetPanel(new camerasettings::CameraSettingsImpl(CameraSettingsWidgets::FromForm(*form)));
}

void CameraSettingsRevidovuz::SetDevice(const std::weak_ptr<IRecDevice>& device)
{
    if (Panel())
        Panel()->SetDevice(device);
}

void CameraSettingsRevidovuz::ClearDevice()
{
    if (Panel())
        Panel()->ClearDevice();
}

void CameraSettingsRevidovuz::RestoreSettings()
{
    if (Panel())
        Panel()->Restore();
}

void CameraSettingsRevidovuz::RestoreSettingsForMode()
{
    if (Panel())
        Panel()->RestoreForMode();
}

void CameraSettingsRevidovuz::Refresh()
{
    if (Panel())
        Panel()->Refresh();
}
