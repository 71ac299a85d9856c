#pragma once

#include "screens/browser/items/IBrowsingManager.h"

#include <QString>

#include <functional>
#include <memory>

class CloudBrowsingManagerImpl;

// The item source of the cloud browser: the signed-in user's cloud models,
// counted, searched and paged in on two worker threads into one slot per
// model (see CloudBrowsingManagerImpl). Until the first Reload, and after
// Clear, it answers as an empty list. Public operations: GUI thread.
class CloudBrowsingManager : public IBrowsingManager
{
    Q_OBJECT
public:
    CloudBrowsingManager();
    ~CloudBrowsingManager() override;

    // A fresh start: new services, a new count for an empty search; blocks
    // for the count request.
    void Reload();

    SpItemData GetItem(int position) override;
    int GetItemsCount() override;
    void UpdateItems(const QString& text) override;
    void RemoveItem(int position) override;
    void Clear() override;
    void SetUpdateItemCallback(std::function<void(int)> callback) override;
    // Called on the search thread once a search has its count and first page.
    void SetSearchFinishedCallback(std::function<void()> callback);
    // Whether the last Reload's count failed, and the user text of why.
    bool CountFailed() const;
    QString CountError() const;
    // The first loaded slot of the model id (ignoring case); -1 for none.
    int FindItemIndex(const QString& id) const;

    // For the suites: the implementation now serving, or null.
    CloudBrowsingManagerImpl* Impl() const { return m_impl.get(); }

private:
    std::function<void(int)> m_updateItemCallback;
    std::function<void()> m_searchFinishedCallback;
    std::unique_ptr<CloudBrowsingManagerImpl> m_impl;
};
