#include "Sources/Utils/WebLinks/Cookies.h"

#include "Sources/Utils/LogHub/LogHub.h"

#include <QString>

#include <atomic>

namespace {

std::atomic<WebCookieClearer> g_clearer{nullptr};
std::atomic<WebCookiePolicySetter> g_policySetter{nullptr};

} // namespace

void SetWebCookieClearer(WebCookieClearer clearer)
{
    g_clearer.store(clearer);
}

void ClearCookies()
{
    const WebCookieClearer clearer = g_clearer.load();
    if (!clearer) {
        LogHub::Log(QStringLiteral("Web cookies not cleared: no web engine is installed"), false);
        return;
    }
    clearer();
}

void SetWebCookiePolicySetter(WebCookiePolicySetter setter)
{
    g_policySetter.store(setter);
}

void KeepNoPersistentCookies()
{
    if (const WebCookiePolicySetter setter = g_policySetter.load())
        setter();
}
