/*
 * Tests the search field's edit signal, which follows typed keys but not text set or cleared by
 * code, and its length limit, which ignores zero and negative values.
 */
#include "widgets/numeric/VexaSearch.h"

#include "widgets/inputs/BarCodeLineEdit.h"

#include <QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

TEST(VexaSearch, ReportsOnlyTheUsersEdits)
{
    VexaSearch search;
    QSignalSpy edited(&search, &VexaSearch::SearchEdited);
    search.Field()->setText(QStringLiteral("set in code"));
    search.Clear();
    EXPECT_EQ(edited.count(), 0);

    // Typing reaches the field one burst gap late, key by key.
    QTest::keyClick(search.Field(), Qt::Key_A);
    // The signal is awaited, not checked at once, because the key arrives late; waiting here also
    // keeps the two keys from merging into one report.
    ASSERT_TRUE(QTest::qWaitFor([&] { return edited.count() == 1; }, 30000));
    QTest::keyClick(search.Field(), Qt::Key_B);
    ASSERT_TRUE(QTest::qWaitFor([&] { return edited.count() == 2; }, 30000));
    EXPECT_EQ(edited.at(0).at(0).toString(), QStringLiteral("a"));
    EXPECT_EQ(edited.at(1).at(0).toString(), QStringLiteral("ab"));
    EXPECT_EQ(search.GetText(), QStringLiteral("ab"));
}

TEST(VexaSearch, MaxLengthZeroKeepsTheLimit)
{
    VexaSearch search;
    search.SetMaxLength(5);
    // Neither 0 nor -3 replaces the 5 set before.
    search.SetMaxLength(0);
    search.SetMaxLength(-3);
    EXPECT_EQ(search.Field()->maxLength(), 5);
    EXPECT_EQ(search.Field()->placeholderText(), QStringLiteral("search"));
    EXPECT_TRUE(search.Field()->isClearButtonEnabled());
}

} // namespace
