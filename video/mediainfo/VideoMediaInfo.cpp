#include "video/mediainfo/VideoMediaInfo.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QStringList>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <fstream>
#include <functional>
#include <limits>
#include <mutex>
#include <vector>

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Hands the device to the library chunk by chunk, following its seeks,
// until it has what it needs or a limit is reached; empty when the read
// ended within the limits, else what ended it.
QString Feed(MediaInfoDLL::MediaInfo& info, QIODevice& device)
{
    const auto size = static_cast<MediaInfo_int64u>(device.size());
    info.Open_Buffer_Init(size, 0);
    std::vector<char> chunk(kChunkSize);
    QElapsedTimer clock;
    clock.start();
    int seeks = 0;
    long long fed = 0;
    QString stopped;
    while (!device.atEnd()) {
        if (clock.elapsed() > kTimeLimitMs) {
            stopped = QStringLiteral("reading its metadata took longer than %1 s").arg(kTimeLimitMs / 1000);
            break;
        }
        if (fed > kMaxFedBytes) {
            stopped = QStringLiteral("its metadata took more than %1 MB to read").arg(kMaxFedBytes >> 20);
            break;
        }
        const qint64 read = device.read(chunk.data(), kChunkSize);
        if (read <= 0)
            break;
        fed += read;
        const size_t status = info.Open_Buffer_Continue(
            reinterpret_cast<MediaInfo_int8u*>(chunk.data()), size_t(read));
        if (status & kParsingFinished)
            break;
        const MediaInfo_int64u goTo = info.Open_Buffer_Continue_GoTo_Get();
        if (goTo != MediaInfo_int64u(-1)) {
            if (++seeks > kMaxSeeks) {
                stopped = QStringLiteral("its metadata asked for more than %1 seeks").arg(kMaxSeeks);
                break;
            }
            // A position past the end would leave nothing to read; stop there.
            if (goTo > size || !device.seek(qint64(goTo)))
                break;
            info.Open_Buffer_Init(size, goTo);
        }
    }
    info.Open_Buffer_Finalize();
    return stopped;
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

namespace {

VideoMediaInfo ReadInProcess(const QString& path)
{
    VideoMediaInfo result;
    MediaInfoDLL::MediaInfo info;
    if (!info.IsReady())
        return result;
    // Fed through the bounded loop rather than opened by name: the
    // library's own reading of a damaged file can seek without end.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("The video file %1 cannot be opened").arg(path);
        return result;
    }
    result.error = Feed(info, file);
    ReadCommon(info, result, true);
    bool ok = false;
    const QString rate = Query(info, L"FrameRate");
    const float value = rate.toFloat(&ok);
    result.frameRate = ok && std::isfinite(value) ? value : 0.0f;
    info.Close();
    return result;
}

VideoMediaInfo ReadInProcess(QIODevice& device)
{
    VideoMediaInfo result;
    MediaInfoDLL::MediaInfo info;
    result.error = Feed(info, device);
    ReadCommon(info, result, false);
    if (!result.error.isEmpty())
        result.error = QStringLiteral("The video is damaged: %1").arg(result.error);
    return result;
}

// The fields a child sends back: plain numbers, one write.
struct Wire
{
    int width, height, streamWidth, streamHeight, rotation, aspectNumerator, aspectDenominator, displayWidth,
        displayHeight;
    float frameRate;
    int hasError;
};

long long VirtualBytes()
{
    std::ifstream statm("/proc/self/statm");
    long long pages = 0;
    statm >> pages;
    return pages * sysconf(_SC_PAGESIZE);
}

// The library can loop without end or allocate gigabytes inside a single
// call on a damaged file, where no check of ours runs. So it reads in a
// forked child with a memory ceiling, which is killed once kTimeLimitMs
// have passed. One read at a time, so no other thread of this process is
// inside the library when it forks.
VideoMediaInfo ReadIsolated(const std::function<VideoMediaInfo()>& read, const QString& what)
{
    static std::mutex oneAtATime;
    std::lock_guard<std::mutex> hold(oneAtATime);
    VideoMediaInfo result;
    {
        // Loaded here, not in the child.
        MediaInfoDLL::MediaInfo probe;
        if (!probe.IsReady())
            return result;
    }
    const long long ceiling = VirtualBytes() + kMemoryLimitBytes;
    int fds[2];
    if (pipe(fds) != 0)
        return read();
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return read();
    }
    if (child == 0) {
        close(fds[0]);
        rlimit limit{static_cast<rlim_t>(ceiling), static_cast<rlim_t>(ceiling)};
        setrlimit(RLIMIT_AS, &limit);
        Wire wire{};
        try {
            const VideoMediaInfo info = read();
            wire = Wire{info.width,         info.height,          info.streamWidth,       info.streamHeight,
                        info.rotation,      info.aspectNumerator, info.aspectDenominator, info.displayWidth,
                        info.displayHeight, info.frameRate,       info.error.isEmpty() ? 0 : 1};
        } catch (...) {
            _exit(2);
        }
        const ssize_t written = write(fds[1], &wire, sizeof(wire));
        _exit(written == static_cast<ssize_t>(sizeof(wire)) ? 0 : 3);
    }
    close(fds[1]);
    Wire wire{};
    std::size_t got = 0;
    QElapsedTimer clock;
    clock.start();
    bool timedOut = false;
    while (got < sizeof(wire)) {
        const qint64 left = kTimeLimitMs - clock.elapsed();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd wait{fds[0], POLLIN, 0};
        const int ready = poll(&wait, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue;
        const ssize_t n = ::read(fds[0], reinterpret_cast<char*>(&wire) + got, sizeof(wire) - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    close(fds[0]);
    if (got < sizeof(wire))
        kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (got < sizeof(wire)) {
        result.error = timedOut ? QStringLiteral("The video %1 is damaged: reading its metadata took longer than %2 s")
                                      .arg(what)
                                      .arg(kTimeLimitMs / 1000)
                                : QStringLiteral("The video %1 is damaged: its metadata could not be read").arg(what);
        return result;
    }
    result.width = wire.width;
    result.height = wire.height;
    result.streamWidth = wire.streamWidth;
    result.streamHeight = wire.streamHeight;
    result.rotation = wire.rotation;
    result.aspectNumerator = wire.aspectNumerator;
    result.aspectDenominator = wire.aspectDenominator;
    result.displayWidth = wire.displayWidth;
    result.displayHeight = wire.displayHeight;
    result.frameRate = wire.frameRate;
    if (wire.hasError)
        result.error = QStringLiteral("The video %1 is damaged: its metadata took more reading than a sound file's")
                           .arg(what);
    else if (result.width <= 0 || result.height <= 0)
        result.error = QStringLiteral("The video %1 is damaged: no video stream with a size was found").arg(what);
    return result;
}

} // namespace

VideoMediaInfo ReadVideoMediaInfo(const QString& path)
{
    if (path.isEmpty())
        return VideoMediaInfo();
    QFileInfo file(path);
    if (!file.isFile() || !file.isReadable()) {
        VideoMediaInfo result;
        result.error = QStringLiteral("The video file %1 cannot be opened").arg(path);
        return result;
    }
    return ReadIsolated([&] { return ReadInProcess(path); }, path);
}

VideoMediaInfo ReadVideoMediaInfo(QIODevice& device)
{
    if (!device.isReadable())
        return VideoMediaInfo();
    return ReadIsolated([&] { return ReadInProcess(device); }, QStringLiteral("stream"));
}

} // namespace vvideo
