#pragma once

#include "screens/developer/VexaDeveloper.h"

class DeveloperPrompts;
class QString;
class QWidget;

// The video family of the console: "sliceallframes" (every frame of a chosen
// video as numbered JPEG files in a chosen folder) and "testfastdecoder"
// (seeks by frame and time saved as BMP files in the developer folder's
// "Test"). False for a word this file does not build.
bool RunVideoTestCommand(const QString& word, DeveloperPrompts& prompts, QWidget* owner);

// "generateclip": a social clip of a chosen video written without a social
// network to a chosen file, for a typed number of seconds; the result goes to
// the log. The runner keeps its clip generator.
VexaDeveloper::FamilyRunner MakeGenerateClipCommand();
