#pragma once

#include "screens/browser/items/IBrowsingManager.h"

#include <QAbstractTableModel>
#include <QSize>

#include <memory>

// Lays a browsing manager's entries out as a grid of tiles as wide as the
// view that parents the model. It caches nothing: every data call asks the
// manager again, so an entry not there yet shows a "Waiting..." placeholder.
class LargeIconModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit LargeIconModel(QObject* parent = nullptr);

    // Keeps the manager and gives it the item-updated callback. An empty
    // pointer is ignored.
    void SetBrowsingManager(std::shared_ptr<IBrowsingManager> manager);
    std::shared_ptr<IBrowsingManager> GetBrowsingManager() const { return m_manager; }
    // The tile size the grid is laid out for (the batch pane's tiles are
    // smaller than the browser's).
    void SetTileSize(const QSize& tileSize);

    SpItemData GetItemData(int position) const;
    void ClearItems();
    void UpdateItems(const QString& text);
    void RemoveItem(int position);
    void Refresh();
    void RefreshAll();

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

signals:
    void UpdateRequestedItem(int index);

public slots:
    // Repaints the tile of one visible position.
    void OnUpdateRequestedItem(int index);

private:
    int ItemCount() const;

    std::shared_ptr<IBrowsingManager> m_manager;
    QSize m_tileSize;
    bool m_connected = false;
};
