#include "tests/screens/browser/screen/BrowserScreenFixture.h"

#include "screens/browser/items/LargeIconModel.h"
#include "screens/browser/manager/FileBrowsingManager.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/browser/support/SessionTree.h"

#include <QApplication>
#include <QDir>
#include <QImage>

// The browser with its tiles drawn on the X server the test command starts
// (offscreen when there is none), saved under the build folder.
namespace {

const velmoratest::SandboxHome g_home;

const bool kOnXServer = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

class BrowserScreenshot : public browsertest::BrowserScreenFixture
{
};

TEST_F(BrowserScreenshot, TilesWithPreviewsAndASelection)
{
    ASSERT_TRUE(kOnXServer);
    auto boxes = screentest::ScriptedBoxes::Install();
    browsertest::MakeSessionTree(m_root);
    Enter(15);
    ASSERT_TRUE(m_screen->TableView());
    auto manager = m_screen->BrowsingManager();
    ASSERT_EQ(manager->GetItemsCount(), 4);
    QApplication::processEvents();
    manager->WaitForPreviews();
    Select({PositionOf("b_view")});
    ASSERT_TRUE(WaitUntil([&] {
        for (int i = 0; i < manager->GetItemsCount(); ++i)
            if (!QFileInfo::exists(manager->GetItem(i)->preview))
                return false;
        return true;
    }));
    m_screen->TableView()->viewport()->update();
    QApplication::processEvents();

    const QImage image = m_screen->grab().toImage();
    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(image.save(folder + QStringLiteral("/browser-tiles.png")));
    // The first tile's white card lies at (7, 7) of the table inside its frame.
    const QPoint table = m_screen->TableView()->viewport()->mapTo(m_screen.get(), QPoint(8, 8));
    const qreal ratio = image.devicePixelRatio();
    EXPECT_EQ(QColor(image.pixel(int(table.x() * ratio), int(table.y() * ratio))), QColor(Qt::white));
}

} // namespace
