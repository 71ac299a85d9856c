#pragma once

#include <QItemSelection>
#include <QModelIndexList>
#include <QString>
#include <QTableView>

#include <vector>

// The browsers' tile grid: clicks and double clicks report the entry's
// path, Return opens, Delete asks to delete, and Shift-click selects a run
// of positions across rows. Also used as a plain table.
class VexaTableView : public QTableView
{
    Q_OBJECT
public:
    explicit VexaTableView(QWidget* parent = nullptr);

    // Columns, then rows, to their contents (the delegate's size hint).
    void FitToContents();
    // row * columns + column of the model.
    int PositionOf(const QModelIndex& index) const;

signals:
    void SignalItemDoubleClicked(QString path);
    void SignalItemClicked(QString path);
    void SignalItemDelete(int position);
    void SignalSelectionChanged();
    void SignalRowsSelected(QModelIndexList rows);
    void SignalRowsUnselected(QModelIndexList rows);

public slots:
    void OnClicked(const QModelIndex& index);
    void OnDoubleClicked(const QModelIndex& index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    void SelectRangeTo(const QModelIndex& pressed);
    QModelIndexList FirstColumnRows(const QItemSelection& selection) const;
};

// Selects exactly the cells numbered (row * columns + column) from the
// number of one cell to that of another, both included, across rows.
void SelectLinearRange(QTableView* view, const QModelIndex& from, const QModelIndex& to);

// Selection look-ups over any table view.
namespace browserselection {
// The positions of the selected tiles that hold an entry with a path, in
// the selection's order.
std::vector<int> GetSelectedRows(QTableView* view);
// The distinct selected rows, ascending, mapped to the source model when
// the view shows a proxy.
std::vector<int> GetSelectedItemSet(QTableView* view);
// The distinct selected rows, ascending, unmapped.
std::vector<int> GetSelectedViewRows(QTableView* view);
} // namespace browserselection
