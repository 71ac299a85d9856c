/*
 * Builds small stores, saves and loads them through real XML files in a temporary folder, and
 * checks what comes back. Sample() supplies the shared content, WriteText() puts hand-written XML
 * in place, and Entries() shows which files a save leaves behind. Written files are checked twice:
 * as text against an expected outline, then by loading them into a second store. The remaining
 * tests pin the lookup rules, the updating of cut records, and the state after a failed load or
 * save. Each test has its own store and folder, so their order does not matter.
 */
#include "Sources/Calibration/MultiFusion/MultiFusionCalibration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include "tests/support/FileSizeLimit.h"
#include "tests/support/calibration_xml/XmlFileCheck.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Hidden entries are listed too, so a leftover file whose name starts with a dot would show.
// Sorting by name makes two listings comparable with ==.
QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// Two pairs share the base "A", a third has empty serials, and one cut record belongs to "B". The
// lookup and outline checks depend on this content and on the order of the pairs.
MultiFusionCalibration Sample()
{
    MultiFusionCalibration store;
    CalibrationPair ab{"A", "B", {}};
    // The values are i / 2 - 1/3, so m0 is about -0.333 and m5 about 2.167. They have no short
    // decimal form, so a file written with too few digits would not give them back exactly.
    for (int i = 0; i < 16; ++i)
        ab.Transform[static_cast<size_t>(i)] = 0.5f * static_cast<float>(i) - 1.0f / 3.0f;
    store.AddPair(ab);
    // The empty braces make the transform all zeros; they do not give the diagonal of ones that a
    // default-constructed pair has.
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
    // Addresses are compared, so a lookup has to return the stored element itself and not a copy.
    EXPECT_EQ(store.FindPairByTarget("C"), &store.Pairs()[1]);
    EXPECT_EQ(store.FindPairByBase("A"), &store.Pairs()[0]); // the first in file order
    EXPECT_EQ(store.FindPairByTarget(""), &store.Pairs()[2]); // empty matches empty
    EXPECT_EQ(store.FindPairByBase("Z"), nullptr);
    EXPECT_NE(store.FindBySerial("B"), nullptr);
    // Cut records differ from pairs here: an empty serial finds nothing.
    EXPECT_EQ(store.FindBySerial(""), nullptr);
    EXPECT_EQ(store.FindBySerial("A"), nullptr);
    const CalibrationPair fresh;
    // Indices 0, 5, 10 and 15 are the diagonal of a 4 x 4 matrix, whose sum is 4 for an identity.
    EXPECT_EQ(fresh.Transform[0] + fresh.Transform[5] + fresh.Transform[10] + fresh.Transform[15], 4.0f);
}

// A failed ASSERT leaves only this helper, and the calling test runs on. The file is closed when
// the function returns, so the text is on disk before a Load; writing to the same path again
// replaces the old content.
void WriteText(const QString& path, const char* text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(MultiFusionCalibration, SavesInTheValueElementLayoutAndReadsTransformsBackExactly)
{
    QTemporaryDir dir;
    const QString full = dir.filePath("full.xml"), plain = dir.filePath("plain.xml");
    const MultiFusionCalibration saved = Sample();
    ASSERT_TRUE(saved.SaveFullBody(full));
    ASSERT_TRUE(saved.Save(plain));
    EXPECT_EQ(velmoratest::XmlLintProblem(full.toStdString()), "");

    // One entry per element in file order, as a path with "=value" where the element carries one.
    // The full-body record comes first, then the pairs, then the cuts.
    std::vector<std::string> outline = {"MultiFusionCalib", "MultiFusionCalib/FullBodyData",
                                        "MultiFusionCalib/FullBodyData/LowCameraSerial=L",
                                        "MultiFusionCalib/FullBodyData/MiddleCameraSerial=M",
                                        "MultiFusionCalib/FullBodyData/HighCameraSerial=H"};
    for (const CalibrationPair& pair : saved.Pairs()) {
        outline.push_back("MultiFusionCalib/CalibrationData");
        outline.push_back("MultiFusionCalib/CalibrationData/BaseDeviceSerial=" + pair.BaseDeviceSerial);
        outline.push_back("MultiFusionCalib/CalibrationData/TargetDeviceSerial=" + pair.TargetDeviceSerial);
        outline.push_back("MultiFusionCalib/CalibrationData/Transform");
        for (int k = 0; k < 16; ++k) {
            char text[40];
            // Seventeen digits are more than a float needs to be read back exactly: m0 appears as
            // -0.3333333432674408.
            std::snprintf(text, sizeof text, "%.17g", static_cast<double>(pair.Transform[static_cast<size_t>(k)]));
            outline.push_back("MultiFusionCalib/CalibrationData/Transform/m" + std::to_string(k) + "=" + text);
        }
    }
    // Cut values carry only eight significant digits, so 0.36f appears as 0.36000001. LengthSq
    // stands before RadiusSq whatever order the fields were set in.
    const char* cutValues[] = {"Serial=B",        "UseCutCylinder=1",  "NotUseCylinderCutPlane=1", "CylPosX=0",
                               "CylPosY=-0.25",   "CylPosZ=0",         "CylDirX=0",                "CylDirY=0",
                               "CylDirZ=0.033333335", "CylDirNX=0",    "CylDirNY=0",               "CylDirNZ=0",
                               "LengthSq=0.36000001", "RadiusSq=0.039999999", "UseAsVolumeBase=1"};
    outline.push_back("MultiFusionCalib/CutData");
    for (const char* value : cutValues)
        outline.push_back(std::string("MultiFusionCalib/CutData/") + value);
    EXPECT_EQ(velmoratest::XmlOutlineProblem(full.toStdString(), outline), "");
    // Save writes the same without the full-body record.
    outline.erase(outline.begin() + 1, outline.begin() + 5);
    EXPECT_EQ(velmoratest::XmlOutlineProblem(plain.toStdString(), outline), "");

    MultiFusionCalibration loaded;
    ASSERT_TRUE(loaded.Load(full));
    ASSERT_EQ(loaded.Pairs().size(), 3u);
    // Compared without a tolerance, unlike the cut values below.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(loaded.Pairs()[i].Transform, saved.Pairs()[i].Transform) << i;
    ASSERT_NE(loaded.GetFullBodyData(), nullptr);
    EXPECT_EQ(loaded.GetFullBodyData()->HighCameraSerial, "H");
    const CutData* cut = loaded.FindBySerial("B");
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->UseAsVolumeBase, 1);
    EXPECT_EQ(cut->CylPosY, -0.25f);
    EXPECT_NEAR(cut->CylDirZ, 0.1f / 3.0f, 1e-8f); // "%.8g" may lose the last bit
    EXPECT_NEAR(cut->RadiusSq, 0.04f, 1e-8f);

    // A file without a full-body record keeps the one the store has.
    ASSERT_TRUE(loaded.Load(plain));
    ASSERT_NE(loaded.GetFullBodyData(), nullptr);
    EXPECT_EQ(loaded.GetFullBodyData()->LowCameraSerial, "L");
    // The kept record is written out again, so loading a file without one does not remove it from
    // later full-body saves.
    ASSERT_TRUE(loaded.SaveFullBody(plain));
    EXPECT_NE(velmoratest::ReadWholeFile(plain.toStdString()).find("FullBodyData"), std::string::npos);

    MultiFusionCalibration empty;
    ASSERT_TRUE(empty.Save(plain));
    EXPECT_EQ(velmoratest::XmlOutlineProblem(plain.toStdString(), {"MultiFusionCalib"}), "");
}

TEST(MultiFusionCalibration, ReadsPartialAndRepeatedElementsByTheirRules)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("in.xml");
    // m12 sets index 12. m3 has no value, m16 lies past the last index and m01 is no valid name,
    // so none of these three changes the matrix.
    WriteText(path, "<MultiFusionCalib>"
                    "<CalibrationData><TargetDeviceSerial value=\"T\"/>"
                    "<Transform><m12 value=\"0.5\"/><m3/><m16 value=\"9\"/><m01 value=\"9\"/></Transform>"
                    "</CalibrationData>"
                    "<CalibrationData><BaseDeviceSerial value=\"A\"/><TargetDeviceSerial value=\"T\"/></CalibrationData>"
                    "<Interruption/>"
                    "<CalibrationData><TargetDeviceSerial value=\"late\"/></CalibrationData>"
                    "<CutData><Serial value=\"S\"/><RadiusSq value=\"1\"/></CutData>"
                    "<CutData><Serial value=\"S\"/><RadiusSq value=\"2\"/><UseCutCylinder value=\"x\"/></CutData>"
                    "<CutData><LengthSq value=\"3\"/></CutData>"
                    "</MultiFusionCalib>");
    MultiFusionCalibration store;
    ASSERT_TRUE(store.Load(path));
    ASSERT_EQ(store.Pairs().size(), 2u); // the interrupted run stops before "late"
    const std::array<float, 16> moved{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5f, 0, 0, 1};
    EXPECT_EQ(store.Pairs()[0].Transform, moved);
    EXPECT_EQ(store.Pairs()[0].BaseDeviceSerial, "");
    // Both pairs with target "T" are kept, and the lookup returns the earlier one.
    EXPECT_EQ(store.FindPairByTarget("T"), &store.Pairs()[0]);
    EXPECT_EQ(store.FindPairByTarget(""), nullptr);
    // The first pair has no base element, which reads as an empty serial and is found as such.
    EXPECT_EQ(store.FindPairByBase(""), &store.Pairs()[0]);

    // Three elements give two records: the second "S" replaces the radius of the first, and the
    // one without a serial is stored under the empty serial.
    ASSERT_EQ(store.CutDataCount(), 2);
    EXPECT_EQ(store.FindBySerial("S")->RadiusSq, 2.0f);
    EXPECT_EQ(store.FindBySerial("S")->UseCutCylinder, 0);
    EXPECT_EQ(store.FindBySerial(""), nullptr); // even though a record has the empty serial
    EXPECT_EQ(store.CutDataAt(1)->LengthSq, 3.0f);

    ASSERT_TRUE(store.Save(path));
    MultiFusionCalibration again;
    ASSERT_TRUE(again.Load(path));
    EXPECT_EQ(again.Pairs().size(), 2u);
    EXPECT_EQ(again.CutDataCount(), 2);
    EXPECT_NE(velmoratest::ReadWholeFile(path.toStdString()).find("<BaseDeviceSerial value=\"\"/>"), std::string::npos);
}

TEST(MultiFusionCalibration, SetCutDataUpdatesOneRecordAndRefusesOverlongSerials)
{
    MultiFusionCalibration store;
    ASSERT_TRUE(store.SetCutData("D1", true, false, {1, 2, 3}, {0, 0, 2}, {0, 0, 1}, 4, 0.25f, true));
    ASSERT_TRUE(store.SetCutData("D1", true, true, {4, 5, 6}, {0, 1, 0}, {0, 1, 0}, 1, 0.5f, false));
    // The fields checked below differ between the two calls, so a value left from the first would
    // show.
    ASSERT_EQ(store.CutDataCount(), 1);
    const CutData* cut = store.FindBySerial("D1");
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->CylPosX, 4.0f);
    EXPECT_EQ(cut->NotUseCylinderCutPlane, 1);
    EXPECT_EQ(cut->UseAsVolumeBase, 0);
    EXPECT_EQ(cut->RadiusSq, 0.5f);
    EXPECT_FALSE(store.SetCutData(std::string(256, 'x'), true, false, {}, {}, {}, 0, 0, true));
    EXPECT_EQ(store.CutDataCount(), 1);
    store.Clear();
    EXPECT_EQ(store.CutDataCount(), 0);
    EXPECT_EQ(store.FindBySerial("D1"), nullptr);
}

TEST(MultiFusionCalibration, BadFilesLeaveNoPairsOrCuts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("bad.xml");
    WriteText(path, "<MultiFusionCalib><CalibrationData><BaseDeviceSerial value=\"A\"");
    MultiFusionCalibration store = Sample();
    EXPECT_FALSE(store.Load(path));
    // Sample() had three pairs and a cut, so a failed load does not restore the earlier content.
    EXPECT_TRUE(store.Pairs().empty());
    EXPECT_EQ(store.CutDataCount(), 0);
    EXPECT_NE(store.GetFullBodyData(), nullptr); // kept, as by a file without one

    WriteText(path, "<Other/>");
    store = Sample();
    // A well-formed file with another root element counts as loaded, so a true result does not
    // prove that any calibration was read.
    EXPECT_TRUE(store.Load(path));
    EXPECT_TRUE(store.Pairs().empty());
    EXPECT_EQ(store.CutDataCount(), 0);

    store = Sample();
    EXPECT_FALSE(store.Load(dir.filePath("absent.xml")));
    EXPECT_TRUE(store.CutDataList().empty());
}

TEST(MultiFusionCalibration, FailedSaveKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("calib.xml");
    ASSERT_TRUE(Sample().SaveFullBody(path));
    const std::string before = velmoratest::ReadWholeFile(path.toStdString());
    // A folder in the way of the file's name: nothing can be written there.
    ASSERT_TRUE(QDir(dir.path()).mkpath("blocked/calib.xml"));
    EXPECT_FALSE(Sample().Save(dir.filePath("blocked/calib.xml/x/y.xml")));

    // A read-only folder stops a normal user at the temporary file. Root
    // passes it; the file-size limit then refuses the new bytes half way.
    MultiFusionCalibration empty;
    ASSERT_TRUE(empty.Save(dir.filePath("empty.xml")));
    const qint64 newSize = QFileInfo(dir.filePath("empty.xml")).size();
    // Taken after empty.xml is written, since that file is part of the expected listing.
    const QStringList entries = Entries(dir.path());
    const QFile::Permissions perms = QFile(dir.path()).permissions();
    ASSERT_TRUE(QFile(dir.path()).setPermissions(QFile::ReadOwner | QFile::ExeOwner));
    bool saved = true;
    {
        const velmoratest::FileSizeLimit limit(static_cast<rlim_t>(newSize / 2));
        EXPECT_TRUE(limit.Active());
        saved = empty.Save(path);
    }
    // Restored before the checks and before QTemporaryDir removes the folder, which needs write
    // permission. No ASSERT stands between the change and this line, so a failed check cannot skip
    // it.
    QFile(dir.path()).setPermissions(perms);
    EXPECT_FALSE(saved);
    EXPECT_EQ(velmoratest::ReadWholeFile(path.toStdString()), before);
    EXPECT_EQ(Entries(dir.path()), entries); // no cut-short temporary left
}

} // namespace
