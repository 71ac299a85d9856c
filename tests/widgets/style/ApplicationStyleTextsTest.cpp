#include "tests/support/QtPrinters.h"
#include "tests/widgets/support/WidgetTestSupport.h"

#include "widgets/style/ApplicationStyleTexts.h"

#include <gtest/gtest.h>

namespace {

using velmoratest::ScopedSize;

TEST(ApplicationStyleTexts, FollowTheSizesGroup)
{
    EXPECT_EQ(ApplyFontSizeStyle(), QStringLiteral("QWidget {font-size: 13px;}"));
    ScopedSize text(&SizesParams::NormalTextPx, 21);
    EXPECT_EQ(ApplyFontSizeStyle(), QStringLiteral("QWidget {font-size: 21px;}"));

    ScopedSize side(&SizesParams::BtnSidePadding, 17);
    EXPECT_TRUE(ApplyPushButtonPaddings(true).contains(QStringLiteral("padding-left: 17px;")));
    EXPECT_TRUE(ApplyPushButtonPaddings(true).contains(QStringLiteral("padding-right: 17px;")));
    EXPECT_FALSE(ApplyPushButtonPaddings(false).contains(QStringLiteral("padding-left")));
    EXPECT_TRUE(ApplyPushButtonPaddings(false).contains(QStringLiteral("background-color: rgb(0, 0, 0)")));
}

TEST(ApplicationStyleTexts, ComboBoxPopupIsTransparentWithDarkSelection)
{
    const QString popup = ComboBoxPopupStyle();
    EXPECT_TRUE(popup.contains(QStringLiteral("QAbstractItemView"))) << popup.toStdString();
    EXPECT_TRUE(popup.contains(QStringLiteral("transparent"))) << popup.toStdString();
    EXPECT_TRUE(popup.contains(QStringLiteral("rgb(68, 68, 68)"))) << popup.toStdString();
}

} // namespace
