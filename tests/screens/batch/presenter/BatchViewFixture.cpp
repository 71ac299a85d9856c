/*
 * Builds the screen under test and its sample records. SetUp creates the window first, then the
 * form wrapper and the delegate, and passes them to the view; TearDown releases the view before
 * the things it was given. Build then brings the view into a given mode with rows and an empty
 * call log.
 */
#include "tests/screens/batch/presenter/BatchViewFixture.h"

#include "screens/batch/list/BatchModel.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

namespace batchtest {

BatchItems MakeRecords(int viewMode, int count)
{
    BatchItems items;
    for (int i = 0; i < count; ++i) {
        const QString name = QStringLiteral("item_%1").arg(i + 1);
        if (viewMode == Videos) {
            items.push_back(batchitems::MakeVideoRecord(QStringLiteral("/videos/%1.mp4").arg(name)));
        } else if (viewMode == Photos) {
            // The day is 1 + i, so each folder has its own date and a count above 31 would give
            // invalid ones.
            items.push_back(batchitems::MakePhotoFolderRecord(QStringLiteral("/photos/%1").arg(name),
                                                              QDateTime(QDate(2026, 3, 1 + i), QTime(10, 0))));
        } else {
            ItemData browserItem(QString(), QStringLiteral("/sessions/%1.vxm").arg(name), name,
                                 QStringLiteral("SKU-%1").arg(1000 + i));
            items.push_back(batchitems::MakeSessionRecord(browserItem));
        }
    }
    return items;
}

void BatchViewTest::SetUp()
{
    window = std::make_unique<QMainWindow>();
    form.setupUi(window.get());
    ui = std::make_unique<MainWindowForm>(form);
    delegate = std::make_shared<RecordingBatchViewDelegate>();
    ModeDialogInfo listeners;
    listeners.mainWindow = window.get();
    listeners.ui = ui.get();
    view = std::make_unique<BatchView>(listeners, delegate);
}

void BatchViewTest::TearDown()
{
    // The view goes first because it was built on the window and form; pending events are then
    // handled while both still exist.
    view.reset();
    QCoreApplication::processEvents();
    ui.reset();
    window.reset();
}

void BatchViewTest::Build(int viewMode, int rows, bool browserEmpty)
{
    view->BuildViews();
    view->SetViewMode(viewMode);
    view->AddItems(MakeRecords(viewMode, rows));
    view->UpdateControls(browserEmpty);
    delegate->calls.clear();
}

} // namespace batchtest
