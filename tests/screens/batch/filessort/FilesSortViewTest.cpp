#include "screens/batch/filessort/FilesSortView.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(FilesSortView, NaturalOrderComparesNumbersByValue)
{
    const std::pair<QStringList, QStringList> cases[] = {
        {{"p10.jpg", "p2.jpg", "p1.jpg"}, {"p1.jpg", "p2.jpg", "p10.jpg"}},
        // Leading zeros: same value, the shorter run first.
        {{"a02", "a2", "a1"}, {"a1", "a2", "a02"}},
        {{"/d/shot 100.mov", "/d/shot 9.mov", "/d/shot 9b.mov"}, {"/d/shot 9.mov", "/d/shot 9b.mov", "/d/shot 100.mov"}},
        // Numbers longer than any integer type.
        {{"x123456789012345678901", "x99999999999999999999"}, {"x99999999999999999999", "x123456789012345678901"}},
        {{"b", "a", "a1", ""}, {"", "a", "a1", "b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilesSortView::NaturalOrder(c.first), c.second) << c.first.join(' ').toStdString();
}

TEST(FilesSortView, TheListKeepsTheGivenOrder)
{
    FilesSortView view(nullptr);
    view.SetFiles({"b", "a"});
    EXPECT_EQ(view.Files(), QStringList({"b", "a"}));
    view.SetFiles({});
    EXPECT_TRUE(view.Files().isEmpty());
}
