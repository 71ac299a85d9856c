#include "screens/settings/updatedownload/DownloadNewVersionView.h"

#include "Sources/Utils/VersionChecker/DownloadProgressView.h"
#include "screens/settings/updatedownload/DownloadNewVersion.h"

#include <memory>
#include <utility>

namespace {

class DownloadNewVersionView final : public IDownloadProgressView
{
public:
    DownloadNewVersionView()
    {
        QObject::connect(&m_dialog, &DownloadNewVersion::SignalCanceled, [this] {
            if (m_cancel)
                m_cancel();
            m_dialog.close();
        });
    }

    void Show() override
    {
        if (m_dialog.isHidden())
            m_dialog.show();
    }
    void Hide() override { m_dialog.hide(); }
    bool IsVisible() const override { return m_dialog.isVisible(); }
    void SetMaximum(int maximum) override { m_dialog.SetMaximum(maximum); }
    void SetProgress(int value) override { m_dialog.SetProgress(value); }
    void SetCancelHandler(std::function<void()> handler) override { m_cancel = std::move(handler); }

private:
    DownloadNewVersion m_dialog;
    std::function<void()> m_cancel;
};

} // namespace

void InstallDownloadNewVersionView()
{
    InstallDownloadProgressViewFactory([] { return std::make_unique<DownloadNewVersionView>(); });
}
