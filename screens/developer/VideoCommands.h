#pragma once

#include <QString>

class DeveloperCommandContext;

// The playback words of the video family: "play", "pause" and "stop" drive
// the render system's video playback. The file words ("sliceallframes",
// "testfastdecoder") come from outside the library. False for any other
// word.
bool RunVideoCommand(const QString& word, const DeveloperCommandContext& context);
