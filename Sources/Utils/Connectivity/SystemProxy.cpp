#include "Sources/Utils/Connectivity/ProxyChecks.h"

#include "Module/Cloud/Common/Proxy.h"

#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkProxyQuery>

namespace Proxy {

void UseSystemProxy()
{
    const QList<QNetworkProxy> proxies = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery());
    for (const QNetworkProxy& proxy : proxies) {
        if (!proxy.hostName().isEmpty() && proxy.port() != 0) {
            SetApplicationProxy(proxy);
            return;
        }
    }
    SetNoProxy();
}

} // namespace Proxy
