/*
 * Builds and sends the statistics event of an upload, and keeps the process-wide key-account table
 * that chooses its message. The signed-in user decides the message and the "user" entry, while the
 * page address is built from the uploading account, which may be a different one. The table is
 * read and replaced under one mutex, so installing it from another thread is possible at any time.
 */
#include "Module/Cloud/Common/CloudUtils/UploadStatistics.h"

#include "Module/Cloud/Common/CloudUtils/CloudUtils.h"
#include "Sources/Utils/DataPaths/DataPaths.h"
#include "Sources/Utils/LogHub/LogHub.h"
#include "Sources/Utils/Raven/Raven.h"
#include "Sources/Utils/RegService/RegService.h"
#include "Sources/Utils/SettingsGroups/Settings.h"
#include "Sources/Utils/SystemUtils/FileUtils.h"

#include <mutex>

KeyAccounts BuiltInKeyAccounts(); // generated from the build's cache values

namespace {

std::mutex g_keyAccountsMutex;
// Kept apart from the table so that an installed empty table counts too: it turns key accounts off
// instead of falling back to the built-in values.
bool g_keyAccountsInstalled = false;
KeyAccounts g_keyAccounts;

constexpr int kInfoLevel = 1;

} // namespace

KeyAccounts KeyAccounts::BuiltIn()
{
    return BuiltInKeyAccounts();
}

// Returns a copy, so the caller can go on matching without the lock while another thread installs
// a new table.
KeyAccounts KeyAccounts::Current()
{
    std::lock_guard<std::mutex> lock(g_keyAccountsMutex);
    return g_keyAccountsInstalled ? g_keyAccounts : BuiltIn();
}

void KeyAccounts::Install(const KeyAccounts& accounts)
{
    std::lock_guard<std::mutex> lock(g_keyAccountsMutex);
    g_keyAccounts = accounts;
    g_keyAccountsInstalled = true;
}

bool KeyAccounts::IsKeyAccount(const QString& alias) const
{
    // An empty marker has to be skipped, because every alias contains the empty string and would
    // count as a key account.
    for (const QString& marker : markers)
        if (!marker.isEmpty() && alias.contains(marker, Qt::CaseInsensitive))
            return true;
    return false;
}

namespace cloud {
namespace CloudUtils {

QString UploadStatisticsMessage(const UserInfo& signedIn)
{
    const KeyAccounts accounts = KeyAccounts::Current();
    return accounts.IsKeyAccount(signedIn.alias) ? accounts.message : QStringLiteral("Check out new upload");
}

QJsonObject UploadStatisticsExtra(const UserInfo& signedIn, const UserInfo& uploader, const QString& modelId,
                                  bool regionalEdition, float freeMb)
{
    QString page = WebSites::Current().Base(regionalEdition, Settings::IsStagingMode());
    // The path is "u/alias/id" normally and "alias/id" in the regional edition.
    if (!regionalEdition)
        page += QStringLiteral("u/");
    page += GetAliasOrFirst(uploader) + QLatin1Char('/') + modelId;
    QJsonObject extra;
    extra.insert(QStringLiteral("user"), signedIn.GetAliasOrUserName());
    extra.insert(QStringLiteral("upload"), page);
    // Six significant digits: 1234.5 gives "1234.5 Mb", but 1234567 switches to the exponent form
    // "1.23457e+06 Mb".
    extra.insert(QStringLiteral("FreeDiscSpace"),
                 QStringLiteral("%1 Mb").arg(static_cast<double>(freeMb), 0, 'g', 6));
    return extra;
}

void CollectUploadStatistics(const SharedUserInfo& user, const QString& modelId, bool regionalEdition)
{
    const SharedUserInfo signedIn = RegService::Instance().GetCurrentUser();
    // Both pointers are dereferenced below, so either one being null ends the call here.
    if (!signedIn || !user) {
        LogHub::Log(QStringLiteral("Can't collect upload statistics. Current account is empty."), false);
        return;
    }
    const QJsonObject extra =
        UploadStatisticsExtra(*signedIn, *user, modelId, regionalEdition, FileUtils::FreeSpaceMb(DataPaths::VXMDir()));
    Raven::SendEvent(kInfoLevel,
                     Raven::Location(__FILE__, "cloud::CloudUtils::CollectUploadStatistics", __LINE__),
                     UploadStatisticsMessage(*signedIn), extra);
}

} // namespace CloudUtils
} // namespace cloud
