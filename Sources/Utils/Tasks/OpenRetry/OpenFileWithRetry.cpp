#include "Sources/Utils/Tasks/OpenRetry/OpenFileWithRetry.h"

#include "Sources/Utils/Indexers/ITimer.h"
#include "Sources/Utils/OperatorPrompts/OperatorPrompt.h"
#include "Sources/Utils/Tasks/ImplementationInMainThread.h"
#include "Sources/Utils/TranslationContexts/TranslationContexts.h"
#include "Sources/Utils/vstreams/QtStreams.h"

#include <chrono>
#include <thread>

namespace vexathread {

namespace {

// Between two attempts: short enough to notice a released file at once,
// long enough not to keep a core busy while another program holds it.
constexpr auto RetryPause = std::chrono::milliseconds(50);

} // namespace

QString RetryOpenText(const QString& path)
{
    QString text = TranslatorError::Tr("Couldn't open file %s");
    text.replace("%s", "%1");
    return text.arg(path, 0, QLatin1Char(' '));
}

bool AskRetryOpen(const QString& path)
{
    return operatorprompt::AskRetryCancel(RetryOpenText(path), "Retry", "Cancel");
}

std::shared_ptr<vstreams::IFileStream> OpenFileWithRetry(const QString& path, int32_t mode, double timeoutSeconds)
{
    const auto ask = MakeTask<bool>([path] { return AskRetryOpen(path); });
    const std::string localPath = path.toStdString();
    const auto timer = vutil::MakeTimer();
    timer->Start();
    for (;;) {
        if (auto stream = vstreams::OpenFileStream(localPath, mode))
            return stream;
        if (timer->ElapsedSeconds() < timeoutSeconds) {
            std::this_thread::sleep_for(RetryPause);
            continue;
        }
        timer->Stop();
        bool retry = false;
        {
            ImplementationInMainThread runner;
            retry = runner.Execute(ask);
        }
        if (!retry)
            return nullptr;
        timer->Start();
    }
}

} // namespace vexathread
