#pragma once

#include "widgets/dialogs/IVexaMainWindow.h"

#include <memory>

class MainWindowLogWidgets;
class QLabel;
class QProgressBar;
class QTextEdit;
class TemporaryStorage;

// The main window: so far its log view and its status-bar progress, both
// fed by the GUI log mirror, and the temporary storage it hands to screens.
// The modes, tool bars and actions join it with the window's own screens.
class Revidovuz : public IVexaMainWindow
{
    Q_OBJECT
public:
    Revidovuz(std::shared_ptr<TemporaryStorage> storage, QWidget* parent = nullptr);
    ~Revidovuz() override;

    // The clean-up after the event loop, before the engines go: nobody is
    // signed in any more and the log view leaves the GUI log mirror.
    void Clear();

    std::shared_ptr<TemporaryStorage> Storage() const { return m_storage; }
    QTextEdit* LogView() const { return m_logView; }

public slots:
    // Closes the window between its two trace lines.
    void OnMenuQuitTriggered();

private:
    std::shared_ptr<TemporaryStorage> m_storage;
    QTextEdit* m_logView = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QLabel* m_progressLabel = nullptr;
    // Declared after the widgets it registers.
    std::unique_ptr<MainWindowLogWidgets> m_logWidgets;
};
