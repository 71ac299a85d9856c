/*
 * Every use of the facade here first locks the weak pointer, so an observer that outlives the
 * facade changes nothing and tells nobody.
 */
#include "Module/Print/Client/MatObserver.h"

#include "Module/Print/Client/IMaterialiseObserver.h"
#include "Module/Print/Client/MatClient.h"
#include "Module/Print/Client/MaterialiseInterface.h"
#include "Sources/Utils/LogHub/LogHub.h"

#include <QString>

MatObserver::MatObserver(std::weak_ptr<MaterialiseInterface> facade)
    : m_facade(std::move(facade))
{
}

MatObserver::~MatObserver()
{
    // With the last owner gone, shared_from_this() would throw here. weak_from_this() still yields
    // a pointer that can be compared by owner, though it no longer locks.
    if (const std::shared_ptr<MaterialiseInterface> facade = m_facade.lock())
        facade->Client().RemoveExpiringObserver(std::weak_ptr<IMatObserver>(weak_from_this()));
}

void MatObserver::SetListener(const std::shared_ptr<IMaterialiseObserver>& listener)
{
    const std::shared_ptr<MaterialiseInterface> facade = m_facade.lock();
    if (!facade)
        return;
    facade->Client().AddObserver(shared_from_this());
    m_listener = listener;
}

void MatObserver::OnModelUploaded(quint64 modelIndex)
{
    const std::shared_ptr<MaterialiseInterface> facade = m_facade.lock();
    if (!facade)
        return;
    const bool ok = modelIndex != MatClient::kNoModel;
    // The index is stored before the listener is told, so the listener can already ask the facade
    // about the new model. A failed upload also drops the model that was current before.
    facade->m_modelIndex = ok ? static_cast<qint64>(modelIndex) : -1;
    if (const std::shared_ptr<IMaterialiseObserver> listener = m_listener.lock())
        listener->OnModelUploaded(ok);
    LogHub::Log(QStringLiteral("Upload model: %1").arg(ok ? QStringLiteral("successful") : QStringLiteral("unsuccessful")),
                false);
}
