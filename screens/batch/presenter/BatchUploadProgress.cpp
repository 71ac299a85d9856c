/*
 * Shows batch progress in a window that ShownWindow creates on demand and brings back if it was
 * hidden. Cancel only sets a flag, so the code running the batch has to poll IsCancelRequested,
 * and Finish clears the flag for the next run.
 */
#include "screens/batch/presenter/BatchUploadProgress.h"

#include "screens/cloud/uploadprogress/VexaUploadProgress.h"
#include "Sources/Utils/Languages/VexaPhrases.h"

#include <QPushButton>

namespace {

int Percent(float fraction)
{
    // The cast drops the fraction: 0.5 gives 50 and 0.019 gives 1.
    return int(fraction * 100.0f);
}

} // namespace

BatchUploadProgress::BatchUploadProgress(QWidget* owner)
    : m_owner(owner)
{
}

BatchUploadProgress::~BatchUploadProgress()
{
    // The QPointer reads null if the window has already been destroyed, and the delete then does
    // nothing.
    delete m_window;
}

VexaUploadProgress& BatchUploadProgress::ShownWindow()
{
    if (!m_window) {
        m_window = new VexaUploadProgress(m_owner);
        m_window->setWindowTitle(QStringLiteral("Batch upload"));
        emit m_window->SignalSetButtonText(QStringLiteral("cancel"));
        QObject::connect(m_window, &VexaUploadProgress::CancelSignal, m_window, [this] { OnCancel(); });
    }
    if (!m_window->isVisible())
        m_window->show();
    return *m_window;
}

void BatchUploadProgress::OnUploadProgress(float fraction)
{
    emit ShownWindow().SignalSetCurrentProgress(Percent(fraction));
}

void BatchUploadProgress::OnPostProcessProgress(float fraction)
{
    // The first percent of post-processing is the end of the upload's own.
    if (Percent(fraction) < 2)
        return;
    emit ShownWindow().SignalSetCurrentProgress(Percent(fraction));
}

void BatchUploadProgress::OnCheckingProgress(float fraction)
{
    emit ShownWindow().SignalSetProgress(Percent(fraction), 100);
}

void BatchUploadProgress::Finish()
{
    // Cleared before the window check, so a run that never reported progress also leaves no
    // request behind.
    m_cancelRequested = false;
    if (!m_window)
        return;
    m_window->hide();
    emit m_window->SignalSetEnableCancel(true);
    emit m_window->SignalSetButtonText(QStringLiteral("cancel"));
}

void BatchUploadProgress::OnCancel()
{
    m_cancelRequested = true;
    emit m_window->SignalSetEnableCancel(false);
    m_window->CancelButton()->setText(VexaPhrases::PleaseWait());
}

VexaUploadProgress* BatchUploadProgress::Window() const
{
    return m_window;
}
