#include "tests/video/processing/import/TurnClips.h"

#include "Sources/Device/Canon/Sdk/SimPicture.h"
#include "tests/support/SharedFixture.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>

#include <unistd.h>

namespace turnclips {

namespace {

std::string Folder()
{
    static const std::string folder = [] {
        const std::string path = TURN_CLIPS_DIR;
        QDir().mkpath(QString::fromStdString(path));
        return path;
    }();
    return folder;
}

bool Mirrored(const std::string& name)
{
    return name == "mirror.mp4";
}

bool WithAlpha(const std::string& name)
{
    return name == "alpha.mkv";
}

bool Encode(const std::string& name, const std::string& out)
{
    const std::string input = WithAlpha(name) ? "bgra" : "bgr24";
    const std::string codec = WithAlpha(name)
        ? "-c:v ffv1 -pix_fmt yuva444p"
        : "-c:v libx264 -x264-params log-level=error -crf 16 -pix_fmt yuv420p";
    const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y -f rawvideo -pix_fmt " + input
        + " -s " + std::to_string(kWidth) + "x" + std::to_string(kHeight) + " -r 30 -i - " + codec
        + " -color_primaries bt709 -color_trc bt709 -colorspace bt709 -color_range tv '" + out + "'";
    FILE* pipe = popen(command.c_str(), "w");
    if (!pipe)
        return false;
    bool written = true;
    for (int k = 0; k < kFrames && written; ++k) {
        const cv::Mat frame = Frame(name, k);
        written = fwrite(frame.data, 1, frame.total() * frame.elemSize(), pipe) == frame.total() * frame.elemSize();
    }
    return pclose(pipe) == 0 && written;
}

} // namespace

cv::Mat Frame(const std::string& name, int k)
{
    const double theta = (Mirrored(name) ? -1.0 : 1.0) * kDegreesPerFrame * k;
    const std::vector<uint8_t> pixels = canon::sdk::RenderSimFrame(kWidth, kHeight, theta, 0);
    cv::Mat bgr = cv::Mat(kHeight, kWidth, CV_8UC3, const_cast<uint8_t*>(pixels.data())).clone();
    if (!WithAlpha(name))
        return bgr;
    cv::Mat bgra;
    cv::cvtColor(bgr, bgra, cv::COLOR_BGR2BGRA);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const bool band = y < 24;
            const bool cylinder = x >= kWidth / 4 && x < kWidth - kWidth / 4 && y >= kHeight / 6 + 24
                && y <= kHeight - kHeight / 8;
            bgra.at<cv::Vec4b>(y, x)[3] = band || cylinder ? 255 : 0;
        }
    return bgra;
}

std::string Path(const std::string& name)
{
    static std::mutex mutex;
    static std::map<std::string, std::string> made;
    std::lock_guard<std::mutex> lock(mutex);
    const auto found = made.find(name);
    if (found != made.end())
        return found->second;
    const std::string out = Folder() + "/" + name;
    if (!QFileInfo::exists(QString::fromStdString(out))) {
        const size_t dot = name.rfind('.');
        const std::string scratch =
            Folder() + "/" + name.substr(0, dot) + ".part" + std::to_string(getpid()) + name.substr(dot);
        const bool made = Encode(name, scratch);
        EXPECT_TRUE(made) << name;
        EXPECT_TRUE(velmora_test::PublishFixture(scratch, out, made)) << name;
    }
    made[name] = out;
    return out;
}

bool BandAngle(const cv::Mat& bgr, double& degrees)
{
    if (bgr.empty() || bgr.type() != CV_8UC3 || !bgr.isContinuous())
        return false;
    uint32_t frame = 0;
    return canon::sdk::DecodeSimBand(bgr.data, bgr.cols, bgr.rows, degrees, frame);
}

cv::Mat PictureOf(const cv::Mat& grabBgr)
{
    cv::Mat notWhite;
    cv::inRange(grabBgr, cv::Scalar(0, 0, 0), cv::Scalar(245, 245, 245), notWhite);
    const cv::Rect box = cv::boundingRect(notWhite);
    if (box.width < 8 || box.height < 8)
        return {};
    cv::Mat picture;
    cv::resize(grabBgr(box), picture, cv::Size(kWidth, kHeight), 0, 0, cv::INTER_AREA);
    return picture;
}

double AngleStep(double a, double b)
{
    double step = std::fmod(b - a, 360.0);
    if (step <= -180.0)
        step += 360.0;
    if (step > 180.0)
        step -= 360.0;
    return step;
}

} // namespace turnclips
