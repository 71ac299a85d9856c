#include "screens/arfactory/removebg/RemoveBGMainPresenters.h"

#include "formats/session/photo/ARSessionData.h"

namespace {

// Weak everywhere: the interactors' workers and the view must never keep
// the page alive, and a report after it has gone is dropped.
template <class Presenter>
std::shared_ptr<Presenter> Attach(std::shared_ptr<Presenter> presenter,
                                  std::shared_ptr<orbsession::Photo3DSessionHandler> session,
                                  std::shared_ptr<ARSessionData> sessionData)
{
    presenter->Init(std::move(session), std::move(sessionData));
    presenter->GetRemoveBGInteractor()->SetDelegate(std::weak_ptr<IRemoveBGInteractorDelegate>(presenter));
    presenter->GetInteractor()->SetDelegate(std::weak_ptr<IHologramInteractorDelegate>(presenter));
    presenter->PageView()->SetDelegate(presenter);
    return presenter;
}

} // namespace

CreateHologramRemoveBGPresenter::CreateHologramRemoveBGPresenter(std::unique_ptr<View> view)
    : RemoveBGPresenterBase(std::move(view))
{
    ConnectRemovalSignals(this);
}

CreateHologramRemoveBGPresenter::~CreateHologramRemoveBGPresenter() = default;

std::shared_ptr<CreateHologramRemoveBGPresenter>
CreateHologramRemoveBGPresenter::Create(std::shared_ptr<orbsession::Photo3DSessionHandler> session,
                                        std::shared_ptr<ARSessionData> sessionData, QWidget* parent,
                                        const ViewFactory& makeView)
{
    auto view = makeView ? makeView(parent) : std::make_unique<View>(parent);
    return Attach(std::make_shared<CreateHologramRemoveBGPresenter>(std::move(view)), std::move(session),
                  std::move(sessionData));
}

EditHologramRemoveBGPresenter::EditHologramRemoveBGPresenter(std::unique_ptr<View> view)
    : RemoveBGPresenterBase(std::move(view))
{
    ConnectRemovalSignals(this);
}

EditHologramRemoveBGPresenter::~EditHologramRemoveBGPresenter() = default;

std::shared_ptr<EditHologramRemoveBGPresenter>
EditHologramRemoveBGPresenter::Create(std::shared_ptr<orbsession::Photo3DSessionHandler> session,
                                      std::shared_ptr<ARSessionData> sessionData, QWidget* parent,
                                      const ViewFactory& makeView)
{
    auto view = makeView ? makeView(parent) : std::make_unique<View>(parent);
    return Attach(std::make_shared<EditHologramRemoveBGPresenter>(std::move(view)), std::move(session),
                  std::move(sessionData));
}
