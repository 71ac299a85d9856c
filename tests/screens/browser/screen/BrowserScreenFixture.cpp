/*
 * Builds the browser screen over a view-mode manager and drives it through the calls made on
 * entering and leaving. SetUp creates the manager and its components before the screen, and
 * TearDown destroys the screen before the manager. Enter, Select and PositionOf let a test open
 * the screen, mark tiles and find them by name, using positions in the visible list.
 */
#include "tests/screens/browser/screen/BrowserScreenFixture.h"

#include "screens/browser/items/LargeIconModel.h"
#include "screens/browser/manager/FileBrowsingManager.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/VexaInit/Storage/TemporaryStorage.h"
#include "tests/support/WaitUntil.h"
#include "tests/viewmodes/support/ManagerFixture.h"
#include "viewmodes/core/Components.h"
#include "viewmodes/core/ModeHistory.h"
#include "viewmodes/manager/ViewModeSwitching.h"

#include <QCoreApplication>
#include <QDir>
#include <QItemSelectionModel>

using namespace viewmodetest;

namespace browsertest {

bool BrowserScreenFixture::WaitUntil(const std::function<bool()>& done)
{
    return velmoratest::WaitUntil(done);
}

void BrowserScreenFixture::SetUp()
{
    // A function-local static, so the defaults are loaded once per process and not for each test.
    static const bool defaults = LoadBuiltInDefaults();
    ASSERT_TRUE(defaults);
    m_root = DataPaths::VXMDir();
    QDir(m_root).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(m_root));
    InstallJournalListeners();
    ModeHistory::Global().Reset();
    InstallTestComponents(ProgramComponents());
    m_barA = std::make_unique<QWidget>();
    m_barB = std::make_unique<QWidget>();
    CreateViewModeManager(nullptr, nullptr, std::make_shared<RecordingToolBar>("A", m_barA.get()),
                          std::make_shared<RecordingToolBar>("B", m_barB.get()), nullptr);
    BuildViewModeComponents();
    ModeDialogInfo listeners;
    const QString storageRoot = m_root + QStringLiteral("/../storage");
    listeners.startupObject = std::make_shared<TemporaryStorage>([storageRoot] { return storageRoot; });
    ASSERT_TRUE(listeners.startupObject->Create());
    m_screen = std::make_unique<VexaBrowserDialog>(std::move(listeners));
    m_screen->resize(1073, 642);
    QObject::connect(m_screen.get(), &IBrowserDialog::SignalCloseBrowser, [this] { ++m_closeRequests; });
    // Last, so that the journal starts without the lines of the set-up.
    ClearJournal();
}

void BrowserScreenFixture::TearDown()
{
    // The screen is null if an ASSERT in SetUp failed, as TearDown runs even then. A test may
    // already have called Leave, so closing twice has to work.
    if (m_screen)
        Leave();
    m_screen.reset();
    QCoreApplication::processEvents();
    DestroyViewModeManager();
    viewmode::SetComponentBuilder(nullptr);
    ModeHistory::Global().Reset();
    ClearJournal();
    QDir(m_root).removeRecursively();
}

void BrowserScreenFixture::Enter(int previous)
{
    ModeHistory::Global().Reset({0, previous, 35});
    // The counter runs on through the whole test, so a close request from this entry shows as a
    // rise above the earlier value.
    const int closes = m_closeRequests;
    m_screen->show();
    m_screen->Open(nullptr);
    m_screen->BeforeOpen();
    m_screen->AfterOpen();
    ASSERT_TRUE(WaitUntil([&] {
        return m_closeRequests > closes || (m_screen->TableView() && m_screen->TableView()->isVisible());
    }));
    QCoreApplication::processEvents();
}

void BrowserScreenFixture::Leave()
{
    m_screen->BeforeClose();
    m_screen->Close();
    m_screen->hide();
}

void BrowserScreenFixture::Select(std::initializer_list<int> positions)
{
    VexaTableView* view = m_screen->TableView();
    ASSERT_TRUE(view);
    view->clearSelection();
    const int columns = view->model()->columnCount();
    // Tiles fill the table row by row: with 4 columns, position 5 is row 1, column 1. Select adds
    // to what is selected, hence the clearing above.
    for (int position : positions)
        view->selectionModel()->select(view->model()->index(position / columns, position % columns),
                                       QItemSelectionModel::Select);
}

int BrowserScreenFixture::PositionOf(const QString& name) const
{
    auto manager = m_screen->BrowsingManager();
    for (int i = 0; i < manager->GetItemsCount(); ++i)
        if (manager->GetItem(i) && manager->GetItem(i)->name == name)
            return i;
    // -1 tells that no visible item has the name; a filter can hide one that exists.
    return -1;
}

} // namespace browsertest
