#pragma once

#include <QString>

class QIODevice;

namespace vvideo {

// A video file's first video stream as MediaInfo describes it; every field
// stays 0 when MediaInfo gives none (or cannot be loaded).
struct VideoMediaInfo
{
    int width = 0;
    int height = 0;
    // The coded stream's size where it differs from the picture's.
    int streamWidth = 0;
    int streamHeight = 0;
    // Degrees as stored in the file, fraction dropped.
    int rotation = 0;
    int aspectNumerator = 0;
    int aspectDenominator = 0;
    // height x numerator / denominator (truncated) and height; both 0
    // without a ratio or when the width does not fit an int.
    int displayWidth = 0;
    int displayHeight = 0;
    float frameRate = 0;
    // Empty when the file was read; otherwise why it was not, for the
    // user: it cannot be opened, or it is damaged (its read took more seeks,
    // bytes, memory or time than a sound file needs, or no video stream with
    // a size was found in it).
    QString error;
};

// Both forms feed the file to MediaInfo themselves, following its seeks,
// within kMaxSeeks seeks and kMaxFedBytes bytes, in a child process that
// may take kMemoryLimitBytes more than this one and is ended after
// kTimeLimitMs: a damaged file holds the caller no longer than that and
// cannot take its memory. One read runs at a time.
constexpr int kMaxSeeks = 256;
constexpr long long kMaxFedBytes = 64LL * 1024 * 1024;
constexpr long long kMemoryLimitBytes = 256LL * 1024 * 1024;
constexpr int kTimeLimitMs = 5000;

VideoMediaInfo ReadVideoMediaInfo(const QString& path);

// Reads from a device open for reading; leaves displayWidth, displayHeight
// and frameRate at 0.
VideoMediaInfo ReadVideoMediaInfo(QIODevice& device);

// "16:9" and the like: exactly two base-10 integers around ':'.
bool ParseAspectRatio(const QString& text, int& first, int& second);

} // namespace vvideo
