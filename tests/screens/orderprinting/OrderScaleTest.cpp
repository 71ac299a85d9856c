/*
 * Checks the arithmetic behind the order screen without opening the screen: scale to slider
 * position and back, the range of scales a model's size allows, the marked-up price and the size
 * labels. Expected values are written as the ratios they come from where a decimal would hide the
 * reason.
 */
#include "screens/orderprinting/OrderScale.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace orderscale;

TEST(OrderScale, TheSliderTruncatesAndTheReleaseRepricesWithinTheBounds)
{
    // A mid scale of 1.239 stands at 123 and is priced at 1.23.
    EXPECT_EQ(SliderPosition(1.239), 123);
    EXPECT_DOUBLE_EQ(ScaleAt(123, 1.0, 1.478), 1.23);
    // Position 5 stands for 0.05 and is raised to the minimum; 900 stands for 9.0 and is cut to
    // the maximum.
    EXPECT_DOUBLE_EQ(ScaleAt(5, 0.1, 2.0), 0.1);
    EXPECT_DOUBLE_EQ(ScaleAt(900, 0.1, 2.0), 2.0);
    // A finish the model cannot fit: the maximum wins.
    EXPECT_DOUBLE_EQ(ScaleAt(80, 0.8, 0.5), 0.5);
}

TEST(OrderScale, BoundsComeFromTheTightestAxisAndUnusableSizesAreRefused)
{
    const double model[3] = {120.5, 80.0, 200.25};
    const int minimum[3] = {12, 8, 20};
    const int maximum[3] = {650, 350, 550};
    Bounds bounds;
    ASSERT_TRUE(ComputeBounds(model, minimum, maximum, bounds));
    // The largest of the three minimum ratios wins: 12/120.5 = 0.0996, 8/80 = 0.1, 20/200.25 =
    // 0.0999. For the maximum it is the smallest: 5.39, 4.38 and 2.75.
    EXPECT_DOUBLE_EQ(bounds.minimum, 0.1);
    EXPECT_DOUBLE_EQ(bounds.maximum, 550.0 / 200.25);
    EXPECT_DOUBLE_EQ(bounds.scale, (0.1 + 550.0 / 200.25) / 2.0);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double unusable[][3] = {{0.0, 80.0, 200.0}, {120.0, 0.0, 200.0}, {120.0, 80.0, nan}, {inf, 80.0, 200.0}};
    for (const auto& size : unusable) {
        // A refused size must leave the caller's bounds as they were.
        Bounds kept{0.5, 1.5, 1.0};
        EXPECT_FALSE(ComputeBounds(size, minimum, maximum, kept));
        EXPECT_EQ(kept.minimum, 0.5);
        EXPECT_EQ(kept.maximum, 1.5);
        EXPECT_EQ(kept.scale, 1.0);
    }
}

TEST(OrderScale, PricesAreMarkedUpToTheCentAndShownInSixDigits)
{
    // 10.004 x 1.2 = 12.0048 comes out as $12: whole cents, with trailing zeros dropped.
    const struct
    {
        double price;
        const char* shown;
    } rows[] = {{10.004, "$12"}, {10.01, "$12.01"}, {0.0, "$0"}, {100.0, "$120"}, {10.0 + 5.0 / 12.0, "$12.5"},
                {1234.5678, "$1481.48"}};
    for (const auto& row : rows)
        EXPECT_EQ(PriceText(ShownPrice(row.price)), QString::fromLatin1(row.shown)) << row.price;
}

TEST(OrderScale, SizeLabelsUseAPointWhateverTheLocale)
{
    // Keeps the default locale for the restore at the end, since German would write 50,00 and the
    // setting is process-wide.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(SizeLabel(Axis::Length, 100.0 * 0.5), QStringLiteral("Length = 50.00 mm/1.97 inch\t\t"));
    EXPECT_EQ(SizeLabel(Axis::Width, 25.4), QStringLiteral("Width = 25.40 mm/1.00 inch\t\t"));
    EXPECT_EQ(SizeLabel(Axis::Height, 1234.5), QStringLiteral("Height = 1234.50 mm/48.60 inch\t\t"));
    QLocale::setDefault(before);
}

} // namespace
