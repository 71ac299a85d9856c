#pragma once

#include "screens/arfactory/removebg/CreateHologramRemoveBGRegView.h"
#include "screens/arfactory/removebg/EditHologramRemoveBGRegView.h"
#include "screens/arfactory/removebg/RemoveBGPresenterBase.h"
#include "screens/arfactory/removebg/RemoveBGViewDelegates.h"

#include <functional>
#include <memory>

class ARSessionData;
class QWidget;

namespace orbsession {
class Photo3DSessionHandler;
}

// The account page of the create-hologram flow: a stored key moves on at
// once; without one the page may still go on to the hologram.
class CreateHologramRemoveBGRegPresenter : public RemoveBGPresenterBase,
                                           public ICreateHologramRemoveBGRegViewDelegate,
                                           public std::enable_shared_from_this<CreateHologramRemoveBGRegPresenter>
{
    Q_OBJECT
public:
    using View = CreateHologramRemoveBGRegView;
    using ViewFactory = std::function<std::unique_ptr<View>(QWidget*)>;

    static std::shared_ptr<CreateHologramRemoveBGRegPresenter>
    Create(std::shared_ptr<orbsession::Photo3DSessionHandler> session, std::shared_ptr<ARSessionData> sessionData,
           QWidget* parent, const ViewFactory& makeView = {});
    explicit CreateHologramRemoveBGRegPresenter(std::unique_ptr<View> view);
    ~CreateHologramRemoveBGRegPresenter() override;

    View* PageView() const { return static_cast<View*>(GetView()); }

    void Show() override { ShowAccountPage(); }

    void OnCreateHologramClicked() override { InvokeNext(); }
    void OnBackClicked() override { InvokeBack(); }
    void OnCreateAccountClicked() override { OpenCreateAccountLink(); }
    void OnAPIKeySubmitClicked() override { OnApiKeySubmit(); }
    void OnWindowClosed() override { NotifyClosed(); }

    void OnExportProgress(int) override {}
    void OnFinishExport(bool) override {}
    void OnImportProgress(int) override {}
    void OnFinishImport(bool) override {}
    void OnFinishCheckInputFiles(bool) override {}
};

// The account page of the edit-hologram flow: no way on but an accepted
// key, or back.
class EditHologramRemoveBGRegPresenter : public RemoveBGPresenterBase,
                                         public IEditHologramRemoveBGRegViewDelegate,
                                         public std::enable_shared_from_this<EditHologramRemoveBGRegPresenter>
{
    Q_OBJECT
public:
    using View = EditHologramRemoveBGRegView;
    using ViewFactory = std::function<std::unique_ptr<View>(QWidget*)>;

    static std::shared_ptr<EditHologramRemoveBGRegPresenter>
    Create(std::shared_ptr<orbsession::Photo3DSessionHandler> session, std::shared_ptr<ARSessionData> sessionData,
           QWidget* parent, const ViewFactory& makeView = {});
    explicit EditHologramRemoveBGRegPresenter(std::unique_ptr<View> view);
    ~EditHologramRemoveBGRegPresenter() override;

    View* PageView() const { return static_cast<View*>(GetView()); }

    void Show() override { ShowAccountPage(); }

    void OnBackClicked() override { InvokeBack(); }
    void OnCreateAccountClicked() override { OpenCreateAccountLink(); }
    void OnAPIKeySubmitClicked() override { OnApiKeySubmit(); }
    void OnWindowClosed() override { NotifyClosed(); }

    void OnExportProgress(int) override {}
    void OnFinishExport(bool) override {}
    void OnImportProgress(int) override {}
    void OnFinishImport(bool) override {}
    void OnFinishCheckInputFiles(bool) override {}
};
