#include "Module/Cloud/Common/ModelCache/CloudModelCache.h"
#include "Module/Cloud/Common/ModelCache/ModelsFile.h"
#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"
#include "Sources/Utils/RegService/RegService.h"
#include "tests/Module/Cloud/Common/CloudTestEnvironment.h"
#include "tests/Sources/Utils/DataPaths/SandboxHome.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <thread>
#include <vector>

namespace {

// The preview folder lies in the documents folder of the home.
const velmoratest::SandboxHome sandbox;

using velmoratest::TakeLogLines;

const char kLoadWarning[] = "Warning: trying to load models from another owner\n Model cache has been cleared";
const char kSaveWarning[] = "Warning: trying to save models for another owner\n Saving stopped";

SharedUserInfo MakeUser(const QString& id, const QString& alias, const QString& username)
{
    auto user = std::make_shared<UserInfo>();
    user->id = id;
    user->alias = alias;
    user->username = username;
    return user;
}

SharedCloudModelData Record(const QString& id, const QString& preview, const QString& owner)
{
    return std::make_shared<CloudModelData>(id, preview, owner);
}

QByteArray ReadModelsFile()
{
    QFile file(FixedDataPaths::ModelsFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteModelsFile(const QByteArray& bytes)
{
    QFile file(FixedDataPaths::ModelsFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QStringList Ids(const CloudModelCache& cache)
{
    QStringList ids;
    for (const CloudModelData& model : cache.Models())
        ids << model.Id;
    return ids;
}

class CloudModelCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QFile::remove(FixedDataPaths::ModelsFile());
        RegService::Instance().SetCurrentUser(m_user);
        TakeLogLines();
    }
    void TearDown() override { RegService::Instance().SetCurrentUser(nullptr); }

    SharedUserInfo m_user = MakeUser("u-1", "shop", "ann");
    CloudModelCache m_cache;
};

TEST_F(CloudModelCacheTest, AddKeepsTheFirstRecordOfAnId)
{
    m_cache.Add(Record("m1", "/p/1.png", "u-1"));
    m_cache.Add(Record("m1", "/p/other.png", "u-1"));
    m_cache.Add(nullptr);
    m_cache.Add(Record("m2", "", "u-1"));
    EXPECT_EQ(Ids(m_cache), QStringList({"m1", "m2"}));
    EXPECT_EQ(m_cache.GetPreview("m1"), QStringLiteral("/p/1.png"));
    EXPECT_EQ(m_cache.GetPreview("M1"), QString());
}

TEST_F(CloudModelCacheTest, SavedFileIsValidXmlAndLoadsBackEqual)
{
    // Owners by id, alias and user name all belong to the user; texts that
    // need escaping survive the trip.
    m_cache.Add(Record("m1", "/p/a \"b\" & <c>.png", "u-1"));
    m_cache.Add(Record("m2", "", "shop"));
    m_cache.Add(Record("m/3", "/p/ü.png", "ann"));
    m_cache.Save(m_user);
    EXPECT_TRUE(TakeLogLines().isEmpty());

    QProcess lint;
    lint.start("xmllint", {"--noout", "--xpath", "count(//Model)", FixedDataPaths::ModelsFile()});
    ASSERT_TRUE(lint.waitForFinished(60000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
    EXPECT_EQ(lint.readAllStandardOutput().trimmed(), QByteArray("3"));
    EXPECT_TRUE(ReadModelsFile().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Models>\n"));
    EXPECT_TRUE(ReadModelsFile().contains(R"(<Model Owner="shop" Id="m2" Preview=""/>)"));

    CloudModelCache loaded;
    loaded.Load(m_user);
    const std::vector<CloudModelData> before = m_cache.Models();
    const std::vector<CloudModelData> after = loaded.Models();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].Id, before[i].Id);
        EXPECT_EQ(after[i].Owner, before[i].Owner);
        EXPECT_EQ(after[i].Preview, before[i].Preview);
    }
}

TEST_F(CloudModelCacheTest, ForeignOwnerInTheFileEmptiesTheCacheWithOneWarning)
{
    WriteModelsFile(R"(<?xml version="1.0"?><Models>
        <Model Owner="u-1" Id="m1" Preview="/p/1.png"/>
        <Model Owner="u-2" Id="x" Preview=""/>
        <Model Owner="u-2" Id="y" Preview=""/>
        <Model Owner="u-1" Id="m2" Preview=""/></Models>)");
    m_cache.Add(Record("old", "", "u-1"));
    m_cache.Load(m_user);
    EXPECT_TRUE(m_cache.Models().empty());
    EXPECT_EQ(TakeLogLines(), QStringList({kLoadWarning}));
}

TEST_F(CloudModelCacheTest, LoadTakesModelsAnywhereAndSkipsOtherElements)
{
    // Letter case matters for owners: "U-1" is someone else, so it is not
    // in this file. A missing Preview reads as empty.
    WriteModelsFile(R"(<?xml version="1.0"?><Root><Other Owner="u-2"/><Models>
        <Model Owner="ann" Id="m1"/><Group><Model Owner="shop" Id="m2" Preview="/q"/></Group>
        </Models></Root>)");
    m_cache.Load(m_user);
    EXPECT_EQ(Ids(m_cache), QStringList({"m1", "m2"}));
    EXPECT_EQ(m_cache.GetPreview("m2"), QStringLiteral("/q"));

    WriteModelsFile(R"(<Models><Model Owner="U-1" Id="m1"/></Models>)");
    m_cache.Load(m_user);
    EXPECT_TRUE(m_cache.Models().empty());
}

TEST_F(CloudModelCacheTest, TruncatedFileKeepsItsCompleteRecords)
{
    WriteModelsFile(R"(<?xml version="1.0"?><Models><Model Owner="u-1" Id="m1" Preview=""/>
        <Model Owner="u-1" Id="m2" Preview="/p/2.png"/><Model Owner="u-1" Id="m3" Prev)");
    m_cache.Load(m_user);
    EXPECT_EQ(Ids(m_cache), QStringList({"m1", "m2"}));
    EXPECT_TRUE(TakeLogLines().isEmpty());
}

TEST_F(CloudModelCacheTest, MissingFileOrNoUserLoadsNothing)
{
    m_cache.Add(Record("m1", "", "u-1"));
    m_cache.Load(nullptr);
    EXPECT_EQ(Ids(m_cache), QStringList({"m1"}));
    m_cache.Load(m_user);
    EXPECT_TRUE(m_cache.Models().empty());
}

TEST_F(CloudModelCacheTest, SaveWithAForeignRecordLeavesTheFileUntouched)
{
    WriteModelsFile("<Models/>");
    m_cache.Add(Record("m1", "", "u-1"));
    m_cache.Add(Record("x", "", "someone"));
    m_cache.Save(m_user);
    EXPECT_EQ(ReadModelsFile(), QByteArray("<Models/>"));
    EXPECT_EQ(TakeLogLines(), QStringList({kSaveWarning}));

    m_cache.Save(nullptr);
    EXPECT_EQ(ReadModelsFile(), QByteArray("<Models/>"));
}

TEST_F(CloudModelCacheTest, SaveReplacesTheFileInsteadOfRewritingIt)
{
    // A second name of the old file keeps the old bytes: the new document
    // was written elsewhere and renamed into place, so a save that breaks
    // off never leaves a half-written file behind.
    WriteModelsFile("<Models/>");
    const QString oldName = FixedDataPaths::ModelsFile() + ".old";
    QFile::remove(oldName);
    ASSERT_EQ(::link(QFile::encodeName(FixedDataPaths::ModelsFile()).constData(),
                     QFile::encodeName(oldName).constData()),
              0);
    m_cache.Add(Record("m1", "", "u-1"));
    m_cache.Save(m_user);
    QFile old(oldName);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("<Models/>"));
    EXPECT_TRUE(ReadModelsFile().contains(R"(<Model Owner="u-1" Id="m1" Preview=""/>)"));
    old.close();
    QFile::remove(oldName);
}

TEST_F(CloudModelCacheTest, SetPreviewRecordsNewModelsForTheSignedInId)
{
    m_cache.Add(Record("m1", "/p/1.png", "shop"));
    m_cache.SetPreview("m1", "/p/new.png");
    m_cache.SetPreview("m2", "/p/2.png");
    const std::vector<CloudModelData> models = m_cache.Models();
    ASSERT_EQ(models.size(), 2u);
    EXPECT_EQ(models[0].Preview, QStringLiteral("/p/new.png"));
    EXPECT_EQ(models[0].Owner, QStringLiteral("shop"));
    EXPECT_EQ(models[1].Owner, QStringLiteral("u-1"));
    EXPECT_EQ(m_cache.GetPreview("m2"), QStringLiteral("/p/2.png"));

    RegService::Instance().SetCurrentUser(nullptr);
    m_cache.SetPreview("m3", "/p/3.png");
    EXPECT_EQ(Ids(m_cache), QStringList({"m1", "m2"}));
}

TEST_F(CloudModelCacheTest, RemoveDeletesThePreviewOfCachedModelsOnly)
{
    const QString folder = CloudModelCache::PreviewFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString kept = folder + QStringLiteral("/model_preview_1.jpeg");
    const QString dropped = folder + QStringLiteral("/model_preview_2.jpeg");
    for (const QString& path : {kept, dropped}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    m_cache.Add(Record("a", kept, "u-1"));
    m_cache.Add(Record("b", dropped, "u-1"));
    m_cache.Add(Record("c", folder + QStringLiteral("/model_preview_never-there.jpeg"), "u-1"));
    m_cache.Remove("unknown");
    m_cache.Remove("B");
    EXPECT_EQ(Ids(m_cache), QStringList({"a", "b", "c"}));
    m_cache.Remove("b");
    m_cache.Remove("c"); // the missing file is no obstacle
    EXPECT_EQ(Ids(m_cache), QStringList({"a"}));
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_FALSE(QFile::exists(dropped));
}

// "models.xml" may name any path: only the cache's own previews go.
TEST_F(CloudModelCacheTest, RemoveLeavesFilesThatAreNotTheCachesOwnPreviews)
{
    const QString folder = CloudModelCache::PreviewFolder();
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/sub")));
    QTemporaryDir elsewhere;
    const QString victims[] = {
        elsewhere.filePath(QStringLiteral("model_preview_1.jpeg")), // another folder
        folder + QStringLiteral("/screenshot.png"),                 // the user's own
        folder + QStringLiteral("/sub/model_preview_2.jpeg"),       // below the folder
        elsewhere.filePath(QStringLiteral("thesis.odt")),
    };
    QString models = QStringLiteral("<?xml version=\"1.0\"?><Models>");
    int index = 0;
    for (const QString& victim : victims) {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << victim.toStdString();
        file.write("keep");
        models += QStringLiteral("<Model Owner=\"u-1\" Id=\"m%1\" Preview=\"%2\"/>").arg(index++).arg(victim);
    }
    // A step out that ends at a file of the right name beside the folder.
    const QString beside = QFileInfo(folder).absolutePath() + QStringLiteral("/model_preview_3.jpeg");
    {
        QFile file(beside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    models += QStringLiteral("<Model Owner=\"u-1\" Id=\"m%1\" Preview=\"%2\"/>")
                  .arg(index++)
                  .arg(folder + QStringLiteral("/../model_preview_3.jpeg"));
    WriteModelsFile((models + QStringLiteral("</Models>")).toUtf8());
    m_cache.Load(m_user);
    ASSERT_EQ(m_cache.Models().size(), size_t(index));
    for (int i = 0; i < index; ++i)
        m_cache.Remove(QStringLiteral("m%1").arg(i));
    EXPECT_TRUE(m_cache.Models().empty());
    for (const QString& victim : victims)
        EXPECT_TRUE(QFile::exists(victim)) << victim.toStdString();
    EXPECT_TRUE(QFile::exists(beside));
}

TEST_F(CloudModelCacheTest, CurrentUserOperationsUseTheSignedInUser)
{
    CloudModelCache& cache = CloudModelCache::Instance();
    EXPECT_EQ(&cache, &CloudModelCache::Instance());
    cache.Add(Record("m1", "", "ann"));
    cache.SaveForCurrentUser();
    cache.Remove("m1");
    cache.LoadForCurrentUser();
    EXPECT_EQ(Ids(cache), QStringList({"m1"}));
    RegService::Instance().SetCurrentUser(MakeUser("u-2", "", ""));
    cache.LoadForCurrentUser();
    EXPECT_TRUE(cache.Models().empty());
}

TEST_F(CloudModelCacheTest, ConcurrentAddSaveAndLoadStayConsistent)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([this, t] {
            for (int i = 0; i < 50; ++i) {
                m_cache.Add(Record(QStringLiteral("m%1-%2").arg(t).arg(i), "/p.png", "u-1"));
                m_cache.SetPreview(QStringLiteral("m%1-%2").arg(t).arg(i), "/q.png");
                if (i % 5 == 0)
                    m_cache.Save(m_user);
                if (i % 7 == 0)
                    m_cache.Load(m_user);
                m_cache.GetPreview(QStringLiteral("m0-0"));
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // Whatever order the threads took, the file is whole and its own.
    m_cache.Save(m_user);
    CloudModelCache loaded;
    loaded.Load(m_user);
    EXPECT_EQ(Ids(loaded), Ids(m_cache));
    EXPECT_TRUE(TakeLogLines().isEmpty());
}

} // namespace
