#pragma once

#include "Module/Cloud/Common/VexaNetworkStatus.h"

#include <QByteArray>
#include <QString>

// One blocking exchange per endpoint of the cloud API, each through a
// VexaNetworkManager of its own with the endpoint's time limit. They neither
// retry nor parse: the status comes back and `reply` receives the whole body
// as the server sent it (possibly compressed; see DecodeReplyBody), on
// failure too. Identifiers from `input` enter the address as one
// percent-encoded path segment or query value; an empty identifier, "." or
// ".." is refused without a request (400, "Invalid identifier").
namespace orbqApi {

// The time limit of each request of the users API (sign-in, registration,
// the account's own record), and of most others. A waiting retry of a
// request ends with its last failure once its limit has gone by.
constexpr int kUserLimitMs = 10000;
constexpr int kDefaultLimitMs = 20000;

// 200, "Ok", no error.
VexaNetworkStatus OkStatus();
// The local status of a refused identifier.
VexaNetworkStatus InvalidIdentifierStatus();

VexaNetworkStatus SendMail(const QByteArray& input, const QString& token, const QString& tokenType, QByteArray& reply);
VexaNetworkStatus GetPlans(const QByteArray& input, const QString& token, const QString& tokenType, QByteArray& reply);
VexaNetworkStatus CreateSale(const QByteArray& input, const QString& token, const QString& tokenType, QByteArray& reply);
VexaNetworkStatus CreateCustomSale(const QByteArray& input, const QString& token, const QString& tokenType,
                                   QByteArray& reply);
VexaNetworkStatus SwitchPlan(const QByteArray& input, const QString& token, const QString& tokenType, QByteArray& reply);
VexaNetworkStatus OrderPlan(const QByteArray& input, const QString& token, const QString& tokenType, QByteArray& reply);
VexaNetworkStatus ExecuteAgreement(const QByteArray& input, const QString& token, const QString& tokenType,
                                   QByteArray& reply);
VexaNetworkStatus GetTransactions(const QByteArray& input, const QString& token, const QString& tokenType, int offset,
                                  QByteArray& reply);
VexaNetworkStatus GetInvoice(const QByteArray& input, const QString& token, const QString& tokenType, QByteArray& reply);

VexaNetworkStatus RegisterUser(const QByteArray& input, QByteArray& reply);
VexaNetworkStatus ActivateUser(const QByteArray& input, QByteArray& reply);
VexaNetworkStatus Login(const QByteArray& input, const QString& passcode, QByteArray& reply);
// A 429 comes back as 400 (same reason and error), so the retry loop stops.
VexaNetworkStatus RequestChallenge(const QByteArray& input, QByteArray& reply);
VexaNetworkStatus RequestPasswordReset(const QByteArray& input, QByteArray& reply);
VexaNetworkStatus SetNewPassword(const QByteArray& input, QByteArray& reply);
VexaNetworkStatus ChangePassword(const QByteArray& input, const QString& token, const QString& tokenType,
                                 QByteArray& reply);
VexaNetworkStatus GetMe(const QByteArray& input, const QString& token, const QString& tokenType, QByteArray& reply);
VexaNetworkStatus GetUser(const QByteArray& input, const QString& token, const QString& tokenType, QByteArray& reply);
VexaNetworkStatus UpdateMe(const QByteArray& input, const QString& token, const QString& tokenType, QByteArray& reply);
VexaNetworkStatus SetAlias(const QByteArray& input, const QString& token, const QString& tokenType, QByteArray& reply);
VexaNetworkStatus CheckRegionalUser(QByteArray& reply);

VexaNetworkStatus CreateFile(const QByteArray& input, const QString& token, const QString& tokenType, QByteArray& reply);
// Sends {"data":{"type":"upload","id": input}}.
VexaNetworkStatus MarkUploaded(const QByteArray& input, const QString& token, const QString& tokenType,
                               QByteArray& reply);
// input: the owner.
VexaNetworkStatus ListModels(const QByteArray& input, const QString& token, const QString& tokenType, int offset,
                             int limit, const QString& filter, QByteArray& reply);
VexaNetworkStatus FindModel(const QByteArray& input, const QString& token, const QString& tokenType,
                            const QString& filter, QByteArray& reply);
VexaNetworkStatus GetModelInfo(const QByteArray& input, const QString& token, const QString& tokenType,
                               QByteArray& reply);
// The processing status of a user's model: info/<user id>/<model id>, each
// identifier one percent-encoded segment.
VexaNetworkStatus GetModelInfo(const QByteArray& userId, const QByteArray& modelId, const QString& token,
                               const QString& tokenType, QByteArray& reply);
VexaNetworkStatus GetDownloadUrls(const QByteArray& input, const QString& token, const QString& tokenType,
                                  QByteArray& reply);
VexaNetworkStatus SetModelAccess(const QByteArray& input, const QString& token, const QString& tokenType,
                                 QByteArray& reply);
VexaNetworkStatus GetEmbedCode(const QByteArray& input, const QString& token, const QString& tokenType,
                               QByteArray& reply);
VexaNetworkStatus ProcessModel(const QByteArray& input, const QString& token, const QString& tokenType,
                               QByteArray& reply);
VexaNetworkStatus UpdateModel(const QByteArray& input, const QString& token, const QString& tokenType,
                              QByteArray& reply);
VexaNetworkStatus DeleteModel(const QByteArray& input, const QString& token, const QString& tokenType,
                              QByteArray& reply);
VexaNetworkStatus GetModelsHistory(const QByteArray& input, const QString& token, const QString& tokenType,
                                   QByteArray& reply);
// input: the path suffix "/<id>/w..-h..-cpad../<encoded name>.jpeg"; a
// suffix with a "." or ".." segment, a query or a fragment is refused.
VexaNetworkStatus GetPreview(const QByteArray& input, QByteArray& reply);

} // namespace orbqApi
