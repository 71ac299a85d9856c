#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QString>

// Addresses and request headers of the cloud API. Every address starts with
// the API base address of the running edition and staging mode, read again
// at each call (VexaNetworkManager::ApiBaseUrl).
namespace orbqApi {

QString ApiBaseUrl();

QString MailsSendUrl();
QString PaymentsUrl();
QString PlansUrl();
QString SalesUrl();
QString SalesCustomUrl();
QString PlansSwitchUrl();
QString TransactionsUrl();
QString AgreementsUrl();
QString InvoiceUrl();
QString UsersUrl();
QString ActivateUrl();
QString LoginUrl();
QString ChallengeUrl();
QString ResetUrl();
QString MeUrl();
QString AliasUrl();
QString IsRusUrl();
QString FilesUrl();
QString FilesAccessUrl();
QString FilesDownloadUrl();
QString FilesEmbedUrl();
QString FilesInfoUrl();
QString FilesProcessUrl();
QString FilesUpdateUrl();
QString HistoryModelsUrl();

// The "OBQT-Desktop-WIN/<version>" user agent of every cloud request.
QByteArray UserAgent();

// Whether the address lies under one of the configured HTTPS API bases:
// only such requests carry credentials (Authorization, X-Auth-TOTP).
bool IsTrustedApiUrl(const QUrl& url);

// The JSON:API headers (Accept-Version, Accept, Accept-Encoding, content
// type on every verb, the user agent) and, for a non-empty token, the
// Authorization "JWT <token>" or "<tokenType> <token>".
QNetworkRequest MakeApiRequest(const QString& url, const QString& token, const QString& tokenType);
// MakeApiRequest plus the two-factor passcode in X-Auth-TOTP, all blanks
// removed, when the passcode is not empty.
QNetworkRequest MakeTotpRequest(const QString& url, const QString& passcode, const QString& token,
                                const QString& tokenType);
// Only Accept-Version, Accept-Encoding and the user agent.
QNetworkRequest MakePlainRequest(const QString& url);

} // namespace orbqApi
