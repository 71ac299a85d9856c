#include "screens/mainwindow/window/Revidovuz.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "screens/account/SignInGate.h"
#include "screens/mainwindow/MainWindowLogWidgets.h"
#include "screens/mainwindow/statusbar/MainStatusBar.h"
#include "viewmodes/manager/ViewModeSwitching.h"

#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QTextEdit>

Revidovuz::Revidovuz(std::shared_ptr<TemporaryStorage> storage, QWidget* parent)
    : IVexaMainWindow(parent)
    , m_storage(std::move(storage))
{
    setObjectName(QStringLiteral("Revidovuz"));
    m_logView = new QTextEdit(this);
    m_logView->setObjectName(QStringLiteral("logView"));
    m_logView->setReadOnly(true);
    setCentralWidget(m_logView);

    m_progressLabel = new QLabel(this);
    m_progressBar = new QProgressBar(this);
    m_progressBar->setRange(0, 100);
    m_progressBar->setMaximumWidth(240);
    statusBar()->addWidget(m_progressLabel, 1);
    statusBar()->addPermanentWidget(m_progressBar);

    m_logWidgets = std::make_unique<MainWindowLogWidgets>(m_logView, m_progressBar, m_progressLabel);
    m_statusBar = MainStatusBar::Bind(this);
}

namespace {

// Unbinds this window's front; empties the process-wide cell only while it
// still holds this window's one.
void ReleaseStatusBar(std::shared_ptr<MainStatusBar>& statusBar)
{
    if (!statusBar)
        return;
    if (MainStatusBar::Installed() == statusBar)
        MainStatusBar::Release();
    statusBar->Unbind();
    statusBar.reset();
}

} // namespace

Revidovuz::~Revidovuz()
{
    LogHub::LogCString("->> ~Revidovuz", false);
    ReleaseStatusBar(m_statusBar);
    m_logWidgets.reset();
    LogHub::LogCString("<<- ~Revidovuz", false);
}

void Revidovuz::Clear()
{
    LogHub::LogCString("->> Revidovuz | Clear", false);
    SignInGate::Instance().SetState(0);
    ReleaseStatusBar(m_statusBar);
    m_logWidgets.reset();
    LogHub::LogCString("<<- Revidovuz | Clear", false);
}

void Revidovuz::OnMenuQuitTriggered()
{
    LogHub::LogCString("->> Revidovuz | OnMenuQuitTriggered", false);
    close();
    LogHub::LogCString("<<- Revidovuz | OnMenuQuitTriggered", false);
}

void Revidovuz::OnStatusBarSetRange(int minimum, int maximum)
{
    if (m_progressBar)
        m_progressBar->setRange(minimum, maximum);
}

void Revidovuz::OnStatusBarSetValue(int value)
{
    if (m_progressBar)
        m_progressBar->setValue(value);
}

void Revidovuz::OnStatusBarSetVisible(bool visible)
{
    if (m_progressBar)
        m_progressBar->setVisible(visible);
    if (m_progressLabel)
        m_progressLabel->setVisible(visible);
    statusBar()->setVisible(visible);
    SetModeButtonsEnabled(!visible);
}

void Revidovuz::OnStatusBarSetLabel(QString text)
{
    if (m_progressLabel)
        m_progressLabel->setText(TranslatorStatus::Tr(text) + QStringLiteral("  "));
}
