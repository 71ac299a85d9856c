#pragma once

#include <QString>

// Shows a one-button box with the application's title and the text (a "#"
// key is translated), built and run on the GUI thread; a worker waits until
// the operator has closed it.
void ShowMessageFromAnyThread(const QString& text);
