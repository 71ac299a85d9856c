#include "screens/multifusion/VexaMultiFusionDialog.h"

#include "Sources/Device/RecDeviceManager.h"
#include "viewmodes/dialogs/ScreenPage.h"

#include <QLayout>
#include <QWidget>

VexaMultiFusionDialog::VexaMultiFusionDialog(ModeDialogInfo listeners)
    : IModeDialog(std::move(listeners))
    , m_page(MakeScreenPage(QStringLiteral("VexaMultiFusionDialog")))
{
}

VexaMultiFusionDialog::~VexaMultiFusionDialog()
{
    // The page lives in the mode's page area once placed; until then it is ours.
    if (m_page && !m_page->parent())
        delete m_page;
}

QWidget* VexaMultiFusionDialog::ViewWidget()
{
    return m_page;
}

void VexaMultiFusionDialog::Open(SharedTransmittedContainer data)
{
    m_data = std::move(data);
}

void VexaMultiFusionDialog::Close()
{
    m_data.reset();
}

void VexaMultiFusionDialog::OpenWithPreset(std::shared_ptr<Preset> preset, SharedTransmittedContainer data)
{
    m_preset = std::move(preset);
    m_data = std::move(data);
}

void VexaMultiFusionDialog::RestartDevices()
{
    // Depth sensors, then webcams: the start masks of the registry.
    RecDeviceManager& devices = RecDeviceManager::Instance();
    devices.OpenAllDevices();
    devices.StartDevices(1);
    devices.StartDevices(4);
}
