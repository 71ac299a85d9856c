/*
 * Checks how previews are addressed, saved and downloaded, using the peer's recorded requests as
 * proof of what went over the wire. The loader tests add tasks and wait for the index callback or
 * for the task count to reach zero. Tests that complete a download take their entry out of the
 * shared model cache again, so the next one starts without it.
 */
#include "screens/cloud/manager/PreviewLoader.h"
#include "Module/Cloud/Common/ModelCache/CloudModelCache.h"
#include "Module/Cloud/Common/OrbApiRequestBuilders.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "tests/screens/cloud/manager/CloudManagerFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/WaitUntil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <set>
#include <vector>

namespace cloudbrowsertest {
namespace {

using velmoratest::WaitUntil;

// Path and model id are the same here, as they are in the items the manager builds.
std::shared_ptr<CloudItemData> Item(const QString& id, const QString& colour = QString())
{
    auto item = std::make_shared<CloudItemData>();
    item->path = item->modelId = id;
    item->backgroundColor = colour;
    return item;
}

class PreviewLoaderTest : public CloudManagerFixture
{
protected:
    PreviewLoader m_loader{[this](int index) { m_notified.push_back(index); }};
    std::vector<int> m_notified;

    QStringList Previews() { return m_peer.Models().Targets(QStringLiteral("preview")); }
};

TEST(PreviewUrl, SizeSegmentColourAndEncodedId)
{
    const QString base = orbqApi::FilesUrl();
    // The colour "#1A2B3C" loses its hash and becomes "-b1A2B3C"; without a colour that part is
    // left out. In the id the slash turns into %2F, so it stays one path segment, while the tilde
    // needs no encoding.
    EXPECT_EQ(PreviewDownloadingTask::MakePreviewUrl(QStringLiteral("u-1"), QStringLiteral("#1A2B3C"),
                                                     QStringLiteral("a b/c~d")),
              base + QStringLiteral("/preview/u-1/w256-h192-cpad-b1A2B3C/a%20b%2Fc~d.jpeg"));
    EXPECT_EQ(PreviewDownloadingTask::MakePreviewUrl(QStringLiteral("u-1"), QString(), QStringLiteral("m1")),
              base + QStringLiteral("/preview/u-1/w256-h192-cpad/m1.jpeg"));
}

TEST(PreviewFiles, TwoNamesInOneMillisecondDifferAndNoFileIsReused)
{
    // The two saves follow each other directly, so a name made from the time alone could repeat
    // and the second would overwrite the first.
    const QString first = PreviewDownloadingTask::SavePreview("one");
    const QString second = PreviewDownloadingTask::SavePreview("two");
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_NE(first, second);
    EXPECT_TRUE(QFileInfo(first).fileName().startsWith(QLatin1String("model_preview_")));
    EXPECT_TRUE(first.endsWith(QLatin1String(".jpeg")));
    QFile one(first);
    ASSERT_TRUE(one.open(QIODevice::ReadOnly));
    EXPECT_EQ(one.readAll(), QByteArray("one"));
    QFile::remove(first);
    QFile::remove(second);
}

TEST_F(PreviewLoaderTest, OneRequestPerIndexAndTheFileIsThePeersJpegInTheCache)
{
    const auto item = Item(QStringLiteral("m3"), QStringLiteral("#1A2B3C"));
    // Of these four calls only the first starts a download: the second repeats a pending index,
    // the third has no item and the fourth a negative index.
    m_loader.AddTask(item, 3);
    m_loader.AddTask(item, 3);
    m_loader.AddTask(nullptr, 4);
    m_loader.AddTask(item, -1);
    ASSERT_TRUE(WaitUntil([&] { return !m_notified.empty(); }));
    EXPECT_EQ(m_notified, std::vector<int>{3});
    ASSERT_EQ(Previews().size(), 1);
    EXPECT_EQ(Previews().front(), QStringLiteral("/api/files/preview/user-7/w256-h192-cpad-b1A2B3C/m3.jpeg"));
    EXPECT_EQ(m_peer.Server().Requests().back().headers.value("authorization"), QByteArray())
        << "previews go without credentials";
    QFile file(item->preview);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), velmoratest::ModelsPeer::PreviewJpeg());
    EXPECT_EQ(CloudModelCache::Instance().GetPreview(QStringLiteral("m3")), item->preview);
    // The preview's file name must also be in the models file on disk, not just in the cache in
    // memory.
    QFile models(FixedDataPaths::ModelsFile());
    ASSERT_TRUE(models.open(QIODevice::ReadOnly));
    EXPECT_TRUE(models.readAll().contains(QFileInfo(item->preview).fileName().toUtf8()));
    EXPECT_EQ(m_loader.TaskCount(), 0u);
    CloudModelCache::Instance().Remove(QStringLiteral("m3"));
}

TEST_F(PreviewLoaderTest, ASecondDownloadForAnItemWithAPreviewLeavesNoFile)
{
    const auto item = Item(QStringLiteral("m5"));
    m_loader.AddTask(item, 5);
    ASSERT_TRUE(WaitUntil([&] { return !m_notified.empty(); }));
    const QString kept = item->preview;
    const QStringList before = QDir(DataPaths::ScreenShots()).entryList(QDir::Files);
    // A new index, so the task is not turned away as a repeat. The download runs, but the item
    // already has a preview and the result is discarded.
    m_loader.AddTask(item, 6);
    // Both conditions are needed: the peer sees the request before the loader has dealt with the
    // answer.
    ASSERT_TRUE(WaitUntil([&] { return Previews().size() == 2 && m_loader.TaskCount() == 0; }));
    EXPECT_EQ(m_notified, std::vector<int>{5});
    EXPECT_EQ(item->preview, kept);
    EXPECT_EQ(QDir(DataPaths::ScreenShots()).entryList(QDir::Files), before);
    CloudModelCache::Instance().Remove(QStringLiteral("m5"));
}

TEST_F(PreviewLoaderTest, ClearingAbortsEveryDownloadWithoutCallbacks)
{
    m_peer.Models().SetLatency(1500);
    for (int index : {0, 1, 2})
        m_loader.AddTask(Item(QStringLiteral("m%1").arg(index)), index);
    // All three must be in flight, or the clearing would have nothing to abort.
    ASSERT_TRUE(WaitUntil([&] { return Previews().size() == 3; }));
    TakeLines();
    emit m_loader.SignalClear();
    // Read straight after the signal, so the clearing has to be done by the time emit returns.
    EXPECT_EQ(m_loader.TaskCount(), 0u);
    // A later download answers after the aborted ones would have.
    m_loader.AddTask(Item(QStringLiteral("m9")), 9);
    ASSERT_TRUE(WaitUntil([&] { return !m_notified.empty(); }));
    EXPECT_EQ(m_notified, std::vector<int>{9});
    EXPECT_EQ(TakeLines().filter(QStringLiteral("PreviewTasks cleared ")).size(), 1);
    CloudModelCache::Instance().Remove(QStringLiteral("m9"));
}

TEST_F(PreviewLoaderTest, AFailedDownloadIsLoggedAndRetriedOnTheNextAsk)
{
    // The responses are used in order: the first ask gets the error, the second the image.
    m_peer.Server().Script("GET", "/api/files/preview/user-7/w256-h192-cpad/m4.jpeg",
                           std::vector<velmoratest::CloudPeer::Response>{velmoratest::CloudPeer::ApiError(500, "x", 1),
                                                                        velmoratest::CloudPeer::Json(200, "jpeg")});
    const auto item = Item(QStringLiteral("m4"));
    m_loader.AddTask(item, 4);
    ASSERT_TRUE(WaitUntil([&] {
        // Also waits for the task to be gone, since asking again for a pending index would be
        // ignored.
        return PeekLines().filter(QStringLiteral("Downloading preview failed: ")).size() > 0 && m_loader.TaskCount() == 0;
    }));
    EXPECT_TRUE(m_notified.empty());
    m_loader.AddTask(item, 4);
    ASSERT_TRUE(WaitUntil([&] { return !m_notified.empty(); }));
    CloudModelCache::Instance().Remove(QStringLiteral("m4"));
}

} // namespace
} // namespace cloudbrowsertest
