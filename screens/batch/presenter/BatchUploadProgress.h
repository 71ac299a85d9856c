#pragma once

#include "screens/batch/presenter/IBatchProgressDelegate.h"

#include <QPointer>

class QWidget;
class VexaUploadProgress;

// The batch's cloud progress in the progress window "Batch upload": each
// report shows the current item's percent; checking also fills the total.
// The window is made on the first report and shown while the batch works;
// its Cancel asks the batch to stop and waits ("#PleaseWait"). GUI thread.
class BatchUploadProgress : public IBatchProgressDelegate
{
public:
    explicit BatchUploadProgress(QWidget* owner);
    ~BatchUploadProgress() override;

    void OnUploadProgress(float fraction) override;
    void OnPostProcessProgress(float fraction) override;
    void OnCheckingProgress(float fraction) override;

    // The run has ended: the window hides and the next run may cancel again.
    void Finish();
    bool IsCancelRequested() const { return m_cancelRequested; }
    // Null until the first report.
    VexaUploadProgress* Window() const;

private:
    VexaUploadProgress& ShownWindow();
    void OnCancel();

    QPointer<QWidget> m_owner;
    QPointer<VexaUploadProgress> m_window;
    bool m_cancelRequested = false;
};
