/*
 * Fetches account data and runs the background removal for its delegate. FetchAccount works
 * synchronously and leaves its outcome in m_accountInfo or m_error. StartRemoval hands the work to
 * a new RemoveBGHelper, whose callbacks reach the delegate on worker threads. The result readers
 * go through the helper's results without locking, so they belong after the end of a run.
 */
#include "screens/arfactory/removebg/RemoveBGInteractor.h"

#include "screens/arfactory/removebg/AccountFetcher.h"
#include "screens/arfactory/removebg/RemoveBGHelper.h"
#include "Sources/Utils/Threads/QueuedCall.h"

RemoveBGInteractor::RemoveBGInteractor() = default;

// Defined here, where RemoveBGHelper is a complete type, as its unique_ptr needs. Destroying the
// helper stops the run and joins its workers.
RemoveBGInteractor::~RemoveBGInteractor() = default;

void RemoveBGInteractor::SetDelegate(std::weak_ptr<IRemoveBGInteractorDelegate> delegate)
{
    m_delegate = std::move(delegate);
}

bool RemoveBGInteractor::FetchAccount(const QString& apiKey)
{
    // Clears the error of an earlier call. m_accountInfo is replaced only on success, so after a
    // failure it still holds the last known credits.
    m_error = RemoveBGError();
    if (apiKey.isEmpty())
        return false;
    removeBG::AccountFetcher fetcher;
    const AccountFetchResult result = fetcher.Fetch(apiKey);
    if (result.error.code == 200) {
        m_accountInfo = result.info;
        return true;
    }
    m_error = result.error;
    return false;
}

bool RemoveBGInteractor::StartRemoval(const QString& apiKey, std::shared_ptr<vimage::IImageArray> images)
{
    // Ends the old run before the new helper is built; assignment alone would create the new one
    // first.
    m_helper.reset();
    m_helper = std::make_unique<removeBGHelper::RemoveBGHelper>(apiKey);
    const std::shared_ptr<IRemoveBGInteractorDelegate> delegate = m_delegate.lock();
    if (!delegate)
        return false;
    // The delegate is held weakly: a page closed during the run is not kept
    // alive by it, nor called after it went. The page owns this interactor
    // and the run's workers, which tell it from their own threads, so a hold
    // they take goes back to the GUI thread.
    const std::weak_ptr<IRemoveBGInteractorDelegate> weak = delegate;
    // If the page is let go during a callback, target may be its last owner. Released on the
    // worker, it would destroy the helper there, and the thread would have to join itself.
    return m_helper->Start(
        std::move(images),
        [weak](double percent) {
            if (auto target = weak.lock()) {
                target->OnRemoveBGProgress(percent);
                vexathread::ReleaseOnApplicationThread(std::move(target));
            }
        },
        [weak](bool ok) {
            if (auto target = weak.lock()) {
                target->OnFinishRemoveBG(ok);
                vexathread::ReleaseOnApplicationThread(std::move(target));
            }
        });
}

bool RemoveBGInteractor::Resume()
{
    // False before the first StartRemoval, and also when the helper has nothing to resume.
    return m_helper && m_helper->Resume();
}

unsigned RemoveBGInteractor::CountSucceeded() const
{
    if (!m_helper)
        return 0;
    unsigned count = 0;
    for (const RemoveBGResult& result : m_helper->Results())
        count += result.Succeeded() ? 1 : 0;
    return count;
}

std::vector<std::shared_ptr<QByteArray>> RemoveBGInteractor::GetResultData() const
{
    std::vector<std::shared_ptr<QByteArray>> data;
    if (!m_helper)
        return data;
    // One entry per image in input order, so entry i belongs to image i. The pointer can be null
    // for a failed image.
    for (const RemoveBGResult& result : m_helper->Results())
        data.push_back(result.data);
    return data;
}

QString RemoveBGInteractor::GetFirstErrorText() const
{
    if (!m_helper)
        return QString();
    // First by image order, not by time. Within one result the error title comes before the status
    // reason; results without either text are passed over.
    for (const RemoveBGResult& result : m_helper->Results()) {
        if (result.error.code != 200 && !result.error.title.isEmpty())
            return result.error.title;
        if (!result.status.IsOk() && !result.status.Reason().isEmpty())
            return result.status.Reason();
    }
    return QString();
}
