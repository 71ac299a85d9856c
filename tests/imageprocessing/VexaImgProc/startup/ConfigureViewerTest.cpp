/*
 * Writes a small profile file, passes its path through ConfigureViewer and checks that both the
 * engine's profile store and the current viewer options hold it.
 */
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "imageprocessing/VexaImgProc/startup/EngineStartup.h"

#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace VexaImgProc;

TEST(ConfigureViewer, HandsTheProfileFileToTheProfileStore)
{
    velmoratest::TempDir dir;
    const QString path = QString::fromStdString(dir.File("profile.json"));
    {
        // The scope closes the file, so its text is flushed to disk before the store reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"Warm": {"whitebalance": 0.25}})");
    }
    ImgProcLib engine;
    ViewerOptions options;
    options.profileFile = path;
    ConfigureViewer(engine, options);
    FilterProfileStore& store = engine.Caches().ProfileStore();
    EXPECT_EQ(store.FilePath(), path);
    EXPECT_EQ(store.GetProfileNames(), QStringList{"Warm"});
    EXPECT_EQ(CurrentViewerOptions().profileFile, path);
}
