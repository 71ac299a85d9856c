#pragma once

#include <QObject>

#include <functional>
#include <memory>

class WaitingForExportDialog;

// Runs an export behind the modal export waiting dialog. Run shows the
// dialog and returns when it is hidden; the start callback runs inside the
// modal loop once the dialog has appeared; Cancel runs the stop callback,
// which must end the export with Finish as well. Build and run it on the GUI
// thread; Finish may come from any thread, but the waiter must outlive every
// Finish call.
class WaiterForExport : public QObject
{
    Q_OBJECT
public:
    WaiterForExport();
    ~WaiterForExport() override;

    void Run(std::function<void()> onShown, std::function<void()> onCanceled);
    // Hides the dialog, which ends Run, and drops both callbacks. From
    // another thread the work is queued to the waiter's thread.
    void Finish();

    WaitingForExportDialog* Dialog() const { return m_dialog.get(); }

public slots:
    void OnDialogShown();
    void OnDialogCanceled();

private:
    void FinishHere();

    std::unique_ptr<WaitingForExportDialog> m_dialog;
    std::function<void()> m_onShown;
    std::function<void()> m_onCanceled;
};
