/*
 * Passes the browser's list operations on to one CloudBrowsingManagerImpl, which Reload replaces
 * as a whole and Clear drops. The two callbacks are kept here as well, so they outlive an
 * implementation and are handed to the next one. With no implementation, queries give an empty
 * value, 0, false or -1, and changes do nothing.
 */
#include "screens/cloud/manager/CloudBrowsingManager.h"

#include "screens/cloud/manager/CloudBrowsingManagerImpl.h"
#include "Sources/Utils/LogHub/LogHub.h"

CloudBrowsingManager::CloudBrowsingManager() = default;

CloudBrowsingManager::~CloudBrowsingManager()
{
    m_impl.reset();
}

void CloudBrowsingManager::Reload()
{
    // Built completely, count request included, while the previous implementation still exists.
    auto fresh = std::make_unique<CloudBrowsingManagerImpl>();
    m_impl = std::move(fresh); // the previous one stops its threads as it goes
    // Callbacks set before the first Reload reach an implementation only here.
    m_impl->SetUpdateItemCallback(m_updateItemCallback);
    m_impl->SetSearchFinishedCallback(m_searchFinishedCallback);
}

SpItemData CloudBrowsingManager::GetItem(int position)
{
    return m_impl ? m_impl->GetItem(position) : SpItemData();
}

bool CloudBrowsingManager::CountFailed() const
{
    return m_impl && m_impl->CountFailed();
}

QString CloudBrowsingManager::CountError() const
{
    return m_impl ? m_impl->CountError() : QString();
}

int CloudBrowsingManager::GetItemsCount()
{
    return m_impl ? m_impl->GetItemsCount() : 0;
}

void CloudBrowsingManager::UpdateItems(const QString& text)
{
    if (m_impl)
        m_impl->UpdateItems(text);
}

void CloudBrowsingManager::RemoveItem(int position)
{
    if (m_impl)
        m_impl->RemoveItem(position);
}

void CloudBrowsingManager::Clear()
{
    // The stored callbacks stay, so a later Reload serves the same listeners.
    m_impl.reset();
    LogHub::LogCString("CloudBrowsingManager has been cleared", false);
}

void CloudBrowsingManager::SetUpdateItemCallback(std::function<void(int)> callback)
{
    m_updateItemCallback = std::move(callback);
    if (m_impl)
        m_impl->SetUpdateItemCallback(m_updateItemCallback);
}

void CloudBrowsingManager::SetSearchFinishedCallback(std::function<void()> callback)
{
    m_searchFinishedCallback = std::move(callback);
    if (m_impl)
        m_impl->SetSearchFinishedCallback(m_searchFinishedCallback);
}

int CloudBrowsingManager::FindItemIndex(const QString& id) const
{
    return m_impl ? m_impl->FindItemIndex(id) : -1;
}
