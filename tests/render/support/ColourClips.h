#pragma once

// Video clips made with the ffmpeg tool (MPEG-4 part 2 in MP4) in which
// frame k is one known colour, for the video feeder's tests.
#include "tests/support/ShellCommand.h"
#include "tests/support/TempDir.h"

#include <QColor>
#include <QSize>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace cliptest {

// Frame k of every clip is colour k.
inline const QColor kFrameColours[] = {QColor(220, 30, 30), QColor(30, 200, 30), QColor(30, 30, 220),
                                QColor(230, 230, 40), QColor(220, 40, 220), QColor(40, 220, 220)};

struct Clip
{
    Clip(QSize size, int frames, std::string rate = "5", std::string options = std::string(), int rotate = 0,
         bool halves = false)
        : size(size)
        , frames(frames)
        , rate(std::move(rate))
        , options(std::move(options))
        , rotate(rotate)
        , halves(halves)
    {
    }

    QSize size;
    int frames = 0;
    // As ffmpeg's -framerate takes it.
    std::string rate = "5";
    // Extra output options, before the file name.
    std::string options;
    // Degrees stored in the file's display matrix; 0 for none.
    int rotate = 0;
    // Frames split into a left half of colour k and a right half white.
    bool halves = false;
};

// Encodes the clip with ffmpeg (MPEG-4 part 2 in MP4); its path.
inline std::string MakeClip(const velmoratest::TempDir& dir, const std::string& name, const Clip& clip)
{
    const std::string raw = dir.File(name + ".rgb");
    {
        std::ofstream out(raw, std::ios::binary);
        std::vector<char> row(size_t(clip.size.width()) * 3);
        for (int k = 0; k < clip.frames; ++k) {
            const QColor c = kFrameColours[k % 6];
            for (int x = 0; x < clip.size.width(); ++x) {
                const bool white = clip.halves && x >= clip.size.width() / 2;
                row[size_t(x) * 3] = char(white ? 255 : c.red());
                row[size_t(x) * 3 + 1] = char(white ? 255 : c.green());
                row[size_t(x) * 3 + 2] = char(white ? 255 : c.blue());
            }
            for (int y = 0; y < clip.size.height(); ++y)
                out.write(row.data(), std::streamsize(row.size()));
        }
    }
    const std::string encoded = dir.File(name + (clip.rotate ? "-plain.mp4" : ".mp4"));
    velmora_test::RunCommand("ffmpeg -hide_banner -loglevel error -y -f rawvideo -pix_fmt rgb24 -s "
                             + std::to_string(clip.size.width()) + "x" + std::to_string(clip.size.height())
                             + " -framerate " + clip.rate + " -i '" + raw
                             + "' -c:v mpeg4 -q:v 1 -pix_fmt yuv420p " + clip.options + " '" + encoded + "'");
    std::remove(raw.c_str());
    if (!clip.rotate)
        return encoded;
    // The encoder drops the rotation tag; a remux writes it as the matrix.
    const std::string rotated = dir.File(name + ".mp4");
    velmora_test::RunCommand("ffmpeg -hide_banner -loglevel error -y -i '" + encoded
                             + "' -c copy -metadata:s:v:0 rotate=" + std::to_string(clip.rotate) + " '" + rotated
                             + "'");
    return rotated;
}

} // namespace cliptest
