/*
 * Builds the test videos: a random skin is wrapped round a cylinder by remapping, single views are
 * strung into turning sequences, and ffmpeg encodes these into clips that are decoded back to
 * matrices. ClipPath keeps each clip on disk for later runs to use again. WorkingGrey and ToArray
 * then bring frames into the form the finder takes. SlidingTexture stands apart and needs neither
 * the cylinder nor a file.
 */
#include "tests/video/processing/TurntableFixtures.h"

#include "imageprocessing/vimage/CvImage.h"
#include "imageprocessing/vimage/ImageArrayWrappers.h"
#include "tests/support/SharedFixture.h"

#include <opencv2/core.hpp>
#include <opencv2/core/ocl.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/videoio.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

namespace turntable_fixture {

namespace {

// OpenCV looks for an OpenCL device when a thread first computes into a
// UMat, and PoCL's LLVM then installs a signal stack of its own on that
// thread, which the address sanitizer fails to unmap when a finder's worker
// thread ends. Looking once on the main thread, before any test, keeps that
// set-up off the workers.
class OpenClProbe : public ::testing::Environment
{
public:
    void SetUp() override { cv::ocl::useOpenCL(); }
};

// gtest owns the environment and deletes it. Registering in a static initialiser puts it ahead of
// RUN_ALL_TESTS, which runs environment set-up before the first test.
const ::testing::Environment* const g_openClProbe = ::testing::AddGlobalTestEnvironment(new OpenClProbe);

constexpr double Pi = 3.14159265358979323846;
constexpr int Radius = 120;
// The cylinder fills rows 40 to 319, which leaves 40 rows of plain background above and below it
// in a 360-row frame.
constexpr int Top = 40;
constexpr int Bottom = 320;

// The cylinder's skin: blobs and bars of many shades, so that both the
// optical flow and corner features have something to hold on to.
const cv::Mat& Skin()
{
    static const cv::Mat skin = [] {
        // The circumference in pixels, round(2 * Pi * 120) = 754, so that where the surface faces
        // the viewer one texture column covers about one frame column.
        const int width = static_cast<int>(std::lround(2 * Pi * Radius));
        cv::Mat texture(Bottom - Top, width, CV_8UC3, cv::Scalar(120, 110, 100));
        cv::RNG rng(4711);
        for (int k = 0; k < 500; ++k) {
            const cv::Scalar colour(rng.uniform(0, 256), rng.uniform(0, 256), rng.uniform(0, 256));
            const cv::Point at(rng.uniform(0, width), rng.uniform(0, texture.rows));
            if (k % 2 == 0)
                cv::circle(texture, at, rng.uniform(3, 14), colour, cv::FILLED, cv::LINE_AA);
            else
                cv::rectangle(texture, cv::Rect(at, cv::Size(rng.uniform(4, 24), rng.uniform(4, 24))), colour,
                              cv::FILLED);
        }
        cv::GaussianBlur(texture, texture, cv::Size(0, 0), 1.0);
        return texture;
    }();
    return skin;
}

std::string Folder()
{
    const std::string folder = "turntable_clips";
    // On a folder that already exists mkdir fails and changes nothing, so each call may try it.
    // The path is relative to the working directory.
    mkdir(folder.c_str(), 0755);
    return folder;
}

bool Encode(const std::vector<cv::Mat>& frames, const std::string& path)
{
    // The pipe carries bare pixels, so ffmpeg learns their size and format only from this command:
    // each frame has to be Width x Height BGR with no gaps between rows, 640 * 360 * 3 = 691200
    // bytes.
    const std::string command = "ffmpeg -loglevel error -y -f rawvideo -pix_fmt bgr24 -s " + std::to_string(Width)
        + "x" + std::to_string(Height) + " -r 30 -i - -c:v libx264 -preset veryfast -crf 16 -pix_fmt yuv420p '"
        + path + "'";
    FILE* pipe = popen(command.c_str(), "w");
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << command;
        return false;
    }
    for (const cv::Mat& frame : frames)
        fwrite(frame.data, 1, frame.total() * frame.elemSize(), pipe);
    // pclose waits for ffmpeg to end, so the output is no longer being written when the status is
    // judged.
    const int status = pclose(pipe);
    EXPECT_EQ(status, 0) << command;
    return status == 0;
}

} // namespace

cv::Mat CylinderFrame(double degrees)
{
    const cv::Mat& skin = Skin();
    cv::Mat frame(Height, Width, CV_8UC3, cv::Scalar(60, 60, 60));
    const int centre = Width / 2;
    cv::Mat mapX(Bottom - Top, 2 * Radius, CV_32FC1);
    cv::Mat mapY(Bottom - Top, 2 * Radius, CV_32FC1);
    const double turn = degrees * Pi / 180.0;
    for (int col = 0; col < 2 * Radius; ++col) {
        // The half pixel takes s at the column's centre and keeps it within -0.996 to 0.996,
        // inside the range of asin.
        const double s = (col - Radius + 0.5) / Radius;
        // The surface angle seen at this column, less the turn: content
        // moves towards larger columns as the cylinder turns.
        double u = (std::asin(s) - turn) / (2 * Pi);
        // Wraps the fraction of a turn into 0 to 1. At 90 degrees the middle column 120 gives
        // 0.0007 - 0.25 = -0.2493, which becomes 0.7507 and texture column 566.
        u -= std::floor(u);
        const float x = static_cast<float>(u * skin.cols);
        for (int row = 0; row < mapX.rows; ++row) {
            mapX.at<float>(row, col) = x;
            mapY.at<float>(row, col) = static_cast<float>(row);
        }
    }
    cv::Mat side;
    // At the seam, interpolation runs between the last texture column and the first, which needs
    // the wrapping border.
    cv::remap(skin, side, mapX, mapY, cv::INTER_LINEAR, cv::BORDER_WRAP);
    side.copyTo(frame(cv::Rect(centre - Radius, Top, 2 * Radius, Bottom - Top)));
    return frame;
}

std::vector<cv::Mat> TurnFrames(int stillBefore, int turning, int stillAfter, double degreesPerFrame)
{
    std::vector<cv::Mat> frames;
    for (int i = 0; i < stillBefore + turning + stillAfter; ++i) {
        // For (45, 180, 45) frame 44 has 0 steps, frame 45 has 1, frame 224 reaches 180 and the
        // rest stay there: the first turning frame has already moved.
        const int steps = std::min(std::max(i - stillBefore + 1, 0), turning);
        frames.push_back(CylinderFrame(steps * degreesPerFrame));
    }
    return frames;
}

std::vector<cv::Mat> Mirrored(const std::vector<cv::Mat>& frames)
{
    std::vector<cv::Mat> mirrored;
    for (const cv::Mat& frame : frames) {
        // A new matrix per pass, since push_back copies only the header and a reused buffer would
        // make the entries share pixels.
        cv::Mat flipped;
        cv::flip(frame, flipped, 1);
        mirrored.push_back(flipped);
    }
    return mirrored;
}

std::string ClipPath(const std::string& name)
{
    static std::mutex mutex;
    static std::map<std::string, std::string> made;
    // Held through the encoding, so a second thread asking for the same clip waits for it rather
    // than encoding it again.
    std::lock_guard<std::mutex> lock(mutex);
    const auto found = made.find(name);
    if (found != made.end())
        return found->second;
    const std::string path = Folder() + "/" + name;
    // A clip left by an earlier run is used as it stands, so a change to the drawing code or the
    // frame counts shows only after the old file is deleted.
    if (access(path.c_str(), R_OK) != 0) {
        std::vector<cv::Mat> frames;
        if (name == "turn.mp4")
            frames = TurnFrames(45, 180, 45, 2.4);
        else if (name == "turn_mirror.mp4")
            frames = Mirrored(TurnFrames(45, 180, 45, 2.4));
        else if (name == "still.mp4")
            frames = TurnFrames(90, 0, 0, 0.0);
        EXPECT_FALSE(frames.empty()) << name;
        // Written under a name of this process, then published whole.
        const std::string scratch = Folder() + "/part" + std::to_string(getpid()) + "_" + name;
        // Within this block the name means the outcome of the encoding; after it, the map of
        // finished paths again.
        const bool made = Encode(frames, scratch);
        EXPECT_TRUE(velmora_test::PublishFixture(scratch, path, made)) << name;
    }
    made[name] = path;
    return path;
}

std::vector<cv::Mat> DecodeFrames(const std::string& path)
{
    std::vector<cv::Mat> frames;
    cv::VideoCapture capture(path, cv::CAP_FFMPEG);
    cv::Mat frame;
    // Each entry gets its own pixels, as the capture may decode the next frame into the same
    // buffer. A file that can't be opened gives an empty vector.
    while (capture.read(frame) && !frame.empty())
        frames.push_back(frame.clone());
    return frames;
}

std::vector<cv::Mat> WorkingGrey(const std::vector<cv::Mat>& frames)
{
    std::vector<cv::Mat> greys;
    for (const cv::Mat& frame : frames) {
        // Keeps the aspect ratio and drops the fraction: 1000 x 333 gives 333 * 640 / 1000 =
        // 213.12, so 213 rows.
        const cv::Size size(640, static_cast<int>(static_cast<float>(frame.rows) * 640 / frame.cols));
        cv::Mat scaled;
        cv::Mat grey;
        cv::resize(frame, scaled, size, 0, 0, cv::INTER_LINEAR);
        cv::cvtColor(scaled, grey, cv::COLOR_BGR2GRAY);
        greys.push_back(grey);
    }
    return greys;
}

std::shared_ptr<vimage::IImageArray> ToArray(const std::vector<cv::Mat>& frames)
{
    auto array = vimage::CreateMemoryImageArray();
    for (const cv::Mat& frame : frames)
        array->Append(vimage::opencv::MakeImage(frame));
    return array;
}

std::vector<cv::Mat> SlidingTexture(int count, int dx, int dy)
{
    // Leaves room on each side for steps of up to 4 pixels: 40 frames give a margin of 168, and at
    // 4 pixels per frame the last window is 156 off. A crop past the texture's edge makes OpenCV
    // throw.
    const int margin = 4 * count + 8;
    cv::Mat texture(Height + 2 * margin, Width + 2 * margin, CV_8UC3);
    cv::RNG rng(2024);
    rng.fill(texture, cv::RNG::UNIFORM, 0, 255);
    cv::GaussianBlur(texture, texture, cv::Size(0, 0), 3.0);
    std::vector<cv::Mat> frames;
    for (int k = 0; k < count; ++k)
        frames.push_back(texture(cv::Rect(margin + dx * k, margin + dy * k, Width, Height)).clone());
    return frames;
}

} // namespace turntable_fixture
