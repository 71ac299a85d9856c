/*
 * Exercises FileBrowsingManager against a session tree on disk, from loading through filtering,
 * previews and removal to Clear. The mode id put into ModeHistory decides what a load lists, so
 * Load resets the history before it starts one. StartLoading reports whether there is anything to
 * load and the end arrives as a signal, while previews are awaited separately with
 * WaitForPreviews. Positions passed to GetItem, UpdateItem and RemoveItem count in the filtered
 * list, not in the full one.
 */
#include "screens/browser/manager/FileBrowsingManager.h"

#include "Sources/Utils/DataPaths/DataPaths.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"
#include "tests/screens/browser/support/SessionTree.h"
#include "viewmodes/core/ModeHistory.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <mutex>
#include <set>

namespace {

// Constructed before any test body runs. SetUp and TearDown delete the whole VXM folder, so that
// folder must already lie in the sandbox by then.
const velmoratest::SandboxHome g_home;

class FileBrowsingManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root = DataPaths::VXMDir();
        QDir(m_root).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(m_root));
        ModeHistory::Global().Reset({0, 15});
    }
    void TearDown() override
    {
        ModeHistory::Global().Reset();
        QDir(m_root).removeRecursively();
    }

    // Loads under the home mode and waits for the finished signal.
    void Load(FileBrowsingManager& manager, int home)
    {
        ModeHistory::Global().Reset({0, home});
        // The spy has to exist before StartLoading, or an early signal would go uncounted. wait()
        // notices signals emitted while it runs, so the signal must come through the event loop
        // after StartLoading has returned. A failed ASSERT leaves Load but not the calling test.
        QSignalSpy finished(&manager, &FileBrowsingManager::SignalLoadingFinished);
        ASSERT_TRUE(manager.StartLoading());
        ASSERT_TRUE(finished.wait(30000));
        EXPECT_EQ(finished.count(), 1);
    }

    static std::vector<QString> Names(FileBrowsingManager& manager)
    {
        std::vector<QString> names;
        for (int i = 0; i < manager.GetItemsCount(); ++i)
            names.push_back(manager.GetItem(i)->name);
        // Reading the items can start preview work; waiting here leaves none running when the
        // caller goes on to filter, remove or clear.
        manager.WaitForPreviews();
        return names;
    }

    QString m_root;
};

TEST_F(FileBrowsingManagerTest, ListsWhatTheHomeModeOpensSortedIgnoringCase)
{
    browsertest::MakeSessionTree(m_root);
    FileBrowsingManager manager;
    std::vector<float> progress;
    manager.SetProgressCallback([&](float value) { progress.push_back(value); });

    Load(manager, 15);
    // Legacy 3D Views are listed; the newer container is left out and told.
    EXPECT_EQ(Names(manager), (std::vector<QString>{"a_legacy3d", "b_view", "Chair", "nested"}));
    EXPECT_TRUE(manager.HasNewerVersionFiles());
    ASSERT_EQ(progress.size(), 6u); // every candidate file, the link cycle not followed
    EXPECT_FLOAT_EQ(*std::max_element(progress.begin(), progress.end()), 1.0f);
    auto chair = std::dynamic_pointer_cast<SessionItemData>(manager.GetItem(2));
    ASSERT_TRUE(chair);
    EXPECT_EQ(chair->sku, "CHAIR-AB");
    EXPECT_EQ(chair->path, QFileInfo(m_root + "/Chair.vxm").absoluteFilePath());
    EXPECT_FALSE(chair->is3DView);
    EXPECT_TRUE(std::dynamic_pointer_cast<SessionItemData>(manager.GetItem(0))->is3DView);

    // Any other home: scans and imported models, no 3D View of either form.
    Load(manager, 16);
    EXPECT_EQ(Names(manager), (std::vector<QString>{"Chair", "scan"}));
    EXPECT_FALSE(manager.HasNewerVersionFiles());
    manager.Clear();
}

TEST_F(FileBrowsingManagerTest, NothingToListGivesFalseAndNoSignal)
{
    ASSERT_TRUE(QDir().mkpath(m_root + "/empty/inner"));
    QFile other(m_root + "/empty/readme.txt");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    FileBrowsingManager manager;
    QSignalSpy finished(&manager, &FileBrowsingManager::SignalLoadingFinished);
    EXPECT_FALSE(manager.StartLoading());
    // Delivers a queued signal if there is one; without this the count of zero would pass even
    // with a signal still waiting in the event queue.
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(manager.GetItemsCount(), 0);
}

TEST_F(FileBrowsingManagerTest, FiltersByNameOrSku)
{
    browsertest::MakeSessionTree(m_root);
    FileBrowsingManager manager;
    Load(manager, 15);

    struct Case
    {
        QString text;
        std::vector<QString> names;
    };
    // The match ignores case and looks at the name and the SKU: "ab" hits CHAIR-AB, and "E" hits
    // the three names with an e but not Chair.
    const Case cases[] = {
        {"ab", {"Chair"}},          // in the SKU only
        {"E", {"a_legacy3d", "b_view", "nested"}},
        {"zzz", {}},
        {"", {"a_legacy3d", "b_view", "Chair", "nested"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.text.toStdString());
        manager.UpdateItems(row.text);
        EXPECT_EQ(Names(manager), row.names);
        EXPECT_FALSE(manager.GetItem(int(row.names.size()))) << "beyond the visible list";
    }

    // The same text in another case does not filter again: an item that
    // would now match stays out.
    manager.UpdateItems("ab");
    ASSERT_TRUE(manager.UpdateItem(0, [](SessionItemData& item) { EXPECT_EQ(item.name, "Chair"); }));
    manager.UpdateItems("");
    // With the filter empty, position 1 is b_view. CAB-1 contains "ab" regardless of case, so the
    // next filter shows b_view and Chair, two items.
    ASSERT_TRUE(manager.UpdateItem(1, [](SessionItemData& item) { item.sku = "CAB-1"; }));
    manager.UpdateItems("ab");
    EXPECT_EQ(manager.GetItemsCount(), 2);
    // Position 0 is b_view now. Its SKU no longer matches, yet "AB" counts as the same text as
    // "ab", so the list is not rebuilt and stays at two.
    ASSERT_TRUE(manager.UpdateItem(0, [](SessionItemData& item) { item.sku = "none"; }));
    manager.UpdateItems("AB");
    EXPECT_EQ(manager.GetItemsCount(), 2);
    manager.Clear();
}

TEST_F(FileBrowsingManagerTest, PreviewsAreSmallUniquelyNamedPngFiles)
{
    browsertest::MakeSessionTree(m_root);
    FileBrowsingManager manager;
    std::mutex mutex;
    std::multiset<int> updated;
    // The mutex lets the callback run on another thread. The multiset keeps repeats, so a preview
    // reported twice for one position would fail the comparison after WaitForPreviews.
    manager.SetUpdateItemCallback([&](int position) {
        std::lock_guard<std::mutex> lock(mutex);
        updated.insert(position);
    });
    Load(manager, 15);
    for (int i = 0; i < manager.GetItemsCount(); ++i)
        manager.GetItem(i);
    manager.WaitForPreviews();
    EXPECT_EQ(updated, (std::multiset<int>{0, 1, 2, 3}));

    const QRegularExpression name(QStringLiteral("^vxm_Preview_\\d+\\.png$"));
    const QSize expected[] = {{48, 95}, {95, 48}, {40, 30}, {20, 20}};
    std::set<QString> files;
    for (int i = 0; i < 4; ++i) {
        const QString preview = manager.GetItem(i)->preview;
        SCOPED_TRACE(preview.toStdString());
        EXPECT_TRUE(name.match(QFileInfo(preview).fileName()).hasMatch());
        EXPECT_EQ(QFileInfo(preview).absolutePath(), QFileInfo(DataPaths::ScreenShots()).absoluteFilePath());
        QImageReader reader(preview);
        EXPECT_EQ(reader.format(), QByteArray("png"));
        EXPECT_EQ(reader.size(), expected[i]);
        files.insert(preview);
    }
    EXPECT_EQ(files.size(), 4u);

    // A tile whose preview went missing asks for it again.
    ASSERT_TRUE(QFile::remove(manager.GetItem(1)->preview));
    manager.GetItem(1);
    manager.WaitForPreviews();
    EXPECT_TRUE(QFileInfo::exists(manager.GetItem(1)->preview));

    // Under a filter the callback names the visible position.
    manager.UpdateItems("nest");
    updated.clear();
    // nested is position 3 in the full list but 0 under this filter, and 0 is what the callback
    // must report.
    ASSERT_TRUE(QFile::remove(manager.GetItem(0)->preview));
    manager.GetItem(0);
    manager.WaitForPreviews();
    EXPECT_EQ(updated, (std::multiset<int>{0}));
    manager.Clear();
}

TEST_F(FileBrowsingManagerTest, NamesMadeInOneMillisecondDiffer)
{
    std::set<QString> names;
    // The names are made back to back, so a clock reading alone could repeat. The set drops
    // duplicates and reaches 50 only if all of them differ.
    for (int i = 0; i < 50; ++i)
        names.insert(FileBrowsingManager::MakePreviewFileName());
    EXPECT_EQ(names.size(), 50u);
}

TEST_F(FileBrowsingManagerTest, RemovingUnderAFilterKeepsTheOtherPositions)
{
    browsertest::MakeSessionTree(m_root);
    FileBrowsingManager manager;
    Load(manager, 15);
    manager.UpdateItems("e");
    ASSERT_EQ(Names(manager), (std::vector<QString>{"a_legacy3d", "b_view", "nested"}));
    const QString removedPreview = manager.GetItem(1)->preview;
    ASSERT_TRUE(QFileInfo::exists(removedPreview));

    // Visible position 1 is b_view. nested moves from 2 to 1 in the visible list and from 3 to 2
    // in the full one, so both have to be kept in step.
    manager.RemoveItem(1);
    EXPECT_EQ(Names(manager), (std::vector<QString>{"a_legacy3d", "nested"}));
    EXPECT_FALSE(QFileInfo::exists(removedPreview));
    manager.RemoveItem(5); // no item there
    EXPECT_EQ(manager.GetItemsCount(), 2);
    // The full list lost exactly that item.
    manager.UpdateItems("");
    EXPECT_EQ(Names(manager), (std::vector<QString>{"a_legacy3d", "Chair", "nested"}));
    manager.Clear();
}

TEST_F(FileBrowsingManagerTest, ClearRemovesEveryPreviewFileAlsoOfEarlierRuns)
{
    browsertest::MakeSessionTree(m_root);
    const QString shots = DataPaths::ScreenShots();
    ASSERT_TRUE(QDir().mkpath(shots));
    // The first name fits the preview pattern though this manager did not make it, so Clear must
    // remove it. The other two must stay: the prefix is matched with its case.
    for (const char* file : {"vxm_Preview_12.png", "other.png", "VXM_Preview_3.png"}) {
        QFile stray(shots + "/" + file);
        ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    }
    FileBrowsingManager manager;
    Load(manager, 15);
    Names(manager);
    manager.Clear();
    EXPECT_EQ(manager.GetItemsCount(), 0);
    EXPECT_EQ(QDir(shots).entryList(QDir::Files, QDir::Name), (QStringList{"VXM_Preview_3.png", "other.png"}));
}

} // namespace
