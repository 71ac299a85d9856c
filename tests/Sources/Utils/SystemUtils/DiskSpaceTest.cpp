#include "Sources/Utils/SystemUtils/DiskSpaceProvider.h"
#include "Sources/Utils/SystemUtils/FileUtils.h"

#include "Sources/Utils/Translator/Translator.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/StubDiskSpace.h"
#include "tests/support/TempDir.h"
#include "tests/widgets/messagebox/MessageBoxTestSupport.h"

#include <QCoreApplication>
#include <QStorageInfo>

#include <gtest/gtest.h>

namespace {

using velmoratest::Answer;
using velmoratest::ScopedAnswerer;
using velmoratest::StubDiskSpace;

constexpr uint64_t MiB = 1024 * 1024;

class DiskSpaceTest : public ::testing::Test
{
protected:
    void TearDown() override { FileUtils::SetDiskSpaceProvider(nullptr); }

    std::shared_ptr<StubDiskSpace> Install(uint64_t bytes, const QString& volume = "DATA", bool available = true)
    {
        auto fake = std::make_shared<StubDiskSpace>(bytes, volume, available);
        FileUtils::SetDiskSpaceProvider(fake);
        return fake;
    }

    QString Folder() const { return QString::fromStdString(m_dir.Path()); }
    QString Missing() const { return QString::fromStdString(m_dir.File("missing")); }

    velmoratest::TempDir m_dir;
};

TEST_F(DiskSpaceTest, SystemFiguresComeFromTheVolume)
{
    const float free = FileUtils::FreeSpaceMb(Folder());
    EXPECT_GT(free, 0.0f);
    const float expected = static_cast<float>(QStorageInfo(Folder()).bytesAvailable()) / 1024.0f / 1024.0f;
    EXPECT_NEAR(free, expected, expected * 0.01f + 64.0f);
    EXPECT_EQ(FileUtils::FreeSpaceMb(Missing()), 0.0f);
}

TEST_F(DiskSpaceTest, FreeMegabytesKeepTheFraction)
{
    Install(10240 * MiB + MiB / 2);
    EXPECT_FLOAT_EQ(FileUtils::FreeSpaceMb(Folder()), 10240.5f);
    Install(5 * MiB, "DATA", false);
    EXPECT_EQ(FileUtils::FreeSpaceMb(Folder()), 0.0f) << "a failed query counts as no space";
}

TEST_F(DiskSpaceTest, HasFreeSpaceNeedsTheFolderAndTheSpace)
{
    ScopedAnswerer answerer(Answer::FirstButton);
    auto fake = Install(10240 * MiB);
    EXPECT_TRUE(FileUtils::HasFreeSpace(Folder(), 10240.0f));
    EXPECT_FALSE(FileUtils::HasFreeSpace(Folder(), 10240.5f));
    EXPECT_FALSE(FileUtils::HasFreeSpace(Missing(), 1.0f));
    EXPECT_TRUE(answerer->Seen().empty());
}

TEST_F(DiskSpaceTest, CheckDiskSpaceMessages)
{
    struct Case
    {
        const char* name;
        uint64_t freeBytes;
        QString volume;
        bool folderExists;
        float requiredMb;
        bool result;
        QString message; // empty: no box
    };
    const QString folder = Folder();
    const Case cases[] = {
        {"exactly enough", 10240 * MiB, "DATA", true, 10240.0f, true, QString()},
        {"short by a little", 10239 * MiB, "DATA", true, 10240.0f, false, FileUtils::NotEnoughSpaceText("DATA", 10240.0f)},
        {"1500 MB shows as 1 GB", 100 * MiB, "DATA", true, 1500.0f, false, FileUtils::NotEnoughSpaceText("DATA", 1500.0f)},
        {"unnamed volume shows the folder", 0, "", true, 10240.0f, false, FileUtils::NotEnoughSpaceText(folder, 10240.0f)},
        {"missing folder", 0, "DATA", false, 10240.0f, false, FileUtils::FolderNotAvailableText(Missing())},
    };
    for (const Case& c : cases) {
        ScopedAnswerer answerer(Answer::FirstButton);
        auto fake = Install(c.freeBytes, c.volume);
        EXPECT_EQ(FileUtils::CheckDiskSpace(c.folderExists ? folder : Missing(), c.requiredMb), c.result) << c.name;
        const auto seen = answerer->Seen();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(seen.empty()) << c.name;
        } else {
            ASSERT_EQ(seen.size(), 1u) << c.name;
            EXPECT_EQ(seen[0].text, c.message) << c.name;
        }
        if (!c.folderExists) {
            EXPECT_EQ(fake->queries.load(), 0) << "a missing folder never queries the volume";
        }
    }
}

TEST_F(DiskSpaceTest, MessageTextsInRussian)
{
    ASSERT_TRUE(Translator::Instance()->SetLanguage("ru"));
    EXPECT_EQ(FileUtils::NotEnoughSpaceText("DATA", 10240.0f),
              QString::fromUtf8("На диске DATA недостаточно места. Требуется не менее 10 ГБ свободного места."));
    EXPECT_EQ(FileUtils::NotEnoughSpaceText("DATA", 1500.0f),
              QString::fromUtf8("На диске DATA недостаточно места. Требуется не менее 1 ГБ свободного места."));
    EXPECT_EQ(FileUtils::FolderNotAvailableText("/mnt/x"), QString::fromUtf8("Папка /mnt/x недоступна."));
}

TEST_F(DiskSpaceTest, WorkerCallIsShownOnTheGuiThread)
{
    ScopedAnswerer answerer(Answer::FirstButton);
    Install(0);
    bool result = true;
    ASSERT_TRUE(velmoratest::RunOnWorker([&] { result = FileUtils::CheckDiskSpace(Folder(), 10.0f); }));
    EXPECT_FALSE(result);
    const auto seen = answerer->Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].thread, qApp->thread());
}

} // namespace
