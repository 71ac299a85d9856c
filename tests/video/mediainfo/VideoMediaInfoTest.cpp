// The metadata reader on clips the ffmpeg tool makes, compared with what
// the mediainfo tool prints for the same files; the aspect-ratio parser.
#include "tests/support/ShellCommand.h"
#include "tests/support/TempDir.h"
#include "video/mediainfo/VideoMediaInfo.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using velmora_test::RunCommand;

// Encodes three frames of a test pattern and returns the clip's path. With a rotation, the encoder
// writes a separate "-plain" file first, because ffmpeg cannot read and write the same file in the
// second step.
std::string MakeClip(const velmoratest::TempDir& dir, const std::string& name, const std::string& size,
                     const std::string& rate, const std::string& extra, int rotate = 0)
{
    const std::string path = dir.File(name + ".mp4");
    const std::string encoded = rotate ? dir.File(name + "-plain.mp4") : path;
    RunCommand("ffmpeg -v error -y -f lavfi -i testsrc=size=" + size + ":rate=" + rate
               + " -frames:v 3 -c:v mpeg4 " + extra + " '" + encoded + "'");
    // The encoder drops the rotation tag; a remux keeps it.
    if (rotate)
        RunCommand("ffmpeg -v error -y -i '" + encoded + "' -c copy -metadata:s:v:0 rotate="
                   + std::to_string(rotate) + " '" + path + "'");
    return path;
}

// Asks the mediainfo tool for one field of the video stream. The quotes keep the semicolon from
// ending the shell command, and the line end is cut so that the text compares exactly. A field
// without a value gives an empty string.
std::string Inform(const std::string& path, const std::string& field)
{
    std::string text = RunCommand("mediainfo --Inform='Video;%" + field + "%' '" + path + "'");
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// Text that is empty or not a whole number gives 0, so a field the tool leaves blank equals a size
// the reader left at zero.
int IntOr0(const std::string& text)
{
    bool ok = false;
    const int value = QString::fromStdString(text).toInt(&ok);
    return ok ? value : 0;
}

TEST(VideoMediaInfo, MatchesTheMediainfoToolOnRotatedAnamorphicNtscClip)
{
    velmoratest::TempDir dir;
    const std::string path = MakeClip(dir, "anamorphic", "1440x1080", "30000/1001",
                                      "-vf setsar=4/3", 90);
    const vvideo::VideoMediaInfo info = vvideo::ReadVideoMediaInfo(QString::fromStdString(path));
    EXPECT_EQ(info.width, IntOr0(Inform(path, "Width")));
    EXPECT_EQ(info.height, IntOr0(Inform(path, "Height")));
    EXPECT_EQ(info.streamWidth, IntOr0(Inform(path, "Width_Original")));
    EXPECT_EQ(info.streamHeight, IntOr0(Inform(path, "Height_Original")));
    // Read as a double because the tool prints rotation with decimals, such as 90.000, which
    // IntOr0 would turn into 0.
    EXPECT_EQ(info.rotation, int(QString::fromStdString(Inform(path, "Rotation")).toDouble()));
    EXPECT_TRUE(info.rotation == 90 || info.rotation == 270) << info.rotation;
    // The sizes stay as stored: a quarter turn does not swap width and height.
    EXPECT_EQ(info.width, 1440);
    EXPECT_EQ(info.height, 1080);
    // 1440 x 4/3 over 1080 is 16:9.
    EXPECT_EQ(Inform(path, "DisplayAspectRatio/String"), "16:9");
    EXPECT_EQ(info.aspectNumerator, 16);
    EXPECT_EQ(info.aspectDenominator, 9);
    EXPECT_EQ(info.displayWidth, 1920);
    EXPECT_EQ(info.displayHeight, 1080);
    EXPECT_FLOAT_EQ(info.frameRate, QString::fromStdString(Inform(path, "FrameRate")).toFloat());
    // 30000/1001 is 29.97003, about 0.00003 above 29.97 and too far for EXPECT_FLOAT_EQ, which
    // allows four float steps of about 0.000002 here. The reader has to give the rounded rate, as
    // the tool prints it.
    EXPECT_FLOAT_EQ(info.frameRate, 29.97f);

    // The device form: the same sizes and ratio, never a rate or display size.
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const vvideo::VideoMediaInfo fromDevice = vvideo::ReadVideoMediaInfo(file);
    EXPECT_EQ(fromDevice.width, 1440);
    EXPECT_EQ(fromDevice.height, 1080);
    EXPECT_EQ(fromDevice.rotation, info.rotation);
    EXPECT_EQ(fromDevice.aspectNumerator, 16);
    EXPECT_EQ(fromDevice.aspectDenominator, 9);
    EXPECT_EQ(fromDevice.displayWidth, 0);
    EXPECT_EQ(fromDevice.displayHeight, 0);
    EXPECT_EQ(fromDevice.frameRate, 0.0f);
}

TEST(VideoMediaInfo, DisplayWidthFollowsTheRatioTruncated)
{
    velmoratest::TempDir dir;
    const struct
    {
        const char* aspect;
        const char* size;
        int displayWidth;
    } rows[] = {{"16:9", "64x1080", 1920}, {"4:3", "64x1080", 1440}, {"3:2", "64x1080", 1620}};
    // The stored width of 64 plays no part in the result: 1080 x 16 / 9 = 1920, 1080 x 4 / 3 =
    // 1440 and 1080 x 3 / 2 = 1620.
    for (const auto& row : rows) {
        // The first two characters of the ratio make the names r16, r4: and r3:, so each row has a
        // clip of its own.
        const std::string path = MakeClip(dir, std::string("r") + row.aspect[0] + row.aspect[1], row.size,
                                          "25", std::string("-aspect ") + row.aspect);
        const vvideo::VideoMediaInfo info = vvideo::ReadVideoMediaInfo(QString::fromStdString(path));
        EXPECT_EQ(info.displayWidth, row.displayWidth) << row.aspect;
        EXPECT_EQ(info.displayHeight, 1080) << row.aspect;
        EXPECT_FLOAT_EQ(info.frameRate, 25.0f) << row.aspect;
    }
}

TEST(VideoMediaInfo, NothingKnownGivesZeros)
{
    velmoratest::TempDir dir;
    // A null path and a path to no file both have to come back as zeros.
    for (const QString& path : {QString(), QString::fromStdString(dir.File("missing.mp4"))}) {
        const vvideo::VideoMediaInfo info = vvideo::ReadVideoMediaInfo(path);
        EXPECT_EQ(info.width, 0);
        EXPECT_EQ(info.height, 0);
        EXPECT_EQ(info.displayWidth, 0);
        EXPECT_EQ(info.frameRate, 0.0f);
    }
    // The buffer works on this array without copying it, so the array is declared first and
    // outlives it. Its 5000 equal bytes stand for data that is no video at all.
    QByteArray noise(5000, '\x5a');
    QBuffer buffer(&noise);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    const vvideo::VideoMediaInfo fromNoise = vvideo::ReadVideoMediaInfo(buffer);
    EXPECT_EQ(fromNoise.width, 0);
    EXPECT_EQ(fromNoise.aspectNumerator, 0);
}

// Small damaged MP4 and MOV files on which the library loops without end
// or allocates gigabytes: the read ends with an error naming the file, and
// this process keeps its memory. The sound clip beside them still reads.
TEST(VideoMediaInfo, ADamagedFileEndsItsReadWithAnError)
{
    const QString corpus = QStringLiteral(VELMORA_SOURCE_DIR "/tests/fuzz/VideoMediaInfoDevice/corpus/");
    for (const char* name : {"damaged-endless-loop.mp4", "damaged-huge-allocation.mov", "damaged-large-allocation.mp4"}) {
        SCOPED_TRACE(name);
        const QString path = corpus + QLatin1String(name);
        const vvideo::VideoMediaInfo info = vvideo::ReadVideoMediaInfo(path);
        EXPECT_TRUE(info.error.contains(QStringLiteral("is damaged"))) << info.error.toStdString();
        EXPECT_TRUE(info.error.contains(path)) << info.error.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The device form is given no path, so only the presence of an error is checked here, not
        // its text.
        EXPECT_FALSE(vvideo::ReadVideoMediaInfo(file).error.isEmpty());
    }
    // Read last, so it also shows that the reader still works in this process after the damaged
    // files.
    const vvideo::VideoMediaInfo sound = vvideo::ReadVideoMediaInfo(corpus + QStringLiteral("small.mov"));
    EXPECT_TRUE(sound.error.isEmpty()) << sound.error.toStdString();
    EXPECT_EQ(sound.width, 64);
    EXPECT_EQ(sound.height, 48);
    EXPECT_FLOAT_EQ(sound.frameRate, 10.0f);
}

TEST(VideoMediaInfo, AspectRatioIsExactlyTwoIntegers)
{
    // Empty parts between colons are skipped, so "::16::9:" still counts as two numbers. Refused
    // are decimals, another separator, a third number, and 2147483648, which is one more than an
    // int holds.
    const struct
    {
        const char* text;
        bool ok;
        int first, second;
    } rows[] = {{"16:9", true, 16, 9}, {"4:3", true, 4, 3},      {"::16::9:", true, 16, 9}, {"2.35:1", false, 0, 0},
                {"16/9", false, 0, 0}, {"16:9:1", false, 0, 0},  {"", false, 0, 0},         {"1.778", false, 0, 0},
                {"1.85:1", false, 0, 0}, {"2147483648:1", false, 0, 0}};
    for (const auto& row : rows) {
        // Both start at 0 and must be 0 after a refusal, so "16:9:1" may not leave 16 and 9
        // behind, nor "2.35:1" its valid 1.
        int first = 0, second = 0;
        EXPECT_EQ(vvideo::ParseAspectRatio(QString::fromLatin1(row.text), first, second), row.ok) << row.text;
        EXPECT_EQ(first, row.first) << row.text;
        EXPECT_EQ(second, row.second) << row.text;
    }
}

} // namespace
