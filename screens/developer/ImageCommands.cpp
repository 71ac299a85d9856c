/*
 * Runs the console's image experiments: resizing, comparing, JPEG streams, cached images, a
 * printed board and white balance. RunImageCommand passes the prompts to the helper for the word,
 * and most helpers ask for their files first and return quietly when an answer is empty. Pictures
 * pass through either QImage or cv::Mat, and OpenCV's colour order is blue, green, red throughout.
 * The two JPEG commands belong together, since the second reads back what the first wrote; the
 * white-balance loop feeds ComputeWhiteBalanceGains into Balanced.
 */
#include "screens/developer/ImageCommands.h"

#include "Sources/Utils/LogHub/LogHub.h"
#include "imageprocessing/VexaImgProc/engine/ImageCacheSet.h"
#include "imageprocessing/VexaImgProc/engine/ImgProcLib.h"
#include "screens/developer/CacheQualityCommand.h"
#include "screens/developer/ConsoleLog.h"
#include "screens/developer/DeveloperCommandContext.h"
#include "screens/developer/DeveloperFolder.h"
#include "screens/developer/prompts/DeveloperPrompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <opencv2/aruco/charuco.hpp>
#include <opencv2/highgui.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

struct Interpolation
{
    // Starts with a slash because it is appended directly to the chosen folder.
    const char* name;
    int flag;
};

// OpenCV's default for resizing is bilinear, so the first two files match.
const Interpolation kInterpolations[] = {
    {"/out_default.bmp", cv::INTER_LINEAR}, {"/out_nearest.bmp", cv::INTER_NEAREST},
    {"/out_linear.bmp", cv::INTER_LINEAR},  {"/out_area.bmp", cv::INTER_AREA},
    {"/out_cubic.bmp", cv::INTER_CUBIC},    {"/out_lanczos4.bmp", cv::INTER_LANCZOS4},
};

void EnlargeFiveTimes(DeveloperPrompts& prompts)
{
    // Both questions are asked before either answer is looked at.
    const QString image =
        prompts.OpenFileName(nullptr, QStringLiteral("Choose file"), QString(), QStringLiteral("Any File (*.*)"));
    const QString folder = prompts.ExistingFolder(nullptr, QStringLiteral("Choose output directory"));
    if (image.isEmpty() || folder.isEmpty())
        return;
    // OpenCV takes narrow paths, so the name is converted to the file system's 8-bit encoding.
    // imread reports an unreadable file by an empty matrix, which the next test also needs to rule
    // out a division by zero columns.
    const cv::Mat source = cv::imread(QFile::encodeName(image).toStdString(), cv::IMREAD_COLOR);
    if (source.empty())
        return;
    const int width = source.cols * 5;
    // Multiplying before dividing keeps the integer result exact: 640 x 480 gives a width of 3200
    // and a height of 480 * 3200 / 640 = 2400.
    const int height = source.rows * width / source.cols;
    for (const Interpolation& interpolation : kInterpolations) {
        cv::Mat result;
        // With a size given, the two zero scale factors are worked out by OpenCV from that size.
        cv::resize(source, result, cv::Size(width, height), 0.0, 0.0, interpolation.flag);
        cv::imwrite(QFile::encodeName(folder + QLatin1String(interpolation.name)).toStdString(), result);
    }
}

void CompareGreyLevels(DeveloperPrompts& prompts)
{
    const QString filter = QStringLiteral("Any File (*.*)");
    const QString first = prompts.OpenFileName(nullptr, QStringLiteral("Any Files"), QString(), filter);
    if (first.isEmpty())
        return;
    const QString second = prompts.OpenFileName(nullptr, QStringLiteral("Any Files"), QString(), filter);
    if (second.isEmpty())
        return;
    double difference = 0.0;
    if (MeanGreyDifference(first, second, difference))
        LogFormat("%.6f", difference);
    else
        LogHub::Log(QStringLiteral("fcompare: the images differ in size"), false);
}

void WriteTwoJpegStreams(DeveloperPrompts& prompts)
{
    const QString filter = QStringLiteral("All files (*.*)");
    const QString input = prompts.OpenFileName(nullptr, QString(), QString(), filter);
    if (input.isEmpty())
        return;
    const QImage image = QImage(input).convertToFormat(QImage::Format_RGBA8888);
    const QString output = prompts.SaveFileName(nullptr, QString(), QString(), filter);
    if (output.isEmpty())
        return;
    QFile file(output);
    if (!file.open(QIODevice::WriteOnly))
        return;
    // One writer on one open device: the second write starts where the first ended, so the file
    // holds a quality 100 stream followed by a quality 10 stream. ReadTwoJpegStreams depends on
    // this order.
    QImageWriter writer(&file, "jpg");
    writer.setQuality(100);
    writer.write(image);
    writer.setQuality(10);
    writer.write(image);
}

void ReadTwoJpegStreams(DeveloperPrompts& prompts)
{
    const QString input = prompts.OpenFileName(nullptr, QString(), QString(), QStringLiteral("All files (*.*)"));
    if (input.isEmpty())
        return;
    QFile file(input);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // The names follow the stream order, so for a file from "jpegtest" out1 is the quality 100
    // picture and out2 the quality 10 one. A stream that does not decode is skipped.
    for (const char* name : {"Test/out1.bmp", "Test/out2.bmp"}) {
        // Qt's JPEG reader ends after one image; a fresh reader picks up the
        // next stream where the first one stopped on the device.
        QImageReader reader(&file, "jpg");
        const QImage image = reader.read();
        QString path;
        if (!image.isNull() && vdeveloper::DeveloperFile(QLatin1String(name), path))
            image.save(path);
    }
}

void SaveUncompressedImages(DeveloperPrompts& prompts)
{
    const QString folder = prompts.ExistingFolder(nullptr, QStringLiteral("Choose export directory"));
    if (folder.isEmpty())
        return;
    const QString extension = prompts.GetText(nullptr, QStringLiteral("Extension"), QStringLiteral("Extension"), nullptr);
    // The pointer is held for the whole function, so the engine outlives the loop over its cache.
    // No engine and no cache both end the command below.
    const std::shared_ptr<VexaImgProc::ImgProcLib> engine = VexaImgProc::GetImgProcLib();
    const std::shared_ptr<VexaImgProc::IImageCache> cache =
        engine ? engine->Caches().GetCache(VexaImgProc::UncompressedImages) : nullptr;
    if (!cache)
        return;
    const int64_t count = cache->Count();
    for (int64_t i = 0; i < count; ++i) {
        cv::Mat image;
        // An image that can't be fetched is skipped without closing the gap, so the file number
        // stays the cache index.
        if (!cache->GetImage(static_cast<int>(i), image))
            continue;
        // The index is padded to three digits: 7 with the extension "png" gives "007.png", and
        // 1234 stays "1234.png". imwrite chooses its encoder from that extension.
        const QString name = QStringLiteral("%1/%2.%3").arg(folder).arg(i, 3, 10, QLatin1Char('0')).arg(extension);
        cv::imwrite(QFile::encodeName(name).toStdString(), image);
    }
}

void PrintCharucoBoard()
{
    const cv::Ptr<cv::aruco::Dictionary> dictionary = cv::aruco::getPredefinedDictionary(cv::aruco::DICT_4X4_50);
    // 7 x 5 squares with markers half a square wide. Markers sit on about half of the 35 squares,
    // so the 50 ids of the dictionary are enough.
    const cv::Ptr<cv::aruco::CharucoBoard> board = cv::aruco::CharucoBoard::create(7, 5, 0.056f, 0.028f, dictionary);
    cv::Mat image;
    // A margin of 100 pixels on each side leaves 1900 x 1300 for the squares; the height is the
    // tighter limit, at 1300 / 5 = 260 pixels a square.
    board->draw(cv::Size(2100, 1500), image, 100, 1);
    QString path;
    if (!vdeveloper::DeveloperFile(QStringLiteral("deskCharUcoA3.png"), path))
        return;
    // imwrite does not create folders, so the parent has to exist first.
    QDir().mkpath(QFileInfo(path).absolutePath());
    cv::imwrite(QFile::encodeName(path).toStdString(), image);
}

// "q" (or a cancelled question) ends the step; anything else is read as a
// float, 0 when it is no number.
bool AskNumber(DeveloperPrompts& prompts, const char* title, float& value)
{
    bool accepted = false;
    const QString text = prompts.GetText(nullptr, QLatin1String(title), QStringLiteral("label"), &accepted);
    if (!accepted || text == QLatin1String("q"))
        return false;
    value = text.toFloat();
    return true;
}

cv::Mat Balanced(const cv::Mat& source, const WhiteBalanceGains& gains)
{
    // Works on a copy, because the caller reuses the same source for each new temperature and
    // tint.
    cv::Mat result = source.clone();
    // In the channel order of the pixels. A gain of 255 leaves a channel alone, while 127.5
    // doubles it. The gains must not be 0, which ComputeWhiteBalanceGains ensures.
    const float factor[3] = {255.0f / gains.blue, 255.0f / gains.green, 255.0f / gains.red};
    for (int y = 0; y < result.rows; ++y)
        for (int x = 0; x < result.cols; ++x) {
            cv::Vec3b& pixel = result.at<cv::Vec3b>(y, x);
            // The value is clamped before the cast, since converting a float outside the range of
            // uchar is undefined. With a factor of 2, 100 becomes 200 and 200 becomes 400, stored
            // as 255.
            for (int c = 0; c < 3; ++c)
                pixel[c] = static_cast<uchar>(std::min(255.0f, std::max(0.0f, std::trunc(factor[c] * pixel[c]))));
        }
    return result;
}

void WhiteBalancePlayground(DeveloperPrompts& prompts)
{
    // Two nested loops: "q" at a colour question ends the command, while "q" at temperature or
    // tint goes back to choosing a new colour.
    for (;;) {
        float red = 0.0f, green = 0.0f, blue = 0.0f;
        if (!AskNumber(prompts, "Red", red) || !AskNumber(prompts, "Green", green) ||
            !AskNumber(prompts, "Blue", blue))
            return;
        // Typed values are saturated to a byte, so 300 becomes 255 and -5 becomes 0.
        const cv::Mat source(1000, 1000, CV_8UC3,
                             cv::Scalar(cv::saturate_cast<uchar>(blue), cv::saturate_cast<uchar>(green),
                                        cv::saturate_cast<uchar>(red)));
        cv::imshow("Source", source);
        // Also runs HighGUI's event handling, without which the window would not be painted; it
        // blocks until a key is pressed.
        cv::waitKey(0);
        float temperature = 0.0f, tint = 0.0f;
        while (AskNumber(prompts, "ColorTemp", temperature) && AskNumber(prompts, "ColorTint", tint)) {
            cv::imshow("Result", Balanced(source, ComputeWhiteBalanceGains(temperature, tint)));
            cv::waitKey(0);
        }
    }
}

// Falls off evenly on both sides of zero: 0 gives 255, 0.5 and -0.5 give 127.5, and 1 gives 0.
// Beyond 1 it turns negative, which the caller raises to 1.
float Gain(float v) { return (1.0f - std::fabs(v)) * 255.0f; }

} // namespace

bool MeanGreyDifference(const QString& first, const QString& second, double& difference)
{
    // An unreadable file becomes a null image and ends in false, just like a size mismatch;
    // difference is then left untouched.
    const QImage a = QImage(first).convertToFormat(QImage::Format_Grayscale8);
    const QImage b = QImage(second).convertToFormat(QImage::Format_Grayscale8);
    // Equal sizes give equal padded row lengths, so both byte ranges match.
    if (a.isNull() || b.isNull() || a.size() != b.size() || a.sizeInBytes() != b.sizeInBytes())
        return false;
    const qsizetype n = a.sizeInBytes();
    const uchar* pa = a.constBits();
    const uchar* pb = b.constBits();
    double sum = 0.0;
    for (qsizetype k = 0; k < n; ++k)
        sum += std::abs(int(pb[k]) - int(pa[k]));
    // Dividing by 255 and by the byte count brings the result to 0 to 1: four bytes that differ by
    // 0, 51, 102 and 102 sum to 255 and give 0.25.
    difference = sum / 255.0 / double(n);
    return true;
}

WhiteBalanceGains ComputeWhiteBalanceGains(float temperature, float tint)
{
    // a, c and d are shares that add up to 1. With both inputs between -201 and 201 none of them
    // is negative. Temperature 201 and tint 0 give a = 1/3, c = 0 and d = 2/3.
    const float a = (tint / 201.0f + 1.0f) / 3.0f;
    const float w = 1.0f - a;
    const float c = (1.0f - (temperature / 201.0f + 1.0f) * 0.5f) * w;
    const float d = 1.0f - c - a;
    float red = 255.0f, green = 255.0f, blue = 255.0f;
    // The channel whose share is the largest keeps 255: c stands for red, a for green and d for
    // blue. The other channels are lowered. In the example above blue stays 255, green comes to
    // about 170, and red falls to about 0 and is raised to 1.
    if (!(a <= c && c >= d))
        red = Gain(a < d ? (1.0f - 2.0f * c - a) * (1.0f - c) / d : (c - a) * (1.0f - c) / a);
    if (!(a >= c && a >= d))
        green = Gain(c > d ? (1.0f - 2.0f * a - d) * w / (w - d) : (a - d) * w / d);
    if (!(a <= d && c <= d))
        blue = Gain(a > c ? (1.0f - 2.0f * d - c) * (1.0f - d) / (1.0f - d - c) : (d - c) * (1.0f - d) / c);
    // A gain below 1 (or not a number) would make the factor 255 / gain
    // overflow; it counts as 1.
    const auto floor1 = [](float g) { return g >= 1.0f ? g : 1.0f; };
    return {floor1(blue), floor1(green), floor1(red)};
}

bool RunImageCommand(const QString& word, const DeveloperCommandContext& context)
{
    DeveloperPrompts& prompts = context.Prompts();
    if (word == QLatin1String("testCV"))
        EnlargeFiveTimes(prompts);
    else if (word == QLatin1String("fcompare"))
        CompareGreyLevels(prompts);
    else if (word == QLatin1String("jpegtest"))
        WriteTwoJpegStreams(prompts);
    else if (word == QLatin1String("jpegtest2"))
        ReadTwoJpegStreams(prompts);
    else if (word == QLatin1String("sapquality"))
        LogCacheQuality();
    else if (word == QLatin1String("saveuncompressedimages"))
        SaveUncompressedImages(prompts);
    else if (word == QLatin1String("printCharucoBoard"))
        PrintCharucoBoard();
    else if (word == QLatin1String("wb"))
        WhiteBalancePlayground(prompts);
    else
        return false;
    // True for a recognised word even when the operator cancelled or a file could not be read.
    return true;
}
