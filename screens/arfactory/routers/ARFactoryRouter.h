#pragma once

#include "formats/session/photo/ARSessionData.h"

#include <functional>
#include <map>
#include <memory>

class QWidget;

namespace orbsession {
class Photo3DSessionHandler;
}

// What the opener of a hologram wizard hands in. The router becomes its
// owner; the pages hold it weakly.
struct ARFactoryData
{
    // Ends the wizard from the opener's side (it drops the router).
    std::function<void()> onClosed;
    std::shared_ptr<orbsession::Photo3DSessionHandler> sessionHandler;
    QWidget* parent = nullptr; // not owned
};

// The wizard's page ids.
enum ARFactoryStep : int
{
    CreateHologramStep1Main = 0,
    CreateHologramStep1Export = 1,
    CreateHologramRemoveBGReg = 2,
    CreateHologramRemoveBGMain = 3,
    CreateHologramStep2 = 4,
    EditHologram = 5,
    EditHologramRemoveBGReg = 6,
    EditHologramRemoveBGMain = 7,
};

// The router as the pages see it.
class IARFactoryRouter
{
public:
    virtual ~IARFactoryRouter() = default;
    virtual void SwitchStep(int from, int to) = 0;
    virtual void SwitchTo(int to) = 0;
    virtual std::shared_ptr<ARSessionData> GetSessionData() = 0;
};

// One page as the router sees it.
class IARModeRouter
{
public:
    virtual ~IARModeRouter() = default;
    virtual void GoNext() = 0;
    virtual void GoBack() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void ReleasePresenter() = 0;
};

// One running hologram wizard: its two records, its pages (made on their
// first visit and kept until the wizard goes) and the page shown. Its
// opener is its only owner; pages hold it weakly, so a page's callback
// that runs after the wizard has gone does nothing. GUI thread only.
class ARFactoryRouter : public IARFactoryRouter
{
public:
    explicit ARFactoryRouter(std::shared_ptr<ARFactoryData> factoryData);
    ~ARFactoryRouter() override;

    void SwitchStep(int from, int to) override;
    void SwitchTo(int to) override;
    std::shared_ptr<ARSessionData> GetSessionData() override { return m_sessionData; }

    IARModeRouter* FindStep(int id) const;
    IARModeRouter* GetOrCreateStep(int id);
    int CurrentStep() const { return m_currentStep; }

private:
    friend std::shared_ptr<ARFactoryRouter> CreateARFactoryRouter(std::shared_ptr<ARFactoryData> data);
    void Start();

    std::weak_ptr<ARFactoryRouter> m_self;
    std::map<int, std::unique_ptr<IARModeRouter>> m_steps;
    std::shared_ptr<ARFactoryData> m_factoryData;
    std::shared_ptr<ARSessionData> m_sessionData;
    int m_currentStep = 0;
};

// Starts a wizard: the first page is shown before it returns (after a
// modal question when the session's own alpha masks could serve). Empty
// without data or without a session handler.
std::shared_ptr<ARFactoryRouter> CreateARFactoryRouter(std::shared_ptr<ARFactoryData> data);
