#include "Module/Cloud/Common/CloudUtils/CloudDialogs.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

#include <mutex>

namespace clouddialogs {

namespace {

std::mutex g_mutex;

CloudDialogs& Installed()
{
    static CloudDialogs dialogs;
    return dialogs;
}

// A copy, so that a call never runs under the lock (a dialog may install
// again from inside its loop).
CloudDialogs Current()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return Installed();
}

// The wait of a run without screens (scripted or headless): the same modal
// sequence over an event loop of its own, so timers and replies keep being
// served while the export is polled.
class LoopExportWait : public IExportWait
{
public:
    void Run(std::function<void()> onShown, std::function<void()> onCanceled) override
    {
        Q_UNUSED(onCanceled); // nothing to cancel without a window
        QTimer::singleShot(0, &m_loop, [onShown] {
            if (onShown)
                onShown();
        });
        m_loop.exec();
    }

    void Finish() override
    {
        if (QThread::currentThread() == m_loop.thread())
            m_loop.quit();
        else
            QMetaObject::invokeMethod(&m_loop, "quit", Qt::QueuedConnection);
    }

    QWidget* Dialog() const override { return nullptr; }

private:
    QEventLoop m_loop;
};

} // namespace

void Install(CloudDialogs dialogs)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    Installed() = std::move(dialogs);
}

std::unique_ptr<IUploadDialog> MakeUploadDialog()
{
    const CloudDialogs dialogs = Current();
    return dialogs.makeUploadDialog ? dialogs.makeUploadDialog() : nullptr;
}

std::unique_ptr<IExportWait> MakeExportWait()
{
    const CloudDialogs dialogs = Current();
    std::unique_ptr<IExportWait> wait = dialogs.makeExportWait ? dialogs.makeExportWait() : nullptr;
    if (!wait)
        wait = std::make_unique<LoopExportWait>();
    return wait;
}

bool AskListingType(int& access)
{
    const CloudDialogs dialogs = Current();
    return dialogs.askListingType && dialogs.askListingType(access);
}

bool AskOverrideModel(const QString& modelId, const QString& sku, const SharedUserInfo& user)
{
    const CloudDialogs dialogs = Current();
    return dialogs.askOverrideModel && dialogs.askOverrideModel(modelId, sku, user);
}

bool ValidateSku(const QString& sku)
{
    const CloudDialogs dialogs = Current();
    return dialogs.validateSku && dialogs.validateSku(sku);
}

QImage RenderMeshPreview(bool plain, const QColor& background)
{
    const CloudDialogs dialogs = Current();
    return dialogs.renderMeshPreview ? dialogs.renderMeshPreview(plain, background) : QImage();
}

} // namespace clouddialogs
