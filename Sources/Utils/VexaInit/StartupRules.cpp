/*
 * Answers the questions start-up steps ask: which text explains a failed network check, which
 * folders need a free-space check, which keyboard switcher runs. The volume lookup and the process
 * query come in as callables, so those rules can be run without the real system; VolumeRoot is a
 * lookup that fits the first. ErrorReportDsn reads the shared settings store instead.
 */
#include "Sources/Utils/VexaInit/StartupRules.h"

#include "Module/Cloud/Common/ConnectionChecks/ConnectionFailure.h"
#include "Sources/Utils/Connectivity/NetworkCheck.h"
#include "Sources/Utils/SettingsStore/SettingsStore.h"
#include "Sources/Utils/Translator/TranslationContexts.h"

#include <QStorageInfo>

#include <mutex>

namespace StartupRules {

QString ErrorReportDsn()
{
    SettingsStore* store = SettingsStore::Instance();
    // Held until the returned copy is made, so the tree cannot change under its mutex between
    // finding the node and reading it. Trimming makes a value of blanks count as empty.
    std::lock_guard<std::recursive_mutex> lock(store->TreeMutex());
    return store->FindNode(QString::fromLatin1(kErrorReportDsnNode)).GetString().trimmed();
}

QString ConnectionFailureText(int bits)
{
    // An API failure outranks the other bits: with bit 1 set as well, the API text is shown and
    // not the one for a connection problem. The detail bits are looked at only inside this branch.
    if (bits & NetworkCheck::kApiFailed) {
        // What kept the API from answering, when the check could tell: a
        // name that does not resolve or a server that stays silent is no
        // firewall's doing.
        if (bits & NetworkCheck::kApiHostNotFound)
            return NetworkCheck::FailureText(NetworkCheck::ConnectionFailure::HostNotFound);
        if (bits & NetworkCheck::kApiNoAnswer)
            return NetworkCheck::FailureText(NetworkCheck::ConnectionFailure::NoAnswer);
        // Two lines: the failure itself, then the hint that the program may be blocked.
        if (bits & NetworkCheck::kApiNoConnection)
            return NetworkCheck::FailureText(NetworkCheck::ConnectionFailure::NoConnection) + QLatin1Char('\n')
                   + TranslatorMessage::Tr(QStringLiteral("#AppMightBeBlocked"));
        return TranslatorMessage::Tr(QStringLiteral("#AppMightBeBlocked"));
    }
    // Both texts go into one arg() call, so a "%1" inside a translation is not taken for a
    // placeholder.
    if (bits & 16)
        return QStringLiteral("%1: %2").arg(TranslatorMessage::Tr(QStringLiteral("#OpenSSLInitError")),
                                            TranslatorMessage::Tr(QStringLiteral("#TLSInitError")));
    if (bits & 1)
        return TranslatorMessage::Tr(QStringLiteral("#ConnectionProblem"));
    return QString();
}

QStringList FreeSpaceFolders(const QString& vxmFolder, const QString& cacheFolder,
                             const std::function<QString(const QString&)>& rootOf)
{
    // The VXM folder is always first. Roots are compared as plain strings: "C:/" and "D:/" give
    // two folders, while equal roots, two empty ones included, give one.
    QStringList folders{vxmFolder};
    if (rootOf(cacheFolder) != rootOf(vxmFolder))
        folders.append(cacheFolder);
    return folders;
}

QString VolumeRoot(const QString& folder)
{
    return QStorageInfo(folder).rootPath();
}

QStringList KeyboardSwitcherNames()
{
    return {QStringLiteral("punto.exe"), QStringLiteral("ps.exe"), QStringLiteral("punto")};
}

QString FirstRunningSwitcher(const std::function<bool(const QString&)>& isRunning)
{
    // Stops at the first hit, so later names are not asked for.
    for (const QString& name : KeyboardSwitcherNames()) {
        if (isRunning(name))
            return name;
    }
    return QString();
}

} // namespace StartupRules
