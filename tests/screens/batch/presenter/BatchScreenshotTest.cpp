#include "tests/screens/batch/presenter/BatchViewFixture.h"
#include "tests/screens/support/ScriptedBoxes.h"
#include "tests/support/WaitUntil.h"
#include "tests/viewmodes/modes/ProgramModesFixture.h"

#include "screens/batch/list/BatchModel.h"
#include <QPushButton>
#include "screens/batch/list/VexaTableViewWithDragAndDrop.h"
#include "screens/cloud/uploadprogress/VexaUploadProgress.h"
#include "Sources/Utils/Translator/Translator.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/manager/ViewModeSwitching.h"
#include "viewmodes/modes/ModeClasses.h"

#include <QApplication>
#include <QHeaderView>
#include <QDir>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QStackedWidget>
#include <QTest>

#include <algorithm>
#include <QToolButton>

// The batch mode of the real main window in its three view modes, drawn on
// the X server of the test command and saved under the build folder.
namespace modetest {
namespace {

const bool kOnXServer = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}();

class BatchModeScreenshot : public ProgramModesTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Translator::Instance()->SetLanguage(QStringLiteral("ru")));
        boxes = screentest::ScriptedBoxes::Install();
        ProgramModesTest::SetUp();
    }

    // Grows the window until the batch page is the screen's own size.
    void SizePage(const QSize& size)
    {
        QWidget* page = ModeAs<BatchMode>(37)->GetScreen()->GetView()->ViewWidget();
        for (int attempt = 0; attempt < 4 && page->size() != size; ++attempt) {
            window->resize(window->size() + size - page->size());
            QApplication::processEvents();
            Mode(37)->Resize();
            QApplication::processEvents();
        }
    }

    // The window with the progress window (a window of its own) drawn over
    // it where it stands on the screen.
    QImage Grab(QWidget* over = nullptr)
    {
        QApplication::processEvents();
        QImage image = window->grab().toImage();
        if (over && over->isVisible()) {
            const QPixmap top = over->grab();
            const QPoint at = over->mapToGlobal(QPoint(0, 0)) - window->mapToGlobal(QPoint(0, 0));
            QPainter painter(&image);
            painter.drawPixmap(at, top);
        }
        return image;
    }

    std::shared_ptr<screentest::ScriptedBoxes> boxes;
};

TEST_F(BatchModeScreenshot, TheThreeModesWithRows)
{
    ASSERT_TRUE(kOnXServer);
    window->move(0, 0);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    SwitchViewMode(37);
    QApplication::processEvents();
    ASSERT_EQ(GetCurrentViewModeId(), 37);
    ASSERT_EQ(form.stackedWidget->currentIndex(), 23);
    auto* batch = ModeAs<BatchMode>(37);
    ASSERT_TRUE(batch && batch->GetScreen());
    BatchView* view = batch->GetScreen()->GetView();
    // The tables are built once the browser pane has loaded.
    ASSERT_TRUE(velmoratest::WaitUntil([&] {
        QApplication::processEvents();
        return view->GetTableView() != nullptr;
    }));
    // The batch page holds the screen itself, not a placeholder.
    QMdiArea* area = form.ModeArea(23);
    ASSERT_EQ(area->subWindowList().size(), 1);
    EXPECT_EQ(area->subWindowList().front()->widget(), view->ViewWidget());
    SizePage(QSize(1419, 725));
    // The screen's width; its height as near as the main window's own
    // minimum height lets the page come.
    EXPECT_EQ(view->ViewWidget()->width(), 1419);
    EXPECT_GE(view->ViewWidget()->height(), 725);
    EXPECT_LE(view->ViewWidget()->height(), std::max(725, form.ModeArea(23)->height()));

    const QString folder = QStringLiteral(VELMORA_TEST_OUTPUT_DIR "/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct
    {
        int mode;
        int rows;
        const char* file;
    } shots[] = {{Sessions, 4, "batch-mode-sessions.png"},
                 {Videos, 3, "batch-mode-videos.png"},
                 {Photos, 3, "batch-mode-photos.png"}};
    for (const auto& shot : shots) {
        SCOPED_TRACE(shot.file);
        view->CloseTable();
        view->SetViewMode(shot.mode);
        view->AddItems(batchtest::MakeRecords(shot.mode, shot.rows));
        view->UpdateControls(false);
        view->RefreshTable();
        QWidget* over = nullptr;
        if (shot.mode == Sessions) {
            view->ShowUploadProgress();
            view->SetUploadTitles(QStringLiteral("item_2"), QStringLiteral("2 / 4"));
            view->SetUploadProgress(40, 25);
            over = view->UploadProgress();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(over));
        }
        const QImage image = Grab(over);
        // The visible sections share the list's whole width, also with the
        // access column hidden.
        QHeaderView* header = view->GetTableView()->horizontalHeader();
        EXPECT_EQ(header->length(), view->GetTableView()->viewport()->width());
        EXPECT_TRUE(image.save(folder + QLatin1Char('/') + QLatin1String(shot.file)));
        VexaTableViewWithDragAndDrop* table = view->GetTableView();
        EXPECT_TRUE(table->isVisible());
        EXPECT_EQ(table->model()->rowCount(), shot.rows);
        EXPECT_EQ(table->isColumnHidden(3), shot.mode == Photos);
        EXPECT_EQ(view->Form().frameBrowserMode->isVisible(), shot.mode == Sessions);
        EXPECT_EQ(form.btnStartImportFiles->isEnabled(), shot.mode != Sessions);
        EXPECT_EQ(form.btnUploadBatch->isEnabled(), shot.mode == Sessions);
        // The list's first row is drawn on a light background, not the
        // page's grey.
        const QPoint cell = table->viewport()->mapTo(window.get(), QPoint(table->columnViewportPosition(0) + 3, 3));
        const qreal ratio = image.devicePixelRatio();
        const QColor drawn = image.pixelColor(int(cell.x() * ratio), int(cell.y() * ratio));
        if (over) {
            view->HideUploadProgress();
        } else {
            EXPECT_GT(drawn.lightness(), 200) << drawn.name().toStdString();
        }
    }
}

} // namespace
} // namespace modetest
