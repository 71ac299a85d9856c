#include "GUI/ui/FormStyleSheets.h"
#include "tests/GUI/ui/FormFixture.h"

#include <QBrush>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLayout>
#include <QMdiArea>
#include <QSpacerItem>
#include <QStackedWidget>

#include <cstring>
#include <set>

using formtest::FormTest;

namespace {

int CountSpacers(QLayout* layout)
{
    int spacers = 0;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->spacerItem())
            ++spacers;
        else if (item->layout())
            spacers += CountSpacers(item->layout());
    }
    return spacers;
}

enum class Brush
{
    Default,
    White,
    LightGrey,
};

struct PageRow
{
    const char* page;
    const char* layout;
    bool grid;
    const char* area;
    Brush brush;
    bool whiteSheet;
};

const PageRow kPages[] = {
    {"pageFusion", "gridLayout_6", true, "mdiArea", Brush::White, false},
    {"pageTutorial", "horizontalLayout_12", false, "mdiAreaTutorial", Brush::White, false},
    {"pageSelfie", "horizontalLayout_43", false, "mdiAreaSelfie", Brush::Default, false},
    {"pageCalibrate", "horizontalLayout_45", false, "mdiAreaCalibrate", Brush::Default, false},
    {"pageSensorCalibrate", "horizontalLayout_2", false, "mdiAreaSensorCalibrate", Brush::Default, false},
    {"pageMultiFusion", "gridLayout_MultiFusion", true, "mdiMultiFusionArea", Brush::White, false},
    {"pageChooseScanMode", "horizontalLayout_4", false, "mdiChooseScanMode", Brush::White, false},
    {"pageChooseTurntableMode", "horizontalLayout_5", false, "mdiChooseTurntableMode", Brush::Default, false},
    {"pageOrderPrinting", "horizontalLayout_6", false, "mdiOrderPrinting", Brush::Default, false},
    {"pageBrowser", "horizontalLayout_7", false, "mdiBrowser", Brush::LightGrey, false},
    {"pageCloudBrowser", "horizontalLayout_3", false, "mdiCloudBrowser", Brush::LightGrey, false},
    {"pageShowMesh", "horizontalLayout_8", false, "mdiShowMesh", Brush::White, false},
    {"pageTurntableCut", "horizontalLayout_11", false, "mdiTurntableCut", Brush::Default, false},
    {"pageTurntableHead", "horizontalLayout_13", false, "mdiTurntableHead", Brush::Default, false},
    {"pageVideo", "horizontalLayout_14", false, "mdiVideo", Brush::White, false},
    {"pageVideoPlayer", "horizontalLayout_15", false, "mdiVideoPlayer", Brush::LightGrey, false},
    {"pageEditor3DView", "horizontalLayout_16", false, "mdiEditor3DView", Brush::White, true},
    {"pageShowView", "horizontalLayout_17", false, "mdiShowView", Brush::White, true},
    {"pageCropView", "horizontalLayout_18", false, "mdiCropView", Brush::White, true},
    {"page3dView", "horizontalLayout_20", false, "mdi3dView", Brush::White, true},
    {"page3dModelIndex", "horizontalLayout_21", false, "mdi3dModelIndex", Brush::White, false},
    {"page3dLookIndex", "horizontalLayout_22", false, "mdi3dLoopIndex", Brush::White, false},
    {"pageBatch", "horizontalLayout_23", false, "mdiBatch", Brush::White, false},
    {"pageVideoShift", "horizontalLayout_27", false, "mdiVideoShift", Brush::White, true},
};

} // namespace

// The record's 448 named widgets and layouts are exactly the form's own
// named objects (Qt's internal children are named "qt_..."), and its 13
// spacers are all the spacers in the window's layouts.
TEST_F(FormTest, WholeFormHasItsNamedObjectsAndSpacers)
{
    std::set<QString> names;
    int named = 0;
    for (QObject* object : window->findChildren<QObject*>()) {
        const QString name = object->objectName();
        // The window's own layout is Qt's, not the form's.
        if (name.isEmpty() || name.startsWith(QStringLiteral("qt_")) || object == window->layout())
            continue;
        if (!object->isWidgetType() && !qobject_cast<QLayout*>(object))
            continue;
        ++named;
        EXPECT_TRUE(names.insert(name).second) << "named twice: " << name.toStdString();
    }
    EXPECT_EQ(named, 449);
    int spacers = 0;
    for (QLayout* layout : window->findChildren<QLayout*>())
        if (!layout->objectName().isEmpty() && !layout->objectName().startsWith(QStringLiteral("qt_"))
            && layout != window->layout() && layout->parent()->isWidgetType())
            spacers += CountSpacers(layout);
    EXPECT_EQ(spacers, 13);
}

TEST_F(FormTest, PageStackHoldsTheHomePageThenTheModePagesInIndexOrder)
{
    ASSERT_EQ(form.stackedWidget->count(), 25);
    EXPECT_EQ(form.stackedWidget->widget(0), form.pagePreview);
    EXPECT_EQ(form.stackedWidget->currentIndex(), 0);
    const QBrush qtDefault = QMdiArea().background();
    for (int index = 1; index <= 24; ++index) {
        const PageRow& row = kPages[index - 1];
        SCOPED_TRACE(row.page);
        QWidget* page = form.stackedWidget->widget(index);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->objectName(), QString::fromUtf8(row.page));
        EXPECT_EQ(page->parentWidget(), form.stackedWidget);
        EXPECT_TRUE(page->styleSheet().isEmpty());
        QLayout* layout = page->layout();
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->objectName(), QString::fromUtf8(row.layout));
        EXPECT_EQ(qobject_cast<QGridLayout*>(layout) != nullptr, row.grid);
        EXPECT_EQ(qobject_cast<QHBoxLayout*>(layout) != nullptr, !row.grid);
        EXPECT_EQ(layout->spacing(), 0);
        EXPECT_EQ(layout->contentsMargins(), QMargins(0, 0, 0, 0));
        ASSERT_EQ(layout->count(), 1);
        auto* area = qobject_cast<QMdiArea*>(layout->itemAt(0)->widget());
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->objectName(), QString::fromUtf8(row.area));
        EXPECT_EQ(area->parentWidget(), page);
        EXPECT_EQ(layout->itemAt(0)->alignment(), Qt::Alignment());
        if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            int r, c, rs, cs;
            grid->getItemPosition(0, &r, &c, &rs, &cs);
            EXPECT_EQ(std::make_tuple(r, c, rs, cs), std::make_tuple(0, 0, 1, 1));
        }
        switch (row.brush) {
        case Brush::Default:
            EXPECT_EQ(area->background(), qtDefault);
            break;
        case Brush::White:
            EXPECT_EQ(area->background(), QBrush(QColor(255, 255, 255, 255)));
            break;
        case Brush::LightGrey:
            EXPECT_EQ(area->background(), QBrush(QColor(241, 242, 242, 255)));
            break;
        }
        EXPECT_EQ(area->styleSheet(), row.whiteSheet
                                          ? QStringLiteral("background-color: rgb(255, 255, 255);")
                                          : QString());
        EXPECT_TRUE(area->subWindowList().isEmpty());
        EXPECT_EQ(area->viewMode(), QMdiArea::SubWindowView);
    }
}

// A mode reaches its area by its index; page 3 and everything outside 1..24
// hand out nothing, so no mode can land in the selfie page's area.
TEST_F(FormTest, ModeAreaFollowsTheIndexAndNeverHandsOutTheSelfieArea)
{
    for (int page : {-1, 0, 3, 25, 1000})
        EXPECT_EQ(form.ModeArea(page), nullptr) << page;
    for (int page = 1; page <= 24; ++page) {
        if (page == 3)
            continue;
        QMdiArea* area = form.ModeArea(page);
        ASSERT_NE(area, nullptr) << page;
        EXPECT_EQ(area->objectName(), QString::fromUtf8(kPages[page - 1].area));
        EXPECT_EQ(area->parentWidget(), form.stackedWidget->widget(page));
        EXPECT_NE(area, form.mdiAreaSelfie);
    }
}
