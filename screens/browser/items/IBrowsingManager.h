#pragma once

#include "screens/browser/items/BrowserItems.h"

#include <QObject>
#include <QString>

#include <functional>

// The source of a browser's entries. Positions are linear over the grid:
// row r, column c of an n-column grid is position r * n + c.
class IBrowsingManager : public QObject
{
    Q_OBJECT
public:
    ~IBrowsingManager() override = default;

    // The entry at a visible position; empty when there is none (yet).
    virtual SpItemData GetItem(int position) = 0;
    virtual int GetItemsCount() = 0;
    // The search text: the local manager filters, the cloud manager searches.
    virtual void UpdateItems(const QString& text) = 0;
    virtual void RemoveItem(int position) = 0;
    virtual void Clear() = 0;
    // Called from any thread with the visible position of an entry whose
    // preview became available.
    virtual void SetUpdateItemCallback(std::function<void(int)> callback) = 0;
};
