#pragma once

#include "screens/browser/items/BrowserItems.h"

#include <QColor>
#include <QStandardItemModel>
#include <QString>

#include <memory>
#include <vector>

// The batch log's rows: per entry its title, SKU, the translated and
// coloured status text, and the text that goes with the status. Cells are
// read-only. GUI thread.
class BatchLogModel : public QStandardItemModel
{
    Q_OBJECT
public:
    using Entries = std::vector<std::shared_ptr<ItemData>>;

    explicit BatchLogModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;

    void AddEntry(const std::shared_ptr<ItemData>& entry);
    void AddEntries(const Entries& entries);
    void SetEntries(const Entries& entries);
    void ClearEntries();
    void RemoveEntry(int row);
    void RemoveEntries(std::vector<int> rows);

    // Null (and a log line) for a row outside the entries.
    ItemData* GetEntry(int row) const;
    // Canceled for a row outside the entries.
    int GetEntryStatus(int row) const;

    static QString GetStatusText(const ItemData* entry);
    static QColor GetStatusColor(const ItemData* entry);

private:
    void RebuildRows();
    void SetHeaders();

    Entries mEntries;
    int mColumnCount = 4;
};
