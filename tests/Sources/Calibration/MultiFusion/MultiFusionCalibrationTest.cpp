#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

MultiFusionCalibration Sample()
{
    MultiFusionCalibration store;
    CalibrationPair ab{"A", "B", {}};
    for (int i = 0; i < 16; ++i)
        ab.Transform[static_cast<size_t>(i)] = 0.5f * static_cast<float>(i) - 1.0f / 3.0f;
    store.AddPair(ab);
    store.AddPair({"A", "C", {}});
    store.AddPair({"", "", {}});
    store.SetFullBodyData({"L", "M", "H"});
    CutData cut;
    cut.Serial = "B";
    cut.UseCutCylinder = 1;
    cut.NotUseCylinderCutPlane = 1;
    cut.CylPosY = -0.25f;
    cut.CylDirZ = 0.1f / 3.0f;
    cut.RadiusSq = 0.04f;
    cut.LengthSq = 0.36f;
    cut.UseAsVolumeBase = 1;
    store.AddCutData(cut);
    return store;
}

TEST(MultiFusionCalibration, LookUps)
{
    MultiFusionCalibration store = Sample();
    EXPECT_EQ(store.FindPairByTarget("C"), &store.Pairs()[1]);
    EXPECT_EQ(store.FindPairByBase("A"), &store.Pairs()[0]); // the first in file order
    EXPECT_EQ(store.FindPairByTarget(""), &store.Pairs()[2]); // empty matches empty
    EXPECT_EQ(store.FindPairByBase("Z"), nullptr);
    EXPECT_NE(store.FindBySerial("B"), nullptr);
    EXPECT_EQ(store.FindBySerial(""), nullptr);
    EXPECT_EQ(store.FindBySerial("A"), nullptr);
    const CalibrationPair fresh;
    EXPECT_EQ(fresh.Transform[0] + fresh.Transform[5] + fresh.Transform[10] + fresh.Transform[15], 4.0f);
}

TEST(MultiFusionCalibration, FullSaveReadsBackExactlyAndPairsOnlySaveDropsTheRest)
{
    QTemporaryDir dir;
    const QString full = dir.filePath("full.xml"), pairs = dir.filePath("pairs.xml");
    const MultiFusionCalibration saved = Sample();
    ASSERT_TRUE(saved.SaveFullBody(full));
    ASSERT_TRUE(saved.Save(pairs));

    MultiFusionCalibration loaded;
    ASSERT_TRUE(loaded.Load(full));
    ASSERT_EQ(loaded.Pairs().size(), 3u);
    EXPECT_EQ(loaded.Pairs()[0].Transform, saved.Pairs()[0].Transform);
    EXPECT_EQ(loaded.Pairs()[1].TargetDeviceSerial, "C");
    ASSERT_NE(loaded.GetFullBodyData(), nullptr);
    EXPECT_EQ(loaded.GetFullBodyData()->HighCameraSerial, "H");
    const CutData* cut = loaded.FindBySerial("B");
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->UseCutCylinder, 1);
    EXPECT_EQ(cut->UseAsVolumeBase, 1);
    EXPECT_EQ(cut->CylPosY, -0.25f);
    EXPECT_EQ(cut->CylDirZ, 0.1f / 3.0f);
    EXPECT_EQ(cut->RadiusSq, 0.04f);

    ASSERT_TRUE(loaded.Load(pairs));
    EXPECT_EQ(loaded.Pairs().size(), 3u);
    EXPECT_EQ(loaded.GetFullBodyData(), nullptr);
    EXPECT_TRUE(loaded.CutDataList().empty());
}

TEST(MultiFusionCalibration, BadFilesLeaveAnEmptyStore)
{
    QTemporaryDir dir;
    struct Case { const char* name; const char* text; };
    const Case cases[] = {
        {"truncated", "<MultiFusionCalibration><CalibrationPair BaseDeviceSerial=\"A\""},
        {"wrong root", "<Other/>"},
        {"short transform", "<MultiFusionCalibration><CalibrationPair><Transform>1 2 3</Transform>"
                            "</CalibrationPair></MultiFusionCalibration>"},
        {"nan transform", "<MultiFusionCalibration><CalibrationPair><Transform>nan 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1"
                          "</Transform></CalibrationPair></MultiFusionCalibration>"},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(c.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.text);
        file.close();
        MultiFusionCalibration store = Sample();
        EXPECT_FALSE(store.Load(path)) << c.name;
        EXPECT_TRUE(store.Pairs().empty()) << c.name;
        EXPECT_EQ(store.GetFullBodyData(), nullptr) << c.name;
    }
    MultiFusionCalibration store = Sample();
    EXPECT_FALSE(store.Load(dir.filePath("absent.xml")));
    EXPECT_TRUE(store.CutDataList().empty());
}

TEST(MultiFusionCalibration, FailedSaveKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("calib.xml");
    ASSERT_TRUE(Sample().SaveFullBody(path));
    QFile::Permissions perms = QFile(dir.path()).permissions();
    ASSERT_TRUE(QFile(dir.path()).setPermissions(QFile::ReadOwner | QFile::ExeOwner));
    MultiFusionCalibration empty;
    const bool saved = empty.Save(path);
    QFile(dir.path()).setPermissions(perms);
    if (saved)
        GTEST_SKIP() << "the folder stays writable (running as root)";
    MultiFusionCalibration loaded;
    ASSERT_TRUE(loaded.Load(path));
    EXPECT_EQ(loaded.Pairs().size(), 3u);
}

} // namespace
