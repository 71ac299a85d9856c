/*
 * Copies the log model's cells into a table widget and shows them in a modal dialog. ShowLog
 * resets the sort state, loads the entries into the model, builds the table from it and only then
 * enters the event loop. The table holds its own items, so a header click reorders the table alone
 * while the model stays in entry order. Column widths are shares of the table's width and are
 * worked out again each time the window is fitted.
 */
#include "screens/batch/log/VexaBatchLog.h"

#include "Sources/Utils/WebLinks/LinkMarkup.h"

#include "screens/batch/linkstatus/LinkStatusWidget.h"
#include "screens/batch/list/BatchItems.h"
#include "widgets/dialogs/DialogFlags.h"
#include "widgets/style/StyleAppliers.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>

VexaBatchLog::VexaBatchLog(QWidget* parent)
    : IVexaDialogWidget(parent, DefaultDialogFlags)
    , mLogModel(std::make_unique<BatchLogModel>())
    , mTable(std::make_unique<QTableWidget>())
{
    // Comes first because the size, the content frame and the view frame's layout used below all
    // come from the form.
    mUi.setupUi(this);
    // The form's size is the one the fit at every show aims for.
    SetPreferredSize(size());
    SetContent(mUi.frMain);

    QTableWidget* table = mTable.get();
    table->setObjectName(QStringLiteral("logTable"));
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(mRowHeight);
    table->setFocusPolicy(Qt::NoFocus);
    table->setTextElideMode(Qt::ElideRight);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With sorting enabled QTableWidget would re-sort as items are set, and rows would move while
    // FillCells still writes by row number. OnHeaderSectionClicked sorts on request instead.
    table->setSortingEnabled(false);
    table->setShowGrid(false);
    table->setAutoScroll(false);
    table->setFrameShape(QFrame::NoFrame);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mUi.frView->layout()->addWidget(table);

    connect(mUi.btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(table->horizontalHeader(), &QHeaderView::sectionClicked, this, &VexaBatchLog::OnHeaderSectionClicked);
    mSortOrder = table->horizontalHeader()->sortIndicatorOrder();
    mSortColumn = -1;
}

VexaBatchLog::~VexaBatchLog()
{
    // The table sits in the form's frame: it leaves the Qt tree before the
    // owner deletes it, and before the model it was filled from.
    if (mTable)
        mTable->setParent(nullptr);
    mTable.reset();
}

void VexaBatchLog::ShowLog(const BatchLogModel::Entries& entries)
{
    Fill();
    mLogModel->ClearEntries();
    mLogModel->SetEntries(entries);
    SetDefaultTitle();
    ApplyStyle();
    exec();
}

void VexaBatchLog::Fill()
{
    // Loads no rows: it only forgets the sorted column and hides the arrow, since fresh rows stand
    // in entry order. mSortOrder is kept, so the next first click sorts in the direction last
    // used.
    mSortColumn = -1;
    mTable->horizontalHeader()->setSortIndicatorShown(false);
}

void VexaBatchLog::SetDefaultTitle()
{
    if (!mLogModel || !mTable)
        return;
    QTableWidget* table = mTable.get();
    // clear() drops the header items along with the cells but keeps the dimensions, so size and
    // headers are set again before the cells are filled.
    table->clear();
    table->setRowCount(mLogModel->rowCount());
    table->setColumnCount(mLogModel->columnCount());
    for (int column = 0; column < mLogModel->columnCount(); ++column)
        table->setHorizontalHeaderItem(
            column, new QTableWidgetItem(mLogModel->headerData(column, Qt::Horizontal).toString()));
    FillCells();
}

void VexaBatchLog::FillCells()
{
    QTableWidget* table = mTable.get();
    for (int row = 0; row < mLogModel->rowCount(); ++row) {
        const bool uploaded = mLogModel->GetEntryStatus(row) == int(BatchItemStatus::Uploaded);
        for (int column = 0; column < mLogModel->columnCount(); ++column) {
            const QModelIndex index = mLogModel->index(row, column);
            const QString text = index.data(Qt::DisplayRole).toString();
            // Only a page link gets the link widget (shown, opened, copied);
            // an uploaded model whose page is not known keeps its text.
            if (uploaded && column == 3 && LinkMarkup::IsWebLink(text)) {
                // The table takes ownership of the widget. No item is made for this cell, as its
                // text would be painted underneath.
                auto* link = new LinkStatusWidget(this);
                link->SetLink(text);
                table->setCellWidget(row, column, link);
                continue;
            }
            auto* cell = new QTableWidgetItem;
            cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
            // A cell without a foreground yields an invalid variant, which fails the test below
            // and keeps the default text colour.
            const QVariant brush = index.data(Qt::ForegroundRole);
            if (brush.canConvert<QBrush>())
                cell->setForeground(brush.value<QBrush>());
            cell->setText(text);
            table->setItem(row, column, cell);
        }
    }
}

void VexaBatchLog::ApplyStyle()
{
    ApplyLargeFontSize(mUi.lblTitle);
    ApplyLightPanelStyle(mUi.frButtons);
    ApplyWhitePanelStyle(mUi.frUp);
    if (!mTable)
        return;
    ApplyHeaderSectionStyle(mTable.get());
    ApplyTableWidgetItemStyle(mTable.get());
    ApplyHeaderSortArrows(mTable.get());
}

void VexaBatchLog::SetColumnWidths(QTableWidget* table, int width, int scrollBarExtent)
{
    // The shares add up to the whole width, and the last column gives up the scroll bar's room.
    // Width 1000 with extent 17 asks for 250, 200, 150 and 383.
    table->setColumnWidth(0, static_cast<int>(0.25 * width));
    table->setColumnWidth(1, static_cast<int>(0.2 * width));
    table->setColumnWidth(2, static_cast<int>(0.15 * width));
    table->setColumnWidth(3, static_cast<int>(0.4 * width - scrollBarExtent));
}

void VexaBatchLog::FitToScreen()
{
    QTableWidget* table = mTable.get();
    const int width = table->width();
    const int extent = table->style() ? table->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    SetColumnWidths(table, width, extent);
    setMinimumWidth(width);
    IVexaDialogWidget::FitToScreen();
    // The form asks for more width than a small screen has; the log's
    // columns share what the screen gives.
    const int room = static_cast<int>(static_cast<float>(FitArea().width()) * WidthFraction());
    // Narrows the window only when its contents can shrink that far. The fixed width also replaces
    // the minimum set above, which would otherwise hold the window wide.
    if (this->width() > room && minimumSizeHint().width() <= room) {
        setFixedWidth(room);
        if (layout())
            layout()->activate();
        // The layout was activated first so that the table's width read here is the narrowed one.
        SetColumnWidths(table, table->width(), extent);
    }
}

// A repeated click on a column flips the direction, while a new column takes over the current one.
// Starting from ascending, clicks on 0, 0 and 1 sort ascending, descending and descending.
void VexaBatchLog::OnHeaderSectionClicked(int logicalIndex)
{
    QHeaderView* header = mTable->horizontalHeader();
    if (logicalIndex != 3) {
        if (logicalIndex == mSortColumn)
            mSortOrder = mSortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        header->setSortIndicatorShown(true);
        mSortColumn = logicalIndex;
        mTable->sortItems(mSortColumn, mSortOrder);
    }
    // Runs for the unsorted column 3 too: a shown indicator moves to the clicked section by
    // itself, and this puts it back on the column that is really sorted.
    header->setSortIndicator(mSortColumn, mSortOrder);
}
