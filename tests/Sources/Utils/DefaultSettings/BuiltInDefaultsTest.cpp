/*
 * Checks that the settings embedded in the program match their XML source and that loading them
 * fills a store. The first test compares binary encodings, so a difference in content or order
 * shows up as different bytes. The second adds a section file from a temporary folder and reads
 * single nodes back by path.
 */
#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/SettingsStore/SettingsStore.h"

#include "tests/support/TempDir.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using velmoratest::TempDir;

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty array as an empty file, so the caller must
    // check for empty before comparing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The build regenerates the resource from the readable source; what is
// embedded must be exactly that source in the binary form.
TEST(BuiltInDefaults, EmbeddedResourceIsTheXmlSource)
{
    // Comes first because a resource can be opened by its path only once it is registered.
    RegisterBuiltInDefaults();
    const QByteArray embedded = ReadAll(QString::fromLatin1(SettingsStore::kDefaultsResource));
    ASSERT_FALSE(embedded.isEmpty());

    SettingsStore fromSource;
    ASSERT_TRUE(fromSource.LoadXml(QStringLiteral(VELMORA_SETTINGS_SOURCE)));
    EXPECT_EQ(embedded, fromSource.EncodeBinary());

    SettingsStore decoded;
    ASSERT_TRUE(decoded.DecodeBinary(embedded));
    // Decoding and encoding again must give the same bytes, so the binary form loses nothing on
    // the way.
    EXPECT_EQ(decoded.EncodeBinary(), embedded);
    QStringList sections;
    for (size_t i = 0; i < decoded.SectionCount(); ++i)
        sections << decoded.SectionAt(i).Name();
    // The list comparison checks the order of the sections as well as their names.
    EXPECT_EQ(sections, QStringList({"VexaIntelSettings", "VexaNetwork", "VexaOpenniSettings", "VexaPresets",
                                     "VexaScreenshot", "VexaSettings"}));
}

TEST(BuiltInDefaults, LoadReadsTheResourceThenTheSectionFiles)
{
    TempDir dir;
    QFile section(QString::fromStdString(dir.File("VexaNetwork.xml")));
    ASSERT_TRUE(section.open(QIODevice::WriteOnly));
    section.write("<VexaNetwork><Port int=\"2424\"/></VexaNetwork>");
    section.close();

    SettingsStore store;
    ASSERT_TRUE(LoadBuiltInDefaults(store, QString::fromStdString(dir.Path())));
    // The section file names a section the resource already has, so the count stays at six and
    // does not become seven.
    EXPECT_EQ(store.SectionCount(), 6u);
    EXPECT_EQ(store.FindNode("VexaNetwork/Port").GetInt(), 2424);
    EXPECT_EQ(store.FindNode("VexaIntelSettings/SR300").GetBase(), QStringLiteral("VexaIntelSettings/F200"));
    EXPECT_EQ(store.FindNode("VexaIntelSettings/SR300").Child("ColorWidth").GetInt(), 1920);
    EXPECT_EQ(store.FindNode("VexaPresets/Turntable/Bag/R200").Child("VoxelsPerMeter").GetInt(), 1024);

    // The process-wide store reads the same resource.
    ASSERT_TRUE(LoadBuiltInDefaults());
    EXPECT_EQ(SettingsStore::Instance()->FindNode("VexaSettings/General/MaxAtlasSize").GetInt(), 2048);
}

} // namespace
