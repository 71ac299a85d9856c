#pragma once

// What the video export dialog hands back.
struct VideoExportSettings
{
    int width = 0;
    int height = 0;
    int duration = 0; // playback seconds, 2..60
    bool addLogo = false;
    bool rotateRight = false; // false: rotate to the left
    bool resizeToFit = false;
    bool boomerang = false; // forward, then backward
};
