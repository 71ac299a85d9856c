/*
 * Checks how CanonCalibration writes its tables and board size to an XML file and reads them back.
 * The tests cover the exact layout, tolerant reading of odd documents, failed loads, number format
 * under other locales, the choice between the program's and the data folder, and failed saves.
 * They work on the fixture's store and scratch folder; Fill gives a known content to save, and
 * kMixed is a document with many irregular elements. Some tests change state of the whole process,
 * the locale or an environment variable, and put it back before they end.
 */
#include "tests/Sources/Calibration/CanonCalibration/CanonCalibrationFixture.h"

#include "Sources/Utils/DataPaths/Fixed/FixedDataPaths.h"

#include "tests/support/FileSizeLimit.h"
#include "tests/support/calibration_xml/XmlFileCheck.h"

#include <QDir>
#include <QFileDevice>
#include <QFileInfo>
#include <QStringList>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace velmoratest {
namespace {

// Two intrinsics records and one extrinsics record. The second serial holds '&', '<' and '>',
// which must be escaped in the file and come back unchanged; its numbers are left at their
// defaults to show how an untouched record is saved.
void Fill(CanonCalibration& store)
{
    CanonIntrinsicsRecord* a = store.IntrinsicsFor("A");
    a->Serial = "A";
    a->cx = 1, a->cy = 2, a->fx = 3, a->fy = 4, a->k1 = 0.1, a->k2 = 0.2, a->k3 = 0.3, a->p1 = 0.4, a->p2 = 0.5;
    store.IntrinsicsFor("B & <C>")->Serial = "B & <C>";
    CanonExtrinsicsRecord* e = store.ExtrinsicsFor("A");
    e->BaseSerial = "S";
    e->TargetSerial = "A";
    // Thirds have no short decimal form, so a writer with fewer than 17 significant digits would
    // lose bits and fail the byte comparison after loading.
    for (size_t k = 0; k < 16; ++k)
        e->m[k] = static_cast<double>(k) / 3.0 - 1e-300 * static_cast<double>(k);
    // Both differ from the settings' 6 and 4, so a loaded 9 and 7 can only have come from the
    // file.
    store.ChessboardWidth = 9;
    store.ChessboardHeight = 7;
}

TEST_F(CanonCalibrationTest, SavesTheDocumentLayoutAndReadsEveryDoubleBackBitForBit)
{
    Fill(store);
    const QString path = Path("canoncalib.xml");
    ASSERT_TRUE(store.SaveFile(path));
    const std::string file = path.toStdString();
    EXPECT_EQ(XmlLintProblem(file), "");
    const std::string text = ReadWholeFile(file);
    // rfind with position 0 can match at the start only, so this asks whether the text begins with
    // these two lines.
    EXPECT_EQ(text.rfind("<CanonCalib>\n    <CalibSetup>\n", 0), 0u) << text; // no declaration, indented

    // One line for each element in document order, its path followed by its attributes. Numbers
    // are expected with 17 significant digits, hence 0.1 as 0.10000000000000001, and the serial
    // appears as parsed, with its escapes resolved.
    std::vector<std::string> outline = {
        "CanonCalib",
        "CanonCalib/CalibSetup",
        "CanonCalib/CalibSetup/ChessboardWidth value=9",
        "CanonCalib/CalibSetup/ChessboardHeight value=7",
        "CanonCalib/Intrinsics",
        "CanonCalib/Intrinsics/Intrinsic",
        "CanonCalib/Intrinsics/Intrinsic/DeviceSerial value=A",
        "CanonCalib/Intrinsics/Intrinsic/Parameters cx=1 cy=2 fx=3 fy=4 k1=0.10000000000000001 "
        "k2=0.20000000000000001 k3=0.29999999999999999 p1=0.40000000000000002 p2=0.5",
        "CanonCalib/Intrinsics/Intrinsic",
        "CanonCalib/Intrinsics/Intrinsic/DeviceSerial value=B & <C>",
        "CanonCalib/Intrinsics/Intrinsic/Parameters cx=0 cy=0 fx=0 fy=0 k1=0 k2=0 k3=0 p1=0 p2=0",
        "CanonCalib/Extrinsics",
        "CanonCalib/Extrinsics/Extrinsic",
        "CanonCalib/Extrinsics/Extrinsic/BaseDeviceSerial value=S",
        "CanonCalib/Extrinsics/Extrinsic/TargetDeviceSerial value=A",
        "CanonCalib/Extrinsics/Extrinsic/Transform",
    };
    const CanonExtrinsicsRecord saved = *store.ExtrinsicsFor("A");
    for (int k = 0; k < 16; ++k) {
        char value[64];
        // 17 significant digits are enough to restore any double exactly; 1/3 becomes
        // 0.33333333333333331.
        std::snprintf(value, sizeof value, "%.17g", saved.m[static_cast<size_t>(k)]);
        outline.push_back("CanonCalib/Extrinsics/Extrinsic/Transform/m" + std::to_string(k) + " value=" + value);
    }
    EXPECT_EQ(XmlAttributeOutlineProblem(file, outline), "");

    const CanonIntrinsicsRecord before = *store.IntrinsicsFor("A");
    // A second store, so that nothing compared below can be left over from the one that was saved.
    CanonCalibration loaded;
    ASSERT_TRUE(loaded.LoadSettingsAndFile({path}));
    EXPECT_EQ(loaded.ChessboardWidth, 9);
    EXPECT_EQ(loaded.ChessboardHeight, 7);
    EXPECT_EQ(loaded.IntrinsicsShotsCount, 5); // from the settings
    EXPECT_EQ(loaded.ExtrinsicsError, 15.0f);
    ASSERT_EQ(loaded.IntrinsicsTable().Count(), 2);
    const CanonIntrinsicsRecord& after = *loaded.IntrinsicsTable().ValueAt(0);
    EXPECT_EQ(after.Serial, "A");
    // Compares the nine doubles from cx to p2 as one block of bytes, so it relies on them lying
    // side by side in the record. A field put between them would need this line changed.
    EXPECT_EQ(std::memcmp(&before.cx, &after.cx, sizeof(double) * 9), 0);
    EXPECT_EQ(loaded.IntrinsicsTable().ValueAt(1)->Serial, "B & <C>");
    // The extrinsics are looked up by the target's serial; the base serial is only a value in the
    // record.
    const CanonExtrinsicsRecord& extrinsics = *loaded.ExtrinsicsTable().Find("A");
    EXPECT_EQ(extrinsics.BaseSerial, "S");
    EXPECT_EQ(extrinsics.TargetSerial, "A");
    EXPECT_EQ(std::memcmp(saved.m.data(), extrinsics.m.data(), sizeof(double) * 16), 0);
}

// Each irregular part stands for one rule of the reader: a name in the wrong case, a record
// without parameters or without a serial, a serial given twice, a foreign element, a pair without
// a target, and matrix entries that are out of range, oddly spelt or without a value.
const char* const kMixed = R"(<CanonCalib>
  <CalibSetup><chessboardwidth value="11"/><ChessboardWidth value="9"/><Other value="3"/></CalibSetup>
  <Intrinsics>
    <Intrinsic><DeviceSerial value="NOPARAMS"/></Intrinsic>
    <Intrinsic><Parameters fx="5"/></Intrinsic>
    <Intrinsic><DeviceSerial value="TWICE"/><Parameters cx="1" cy="1" fx="1" fy="1" k1="1" k2="1" k3="1" p1="1" p2="1"/></Intrinsic>
    <Bogus><DeviceSerial value="BOGUS"/></Bogus>
    <Intrinsic><DeviceSerial value="TWICE"/><Parameters cx=" +2.5" fx="abc" k3="-1e-3xyz"/></Intrinsic>
  </Intrinsics>
  <Extrinsics>
    <Extrinsic><BaseDeviceSerial value="S"/></Extrinsic>
    <Extrinsic><BaseDeviceSerial value="S"/><TargetDeviceSerial value="T"/>
      <Transform><m0 value="1"/><m16 value="9"/><x value="9"/><m01 value="9"/><m15 value="0.25"/><m3/></Transform>
    </Extrinsic>
  </Extrinsics>
</CanonCalib>)";

TEST_F(CanonCalibrationTest, ReadsWhatItCanAndSkipsTheRest)
{
    ASSERT_TRUE(LoadText(kMixed));
    EXPECT_EQ(store.ChessboardWidth, 9); // the file wins over the setting 6; case matters
    EXPECT_EQ(store.ChessboardHeight, 4); // the setting

    const auto& intrinsics = store.IntrinsicsTable();
    // Of the five elements two records remain: the one without a serial and the foreign Bogus are
    // skipped, and the two with the serial TWICE share one record.
    ASSERT_EQ(intrinsics.Count(), 2);
    const CanonIntrinsicsRecord& bare = *intrinsics.ValueAt(0);
    EXPECT_EQ(bare.Serial, "NOPARAMS");
    EXPECT_EQ(bare.cx + bare.cy + bare.fx + bare.fy + bare.k1 + bare.k2 + bare.k3 + bare.p1 + bare.p2, 0.0);
    const CanonIntrinsicsRecord& twice = *intrinsics.ValueAt(1); // one record, the second element's values
    EXPECT_EQ(twice.Serial, "TWICE");
    // A leading blank and a plus sign are accepted.
    EXPECT_EQ(twice.cx, 2.5);
    EXPECT_EQ(twice.fx, 0.0); // not a number
    // The first TWICE element had set this to 1. The second replaces the whole set, so an
    // attribute it lacks goes back to 0 and doesn't keep the older value.
    EXPECT_EQ(twice.cy, 0.0); // missing
    EXPECT_EQ(twice.k3, -1e-3); // the leading number, as "%lf" reads it

    ASSERT_EQ(store.ExtrinsicsTable().Count(), 1); // the one without a target is skipped
    const CanonExtrinsicsRecord& pair = *store.ExtrinsicsTable().Find("T");
    EXPECT_EQ(pair.BaseSerial, "S");
    EXPECT_EQ(pair.m[0], 1.0);
    // The document has m01 with the value 9. It isn't taken for m1, so the entry keeps its 0; m16
    // lies past the last of the 16 entries and is ignored too.
    EXPECT_EQ(pair.m[1], 0.0);
    EXPECT_EQ(pair.m[15], 0.25);
    // The m3 element is there but has no value attribute.
    EXPECT_EQ(pair.m[3], 0.0);
}

TEST_F(CanonCalibrationTest, FailedOrEmptyLoadsLeaveEmptyTables)
{
    struct Case
    {
        const char* name;
        // A null array and an empty one mean different things here: QByteArray() is null and
        // writes no file, while "" is empty but not null and writes a file of 0 bytes.
        QByteArray text; // null: no file at all
        bool result;
    };
    // `result` tells whether a document could be read, not whether it held records. A well-formed
    // one with a foreign root, or with serials of 256 characters, loads with true and adds
    // nothing. The 300 bytes of the truncated one already hold the complete NOPARAMS record, yet
    // even that must not reach the table.
    const Case cases[] = {
        {"no file", QByteArray(), false},
        {"not xml", "garbage <<", false},
        {"truncated", QByteArray(kMixed).left(300), false},
        {"empty", "", false},
        {"other root", "<Calib><Intrinsics><Intrinsic><DeviceSerial value=\"A\"/></Intrinsic></Intrinsics></Calib>", true},
        {"overlong serial",
         "<CanonCalib><Intrinsics><Intrinsic><DeviceSerial value=\"" + QByteArray(256, 'x')
             + "\"/></Intrinsic></Intrinsics><Extrinsics><Extrinsic><BaseDeviceSerial value=\"S\"/>"
               "<TargetDeviceSerial value=\""
             + QByteArray(256, 'x') + "\"/></Extrinsic></Extrinsics></CanonCalib>",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Old records and a board width of 0 are put in first, so the empty tables and the 6
        // checked below must be the work of the load.
        store.IntrinsicsFor("OLD");
        store.ExtrinsicsFor("OLD");
        store.ChessboardWidth = 0;
        // The folder is shared by the whole loop; the file of an earlier case would otherwise be
        // read by one that wants none.
        QFile::remove(Path("in.xml"));
        // Without a text, two candidates are offered and neither exists.
        const bool loaded = c.text.isNull() ? store.LoadSettingsAndFile({Path("in.xml"), Path("missing.xml")})
                                            : LoadText(c.text);
        EXPECT_EQ(loaded, c.result);
        EXPECT_EQ(store.IntrinsicsTable().Count(), 0);
        EXPECT_EQ(store.ExtrinsicsTable().Count(), 0);
        EXPECT_EQ(store.ChessboardWidth, 6); // the settings are read either way
    }
}

TEST_F(CanonCalibrationTest, NumbersIgnoreTheProcessLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The text is copied because a later setlocale call may overwrite the one it returned.
    const std::string restore = previous ? previous : "C";
    bool switched = false;
    // These locales write a decimal comma. The first one installed is enough, and setlocale gives
    // null for the others.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name)) {
            switched = true;
            break;
        }
    if (!switched)
        GTEST_SKIP() << "no locale with a decimal comma installed";
    store.IntrinsicsFor("A")->k1 = 0.5;
    const bool saved = store.SaveFile(Path("c.xml"));
    CanonCalibration loaded;
    const bool read = loaded.LoadSettingsAndFile({Path("c.xml")});
    // The old locale comes back before the first ASSERT, as a failing ASSERT leaves the function
    // at once and would leave later tests with a decimal comma.
    std::setlocale(LC_NUMERIC, restore.c_str());
    ASSERT_TRUE(saved && read);
    // Checks the file itself: a writer and a reader that both used "0,5" would agree with each
    // other and pass the next line.
    EXPECT_NE(ReadWholeFile(Path("c.xml").toStdString()).find("k1=\"0.5\""), std::string::npos);
    EXPECT_EQ(loaded.IntrinsicsTable().ValueAt(0)->k1, 0.5);
}

TEST_F(CanonCalibrationTest, TheProgramFoldersFileWinsAndSavesGoToTheDataFolder)
{
    // The data folder follows XDG_DATA_HOME; the program folder is the test's own.
    const QByteArray home = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    const QString programFile = CanonCalibration::ProgramFolderFile();
    const QString dataFile = CanonCalibration::DataFolderFile();
    EXPECT_EQ(programFile, FixedDataPaths::AppDir("canoncalib.xml"));
    EXPECT_TRUE(dataFile.startsWith(dir.filePath("data") + "/")) << dataFile.toStdString();
    // Write opens a file but doesn't make its folder.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(dataFile).path()));
    const QByteArray programText =
        "<CanonCalib><Intrinsics><Intrinsic><DeviceSerial value=\"PROGRAM\"/></Intrinsic></Intrinsics></CanonCalib>";
    // The two files name different serials, so the one found in the table shows which file was
    // read.
    Write(programFile, programText);
    Write(dataFile, "<CanonCalib><Intrinsics><Intrinsic><DeviceSerial value=\"DATA\"/></Intrinsic></Intrinsics></CanonCalib>");

    EXPECT_TRUE(store.LoadSettingsAndFile());
    ASSERT_EQ(store.IntrinsicsTable().Count(), 1);
    EXPECT_EQ(store.IntrinsicsTable().At(0).name, "PROGRAM");
    store.IntrinsicsFor("NEW")->Serial = "NEW";
    EXPECT_TRUE(store.SaveFile());
    // The save without a path must leave the program folder's file as it was, byte for byte; the
    // new record is in the data folder's file.
    EXPECT_EQ(ReadWholeFile(programFile.toStdString()), programText.toStdString());
    EXPECT_NE(ReadWholeFile(dataFile.toStdString()).find("\"NEW\""), std::string::npos);
    EXPECT_TRUE(store.LoadSettingsAndFile()); // still the program folder's
    // The unsaved-looking count is right: the program folder's file still has one record and hides
    // the newly saved one.
    EXPECT_EQ(store.IntrinsicsTable().Count(), 1);

    QFile::remove(programFile);
    EXPECT_TRUE(store.LoadSettingsAndFile());
    // With the program folder's file gone the data folder's is read. The save has replaced its
    // DATA record with the store's two, PROGRAM and NEW.
    EXPECT_EQ(store.IntrinsicsTable().Count(), 2);
    // qgetenv gives a null array for a variable that wasn't set, so an unset one is removed again
    // and not left behind as an empty one.
    if (home.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", home);
}

TEST_F(CanonCalibrationTest, AFailedSaveKeepsTheOldFileAndTheTables)
{
    Fill(store);
    // The parent folder doesn't exist, and a save doesn't have to create it.
    EXPECT_FALSE(store.SaveFile(Path("missing/canoncalib.xml")));
    EXPECT_FALSE(store.SaveFile(dir.path())); // a folder in the way
    EXPECT_EQ(store.IntrinsicsTable().Count(), 2);
}

// A read-only folder stops a normal user at the temporary file. Root passes
// it; the file-size limit then refuses the new bytes half way, as a full disc
// would.
TEST_F(CanonCalibrationTest, ASaveIntoAReadOnlyFolderKeepsTheOldFile)
{
    Fill(store);
    ASSERT_TRUE(store.SaveFile(Path("new.xml")));
    // A complete save into a writable place gives the size from which the limit below is taken.
    const qint64 newSize = QFileInfo(Path("new.xml")).size();
    ASSERT_TRUE(QDir().mkpath(Path("locked")));
    const QString locked = Path("locked/canoncalib.xml");
    Write(locked, "old");
    // The folder can still be listed and entered, but no new file can be created in it.
    ASSERT_TRUE(QFile::setPermissions(Path("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Starts as true, so the check for false below holds only if SaveFile itself reported the
    // failure.
    bool saved = true;
    {
        // Half of the real size makes the write fail after some bytes have gone out. The braces
        // end the limit's scope before the test goes on with its other work.
        const FileSizeLimit limit(static_cast<rlim_t>(newSize / 2));
        EXPECT_TRUE(limit.Active());
        saved = store.SaveFile(locked);
    }
    // Write permission returns before the checks, so the scratch folder can be removed afterwards
    // whatever they find.
    QFile::setPermissions(Path("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadWholeFile(locked.toStdString()), "old");
    // Hidden entries are listed as well, or a temporary file with a leading dot would go
    // unnoticed.
    EXPECT_EQ(QDir(Path("locked")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("canoncalib.xml")}); // no cut-short temporary left
    EXPECT_EQ(store.IntrinsicsTable().Count(), 2);
    EXPECT_EQ(store.ExtrinsicsTable().Count(), 1);
}

} // namespace
} // namespace velmoratest
