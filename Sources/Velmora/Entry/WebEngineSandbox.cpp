/*
 * Changes the environment only for root, and only when neither variable has settled it;
 * QTWEBENGINE_DISABLE_SANDBOX set to any value counts as settled.
 */
#include "Sources/Velmora/Entry/WebEngineSandbox.h"

#include <QByteArray>

QString PrepareWebEngineSandbox(bool runningAsRoot)
{
    if (!runningAsRoot || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX") ||
        qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").contains("--no-sandbox"))
        return {};
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return QStringLiteral(
        "Start-up | Running as root: the web engine starts without its sandbox, which cannot run for root");
}
