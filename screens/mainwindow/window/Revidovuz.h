#pragma once

#include "widgets/dialogs/IVexaMainWindow.h"

#include <memory>

class MainStatusBar;
class MainWindowLogWidgets;
class QLabel;
class QProgressBar;
class QTextEdit;
class TemporaryStorage;

// The main window: so far its log view and its status-bar progress, both
// fed by the GUI log mirror, the status-bar progress front that workers
// drive, and the temporary storage it hands to screens.
// The modes, tool bars and actions join it with the window's own screens.
class Revidovuz : public IVexaMainWindow
{
    Q_OBJECT
public:
    Revidovuz(std::shared_ptr<TemporaryStorage> storage, QWidget* parent = nullptr);
    ~Revidovuz() override;

    // The clean-up after the event loop, before the engines go: nobody is
    // signed in any more, the log view leaves the GUI log mirror and the
    // status-bar progress front is unbound.
    void Clear();

    std::shared_ptr<TemporaryStorage> Storage() const { return m_storage; }
    QTextEdit* LogView() const { return m_logView; }
    QProgressBar* ProgressBar() const { return m_progressBar; }
    QLabel* ProgressLabel() const { return m_progressLabel; }

public slots:
    // Closes the window between its two trace lines.
    void OnMenuQuitTriggered();

    // The status-bar progress, driven from any thread through the main
    // status bar; each works on the GUI thread.
    void OnStatusBarSetRange(int minimum, int maximum);
    void OnStatusBarSetValue(int value);
    // Shows or hides the progress bar, its label and the status bar; the
    // mode buttons are disabled while it shows.
    void OnStatusBarSetVisible(bool visible);
    // The text is a status key, translated here.
    void OnStatusBarSetLabel(QString text);

private:
    std::shared_ptr<TemporaryStorage> m_storage;
    QTextEdit* m_logView = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QLabel* m_progressLabel = nullptr;
    // Declared after the widgets it registers.
    std::unique_ptr<MainWindowLogWidgets> m_logWidgets;
    std::shared_ptr<MainStatusBar> m_statusBar;
};
