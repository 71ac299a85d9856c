#include "Module/Cloud/Common/VexaNetworkManager.h"

#include "Module/Cloud/Common/CloudEndpoints.h"
#include "Sources/Utils/Languages/Edition.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SettingsGroups/Settings.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>
#include <QUrl>

namespace {

const int kDefaultTimeoutMs = 1000;
const int kTimeoutGrowthMs = 1000;
const int kRetryPauseMs = 300;

} // namespace

bool VexaNetworkManager::CheckConnection(const QString& url, VexaNetworkStatus& status, int timeoutMs, int attempts)
{
    QNetworkAccessManager manager;
    const QNetworkRequest request{QUrl(url)};
    int limitMs = timeoutMs > 0 ? timeoutMs : kDefaultTimeoutMs;
    const int attemptCount = attempts > 0 ? attempts : 1;

    for (int attempt = 0;; ++attempt) {
        if (attempt > 0)
            QThread::msleep(kRetryPauseMs);

        QNetworkReply* reply = manager.get(request);
        {
            QEventLoop loop;
            QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
            QObject::connect(reply, &QNetworkReply::errorOccurred, &loop, &QEventLoop::quit);
            QTimer::singleShot(limitMs, &loop, &QEventLoop::quit);
            loop.exec();
        }
        // A reply still running after the time limit gives code 0 without an
        // error; deleting it aborts it.
        status = VexaNetworkStatus::FromReply(*reply);
        reply->deleteLater();

        LogHub::LogCString(QStringLiteral("checkSpecConnection | status: %1 attemptCount = %2 timeout = %3")
                               .arg(status.IsOk() ? 1 : 0)
                               .arg(attempt)
                               .arg(limitMs)
                               .toUtf8()
                               .constData(),
                           false);

        if (status.IsOk() || status.NetworkError() != 0 || attempt + 1 >= attemptCount)
            break;
        limitMs += kTimeoutGrowthMs;
    }
    return status.IsOk();
}

bool VexaNetworkManager::CheckApiConnection(VexaNetworkStatus& status, int timeoutMs, int attempts)
{
    return CheckConnection(ApiBaseUrl(), status, timeoutMs, attempts);
}

bool VexaNetworkManager::CheckSpecConnection(VexaNetworkStatus& status, int timeoutMs, int attempts)
{
    return CheckConnection(CloudEndpoints::Current().probeSite, status, timeoutMs, attempts);
}

QString VexaNetworkManager::ApiBaseUrl()
{
    return CloudEndpoints::Current().ApiBaseUrl(IsRegionalEdition(), Settings::IsStagingMode());
}
