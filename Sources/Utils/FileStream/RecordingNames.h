#pragma once

#include <string>

// "<folder>\<stamp><extension>" in the stored form, the stamp taken now;
// "_1", "_2", ... are added when a file of that second already exists. The
// folder is made in the current folder when missing (logging createdLine).
std::string MakeRecordingName(const char* folder, const char* extension, const char* createdLine);
