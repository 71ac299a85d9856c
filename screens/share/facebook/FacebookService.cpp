#include "screens/share/facebook/FacebookService.h"

#include "Sources/Utils/LogHub/LogHub.h"

FacebookService::FacebookService(QObject* parent)
    : QObject(parent)
{
}

bool FacebookService::ShareVideo(const QString& title, const QString& path)
{
    LogHub::Log(QStringLiteral("FacebookService | no Facebook client to post \"%1\" (%2)").arg(title, path), false);
    return false;
}
