/*
 * Puts the questions and changes of a sweep to the cloud on behalf of one user. The class's
 * requests all pass through Send, which picks the retry policy and blocks until a status is there;
 * AnswerOf reduces that status to an Answer. The distinction to preserve is between notFound, the
 * cloud's word that a model is not there, and unknown, which says nothing about the model.
 * MakeSweepCloud builds the object around its own copy of the user, while LookThrough gives the
 * same kind of look through an UploadService the caller already has.
 */
#include "Module/Cloud/Common/UploadService/SweepCloudRequests.h"

#include "Module/Cloud/Common/NetworkServiceBase.h"
#include "Module/Cloud/Common/OrbApiRequests.h"
#include "Module/Cloud/Common/UploadService/ModelQueryDocuments.h"
#include "Module/Cloud/Common/UploadService/UploadService.h"

#include <QJsonDocument>

namespace cloud {

namespace {

using uploadrecord::Answer;
using uploadrecord::ModelLook;

constexpr int kNotFound = 404;
constexpr int kTaken = 409;
// At sign-in a request is tried a few times and never waits for the
// connection: the sign-in goes on, and the record waits for the next try.
constexpr int kBriefAttempts = 3;
// Failures before the waiting dialog shows, as for the upload's requests.
constexpr int kAttemptsBeforeWaiting = 5;
constexpr int kListPage = 50;
// Together with kListPage this bounds a listing to 4 * 50 = 200 models, read at offsets 0, 50, 100
// and 150.
constexpr int kMostListPages = 4;

Answer AnswerOf(const VexaNetworkStatus& status)
{
    if (status.IsOk())
        return Answer::found;
    // Tested ahead of IsFinal, so a 404 reads as notFound however IsFinal classes it. What is
    // neither final nor a success stays unknown, since the cloud may still have acted on the
    // request.
    if (status.HttpCode() == kNotFound)
        return Answer::notFound;
    return status.IsFinal() ? Answer::refused : Answer::unknown;
}

class SweepCloudRequests : public uploadrecord::ISweepCloud
{
public:
    // The user must not be null: the methods use it unchecked, and MakeSweepCloud turns a null one
    // away.
    SweepCloudRequests(SharedUserInfo user, SweepRetry retry) : m_user(std::move(user)), m_retry(retry) {}

    ModelLook Look(const QString& key) override
    {
        QByteArray reply;
        const VexaNetworkStatus status = Information(key, reply);
        ModelLook look;
        // Only a 404 proves the model absent. Any other failure, a final refusal included, becomes
        // unknown, so a look never returns refused on account of its status.
        if (status.IsOk())
            look = uploadrecord::ReadModelLook(reply);
        else
            look.answer = AnswerOf(status) == Answer::notFound ? Answer::notFound : Answer::unknown;
        return look;
    }

    // True means the listing reached its end or went past sinceMs. On false, models may already
    // hold the pages read before the failure, so the list must not be taken as complete. Models
    // older than sinceMs on the last page are left in for the caller to sort out.
    bool ListNamed(const QString& title, double sinceMs, std::vector<uploadrecord::ListedModel>& models) override
    {
        models.clear();
        const QByteArray owner = m_user->id.toUtf8();
        const QString filter = modelqueries::MakeSearchFilter(title);
        for (int page = 0; page < kMostListPages; ++page) {
            QByteArray reply;
            const int offset = page * kListPage;
            const VexaNetworkStatus status = Send(
                [&](QByteArray& body) {
                    return orbqApi::ListModels(owner, m_user->jwt, m_user->tokenType, offset, kListPage, filter, body);
                },
                reply);
            if (!status.IsOk())
                return false;
            const std::vector<SharedCloudModelData> listed =
                modelqueries::ReadModelList(reply, m_user->id, m_user->username);
            for (const SharedCloudModelData& model : listed)
                models.push_back({model->Id, model->Name, model->UploadedAt});
            // Newest first: a page that reaches past the window, or a short
            // one, is the last that matters.
            if (int(listed.size()) < kListPage || (!listed.empty() && listed.back()->UploadedAt < sinceMs))
                return true;
        }
        // More models of the title than the pages read: not all were seen.
        return false;
    }

    // files is empty unless the request succeeded, so the Answer has to be read first: an empty
    // list with unknown does not mean that nothing is stored.
    Answer StoredFiles(const QString& modelId, QStringList& files) override
    {
        files.clear();
        QByteArray reply;
        const QByteArray id = modelId.toUtf8();
        const VexaNetworkStatus status = Send(
            [&](QByteArray& body) { return orbqApi::GetDownloadUrls(id, m_user->jwt, m_user->tokenType, body); },
            reply);
        if (status.IsOk())
            files = modelqueries::ReadDownloadUrls(reply);
        return AnswerOf(status);
    }

    // Here found means that the deletion succeeded, and notFound that there was no such model to
    // delete.
    Answer Delete(const QString& modelId) override
    {
        QByteArray reply;
        const QByteArray id = modelId.toUtf8();
        return AnswerOf(Send(
            [&](QByteArray& body) { return orbqApi::DeleteModel(id, m_user->jwt, m_user->tokenType, body); }, reply));
    }

    Answer SetSku(const QString& modelId, const QString& sku) override
    {
        // Its settings read first: the update carries the model's access.
        QByteArray reply;
        const VexaNetworkStatus read = Information(modelId, reply);
        if (!read.IsOk())
            return AnswerOf(read) == Answer::notFound ? Answer::notFound : Answer::unknown;
        // after starts as a copy of before, so the alias is the only setting that differs between
        // the two handed to MakeUpdateDocument.
        CloudModelParams before;
        modelqueries::ReadModelSettings(reply, before);
        CloudModelParams after = before;
        after.alias = sku;
        // With an empty document no update is sent, and the answer is the one a successful update
        // gives.
        const QByteArray document = modelqueries::MakeUpdateDocument(modelId, before, after);
        if (document.isEmpty())
            return Answer::found;
        const VexaNetworkStatus set = Send(
            [&](QByteArray& body) { return orbqApi::UpdateModel(document, m_user->jwt, m_user->tokenType, body); },
            reply);
        // A 409 means that the SKU is taken. It is answered as refused before AnswerOf sees it, so
        // it cannot come out as unknown if the status is not final.
        if (set.HttpCode() == kTaken)
            return Answer::refused;
        return AnswerOf(set);
    }

    QString ModelLink(const QString& modelId) const override { return m_user->MakeModelLink(modelId); }

    void Stop() override { m_service.Stop(QStringLiteral("The program is closing")); }

private:
    // The information of a model id or SKU of the account.
    VexaNetworkStatus Information(const QString& key, QByteArray& reply)
    {
        const QByteArray owner = m_user->id.toUtf8();
        const QByteArray id = key.toUtf8();
        return Send(
            [&](QByteArray& body) { return orbqApi::GetModelInfo(owner, id, m_user->jwt, m_user->tokenType, body); },
            reply);
    }

    VexaNetworkStatus Send(const std::function<VexaNetworkStatus(QByteArray&)>& call, QByteArray& reply)
    {
        const NetworkServiceBase::Request request = [&] {
            // Cleared on each attempt, so what a failed try left in the buffer never mixes with
            // the next reply. SetSku relies on this too when it reuses one buffer for two
            // requests.
            reply.clear();
            return call(reply);
        };
        return m_retry == SweepRetry::brief ? m_service.RetryRequest(request, kBriefAttempts)
                                            : m_service.RetryWithWaiting(request, false, kAttemptsBeforeWaiting);
    }

    SharedUserInfo m_user;
    SweepRetry m_retry;
    NetworkServiceBase m_service;
};

} // namespace

// Gives null for a null user, so the result needs a check before use.
std::unique_ptr<uploadrecord::ISweepCloud> MakeSweepCloud(const SharedUserInfo& user, SweepRetry retry)
{
    if (!user)
        return nullptr;
    // A copy: the signed-in record is emptied in place at sign-out.
    return std::make_unique<SweepCloudRequests>(std::make_shared<UserInfo>(*user), retry);
}

ModelLook LookThrough(UploadService& service, const QString& key)
{
    QString text;
    if (service.GetModelInfo(key, text))
        return uploadrecord::ReadModelLook(text.toUtf8());
    ModelLook look;
    // GetLastError belongs to the service's latest request, so it is read right after the failed
    // call, before another request can replace it.
    look.answer = service.GetLastError().Code() == kNotFound ? Answer::notFound : Answer::unknown;
    return look;
}

} // namespace cloud
