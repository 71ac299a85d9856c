// The device-pair calibration file reader; whatever loads saves and loads
// back to the same number of devices.
#include "Sources/Calibration/DevicePair/DevicePairCalibration.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The folder is shared by all runs in the process; opening for writing truncates, so a longer
    // earlier input leaves no tail.
    static QTemporaryDir dir;
    const QString path = dir.filePath("in.xml"), again = dir.filePath("again.xml");
    {
        // The scope closes the file, flushing its bytes before the reader opens it by path.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    DevicePairCalibration list;
    if (!list.LoadXml(path.toUtf8().constData()))
        return 0;
    if (!list.SaveXml(again.toUtf8().constData()))
        std::abort();
    DevicePairCalibration reread;
    // Just the device count is compared, so changed values within a device would pass unnoticed.
    if (!reread.LoadXml(again.toUtf8().constData()) || reread.DeviceCount() != list.DeviceCount())
        std::abort();
    return 0;
}
