#pragma once

#include <QString>

class DeveloperCommandContext;

// The image family of the console: "testCV" (a chosen image enlarged five
// times with six OpenCV interpolations into BMP files of a chosen folder).
// False for a word this file does not build.
bool RunImageCommand(const QString& word, const DeveloperCommandContext& context);
