/*
 * Checks the batch log at two levels: BatchLogModel is queried directly for its texts, colours and
 * row handling, and VexaBatchLog is shown as a real window and inspected while it is open. The
 * window tests go through ShowAndProbe, whose timer runs the test's checks once the log is visible
 * and then clicks Ok so that ShowLog can return. The fixture switches the translator to Russian
 * before each test, because the expected statuses and headers are Russian literals. Log lines are
 * collected in a mutex-guarded list for the test of out-of-range rows. Two of the window tests
 * also save a picture to the test output directory.
 */
#include "screens/batch/linkstatus/LinkStatusWidget.h"
#include "screens/batch/list/BatchItems.h"
#include "screens/batch/log/BatchLogModel.h"
#include "screens/batch/log/VexaBatchLog.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/Translator.h"
#include "tests/screens/support/SettledShow.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTextDocument>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>

// The batch log's rows and its window, with the catalogue every edition
// ships (Russian), as the texts the operator reads.
namespace {

// Runs during static initialisation, so the platform variable is set before main can build a
// QApplication, which reads it once. A platform already chosen in the environment is kept, and
// without a DISPLAY nothing changes.
const bool kOnXServer = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

// Guards g_log between OnLog, which appends, and the test that clears and reads it. It is not
// recursive, so do not hold it across a call that may log.
std::mutex g_logMutex;
std::vector<std::string> g_log;

void OnLog(const QString& text, bool)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_log.push_back(text.toStdString());
}

// The status is a plain int, so that tests can also pass values outside the known statuses, such
// as 9 and -4.
std::shared_ptr<StatusedItemData> Entry(const QString& name, const QString& sku, int status,
                                        const QString& info = QString())
{
    auto entry = std::make_shared<StatusedItemData>();
    entry->name = name;
    entry->sku = sku;
    entry->status = status;
    entry->statusInfo = info;
    return entry;
}

class BatchLogTest : public ::testing::Test
{
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so a catalogue that does not load
    // shows up as one failure and not as many wrong texts.
    void SetUp() override { ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru"))); }

    // Shows the log with the entries; the probe runs once the window is up,
    // then the window is accepted through Ok.
    void ShowAndProbe(VexaBatchLog& log, const BatchLogModel::Entries& entries, const std::function<void()>& probe)
    {
        // Serves twice: it keeps the probe from starting again when the timer fires while the
        // probe itself processes events, and it proves at the end that the probe ran at all.
        bool probed = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (!log.isVisible() || probed)
                return;
            // Set before the probe is called, because a probe that runs the event loop would
            // otherwise be entered again from the next tick.
            probed = true;
            probe();
            // An ASSERT that fails inside the probe returns from the probe only, so the click
            // still happens and ShowLog does not hang.
            log.Form().btnOk->click();
        });
        // The timer has to start before ShowLog, which returns only after the window was accepted;
        // nothing placed after that call could look at the open window.
        poll.start(10);
        log.ShowLog(entries);
        EXPECT_TRUE(probed);
    }
};

// Pairs each status number with its text and colour through column 2. Numbers outside the known
// range, above (9) or below (-4), share one English text and the green of a success.
TEST_F(BatchLogTest, EachStatusHasItsTextAndColour)
{
    const QColor green(39, 174, 96), red(231, 76, 60), orange(243, 156, 18);
    const struct
    {
        int status;
        const char* text;
        QColor colour;
    } table[] = {
        {0, "Ошибка", red},           {1, "Загружено", green},     {2, "Предупреждение", orange},
        {3, "Импортировано", green},  {4, "Пропущено", orange},    {5, "Не выполнено", red},
        {6, "Отменено", red},         {7, "Пресет применён", green}, {9, "Unknown status", green},
        {-4, "Unknown status", green},
    };
    BatchLogModel model;
    for (const auto& row : table) {
        // SetEntries replaces the previous rows, so row 0 is the status under test in each round.
        model.SetEntries({Entry(QStringLiteral("m"), QStringLiteral("s"), row.status)});
        EXPECT_EQ(model.index(0, 2).data().toString(), QString::fromUtf8(row.text)) << row.status;
        EXPECT_EQ(model.index(0, 2).data(Qt::ForegroundRole).value<QBrush>().color(), row.colour) << row.status;
        // A default-built brush has the style Qt::NoBrush, so this tells a real foreground from an
        // absent value.
        EXPECT_EQ(model.index(0, 2).data(Qt::ForegroundRole).value<QBrush>().style(), Qt::SolidPattern);
    }
    // A record without a status is unknown as well.
    EXPECT_EQ(BatchLogModel::GetStatusText(nullptr), QStringLiteral("Unknown status"));
    EXPECT_EQ(BatchLogModel::GetStatusColor(nullptr), green);
}

TEST_F(BatchLogTest, RowsHoldTheFourReadOnlyCellsAndSkipEmptySlots)
{
    BatchLogModel model;
    EXPECT_EQ(model.columnCount(), 4);
    // The list calls the SKU "Артикул": so does its result.
    const QStringList headers{QStringLiteral("Модель"), QStringLiteral("Артикул"), QStringLiteral("Статус"),
                              QStringLiteral("Дополнительная информация")};
    for (int column = 0; column < 4; ++column)
        EXPECT_EQ(model.headerData(column, Qt::Horizontal).toString(), headers[column]);

    model.SetEntries({Entry(QStringLiteral("Shoe"), QStringLiteral("SKU-1"), 5, QStringLiteral("No space")), nullptr,
                      Entry(QStringLiteral("Bag"), QStringLiteral("SKU-2"), 3)});
    // The count includes the empty slot: Shoe, the null and Bag make 3, although only two rows
    // show data.
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("Shoe"));
    EXPECT_EQ(model.index(0, 1).data().toString(), QStringLiteral("SKU-1"));
    EXPECT_EQ(model.index(0, 3).data().toString(), QStringLiteral("No space"));
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    // The empty slot takes no row: the next record moves up, the last row
    // stays empty.
    EXPECT_EQ(model.index(1, 0).data().toString(), QStringLiteral("Bag"));
    EXPECT_FALSE(model.index(2, 0).data().isValid());

    // The entries are now Shoe, null, Bag, Hat.
    model.AddEntry(Entry(QStringLiteral("Hat"), QStringLiteral("SKU-3"), 1));
    EXPECT_EQ(model.rowCount(), 4);
    // The indices are unsorted and 3 occurs twice, but a repeated index removes just one entry:
    // taking 3 and 0 out of Shoe, null, Bag, Hat leaves null, Bag.
    model.RemoveEntries({3, 0, 3});
    EXPECT_EQ(model.rowCount(), 2);
    // GetEntry counts the empty slots, unlike the cells read through index(): Bag is entry 1 here,
    // with the null still at 0.
    EXPECT_EQ(model.GetEntry(1)->name, QStringLiteral("Bag"));
    // An index past the end is ignored and the rows stay as they are.
    model.RemoveEntry(7);
    EXPECT_EQ(model.rowCount(), 2);
    model.ClearEntries();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(BatchLogTest, RowsOutsideTheEntriesAreAnsweredWithoutACrash)
{
    // Static, so that the listener is added once per process; a repeated run of this test would
    // otherwise record each line twice.
    static bool listening = false;
    if (!listening) {
        LogHub::AddLogListener(&OnLog);
        listening = true;
    }
    BatchLogModel model;
    model.SetEntries({Entry(QStringLiteral("a"), QStringLiteral("b"), 1)});
    {
        // The block ends the lock before the model is queried. The query logs through OnLog, which
        // takes the same mutex, and would deadlock if it were still held here.
        std::lock_guard<std::mutex> lock(g_logMutex);
        g_log.clear();
    }
    EXPECT_EQ(model.GetEntry(5), nullptr);
    EXPECT_EQ(model.GetEntry(-1), nullptr);
    // Outside the entries the status is 6, the number whose text is "Отменено" in the table above,
    // and not an error value of its own.
    EXPECT_EQ(model.GetEntryStatus(5), 6);
    EXPECT_EQ(model.GetEntryStatus(0), 1);
    // Taken after the last model call and held to the end of the test, so that the list cannot
    // change between the empty check and the read.
    std::lock_guard<std::mutex> lock(g_logMutex);
    ASSERT_FALSE(g_log.empty());
    // The first line since the clear must be the one for row 5, the first bad index asked for. The
    // names in it are matched as logged, although the call went to GetEntry of BatchLogModel.
    EXPECT_NE(g_log.front().find("LargeIconModel | getItem | index not correct: 5"), std::string::npos);
}

// An uploaded entry's text is its model link, shown by a link widget; an
// imported entry's text stays plain.
TEST_F(BatchLogTest, AnUploadedRowShowsALinkWidget)
{
    VexaBatchLog log;
    const QString link = QStringLiteral("https://models.example.com/m/abc");
    // Both rows carry the same link and differ in status, 1 against 3, which shows that the status
    // takes part in choosing the widget.
    ShowAndProbe(log,
                 {Entry(QStringLiteral("Shoe"), QStringLiteral("S-1"), 1, link),
                  Entry(QStringLiteral("Bag"), QStringLiteral("S-2"), 3, link)},
                 [&] {
                     QTableWidget* table = log.Table();
                     ASSERT_EQ(table->rowCount(), 2);
                     auto* widget = qobject_cast<LinkStatusWidget*>(table->cellWidget(0, 3));
                     ASSERT_TRUE(widget);
                     EXPECT_EQ(widget->Link(), link);
                     // A cell with a link widget has no table item, so code that reads item(row,
                     // 3) has to expect null for such rows.
                     EXPECT_EQ(table->item(0, 3), nullptr);
                     EXPECT_EQ(table->cellWidget(1, 3), nullptr);
                     ASSERT_TRUE(table->item(1, 3));
                     EXPECT_EQ(table->item(1, 3)->text(), link);
                     EXPECT_FALSE(table->item(1, 0)->flags() & Qt::ItemIsEditable);
                     // Row 1 has status 3, and the window shows it in the same green as the model.
                     EXPECT_EQ(table->item(1, 2)->foreground().color(), QColor(39, 174, 96));
                     EXPECT_EQ(table->horizontalHeaderItem(3)->text(), QStringLiteral("Дополнительная информация"));
                 });
}

// An uploaded entry without a page link (the cloud named no owner) shows
// its text plainly: nothing to click or copy.
TEST_F(BatchLogTest, AnUploadedRowWithoutALinkHasNoLinkWidget)
{
    VexaBatchLog log;
    const QString note = QStringLiteral("Uploaded, page unknown");
    // The status is 1 as in the link test above, so here it is the text alone that rules out the
    // widget.
    ShowAndProbe(log, {Entry(QStringLiteral("Shoe"), QStringLiteral("S-1"), 1, note)}, [&] {
        QTableWidget* table = log.Table();
        ASSERT_EQ(table->rowCount(), 1);
        EXPECT_EQ(table->cellWidget(0, 3), nullptr);
        ASSERT_TRUE(table->item(0, 3));
        EXPECT_EQ(table->item(0, 3)->text(), note);
    });
}

TEST_F(BatchLogTest, ALinkWiderThanItsColumnEndsInAnEllipsis)
{
    VexaBatchLog log;
    // The prefix has 37 characters and the tail 160, so the 197 characters are far too wide for
    // one column of the log.
    const QString link = QStringLiteral("https://models.example.com/ann-scans/") + QString(160, QLatin1Char('x'));
    ShowAndProbe(log, {Entry(QStringLiteral("Shoe"), QStringLiteral("S-1"), 1, link)}, [&] {
        // Lets pending layout and resize events run first; the text is shortened to the width of
        // the widget, which may not be final when the probe starts.
        QApplication::processEvents();
        auto* widget = qobject_cast<LinkStatusWidget*>(log.Table()->cellWidget(0, 3));
        ASSERT_TRUE(widget);
        // The label holds HTML, so its raw text also contains the full address in the anchor.
        // Passing it through a document leaves what the operator sees, and the ellipsis is looked
        // for there.
        QTextDocument shown;
        shown.setHtml(widget->LinkLabel()->text());
        const QString text = shown.toPlainText();
        EXPECT_TRUE(text.endsWith(QChar(0x2026))) << text.toStdString();
        // The shortened text must really fit: an ellipsis on a text that is still too wide would
        // be cut off at the edge.
        EXPECT_LE(widget->LinkLabel()->sizeHint().width(), widget->width());
        // The anchor and the copy keep the whole link.
        EXPECT_TRUE(widget->LinkLabel()->text().contains(link));
        EXPECT_EQ(widget->Link(), link);
        const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
        QDir().mkpath(folder);
        EXPECT_TRUE(log.grab().save(folder + QStringLiteral("/batch_result_elided_link.png")));
    });
}

TEST_F(BatchLogTest, HeaderClicksSortAndAdditionalInfoDoesNot)
{
    VexaBatchLog log;
    // The rows start in neither sorted order for the columns clicked below: the SKUs run S-2, S-3,
    // S-1 and the statuses "Ошибка", "Импортировано", "Отменено".
    const BatchLogModel::Entries entries{Entry(QStringLiteral("A"), QStringLiteral("S-2"), 0),
                                         Entry(QStringLiteral("B"), QStringLiteral("S-3"), 3),
                                         Entry(QStringLiteral("C"), QStringLiteral("S-1"), 6)};
    // Reads a column from top to bottom as shown. It dereferences item(), so it suits columns
    // whose cells are items and not one that holds a link widget.
    const auto column = [&](int c) {
        QStringList texts;
        for (int row = 0; row < log.Table()->rowCount(); ++row)
            texts << log.Table()->item(row, c)->text();
        return texts;
    };
    ShowAndProbe(log, entries, [&] {
        QHeaderView* header = log.Table()->horizontalHeader();
        EXPECT_EQ(log.SortColumn(), -1);
        EXPECT_FALSE(header->isSortIndicatorShown());
        // The first direction is read from the log and not assumed; the expectations below follow
        // from it, so the test holds for either default.
        const Qt::SortOrder first = log.SortOrder();
        const Qt::SortOrder second = first == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        // Takes its list by value, so the caller's texts keep their order. The statuses sort
        // ascending as "Импортировано", "Отменено", "Ошибка".
        const auto sorted = [](QStringList texts, Qt::SortOrder order) {
            std::sort(texts.begin(), texts.end());
            if (order == Qt::DescendingOrder)
                std::reverse(texts.begin(), texts.end());
            return texts;
        };
        const QStringList ascending = sorted(column(2), Qt::AscendingOrder);
        const QStringList descending = sorted(column(2), Qt::DescendingOrder);
        // If both orders were equal, the checks after the clicks could not tell one direction from
        // the other.
        ASSERT_NE(ascending, descending);
        // Emitting the header's signal stands for a mouse click without depending on where the
        // section lies on screen.
        emit header->sectionClicked(2);
        EXPECT_EQ(column(2), first == Qt::AscendingOrder ? ascending : descending);
        // A second click on the same column turns the direction round.
        emit header->sectionClicked(2);
        EXPECT_EQ(log.SortOrder(), second);
        EXPECT_EQ(column(2), second == Qt::AscendingOrder ? ascending : descending);
        EXPECT_TRUE(header->isSortIndicatorShown());

        // Column 3 is not sortable: the click must leave the sort column, the indicator and the
        // order of the rows as the last status click set them.
        emit header->sectionClicked(3);
        EXPECT_EQ(log.SortColumn(), 2);
        EXPECT_EQ(header->sortIndicatorSection(), 2);
        EXPECT_EQ(header->sortIndicatorOrder(), second);
        EXPECT_EQ(column(2), second == Qt::AscendingOrder ? ascending : descending);

        // Moving to another column keeps the direction in use and does not go back to the first
        // one, hence the expectation built on second.
        emit header->sectionClicked(1);
        EXPECT_EQ(log.SortColumn(), 1);
        const QStringList skus{QStringLiteral("S-1"), QStringLiteral("S-2"), QStringLiteral("S-3")};
        const QStringList skusDown{QStringLiteral("S-3"), QStringLiteral("S-2"), QStringLiteral("S-1")};
        EXPECT_EQ(column(1), second == Qt::AscendingOrder ? skus : skusDown);
    });
    // A second showing starts unsorted with the indicator hidden.
    ShowAndProbe(log, entries, [&] {
        EXPECT_EQ(log.SortColumn(), -1);
        EXPECT_FALSE(log.Table()->horizontalHeader()->isSortIndicatorShown());
        EXPECT_EQ(column(0), (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    });
}

TEST_F(BatchLogTest, ColumnWidthsShareTheTableWidth)
{
    QTableWidget table(1, 4);
    // With stretching on, Qt would widen the last section itself and hide the width that
    // SetColumnWidths gave it.
    table.horizontalHeader()->setStretchLastSection(false);
    // The first three columns take 25, 20 and 15 percent of 1000, and the last gets what remains
    // after the third argument is taken off: 1000 - 600 - 17 = 383.
    VexaBatchLog::SetColumnWidths(&table, 1000, 17);
    EXPECT_EQ(table.columnWidth(0), 250);
    EXPECT_EQ(table.columnWidth(1), 200);
    EXPECT_EQ(table.columnWidth(2), 150);
    EXPECT_EQ(table.columnWidth(3), 383);
}

// The log as the operator sees it, with a link row, on the X server of the
// test command.
TEST_F(BatchLogTest, Screenshot)
{
    ASSERT_TRUE(kOnXServer);
    VexaBatchLog log;
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    ShowAndProbe(log,
                 {Entry(QStringLiteral("Leather boot"), QStringLiteral("BOOT-0001"), 1,
                        QStringLiteral("https://models.example.com/m/boot-0001")),
                  Entry(QStringLiteral("Canvas bag"), QStringLiteral("BAG-0002"), 4,
                        QStringLiteral("SKU already exists")),
                  Entry(QStringLiteral("Straw hat"), QStringLiteral("HAT-0003"), 0, QStringLiteral("Upload failed"))},
                 [&] {
                     QApplication::processEvents();
                     // The grab and the exact size below are only meaningful once the window
                     // manager and the layout have stopped resizing the window.
                     EXPECT_TRUE(screenstest::WaitForSettledSize(log));
                     const QImage image = log.grab().toImage();
                     EXPECT_TRUE(image.save(folder + QStringLiteral("/batch-log.png")));
                     // An exact size, so a change to the log's layout, margins or default size has
                     // to be matched here.
                     EXPECT_EQ(log.size(), QSize(1038, 568));
                     // The link widget's anchor is drawn in the link colour.
                     auto* link = qobject_cast<LinkStatusWidget*>(log.Table()->cellWidget(0, 3));
                     ASSERT_TRUE(link);
                     EXPECT_TRUE(link->isVisible());
                     EXPECT_TRUE(link->LinkLabel()->text().contains(QStringLiteral("color:#333333;")));
                 });
}

} // namespace
