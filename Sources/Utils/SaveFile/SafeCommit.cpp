#include "SafeCommit.h"

#include <QSaveFile>

namespace {

// commit() on a cancelled file removes the temporary and returns false;
// waiting for the QSaveFile's end instead would leave it on disc for as long
// as the caller keeps the object.
bool Abandon(QSaveFile& file, QString* failureReason)
{
    if (failureReason)
        *failureReason = file.errorString();
    file.cancelWriting();
    file.commit();
    return false;
}

} // namespace

bool SafeCommit(QSaveFile& file, QString* failureReason)
{
    if (!file.isOpen()) {
        if (failureReason)
            *failureReason = file.errorString();
        return false;
    }
    // An earlier write the caller did not check, or one that came back short,
    // leaves its mark on the device.
    if (file.error() != QFileDevice::NoError || !file.flush())
        return Abandon(file, failureReason);
    if (!file.commit()) {
        if (failureReason)
            *failureReason = file.errorString();
        return false;
    }
    return true;
}
