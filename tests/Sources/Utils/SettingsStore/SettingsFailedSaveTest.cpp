// A save the disc refuses half way (full, or over the file-size limit) must
// report failure and keep the old settings file byte for byte, through every
// form the store writes.
#include "Sources/Utils/SettingsStore/SettingsStore.h"

#include "tests/Sources/Utils/SettingsStore/SettingsFixtures.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace {

using velmoratest::FileBytes;
using velmoratest::FileSizeLimit;
using velmoratest::SettingsFixture;
using velmoratest::TempDir;
using velmoratest::WriteFileBytes;

using Save = std::function<bool(const SettingsStore&, const QString&)>;

struct SaveForm
{
    const char* name;
    Save save;
};

const QString kSection = QStringLiteral("VexaIntelSettings");

TEST(SettingsFailedSave, ARefusedWriteKeepsTheOldFileAndFails)
{
    SettingsStore store;
    ASSERT_TRUE(store.LoadXml(SettingsFixture("intel_and_general.xml")));
    const SaveForm forms[] = {
        {"xml", [](const SettingsStore& s, const QString& path) { return s.SaveXml(path); }},
        {"binary", [](const SettingsStore& s, const QString& path) { return s.SaveBinary(path); }},
        {"owner-only xml section",
         [](const SettingsStore& s, const QString& path) {
             return s.SaveSectionXml(s.FindNode(kSection), path, SettingsFileAccess::OwnerOnly);
         }},
        {"binary section",
         [](const SettingsStore& s, const QString& path) { return s.SaveSectionBinary(s.FindNode(kSection), path); }},
    };
    for (const SaveForm& form : forms) {
        SCOPED_TRACE(form.name);
        TempDir dir;
        const QString reference = QString::fromStdString(dir.File("reference"));
        ASSERT_TRUE(form.save(store, reference));
        const qint64 newSize = FileBytes(reference).size();
        ASSERT_TRUE(QFile::remove(reference));

        const QString path = QString::fromStdString(dir.File("globalsettings"));
        const QByteArray old = "the settings as they were";
        ASSERT_TRUE(WriteFileBytes(path, old));
        bool saved = true;
        {
            const FileSizeLimit limit(static_cast<rlim_t>(newSize / 2));
            ASSERT_TRUE(limit.Active());
            saved = form.save(store, path);
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(FileBytes(path), old);
        const QDir folder(QString::fromStdString(dir.Path()));
        EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{QStringLiteral("globalsettings")}); // no cut-short temporary left
    }
}

} // namespace
