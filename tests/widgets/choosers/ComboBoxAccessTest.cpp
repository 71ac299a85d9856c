/*
 * Checks the access chooser: its three rows, the AccessType each selection yields, and the sizing
 * and styling done when it is shown. The box adds its style on show and keeps rules already set on
 * it, so showing it repeatedly must not make the style sheet grow.
 */
#include "widgets/choosers/ComboBoxAccess.h"

#include <QCoreApplication>
#include <QMetaType>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

TEST(ComboBoxAccess, StartsOnPublicInTheBodyGrey)
{
    ComboBoxAccess box;
    ASSERT_EQ(box.count(), 3);
    EXPECT_EQ(box.currentText(), QCoreApplication::translate("VexaUploadDlg", "Public"));
    EXPECT_EQ(box.palette().color(QPalette::Active, QPalette::Text), QColor(68, 68, 68));
    EXPECT_EQ(box.CurrentAccess(), AccessPublic);
    for (int row = 0; row < 3; ++row)
        EXPECT_FALSE(box.itemIcon(row).isNull()) << row;
}

TEST(ComboBoxAccess, RowsCarryTheirAccessType)
{
    ComboBoxAccess box;
    // QMetaType::type gives 0 for a name that is not registered.
    EXPECT_NE(QMetaType::type("AccessType"), 0);
    box.setCurrentIndex(2);
    EXPECT_EQ(box.currentText(), QCoreApplication::translate("VexaUploadDlg", "Private"));
    // The row data holds the enum type itself, not a plain int.
    EXPECT_STREQ(box.currentData().typeName(), "AccessType");
    EXPECT_EQ(box.currentData().value<AccessType>(), AccessPrivate);
    EXPECT_EQ(box.CurrentAccess(), AccessPrivate);
    box.setCurrentIndex(1);
    EXPECT_EQ(box.CurrentAccess(), AccessUnlisted);
    EXPECT_EQ(box.palette().color(QPalette::Active, QPalette::Text), QColor(68, 68, 68));
}

TEST(ComboBoxAccess, AfterAShowEveryRowIsAsLargeAsTheBox)
{
    ComboBoxAccess box;
    box.resize(240, 44);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    QCoreApplication::processEvents(); // the queued sizing
    for (int row = 0; row < box.count(); ++row)
        EXPECT_EQ(box.itemData(row, Qt::SizeHintRole).toSize(), box.size()) << row;

    // Shown again, the style is applied afresh rather than piled up, and a
    // rule of the screen's own stays.
    box.hide();
    box.setStyleSheet(box.styleSheet());
    const QString styled = box.styleSheet();
    box.show();
    QCoreApplication::processEvents();
    // A second copy of the style would make the text longer and fail here.
    EXPECT_EQ(box.styleSheet(), styled);
    box.hide();
    box.setStyleSheet(QStringLiteral("QComboBox{font-size: 20px;}"));
    box.show();
    EXPECT_TRUE(box.styleSheet().startsWith(QStringLiteral("QComboBox{font-size: 20px;}")));
    // The length allows for the screen's rule plus exactly one copy of the box's own style.
    EXPECT_EQ(box.styleSheet().size(), QStringLiteral("QComboBox{font-size: 20px;}").size() + styled.size());
}

} // namespace
