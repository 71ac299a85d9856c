#include "imageprocessing/vexaprocess/ComplexActionArray.h"

#include "imageprocessing/vimage/CvImage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace vexaprocess {

namespace {

struct Stages
{
    double scale = 1.0;
    cv::Rect2d crop{0.0, 0.0, 1.0, 1.0};
    bool masked = false;
    cv::Scalar background{0, 0, 0}; // B, G, R
};

bool ParseProfile(const std::string& text, Stages& stages)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text));
    if (!document.isObject())
        return false;
    const QJsonObject profile = document.object();
    const QJsonObject resize = profile.value(QStringLiteral("resize")).toObject();
    if (resize.value(QStringLiteral("enabled")).toBool(false)) {
        const double scale = resize.value(QStringLiteral("scale")).toDouble(1.0);
        if (scale > 0.0 && std::isfinite(scale))
            stages.scale = scale;
    }
    const QJsonArray crop = profile.value(QStringLiteral("transform")).toObject().value(QStringLiteral("crop")).toArray();
    if (crop.size() == 4) {
        const double x = std::clamp(crop[0].toDouble(), 0.0, 1.0);
        const double y = std::clamp(crop[1].toDouble(), 0.0, 1.0);
        stages.crop = cv::Rect2d(x, y, std::clamp(crop[2].toDouble(), 0.0, 1.0 - x),
                                 std::clamp(crop[3].toDouble(), 0.0, 1.0 - y));
    }
    const QJsonValue masked = profile.value(QStringLiteral("maskedbackground"));
    if (masked.isObject()) {
        const QJsonArray color = masked.toObject().value(QStringLiteral("color")).toArray();
        stages.masked = true;
        if (color.size() >= 3)
            stages.background = cv::Scalar(color[2].toInt(), color[1].toInt(), color[0].toInt());
    }
    return true;
}

cv::Mat AsBgr(const cv::Mat& frame)
{
    cv::Mat bgr;
    if (frame.channels() == 1)
        cv::cvtColor(frame, bgr, cv::COLOR_GRAY2BGR);
    else if (frame.channels() == 4)
        cv::cvtColor(frame, bgr, cv::COLOR_BGRA2BGR);
    else
        bgr = frame.clone();
    return bgr;
}

cv::Mat AsGray(const cv::Mat& mask)
{
    cv::Mat gray;
    if (mask.channels() == 3)
        cv::cvtColor(mask, gray, cv::COLOR_BGR2GRAY);
    else if (mask.channels() == 4)
        cv::extractChannel(mask, gray, 3);
    else
        gray = mask;
    return gray;
}

class ComplexActionArrayImp : public vimage::IImageArray
{
public:
    ComplexActionArrayImp(std::shared_ptr<vimage::IImageArray> source, std::shared_ptr<vimage::IImageArray> masks,
                          vutil::IndexerPtr frameOrder, ProcessingRecipe recipe, Stages stages)
        : m_source(std::move(source))
        , m_masks(std::move(masks))
        , m_frameOrder(std::move(frameOrder))
        , m_recipe(std::move(recipe))
        , m_stages(stages)
    {
    }

    size_t Count() override { return m_source->Count(); }

    std::shared_ptr<vimage::IImage> GetImage(size_t index) override
    {
        const auto image = m_source->GetImage(index);
        if (!image || image->Width() <= 0 || image->Height() <= 0)
            return nullptr;
        cv::Mat frame = AsBgr(vimage::opencv::ToMat(image.get()));
        if (m_masks) {
            const auto maskImage = m_masks->GetImage(index);
            if (!maskImage)
                return nullptr;
            cv::Mat mask = AsGray(vimage::opencv::ToMat(maskImage.get()));
            if (mask.size() != frame.size())
                cv::resize(mask, mask, frame.size(), 0, 0, cv::INTER_LINEAR);
            frame = Compose(frame, mask);
        }
        const cv::Rect2d& c = m_stages.crop;
        const int x = int(c.x * (frame.cols - 1));
        const int y = int(c.y * (frame.rows - 1));
        const int w = std::max(1, std::min(int(c.width * frame.cols), frame.cols - x));
        const int h = std::max(1, std::min(int(c.height * frame.rows), frame.rows - y));
        cv::Mat cropped = frame(cv::Rect(x, y, w, h));
        cv::Mat out;
        if (m_stages.scale != 1.0) {
            const cv::Size size(std::max(1, int(std::lround(w * m_stages.scale))),
                                std::max(1, int(std::lround(h * m_stages.scale))));
            cv::resize(cropped, out, size, 0, 0, m_stages.scale < 1.0 ? cv::INTER_AREA : cv::INTER_LINEAR);
        } else {
            out = cropped.clone();
        }
        return vimage::opencv::MakeImage(out);
    }

private:
    // The photo where the mask is white, the background where it is black,
    // blended in between.
    cv::Mat Compose(const cv::Mat& frame, const cv::Mat& mask) const
    {
        cv::Mat alpha;
        mask.convertTo(alpha, CV_32F, 1.0 / 255.0);
        cv::Mat alpha3;
        cv::cvtColor(alpha, alpha3, cv::COLOR_GRAY2BGR);
        cv::Mat photo;
        frame.convertTo(photo, CV_32FC3);
        cv::Mat background(frame.size(), CV_32FC3, m_stages.background);
        cv::Mat blended = photo.mul(alpha3) + background.mul(cv::Scalar::all(1.0) - alpha3);
        cv::Mat out;
        blended.convertTo(out, CV_8UC3);
        return out;
    }

    std::shared_ptr<vimage::IImageArray> m_source;
    std::shared_ptr<vimage::IImageArray> m_masks;
    vutil::IndexerPtr m_frameOrder; // kept for the per-frame shift stage
    ProcessingRecipe m_recipe;
    Stages m_stages;
};

} // namespace

std::shared_ptr<vimage::IImageArray> CreateComplexActionArray(std::shared_ptr<vimage::IImageArray> source,
                                                              vutil::IndexerPtr frameOrder, ProcessingRecipe recipe)
{
    Stages stages;
    if (!source || !ParseProfile(recipe.profile, stages))
        return nullptr;
    stages.masked = false;
    return std::make_shared<ComplexActionArrayImp>(std::move(source), nullptr, std::move(frameOrder),
                                                   std::move(recipe), stages);
}

std::shared_ptr<vimage::IImageArray> CreateComplexActionArrayFromProfile(std::shared_ptr<vimage::IImageArray> source,
                                                                         std::shared_ptr<vimage::IImageArray> masks,
                                                                         vutil::IndexerPtr frameOrder,
                                                                         ProcessingRecipe recipe)
{
    Stages stages;
    if (!source || !ParseProfile(recipe.profile, stages))
        return nullptr;
    if (!masks || !stages.masked)
        return CreateComplexActionArray(std::move(source), std::move(frameOrder), std::move(recipe));
    return std::make_shared<ComplexActionArrayImp>(std::move(source), std::move(masks), std::move(frameOrder),
                                                   std::move(recipe), stages);
}

} // namespace vexaprocess
