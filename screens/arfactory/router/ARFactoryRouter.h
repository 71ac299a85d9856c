#pragma once

#include <functional>
#include <memory>

class QWidget;

namespace orbsession {
class Photo3DSessionHandler;
}

// What the AR factory is opened with: the session, the screen it covers and
// what to call when the AR factory is done.
struct ARFactoryData
{
    std::shared_ptr<orbsession::Photo3DSessionHandler> session;
    QWidget* viewWidget = nullptr;
    std::function<void()> completion;
};

// The AR factory over one session. This build has no AR factory screens:
// the router finishes on the next turn of the GUI event loop, so the
// opener holds it until its completion callback runs, as with the real
// factory.
class ARFactoryRouter
{
public:
    explicit ARFactoryRouter(std::shared_ptr<ARFactoryData> data);
    const ARFactoryData& Data() const { return *m_data; }

private:
    std::shared_ptr<ARFactoryData> m_data;
};

// GUI thread. Empty without data.
std::shared_ptr<ARFactoryRouter> CreateARFactoryRouter(std::shared_ptr<ARFactoryData> data);
