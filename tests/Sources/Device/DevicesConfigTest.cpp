/*
 * Checks the device configuration cache, which loads keyed texts per serial number from XML,
 * serves them as typed values or as a parsed DeviceConfig, and saves them again. The tests follow
 * that path: what a damaged file still yields, which names and texts the setters refuse, how
 * numbers are written and read under any locale, and what a failed save leaves behind. One test
 * runs a reader thread beside a writer. The last tests compare DeviceConfig's geometry with
 * OpenCV, whose axes differ in sign from those of its unprojected points.
 */
#include "Sources/Device/DeviceConfig.h"
#include "Sources/Device/DevicesConfig.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "tests/Sources/Utils/XmlSerializer/CommaDecimalLocale.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ShellCommand.h"
#include "tests/support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

#include <opencv2/calib3d.hpp>
#include <opencv2/core.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>
#include <sstream>

namespace {

// Shared by several tests and therefore only read. A test that saves works on a copy in its own
// temporary folder.
const std::string kFixture = std::string(VELMORA_TEST_DATA_DIR) + "/Device/devicesConfig.xml";

// Reads in binary mode, so that comparing two texts compares the files byte for byte.
std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(DevicesConfig, HandWrittenFileReads)
{
    DevicesConfigCache cache(kFixture);
    cache.Load();
    const DeviceConfig* full = cache.GetDeviceConfig("ABC123");
    ASSERT_NE(full, nullptr);
    EXPECT_TRUE(full->valid);
    EXPECT_TRUE(full->hasDepthIntrinsics);
    EXPECT_TRUE(full->hasTransform);
    EXPECT_EQ(full->cx, 320.5);
    EXPECT_EQ(full->ifx, 580.0);
    EXPECT_EQ(full->transform[12], 25.0f);
    EXPECT_EQ(full->transform[15], 1.0f);
    // A second request returns the same pointer: the record is parsed once and kept by the cache,
    // which therefore has to outlive the pointer.
    EXPECT_EQ(cache.GetDeviceConfig("ABC123"), full);

    // A device may have a transform without intrinsics. It still gets a record, but the missing
    // values stay 0, so a caller must look at hasDepthIntrinsics before dividing by a focal
    // length.
    const DeviceConfig* transformOnly = cache.GetDeviceConfig("TRANSFORM-ONLY");
    ASSERT_NE(transformOnly, nullptr);
    EXPECT_TRUE(transformOnly->hasTransform);
    EXPECT_FALSE(transformOnly->hasDepthIntrinsics);
    EXPECT_EQ(transformOnly->fx, 0.0);
    // Rotation of 0.1 rad about x, column-major.
    EXPECT_NEAR(transformOnly->transform[5], std::cos(0.1), 1e-6);
    // Element 6 is row 2 of column 1, element 9 is row 1 of column 2. Their opposite signs, about
    // 0.0998 and -0.0998, would swap if the matrix were stored row by row.
    EXPECT_NEAR(transformOnly->transform[6], std::sin(0.1), 1e-6);
    EXPECT_NEAR(transformOnly->transform[9], -std::sin(0.1), 1e-6);

    // An incomplete set of values gives no record at all, the same answer as for an unknown serial
    // or a null one.
    EXPECT_EQ(cache.GetDeviceConfig("PARTIAL"), nullptr);
    EXPECT_EQ(cache.GetDeviceConfig("absent"), nullptr);
    EXPECT_EQ(cache.GetDeviceConfig(nullptr), nullptr);
    double scale = 0;
    EXPECT_TRUE(cache.GetDouble("ABC123", "DEPTH_SCALE", &scale));
    EXPECT_EQ(scale, 1.001);
    EXPECT_FALSE(cache.IsForced("ABC123"));
}

TEST(DevicesConfig, MissingFileHoldsNothing)
{
    const velmoratest::TempDir dir;
    DevicesConfigCache cache(dir.File("devicesConfig.xml"));
    // Loading a missing file is no error that the caller must handle; each lookup afterwards
    // simply finds nothing.
    cache.Load();
    EXPECT_EQ(cache.GetDeviceConfig("ABC123"), nullptr);
    EXPECT_FALSE(cache.IsForced("ABC123"));
    std::string text;
    EXPECT_FALSE(cache.GetString("ABC123", "fx", text));
}

TEST(DevicesConfig, LoaderKeepsWhatPrecedesAProblem)
{
    const velmoratest::TempDir dir;
    struct Case
    {
        const char* name;
        std::string text;
        std::vector<std::pair<std::string, std::string>> present; // serial, value of "v"
        std::vector<std::string> absent;
    };
    // One character over the limit. Its substr(1) below has exactly 511 and must still load, which
    // pins the bound from both sides.
    const std::string longSerial(512, 's');
    // A device that is well-formed XML but has the wrong content is skipped alone, and reading
    // goes on. Broken XML or a foreign element under main ends the reading, yet the devices before
    // it stay. Further children after the attributes do no harm.
    const Case cases[] = {
        {"second of two wins",
         "<main><device><serial value=\"A\"/><attributes v=\"1\" w=\"1\"/></device>"
         "<device><serial value=\"A\"/><attributes v=\"2\"/></device></main>",
         {{"A", "2"}},
         {}},
        {"broken XML after the first device",
         "<main><device><serial value=\"A\"/><attributes v=\"1\"/></device><device><serial value=\"B\"/><attr",
         {{"A", "1"}},
         {"B"}},
        {"wrong child order skips only that device",
         "<main><device><attributes v=\"1\"/><serial value=\"A\"/></device>"
         "<device><serial value=\"B\"/><attributes v=\"3\"/><extra/></device></main>",
         {{"B", "3"}},
         {"A"}},
        {"attributes without any value",
         "<main><device><serial value=\"A\"/><attributes/></device><device><serial value=\"B\"/>"
         "<attributes v=\"4\"/></device></main>",
         {{"B", "4"}},
         {"A"}},
        {"reading stops at a stranger",
         "<main><device><serial value=\"A\"/><attributes v=\"1\"/></device><other/>"
         "<device><serial value=\"B\"/><attributes v=\"5\"/></device></main>",
         {{"A", "1"}},
         {"B"}},
        {"a serial over 511 characters",
         "<main><device><serial value=\"" + longSerial + "\"/><attributes v=\"1\"/></device>"
         "<device><serial value=\"" + longSerial.substr(1) + "\"/><attributes v=\"6\"/></device></main>",
         {{longSerial.substr(1), "6"}},
         {longSerial}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File("config.xml");
        // The stream is a temporary, so the file is complete and closed before the cache loads it.
        std::ofstream(path) << c.text;
        DevicesConfigCache cache(path);
        cache.Load();
        for (const auto& present : c.present) {
            std::string value;
            EXPECT_TRUE(cache.GetString(present.first.c_str(), "v", value));
            EXPECT_EQ(value, present.second);
        }
        for (const std::string& absent : c.absent) {
            DevicesConfigCache::KeyMap keys;
            EXPECT_FALSE(cache.FindAttributes(absent.c_str(), keys));
        }
        // Matters in the first case: the second entry for A lacks w, and merging both entries
        // would leave the old value behind. The other cases have no w at all.
        std::string w;
        EXPECT_FALSE(cache.GetString("A", "w", w)); // a replaced entry loses its old keys
    }
}

// Guards g_logLines, which the listener fills and TakeLines empties.
QMutex g_logMutex;
QStringList g_logLines;

void KeepLine(const QString& text, bool)
{
    QMutexLocker lock(&g_logMutex);
    g_logLines << text;
}

QStringList TakeLines()
{
    // The static makes the registration happen once, on the first call. A second listener would
    // record each line twice and upset the counts below.
    static const bool added = (LogHub::AddLogListener(KeepLine), true);
    (void)added;
    QMutexLocker lock(&g_logMutex);
    QStringList lines;
    // Swapping hands over the lines and empties the store, so each call returns only what was
    // logged since the previous one.
    lines.swap(g_logLines);
    return lines;
}

// Qt's reader takes control characters and NUL in an attribute name and its
// writer writes names as they are: such a key would save into a file no XML
// reader takes, and one with NUL cannot even be named through the setters.
TEST(DevicesConfig, WhatIsSavedReadsBackTheSame)
{
    const velmoratest::TempDir dir;
    const std::string path = dir.File("devicesConfig.xml");
    // The NUL is appended as a character because a string literal converted to std::string would
    // end there. The three bad names contain a NUL, 0x01 and 0x7f. A keeps its good key v, while B
    // loses its only key.
    const std::string damaged = std::string("<main><device><serial value=\"A\"/><attributes v=\"1\" i") + '\0'
                                + "k=\"2\" j\x01k=\"3\"/></device>"
                                  "<device><serial value=\"B\"/><attributes n\x7fo=\"4\"/></device></main>";
    std::ofstream(path, std::ios::binary) << damaged;
    // Registers the listener before the load logs anything and drops lines left by earlier tests.
    TakeLines();
    DevicesConfigCache cache(path);
    cache.Load();
    DevicesConfigCache::KeyMap keys;
    ASSERT_TRUE(cache.FindAttributes("A", keys));
    EXPECT_EQ(keys, (DevicesConfigCache::KeyMap{{"v", "1"}}));
    EXPECT_FALSE(cache.FindAttributes("B", keys)) << "a device left without keys is skipped";
    EXPECT_EQ(TakeLines().filter(QStringLiteral("is no XML name")).size(), 3);

    // One byte over the limit, taken from the cache's own constant so that the case follows a
    // change of it.
    const std::string longSerial(DevicesConfigCache::kMaxSerialLength + 1, 's');
    struct Refused
    {
        const char* name;
        std::string serial, key, text;
    };
    // Each row breaks one rule in the serial, the key or the text and keeps the other two valid,
    // so the refusal can have only one reason.
    const Refused refused[] = {
        {"empty key", "A", "", "1"},
        {"key of a digit first", "A", "1x", "1"},
        {"key with a namespace prefix", "A", "a:b", "1"},
        {"namespace declaration", "A", "xmlns", "1"},
        {"key with a space", "A", "a b", "1"},
        {"key with a control character", "A", "j\x01k", "1"},
        {"key of broken UTF-8", "A", "k\xff", "1"},
        {"text with a control character", "A", "w", "a\x02"},
        {"text of broken UTF-8", "A", "w", "\xc3("},
        {"serial with a control character", "C\x03", "w", "1"},
        {"serial over 511 bytes", longSerial, "w", "1"},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.name);
        EXPECT_FALSE(cache.SetString(r.serial.c_str(), r.key.c_str(), r.text));
        // Taking the lines inside the loop ties the count to this one case: a refusal logs exactly
        // one line.
        EXPECT_EQ(TakeLines().filter(QStringLiteral("cannot be saved as XML")).size(), 1);
    }
    // These are allowed: a key that starts with an underscore and holds a dot, a hyphen, a digit
    // and a two-byte letter, and a text with tab, line breaks and markup. The writer must escape
    // the line breaks, since an XML reader turns raw ones in an attribute into spaces.
    EXPECT_TRUE(cache.SetString("A", "_x.y-2\xc3\xa9", "tab\tline\nend\r \xe2\x82\xac <&>"));
    EXPECT_TRUE(cache.SetString("D\xc3\xa9", "w", ""));

    ASSERT_TRUE(cache.Save());
    // A second XML reader checks the file, as reading it with the cache alone would also accept
    // what Qt's reader lets pass.
    velmora_test::RunCommand("xmllint --noout '" + path + "'");
    DevicesConfigCache again(path);
    again.Load();
    // The list includes the skipped serial B and the refused ones. For them both lookups must
    // fail, which shows that a refused set leaves no empty device behind.
    for (const char* serial : {"A", "B", "C\x03", "D\xc3\xa9", longSerial.c_str()}) {
        SCOPED_TRACE(serial);
        DevicesConfigCache::KeyMap before, after;
        EXPECT_EQ(cache.FindAttributes(serial, before), again.FindAttributes(serial, after));
        EXPECT_EQ(before, after);
    }
    EXPECT_TRUE(TakeLines().filter(QStringLiteral("is no XML name")).isEmpty());
}

TEST(DevicesConfig, SaveWritesOrderedLocaleFreeTexts)
{
    // Under this locale the C library prints 0.5 as "0,5", which would not read back as the same
    // number. It has to be in force before the setters format their values.
    const velmoratest::CommaDecimalLocale comma;
    const velmoratest::TempDir dir;
    const std::string path = dir.File("devicesConfig.xml");
    DevicesConfigCache cache(path);
    cache.SetDouble("S2", "cx", 0.5);
    cache.SetDouble("S2", "DEPTH_SCALE", 1e-5);
    // 0.1f is not 0.1: widened to double and written with 16 significant digits it is
    // 0.1000000014901161. Narrowing that text back gives the same float, which the exact
    // comparison at the end relies on.
    cache.SetFloat("S2", "dfx", 0.1f);
    cache.SetBool("S2", "CALIB_FLIP", true);
    cache.SetBool("S2", "TOP", false);
    cache.SetInt("S1", "DEPTH_CALIB_TYPE", -3);
    cache.SetString("S1", "note", "a<b&\"c\"");
    ASSERT_TRUE(cache.Save());

    const std::string text = ReadText(path);
    EXPECT_EQ(text.find("<?xml"), std::string::npos);
    // S2 was set first, so the order comes from sorting and not from insertion. Keys sort by byte
    // value, which puts the capitals of DEPTH_SCALE before cx.
    EXPECT_LT(text.find("\"S1\""), text.find("\"S2\""));
    EXPECT_LT(text.find("DEPTH_SCALE="), text.find("cx="));
    EXPECT_NE(text.find("dfx=\"0.1000000014901161\""), std::string::npos) << text;
    EXPECT_NE(text.find("DEPTH_SCALE=\"1e-05\""), std::string::npos);
    EXPECT_NE(text.find("cx=\"0.5\""), std::string::npos);
    EXPECT_NE(text.find("CALIB_FLIP=\"1\""), std::string::npos);
    EXPECT_NE(text.find("TOP=\"0\""), std::string::npos);
    EXPECT_NE(text.find("    <device>"), std::string::npos); // four spaces per level

    DevicesConfigCache again(path);
    again.Load();
    std::string note;
    ASSERT_TRUE(again.GetString("S1", "note", note));
    EXPECT_EQ(note, "a<b&\"c\"");
    float dfx = 0;
    // Read while the comma locale is still in force, so both directions are covered.
    ASSERT_TRUE(again.GetFloat("S2", "dfx", &dfx));
    EXPECT_EQ(dfx, 0.1f);
    int type = 0;
    ASSERT_TRUE(again.GetInt("S1", "DEPTH_CALIB_TYPE", &type));
    EXPECT_EQ(type, -3);
}

TEST(DevicesConfig, FailedSaveLeavesTheFileAlone)
{
    const velmoratest::TempDir dir;
    // Save does not create the missing folder, so the file cannot be written and the call reports
    // it.
    DevicesConfigCache cache(dir.File("missing-folder/devicesConfig.xml"));
    cache.SetInt("S", "k", 1);
    EXPECT_FALSE(cache.Save());
    int value = 0;
    EXPECT_TRUE(cache.GetInt("S", "k", &value)); // kept for a later save
}

// A full disc refuses the new bytes half way: the save must fail and the
// configuration on disc stay as it was, the changes kept for a later save.
TEST(DevicesConfig, ASaveTheDiscRefusesKeepsTheOldFile)
{
    const velmoratest::TempDir dir;
    const std::string path = dir.File("devicesConfig.xml");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(kFixture), QString::fromStdString(path)));
    // QFile::copy carries over the source's permissions, and a read-only fixture would otherwise
    // make the save fail for another reason than the limit.
    QFile::setPermissions(QString::fromStdString(path), QFile::ReadOwner | QFile::WriteOwner);
    const std::string old = ReadText(path);
    DevicesConfigCache cache(path);
    cache.Load();
    cache.SetInt("S", "k", 1);
    bool saved = true;
    {
        // Half the old size is less than the new text needs, so writing breaks off part way. The
        // limit ends with this block, before the checks read files and the second save runs.
        const velmoratest::FileSizeLimit limit(static_cast<rlim_t>(old.size() / 2));
        ASSERT_TRUE(limit.Active());
        saved = cache.Save();
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadText(path), old);
    const QDir folder(QString::fromStdString(dir.Path()));
    // Hidden entries are listed too, since a temporary file may have a name that starts with a
    // dot.
    EXPECT_EQ(folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("devicesConfig.xml")}); // no cut-short temporary left
    // The change made before the failed save is still in the cache and reaches the file now.
    ASSERT_TRUE(cache.Save());
    EXPECT_NE(ReadText(path).find("k=\"1\""), std::string::npos);
}

struct ParseCase
{
    // A value counts only if its flag is true; after a failed read the test expects the caller's
    // variable to be unchanged.
    const char* text;
    bool intOk;
    int intValue;
    bool doubleOk;
    double doubleValue;
    bool forced;
};

TEST(DevicesConfig, NumbersReadAsAStreamReadsThemInAnyLocale)
{
    // Reading takes the longest number at the front: "1e-30" is 1 as an int, which stops at the e,
    // but 1e-30 as a double. "0,5" stops at the comma and gives 0 in either locale. "99999999999"
    // overflows an int and fails there. A device is forced when the text reads as a double other
    // than 0, so ".5" forces although it is no int.
    const ParseCase cases[] = {
        {"12abc", true, 12, true, 12.0, true},   {"abc", false, 0, false, 0, false},
        {"", false, 0, false, 0, false},         {"  7", true, 7, true, 7.0, true},
        {"1e-30", true, 1, true, 1e-30, true},   {"0", true, 0, true, 0.0, false},
        {"-2.5", true, -2, true, -2.5, true},    {"+3", true, 3, true, 3.0, true},
        {".5", false, 0, true, 0.5, true},       {"nan", false, 0, false, 0, false},
        {"0,5", true, 0, true, 0.0, false},      {"99999999999", false, 0, true, 99999999999.0, true},
    };
    for (bool underComma : {false, true}) {
        // Held by a pointer so that the locale is set in the second pass only and lasts until that
        // pass ends.
        std::unique_ptr<velmoratest::CommaDecimalLocale> comma;
        if (underComma) {
            comma = std::make_unique<velmoratest::CommaDecimalLocale>();
            if (!comma->Active())
                ADD_FAILURE() << "no comma-decimal locale could be made";
        }
        for (const ParseCase& c : cases) {
            SCOPED_TRACE(std::string(c.text) + (underComma ? " (comma locale)" : ""));
            // The cache is neither loaded nor saved here, so the path is never opened.
            DevicesConfigCache cache("unused.xml");
            cache.SetString("S", "v", c.text);
            cache.SetString("S", "forceValues", c.text);
            // A value that no case yields: if it is still there after a failed read, the getter
            // left the output alone.
            int i = -99;
            double d = -99;
            EXPECT_EQ(cache.GetInt("S", "v", &i), c.intOk);
            EXPECT_EQ(i, c.intOk ? c.intValue : -99);
            EXPECT_EQ(cache.GetDouble("S", "v", &d), c.doubleOk);
            if (c.doubleOk)
                EXPECT_DOUBLE_EQ(d, c.doubleValue);
            else
                EXPECT_EQ(d, -99);
            EXPECT_EQ(cache.IsForced("S"), c.forced);
        }
    }
}

TEST(DevicesConfig, ParsedRecordIsNotRefreshedBySetsAndSaves)
{
    const velmoratest::TempDir dir;
    const std::string path = dir.File("devicesConfig.xml");
    std::ofstream(path) << ReadText(kFixture);
    DevicesConfigCache cache(path);
    cache.Load();
    // This first request makes the cache parse and keep the record; the set and the save that
    // follow come too late for it.
    ASSERT_NE(cache.GetDeviceConfig("ABC123"), nullptr);
    cache.SetDouble("ABC123", "fx", 700.0);
    ASSERT_TRUE(cache.Save());
    // The record keeps the fx of 600 from the file while GetDouble returns the new 700. Pointers
    // handed out earlier thus do not change under their holders, but a new value reaches the
    // record only in a cache that loads the saved file.
    EXPECT_EQ(cache.GetDeviceConfig("ABC123")->fx, 600.0);
    double fx = 0;
    cache.GetDouble("ABC123", "fx", &fx);
    EXPECT_EQ(fx, 700.0);
}

TEST(DevicesConfig, WritersAndReadersMayRunTogether)
{
    const velmoratest::TempDir dir;
    DevicesConfigCache cache(dir.File("devicesConfig.xml"));
    // Atomic because both threads use it without a lock; a plain bool would be a data race.
    std::atomic<bool> done{false};
    std::thread reader([&] {
        while (!done) {
            double value = 0;
            cache.GetDouble("S", "fx", &value);
            cache.GetDeviceConfig("S");
            DevicesConfigCache::KeyMap keys;
            cache.FindAttributes("S", keys);
        }
    });
    for (int i = 0; i < 2000; ++i) {
        // New keys spread over the serials S0 to S6 make the maps grow while the reader looks
        // things up and copies them, so a lookup without locking could meet a map in the middle of
        // a change.
        cache.SetDouble(("S" + std::to_string(i % 7)).c_str(), ("k" + std::to_string(i)).c_str(), i);
        cache.SetDouble("S", "fx", i);
        // Saves at 0, 500, 1000 and 1500, so writing the file also overlaps with the reader.
        if (i % 500 == 0) {
            EXPECT_TRUE(cache.Save());
        }
    }
    // Must come before the join, or the reader would loop for ever and the join would never
    // return.
    done = true;
    reader.join();
    double fx = 0;
    EXPECT_TRUE(cache.GetDouble("S", "fx", &fx));
    EXPECT_EQ(fx, 1999.0);
}

TEST(DeviceConfigGeometry, AgreesWithOpenCv)
{
    DevicesConfigCache cache(kFixture);
    cache.Load();
    const DeviceConfig* config = cache.GetDeviceConfig("ABC123");
    ASSERT_NE(config, nullptr);

    const cv::Matx33d colourCamera(config->fx, 0, config->cx, 0, config->fy, config->cy, 0, 0, 1);
    // OpenCV wants k3 last, after the two tangential coefficients.
    const cv::Mat colourDistortion = (cv::Mat_<double>(1, 5) << config->k1, config->k2, config->p1, config->p2, config->k3);
    const cv::Matx33d depthCamera(config->ifx, 0, config->icx, 0, config->ify, config->icy, 0, 0, 1);
    const cv::Mat depthDistortion =
        (cv::Mat_<double>(1, 5) << config->ik1, config->ik2, config->ip1, config->ip2, config->ik3);

    const cv::Point2f pixels[] = {{10, 20}, {320, 240}, {600, 400}, {100, 470}};
    for (const cv::Point2f& pixel : pixels) {
        SCOPED_TRACE(pixel);
        const float depth = 1200.0f;
        // The point comes back with x and y negated and z kept. The checks below turn the signs
        // over wherever OpenCV's or the depth image's own axes are meant.
        const DeviceConfig::Point3 point = config->UndistortPoint(pixel.x, pixel.y, depth);
        EXPECT_EQ(point.z, depth);

        std::vector<cv::Point2d> undistorted;
        cv::undistortPoints(std::vector<cv::Point2d>{cv::Point2d(pixel.x, pixel.y)}, undistorted, depthCamera,
                            depthDistortion, cv::noArray(), cv::noArray(),
                            cv::TermCriteria(cv::TermCriteria::COUNT | cv::TermCriteria::EPS, 100, 1e-12));
        EXPECT_NEAR(-point.x / depth, undistorted[0].x, 1e-4);
        EXPECT_NEAR(-point.y / depth, undistorted[0].y, 1e-4);

        std::vector<cv::Point2d> projected;
        // The point goes in with its negated x and y, because the device's rotation and
        // translation apply to points in that form. OpenCV and ProjectPoint therefore get the same
        // input.
        cv::projectPoints(std::vector<cv::Point3d>{cv::Point3d(point.x, point.y, point.z)},
                          cv::Vec3d(config->r0, config->r1, config->r2), cv::Vec3d(config->t0, config->t1, config->t2),
                          colourCamera, colourDistortion, projected);
        const DeviceConfig::Point2 colour = config->ProjectPoint(point.x, point.y, point.z);
        EXPECT_NEAR(colour.u, projected[0].x, 0.05);
        EXPECT_NEAR(colour.v, projected[0].y, 0.05);

        // Back into the depth image: the pixel it came from.
        const DeviceConfig::Point2 back = config->ProjectPointToDepth(-point.x, -point.y, point.z);
        EXPECT_NEAR(back.u, pixel.x, 0.05);
        EXPECT_NEAR(back.v, pixel.y, 0.05);
    }
}

TEST(DeviceConfigGeometry, WithoutDistortionOneStepGivesThePinholePoint)
{
    // All distortion coefficients and the transform keep their defaults. For pixel (420, 140) at
    // depth 2, x is -(100 / 500 * 2) = -0.4 and y is -(-100 / 400 * 2) = 0.5. The two focal
    // lengths differ, so mixing up the axes would show.
    DeviceConfig config;
    config.ifx = 500;
    config.ify = 400;
    config.icx = 320;
    config.icy = 240;
    const DeviceConfig::Point3 point = config.UndistortPoint(420, 140, 2.0f);
    EXPECT_FLOAT_EQ(point.x, -2.0f * 100 / 500);
    EXPECT_FLOAT_EQ(point.y, -2.0f * -100 / 400);
    EXPECT_FLOAT_EQ(point.z, 2.0f);
}

} // namespace
