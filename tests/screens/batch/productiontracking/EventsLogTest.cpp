/*
 * Writes entries through the events logger into temporary folders and reads the day's file back.
 * The tests take the clock times off before comparing, so the rest of each line can be matched
 * exactly. They cover the text of each kind of entry, a folder that disappears between entries,
 * two threads sharing one logger, and a folder that cannot be made. The last test also changes the
 * cache directory in the shared user settings and has to put it back.
 */
#include "screens/batch/productiontracking/EventsLogger.h"

#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/UserSettings/UserSettings.h"
#include "tests/screens/batch/productiontracking/TrackingTestSupport.h"
#include "tests/support/TempDir.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <thread>

using productiontracking::Logger;
using trackingtest::ReadEventsLog;
using trackingtest::StripTimes;

namespace {

// Only builds the path. The folder itself is left for the logger to make, including the missing
// parent in deep/EventsLog.
QString Folder(const velmoratest::TempDir& dir, const char* name)
{
    return QString::fromStdString(dir.File(name));
}

// A product's entries, byte for byte once the times are taken off; the day
// file is named after today (or tomorrow, when midnight passed meanwhile).
TEST(EventsLog, EntriesOfOneProductReadByteForByte)
{
    const velmoratest::TempDir dir;
    const QString folder = Folder(dir, "deep/EventsLog");
    // Taken before the first entry, and once more after the last, so that either day's file name
    // is accepted.
    const QDate before = QDate::currentDate();
    Logger log(folder);
    log.StartRecording(QStringLiteral("A-1"));
    log.ImportVideo(QStringLiteral("A-1"), QStringLiteral("/videos/turn 1.mp4"));
    log.SaveTo(QStringLiteral("A-1"), QStringLiteral("/vxm/my chair.vxm"));
    log.Finished(QStringLiteral("A-1"), true);
    // An empty SKU is still logged: the line keeps its label, with nothing between it and the tab.
    log.StartRecording(QString());
    log.Finished(QString(), false);

    const QStringList files = QDir(folder).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    const QDate after = QDate::currentDate();
    EXPECT_TRUE(files[0] == before.toString(QStringLiteral("yyyy_MM_dd")) + QStringLiteral(".txt")
                || files[0] == after.toString(QStringLiteral("yyyy_MM_dd")) + QStringLiteral(".txt"))
        << files[0].toStdString();

    QString text;
    ASSERT_TRUE(StripTimes(ReadEventsLog(folder), &text));
    // Both closing entries end in a space and are followed by an empty line, which separates one
    // product's block from the next.
    EXPECT_EQ(text.toStdString(), "sku: A-1\tstart recording\n"
                                  "sku: A-1\timport video /videos/turn 1.mp4\n"
                                  "sku: A-1\tsave to /vxm/my chair.vxm\n"
                                  "sku: A-1\tfinished \n"
                                  "\n"
                                  "sku: \tstart recording\n"
                                  "sku: \tfinished without saving \n"
                                  "\n");
}

// Non-ASCII SKUs and paths are written as UTF-8; a removed folder is made
// again for the next entry.
TEST(EventsLog, WritesUtf8AndMakesARemovedFolderAgain)
{
    const velmoratest::TempDir dir;
    const QString folder = Folder(dir, "EventsLog");
    Logger log(folder);
    log.SaveTo(QString::fromUtf8("стул"), QString::fromUtf8("/данные/стул.vxm"));
    // The logger is still alive here, so its next entry has to make the folder anew. The first
    // entry goes with the folder, which is why only the line for B is expected below.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    log.StartRecording(QStringLiteral("B"));
    QString text;
    ASSERT_TRUE(StripTimes(ReadEventsLog(folder), &text));
    EXPECT_EQ(text, QStringLiteral("sku: B\tstart recording\n"));
}

TEST(EventsLog, TwoThreadsWriteWholeLines)
{
    const velmoratest::TempDir dir;
    const QString folder = Folder(dir, "EventsLog");
    Logger log(folder);
    // Both threads use the one logger without a lock of their own, so keeping the lines whole is
    // up to the logger.
    const auto writer = [&log](const QString& sku) {
        for (int i = 0; i < 1000; ++i)
            log.SaveTo(sku, QStringLiteral("/vxm/%1 with a longer path to widen the window.vxm").arg(i));
    };
    std::thread first(writer, QStringLiteral("FIRST"));
    std::thread second(writer, QStringLiteral("SECOND"));
    first.join();
    second.join();

    // The line count shows that no entry was lost or split by a stray line feed: two writers with
    // 1000 entries each give 2000.
    const QStringList lines = ReadEventsLog(folder).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2000);
    // Anchored at both ends, so a line with a piece of another one mixed in does not match even
    // when the total is right.
    const QRegularExpression whole(QStringLiteral(
        "^\\d\\d:\\d\\d:\\d\\d\\tsku: (FIRST|SECOND)\\tsave to /vxm/\\d+ with a longer path to widen the window\\.vxm$"));
    int firstCount = 0;
    for (const QString& line : lines) {
        const auto match = whole.match(line);
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        // The comparison adds 1 or 0. With 2000 matching lines, 1000 for the first thread leaves
        // 1000 for the second.
        firstCount += match.captured(1) == QStringLiteral("FIRST");
    }
    EXPECT_EQ(firstCount, 1000);
}

// A folder below a file can be made neither by the factory nor by an entry:
// no logger, no file, nothing said.
TEST(EventsLog, AnUncreatableFolderGivesNoLoggerAndNoFile)
{
    const velmoratest::TempDir dir;
    // A plain file stands where a parent folder would be needed, so making a folder below it fails
    // whatever the user's rights are.
    const QString blocker = Folder(dir, "plain-file");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    Logger log(blocker + QStringLiteral("/EventsLog"));
    log.StartRecording(QStringLiteral("X"));
    EXPECT_FALSE(QFileInfo::exists(blocker + QStringLiteral("/EventsLog")));

    ASSERT_TRUE(QDir().mkpath(DataPaths::DataRoot()));
    UserSettings* settings = UserSettings::Instance();
    // The settings object is shared by the process, so the old value is kept and restored before
    // the factory is expected to succeed.
    const QString kept = settings->GetString(QStringLiteral("ImgProcCacheDir"), QString());
    ASSERT_TRUE(settings->SetValue(QStringLiteral("ImgProcCacheDir"), blocker + QStringLiteral("/cache")));
    // This check does not end the test when it fails, so the restoring line below still runs.
    EXPECT_FALSE(productiontracking::CreateEventsLogger());
    ASSERT_TRUE(settings->SetValue(QStringLiteral("ImgProcCacheDir"), kept));

    const auto made = productiontracking::CreateEventsLogger();
    ASSERT_TRUE(made);
    EXPECT_EQ(static_cast<Logger*>(made.get())->Folder(), DataPaths::CacheDir() + QStringLiteral("/EventsLog"));
    EXPECT_TRUE(QFileInfo(DataPaths::CacheDir() + QStringLiteral("/EventsLog")).isDir());
}

} // namespace
