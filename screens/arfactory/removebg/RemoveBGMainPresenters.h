#pragma once

#include "screens/arfactory/removebg/CreateHologramRemoveBGMainView.h"
#include "screens/arfactory/removebg/EditHologramRemoveBGMainView.h"
#include "screens/arfactory/removebg/IRemoveBGInteractorDelegate.h"
#include "screens/arfactory/removebg/RemoveBGPresenterBase.h"
#include "screens/arfactory/removebg/RemoveBGViewDelegates.h"

#include <functional>
#include <memory>

class ARSessionData;
class QWidget;

namespace orbsession {
class Photo3DSessionHandler;
}

// The removal page of the create-hologram flow: it may also go on to the
// hologram without removing anything.
class CreateHologramRemoveBGPresenter : public RemoveBGPresenterBase,
                                        public ICreateHologramRemoveBGMainViewDelegate,
                                        public IRemoveBGInteractorDelegate,
                                        public std::enable_shared_from_this<CreateHologramRemoveBGPresenter>
{
    Q_OBJECT
public:
    using View = CreateHologramRemoveBGMainView;
    using ViewFactory = std::function<std::unique_ptr<View>(QWidget*)>;

    static std::shared_ptr<CreateHologramRemoveBGPresenter>
    Create(std::shared_ptr<orbsession::Photo3DSessionHandler> session, std::shared_ptr<ARSessionData> sessionData,
           QWidget* parent, const ViewFactory& makeView = {});
    explicit CreateHologramRemoveBGPresenter(std::unique_ptr<View> view);
    ~CreateHologramRemoveBGPresenter() override;

    View* PageView() const { return static_cast<View*>(GetView()); }

    void Show() override { ShowRemovalPage(); }

    void OnUpdateApiKeyClicked() override { OnUpdateApiKey(); }
    void OnUseRemoveBGClicked() override { OnUseRemoveBG(); }
    void OnCreateHologramClicked() override { InvokeNext(); }
    void OnBackClicked() override { InvokeBack(); }
    void OnResetAccountClicked() override { OnResetAccount(); }
    void OnAboutRemoveBGClicked() override { OnAboutRemoveBG(); }
    void OnWindowClosed() override { NotifyClosed(); }

    void OnRemoveBGProgress(double percent) override { emit SignalRemoveBGProgress(percent); }
    void OnFinishRemoveBG(bool ok) override { emit SignalFinishRemoveBG(ok); }

    void OnExportProgress(int) override {}
    void OnFinishExport(bool) override {}
    void OnImportProgress(int percent) override { emit SignalImportProgress(percent); }
    void OnFinishImport(bool ok) override { emit SignalFinishImport(ok); }
    void OnFinishCheckInputFiles(bool) override {}

signals:
    void SignalRemoveBGProgress(double percent);
    void SignalFinishRemoveBG(bool ok);
    void SignalImportProgress(int percent);
    void SignalFinishImport(bool ok);
};

// The removal page of the edit-hologram flow: no way on but through a
// removal and its import, or back.
class EditHologramRemoveBGPresenter : public RemoveBGPresenterBase,
                                      public IEditHologramRemoveBGMainViewDelegate,
                                      public IRemoveBGInteractorDelegate,
                                      public std::enable_shared_from_this<EditHologramRemoveBGPresenter>
{
    Q_OBJECT
public:
    using View = EditHologramRemoveBGMainView;
    using ViewFactory = std::function<std::unique_ptr<View>(QWidget*)>;

    static std::shared_ptr<EditHologramRemoveBGPresenter>
    Create(std::shared_ptr<orbsession::Photo3DSessionHandler> session, std::shared_ptr<ARSessionData> sessionData,
           QWidget* parent, const ViewFactory& makeView = {});
    explicit EditHologramRemoveBGPresenter(std::unique_ptr<View> view);
    ~EditHologramRemoveBGPresenter() override;

    View* PageView() const { return static_cast<View*>(GetView()); }

    void Show() override { ShowRemovalPage(); }

    void OnUpdateApiKeyClicked() override { OnUpdateApiKey(); }
    void OnUseRemoveBGClicked() override { OnUseRemoveBG(); }
    void OnBackClicked() override { InvokeBack(); }
    void OnResetAccountClicked() override { OnResetAccount(); }
    void OnAboutRemoveBGClicked() override { OnAboutRemoveBG(); }
    void OnWindowClosed() override { NotifyClosed(); }

    void OnRemoveBGProgress(double percent) override { emit SignalRemoveBGProgress(percent); }
    void OnFinishRemoveBG(bool ok) override { emit SignalFinishRemoveBG(ok); }

    void OnExportProgress(int) override {}
    void OnFinishExport(bool) override {}
    void OnImportProgress(int percent) override { emit SignalImportProgress(percent); }
    void OnFinishImport(bool ok) override { emit SignalFinishImport(ok); }
    void OnFinishCheckInputFiles(bool) override {}

signals:
    void SignalRemoveBGProgress(double percent);
    void SignalFinishRemoveBG(bool ok);
    void SignalImportProgress(int percent);
    void SignalFinishImport(bool ok);
};
