#include "video/mediainfo/VideoMediaInfo.h"

#include <QStringList>

#include <cmath>

#ifdef VELMORA_HAVE_MEDIAINFO
#include <MediaInfo/MediaInfo.h>
#endif

namespace vvideo {

bool ParseAspectRatio(const QString& text, double& numerator, double& denominator)
{
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    bool okA = false, okB = true;
    const double a = parts.value(0).toDouble(&okA);
    const double b = parts.size() == 2 ? parts[1].toDouble(&okB) : 1.0;
    if (parts.size() > 2 || !okA || !okB || !(a > 0) || !(b > 0) || !std::isfinite(a) || !std::isfinite(b))
        return false;
    numerator = a;
    denominator = b;
    return true;
}

#ifdef VELMORA_HAVE_MEDIAINFO

namespace {

QString Field(MediaInfoLib::MediaInfo& info, const wchar_t* name)
{
    return QString::fromStdWString(info.Get(MediaInfoLib::Stream_Video, 0, name));
}

int IntField(MediaInfoLib::MediaInfo& info, const wchar_t* name)
{
    bool ok = false;
    const double value = Field(info, name).toDouble(&ok);
    return ok && std::isfinite(value) ? int(std::lround(value)) : 0;
}

} // namespace

VideoMediaInfo ReadVideoMediaInfo(const QString& path)
{
    VideoMediaInfo result;
    MediaInfoLib::MediaInfo info;
    if (info.Open(path.toStdWString()) == 0)
        return result;
    result.width = IntField(info, L"Width");
    result.height = IntField(info, L"Height");
    result.originalWidth = IntField(info, L"Width_Original");
    result.originalHeight = IntField(info, L"Height_Original");
    result.rotation = IntField(info, L"Rotation");
    double numerator = 0, denominator = 0;
    if (ParseAspectRatio(Field(info, L"DisplayAspectRatio/String"), numerator, denominator)
        || ParseAspectRatio(Field(info, L"DisplayAspectRatio"), numerator, denominator)) {
        result.aspectNumerator = numerator;
        result.aspectDenominator = denominator;
        result.displayWidth = int(std::lround(result.height * numerator / denominator));
        result.displayHeight = result.height;
    }
    bool ok = false;
    const float rate = Field(info, L"FrameRate").toFloat(&ok);
    result.frameRate = ok && std::isfinite(rate) ? rate : 0.0f;
    info.Close();
    return result;
}

#else

VideoMediaInfo ReadVideoMediaInfo(const QString&)
{
    return VideoMediaInfo();
}

#endif

} // namespace vvideo
