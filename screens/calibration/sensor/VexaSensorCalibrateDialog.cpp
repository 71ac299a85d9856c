#include "screens/calibration/sensor/VexaSensorCalibrateDialog.h"

#include "viewmodes/dialogs/ScreenPage.h"

#include <QLayout>
#include <QWidget>

VexaSensorCalibrateDialog::VexaSensorCalibrateDialog(ModeDialogInfo listeners)
    : IModeDialog(std::move(listeners))
    , m_page(MakeScreenPage(QStringLiteral("VexaSensorCalibrateDialog")))
{
}

VexaSensorCalibrateDialog::~VexaSensorCalibrateDialog()
{
    // The page lives in the mode's page area once placed; until then it is ours.
    if (m_page && !m_page->parent())
        delete m_page;
}

QWidget* VexaSensorCalibrateDialog::ViewWidget()
{
    return m_page;
}

void VexaSensorCalibrateDialog::Open(SharedTransmittedContainer data)
{
    m_data = std::move(data);
}

void VexaSensorCalibrateDialog::Close()
{
    m_data.reset();
}

void VexaSensorCalibrateDialog::OpenWithPreset(std::shared_ptr<Preset> preset, SharedTransmittedContainer data)
{
    m_preset = std::move(preset);
    m_data = std::move(data);
}
