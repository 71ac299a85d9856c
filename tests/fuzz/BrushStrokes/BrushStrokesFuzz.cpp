// Brush strokes and the older editing parameters as they come from session
// files and canvases: the first byte picks the reader, the rest is its input.
// Whatever was read is rendered, so the drawing code sees it too.
#include "imageprocessing/VexaImgProc/engine/MaskPainter.h"
#include "imageprocessing/VexaImgProc/legacy/LegacyParameterConversion.h"

#include <QBuffer>
#include <QByteArray>

#include <opencv2/core.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int reader = data[0] % 4;
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), int(size - 1));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    VexaImgProc::MaskPainter painter;
    painter.InitMask(16, 12);
    switch (reader) {
    case 0: painter.FromJson(bytes.toStdString()); break;
    case 1: painter.Read(&device); break;
    case 2: {
        std::vector<vfilter::CurvePoint> points;
        VexaImgProc::ReadCurvePoints(&device, points);
        VexaImgProc::CurvePointsToJson(points);
        break;
    }
    default: {
        VexaImgProc::LevelsRecord levels{};
        VexaImgProc::ReadLevelsChannels(&device, levels);
        for (int channel = 0; channel < 4; ++channel)
            VexaImgProc::LevelsChannelToJson(levels, channel);
        break;
    }
    }
    // Huge radii or coordinates must not make the painting run away, so
    // the targets stay small.
    cv::Mat image(9, 7, CV_8UC4);
    painter.RenderToImage(image);
    std::vector<uint8_t> burn(5 * 4 * 3);
    painter.BurnInto(burn.data(), 5, 4);
    painter.ToJson();
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    painter.Write(&out);
    return 0;
}
