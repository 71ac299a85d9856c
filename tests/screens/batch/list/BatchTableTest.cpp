#include "screens/batch/list/BatchItemDelegate.h"
#include "screens/batch/list/BatchListDelegate.h"
#include "screens/batch/list/BatchModel.h"
#include "screens/batch/list/VexaTableViewWithDragAndDrop.h"
#include "screens/browser/items/LargeIconModel.h"
#include "screens/browser/items/VexaTableView.h"

#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/Translator/Translator.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"

#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QLockFile>
#include <QProcess>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

// The batch table on the X server of the test command, driven by xdotool
// like an operator's mouse and keyboard.
namespace {

const bool kOnXServer = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

class BuiltInSizes : public ::testing::Environment
{
public:
    void SetUp() override { ASSERT_TRUE(LoadBuiltInDefaults()); }
};
const ::testing::Environment* const g_sizes = ::testing::AddGlobalTestEnvironment(new BuiltInSizes);

using velmoratest::WaitUntil;

BatchItems Six()
{
    BatchItems items;
    for (const char* title : {"A", "B", "C", "D", "E", "F"}) {
        auto record = std::make_shared<StatusedItemData>();
        record->name = QString::fromLatin1(title);
        record->sku = QStringLiteral("sku-") + record->name;
        items.push_back(record);
    }
    return items;
}

bool CanDrive()
{
    return QGuiApplication::platformName() == QLatin1String("xcb") &&
           !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

// One xdotool command line; the words are xdotool's own chained commands.
bool Xdo(const QStringList& words)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), words);
    return process.waitForFinished(60000) && process.exitCode() == 0;
}

QStringList At(const QPoint& global)
{
    return {QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())};
}

class BatchTable : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!CanDrive())
            GTEST_SKIP() << "needs the X server and xdotool";
        // One pointer and keyboard per X server: tests that drive them take
        // turns, also across the test programs ctest runs at once.
        m_inputTurn = std::make_unique<QLockFile>(
            // Each test program has its own temporary folder: the turn is
            // taken in the machine's.
            QDir(QStringLiteral("/tmp")).filePath(QStringLiteral("velmora-xdotool-%1.lock")
                                      .arg(QString::fromLocal8Bit(qgetenv("DISPLAY")).remove(QLatin1Char(':')))));
        m_inputTurn->setStaleLockTime(0);
        ASSERT_TRUE(m_inputTurn->lock());
        // A press soon after a click on the same row must stay a press (the
        // start of a drag), not become a double click.
        QApplication::setDoubleClickInterval(1);
        m_window.setGeometry(420, 160, 640, 360);
        auto* layout = new QHBoxLayout(&m_window);
        m_table = new VexaTableViewWithDragAndDrop;
        layout->addWidget(m_table);
        m_table->setModel(&m_model);
        m_table->setItemDelegate(new BatchListDelegate(m_table));
        m_model.SetItems(Six());
        m_table->ResizeToContents();
        m_table->horizontalHeader()->setStretchLastSection(true);
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        m_window.raise();
        m_window.activateWindow();
        QApplication::processEvents();
    }

    QPoint Cell(int row, int column = 1) const
    {
        return m_table->viewport()->mapToGlobal(m_table->visualRect(m_model.index(row, column)).center());
    }
    // The top edge of a row, where a drop goes above it.
    QPoint Above(int row) const
    {
        const QRect rect = m_table->visualRect(m_model.index(row, 1));
        return m_table->viewport()->mapToGlobal(QPoint(rect.center().x(), rect.top() + 2));
    }

    std::vector<int> SelectedRows() const
    {
        std::vector<int> rows;
        for (const QModelIndex& index : m_table->selectionModel()->selectedRows(0))
            rows.push_back(index.row());
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    QStringList Titles() const
    {
        QStringList titles;
        for (const SpItemData& item : m_model.GetItems())
            titles << item->name;
        return titles;
    }
    bool Click(int row, bool withCtrl = false)
    {
        QStringList words = At(Cell(row));
        if (withCtrl)
            words << QStringLiteral("keydown") << QStringLiteral("ctrl");
        words << QStringLiteral("click") << QStringLiteral("1");
        if (withCtrl)
            words << QStringLiteral("keyup") << QStringLiteral("ctrl");
        return Xdo(words);
    }
    // Press at from, move in steps to to, release: an operator's drag.
    static QStringList Drag(const QPoint& from, const QPoint& to, const QStringList& beforeRelease = {})
    {
        QStringList words = At(from);
        words << QStringLiteral("mousedown") << QStringLiteral("1");
        for (int step = 1; step <= 4; ++step) {
            const QPoint at = from + (to - from) * step / 4;
            words << QStringLiteral("sleep") << QStringLiteral("0.15") << At(at);
        }
        words << QStringLiteral("sleep") << QStringLiteral("0.3") << At(to + QPoint(2, 0)) << beforeRelease
              << QStringLiteral("sleep") << QStringLiteral("0.3") << QStringLiteral("mouseup") << QStringLiteral("1");
        return words;
    }
    // Runs the words while the event loop turns; true once xdotool ended.
    static bool XdoWhileRunning(const QStringList& words)
    {
        QProcess process;
        process.start(QStringLiteral("xdotool"), words);
        return WaitUntil([&] { return process.state() == QProcess::NotRunning; }) && process.exitCode() == 0;
    }

    std::unique_ptr<QLockFile> m_inputTurn;
    // The model outlives the table that shows it.
    BatchModel m_model;
    QWidget m_window;
    VexaTableViewWithDragAndDrop* m_table = nullptr;
};

// Counts the drops that reach the table.
class DropCounter : public QObject
{
public:
    int drops = 0;
    int moves = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Drop)
            ++drops;
        if (event->type() == QEvent::DragMove)
            ++moves;
        return false;
    }
};

TEST_F(BatchTable, DraggingRowsTwoAndFourAboveRowZero)
{
    ASSERT_TRUE(kOnXServer);
    ASSERT_TRUE(Click(2));
    ASSERT_TRUE(Click(4, true));
    ASSERT_TRUE(WaitUntil([&] { return SelectedRows() == std::vector<int>{2, 4}; }));

    DropCounter counter;
    m_table->viewport()->installEventFilter(&counter);
    QImage during;
    // A look at the table while the drag goes on over it.
    QTimer peek;
    QObject::connect(&peek, &QTimer::timeout, [&] {
        if (during.isNull() && counter.moves >= 3 && counter.drops == 0)
            during = m_window.grab().toImage();
    });
    peek.start(100);
    // On a heavily loaded machine the window system may end a drag before it
    // reaches the table; like an operator, select the rows again if the lost
    // press changed the selection, and drag again once the first drag ended.
    const auto dragEnded = [&] {
        return QGuiApplication::mouseButtons() == Qt::NoButton && m_table->findChildren<QDrag*>().isEmpty();
    };
    for (int attempt = 0; attempt < 3 && counter.drops == 0; ++attempt) {
        ASSERT_TRUE(WaitUntil(dragEnded));
        ASSERT_TRUE(WaitUntil([&] {
            if (SelectedRows() == std::vector<int>{2, 4})
                return true;
            Click(2);
            Click(4, true);
            QElapsedTimer settle;
            settle.start();
            while (settle.elapsed() < 2000 && SelectedRows() != std::vector<int>{2, 4})
                QTest::qWait(20);
            return SelectedRows() == std::vector<int>{2, 4};
        }));
        ASSERT_TRUE(XdoWhileRunning(Drag(Cell(4), Above(0))));
        QElapsedTimer settle;
        settle.start();
        ASSERT_TRUE(WaitUntil([&] { return counter.drops > 0 || (dragEnded() && settle.elapsed() > 5000); }));
    }
    ASSERT_EQ(counter.drops, 1) << Titles().join(',').toStdString();
    ASSERT_TRUE(WaitUntil([&] { return SelectedRows() == std::vector<int>{0, 1}; })) << Titles().join(',').toStdString();
    EXPECT_EQ(Titles(), (QStringList{"C", "E", "A", "B", "D", "F"}));
    EXPECT_EQ(m_table->currentIndex().row(), 0);
    EXPECT_TRUE(m_model.CheckIntegrity());
    EXPECT_FALSE(m_model.IsDropDataValid());
    if (!during.isNull()) {
        EXPECT_TRUE(during.save(QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/batch-table-dragging.png")));
    }
}

TEST_F(BatchTable, ForeignDragsCopiesAndShiftMovesChangeNothing)
{
    DropCounter counter;
    m_table->viewport()->installEventFilter(&counter);

    // Rows from another table.
    QWidget other;
    other.setGeometry(20, 160, 300, 300);
    auto* otherLayout = new QHBoxLayout(&other);
    auto* source = new QTableView;
    otherLayout->addWidget(source);
    QStandardItemModel sourceModel(3, 4);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            sourceModel.setItem(row, column, new QStandardItem(QStringLiteral("x")));
    source->setModel(&sourceModel);
    source->setSelectionBehavior(QAbstractItemView::SelectRows);
    source->setDragEnabled(true);
    source->setDragDropMode(QAbstractItemView::DragOnly);
    source->setDefaultDropAction(Qt::MoveAction);
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    const QPoint sourceCell = source->viewport()->mapToGlobal(source->visualRect(sourceModel.index(0, 1)).center());
    ASSERT_TRUE(Xdo(At(sourceCell) << QStringLiteral("click") << QStringLiteral("1")));
    ASSERT_TRUE(WaitUntil([&] { return source->selectionModel()->isRowSelected(0, QModelIndex()); }));
    // On a heavily loaded machine the window system may end a drag before it
    // reaches the table (the release arrives before the drag has the
    // pointer); like an operator, drag again once the first one has ended.
    const auto dragEnded = [&] {
        return QGuiApplication::mouseButtons() == Qt::NoButton && source->findChildren<QDrag*>().isEmpty();
    };
    for (int attempt = 0; attempt < 3 && counter.drops == 0; ++attempt) {
        ASSERT_TRUE(WaitUntil(dragEnded));
        ASSERT_TRUE(XdoWhileRunning(Drag(sourceCell, Above(1))));
        QElapsedTimer settle;
        settle.start();
        ASSERT_TRUE(WaitUntil([&] { return counter.drops > 0 || (dragEnded() && settle.elapsed() > 5000); }));
        EXPECT_EQ(Titles(), (QStringList{"A", "B", "C", "D", "E", "F"}));
    }
    ASSERT_EQ(counter.drops, 1);
    EXPECT_EQ(Titles(), (QStringList{"A", "B", "C", "D", "E", "F"}));
    EXPECT_EQ(sourceModel.rowCount(), 3);
    EXPECT_FALSE(m_model.IsDropDataValid());

    // A copy of the table's own rows. The foreign drag's own loop may still
    // hold the pointer after the drop on a busy machine, and a click in that
    // time is lost: wait until it has ended, and click again while the row is
    // not selected (clicking a selected row leaves it selected).
    ASSERT_TRUE(WaitUntil(dragEnded));
    ASSERT_TRUE(WaitUntil([&] {
        if (SelectedRows() == std::vector<int>{3})
            return true;
        Click(3);
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 2000 && SelectedRows() != std::vector<int>{3})
            QTest::qWait(20);
        return SelectedRows() == std::vector<int>{3};
    }));
    ASSERT_TRUE(Xdo(At(Cell(3)) << QStringLiteral("mousedown") << QStringLiteral("1")));
    QStringList rest = Drag(Cell(3), Above(0));
    rest.erase(rest.begin(), rest.begin() + 5); // without the move and the press
    QProcess driver;
    QTimer::singleShot(0, [&] { driver.start(QStringLiteral("xdotool"), rest); });
    auto* drag = new QDrag(m_table);
    drag->setMimeData(m_model.mimeData(m_table->selectionModel()->selectedIndexes()));
    // The table does not take a copy: the drag ends unanswered.
    EXPECT_EQ(drag->exec(Qt::CopyAction), Qt::IgnoreAction);
    ASSERT_TRUE(WaitUntil([&] { return driver.state() == QProcess::NotRunning; }));
    EXPECT_EQ(Titles(), (QStringList{"A", "B", "C", "D", "E", "F"}));
    EXPECT_FALSE(m_model.IsDropDataValid());

    // Shift held: the press extends the selection, the move does not.
    ASSERT_TRUE(Click(1));
    ASSERT_TRUE(WaitUntil([&] { return SelectedRows() == std::vector<int>{1}; }));
    ASSERT_TRUE(XdoWhileRunning(QStringList{QStringLiteral("keydown"), QStringLiteral("shift")}
                                << Drag(Cell(2), Cell(4)) << QStringLiteral("keyup") << QStringLiteral("shift")));
    ASSERT_TRUE(WaitUntil([&] { return QGuiApplication::mouseButtons() == Qt::NoButton; }));
    QApplication::processEvents();
    EXPECT_EQ(SelectedRows(), (std::vector<int>{1, 2}));
    EXPECT_EQ(Titles(), (QStringList{"A", "B", "C", "D", "E", "F"}));
    EXPECT_TRUE(m_model.CheckIntegrity());
}

TEST_F(BatchTable, ReturnOpensAndCommitsEscapeKeepsTheOldText)
{
    auto boxes = screentest::ScriptedBoxes::Install();
    auto editorOf = [&](int row, int column) {
        return qobject_cast<QLineEdit*>(m_table->indexWidget(m_model.index(row, column)));
    };
    ASSERT_TRUE(Xdo(At(Cell(0, 1)) << QStringLiteral("click") << QStringLiteral("1")));
    ASSERT_TRUE(WaitUntil([&] { return m_table->currentIndex() == m_model.index(0, 1); }));
    ASSERT_TRUE(Xdo({QStringLiteral("key"), QStringLiteral("Return")}));
    ASSERT_TRUE(WaitUntil([&] { return editorOf(0, 1) && editorOf(0, 1)->hasFocus(); }));
    QLineEdit* editor = editorOf(0, 1);
    EXPECT_EQ(editor->maxLength(), 75);
    // The 76th character is refused; keys arrive in order, Return last.
    editor->setText(QString(74, QLatin1Char('t')));
    ASSERT_TRUE(Xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("120"), QStringLiteral("QR")}));
    ASSERT_TRUE(Xdo({QStringLiteral("key"), QStringLiteral("Return")}));
    ASSERT_TRUE(WaitUntil([&] { return !editorOf(0, 1); }));
    EXPECT_EQ(m_model.GetSpItem(0)->name, QString(74, QLatin1Char('t')) + QLatin1Char('Q'));

    // Escape closes the editor and keeps the old text.
    ASSERT_TRUE(Xdo({QStringLiteral("key"), QStringLiteral("Return")}));
    ASSERT_TRUE(WaitUntil([&] { return editorOf(0, 1) && editorOf(0, 1)->hasFocus(); }));
    editorOf(0, 1)->setText(QStringLiteral("Discarded"));
    ASSERT_TRUE(Xdo({QStringLiteral("key"), QStringLiteral("Escape")}));
    ASSERT_TRUE(WaitUntil([&] { return !editorOf(0, 1); }));
    EXPECT_EQ(m_model.GetSpItem(0)->name, QString(74, QLatin1Char('t')) + QLatin1Char('Q'));
    EXPECT_EQ(m_model.index(0, 1).data().toString(), m_model.GetSpItem(0)->name);

    // The SKU editor takes 50 characters.
    ASSERT_TRUE(Xdo(At(Cell(1, 2)) << QStringLiteral("click") << QStringLiteral("1")));
    ASSERT_TRUE(WaitUntil([&] { return m_table->currentIndex() == m_model.index(1, 2); }));
    ASSERT_TRUE(Xdo({QStringLiteral("key"), QStringLiteral("Return")}));
    ASSERT_TRUE(WaitUntil([&] { return editorOf(1, 2) && editorOf(1, 2)->hasFocus(); }));
    EXPECT_EQ(editorOf(1, 2)->maxLength(), 50);
    editorOf(1, 2)->setText(QString(49, QLatin1Char('s')));
    ASSERT_TRUE(Xdo({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("120"), QStringLiteral("QR")}));
    ASSERT_TRUE(Xdo({QStringLiteral("key"), QStringLiteral("Return")}));
    ASSERT_TRUE(WaitUntil([&] { return !editorOf(1, 2); }));
    EXPECT_EQ(m_model.GetSpItem(1)->sku, QString(49, QLatin1Char('s')) + QLatin1Char('Q'));
    EXPECT_TRUE(boxes->Texts().empty());
    EXPECT_TRUE(m_model.CheckIntegrity());
}

// Only the focused cell carries the dashed grey frame, 5 px inside its edges.
TEST_F(BatchTable, FocusFrameOfTheCurrentCell)
{
    m_table->setFocus();
    m_table->setCurrentIndex(m_model.index(2, 2));
    ASSERT_TRUE(WaitUntil([&] { return m_table->hasFocus(); }));
    const QImage image = m_table->viewport()->grab().toImage();
    const QColor frame(165, 165, 165);
    auto framePixels = [&](int row, int column) {
        const QRect cell = m_table->visualRect(m_model.index(row, column));
        const QRect inset = cell.adjusted(5, 5, -5, -5);
        int grey = 0;
        int others = 0;
        for (int x = inset.left(); x < inset.right(); ++x) {
            (image.pixelColor(x, inset.top()) == frame ? grey : others) += 1;
        }
        // Just outside the frame line nothing is grey.
        for (int x = inset.left() + 1; x < inset.right() - 1; ++x)
            if (image.pixelColor(x, inset.top() - 1) == frame)
                return -1;
        return others > 0 ? grey : -grey;
    };
    EXPECT_GT(framePixels(2, 2), 2) << "dashed: grey dashes with gaps";
    for (const auto& cell : {std::make_pair(2, 1), std::make_pair(1, 2), std::make_pair(0, 0), std::make_pair(5, 3)})
        EXPECT_EQ(framePixels(cell.first, cell.second), 0) << cell.first << "," << cell.second;
}

TEST_F(BatchTable, ScreenshotsOfTheListAndTheTiles)
{
    auto boxes = screentest::ScriptedBoxes::Install();
    velmoratest::TempDir dir;
    QImage preview(60, 60, QImage::Format_RGB32);
    preview.fill(QColor(70, 130, 180));
    const QString previewPath = QString::fromStdString(dir.File("p.png"));
    ASSERT_TRUE(preview.save(previewPath));
    BatchItems items = Six();
    for (size_t i = 0; i < items.size(); ++i) {
        auto* record = static_cast<StatusedItemData*>(items[i].get());
        record->isPrivate = i == 1;
        record->isUnlisted = i == 2;
        if (i % 2 == 0)
            record->preview = previewPath;
    }
    items[5]->sku.clear();
    items[3]->name = QStringLiteral("A long title of a chair in the living room");
    for (size_t i = 0; i < items.size(); ++i)
        items[i]->path = QStringLiteral("/sessions/%1.vxm").arg(i);
    m_window.resize(900, 300);
    m_model.SetItems(items);
    m_table->ResizeToContents();

    for (const char* language : {"en", "ru"}) {
        // The texts are English; the Russian catalogue is embedded.
        const bool ru = QLatin1String(language) == QLatin1String("ru");
        if (ru) {
            ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
        }
        m_model.UpdateHeaders();
        m_model.UpdateRows(0, m_model.GetItemsCount());
        m_table->ResizeToContents();
        EXPECT_EQ(m_model.headerData(2, Qt::Horizontal).toString(), ru ? QStringLiteral("Артикул") : QStringLiteral("SKU"));
        EXPECT_EQ(m_model.index(1, 3).data().toString(), ru ? QStringLiteral("Частный") : QStringLiteral("Private"));
        m_table->setCurrentIndex(m_model.index(4, 1));
        m_table->edit(m_model.index(4, 1));
        ASSERT_TRUE(WaitUntil([&] { return m_table->indexWidget(m_model.index(4, 1)) != nullptr; }));
        QApplication::processEvents();
        const QImage shot = m_window.grab().toImage();
        EXPECT_EQ(m_model.rowCount(), 6);
        EXPECT_TRUE(shot.save(QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/batch-list-%1.png").arg(QLatin1String(language))));
        m_table->closePersistentEditor(m_model.index(4, 1));
        m_table->setCurrentIndex(m_model.index(0, 0));
        ASSERT_TRUE(WaitUntil([&] { return m_table->indexWidget(m_model.index(4, 1)) == nullptr; }));
    }

    // The session tiles of the batch screen's browser pane.
    struct Tiles : IBrowsingManager
    {
        BatchItems entries;
        SpItemData GetItem(int position) override
        {
            return position >= 0 && position < int(entries.size()) ? entries[size_t(position)] : nullptr;
        }
        int GetItemsCount() override { return int(entries.size()); }
        void UpdateItems(const QString&) override {}
        void RemoveItem(int) override {}
        void Clear() override {}
        void SetUpdateItemCallback(std::function<void(int)>) override {}
    };
    auto tiles = std::make_shared<Tiles>();
    tiles->entries = items;
    QWidget pane;
    pane.setGeometry(40, 40, 3 * 150 + 20, 2 * 160 + 4);
    auto* paneLayout = new QHBoxLayout(&pane);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    auto* view = new VexaTableView;
    paneLayout->addWidget(view);
    auto* tileModel = new LargeIconModel(view);
    tileModel->SetTileSize(QSize(150, 160));
    tileModel->SetBrowsingManager(tiles);
    view->setModel(tileModel);
    view->setItemDelegate(new BatchItemDelegate(view));
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->setShowGrid(false);
    view->setStyleSheet(QStringLiteral("QTableView{background: rgb(240, 240, 240); selection-background-color: "
                                       "transparent;}"));
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    view->FitToContents();
    view->selectionModel()->select(tileModel->index(0, 1), QItemSelectionModel::Select);
    QApplication::processEvents();
    EXPECT_TRUE(pane.grab().toImage().save(QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/batch-tiles.png")));
}

} // namespace
