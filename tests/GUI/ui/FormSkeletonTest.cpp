#include "tests/GUI/ui/FormFixture.h"
#include "tests/GUI/ui/LeftBarTables.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

using formtest::FormTest;

namespace {

const char* const LeftBarsInLayoutOrder[] = {
    "barVideoPlayerContinue", "barCropContinue", "barFiles", "barBatchProcessing", "barCropView",
    "barScan", "barCameraSettings", "barShowView", "barMultiCamera", "barSelfie", "barFusion",
    "barMultiFusion", "barVideo", "barVideoPlayer", "barShowMesh", "barMeshProcessing",
    "barSensorCalibration", "barTurntableCut", "barCameraCalibration", "barTurntableHead",
    "barEditor3DView", "barOrderPrinting", "barSettings", "barProfiles", "barBackBatch",
    "barBackCrop", "barBackSV", "barBackEditor", "barBack", "barVideoShift", "barExit"};

const char* const LeftBarsInStackingOrder[] = {
    "barFiles", "barScan", "barCameraSettings", "barShowView", "barMultiCamera", "barSelfie",
    "barFusion", "barMultiFusion", "barVideo", "barVideoPlayer", "barShowMesh",
    "barMeshProcessing", "barSensorCalibration", "barTurntableCut", "barCameraCalibration",
    "barTurntableHead", "barEditor3DView", "barOrderPrinting", "barExit", "barCropView",
    "barSettings", "barBack", "barVideoPlayerContinue", "barCropContinue", "barBatchProcessing",
    "barBackCrop", "barBackEditor", "barBackSV", "barProfiles", "barBackBatch", "barVideoShift"};

void ExpectExpandingSpacer(QLayoutItem* item)
{
    ASSERT_NE(item, nullptr);
    QSpacerItem* spacer = item->spacerItem();
    ASSERT_NE(spacer, nullptr);
    EXPECT_EQ(spacer->sizeHint(), QSize(20, 40));
    EXPECT_EQ(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    EXPECT_EQ(spacer->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
}

} // namespace

TEST(FormWindowName, NamedOnlyWhenItHasNoName)
{
    for (const QString& given : {QString(), QStringLiteral("MainWindowOfTheStudio")}) {
        QMainWindow window;
        window.setObjectName(given);
        RevidovuzClass form;
        form.setupUi(&window);
        EXPECT_EQ(window.objectName(), given.isEmpty() ? QStringLiteral("RevidovuzClass") : given);
    }
}

TEST_F(FormTest, WindowPropertiesAndStatusBar)
{
    EXPECT_EQ(window->size(), QSize(1268, 819));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Orbiquant Revidovuz Studio"));
    EXPECT_FALSE(window->windowIcon().isNull());
    EXPECT_FALSE(window->windowIcon().pixmap(32).isNull()) << "the ICO plugin reads mainIco.ico";
    EXPECT_EQ(window->centralWidget(), form.centralWidget);
    EXPECT_EQ(form.centralWidget->minimumSize(), QSize(1024, 0));
    EXPECT_EQ(window->statusBar(), form.statusBar);
    EXPECT_EQ(form.statusBar->styleSheet(), QStringLiteral("background-color: rgb(255, 255, 255);"));
    EXPECT_TRUE(form.statusBar->isSizeGripEnabled());
    EXPECT_EQ(form.gridLayout->itemAtPosition(0, 0)->widget(), form.frame);
    EXPECT_EQ(form.gridLayout->spacing(), 0);
    EXPECT_EQ(form.stackedWidget->parentWidget(), form.frame_3);
}

TEST_F(FormTest, CentralAreaIsLeftMiddleRightWithFivePixelGaps)
{
    QHBoxLayout* row = form.horizontalLayout_10;
    ASSERT_EQ(row->count(), 3);
    EXPECT_EQ(row->itemAt(0)->widget(), form.leftScroll);
    EXPECT_EQ(row->itemAt(1)->widget(), form.frame_3);
    EXPECT_EQ(row->itemAt(2)->widget(), form.rightScroll);
    EXPECT_EQ(row->spacing(), 5);
    EXPECT_EQ(row->contentsMargins(), QMargins(0, 0, 5, 0));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(row->stretch(i), 0);
        EXPECT_EQ(row->itemAt(i)->alignment(), Qt::Alignment());
    }
    // The stacking order of the three columns.
    const QObjectList& children = form.frame->children();
    EXPECT_LT(children.indexOf(form.frame_3), children.indexOf(form.leftScroll));
    EXPECT_LT(children.indexOf(form.leftScroll), children.indexOf(form.rightScroll));

    EXPECT_EQ(form.leftScroll->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(form.leftScroll->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_TRUE(form.leftScroll->widgetResizable());
    EXPECT_EQ(form.leftScroll->widget(), form.leftToolBar);
    EXPECT_EQ(form.leftScroll->minimumWidth(), 120);
    EXPECT_EQ(form.rightScroll->widget(), form.rightToolBar);
    EXPECT_EQ(form.rightScroll->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(form.verticalLayout->contentsMargins(), QMargins(20, 20, 20, 20));
    ExpectExpandingSpacer(form.verticalLayout->itemAt(form.verticalLayout->count() - 1));
}

TEST_F(FormTest, LeftColumnHoldsTheBarsBetweenTwoSpacersInOrder)
{
    QVBoxLayout* column = form.verticalLayout_19;
    const int bars = int(std::size(LeftBarsInLayoutOrder));
    ASSERT_EQ(bars, 31);
    ASSERT_EQ(column->count(), bars + 2);
    EXPECT_EQ(column->spacing(), 10);
    EXPECT_EQ(column->contentsMargins(), QMargins(0, 0, 0, 0));
    ExpectExpandingSpacer(column->itemAt(0));
    ExpectExpandingSpacer(column->itemAt(bars + 1));
    for (int i = 0; i < bars; ++i) {
        QWidget* bar = column->itemAt(i + 1)->widget();
        ASSERT_NE(bar, nullptr) << i;
        EXPECT_EQ(bar->objectName(), QString::fromUtf8(LeftBarsInLayoutOrder[i]));
        EXPECT_EQ(bar->parentWidget(), form.leftToolBar);
        EXPECT_EQ(column->itemAt(i + 1)->alignment(), Qt::Alignment());
    }
}

TEST_F(FormTest, BarsStackInTheirOwnOrder)
{
    QStringList stacked;
    for (QObject* child : form.leftToolBar->children())
        if (child->isWidgetType())
            stacked << child->objectName();
    QStringList expected;
    for (const char* name : LeftBarsInStackingOrder)
        expected << QString::fromUtf8(name);
    EXPECT_EQ(stacked, expected);
}

TEST_F(FormTest, StyleSheetsKeepTheirExactLengths)
{
    struct Case
    {
        QWidget* widget;
        int length;
    };
    const Case cases[] = {
        {window.get(), 491},
        {form.leftScroll, 643},
        {form.rightScroll, 644},
        {Find("separator_23"), 78},
        {Find("separator_3"), 78},
        {Find("separator_29"), 77},
        {Find("separator_30"), 77},
        {form.barVideoPlayerContinue, 679},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.widget, nullptr);
        EXPECT_EQ(c.widget->styleSheet().size(), c.length) << c.widget->objectName().toStdString();
    }
    EXPECT_EQ(form.rightScroll->styleSheet(), form.leftScroll->styleSheet() + QLatin1Char('\n'));
    QString withoutTab = Find("separator_23")->styleSheet();
    withoutTab.remove(QLatin1Char('\t'));
    EXPECT_EQ(Find("separator_29")->styleSheet(), withoutTab);
    EXPECT_TRUE(window->styleSheet().contains(QStringLiteral("QWidget #centralWidget,\n")));
}

TEST_F(FormTest, EveryMemberIsTheUniquelyNamedObject)
{
    std::set<std::string> names;
    for (const auto& [name, object] : formtest::LeftToolBarMembers(form)) {
        ASSERT_NE(object, nullptr) << name;
        EXPECT_EQ(object->objectName(), QString::fromUtf8(name));
        EXPECT_EQ(window->findChildren<QObject*>(QString::fromUtf8(name)).size(), 1) << name;
        EXPECT_TRUE(names.insert(name).second) << name;
    }
    EXPECT_EQ(names.size(), 276u);
}

// With one bar shown the free height is split equally above and below it,
// and the column needs no scroll bar.
TEST_F(FormTest, FreeHeightIsSplitAroundTheVisibleBars)
{
    for (const char* name : LeftBarsInLayoutOrder)
        Find(name)->setVisible(std::string(name) == "barExit");
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    form.verticalLayout_19->activate();
    const QRect bar = form.barExit->geometry();
    const int above = bar.top();
    const int below = form.leftToolBar->height() - bar.bottom() - 1;
    EXPECT_GT(above, 100);
    EXPECT_LE(std::abs(above - below), 1);
    EXPECT_FALSE(form.leftScroll->verticalScrollBar()->isVisible());
}
