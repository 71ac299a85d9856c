#include "screens/batch/list/BatchItems.h"

#include "Sources/Utils/FileLocks/VexaFileLocker.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(BatchItemsTest, RecordsOfEachKind)
{
    velmoratest::TempDir dir;
    const QString video = QString::fromStdString(dir.File("shoe 01.final.mp4"));
    QFile file(video);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    const auto fromVideo = batchitems::MakeVideoRecord(video);
    EXPECT_EQ(fromVideo->path, video);
    EXPECT_EQ(fromVideo->name, QStringLiteral("shoe 01.final"));
    EXPECT_EQ(fromVideo->sku, QStringLiteral("shoe 01.final"));
    EXPECT_TRUE(fromVideo->time.isValid());
    EXPECT_EQ(fromVideo->status, int32_t(BatchItemStatus::Error));
    EXPECT_EQ(fromVideo->importFailType, ImportFailType::None);
    EXPECT_FALSE(fromVideo->isMotion);

    struct Case
    {
        const char* folder;
        const char* path;
        const char* title;
        const char* sku;
    };
    const QDateTime shot(QDate(2024, 3, 1), QTime(10, 0));
    for (const Case& row : {Case{"C:\\Shots\\Chair", "C:/Shots/Chair", "Chair", "Chair"},
                            Case{"/photos/a#b", "/photos/a#b", "a#b", ""}}) {
        const auto record = batchitems::MakePhotoFolderRecord(QString::fromUtf8(row.folder), shot);
        EXPECT_EQ(record->path, QString::fromUtf8(row.path)) << row.folder;
        EXPECT_EQ(record->name, QString::fromUtf8(row.title)) << row.folder;
        EXPECT_EQ(record->sku, QString::fromUtf8(row.sku)) << row.folder;
        EXPECT_EQ(record->time, shot);
    }
}

TEST(BatchItemsTest, SessionRecordCopiesTheBrowserEntryWithItsOwnUuid)
{
    CloudItemData browser(QStringLiteral("/p/a.png"), QStringLiteral("/s/a.vxm"), QStringLiteral("Lamp"),
                          QStringLiteral("L-1"), true, true, true);
    browser.isMotion = true;
    browser.previewWanted = false;
    browser.time = QDateTime(QDate(2023, 5, 6), QTime(7, 8));
    const auto first = batchitems::MakeSessionRecord(browser);
    const auto second = batchitems::MakeSessionRecord(browser);
    EXPECT_NE(first->uuid, second->uuid);
    EXPECT_NE(first->uuid, browser.uuid);
    for (const auto& record : {first, second}) {
        EXPECT_EQ(record->name, browser.name);
        EXPECT_EQ(record->sku, browser.sku);
        EXPECT_EQ(record->path, browser.path);
        EXPECT_EQ(record->preview, browser.preview);
        EXPECT_EQ(record->time, browser.time);
        EXPECT_FALSE(record->previewWanted);
        // Only the ItemData part comes along.
        EXPECT_FALSE(record->isMotion);
        EXPECT_FALSE(record->isPrivate);
        EXPECT_FALSE(record->isUnlisted);
        EXPECT_FALSE(record->hasAR);
        EXPECT_EQ(record->status, int32_t(BatchItemStatus::Error));
        EXPECT_FALSE(record->sessionLock);
    }
}

TEST(BatchItemsTest, StatusGivesTheSessionLockBackFirst)
{
    velmoratest::TempDir dir;
    const QString session = QString::fromStdString(dir.File("a.vxm"));
    auto& locker = lockfile::VexaFileLocker::Instance();
    StatusedItemData item;
    item.sessionLock = locker.Lock(session).lock;
    ASSERT_TRUE(item.sessionLock);
    ASSERT_FALSE(locker.Lock(session).lock) << "the lock is held";

    batchitems::SetItemStatus(item, BatchItemStatus::Failed, QStringLiteral("gone"));
    EXPECT_FALSE(item.sessionLock);
    EXPECT_EQ(item.status, int32_t(BatchItemStatus::Failed));
    EXPECT_EQ(item.statusInfo, QStringLiteral("gone"));
    // Another holder takes the file now; a second status leaves it alone.
    auto other = locker.Lock(session).lock;
    ASSERT_TRUE(other);
    batchitems::SetItemStatus(item, BatchItemStatus::Uploaded, QStringLiteral("link"));
    EXPECT_TRUE(other->IsLocked());
    EXPECT_EQ(item.status, int32_t(BatchItemStatus::Uploaded));
    EXPECT_EQ(item.statusInfo, QStringLiteral("link"));
    locker.Release(other);
}

SpItemData Ext(BatchItemStatus status, ImportFailType fail)
{
    auto record = std::make_shared<StatusedItemDataExt>();
    record->status = int32_t(status);
    record->importFailType = fail;
    return record;
}

TEST(BatchItemsTest, EndOfRunFilters)
{
    const BatchItems items{Ext(BatchItemStatus::Uploaded, ImportFailType::None),
                           nullptr,
                           Ext(BatchItemStatus::Warning, ImportFailType::NotEnoughDiscSpace),
                           Ext(BatchItemStatus::Failed, ImportFailType::ImportFailed),
                           Ext(BatchItemStatus::Canceled, ImportFailType::NotEnoughDiscSpace),
                           std::make_shared<StatusedItemData>()};
    EXPECT_EQ(batchitems::RemoveFinishedItems(items), (BatchItems{items[1], items[3], items[4], items[5]}));
    EXPECT_EQ(batchitems::KeepItemsForRetry(items), (BatchItems{items[1], items[2], items[4]}));
    EXPECT_TRUE(batchitems::KeepItemsForRetry({items[0], items[3]}).empty());
}

TEST(BatchItemsTest, StatusNames)
{
    EXPECT_EQ(batchitems::StatusName(0), QStringLiteral("#Error"));
    EXPECT_EQ(batchitems::StatusName(7), QStringLiteral("Preset has been applied"));
    EXPECT_EQ(batchitems::StatusName(8), QStringLiteral("Unknown status"));
    EXPECT_EQ(batchitems::StatusName(-1), QStringLiteral("Unknown status"));
}

} // namespace
