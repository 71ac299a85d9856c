/*
 * Takes a file's lock in one attempt and turns a failure into a message for the operator.
 * LockOrAsk checks that the path exists, then asks the locker, and shows the holder's details from
 * the LockResult when no lock came back.
 */
#include "Sources/Utils/FileLocks/LockOrAsk.h"

#include "Sources/Utils/OperatorPrompts/OperatorPrompt.h"
#include "Sources/Utils/TranslationContexts/TranslationContexts.h"

#include <QFileInfo>

namespace lockfile {

QString CantAccessPathText(const QString& path)
{
    return TranslatorMessage::Tr("#CantAccessPath").arg(path);
}

QString LockedMessageText(const QString& path, const QString& info)
{
    QString text;
    // A refusal without details leaves the holder unknown, hence the weaker wording.
    if (!info.isEmpty())
        text = TranslatorMessage::Tr("#FileHasBeenLocked").arg(path) + "\n" + info;
    else
        text = TranslatorMessage::Tr("#FileMightBeLocked").arg(path);
    return text + "\n\n" + TranslatorMessage::Tr("#ClearLocksIfMistake");
}

std::shared_ptr<IVexaLockFile> LockOrAsk(IVexaFileLockerImpl& locker, QString path)
{
    path.replace('\\', '/');
    // Checked before locking, so a missing file is reported as missing and not as locked.
    if (!CheckPathAccessible(path))
        return nullptr;
    LockResult result = locker.Lock(path);
    if (result.lock)
        return result.lock;
    ShowLockedMessage(path, result.info);
    return nullptr;
}

void ShowLockedMessage(const QString& path, const QString& info)
{
    operatorprompt::ShowMessage(LockedMessageText(path, info));
}

bool CheckPathAccessible(const QString& path)
{
    if (QFileInfo::exists(path))
        return true;
    operatorprompt::ShowMessage(CantAccessPathText(path));
    return false;
}

} // namespace lockfile
