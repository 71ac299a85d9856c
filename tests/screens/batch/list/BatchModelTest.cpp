/*
 * Checks that the batch list keeps its table cells and its records in step, and that tiles draw
 * the right caption. The model tests change a BatchModel through its own calls, then compare what
 * the cells show with what GetItems() holds. A drag move is replayed without a view, in a fixed
 * order: OnEnableDropMode opens it, dropMimeData inserts the rows, removeRows takes the sources
 * away, and a queued callback reports where the rows landed. The caption tests compare rendered
 * pictures, and the last test checks that the built page joins list, model and delegate. The
 * captured log is shared state that outlives a single test.
 */
#include "screens/batch/list/BatchItemDelegate.h"
#include "screens/batch/list/BatchListDelegate.h"
#include "screens/batch/list/BatchModel.h"
#include "screens/batch/list/VexaTableViewWithDragAndDrop.h"
#include "screens/batch/presenter/BatchPresenter.h"

#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Translator/TranslationContexts.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitUntil.h"

#include <QApplication>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTranslator>

#include <gtest/gtest.h>

#include <mutex>

namespace {

// SetUp runs once before the first test, so the built-in defaults are loaded by the time a model
// or delegate is created.
class BuiltInSizes : public ::testing::Environment
{
public:
    void SetUp() override { ASSERT_TRUE(LoadBuiltInDefaults()); }
};
// GoogleTest takes ownership of the environment, so it must not be deleted here. Registering from
// a static initializer gets it in place before the tests are run.
const ::testing::Environment* const g_sizes = ::testing::AddGlobalTestEnvironment(new BuiltInSizes);

// Guards g_log, which the log listener appends to and ListOperations reads.
std::mutex g_logMutex;
std::vector<QString> g_log;

void Remember(const QString& text, bool)
{
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_log.push_back(text);
}

// The uuid stays as the constructor leaves it. ListOperations looks rows up by uuid, so two
// records must not share one.
std::shared_ptr<StatusedItemData> Record(const QString& title, const QString& sku = QString())
{
    auto record = std::make_shared<StatusedItemData>();
    record->name = title;
    record->sku = sku;
    return record;
}

// Records A to F, SKUs "sku-A" to "sku-F".
BatchItems Six()
{
    BatchItems items;
    for (const char* title : {"A", "B", "C", "D", "E", "F"})
        items.push_back(Record(QString::fromLatin1(title), QStringLiteral("sku-") + QString::fromLatin1(title)));
    return items;
}

// Reads the titles from the cells of column 1, which is what the user sees. Comparing this with
// RecordTitles shows whether cells and records still line up.
QStringList Titles(const BatchModel& model)
{
    QStringList titles;
    for (int row = 0; row < model.rowCount(); ++row)
        titles << model.index(row, 1).data().toString();
    return titles;
}

// Reads the titles from the records themselves. A row with a null record shows up as "<empty>" in
// the failure message instead of crashing the test.
QStringList RecordTitles(const BatchModel& model)
{
    QStringList titles;
    for (const SpItemData& item : model.GetItems())
        titles << (item ? item->name : QStringLiteral("<empty>"));
    return titles;
}

// The drag's data of the rows, cells in the order a row-selecting view lists
// them.
std::unique_ptr<QMimeData> DragData(const BatchModel& model, const std::vector<int>& rows)
{
    QModelIndexList cells;
    for (int row : rows)
        for (int column = 0; column < model.columnCount(); ++column)
            cells << model.index(row, column);
    // mimeData returns a new object that the caller owns, hence the unique_ptr. Rows {2, 4} put 2
    // x 4 = 8 cells into it.
    return std::unique_ptr<QMimeData>(model.mimeData(cells));
}

// One index per row, in column 0: the form in which these tests tell OnEnableDropMode which rows
// are about to move.
QModelIndexList FirstCells(const BatchModel& model, const std::vector<int>& rows)
{
    QModelIndexList cells;
    for (int row : rows)
        cells << model.index(row, 0);
    return cells;
}

TEST(BatchModelTest, HeadersAndColumnThreeFollowTheViewMode)
{
    velmoratest::TempDir dir;
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString preview = QString::fromStdString(dir.File("p.png"));
    ASSERT_TRUE(picture.save(preview));

    BatchModel model;
    struct Case
    {
        int mode;
        const char* file;
        const char* access;
    };
    // The headers must follow SetViewMode at once, with no items set. Cell texts behave
    // differently, as the later "kept until rebuilt" check shows.
    for (const Case& row : {Case{Sessions, "File", "Access"}, Case{Videos, "File", "Type"},
                            Case{Photos, "Folder", "Type"}, Case{5, "", "Type"}}) {
        model.SetViewMode(row.mode);
        EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QString::fromLatin1(row.file)) << row.mode;
        EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Title"));
        EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("SKU"));
        EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), QString::fromLatin1(row.access)) << row.mode;
    }

    auto priv = Record(QStringLiteral("priv"));
    // Both flags are set on purpose: the access column must then say "Private", so isPrivate takes
    // precedence over isUnlisted.
    priv->isPrivate = priv->isUnlisted = true;
    auto unlisted = Record(QStringLiteral("unl"));
    unlisted->isUnlisted = true;
    auto motion = Record(QStringLiteral("mov"));
    motion->isMotion = true;
    motion->preview = preview;
    const BatchItems items{priv, unlisted, motion};

    model.SetViewMode(Sessions);
    model.SetItems(items);
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.index(0, 3).data().toString(), QStringLiteral("Private"));
    EXPECT_EQ(model.index(1, 3).data().toString(), QStringLiteral("Unlisted"));
    EXPECT_EQ(model.index(2, 3).data().toString(), QStringLiteral("Public"));
    const QIcon icon = model.index(0, 3).data(Qt::DecorationRole).value<QIcon>();
    EXPECT_FALSE(icon.pixmap(18, 18, QIcon::Normal).isNull());
    EXPECT_FALSE(icon.pixmap(18, 18, QIcon::Selected).isNull());
    // The icon needs a separate picture for selected rows; equal pixmaps would mean that the
    // selected state fell back to the normal one.
    EXPECT_NE(icon.pixmap(18, 18, QIcon::Normal).toImage(), icon.pixmap(18, 18, QIcon::Selected).toImage());
    // A missing preview shows the placeholder for sessions only.
    EXPECT_EQ(model.index(0, 0).data(Qt::DecorationRole).value<QImage>().size(), QSize(30, 30));
    // The saved picture is 40 x 20 but the cell gets 30 x 30, so the size does not follow the
    // picture's proportions. A real preview is read as a QPixmap, the placeholder above as a
    // QImage.
    EXPECT_EQ(model.index(2, 0).data(Qt::DecorationRole).value<QPixmap>().size(), QSize(30, 30));

    model.SetViewMode(Videos);
    EXPECT_EQ(model.index(2, 3).data().toString(), QStringLiteral("Public")) << "kept until rebuilt";
    // Setting the same records again rebuilds the cells for the new mode. Column 3 now follows
    // isMotion and ignores the access flags, so the first record goes from "Private" to "Static".
    model.SetItems(items);
    EXPECT_EQ(model.index(0, 3).data().toString(), QStringLiteral("Static"));
    EXPECT_EQ(model.index(2, 3).data().toString(), QStringLiteral("Motion"));
    EXPECT_FALSE(model.index(0, 0).data(Qt::DecorationRole).isValid());
    EXPECT_FALSE(model.index(2, 0).data(Qt::DecorationRole).value<QPixmap>().isNull());

    // 45 = 32 + 8 + 4 + 1: enabled, drop enabled, drag enabled and selectable. The editable bit,
    // 2, is absent, so preview and access cells cannot be edited, unlike title and SKU.
    EXPECT_EQ(int(model.flags(model.index(0, 0))), 45);
    EXPECT_EQ(int(model.flags(model.index(0, 3))), 45);
    EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_EQ(model.supportedDropActions(), Qt::MoveAction);
    // This is Qt's default type for item models, so drags from other Qt item views carry it too.
    // The type alone does not tell the table's own rows from foreign ones.
    EXPECT_EQ(model.mimeTypes(), QStringList{QStringLiteral("application/x-qabstractitemmodeldatalist")});
}

TEST(BatchModelTest, EditsOfTitleAndSku)
{
    auto boxes = screentest::ScriptedBoxes::Install();
    BatchModel model;
    model.SetItems(Six());
    // Shares the record with the model, so an edit made through setData is visible here without
    // fetching the item again.
    const SpItemData a = model.GetSpItem(0);

    model.setData(model.index(0, 1), QStringLiteral("Armchair"));
    EXPECT_EQ(a->name, QStringLiteral("Armchair"));
    // An empty title is refused without a message box, and the cell goes back to the old text. An
    // empty SKU, further down, is accepted.
    model.setData(model.index(0, 1), QString());
    EXPECT_EQ(a->name, QStringLiteral("Armchair"));
    EXPECT_EQ(model.index(0, 1).data().toString(), QStringLiteral("Armchair"));

    model.setData(model.index(0, 2), QStringLiteral("new-1"));
    EXPECT_EQ(a->sku, QStringLiteral("new-1"));
    EXPECT_TRUE(boxes->Texts().empty());
    // A malformed SKU leaves both record and cell at "new-1" and raises exactly one box. The 50 in
    // its text is the same limit the SKU editor has.
    model.setData(model.index(0, 2), QStringLiteral("bad#sku"));
    EXPECT_EQ(a->sku, QStringLiteral("new-1"));
    EXPECT_EQ(model.index(0, 2).data().toString(), QStringLiteral("new-1"));
    EXPECT_EQ(boxes->Texts(), std::vector<QString>{TranslatorMessage::Tr(QStringLiteral("#SKUWrongFormat")).arg(50)});
    model.setData(model.index(0, 2), QString());
    EXPECT_TRUE(a->sku.isEmpty());
    EXPECT_TRUE(model.CheckIntegrity());

    // The presenter changes a record, the row follows.
    a->name = QStringLiteral("Sofa");
    // Writing to the record does not go through the model, so the row has to be refreshed
    // explicitly. The refresh must not count as a user edit: the number of boxes stays at 1.
    model.UpdateItemRow(a);
    EXPECT_EQ(model.index(0, 1).data().toString(), QStringLiteral("Sofa"));
    EXPECT_EQ(boxes->Texts().size(), 1u);
    EXPECT_TRUE(model.CheckIntegrity());
}

TEST(BatchModelTest, MovingRowsTwoAndFourBeforeRowZero)
{
    BatchModel model;
    model.SetItems(Six());
    ASSERT_TRUE(model.CheckIntegrity());
    QObject receiver;
    std::vector<int> calls;
    AfterDragNDropSelector selector{&receiver, [&calls](int row) { calls.push_back(row); }};

    const auto data = DragData(model, {2, 4});
    ASSERT_TRUE(model.OnEnableDropMode(FirstCells(model, {2, 4})));
    EXPECT_TRUE(model.IsDropDataValid());
    EXPECT_FALSE(model.OnEnableDropMode(FirstCells(model, {1}))) << "a second move while one is open";
    EXPECT_FALSE(model.IsDropDataValid()) << "which ends the open one";
    // The refused second call also closed the first move, so it has to be opened again before the
    // drop can succeed.
    ASSERT_TRUE(model.OnEnableDropMode(FirstCells(model, {2, 4})));
    model.OnSetSelectFunctor(selector);

    ASSERT_TRUE(model.dropMimeData(data.get(), Qt::MoveAction, 0, 0, QModelIndex()));
    // The drop only inserts: C and E stand at the top and still at their old places, eight rows in
    // all, until the sources are removed.
    EXPECT_EQ(RecordTitles(model), (QStringList{"C", "E", "A", "B", "C", "D", "E", "F"}));
    // What the view's move does next: the source rows go, one range at a time.
    ASSERT_TRUE(model.removeRows(4, 1));
    // Two rows were inserted above the sources, so C moved from 2 to 4 and E from 4 to 6. Removing
    // row 4 then pulled E up to 5.
    ASSERT_TRUE(model.removeRows(5, 1));
    EXPECT_TRUE(calls.empty()) << "queued, not called inside the drop";
    EXPECT_FALSE(model.IsDropDataValid());
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return !calls.empty(); }));
    // Gives a wrongly queued second call the chance to arrive, so the next check proves that there
    // was exactly one.
    QApplication::processEvents();
    EXPECT_EQ(calls, std::vector<int>{0});
    EXPECT_EQ(Titles(model), (QStringList{"C", "E", "A", "B", "D", "F"}));
    EXPECT_EQ(RecordTitles(model), Titles(model));
    EXPECT_TRUE(model.CheckIntegrity());

    // Edits apply again once the move is over.
    model.setData(model.index(0, 1), QStringLiteral("Chair"));
    EXPECT_EQ(model.GetSpItem(0)->name, QStringLiteral("Chair"));
}

TEST(BatchModelTest, DropOnACellLandsBelowIt)
{
    BatchModel model;
    model.SetItems(Six());
    QObject receiver;
    std::vector<int> calls;
    const auto data = DragData(model, {0});
    ASSERT_TRUE(model.OnEnableDropMode(FirstCells(model, {0})));
    AfterDragNDropSelector selector{&receiver, [&calls](int row) { calls.push_back(row); }};
    model.OnSetSelectFunctor(selector);
    // Row and column -1 with a valid index is how Qt reports a drop on a cell. The row goes in
    // below it, at 4.
    ASSERT_TRUE(model.dropMimeData(data.get(), Qt::MoveAction, -1, -1, model.index(3, 2)));
    ASSERT_TRUE(model.removeRows(0, 1));
    ASSERT_TRUE(velmoratest::WaitUntil([&] { return !calls.empty(); }));
    // The callback gets the final row, not the insertion row: A went in at 4, and removing its
    // source at row 0 moved it up to 3.
    EXPECT_EQ(calls, std::vector<int>{3});
    EXPECT_EQ(RecordTitles(model), (QStringList{"B", "C", "D", "A", "E", "F"}));
    EXPECT_TRUE(model.CheckIntegrity());
}

TEST(BatchModelTest, RefusedMovesLeaveEverythingAsItWas)
{
    BatchModel model;
    model.SetItems(Six());
    // A copy of the list of shared pointers. Comparing it later checks that the very same records
    // are in the same order, not merely equal titles.
    const BatchItems before = model.GetItems();

    // On empty space.
    auto data = DragData(model, {1});
    ASSERT_TRUE(model.OnEnableDropMode(FirstCells(model, {1})));
    // Row and column -1 with an invalid index means empty space below the rows. The refusal also
    // ends the move, so the next case opens a new one.
    EXPECT_FALSE(model.dropMimeData(data.get(), Qt::MoveAction, -1, -1, QModelIndex()));
    EXPECT_FALSE(model.IsDropDataValid());
    EXPECT_EQ(model.GetItems(), before);

    // Rows the move cannot fill: the drag carries two rows, the move was
    // opened for one.
    data = DragData(model, {2, 4});
    ASSERT_TRUE(model.OnEnableDropMode(FirstCells(model, {2})));
    EXPECT_FALSE(model.dropMimeData(data.get(), Qt::MoveAction, 0, 0, QModelIndex()));
    EXPECT_FALSE(model.IsDropDataValid());
    EXPECT_EQ(model.GetItems(), before);
    // The refused drop must leave no inserted rows behind, neither in the table nor among the
    // records.
    EXPECT_EQ(model.rowCount(), 6);
    EXPECT_TRUE(model.CheckIntegrity());

    EXPECT_FALSE(model.OnEnableDropMode({}));
    // With rows 0 to 5, two rows from 5 would reach past the end, and an insertion at 7 lies
    // beyond the append position 6. An insertion of zero rows is refused as well.
    EXPECT_FALSE(model.removeRows(5, 2));
    EXPECT_FALSE(model.insertRows(7, 1));
    EXPECT_FALSE(model.insertRows(0, 0));
    // Refused although the range fits: rows are reordered through the drop, not through moveRows.
    EXPECT_FALSE(model.moveRows(QModelIndex(), 0, 1, QModelIndex(), 3));
    EXPECT_EQ(model.GetItems(), before);
    EXPECT_TRUE(model.CheckIntegrity());
}

TEST(BatchModelTest, ListOperations)
{
    // The static makes the registration happen once per process, so repeating the test does not
    // add the listener twice. It stays registered after the test ends.
    static const bool listening = [] {
        LogHub::AddLogListener(&Remember);
        return true;
    }();
    ASSERT_TRUE(listening);
    BatchModel model;
    model.SetItems(Six());
    for (int row : {-1, 6}) {
        EXPECT_FALSE(model.GetSpItem(row));
        // Taken after GetSpItem has returned. Remember locks the same non-recursive mutex, so
        // holding it across the call would block the listener.
        std::lock_guard<std::mutex> lock(g_logMutex);
        ASSERT_FALSE(g_log.empty());
        EXPECT_EQ(g_log.back(), QStringLiteral("LargeIconModel | getItem | rowIndex not correct: %1").arg(row));
    }
    const SpItemData c = model.GetSpItem(2);
    EXPECT_EQ(model.GetRowByUuid(c->uuid), 2);
    EXPECT_EQ(model.FindItemByUuid(c->uuid), std::make_pair(c, true));
    EXPECT_EQ(model.GetRowByUuid(QUuid::createUuid()), -1);
    EXPECT_FALSE(model.FindItemByUuid(QUuid::createUuid()).second);

    // The numbers refer to the list before any removal and come unsorted. Removing them one by one
    // as given, without allowing for the shift, would leave B, C, F instead of B, D, F.
    model.RemoveItems({4, 0, 2});
    EXPECT_EQ(RecordTitles(model), (QStringList{"B", "D", "F"}));
    EXPECT_TRUE(model.CheckIntegrity());
    model.AddItems({Record(QStringLiteral("G"))});
    EXPECT_EQ(RecordTitles(model), (QStringList{"B", "D", "F", "G"}));
    EXPECT_TRUE(model.IsOrderLocked());
    EXPECT_TRUE(model.CheckIntegrity());
    model.ClearItems();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.GetItemsCount(), 0);
    // Clearing drops the rows but keeps the four columns.
    EXPECT_EQ(model.columnCount(), 4);
    EXPECT_TRUE(model.CheckIntegrity());
}

// The caption is what the painter is asked to draw; a recording subclass
// would need the painter's engine, so pictures are compared: the tile's
// caption against the two lines drawn where the caption goes.
bool DrawsCaption(const BatchItemDelegate& delegate, const ItemData& record, const QFont& font, const QString& first,
                  const QString& second)
{
    QImage drawn(150, 160, QImage::Format_ARGB32);
    drawn.fill(Qt::white);
    QImage expected = drawn;
    {
        // The inner scope ends the painter before the pictures are compared; the image must not be
        // read while it is still being painted.
        QPainter p(&drawn);
        p.setFont(font);
        delegate.DrawText(record, &p, QRect(0, 0, 150, 160));
    }
    {
        QPainter p(&expected);
        p.setFont(font);
        // The caption box of a tile at the origin, written out rather than taken from CaptionRect
        // so that the drawing is checked independently.
        p.drawText(QRect(9, 99, 131, 51), Qt::AlignCenter, first + QStringLiteral("\r\n") + second);
    }
    return drawn == expected;
}

// The tile caption: two lines in the box under the preview.
TEST(BatchItemDelegateTest, CaptionOfATile)
{
    BatchItemDelegate delegate;
    EXPECT_EQ(delegate.sizeHint(QStyleOptionViewItem(), QModelIndex()), QSize(150, 160));
    EXPECT_EQ(delegate.PreviewSize(), QSize(75, 75));
    // The box moves with the tile: 20 + 9 = 29 and 30 + 99 = 129. That leaves 10 px free at the
    // right and at the bottom.
    EXPECT_EQ(delegate.CaptionRect(QRect(20, 30, 150, 160)), QRect(29, 129, 131, 51));

    struct Case
    {
        const char* title;
        const char* sku;
        QString first;
        QString second;
    };
    // This painter only supplies the font metrics for ElideToWidth. Its font must match the one
    // given to DrawsCaption, or the title would be cut at a different place.
    QImage image(150, 160, QImage::Format_ARGB32);
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);
    const QString longTitle(60, QLatin1Char('W'));
    for (const Case& row :
         {Case{"Lamp", "", QStringLiteral("Lamp"), QStringLiteral("SKU: N\\A")},
          Case{"Lamp", "L-1", QStringLiteral("Lamp"), QStringLiteral("SKU: L-1")},
          Case{nullptr, "L-1", SessionItemDelegate::ElideToWidth(longTitle, painter, 131), QStringLiteral("SKU: L-1")}}) {
        // A null title stands for longTitle, whose expected first line is the elided text.
        auto record = Record(row.title ? QString::fromLatin1(row.title) : longTitle, QString::fromLatin1(row.sku));
        EXPECT_TRUE(DrawsCaption(delegate, *record, font, row.first, row.second)) << row.first.toStdString();
    }
    // Without this check, an ElideToWidth that cut nothing would go unnoticed, since the expected
    // caption is built with the same function.
    EXPECT_TRUE(SessionItemDelegate::ElideToWidth(longTitle, painter, 131).endsWith(QStringLiteral("...")));
}

// The caption's SKU line speaks the catalogue's language: the regional
// edition says "Артикул" wherever the world edition says "SKU".
TEST(BatchItemDelegateTest, TheCaptionsSkuLineIsInTheCataloguesLanguage)
{
    // Created once, before any catalogue is installed. The cases pass only if the SKU line is
    // translated when it is drawn, not when the delegate is constructed.
    BatchItemDelegate delegate;
    QFont font;
    font.setPixelSize(12);
    struct Case
    {
        const char* catalogue;
        const char* sku;
        QString line;
    };
    for (const Case& row : {Case{"ru", "L-1", QStringLiteral("Артикул: L-1")}, Case{"ru", "", QStringLiteral("Артикул: нет")},
                            Case{"en", "L-1", QStringLiteral("SKU: L-1")}, Case{"en", "", QStringLiteral("SKU: N/A")}}) {
        QTranslator catalogue;
        // Loaded before it is installed, so a failed assertion leaves no translator behind for
        // other tests.
        ASSERT_TRUE(catalogue.load(QStringLiteral(VELMORA_CATALOGUE_DIR "/") + QLatin1String(row.catalogue)));
        QCoreApplication::installTranslator(&catalogue);
        auto record = Record(QStringLiteral("Lamp"), QString::fromLatin1(row.sku));
        const bool drawn = DrawsCaption(delegate, *record, font, QStringLiteral("Lamp"), row.line);
        // Removed before the next case, so that one catalogue cannot answer for another.
        QCoreApplication::removeTranslator(&catalogue);
        EXPECT_TRUE(drawn) << row.catalogue << ": " << row.line.toStdString();
    }
}

} // namespace

namespace {

// The batch mode's page holds the processing list over its batch model once
// the panes are built.
TEST(BatchModePageTest, HoldsTheProcessingList)
{
    BatchView view{ModeDialogInfo{}, {}};
    view.BuildViews();
    QWidget* page = view.ViewWidget();
    ASSERT_TRUE(page);
    // Found by object name, so renaming the widget breaks this lookup even if the page still
    // works.
    auto* list = page->findChild<VexaTableViewWithDragAndDrop*>(QStringLiteral("processingList"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list, view.GetTableView());
    EXPECT_EQ(list->model(), view.GetBatchModel());
    EXPECT_TRUE(qobject_cast<BatchListDelegate*>(list->itemDelegate()));
    // Rows added through the view's model must show up in the list's model, which confirms that
    // both are the same object.
    view.GetBatchModel()->AddItems(Six());
    EXPECT_EQ(list->model()->rowCount(), 6);
}

} // namespace
