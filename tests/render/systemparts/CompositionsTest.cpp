/*
 * Checks how ScreenshotComposer::Load turns settings into composition objects, without rendering,
 * so the composer gets a null mesh mode. The settings are the built-in defaults, alone or with an
 * override file written to a temporary folder. Each test fills a store, loads the composer from it
 * and reads names, backgrounds and parts back; the store has to be filled before Load.
 */
#include "render/systemparts/ScreenshotComposer.h"

#include "Sources/Utils/DefaultSettings/BuiltInDefaults.h"
#include "Sources/Utils/SettingsStore/SettingsStore.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// The built-in defaults with a "VexaScreenshot.xml" override file.
bool LoadWithOverride(SettingsStore& store, const velmoratest::TempDir& folder, const QByteArray& compositions)
{
    QFile file(QString::fromStdString(folder.File("VexaScreenshot.xml")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("<VexaScreenshot>" + compositions + "</VexaScreenshot>");
    // Closed before loading, so that buffered bytes are on disk when the loader opens the file by
    // its path.
    file.close();
    return LoadBuiltInDefaults(store, QString::fromStdString(folder.Path()));
}

TEST(Compositions, TheBuiltInCompositionsAreReadInOrder)
{
    SettingsStore store;
    // A folder that does not exist has no override files to offer, so the built-in values are what
    // gets read.
    ASSERT_TRUE(LoadBuiltInDefaults(store, QStringLiteral("/no/such/folder")));
    ScreenshotComposer composer(&store, nullptr);
    composer.Load();
    ASSERT_EQ(composer.GetCompositionCount(), 2);
    EXPECT_EQ(composer.GetComposition(0)->GetName(), QStringLiteral("MultiFullBodyScan"));
    // Valid indexes run from 0 to count - 1; one below and one past the end both give null.
    EXPECT_FALSE(composer.GetComposition(-1));
    EXPECT_FALSE(composer.GetComposition(2));
    const ScreenshotComposition* sharing = composer.Find(QStringLiteral("Sharing"));
    ASSERT_TRUE(sharing);
    EXPECT_EQ(sharing->GetBackground(), QStringLiteral("/Resources/Textures/design_sharing_models_white.jpg"));
    ASSERT_EQ(sharing->GetParts().size(), 2u);
    const ScreenshotPart& right = *sharing->GetParts()[0];
    EXPECT_TRUE(right.solid && right.wireframe && right.lighted && !right.textured);
    EXPECT_EQ(QRect(right.regionX, right.regionY, right.regionWidth, right.regionHeight), QRect(1090, 50, 840, 800));
    EXPECT_EQ(QSize(right.resolutionX, right.resolutionY), QSize(2048, 2048));
    const ScreenshotPart& left = *sharing->GetParts()[1];
    EXPECT_TRUE(left.solid && left.textured && !left.wireframe && !left.lighted);
    EXPECT_EQ(left.regionX, 100);
    EXPECT_FALSE(composer.Find(QStringLiteral("sharing"))) << "names match exactly";
}

TEST(Compositions, PartNodesAreTakenByIndexBelowTheCount)
{
    velmoratest::TempDir folder;
    SettingsStore store;
    // Few announces 3 parts, so only indexes 0 to 2 qualify: "01" does not stand in for part 1,
    // "Other" is no part, and 3 is out of range. Many stores a single part under a count of a
    // billion, which a loop over every index would reach only after a billion lookups.
    ASSERT_TRUE(LoadWithOverride(store, folder,
                                 "<Few string=\"/a.png\"><PartCount int=\"3\"/><Parts>"
                                 "<ScreenShotPart2><ResX int=\"22\"/></ScreenShotPart2>"
                                 "<ScreenShotPart01><ResX int=\"99\"/></ScreenShotPart01>"
                                 "<Other><ResX int=\"98\"/></Other>"
                                 "<ScreenShotPart3><ResX int=\"33\"/></ScreenShotPart3>"
                                 "<ScreenShotPart0><ResX int=\"11\"/><Lighted bool=\"true\"/></ScreenShotPart0>"
                                 "</Parts></Few>"
                                 "<Many><PartCount int=\"1000000000\"/><Parts>"
                                 "<ScreenShotPart999999999><ResY int=\"7\"/></ScreenShotPart999999999>"
                                 "</Parts></Many>"
                                 "<Twice string=\"/first.png\"><PartCount int=\"0\"/></Twice>"
                                 "<Twice string=\"/second.png\"/>"));
    ScreenshotComposer composer(&store, nullptr);
    composer.Load();
    const ScreenshotComposition* few = composer.Find(QStringLiteral("Few"));
    ASSERT_TRUE(few);
    ASSERT_EQ(few->GetParts().size(), 2u) << "part 1 is missing, 3 is past the count";
    EXPECT_EQ(few->GetParts()[0]->resolutionX, 11);
    EXPECT_TRUE(few->GetParts()[0]->lighted);
    // Part 2 sits at position 1: the list closes up over the missing part, so a position is not
    // the part's number. The order is by index, although the file has part 2 before part 0.
    EXPECT_EQ(few->GetParts()[1]->resolutionX, 22);
    // Missing keys read as the store's empty values.
    EXPECT_FALSE(few->GetParts()[1]->lighted);
    EXPECT_EQ(few->GetParts()[1]->regionWidth, 0);

    const ScreenshotComposition* many = composer.Find(QStringLiteral("Many"));
    ASSERT_TRUE(many);
    ASSERT_EQ(many->GetParts().size(), 1u);
    EXPECT_EQ(many->GetParts()[0]->resolutionY, 7);

    // The store keeps one node per name: the second element updates the
    // first, so one composition answers to the name.
    int twice = 0;
    // Find would be content with two entries of the same name, so matches are counted over the
    // whole list, each adding 1.
    for (int i = 0; i < composer.GetCompositionCount(); ++i)
        twice += composer.GetComposition(i)->GetName() == QStringLiteral("Twice");
    EXPECT_EQ(twice, 1);
    EXPECT_TRUE(composer.Find(QStringLiteral("Twice")));
}

} // namespace
