#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

class UserInfo;

// Accounts whose uploads the statistics name with a message of their own:
// an alias that contains one of the markers (ignoring case; empty markers
// never match) is a key account. Configuration: the build fills the values
// from its cache values (VELMORA_KEY_ACCOUNT_*), Install replaces them for
// the whole process.
struct KeyAccounts
{
    QStringList markers;
    QString message;

    static KeyAccounts BuiltIn();
    static KeyAccounts Current();
    static void Install(const KeyAccounts& accounts);

    bool IsKeyAccount(const QString& alias) const;
};

namespace cloud {
namespace CloudUtils {

// The statistics event's parts: the message for the signed-in user, and the
// "extra" object (the uploader's alias or user name, the model page of the
// uploading account for the edition, the free space as "%1 Mb").
QString UploadStatisticsMessage(const UserInfo& signedIn);
QJsonObject UploadStatisticsExtra(const UserInfo& signedIn, const UserInfo& uploader, const QString& modelId,
                                  bool regionalEdition, float freeMb);

} // namespace CloudUtils
} // namespace cloud
