#pragma once

#include "screens/arfactory/routers/ARFactoryRouter.h"

#include <functional>
#include <memory>

class ARFactoryPresenterBase;

// Common ground of the wizard's pages: the weak ways back to the router
// and its data, the page's presenter and where its moves lead. A page
// without a forward or backward move has -1 there.
class ARModeRouterBase : public IARModeRouter
{
public:
    ~ARModeRouterBase() override;

    void GoNext() override;
    void GoBack() override;
    void Show() override;
    void Hide() override;
    void ReleasePresenter() override;

    int NextStep() const { return m_nextStep; }
    ARFactoryPresenterBase* Presenter() const { return m_presenter.get(); }

protected:
    ARModeRouterBase(std::weak_ptr<IARFactoryRouter> factoryRouter, std::weak_ptr<ARFactoryData> factoryData,
                     int nextStep, int backStep);

    std::shared_ptr<ARSessionData> GetSessionData() const;
    std::shared_ptr<ARFactoryData> LockData() const { return m_factoryData.lock(); }
    // Callbacks for the presenter. They capture this step router, which
    // owns the presenter; releasing the presenter empties them, so one
    // that outlives its router cannot run.
    std::function<void()> LeadTo(int page);
    std::function<void()> StoreAndGoNext(int page);
    // Takes the presenter with its back and closed callbacks; clearPage
    // empties the page's own callbacks at release.
    void Adopt(std::shared_ptr<ARFactoryPresenterBase> presenter, std::function<void()> clearPage);

private:
    void SwitchRouterTo(int page) const;

    std::weak_ptr<IARFactoryRouter> m_factoryRouter;
    std::weak_ptr<ARFactoryData> m_factoryData;
    std::shared_ptr<ARFactoryPresenterBase> m_presenter;
    std::function<void()> m_clearPage;
    int m_nextStep;
    int m_backStep;
};

#define VELMORA_DECLARE_STEP_ROUTER(Name)                                                                      \
    class Name : public ARModeRouterBase                                                                       \
    {                                                                                                          \
    public:                                                                                                    \
        Name(std::weak_ptr<IARFactoryRouter> factoryRouter, std::weak_ptr<ARFactoryData> factoryData);         \
    };

VELMORA_DECLARE_STEP_ROUTER(CreateHologramStep1MainRouter)
VELMORA_DECLARE_STEP_ROUTER(CreateHologramStep1ExportRouter)
VELMORA_DECLARE_STEP_ROUTER(CreateHologramRemoveBGRegRouter)
VELMORA_DECLARE_STEP_ROUTER(CreateHologramRemoveBGMainRouter)
VELMORA_DECLARE_STEP_ROUTER(CreateHologramStep2Router)
VELMORA_DECLARE_STEP_ROUTER(EditHologramRouter)
VELMORA_DECLARE_STEP_ROUTER(EditHologramRemoveBGRegRouter)
VELMORA_DECLARE_STEP_ROUTER(EditHologramRemoveBGMainRouter)

#undef VELMORA_DECLARE_STEP_ROUTER

// The page of an id, its presenter (and so its view) already made; empty
// for an id without a page.
std::unique_ptr<IARModeRouter> CreateStepRouter(int id, std::weak_ptr<IARFactoryRouter> factoryRouter,
                                                std::weak_ptr<ARFactoryData> factoryData);
