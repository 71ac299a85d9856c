/*
 * Composes the addresses of the cloud API and the requests sent to them. Address functions build
 * on one another by plain concatenation, from ApiBaseUrl through a group root such as PaymentsUrl,
 * UsersUrl or FilesUrl to the endpoint. The request functions only set headers and send nothing:
 * MakeTotpRequest extends MakeApiRequest, and both ask IsTrustedApiUrl before they attach a
 * credential, while MakePlainRequest accepts none.
 */
#include "Module/Cloud/Common/OrbApiRequestBuilders.h"

#include "Module/Cloud/Common/CloudEndpoints.h"
#include "Module/Cloud/Common/VexaNetworkManager.h"
#include "Sources/Utils/AppVersion/AppVersion.h"

#include <QUrl>

namespace orbqApi {

QString ApiBaseUrl() { return VexaNetworkManager::ApiBaseUrl(); }

QString MailsSendUrl() { return ApiBaseUrl() + QStringLiteral("api/mails/send"); }
// Ends in a slash, unlike UsersUrl and FilesUrl, so names built on it are appended without one; a
// second slash would double it.
QString PaymentsUrl() { return ApiBaseUrl() + QStringLiteral("api/payments/"); }
QString PlansUrl() { return PaymentsUrl() + QStringLiteral("plans"); }
QString SalesUrl() { return PaymentsUrl() + QStringLiteral("sales"); }
QString SalesCustomUrl() { return PaymentsUrl() + QStringLiteral("sales-custom"); }
QString PlansSwitchUrl() { return PaymentsUrl() + QStringLiteral("plans/switch"); }
QString TransactionsUrl() { return PaymentsUrl() + QStringLiteral("transactions"); }
QString AgreementsUrl() { return PaymentsUrl() + QStringLiteral("agreements"); }
QString InvoiceUrl() { return ApiBaseUrl() + QStringLiteral("api/cp/billing/invoice?id="); }
QString UsersUrl() { return ApiBaseUrl() + QStringLiteral("api/users"); }
QString ActivateUrl() { return UsersUrl() + QStringLiteral("/activate"); }
QString LoginUrl() { return UsersUrl() + QStringLiteral("/login"); }
QString ChallengeUrl() { return UsersUrl() + QStringLiteral("/challenge"); }
QString ResetUrl() { return UsersUrl() + QStringLiteral("/reset"); }
QString MeUrl() { return UsersUrl() + QStringLiteral("/me"); }
QString AliasUrl() { return UsersUrl() + QStringLiteral("/me") + QStringLiteral("/alias"); }
QString IsRusUrl() { return ApiBaseUrl() + QStringLiteral("api/webworkers/is-rus"); }
QString FilesUrl() { return ApiBaseUrl() + QStringLiteral("api/files"); }
QString FilesAccessUrl() { return FilesUrl() + QStringLiteral("/access"); }
QString FilesDownloadUrl() { return FilesUrl() + QStringLiteral("/download"); }
QString FilesEmbedUrl() { return FilesUrl() + QStringLiteral("/embed"); }
QString FilesInfoUrl() { return FilesUrl() + QStringLiteral("/info"); }
QString FilesProcessUrl() { return FilesUrl() + QStringLiteral("/process"); }
QString FilesUpdateUrl() { return FilesUrl() + QStringLiteral("/update"); }
QString HistoryModelsUrl() { return ApiBaseUrl() + QStringLiteral("api/history/models"); }

QByteArray UserAgent()
{
    return QByteArrayLiteral("OBQT-Desktop-") + QByteArrayLiteral("WIN/") + AppVersion::String().toUtf8();
}

bool IsTrustedApiUrl(const QUrl& url)
{
    if (url.scheme() != QLatin1String("https") || !url.isValid())
        return false;
    const CloudEndpoints endpoints = CloudEndpoints::Current();
    for (const QString& base : {endpoints.worldApi, endpoints.worldStagingApi, endpoints.regionalApi,
                                endpoints.regionalStagingApi}) {
        const QUrl baseUrl(base, QUrl::TolerantMode);
        // A base that is unset or not HTTPS is passed over; it can neither match nor end the
        // search.
        if (baseUrl.scheme() != QLatin1String("https") || baseUrl.host().isEmpty())
            continue;
        // Same origin, and the path under the base's path.
        if (url.host().compare(baseUrl.host(), Qt::CaseInsensitive) != 0 ||
            url.port(443) != baseUrl.port(443))
            continue;
        QString basePath = baseUrl.path(QUrl::FullyEncoded);
        // The closing slash makes the prefix test stop at a segment boundary: with base path
        // "/api/", "/api/users" matches and "/apix" does not.
        if (!basePath.endsWith(QLatin1Char('/')))
            basePath += QLatin1Char('/');
        QString path = url.path(QUrl::FullyEncoded);
        if (path.isEmpty())
            path = QStringLiteral("/");
        // The second test admits the base itself written without its slash: "/api" plus "/" equals
        // "/api/".
        if (path.startsWith(basePath) || path + QLatin1Char('/') == basePath)
            return true;
    }
    return false;
}

QNetworkRequest MakeApiRequest(const QString& url, const QString& token, const QString& tokenType)
{
    QNetworkRequest request(QUrl(url, QUrl::TolerantMode));
    request.setRawHeader("Accept-Version", "*");
    request.setRawHeader("Accept", "application/vnd.api+json");
    // Setting this header by hand turns off Qt's own decompression, so the body arrives as the
    // server packed it and has to be unpacked before parsing.
    request.setRawHeader("Accept-Encoding", "gzip, deflate");
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/vnd.api+json"));
    request.setHeader(QNetworkRequest::UserAgentHeader, UserAgent());
    // For an address outside the API bases the token is dropped silently and the request is still
    // built, just without Authorization.
    if (!token.isEmpty() && IsTrustedApiUrl(request.url())) {
        const QString value = tokenType.isEmpty() ? QStringLiteral("JWT %1").arg(token)
                                                  : QStringLiteral("%1 %2").arg(tokenType, token);
        request.setRawHeader("Authorization", value.toUtf8());
    }
    return request;
}

QNetworkRequest MakeTotpRequest(const QString& url, const QString& passcode, const QString& token,
                                const QString& tokenType)
{
    QNetworkRequest request = MakeApiRequest(url, token, tokenType);
    if (!passcode.isEmpty() && IsTrustedApiUrl(request.url())) {
        // simplified() turns tabs and line breaks into single spaces, which the next step removes:
        // " 123 456 " becomes "123456".
        QString digits = passcode.simplified();
        digits.remove(QLatin1Char(' '));
        request.setRawHeader("X-Auth-TOTP", digits.toUtf8());
    }
    return request;
}

QNetworkRequest MakePlainRequest(const QString& url)
{
    QNetworkRequest request(QUrl(url, QUrl::TolerantMode));
    request.setRawHeader("Accept-Version", "*");
    request.setRawHeader("Accept-Encoding", "gzip, deflate");
    request.setHeader(QNetworkRequest::UserAgentHeader, UserAgent());
    return request;
}

} // namespace orbqApi
