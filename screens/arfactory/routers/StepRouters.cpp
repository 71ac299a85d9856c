/*
 * Builds the wizard's pages and carries the moves between them. Each concrete constructor makes
 * one presenter, binds its move callbacks to page ids and hands it to Adopt; the base class does
 * the rest. A presenter callback goes through SwitchRouterTo to the wizard router, which hides the
 * current page and shows the target. The callbacks capture a bare this, so ReleasePresenter has to
 * empty them before the step router goes.
 */
#include "screens/arfactory/routers/StepRouters.h"

#include "screens/arfactory/presenters/CreateHologramStep1Presenters.h"
#include "screens/arfactory/presenters/CreateHologramStep2Presenter.h"
#include "screens/arfactory/presenters/EditHologramPresenter.h"
#include "screens/arfactory/removebg/RemoveBGMainPresenters.h"
#include "screens/arfactory/removebg/RemoveBGRegPresenters.h"

namespace {

// Marks a missing move. It must stay outside the ARFactoryStep ids, where 0 is already a page.
constexpr int kNone = -1;

// The presenter of a page, made from the wizard's records; empty when the
// router's data has gone.
template <class Presenter>
std::shared_ptr<Presenter> MakePresenter(const std::shared_ptr<ARFactoryData>& data,
                                         std::shared_ptr<ARSessionData> sessionData)
{
    if (!data || !sessionData)
        return nullptr;
    // The caller's temporary pointer from LockData lives until Create returns, so the data cannot
    // vanish midway.
    return Presenter::Create(data->sessionHandler, std::move(sessionData), data->parent);
}

} // namespace

ARModeRouterBase::ARModeRouterBase(std::weak_ptr<IARFactoryRouter> factoryRouter,
                                   std::weak_ptr<ARFactoryData> factoryData, int nextStep, int backStep)
    : m_factoryRouter(std::move(factoryRouter))
    , m_factoryData(std::move(factoryData))
    , m_nextStep(nextStep)
    , m_backStep(backStep)
{
}

ARModeRouterBase::~ARModeRouterBase()
{
    // Covers a step router destroyed without an earlier release. In the wizard's destructor the
    // presenter is already gone by now, and the call returns at once.
    ReleasePresenter();
}

void ARModeRouterBase::SwitchRouterTo(int page) const
{
    if (page == kNone)
        return;
    // SwitchTo leaves whichever page the wizard holds as current, not necessarily this one. The
    // lock fails once the wizard's last owner has let go, even while its destructor runs, so a
    // late callback moves nothing.
    if (auto router = m_factoryRouter.lock())
        router->SwitchTo(page);
}

void ARModeRouterBase::GoNext()
{
    SwitchRouterTo(m_nextStep);
}

void ARModeRouterBase::GoBack()
{
    SwitchRouterTo(m_backStep);
}

void ARModeRouterBase::Show()
{
    if (m_presenter)
        m_presenter->Show();
}

void ARModeRouterBase::Hide()
{
    if (m_presenter)
        m_presenter->Hide();
}

void ARModeRouterBase::ReleasePresenter()
{
    if (!m_presenter)
        return;
    // Emptied before the reset below: a presenter with another owner would outlive it, still
    // holding callbacks that point into this object.
    m_presenter->SetNextCallback({});
    m_presenter->SetBackCallback({});
    m_presenter->SetClosedCallback({});
    // Runs while m_presenter still holds the presenter, because clearPage reaches it through a
    // bare pointer.
    if (m_clearPage)
        m_clearPage();
    m_clearPage = {};
    m_presenter.reset();
}

std::shared_ptr<ARSessionData> ARModeRouterBase::GetSessionData() const
{
    auto router = m_factoryRouter.lock();
    return router ? router->GetSessionData() : nullptr;
}

// Moves without touching m_nextStep, unlike StoreAndGoNext, so it suits back moves and pages with
// one fixed way forward.
std::function<void()> ARModeRouterBase::LeadTo(int page)
{
    return [this, page] { SwitchRouterTo(page); };
}

// Records the choice before moving, so NextStep and a later GoNext repeat the last way taken. On
// the first page m_nextStep starts at 4; the callback made with page 2 sets it to 2, and the
// wizard then switches from 0 to 2.
std::function<void()> ARModeRouterBase::StoreAndGoNext(int page)
{
    return [this, page] {
        m_nextStep = page;
        GoNext();
    };
}

void ARModeRouterBase::Adopt(std::shared_ptr<ARFactoryPresenterBase> presenter, std::function<void()> clearPage)
{
    m_presenter = std::move(presenter);
    m_clearPage = std::move(clearPage);
    // Without a presenter the page stays empty: Show, Hide and the release do nothing, while
    // GoNext and GoBack still switch pages.
    if (!m_presenter)
        return;
    if (m_backStep != kNone)
        m_presenter->SetBackCallback(LeadTo(m_backStep));
    if (auto data = LockData())
        m_presenter->SetClosedCallback(data->onClosed);
}

// Three ways lead forward from here, to 4, 1 or 2, and the one taken is stored as the next step.
// There is no way back, so Adopt binds no back callback.
CreateHologramStep1MainRouter::CreateHologramStep1MainRouter(std::weak_ptr<IARFactoryRouter> factoryRouter,
                                                             std::weak_ptr<ARFactoryData> factoryData)
    : ARModeRouterBase(std::move(factoryRouter), std::move(factoryData), CreateHologramStep2, kNone)
{
    auto presenter = MakePresenter<CreateHologramStep1MainPresenter>(LockData(), GetSessionData());
    if (!presenter)
        return;
    presenter->SetNextCallback(StoreAndGoNext(CreateHologramStep2));
    presenter->SetExportCallback(StoreAndGoNext(CreateHologramStep1Export));
    presenter->SetRemoveBGCallback(StoreAndGoNext(CreateHologramRemoveBGReg));
    auto* raw = presenter.get();
    // The bare pointer keeps the closure from co-owning the presenter. It stays valid because
    // Adopt's pointer is dropped only after the closure has run.
    Adopt(presenter, [raw] {
        raw->SetExportCallback({});
        raw->SetRemoveBGCallback({});
    });
}

CreateHologramStep1ExportRouter::CreateHologramStep1ExportRouter(std::weak_ptr<IARFactoryRouter> factoryRouter,
                                                                 std::weak_ptr<ARFactoryData> factoryData)
    : ARModeRouterBase(std::move(factoryRouter), std::move(factoryData), CreateHologramStep2,
                       CreateHologramStep1Main)
{
    auto presenter = MakePresenter<CreateHologramStep1ExportPresenter>(LockData(), GetSessionData());
    if (!presenter)
        return;
    // The target is the same 4 that m_nextStep already has, so nothing needs storing.
    presenter->SetNextCallback(LeadTo(CreateHologramStep2));
    Adopt(presenter, {});
}

CreateHologramRemoveBGRegRouter::CreateHologramRemoveBGRegRouter(std::weak_ptr<IARFactoryRouter> factoryRouter,
                                                                 std::weak_ptr<ARFactoryData> factoryData)
    : ARModeRouterBase(std::move(factoryRouter), std::move(factoryData), CreateHologramStep2,
                       CreateHologramStep1Main)
{
    auto presenter = MakePresenter<CreateHologramRemoveBGRegPresenter>(LockData(), GetSessionData());
    if (!presenter)
        return;
    // Next goes straight to 4, past the removal page; an accepted key goes to 3 instead.
    presenter->SetNextCallback(StoreAndGoNext(CreateHologramStep2));
    presenter->SetKeyAcceptedCallback(StoreAndGoNext(CreateHologramRemoveBGMain));
    auto* raw = presenter.get();
    Adopt(presenter, [raw] { raw->SetKeyAcceptedCallback({}); });
}

// Reached from page 2, yet back leads to 0, so the key page is not shown again on the way back.
CreateHologramRemoveBGMainRouter::CreateHologramRemoveBGMainRouter(std::weak_ptr<IARFactoryRouter> factoryRouter,
                                                                   std::weak_ptr<ARFactoryData> factoryData)
    : ARModeRouterBase(std::move(factoryRouter), std::move(factoryData), CreateHologramStep2,
                       CreateHologramStep1Main)
{
    auto presenter = MakePresenter<CreateHologramRemoveBGPresenter>(LockData(), GetSessionData());
    if (!presenter)
        return;
    presenter->SetNextCallback(LeadTo(CreateHologramStep2));
    Adopt(presenter, {});
}

CreateHologramStep2Router::CreateHologramStep2Router(std::weak_ptr<IARFactoryRouter> factoryRouter,
                                                     std::weak_ptr<ARFactoryData> factoryData)
    : ARModeRouterBase(std::move(factoryRouter), std::move(factoryData), kNone, CreateHologramStep1Main)
{
    // Next is kNone, so GoNext does nothing here and only the back and closed callbacks get bound.
    // Adopt copes with an empty presenter, and no clearPage needs its pointer, so no check comes
    // first.
    Adopt(MakePresenter<CreateHologramStep2Presenter>(LockData(), GetSessionData()), {});
}

EditHologramRouter::EditHologramRouter(std::weak_ptr<IARFactoryRouter> factoryRouter,
                                       std::weak_ptr<ARFactoryData> factoryData)
    : ARModeRouterBase(std::move(factoryRouter), std::move(factoryData), EditHologramRemoveBGReg, kNone)
{
    auto presenter = MakePresenter<EditHologramPresenter>(LockData(), GetSessionData());
    if (!presenter)
        return;
    // The one move bound on this page; with kNone as its back step, GoBack does nothing.
    presenter->SetUseRemoveBGCallback(StoreAndGoNext(EditHologramRemoveBGReg));
    auto* raw = presenter.get();
    Adopt(presenter, [raw] { raw->SetUseRemoveBGCallback({}); });
}

EditHologramRemoveBGRegRouter::EditHologramRemoveBGRegRouter(std::weak_ptr<IARFactoryRouter> factoryRouter,
                                                             std::weak_ptr<ARFactoryData> factoryData)
    : ARModeRouterBase(std::move(factoryRouter), std::move(factoryData), EditHologram, EditHologram)
{
    auto presenter = MakePresenter<EditHologramRemoveBGRegPresenter>(LockData(), GetSessionData());
    if (!presenter)
        return;
    // Next and back both return to 5. Only an accepted key leads on to 7, and m_nextStep then
    // changes from 5 to 7.
    presenter->SetNextCallback(StoreAndGoNext(EditHologram));
    presenter->SetKeyAcceptedCallback(StoreAndGoNext(EditHologramRemoveBGMain));
    auto* raw = presenter.get();
    Adopt(presenter, [raw] { raw->SetKeyAcceptedCallback({}); });
}

// Both directions return to 5, passing over the key page 6 that led here.
EditHologramRemoveBGMainRouter::EditHologramRemoveBGMainRouter(std::weak_ptr<IARFactoryRouter> factoryRouter,
                                                               std::weak_ptr<ARFactoryData> factoryData)
    : ARModeRouterBase(std::move(factoryRouter), std::move(factoryData), EditHologram, EditHologram)
{
    auto presenter = MakePresenter<EditHologramRemoveBGPresenter>(LockData(), GetSessionData());
    if (!presenter)
        return;
    presenter->SetNextCallback(LeadTo(EditHologram));
    Adopt(presenter, {});
}

std::unique_ptr<IARModeRouter> CreateStepRouter(int id, std::weak_ptr<IARFactoryRouter> factoryRouter,
                                                std::weak_ptr<ARFactoryData> factoryData)
{
    // One case runs per call, so each weak pointer is moved at most once. A page whose presenter
    // could not be made still comes back as a router, not as null.
    switch (id) {
    case CreateHologramStep1Main:
        return std::make_unique<CreateHologramStep1MainRouter>(std::move(factoryRouter), std::move(factoryData));
    case CreateHologramStep1Export:
        return std::make_unique<CreateHologramStep1ExportRouter>(std::move(factoryRouter), std::move(factoryData));
    case CreateHologramRemoveBGReg:
        return std::make_unique<CreateHologramRemoveBGRegRouter>(std::move(factoryRouter), std::move(factoryData));
    case CreateHologramRemoveBGMain:
        return std::make_unique<CreateHologramRemoveBGMainRouter>(std::move(factoryRouter), std::move(factoryData));
    case CreateHologramStep2:
        return std::make_unique<CreateHologramStep2Router>(std::move(factoryRouter), std::move(factoryData));
    case EditHologram:
        return std::make_unique<EditHologramRouter>(std::move(factoryRouter), std::move(factoryData));
    case EditHologramRemoveBGReg:
        return std::make_unique<EditHologramRemoveBGRegRouter>(std::move(factoryRouter), std::move(factoryData));
    case EditHologramRemoveBGMain:
        return std::make_unique<EditHologramRemoveBGMainRouter>(std::move(factoryRouter), std::move(factoryData));
    default:
        // Takes in kNone too; GetOrCreateStep then stores no page for the id.
        return nullptr;
    }
}
