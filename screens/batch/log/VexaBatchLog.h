#pragma once

#include "GUI/ui/batch/VexaBatchLogForm.h"
#include "screens/batch/log/BatchLogModel.h"
#include "widgets/dialogs/IVexaDialogWidget.h"

#include <memory>

class QTableWidget;

// The batch log: a modal window listing every batch entry with its title,
// SKU, coloured status and the status's text (an uploaded model's link as a
// link widget). The operator sorts by clicking a header; "Additional Info"
// does not sort. Made for one showing. GUI thread.
class VexaBatchLog : public IVexaDialogWidget
{
    Q_OBJECT
public:
    explicit VexaBatchLog(QWidget* parent = nullptr);
    ~VexaBatchLog() override;

    // Fills the window and runs it modally; returns once it closes.
    void ShowLog(const BatchLogModel::Entries& entries);

    // Fills the table from the log model: the window keeps its own title.
    void SetDefaultTitle() override;
    void ApplyStyle() override;
    void FitToScreen() override;

    // The column widths for a table of that width and scroll-bar extent.
    static void SetColumnWidths(QTableWidget* table, int width, int scrollBarExtent);

    QTableWidget* Table() const { return mTable.get(); }
    const BatchLogModel& LogModel() const { return *mLogModel; }
    const VexaBatchLogForm& Form() const { return mUi; }
    int SortColumn() const { return mSortColumn; }
    Qt::SortOrder SortOrder() const { return mSortOrder; }

private slots:
    void OnHeaderSectionClicked(int logicalIndex);

private:
    void Fill();
    void FillCells();

    VexaBatchLogForm mUi;
    std::unique_ptr<BatchLogModel> mLogModel;
    std::unique_ptr<QTableWidget> mTable;
    int mSortColumn = -1;
    Qt::SortOrder mSortOrder = Qt::AscendingOrder;
    int mRowHeight = 57;
};
