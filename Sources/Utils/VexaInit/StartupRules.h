#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The decisions of start-up steps, apart from the steps themselves.
namespace StartupRules {

// Megabytes the VXM and cache folders should have free.
constexpr float kRequiredFreeMb = 10240.0f;

// The settings-store node of the error-report address (DSN). It is not
// among the built-in defaults: only a deployment that configures it (in
// the section file beside the program) sends error events.
inline const char* const kErrorReportDsnNode = "VexaSettings/General/ErrorReportDsn";
QString ErrorReportDsn();

// The message of a failed network check, by the first of its bits that is
// set: 2 (the API did not answer: what kept it, the host not found, no
// answer in time or no connection, else that the program may be blocked),
// 16 (TLS failed), 1 (no internet). Translated; empty when none of them is
// set.
QString ConnectionFailureText(int bits);

// The folders the free-space check looks at: the VXM folder, and the cache
// folder too when it lies on another volume (rootOf gives a folder's
// volume root).
QStringList FreeSpaceFolders(const QString& vxmFolder, const QString& cacheFolder,
                             const std::function<QString(const QString&)>& rootOf);
// The volume root of a folder by the system (QStorageInfo).
QString VolumeRoot(const QString& folder);

// Process names of keyboard-layout switchers, asked in this order.
QStringList KeyboardSwitcherNames();
// The first switcher isRunning answers true for; empty when none runs.
QString FirstRunningSwitcher(const std::function<bool(const QString&)>& isRunning);

} // namespace StartupRules
