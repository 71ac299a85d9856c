/*
 * Copies the texels of packed charts from the source images onto the atlas pages and hands the
 * finished pages out as raw textures, JPEG buffers or JPEG files. The methods share the list of
 * pages. CopyChartTexels comes first and FillEmptyTexels then closes the gaps between charts. The
 * output methods only read the pages, so what they give depends on the steps run before them.
 */
#include "Sources/Mesh/TextureAtlas/TextureAtlasLayout.h"

#include "Sources/Utils/Geometry/FillHolesPullPush.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/SaveFile/SafeCommit.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

#include <cstring>

namespace {

// Shown to the user: the translated "ERROR", ": " and the message.
void ShowError(const QString& errorWord, const QString& message)
{
    LogHub::Log(errorWord + ": " + message, true);
}

} // namespace

void TextureAtlasLayout::CopyChartTexels(const std::vector<AtlasChart>& packed)
{
    // The side comes from page 0, which must exist by now: without it the side is 0, the pages
    // added below are empty and no texel is copied.
    const int32_t P = PageSize();
    const int32_t cs = cellSize;
    for (const AtlasChart& chart : packed) {
        if (chart.pageIndex < 0 || chart.textureIndex < 0
            || static_cast<size_t>(chart.textureIndex) >= sourceTextures.size())
            continue;
        // Pages are added up to the chart's index, so charts may come in any page order. The page
        // reference is taken after this, since growth can move the list's elements.
        while (pages.size() <= static_cast<size_t>(chart.pageIndex))
            pages.emplace_back(P, P, CV_8UC4, cv::Scalar(0, 0, 0, 0));
        const cv::Mat& source = sourceTextures[static_cast<size_t>(chart.textureIndex)].image;
        cv::Mat& page = pages[static_cast<size_t>(chart.pageIndex)];
        for (const AtlasCell& cell : chart.cells) {
            // The cell keeps its place within the chart's bounding box. With cells of 5 pixels,
            // pageRow 10, rowMin 3 and cell row 4, source rows 20 to 24 go to page rows 55 to 59.
            const int32_t pageTop = cs * (chart.pageRow + cell.first - chart.rowMin);
            const int32_t pageLeft = cs * (chart.pageCol + cell.second - chart.colMin);
            for (int32_t i = 0; i < cs; ++i) {
                const int32_t sr = cs * cell.first + i;
                const int32_t dr = pageTop + i;
                // Rows grow with i, so passing the end finishes the cell, while a negative row may
                // be followed by a valid one.
                if (sr >= source.rows || dr >= P)
                    break;
                if (sr < 0 || dr < 0)
                    continue;
                // A texel moves as one 32-bit value, alpha included, so the source image must have
                // 4 bytes per pixel as the pages do.
                const uint32_t* from = source.ptr<uint32_t>(sr);
                uint32_t* to = page.ptr<uint32_t>(dr);
                for (int32_t j = 0; j < cs; ++j) {
                    const int32_t sc = cs * cell.second + j;
                    const int32_t dc = pageLeft + j;
                    if (sc >= source.cols || dc >= P)
                        break;
                    if (sc >= 0 && dc >= 0)
                        to[dc] = from[sc];
                }
            }
        }
    }
}

void TextureAtlasLayout::FillEmptyTexels()
{
    for (cv::Mat& page : pages)
        FillHolesPullPush(page);
}

void TextureAtlasLayout::GetPagesAsTextures(std::vector<TextureBitmap>& textures) const
{
    textures.clear();
    for (const cv::Mat& page : pages) {
        const cv::Mat dense = page.isContinuous() ? page : page.clone();
        auto bytes = std::make_shared<std::vector<uint8_t>>(dense.data, dense.data + dense.total() * 4);
        TextureBitmap texture;
        texture.width = page.cols;
        texture.height = page.rows;
        texture.kind = 1;
        // The pointer leads into the buffer that owned keeps alive; moving the shared pointer
        // leaves that buffer in place.
        texture.pixels = bytes->data();
        texture.byteCount = texture.width * texture.height * 4;
        texture.owned = std::move(bytes);
        textures.push_back(std::move(texture));
    }
}

QString TextureAtlasLayout::GetPageName(uint64_t index) const
{
    if (index < pages.size())
        return baseName + QString::number(index) + ".jpg";
    static const QString errorWord = TranslatorError::Tr("ERROR");
    ShowError(errorWord, TranslatorError::Tr("No atlas with index %d").replace("%d", QString::number(index)));
    return QString();
}

// names is appended to while buffers is cleared, so the final comparison holds only if names came
// in empty. A page that cannot be encoded still gets its name and an empty buffer, which keeps the
// two lists in step.
bool TextureAtlasLayout::EncodePages(std::vector<QByteArray>* buffers, QStringList& names, const QString& base) const
{
    if (buffers == nullptr)
        return false;
    buffers->clear();
    buffers->reserve(pages.size());
    names.reserve(names.size() + static_cast<int>(pages.size()));
    for (size_t i = 0; i < pages.size(); ++i) {
        names.append(base + QString::number(i) + ".jpg");
        buffers->emplace_back();
        std::vector<cv::Mat> channels;
        // JPEG has no alpha, so three channels go on, still in the blue, green, red order imencode
        // expects.
        cv::split(pages[i], channels);
        if (channels.size() < 3)
            continue;
        cv::Mat bgr;
        cv::merge(std::vector<cv::Mat>{channels[0], channels[1], channels[2]}, bgr);
        std::vector<uchar> encoded;
        try {
            if (!cv::imencode(".jpg", bgr, encoded))
                continue;
        } catch (const cv::Exception&) {
            continue; // an empty page stays an empty buffer
        }
        buffers->back() = QByteArray(reinterpret_cast<const char*>(encoded.data()), static_cast<int>(encoded.size()));
    }
    return buffers->size() == static_cast<size_t>(names.size());
}

// Goes on after a failed page, so later pages are still tried and each failure is shown.
bool TextureAtlasLayout::SavePages() const
{
    bool all = true;
    static const QString errorWord = TranslatorError::Tr("ERROR");
    for (size_t i = 0; i < pages.size(); ++i) {
        const QString fileName = baseName + QString::number(i) + ".jpg";
        const cv::Mat& page = pages[i];
        bool saved = false;
        if (!page.empty() && page.type() == CV_8UC4) {
            QImage image(page.cols, page.rows, QImage::Format_RGBA8888);
            if (!image.isNull()) {
                for (int row = 0; row < page.rows; ++row)
                    std::memcpy(image.scanLine(row), page.ptr<uint8_t>(row), static_cast<size_t>(page.cols) * 4);
                // Stored blue first; the alpha of empty texels is no part
                // of the picture.
                const QImage rgb = image.rgbSwapped().convertToFormat(QImage::Format_RGB888);
                // Written beside the target and renamed into place, so a
                // failed page keeps the older file.
                QSaveFile file(fileName);
                const QByteArray format = QFileInfo(fileName).suffix().toLatin1();
                if (file.open(QIODevice::WriteOnly)) {
                    // A cancelled QSaveFile discards its temporary file on commit, so a
                    // half-written page does not replace the target.
                    if (!rgb.save(&file, format.constData(), 100))
                        file.cancelWriting();
                    saved = SafeCommit(file);
                }
            }
        }
        if (!saved) {
            ShowError(errorWord, TranslatorError::Tr("Error. Failed to create an atlas"));
            all = false;
        }
    }
    return all;
}
