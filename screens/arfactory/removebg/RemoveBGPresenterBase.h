#pragma once

#include "screens/arfactory/presenters/ARFactoryPresenterBase.h"
#include "screens/arfactory/removebg/RemoveBGInteractor.h"
#include "screens/arfactory/removebg/RemoveBGViewBase.h"
#include "screens/arfactory/views/ARFactoryViewInterfaces.h"
#include "widgets/progress/ProgressPlate.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;
class UserInfo;

// The background-removal page as the AR factory's step base sees it.
class RemoveBGStepView : public IARFactoryStepView
{
public:
    explicit RemoveBGStepView(RemoveBGViewBase* view) : m_view(view) {}
    QWidget* Widget() override;
    void Open() override;
    void Hide() override;
    void SetViewEnabled(bool enabled) override;
    bool IsViewEnabled() const override;
    void CloseView() override;

private:
    RemoveBGViewBase* m_view = nullptr;
};

// What the four background-removal pages share: the account's credits
// and key, the removal run with its retry dialog, and the import of the
// service's masks into the session. The removal and the account check use
// the one stored key, the one the key field shows. GUI thread only; the
// interactors' worker-thread reports arrive through the derived pages'
// queued signals.
class RemoveBGPresenterBase : public ARFactoryPresenterBase
{
    Q_OBJECT
public:
    explicit RemoveBGPresenterBase(std::unique_ptr<RemoveBGViewBase> view);
    ~RemoveBGPresenterBase() override;

    void SetKeyAcceptedCallback(std::function<void()> callback) { m_keyAccepted = std::move(callback); }

    void Hide() override;
    void OnImportDone(bool ok) override;

    void ShowRemovalPage();
    void ShowAccountPage();

    void OnUpdateApiKey();
    void OnUseRemoveBG();
    void OnResetAccount();
    void OnAboutRemoveBG();
    void OnApiKeySubmit();
    void OpenCreateAccountLink();

    void FillStoredApiKey();
    bool RefreshAccount(const QString& key, bool silent);
    bool EnsureRemoveBgFolder(bool ask);
    QString GetStoredApiKey() const;
    bool ShowHowToOnce(QWidget* parent);
    void ShowRemovalError();
    void ShowRemovedMessage();
    void OnRemovalFinished(bool ok);
    void OnRemovalProgress(int percent);
    double RequiredCredits() const;

    RemoveBGInteractor* GetRemoveBGInteractor() const { return m_removeBG.get(); }
    RemoveBGViewBase* GetView() const { return m_view.get(); }

    static UserInfo* SignedInUser();

protected:
    IARFactoryStepView* StepView() const override { return m_stepView.get(); }

    // The derived removal pages declare the four signals; they reach the
    // handlers here queued, in the order the workers sent them.
    template <class Page>
    void ConnectRemovalSignals(Page* page)
    {
        EnsureRemoveBgFolder(false);
        connect(
            page, &Page::SignalRemoveBGProgress, this,
            [this](double percent) { OnRemovalProgress(static_cast<int>(percent)); }, Qt::QueuedConnection);
        connect(page, &Page::SignalFinishRemoveBG, this, &RemoveBGPresenterBase::OnRemovalFinished,
                Qt::QueuedConnection);
        connect(page, &Page::SignalImportProgress, this, &RemoveBGPresenterBase::OnRemovalProgress,
                Qt::QueuedConnection);
        connect(
            page, &Page::SignalFinishImport, this, [this](bool ok) { OnImportDone(ok); }, Qt::QueuedConnection);
    }

private:
    void StartedRunning();

    std::unique_ptr<RemoveBGInteractor> m_removeBG;
    ProgressPlateScopePtr m_plate;
    std::function<void()> m_keyAccepted;
    std::unique_ptr<RemoveBGViewBase> m_view;
    std::unique_ptr<RemoveBGStepView> m_stepView;
    const int m_processed = 1;
};
