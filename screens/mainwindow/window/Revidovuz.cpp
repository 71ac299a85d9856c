#include "screens/mainwindow/window/Revidovuz.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "screens/account/SignInGate.h"
#include "screens/mainwindow/MainWindowLogWidgets.h"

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
}

Revidovuz::~Revidovuz()
{
    LogHub::LogCString("->> ~Revidovuz", false);
    m_logWidgets.reset();
    LogHub::LogCString("<<- ~Revidovuz", false);
}

void Revidovuz::Clear()
{
    LogHub::LogCString("->> Revidovuz | Clear", false);
    SignInGate::Instance().SetState(0);
    m_logWidgets.reset();
    LogHub::LogCString("<<- Revidovuz | Clear", false);
}

void Revidovuz::OnMenuQuitTriggered()
{
    LogHub::LogCString("->> Revidovuz | OnMenuQuitTriggered", false);
    close();
    LogHub::LogCString("<<- Revidovuz | OnMenuQuitTriggered", false);
}
