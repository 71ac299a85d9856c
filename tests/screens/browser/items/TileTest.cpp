#include "screens/browser/items/LargeIconModel.h"
#include "screens/browser/items/SessionItemDelegate.h"
#include "screens/browser/items/VexaTableView.h"

#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "tests/support/TempDir.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <thread>

namespace {

class BuiltInSizes : public ::testing::Environment
{
public:
    void SetUp() override { ASSERT_TRUE(LoadBuiltInDefaults()); }
};
const ::testing::Environment* const g_sizes = ::testing::AddGlobalTestEnvironment(new BuiltInSizes);

// Entries held in memory; an empty pointer stands for one not there yet.
class ListManager : public IBrowsingManager
{
public:
    explicit ListManager(int count)
    {
        for (int i = 0; i < count; ++i)
            items.push_back(std::make_shared<SessionItemData>(QString(), QStringLiteral("/s/%1.vxm").arg(i),
                                                              QStringLiteral("item %1").arg(i), QString()));
    }
    SpItemData GetItem(int position) override
    {
        return position >= 0 && position < int(items.size()) ? items[size_t(position)] : nullptr;
    }
    int GetItemsCount() override { return int(items.size()); }
    void UpdateItems(const QString&) override {}
    void RemoveItem(int position) override { items.erase(items.begin() + position); }
    void Clear() override { items.clear(); }
    void SetUpdateItemCallback(std::function<void(int)> callback) override { updated = std::move(callback); }

    std::vector<SpItemData> items;
    std::function<void(int)> updated;
};

// A view of n tile columns showing a manager of count entries.
struct Grid
{
    Grid(int columns, int count) : manager(std::make_shared<ListManager>(count))
    {
        view.resize(20 + 170 * columns, 600);
        model = new LargeIconModel(&view);
        model->SetBrowsingManager(manager);
        view.setModel(model);
        view.setItemDelegate(new SessionItemDelegate(&view));
        view.FitToContents();
    }
    QPoint Centre(int position) const
    {
        const int columns = model->columnCount();
        return view.visualRect(model->index(position / columns, position % columns)).center();
    }

    VexaTableView view;
    std::shared_ptr<ListManager> manager;
    LargeIconModel* model;
};

QImage PaintTile(const SpItemData& item, bool selected)
{
    auto shared = std::make_shared<ListManager>(0);
    shared->items.push_back(item);
    LargeIconModel model;
    model.SetBrowsingManager(shared);
    SessionItemDelegate delegate;
    QImage image(170, 180, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 170, 180);
    option.state = selected ? QStyle::State_Selected : QStyle::State_None;
    delegate.paint(&painter, option, model.index(0, 0));
    painter.end();
    return image;
}

QString SolidPng(const velmoratest::TempDir& dir, const char* name, QSize size, QColor colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    const QString path = QString::fromStdString(dir.File(name));
    EXPECT_TRUE(picture.save(path));
    return path;
}

TEST(LargeIconModelTest, GridFollowsTheViewWidth)
{
    struct Case
    {
        int width;
        int items;
        int columns;
        int rows;
    };
    for (const Case& row : {Case{360, 7, 2, 4}, Case{189, 3, 1, 3}, Case{530, 7, 3, 3}, Case{360, 0, 2, 0}}) {
        QWidget view;
        view.resize(row.width, 100);
        LargeIconModel model(&view);
        model.SetBrowsingManager(std::make_shared<ListManager>(row.items));
        EXPECT_EQ(model.columnCount(), row.columns) << row.width;
        EXPECT_EQ(model.rowCount(), row.rows) << row.width;
    }
    // Without a widget parent: one row of every item.
    LargeIconModel loose;
    loose.SetBrowsingManager(std::make_shared<ListManager>(5));
    EXPECT_EQ(loose.columnCount(), 5);
    EXPECT_EQ(loose.rowCount(), 1);
    LargeIconModel empty;
    empty.SetBrowsingManager(std::make_shared<ListManager>(0));
    EXPECT_EQ(empty.columnCount(), 0);
    EXPECT_EQ(empty.rowCount(), 0);
}

TEST(LargeIconModelTest, CellsAskTheManagerEveryTime)
{
    QWidget view;
    view.resize(360, 100);
    LargeIconModel model(&view);
    auto manager = std::make_shared<ListManager>(3);
    manager->items[1] = nullptr;
    model.SetBrowsingManager(manager);

    EXPECT_EQ(ItemFromVariant(model.data(model.index(0, 0), Qt::DisplayRole))->name, "item 0");
    EXPECT_EQ(model.data(model.index(0, 0), Qt::ToolTipRole).toString(), "item 0");
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::DecorationRole).isValid());
    // Not there yet: a waiting placeholder for every role, without a path.
    for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole)}) {
        auto waiting = std::dynamic_pointer_cast<CloudItemData>(ItemFromVariant(model.data(model.index(0, 1), role)));
        ASSERT_TRUE(waiting);
        EXPECT_EQ(waiting->name, "Waiting...");
        EXPECT_TRUE(waiting->is3DView);
        EXPECT_TRUE(waiting->path.isEmpty());
    }
    // The empty tail of the last row.
    EXPECT_FALSE(model.data(model.index(1, 1), Qt::DisplayRole).isValid());
    manager->items[1] = std::make_shared<SessionItemData>();
    manager->items[1]->name = "late";
    EXPECT_EQ(ItemFromVariant(model.data(model.index(0, 1), Qt::DisplayRole))->name, "late");
}

TEST(LargeIconModelTest, UpdatesFromAWorkerRepaintOneCell)
{
    QWidget view;
    view.resize(530, 100);
    LargeIconModel model(&view);
    auto manager = std::make_shared<ListManager>(9);
    model.SetBrowsingManager(manager);
    model.SetBrowsingManager(manager); // a second call adds no second repaint
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    std::thread worker([&] {
        manager->updated(7);
        manager->updated(9); // beyond the items: ignored
    });
    worker.join();
    ASSERT_TRUE(changed.wait(5000));
    QCoreApplication::processEvents();
    ASSERT_EQ(changed.count(), 1);
    const QModelIndex cell = changed.at(0).at(0).toModelIndex();
    EXPECT_EQ(cell.row(), 2);
    EXPECT_EQ(cell.column(), 1);
    EXPECT_EQ(changed.at(0).at(1).toModelIndex(), cell);
}

TEST(SessionItemDelegateTest, TileGeometry)
{
    velmoratest::TempDir dir;
    auto item = std::make_shared<SessionItemData>(SolidPng(dir, "wide.png", {200, 100}, Qt::red), "/s/a.vxm", "a",
                                                  "S");
    const QImage plain = PaintTile(item, false);
    const QImage selected = PaintTile(item, true);
    const QRgb white = qRgb(255, 255, 255);
    const QRgb band = qRgb(34, 34, 34);
    const QRgb red = qRgb(255, 0, 0);

    // The white card (7, 7, 155, 165) and nothing outside it.
    EXPECT_EQ(plain.pixel(7, 7), white);
    EXPECT_EQ(plain.pixel(161, 171), white);
    EXPECT_EQ(qAlpha(plain.pixel(6, 6)), 0);
    EXPECT_EQ(qAlpha(plain.pixel(162, 172)), 0);
    // A 200 x 100 picture is drawn 95 x 48 from (37, 22).
    EXPECT_EQ(plain.pixel(37, 22), red);
    EXPECT_EQ(plain.pixel(131, 69), red);
    EXPECT_NE(plain.pixel(36, 22), red);
    EXPECT_NE(plain.pixel(132, 22), red);
    EXPECT_NE(plain.pixel(60, 70), red);
    EXPECT_NE(plain.pixel(37, 21), red);
    // Selected: the band (7, 117, 155, 55) and the check mark at (17, 17).
    EXPECT_EQ(selected.pixel(7, 117), band);
    EXPECT_EQ(selected.pixel(161, 171), band);
    EXPECT_EQ(selected.pixel(7, 116), white);
    EXPECT_EQ(plain.pixel(7, 117), white);
    int markPixels = 0;
    for (int y = 17; y < 35; ++y)
        for (int x = 17; x < 35; ++x)
            markPixels += selected.pixel(x, y) != white;
    EXPECT_GT(markPixels, 20);
    EXPECT_EQ(selected.pixel(16, 16), white);
    EXPECT_EQ(selected.pixel(35, 35), white);
    EXPECT_EQ(plain.pixel(25, 25), white);

    // The text lies in (9, 119, 151, 51): outside it and the preview box
    // the unselected card stays white.
    const QRect text(9, 119, 151, 51);
    const QRect previewBox(37, 22, 95, 95);
    int textPixels = 0;
    for (int y = 7; y < 172; ++y)
        for (int x = 7; x < 162; ++x) {
            const bool inked = plain.pixel(x, y) != white;
            if (text.contains(x, y)) {
                textPixels += inked;
            } else if (!previewBox.contains(x, y)) {
                ASSERT_FALSE(inked) << x << "," << y;
            }
        }
    EXPECT_GT(textPixels, 50);
}

TEST(SessionItemDelegateTest, PicturesKeepTheirShapeAndMissingOnesFallBack)
{
    EXPECT_EQ(SessionItemDelegate::FitPictureSize({200, 100}, {95, 95}), QSize(95, 48));
    EXPECT_EQ(SessionItemDelegate::FitPictureSize({50, 100}, {95, 95}), QSize(48, 95));
    EXPECT_EQ(SessionItemDelegate::FitPictureSize({95, 95}, {95, 95}), QSize(95, 95));

    velmoratest::TempDir dir;
    auto tall = std::make_shared<SessionItemData>(SolidPng(dir, "tall.png", {50, 100}, Qt::blue), "/s/t.vxm", "t", "");
    const QImage image = PaintTile(tall, false);
    const QRgb blue = qRgb(0, 0, 255);
    EXPECT_EQ(image.pixel(60, 22), blue);
    EXPECT_EQ(image.pixel(107, 116), blue);
    EXPECT_NE(image.pixel(59, 60), blue);
    EXPECT_NE(image.pixel(108, 60), blue);

    // A missing or unreadable file shows the fallback picture.
    const QString junk = QString::fromStdString(dir.File("junk.png"));
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    for (const QString& path : {QString::fromStdString(dir.File("absent.png")), junk}) {
        auto missing = std::make_shared<SessionItemData>(path, "/s/m.vxm", "m", "");
        const QImage shown = PaintTile(missing, false);
        EXPECT_NE(shown.pixel(84, 69), qRgb(255, 255, 255)) << path.toStdString();
    }
}

TEST(SessionItemDelegateTest, TextLines)
{
    ItemData item(QString(), "/s/a.vxm", "name", QString());
    item.time = QDateTime(QDate(2026, 3, 4), QTime(10, 0));
    const QStringList lines = SessionItemDelegate::TileLines(item);
    EXPECT_EQ(lines.at(1), "SKU: N\\A");
    EXPECT_EQ(lines.at(2), QLocale().toString(QDate(2026, 3, 4), QLocale::ShortFormat));
    // The date speaks the program's language, whatever the system's is.
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        const QString date = SessionItemDelegate::TileLines(item).at(2);
        QLocale::setDefault(before);
        EXPECT_EQ(date, QLocale(QLocale::Russian, QLocale::Russia).toString(QDate(2026, 3, 4), QLocale::ShortFormat));
        EXPECT_FALSE(date.contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) << date.toStdString();
    }
    item.sku = "K-9";
    EXPECT_EQ(SessionItemDelegate::TileLines(item).at(1), "SKU: K-9");

    QImage image(10, 10, QImage::Format_ARGB32);
    QPainter painter(&image);
    const QString longName(80, QLatin1Char('W'));
    const QString elided = SessionItemDelegate::ElideToWidth(longName, painter, 151);
    EXPECT_TRUE(elided.endsWith("..."));
    EXPECT_LE(QFontMetrics(painter.font()).horizontalAdvance(elided), 151);
    EXPECT_EQ(SessionItemDelegate::ElideToWidth("short", painter, 151), "short");
}

TEST(VexaTableViewTest, ShiftClickSelectsRunsOfPositions)
{
    Grid grid(3, 7);
    grid.view.show();
    auto click = [&](int position, Qt::KeyboardModifiers modifiers) {
        QTest::mouseClick(grid.view.viewport(), Qt::LeftButton, modifiers, grid.Centre(position));
    };
    auto selected = [&] {
        std::vector<int> rows = browserselection::GetSelectedRows(&grid.view);
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    click(2, Qt::NoModifier);
    click(5, Qt::ShiftModifier);
    EXPECT_EQ(selected(), (std::vector<int>{2, 3, 4, 5}));

    click(2, Qt::NoModifier);
    click(4, Qt::ControlModifier);
    click(1, Qt::ShiftModifier);
    EXPECT_EQ(selected(), (std::vector<int>{1, 2, 3, 4}));

    // A placeholder tile is never among the selected entries.
    grid.manager->items[6] = nullptr;
    click(6, Qt::ShiftModifier);
    EXPECT_EQ(selected(), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(VexaTableViewTest, KeysReportPositionsAndPaths)
{
    Grid grid(3, 7);
    grid.view.show();
    QSignalSpy deleted(&grid.view, &VexaTableView::SignalItemDelete);
    QSignalSpy opened(&grid.view, &VexaTableView::SignalItemDoubleClicked);
    QSignalSpy clicked(&grid.view, &VexaTableView::SignalItemClicked);
    grid.view.setCurrentIndex(grid.model->index(1, 2));
    QTest::keyRelease(&grid.view, Qt::Key_Delete);
    ASSERT_EQ(deleted.count(), 1);
    EXPECT_EQ(deleted.at(0).at(0).toInt(), 5);
    QTest::keyRelease(&grid.view, Qt::Key_Return);
    ASSERT_EQ(opened.count(), 1);
    EXPECT_EQ(opened.at(0).at(0).toString(), "/s/5.vxm");
    QTest::mouseClick(grid.view.viewport(), Qt::LeftButton, Qt::NoModifier, grid.Centre(3));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toString(), "/s/3.vxm");
}

} // namespace
