#include "widgets/progress/ProgressPlate.h"

#include "widgets/progress/ProgressPlatePresenter.h"

#include <QThread>

ProgressPlateHolder::~ProgressPlateHolder()
{
    // The presenter belongs to its parent's tree; it only stops reporting
    // back to this holder.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_presenter)
        m_presenter->SetHolder(nullptr);
}

bool ProgressPlateHolder::WithPresenter(const std::function<void(ProgressPlatePresenter&)>& action)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    ProgressPlatePresenter* presenter = m_presenter;
    if (!presenter)
        return false;
    if (presenter->thread() == QThread::currentThread()) {
        // Only this thread destroys the presenter, so it stays alive without
        // the lock, and the slots that run at once may call back in here.
        lock.unlock();
        action(*presenter);
        return true;
    }
    // From another thread the action only emits the presenter's signals,
    // all received on the presenter's thread: queued, in order.
    action(*presenter);
    return true;
}

ProgressPlatePresenter* ProgressPlateHolder::Presenter() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_presenter;
}

void ProgressPlateHolder::Forget(ProgressPlatePresenter* presenter)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_presenter == presenter)
        m_presenter = nullptr;
}

ProgressPlateHolder& GetProgressPlate()
{
    // Never destroyed: a worker may reach it while statics are torn down.
    static ProgressPlateHolder* const holder = new ProgressPlateHolder;
    return *holder;
}

void CreateProgressPlate(ProgressPlateHolder& holder, QWidget* parent)
{
    if (!parent)
        return;
    DestroyProgressPlate(holder);
    auto* presenter = new ProgressPlatePresenter(parent);
    presenter->SetHolder(&holder);
    std::lock_guard<std::mutex> lock(holder.m_mutex);
    holder.m_presenter = presenter;
}

void DestroyProgressPlate(ProgressPlateHolder& holder)
{
    ProgressPlatePresenter* presenter = nullptr;
    {
        std::lock_guard<std::mutex> lock(holder.m_mutex);
        presenter = std::exchange(holder.m_presenter, nullptr);
    }
    if (!presenter)
        return;
    if (presenter->thread() == QThread::currentThread())
        delete presenter;
    else
        presenter->deleteLater();
}

void ShowProgressPlate(QString caption, QString suffix)
{
    GetProgressPlate().WithPresenter(
        [&](ProgressPlatePresenter& presenter) { emit presenter.SignalShow(caption, suffix); });
}

void HideProgressPlate()
{
    GetProgressPlate().WithPresenter([](ProgressPlatePresenter& presenter) { emit presenter.SignalHide(); });
}

void SetProgressPlateCaption(QString caption)
{
    GetProgressPlate().WithPresenter(
        [&](ProgressPlatePresenter& presenter) { emit presenter.SignalSetCaption(caption); });
}

void SetProgressPlateSuffix(QString suffix)
{
    GetProgressPlate().WithPresenter(
        [&](ProgressPlatePresenter& presenter) { emit presenter.SignalSetSuffix(suffix); });
}

void SetProgressPlateValue(int percent)
{
    GetProgressPlate().WithPresenter(
        [percent](ProgressPlatePresenter& presenter) { emit presenter.SignalSetProgressValue(percent); });
}

void DeleteProgressPlateScope(ProgressPlateScope* scope)
{
    if (!scope)
        return;
    HideProgressPlate();
    delete scope;
}

ProgressPlateScopePtr MakeProgressPlateScope()
{
    return ProgressPlateScopePtr(new ProgressPlateScope, &DeleteProgressPlateScope);
}
