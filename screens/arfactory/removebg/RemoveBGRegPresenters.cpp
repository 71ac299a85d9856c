#include "screens/arfactory/removebg/RemoveBGRegPresenters.h"

#include "formats/session/photo/ARSessionData.h"
#include "Sources/Utils/LinksTable/LinksTable.h"

namespace {

template <class Presenter>
std::shared_ptr<Presenter> Attach(std::shared_ptr<Presenter> presenter,
                                  std::shared_ptr<orbsession::Photo3DSessionHandler> session,
                                  std::shared_ptr<ARSessionData> sessionData)
{
    presenter->PageView()->SetDashboardLink(LinksTable::Instance()->RemoveBGDashBoard());
    presenter->PageView()->SetCreateAccountLink(LinksTable::Instance()->RemoveBGCreateAccount());
    presenter->Init(std::move(session), std::move(sessionData));
    presenter->GetInteractor()->SetDelegate(std::weak_ptr<IHologramInteractorDelegate>(presenter));
    presenter->PageView()->SetDelegate(presenter);
    return presenter;
}

} // namespace

CreateHologramRemoveBGRegPresenter::CreateHologramRemoveBGRegPresenter(std::unique_ptr<View> view)
    : RemoveBGPresenterBase(std::move(view))
{
}

CreateHologramRemoveBGRegPresenter::~CreateHologramRemoveBGRegPresenter() = default;

std::shared_ptr<CreateHologramRemoveBGRegPresenter>
CreateHologramRemoveBGRegPresenter::Create(std::shared_ptr<orbsession::Photo3DSessionHandler> session,
                                           std::shared_ptr<ARSessionData> sessionData, QWidget* parent,
                                           const ViewFactory& makeView)
{
    auto view = makeView ? makeView(parent) : std::make_unique<View>(parent);
    return Attach(std::make_shared<CreateHologramRemoveBGRegPresenter>(std::move(view)), std::move(session),
                  std::move(sessionData));
}

EditHologramRemoveBGRegPresenter::EditHologramRemoveBGRegPresenter(std::unique_ptr<View> view)
    : RemoveBGPresenterBase(std::move(view))
{
}

EditHologramRemoveBGRegPresenter::~EditHologramRemoveBGRegPresenter() = default;

std::shared_ptr<EditHologramRemoveBGRegPresenter>
EditHologramRemoveBGRegPresenter::Create(std::shared_ptr<orbsession::Photo3DSessionHandler> session,
                                         std::shared_ptr<ARSessionData> sessionData, QWidget* parent,
                                         const ViewFactory& makeView)
{
    auto view = makeView ? makeView(parent) : std::make_unique<View>(parent);
    return Attach(std::make_shared<EditHologramRemoveBGRegPresenter>(std::move(view)), std::move(session),
                  std::move(sessionData));
}
