#include "screens/settings/DownloadNewVersion.h"

#include "Sources/Utils/Languages/ProductTexts.h"
#include "widgets/dialogs/DialogFlags.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("DownloadNewVersion", text);
}

} // namespace

DownloadNewVersion::DownloadNewVersion(QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
{
    setObjectName(QStringLiteral("DownloadNewVersion"));
    setWindowModality(Qt::ApplicationModal);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frMain"));
    m_text = new QLabel(Tr("#DownloadingNewVersion"), frame);
    m_text->setObjectName(QStringLiteral("lblText"));
    m_text->setWordWrap(true);
    m_progressBar = new QProgressBar(frame);
    m_progressBar->setObjectName(QStringLiteral("progressBar"));
    m_progressBar->setRange(0, 0);
    m_cancelButton = new QPushButton(Tr("Cancel"), frame);
    m_cancelButton->setObjectName(QStringLiteral("btnCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancelButton);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(m_text);
    layout->addWidget(m_progressBar);
    layout->addLayout(buttons);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    SetContent(frame);
    SetPreferredSize(QSize(816, 259));

    connect(m_cancelButton, &QPushButton::pressed, this, &DownloadNewVersion::SignalCanceled);
}

void DownloadNewVersion::SetMaximum(int maximum)
{
    m_progressBar->setMaximum(maximum);
}

void DownloadNewVersion::SetProgress(int value)
{
    m_progressBar->setValue(value);
    UpdateTitle(value);
}

void DownloadNewVersion::UpdateTitle(int value)
{
    const int maximum = m_progressBar->maximum();
    const int percent = maximum == 0 ? 0 : static_cast<int>(static_cast<float>(value) / static_cast<float>(maximum) * 100.0f);
    setWindowTitle(GetApplicationName() + QStringLiteral("%1%").arg(percent));
}
