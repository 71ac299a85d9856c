#include "screens/arfactory/routers/ARFactoryRouter.h"

#include "formats/session/photo/Photo3DSessionHandler.h"
#include "screens/arfactory/routers/StepRouters.h"
#include "widgets/messagebox/ExecMessageBox.h"
#include "widgets/messagebox/VexaMessageBoxYesNo.h"

#include <QString>

ARFactoryRouter::ARFactoryRouter(std::shared_ptr<ARFactoryData> factoryData)
    : m_factoryData(std::move(factoryData))
    , m_sessionData(std::make_shared<ARSessionData>())
{
    // The stored attributes come in through the hologram interactor; only
    // the rotation time needs the session's default from the start.
    if (m_sessionData->autoRotationTime < 0.0 && m_factoryData && m_factoryData->sessionHandler)
        m_sessionData->autoRotationTime = m_factoryData->sessionHandler->GetViewTime();
}

ARFactoryRouter::~ARFactoryRouter()
{
    // Presenters hold views and interactors that may call into their step
    // router: all of them go before the first step router does.
    for (auto& step : m_steps)
        step.second->ReleasePresenter();
    for (auto& step : m_steps)
        step.second.reset();
    m_steps.clear();
    m_sessionData.reset();
    m_factoryData.reset();
}

void ARFactoryRouter::Start()
{
    m_steps.clear();
    auto& session = m_factoryData->sessionHandler;
    int first = session->HasARSessionData() ? EditHologram : CreateHologramStep1Main;
    bool useSourceMasks = false;
    if (first == CreateHologramStep1Main && !session->HasUserMasks() && session->HasSourceMasks()) {
        VexaMessageBoxYesNo box(QStringLiteral("#UseSourceAlphaMasksForAR"));
        if (ExecMessageBoxAccepted(&box)) {
            first = CreateHologramStep2;
            useSourceMasks = true;
        }
    }
    // Every start sets it, so a start without a Yes clears an earlier one.
    session->SetUseSourceMasksForAR(useSourceMasks);
    m_currentStep = first;
    if (auto* step = GetOrCreateStep(first))
        step->Show();
}

void ARFactoryRouter::SwitchStep(int from, int to)
{
    if (from == to)
        return;
    auto* leaving = FindStep(from);
    if (!leaving)
        return;
    leaving->Hide();
    auto* target = GetOrCreateStep(to);
    m_currentStep = to;
    if (target)
        target->Show();
}

void ARFactoryRouter::SwitchTo(int to)
{
    SwitchStep(m_currentStep, to);
}

IARModeRouter* ARFactoryRouter::FindStep(int id) const
{
    const auto found = m_steps.find(id);
    return found == m_steps.end() ? nullptr : found->second.get();
}

IARModeRouter* ARFactoryRouter::GetOrCreateStep(int id)
{
    if (auto* existing = FindStep(id))
        return existing;
    std::shared_ptr<IARFactoryRouter> self = m_self.lock();
    if (!self)
        return nullptr;
    auto step = CreateStepRouter(id, self, m_factoryData);
    if (!step)
        return nullptr;
    auto* raw = step.get();
    m_steps[id] = std::move(step);
    return raw;
}

std::shared_ptr<ARFactoryRouter> CreateARFactoryRouter(std::shared_ptr<ARFactoryData> data)
{
    if (!data || !data->sessionHandler)
        return nullptr;
    auto router = std::make_shared<ARFactoryRouter>(std::move(data));
    router->m_self = router;
    router->Start();
    return router;
}
