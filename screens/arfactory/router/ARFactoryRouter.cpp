#include "screens/arfactory/router/ARFactoryRouter.h"

#include "Sources/Utils/LogHub/LogHub.h"

#include <QCoreApplication>
#include <QTimer>

ARFactoryRouter::ARFactoryRouter(std::shared_ptr<ARFactoryData> data)
    : m_data(std::move(data))
{
}

std::shared_ptr<ARFactoryRouter> CreateARFactoryRouter(std::shared_ptr<ARFactoryData> data)
{
    if (!data)
        return nullptr;
    auto router = std::make_shared<ARFactoryRouter>(data);
    LogHub::Log(QStringLiteral("ARFactoryRouter | no AR factory in this build: finished"), false);
    // Only the data is captured: the opener may drop the router in the
    // callback, and the callback must outlive that.
    QTimer::singleShot(0, QCoreApplication::instance(), [data] {
        if (data->completion)
            data->completion();
    });
    return router;
}
