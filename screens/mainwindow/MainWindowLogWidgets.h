#pragma once

class QLabel;
class QProgressBar;
class QTextEdit;

// The main window's part in the GUI log mirror: its log view and its
// status-bar progress bar and label are registered while this object lives
// and removed when it goes, before the widgets themselves. The window keeps
// it as a member declared after those widgets.
class MainWindowLogWidgets
{
public:
    MainWindowLogWidgets(QTextEdit* logView, QProgressBar* progressBar, QLabel* progressLabel);
    ~MainWindowLogWidgets();
    MainWindowLogWidgets(const MainWindowLogWidgets&) = delete;
    MainWindowLogWidgets& operator=(const MainWindowLogWidgets&) = delete;

private:
    QTextEdit* m_logView;
    QProgressBar* m_progressBar;
    QLabel* m_progressLabel;
};
