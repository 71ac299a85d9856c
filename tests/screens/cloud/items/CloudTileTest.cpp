/*
 * Checks how cloud tiles are decorated with badges and how a run of table cells is selected. The
 * badge test compares the computed squares with the expected ones, then paints the tile with and
 * without badges and counts the pixels that differ inside each square. That way the placement and
 * the actual drawing must agree. The selection test works on a plain table and reads the selected
 * cells back as running numbers.
 */
#include "screens/browser/items/LargeIconModel.h"
#include "screens/browser/items/VexaTableView.h"
#include "screens/cloud/items/CloudItemDelegate.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"

#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>

#include <gtest/gtest.h>

namespace {

class BuiltInSizes : public ::testing::Environment
{
public:
    void SetUp() override { ASSERT_TRUE(LoadBuiltInDefaults()); }
};
// The variable is there for its initialiser, which registers the environment before main starts
// the tests. The framework takes ownership of the object and deletes it.
const ::testing::Environment* const g_sizes = ::testing::AddGlobalTestEnvironment(new BuiltInSizes);

// One entry held in memory.
class OneItem : public IBrowsingManager
{
public:
    explicit OneItem(SpItemData entry) : item(std::move(entry)) {}
    // Position 0 is the single valid one; any other gives null, in line with the count of 1 below.
    SpItemData GetItem(int position) override { return position == 0 ? item : nullptr; }
    int GetItemsCount() override { return 1; }
    void UpdateItems(const QString&) override {}
    void RemoveItem(int) override {}
    void Clear() override {}
    void SetUpdateItemCallback(std::function<void(int)>) override {}
    SpItemData item;
};

// Builds an entry in which only the three flags vary. Path, id and name stay the same, so two
// painted tiles differ through their flags alone.
std::shared_ptr<CloudItemData> Model(bool isPrivate, bool direct, bool ar)
{
    auto item = std::make_shared<CloudItemData>();
    item->path = item->modelId = QStringLiteral("m1");
    item->name = QStringLiteral("Chair");
    item->isPrivate = isPrivate;
    item->isUnlisted = direct;
    item->hasAR = ar;
    return item;
}

// The tile painted at (10, 20) of a white image.
QImage PaintTile(const SpItemData& item, const QRect& tile)
{
    LargeIconModel model;
    model.SetBrowsingManager(std::make_shared<OneItem>(item));
    CloudItemDelegate delegate;
    // QRect::right() is left + width - 1. The tile at (10, 20) of 170 by 180 ends at x 179 and y
    // 199, so the image is 209 by 229 and leaves a margin around the tile.
    QImage image(tile.right() + 30, tile.bottom() + 30, QImage::Format_ARGB32);
    // A new QImage has undefined contents. Without the fill, two paintings could differ where
    // nothing was drawn.
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = tile;
    delegate.paint(&painter, option, model.index(0, 0));
    // Painting has to be finished before the image is handed back.
    painter.end();
    return image;
}

// Pixels of the square that differ from the same tile without badges.
int Marked(const QImage& image, const QImage& plain, const QRect& square)
{
    int marked = 0;
    // The bounds are inclusive because bottom() and right() name the last row and column inside
    // the square. A square of 24 by 24 gives 576 comparisons. Both images must have the same size.
    for (int y = square.top(); y <= square.bottom(); ++y)
        for (int x = square.left(); x <= square.right(); ++x)
            if (image.pixel(x, y) != plain.pixel(x, y))
                ++marked;
    return marked;
}

TEST(CloudItemDelegateTest, BadgesSitAtTheTopRightInTheirOrder)
{
    // PlaceBadges is static and is called below before PaintTile creates a delegate, so one has to
    // exist by then.
    const CloudItemDelegate first; // the first tile delegate loads the pictures
    const QRect tile(10, 20, 170, 180);
    // This is 180, the edge just past the tile, where tile.right() would be 179. The rightmost
    // square then starts at x 142 and the other at x 112, both at y 33, with 6 pixels between
    // them.
    const int right = tile.left() + tile.width();
    const QRect rightmost(right - 38, tile.top() + 13, 24, 24);
    const QRect leftOfIt(right - 68, tile.top() + 13, 24, 24);
    struct Case
    {
        const char* what;
        bool isPrivate, direct, ar;
        bool atRight, atLeft;
    };
    const Case cases[] = {
        {"private with AR: AR at the right, private left of it", true, false, true, true, true},
        {"public direct without AR: unlisted at the right", false, true, false, true, false},
        {"public, not direct, no AR: no badge", false, false, false, false, false},
        {"private and direct: the private badge only", true, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto item = Model(c.isPrivate, c.direct, c.ar);
        const auto placed = CloudItemDelegate::PlaceBadges(*item, tile);
        // The flags count as 0 or 1, so private with AR expects 2 badges and a plain public model
        // 0. The assertion must come before the indexing below, which would otherwise read past
        // the end.
        ASSERT_EQ(placed.size(), size_t(c.atRight) + size_t(c.atLeft));
        if (c.atRight) {
            // The list runs from right to left: entry 0 is the outermost badge.
            EXPECT_EQ(placed[0].square, rightmost);
        }
        if (c.atLeft) {
            EXPECT_EQ(placed[1].square, leftOfIt);
        }
        const QImage image = PaintTile(item, tile);
        const QImage plain = PaintTile(Model(false, false, false), tile);
        // Tests both directions: more than 20 changed pixels where a badge belongs, and at most 20
        // where none does.
        EXPECT_EQ(Marked(image, plain, rightmost) > 20, c.atRight);
        EXPECT_EQ(Marked(image, plain, leftOfIt) > 20, c.atLeft);
    }
    const auto privateAr = CloudItemDelegate::PlaceBadges(*Model(true, false, true), tile);
    ASSERT_EQ(privateAr.size(), 2u);
    // Equal cache keys mean the same picture data. This shows that the outer badge of a private
    // model with AR is the AR picture, which the squares alone cannot tell.
    EXPECT_EQ(privateAr[0].picture->cacheKey(), CloudItemDelegate::PlaceBadges(*Model(false, false, true), tile)[0].picture->cacheKey());
    EXPECT_NE(privateAr[1].picture->cacheKey(), CloudItemDelegate::PlaceBadges(*Model(false, true, false), tile)[0].picture->cacheKey())
        << "private and unlisted badges differ";
    EXPECT_EQ(CloudItemDelegate().PreviewSize(), QSize(95, 95));
}

TEST(SelectLinearRangeTest, SelectsTheNumberedRunAcrossRows)
{
    QStandardItemModel cells(4, 3);
    VexaTableView view;
    view.setModel(&cells);
    auto selectedNumbers = [&] {
        // The cells are numbered row by row, so (1, 1) is 1 * 3 + 1 = 4. The numbers are sorted
        // because the selection model promises no order.
        std::vector<int> numbers;
        for (const QModelIndex& index : view.selectionModel()->selectedIndexes())
            numbers.push_back(index.row() * 3 + index.column());
        std::sort(numbers.begin(), numbers.end());
        return numbers;
    };
    // Nothing selected: from the first cell to the fifth.
    SelectLinearRange(&view, cells.index(0, 0), cells.index(1, 1));
    // A rectangle between the same corners would miss cell 2, at the end of the first row.
    EXPECT_EQ(selectedNumbers(), (std::vector<int>{0, 1, 2, 3, 4}));
    // Runs from cell 5 to cell 9, where the end column lies left of the start column. Cells 0 to 4
    // must be gone, so a new range replaces the old selection.
    SelectLinearRange(&view, cells.index(1, 2), cells.index(3, 0));
    EXPECT_EQ(selectedNumbers(), (std::vector<int>{5, 6, 7, 8, 9}));
    // Equal ends select that one cell, 2 * 3 + 1 = 7.
    SelectLinearRange(&view, cells.index(2, 1), cells.index(2, 1));
    EXPECT_EQ(selectedNumbers(), (std::vector<int>{7}));
}

} // namespace
