#include "screens/settings/updatedownload/DownloadNewVersion.h"

#include "Sources/Utils/Languages/ProductTexts.h"
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/style/StyleAppliers.h"

#include <QCoreApplication>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

DownloadNewVersion::DownloadNewVersion(QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
{
    m_ui.setupUi(this);
    ApplyLook();
    SetContent(m_ui.frMain);
    // Pressed rather than clicked: the window closes at once.
    connect(m_ui.btnCancel, &QPushButton::pressed, this, &DownloadNewVersion::SignalCanceled);
}

void DownloadNewVersion::ApplyLook()
{
    setWindowTitle(GetApplicationName());
    ApplyLightPanelStyle(m_ui.frBtn);
    ApplyWhitePanelStyle(m_ui.frUp);
    ApplyButtonStyle(m_ui.btnCancel, ButtonStyleDarkGrey);
    ApplyProgressBarStyle(m_ui.progressBar);
    // The catalogues keep both texts in the dialog's own context.
    m_ui.btnCancel->setText(QCoreApplication::translate("DownloadNewVersion", "Cancel"));
    m_ui.lblText->setText(QCoreApplication::translate("DownloadNewVersion", "#DownloadingNewVersion"));
    setWindowIcon(QIcon(QStringLiteral(":/logo/windowicon")));
}

void DownloadNewVersion::SetMaximum(int maximum)
{
    m_ui.progressBar->setMaximum(maximum);
}

void DownloadNewVersion::SetProgress(int value)
{
    m_ui.progressBar->setValue(value);
    UpdateTitle(value);
}

void DownloadNewVersion::UpdateTitle(int value)
{
    const int maximum = m_ui.progressBar->maximum();
    const int percent =
        maximum == 0 ? 0 : static_cast<int>(static_cast<float>(value) / static_cast<float>(maximum) * 100.0f);
    setWindowTitle(GetApplicationName() + QStringLiteral("%1%").arg(percent));
}
