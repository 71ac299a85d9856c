#pragma once

#include <QString>

#include <memory>

namespace vstreams {
class IFileStream;
}

namespace vexathread {

// Opens the file (vstreams::OpenFileStream with the mode), trying again
// after short pauses until timeoutSeconds have passed; then asks the
// operator on the GUI thread whether to go on trying for another period.
// Empty when the operator cancels. For worker threads while the GUI event
// loop runs: the question blocks the worker until it is answered.
std::shared_ptr<vstreams::IFileStream> OpenFileWithRetry(const QString& path, int32_t mode, double timeoutSeconds);

// The question: "Couldn't open file %s" with the path, and the buttons
// "Retry" and "Cancel"; true for "Retry". GUI thread.
bool AskRetryOpen(const QString& path);
// Its text.
QString RetryOpenText(const QString& path);

} // namespace vexathread
