#include "screens/developer/ImageCommands.h"

#include "screens/developer/DeveloperCommandContext.h"
#include "screens/developer/prompts/DeveloperPrompts.h"

#include <QFile>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

namespace {

struct Interpolation
{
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
    const cv::Mat source = cv::imread(QFile::encodeName(image).toStdString(), cv::IMREAD_COLOR);
    if (source.empty())
        return;
    const int width = source.cols * 5;
    const int height = source.rows * width / source.cols;
    for (const Interpolation& interpolation : kInterpolations) {
        cv::Mat result;
        cv::resize(source, result, cv::Size(width, height), 0.0, 0.0, interpolation.flag);
        cv::imwrite(QFile::encodeName(folder + QLatin1String(interpolation.name)).toStdString(), result);
    }
}

} // namespace

bool RunImageCommand(const QString& word, const DeveloperCommandContext& context)
{
    if (word != QLatin1String("testCV"))
        return false;
    EnlargeFiveTimes(context.Prompts());
    return true;
}
