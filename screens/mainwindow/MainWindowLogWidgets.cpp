/*
 * Registers the given log view and progress widgets with the log manager and removes the same ones
 * on destruction; the pointers are not owned, so the widgets must outlive this object.
 */
#include "screens/mainwindow/MainWindowLogWidgets.h"

#include "Sources/Utils/GuiLog/LogManager.h"

MainWindowLogWidgets::MainWindowLogWidgets(QTextEdit* logView, QProgressBar* progressBar, QLabel* progressLabel)
    : m_logView(logView)
    , m_progressBar(progressBar)
    , m_progressLabel(progressLabel)
{
    LogManager* manager = LogManager::Instance();
    manager->AddLogView(m_logView);
    manager->AddProgressWidgets(m_progressBar, m_progressLabel);
}

MainWindowLogWidgets::~MainWindowLogWidgets()
{
    LogManager* manager = LogManager::Instance();
    manager->RemoveLogView(m_logView);
    manager->RemoveProgressWidgets(m_progressBar, m_progressLabel);
}
