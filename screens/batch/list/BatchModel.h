#pragma once

#include "screens/batch/list/BatchItems.h"

#include <QHash>
#include <QIcon>
#include <QModelIndexList>
#include <QPixmap>
#include <QSize>
#include <QStandardItemModel>
#include <QUuid>

#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Told by the model where a moved block of rows landed, after the drop has
// completely finished.
struct AfterDragNDropSelector
{
    QObject* receiver = nullptr;
    std::function<void(int)> functor;

    bool IsValid() const { return receiver && functor; }
};

// The batch list: row i shows record i of mModelItems (preview, title, SKU,
// access or type). Rows are reordered only by an internal move, during which
// the model carries the records along with the rows. GUI thread only.
class BatchModel : public QStandardItemModel
{
    Q_OBJECT
public:
    struct DropData
    {
        const QUuid noneUuid{QStringLiteral("{f43d2ef3-2fe9-4563-a6f5-5a0100c2d699}")};
        int enabled = 0;
        QUuid dragUuid = noneUuid;
        int rowsCount = -1;
        int selectedRowsCount = -1;
        std::deque<int> selectedRows;
        AfterDragNDropSelector selector;

        bool IsValid() const;
        bool EnableDropMode(int aRowsCount, const std::vector<int>& selectedRowsVector, const QUuid& uuid);
        void DisableDropMode();
    };

    explicit BatchModel(QObject* parent = nullptr);
    ~BatchModel() override;

    int GetItemsCount() const;
    SpItemData GetSpItem(int row) const;
    const BatchItems& GetItems() const { return mModelItems; }
    void AddItems(const BatchItems& items);
    void SetItems(const BatchItems& items);
    void ClearItems();
    void RemoveItems(std::vector<int> rows);
    void UpdateRow(int row);
    void UpdateRows(int first, int count);
    void UpdateItemRow(const SpItemData& item);
    void SetViewMode(int viewMode);
    int GetViewMode() const { return mViewMode; }
    void UpdateHeaders();
    int GetRowByUuid(const QUuid& uuid) const;
    std::pair<SpItemData, bool> FindItemByUuid(const QUuid& uuid) const;
    bool IsOrderLocked() const { return mOrderLocked; }
    // Ends a move the view started but Qt never carried out (the drop was
    // refused before it reached the model).
    void CancelDropMode();

    bool CheckIntegrity() const;
    void DumpModelItemsArray(const QString& message) const;
    void DumpModelItem(int row) const;
    void DumpSelectedRows(const std::vector<int>& rows) const;

    QStringList mimeTypes() const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    Qt::DropActions supportedDropActions() const override;
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count, const QModelIndex& destinationParent,
                  int destinationChild) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

public slots:
    void OnHeaderClicked(int columnIndex, Qt::SortOrder order);
    bool OnEnableDropMode(QModelIndexList selectedRows);
    void OnSetSelectFunctor(AfterDragNDropSelector& selector);
    bool IsDropDataValid() const;

private slots:
    void OnItemChanged(QStandardItem* item);
    void OnRowsRemoved(const QModelIndex& parent, int first, int last);

private:
    void BuildRow(int row);
    void SetAccessCell(int row, const SpItemData& item);
    QImage Placeholder() const;
    void ApplyEdit(QStandardItem* item);
    void FillMovedRow(int rowIndexTo);
    void FailFill();

    BatchItems mModelItems;
    BatchItems mModelItemsBeforeDrop;
    std::unique_ptr<QPixmap> mNoImagePixmap;
    int mViewMode = Sessions;
    int mColumnCount = 4;
    QSize mIconSize{30, 30};
    bool mOrderLocked = false;
    DropData mDropData;

    // Rendered once per look (pictures must not outlive the application, so
    // the model keeps them, not a static).
    QHash<const void*, QIcon> mAccessIcons;
    // Cells the model writes itself are no operator edits.
    bool mWritingCells = false;
    // Where the current drop inserted its rows, and whether one of them could
    // not be given its record.
    int mDropInsertRow = -1;
    bool mDropFillFailed = false;
};
