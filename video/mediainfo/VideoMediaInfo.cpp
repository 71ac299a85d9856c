#include "video/mediainfo/VideoMediaInfo.h"

#include <QIODevice>
#include <QStringList>

#include <cmath>
#include <limits>
#include <vector>

// The library is loaded by name at the first query (and again while it is
// missing), so a machine without it still runs and reads zeros.
#ifndef UNICODE
#define UNICODE
#endif
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wcast-function-type"
#include <MediaInfoDLL/MediaInfoDLL.h>
#pragma GCC diagnostic pop

namespace vvideo {

namespace {

// MediaInfo reports parsing finished in this bit of its status.
constexpr size_t kParsingFinished = 0x08;
constexpr int kChunkSize = 1316;

QString Query(MediaInfoDLL::MediaInfo& info, const wchar_t* name)
{
    return QString::fromStdWString(info.Get(MediaInfoDLL::Stream_Video, 0, name));
}

int IntOf(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

int TruncatedOf(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > std::numeric_limits<int>::max())
        return 0;
    return int(std::trunc(value));
}

// The fields both forms share; the aspect only when fillDisplay is false.
void ReadCommon(MediaInfoDLL::MediaInfo& info, VideoMediaInfo& result, bool fillDisplay)
{
    result.width = IntOf(Query(info, L"Width"));
    result.streamWidth = IntOf(Query(info, L"Width_Original"));
    result.height = IntOf(Query(info, L"Height"));
    result.streamHeight = IntOf(Query(info, L"Height_Original"));
    result.rotation = TruncatedOf(Query(info, L"Rotation"));
    int first = 0, second = 0;
    if (!ParseAspectRatio(Query(info, L"DisplayAspectRatio_String"), first, second) || second == 0)
        return;
    result.aspectNumerator = first;
    result.aspectDenominator = second;
    if (!fillDisplay)
        return;
    // 64 bits, so a large ratio cannot wrap into a plausible width.
    const long long width = static_cast<long long>(result.height) * first / second;
    if (width < std::numeric_limits<int>::min() || width > std::numeric_limits<int>::max())
        return;
    result.displayWidth = int(width);
    result.displayHeight = result.height;
}

} // namespace

bool ParseAspectRatio(const QString& text, int& first, int& second)
{
    const QStringList parts = text.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (parts.size() != 2)
        return false;
    bool okFirst = false, okSecond = false;
    const int a = parts[0].toInt(&okFirst, 10);
    const int b = parts[1].toInt(&okSecond, 10);
    if (!okFirst || !okSecond)
        return false;
    first = a;
    second = b;
    return true;
}

VideoMediaInfo ReadVideoMediaInfo(const QString& path)
{
    VideoMediaInfo result;
    if (path.isEmpty())
        return result;
    MediaInfoDLL::MediaInfo info;
    if (!info.IsReady())
        return result;
    info.Open(path.toStdWString());
    ReadCommon(info, result, true);
    bool ok = false;
    const QString rate = Query(info, L"FrameRate");
    const float value = rate.toFloat(&ok);
    result.frameRate = ok && std::isfinite(value) ? value : 0.0f;
    info.Close();
    return result;
}

VideoMediaInfo ReadVideoMediaInfo(QIODevice& device)
{
    VideoMediaInfo result;
    MediaInfoDLL::MediaInfo info;
    if (!info.IsReady() || !device.isReadable())
        return result;
    const auto size = static_cast<MediaInfo_int64u>(device.size());
    info.Open_Buffer_Init(size, 0);
    std::vector<char> chunk(kChunkSize);
    while (!device.atEnd()) {
        const qint64 read = device.read(chunk.data(), kChunkSize);
        if (read <= 0)
            break;
        const size_t status = info.Open_Buffer_Continue(
            reinterpret_cast<MediaInfo_int8u*>(chunk.data()), size_t(read));
        if (status & kParsingFinished)
            break;
        const MediaInfo_int64u goTo = info.Open_Buffer_Continue_GoTo_Get();
        if (goTo != MediaInfo_int64u(-1)) {
            // A position past the end would leave nothing to read; stop there.
            if (goTo > size || !device.seek(qint64(goTo)))
                break;
            info.Open_Buffer_Init(size, goTo);
        }
    }
    info.Open_Buffer_Finalize();
    ReadCommon(info, result, false);
    return result;
}

} // namespace vvideo
