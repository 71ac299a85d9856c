#include "screens/view3d/Vexa3DViewDialog.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "viewmodes/dialogs/ScreenPage.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBox.h"

#include <QLayout>
#include <QWidget>

mode3dview::Vexa3DViewDialog::Vexa3DViewDialog(ModeDialogInfo listeners)
    : IModeDialog(std::move(listeners))
    , m_page(MakeScreenPage(QStringLiteral("Vexa3DViewDialog")))
{
}

mode3dview::Vexa3DViewDialog::~Vexa3DViewDialog()
{
    // The page lives in the mode's page area once placed; until then it is ours.
    if (m_page && !m_page->parent())
        delete m_page;
}

QWidget* mode3dview::Vexa3DViewDialog::ViewWidget()
{
    return m_page;
}

void mode3dview::Vexa3DViewDialog::Open(SharedTransmittedContainer data)
{
    m_data = std::move(data);
}

void mode3dview::Vexa3DViewDialog::Close()
{
    m_data.reset();
}

void mode3dview::Vexa3DViewDialog::ShowFirstLaunchMessages()
{
    UserSettings* settings = UserSettings::Instance();
    if (settings && settings->GetBool(QStringLiteral("FirstLaunch"), true)) {
        ++m_firstLaunchShown;
        VexaMessageBox box(QStringLiteral("#FirstLaunchWelcome"), nullptr);
        ExecMessageBox(&box);
        settings->SetValue(QStringLiteral("FirstLaunch"), false);
    }
    if (!m_uploadLimitsShown) {
        m_uploadLimitsShown = true;
        // The account service reports no upload limit in this build.
        LogHub::LogCString("Vexa3DViewDialog | no upload limits to show", false);
    }
}

void mode3dview::Vexa3DViewDialog::HandleFileReceived(const QString& path)
{
    LogHub::Log(path, false);
}
